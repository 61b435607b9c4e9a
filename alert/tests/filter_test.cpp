#include "EngineTest.h"
#include "alert/AlertProcessing.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Job 10 is managed by 3, job 12 by 4, job 11 by nobody; work order 30 is
// employee 5's; order 40 is employee 6's, requested by 4; order 41's items
// serve jobs 10 and 12 and work orders 30 and 31; employee 7 is in
// department 3; item 70 is of type 17.
const char* const FilterRows =
    "insert into JOBS (JobNbr, JobId, ProjManagerId, DispNbr) values (10, 'J10', 3, 1), "
    "(11, 'J11', NULL, NULL), (12, 'J12', 4, 0);"
    "insert into JOB_ITEM (JobItemNbr, JobNbr) values (20, 10), (22, 12);"
    "insert into WO (WoNbr, JobNbr, JobItemNbr, EmpNbr) values (30, 10, 20, 5), (31, 12, 22, 4);"
    "insert into PURCHASE_ORDER (POnbr, EmpNbr, ReqByEmpNbr) values (40, 6, 4), (41, NULL, NULL);"
    "insert into PO_ITEM (PoItemNbr, PoNbr) values (81, 41), (82, 41);"
    "insert into PO_ITEM_JOB (PoItemNbr, JobItemNbr, WoNbr) values (81, 20, 30), (82, 22, 31), "
    "(82, 22, NULL);"
    "insert into EMPLOYEE (EmpNbr, DeptNbr) values (7, 3);"
    "insert into INVENTORY_ITEM (InvNbr, InvTypeNbr) values (70, 17);";

// Jobs 110 (manager 3, disposition 0), 112 (manager 4, disposition 2), 114
// (no manager, disposition NULL), 116 (manager 4); work orders 120 (employee
// 5) and 121 (none); order 130 (buyer 6, requester 7) whose one item serves
// jobs 112, 110 and 116 and work orders 120 and 121; employee 150 is in
// department 8, 151 in none; item 160 is of type 17.
const char* const SourceRows =
    "insert into JOBS (JobNbr, ProjManagerId, DispNbr) values (110, 3, 0), (112, 4, 2), "
    "(114, NULL, NULL), (116, 4, 1);"
    "insert into JOB_ITEM (JobItemNbr, JobNbr) values (1100, 110), (1120, 112), (1160, 116);"
    "insert into WO (WoNbr, JobNbr, EmpNbr) values (120, 112, 5), (121, 110, NULL);"
    "insert into PURCHASE_ORDER (POnbr, EmpNbr, ReqByEmpNbr) values (130, 6, 7);"
    "insert into PO_ITEM (PoItemNbr, PoNbr) values (1300, 130);"
    "insert into PO_ITEM_JOB (PoItemNbr, JobItemNbr, WoNbr) values (1300, 1120, 120), "
    "(1300, 1100, 121), (1300, 1160, NULL);"
    "insert into EMPLOYEE (EmpNbr, DeptNbr) values (150, 8), (151, NULL);"
    "insert into INVENTORY_ITEM (InvNbr, InvTypeNbr) values (160, 17);";

// Job 210 managed by 3 (disposition 0), job 212 by 4 (disposition 2), job
// 214 without a manager; order 220 bought by 5 for requester 6, with items
// on items of jobs 210 and 212.
const char* const ProcessingRows =
    "insert into JOBS (JobNbr, JobId, ProjManagerId, DispNbr) values "
    "(210, 'J210', 3, 0), (212, 'J212', 4, 2), (214, 'J214', NULL, NULL);"
    "insert into PURCHASE_ORDER (POnbr, EmpNbr, ReqByEmpNbr) values (220, 5, 6);"
    "insert into PO_ITEM (PoItemNbr, PoNbr) values (2200, 220), (2201, 220);"
    "insert into JOB_ITEM (JobItemNbr, JobNbr) values (2100, 210), (2120, 212);"
    "insert into PO_ITEM_JOB (PoItemNbr, JobNbr, JobItemNbr) values (2200, 210, 2100), "
    "(2201, 212, 2120);";

// The three shops live side by side, each with keys of its own.
class FilterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Exec(FilterRows);
        Exec(SourceRows);
        Exec(ProcessingRows);
    }
    // The recipients of the alerts the host heard of, in order.
    std::vector<int> Recipients() const {
        std::vector<int> recipients;
        for (const AlertTransaction& generated : Host.Generated)
            recipients.push_back(generated.RecipientNbr);
        return recipients;
    }
    static AlertSetting Setting(int Source, int EmpNbr, std::vector<int> Ids = {}) {
        AlertSetting setting;
        setting.AlertSettingNbr = 77;
        setting.AlertId = 26;
        setting.Source = static_cast<std::uint8_t>(Source);
        setting.EmpNbr = EmpNbr;
        setting.SourceIds = std::move(Ids);
        return setting;
    }
};

// Whether an event concerns a setting's employee, the settings of an alert id
// as the cache serves them, and one transaction against all its settings.
using FilterBySource = FilterTest;
using FilterProcessing = FilterTest;

AlertTransaction On(int JobNbr, int WoNbr, int PoNbr, int EmpNbr = -99, int InvNbr = 0) {
    AlertTransaction alert;
    alert.AlertNbr = 21;
    alert.JobNbr = JobNbr;
    alert.WoNbr = WoNbr;
    alert.PoNbr = PoNbr;
    alert.EmpNbr = EmpNbr;
    alert.InvNbr = InvNbr;
    return alert;
}


TEST_F(FilterTest, ProcessingReachesEverySettingWhoseFilterPassesInListOrder) {
    // Random lists of the person-matching sources (1 to 4), one matching by
    // ids (7) and one without a filter (10), for transactions whose people
    // are someone, or nobody (job 11, order 41). Once a person is known the
    // settings of others are not visited; which alerts come out, and in what
    // order, must be as if every setting were asked.
    std::mt19937 random(7);
    const int sources[] = {1, 2, 3, 4, 7, 10};
    for (int round = 0; round < 20; ++round) {
        Exec("delete from ALERT_SETTING_SOURCE; delete from ALERT_SETTING; delete from "
             "ALERT_HISTORY;");
        Host.Cache = AlertSettingsCache();
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            SettingRow row{.AlertId = 26,
                           .EmpNbr = 1 + static_cast<int>(random() % 7),
                           .Source = sources[random() % std::size(sources)]};
            if (row.Source == 7) row.SourceIds = {random() % 2 ? 3 : 9};
            AddSetting(row);
        }
        const bool managed = random() % 2, ownOrder = random() % 2, ownWo = random() % 2;
        AlertTransaction alert = On(managed ? 10 : 11, ownWo ? 30 : 31, ownOrder ? 40 : 41);
        alert.AlertNbr = 26;
        alert.TransType = 2;
        const int nobody = -1;
        const int manager = managed ? 3 : nobody, woEmployee = ownWo ? 5 : 4;
        const int orderEmployee = ownOrder ? 6 : nobody, requester = ownOrder ? 4 : nobody;

        std::vector<std::string> expected;
        for (const AlertSetting& setting : GetAlertSettings(*Context, 26)) {
            const int emp = setting.EmpNbr;
            const bool passes =
                (setting.Source == 1 && emp == manager) ||
                (setting.Source == 2 && emp == woEmployee) ||
                (setting.Source == 3 && emp == orderEmployee) ||
                (setting.Source == 4 && emp == requester) ||
                (setting.Source == 7 && manager == 3 && setting.SourceIds == std::vector<int>{3}) ||
                setting.Source == 10;
            if (passes) expected.push_back(std::to_string(emp));
        }
        {
            AlertUnitOfWork work(*Context);
            ProcessAlertTransaction(*Context, alert);
            work.Commit();
        }
        std::vector<std::string> recipients;
        for (const std::string& row : History())
            recipients.push_back(row.substr(0, row.find('|')));
        EXPECT_EQ(recipients, expected) << "round " << round;
    }
    EXPECT_TRUE(Host.Log.empty());
}

// An order's sources list the setting employee's jobs (5) or work orders
// (6) of the order on the transaction, each setting afresh, and keep the
// managers of all the order's jobs.
TEST_F(FilterTest, OrderOwnersListTheEmployeesJobsAndWorkOrders) {
    struct Step {
        int Source, EmpNbr;
        std::vector<int> Listed; // jobs for source 5, work orders for 6
    };
    struct Case {
        const char* Shop;
        int PoNbr;
        std::map<int, int> Managers; // job: manager
        std::vector<Step> Steps;
    };
    const Case cases[] = {
        {"first", 41, {{10, 3}, {12, 4}}, {{5, 4, {12}}, {6, 4, {31}}}},
        {"processing", 220, {{210, 3}, {212, 4}}, {{5, 4, {212}}, {5, 3, {210}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shop);
        AlertTransaction alert = On(0, 0, c.PoNbr);
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(Format("source %d, employee %d", step.Source, step.EmpNbr));
            ASSERT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(step.Source, step.EmpNbr)));
            EXPECT_EQ(step.Source == 5 ? alert.JobList : alert.WoList, step.Listed);
            EXPECT_EQ(alert.PoJobManagers, c.Managers);
        }
    }
}

// Each shop's job and order are read once however many settings ask about
// their people; the requester's lookup brings the buyer along, and one walk
// of the order's jobs serves every later setting.
TEST_F(FilterTest, RelatedRecordsAreLookedUpOncePerTransaction) {
    struct Case {
        const char* Shop;
        int JobNbr, PoNbr;
        int Manager;
        std::vector<int> ManagerIds; // a by-ids setting naming the manager
        int IdsEmp;
        int Requester, Buyer;
        std::vector<int> JobsOfManager3; // empty: the order serves no job of 3
    };
    const Case cases[] = {
        {"first", 10, 40, 3, {3}, 8, 4, 6, {}},
        {"by source", 110, 130, 3, {3}, 1, 7, 6, {110}},
        {"processing", 210, 220, 3, {5, 3}, 1, 6, 5, {210}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shop);
        Shop->Calls.clear();
        AlertTransaction alert = On(c.JobNbr, 0, c.PoNbr);
        EXPECT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(1, c.Manager)));
        EXPECT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(7, c.IdsEmp, c.ManagerIds)));
        EXPECT_EQ(Shop->Calls["SelectJob"], 1);
        EXPECT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(4, c.Requester)));
        EXPECT_EQ(alert.PoEmployee, c.Buyer);
        EXPECT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(3, c.Buyer)));
        EXPECT_EQ(Shop->Calls["SelectJob"], 1);
        EXPECT_EQ(Shop->Calls["SelectPurchaseOrder"], 1);
        EXPECT_EQ(alert.JobManager, c.Manager);
        EXPECT_EQ(alert.PoRequester, c.Requester);
        if (c.JobsOfManager3.empty()) continue;
        Shop->Calls.clear();
        EXPECT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(5, 4)));
        EXPECT_TRUE(CheckAlertSettingFilter(*Context, alert, Setting(5, 3)));
        EXPECT_EQ(alert.JobList, c.JobsOfManager3);
        EXPECT_EQ(Shop->Calls["OpenPoJobs"], 1);
    }
}

// A source that needs a record the transaction does not name stops with the
// transaction's token and the setting's number, whichever alert asks.
TEST_F(FilterTest, MissingKeyNamesTheTransactionAndTheSetting) {
    const std::pair<int, const char*> lookups[] = {
        {1, "PM without Job info"},         {7, "PM without Job info"},
        {2, "WO without record info"},      {8, "WO without record info"},
        {3, "PO without record info"},      {4, "PO without record info"},
        {5, "PO without record info"},      {6, "PO without record info"},
        {9, "PO without record info"},      {11, "Employee without record info"},
        {13, "Inventory without record info"}, {16, "Job without record info"},
    };
    struct Asker {
        int AlertNbr, Token, SettingNbr;
        std::vector<int> Ids;
    };
    const Asker askers[] = {{21, 5, 9, {}}, {30, 5, 77, {1}}, {26, 41, 77, {1}}};
    for (const Asker& asker : askers) {
        for (const auto& [source, what] : lookups) {
            SCOPED_TRACE(Format("alert %d, source %d", asker.AlertNbr, source));
            AlertTransaction alert = On(0, 0, 0, 0);
            alert.AlertNbr = asker.AlertNbr;
            alert.AlertTransToken = asker.Token;
            AlertSetting setting = Setting(source, 1, asker.Ids);
            setting.AlertSettingNbr = asker.SettingNbr;
            EXPECT_EQ(MessageOf<Exception>([&] { CheckAlertSettingFilter(*Context, alert, setting); }),
                      Format("Looking up %s. Transaction (%d), Setting (%d). ", what, asker.Token,
                             asker.SettingNbr));
        }
    }
}

// A deleted job names its manager, a deleted item its type, in the third
// argument: no record is looked up, and text that is no number is nobody for
// a job but a conversion error for an item's type.
TEST_F(FilterTest, DeletedRecordsTakeTheirKeyFromTheThirdArgument) {
    struct Case {
        int AlertId;
        int Source;
        const char* Arg3;
        int EmpNbr;
        std::vector<int> Ids;
        bool Match;
    };
    const Case cases[] = {
        {29, 1, "3", 3, {}, true},     {29, 7, "3", 1, {3}, true},     {29, 1, "", 3, {}, false},
        {29, 1, "x", 3, {}, false},    {29, 1, "x3", 3, {}, false},    {69, 13, "17", 1, {17}, true},
        {69, 13, "17", 1, {18}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.AlertId) + " '" + c.Arg3 + "'");
        AlertTransaction alert = On(0, 0, 0);
        alert.AlertNbr = c.AlertId;
        alert.Arg3 = c.Arg3;
        const int jobs = Shop->Calls["SelectJob"];
        const int items = Shop->Calls["SelectInventoryItem"];
        EXPECT_EQ(CheckAlertSettingFilter(*Context, alert, Setting(c.Source, c.EmpNbr, c.Ids)),
                  c.Match);
        EXPECT_EQ(Shop->Calls["SelectJob"], jobs);
        EXPECT_EQ(Shop->Calls["SelectInventoryItem"], items);
    }
    EXPECT_EQ(Shop->Calls["SelectInventoryItem"], 0);
    for (const char* type : {"type 17", "x", ""}) {
        SCOPED_TRACE(type);
        AlertTransaction alert = On(0, 0, 0);
        alert.AlertNbr = 69;
        alert.Arg3 = type;
        EXPECT_THROW(CheckAlertSettingFilter(*Context, alert, Setting(13, 1, {17})),
                     EConvertError);
    }
}

// Whether a setting's source finds its employee among the people of the
// event, in each of the three shops; the jobs and work orders an order's
// sources found are held on the transaction, and the setting is handed out
// as it is and never changed.
TEST_F(FilterTest, EachSourceTypeMatchesItsOwnPeople) {
    struct Case {
        const char* What;
        AlertSetting Setting;
        AlertTransaction Alert;
        bool Matches;
        std::vector<std::int32_t> JobList, WoList;
    };
    const auto alert = [](auto&& Fill) {
        AlertTransaction a;
        a.AlertNbr = 30;
        a.AlertTransToken = 5;
        Fill(a);
        return a;
    };
    const auto job = [&](int Nbr) { return alert([&](AlertTransaction& a) { a.JobNbr = Nbr; }); };
    const auto wo = [&](int Nbr) { return alert([&](AlertTransaction& a) { a.WoNbr = Nbr; }); };
    const auto po = [&](int Nbr) { return alert([&](AlertTransaction& a) { a.PoNbr = Nbr; }); };
    const Case cases[] = {
        {"manager, stored ids ignored", Setting(1, 3, {99}), job(110), true},
        {"manager is someone else", Setting(1, 4, {3}), job(110), false},
        {"job without manager", Setting(1, 3), job(114), false},
        {"manager among the ids", Setting(7, 1, {5, 3}), job(110), true},
        {"manager not among the ids", Setting(7, 3, {5}), job(110), false},
        {"no manager, ids hold -99", Setting(7, 1, {-99}), job(114), false},
        {"work-order employee", Setting(2, 5), wo(120), true},
        {"work order without employee", Setting(8, 1, {-99}), wo(121), false},
        {"buyer", Setting(3, 6), po(130), true},
        {"buyer among ids", Setting(9, 1, {6}), po(130), true},
        {"requester", Setting(4, 7), po(130), true},
        {"buyer is no requester", Setting(4, 6), po(130), false},
        {"manager of two order jobs", Setting(5, 4), po(130), true, {112, 116}},
        {"manager of one order job", Setting(5, 3), po(130), true, {110}},
        {"manager of no order job", Setting(5, 9), po(130), false},
        {"employee of an order work order", Setting(6, 5), po(130), true, {}, {120}},
        {"department", Setting(11, 1, {8}), alert([](AlertTransaction& a) { a.EmpNbr = 150; }),
         true},
        {"employee without department", Setting(11, 1, {8, -99}),
         alert([](AlertTransaction& a) { a.EmpNbr = 151; }), false},
        {"no event employee", Setting(11, 1, {8}), alert([](AlertTransaction&) {}), false},
        {"inventory type", Setting(13, 1, {17}), alert([](AlertTransaction& a) { a.InvNbr = 160; }),
         true},
        {"disposition 2", Setting(16, 1), job(112), true},
        {"disposition 0", Setting(16, 1), job(110), false},
        {"disposition NULL", Setting(16, 1), job(114), false},
        {"deleted job: manager from Arg3", Setting(1, 3), alert([](AlertTransaction& a) {
             a.AlertNbr = 29;
             a.Arg3 = "3";
         }),
         true},
        {"deleted job: Arg3 empty", Setting(7, 1, {-99}),
         alert([](AlertTransaction& a) { a.AlertNbr = 29; }), false},
        {"deleted job: Arg3 no number", Setting(7, 1, {-99}), alert([](AlertTransaction& a) {
             a.AlertNbr = 29;
             a.Arg3 = "x";
         }),
         false},
        {"deleted item: type from Arg3", Setting(13, 1, {17}), alert([](AlertTransaction& a) {
             a.AlertNbr = 69;
             a.Arg3 = "17";
         }),
         true},
        {"no filter 10", Setting(10, 1), alert([](AlertTransaction&) {}), true},
        {"no filter 12", Setting(12, 1), alert([](AlertTransaction&) {}), true},
        {"no filter 14", Setting(14, 1), alert([](AlertTransaction&) {}), true},
        {"no filter 15", Setting(15, 1), alert([](AlertTransaction&) {}), true},
        {"source 0", Setting(0, 1), job(110), false},
        {"source 17", Setting(17, 3), job(110), false},
        {"source 20", Setting(20, 3), job(110), false},
        // The first shop.
        {"job manager is the employee", Setting(1, 3, {9}), On(10, 0, 0), true},
        {"job manager is someone else", Setting(1, 9, {3}), On(10, 0, 0), false},
        {"job without manager", Setting(1, 3, {}), On(11, 0, 0), false},
        {"job manager among the ids", Setting(7, 1, {5, 3}), On(10, 0, 0), true},
        {"job manager not among the ids", Setting(7, 3, {5, 9}), On(10, 0, 0), false},
        {"job without manager, by ids", Setting(7, 1, {-99}), On(11, 0, 0), false},
        {"work-order employee", Setting(2, 5, {}), On(0, 30, 0), true},
        {"work-order employee among the ids", Setting(8, 1, {5}), On(0, 30, 0), true},
        {"order employee", Setting(3, 6, {}), On(0, 0, 40), true},
        {"order employee among the ids", Setting(9, 1, {6}), On(0, 0, 40), true},
        {"order without employee", Setting(9, 1, {-99}), On(0, 0, 41), false},
        {"order requester", Setting(4, 4, {}), On(0, 0, 40), true},
        {"order employee is not the requester", Setting(4, 6, {}), On(0, 0, 40), false},
        {"a job of the order", Setting(5, 4, {}), On(0, 0, 41), true, {12}},
        {"no job of the order", Setting(5, 6, {}), On(0, 0, 41), false},
        {"a work order of the order", Setting(6, 5, {}), On(0, 0, 41), true, {}, {30}},
        {"no work order of the order", Setting(6, 3, {}), On(0, 0, 41), false},
        {"event employee's department", Setting(11, 1, {2, 3}), On(0, 0, 0, 7), true},
        {"another department", Setting(11, 1, {4}), On(0, 0, 0, 7), false},
        {"no event employee", Setting(11, 1, {-99}), On(0, 0, 0, -99), false},
        {"inventory type", Setting(13, 1, {17}), On(0, 0, 0, -99, 70), true},
        {"another inventory type", Setting(13, 1, {18}), On(0, 0, 0, -99, 70), false},
        {"job with a disposition", Setting(16, 1, {}), On(10, 0, 0), true},
        {"job with disposition 0", Setting(16, 1, {}), On(12, 0, 0), false},
        {"job without disposition", Setting(16, 1, {}), On(11, 0, 0), false},
        {"no filter 10", Setting(10, 1, {}), On(0, 0, 0), true},
        {"no filter 12", Setting(12, 1, {}), On(0, 0, 0), true},
        {"no filter 14", Setting(14, 1, {}), On(0, 0, 0), true},
        {"no filter 15", Setting(15, 1, {}), On(0, 0, 0), true},
        {"source 0", Setting(0, 1, {1}), On(10, 30, 40), false},
        {"source 17", Setting(17, 1, {1}), On(10, 30, 40), false},
        {"source 20", Setting(20, 1, {1}), On(10, 30, 40), false},
        // The processing shop.
        {"1 manager is the employee", Setting(1, 3, {99}), On(210, 0, 0), true},
        {"1 manager is someone else", Setting(1, 4, {3}), On(210, 0, 0), false},
        {"1 job without manager", Setting(1, 3, {}), On(214, 0, 0), false},
        {"7 manager among the ids", Setting(7, 1, {5, 4}), On(212, 0, 0), true},
        {"7 manager not among the ids", Setting(7, 4, {5, 9}), On(212, 0, 0), false},
        {"7 job without manager", Setting(7, 1, {-99}), On(214, 0, 0), false},
        {"3 order employee", Setting(3, 5, {}), On(0, 0, 220), true},
        {"9 order employee among ids", Setting(9, 1, {5}), On(0, 0, 220), true},
        {"4 requester", Setting(4, 6, {}), On(0, 0, 220), true},
        {"4 buyer is not the requester", Setting(4, 5, {}), On(0, 0, 220), false},
        {"5 a job of the order", Setting(5, 4, {}), On(0, 0, 220), true, {212}},
        {"5 no job of the employee", Setting(5, 9, {}), On(0, 0, 220), false},
        {"16 disposition 2", Setting(16, 1, {}), On(212, 0, 0), true},
        {"16 disposition 0", Setting(16, 1, {}), On(210, 0, 0), false},
        {"16 disposition NULL", Setting(16, 1, {}), On(214, 0, 0), false},
        {"10 no filter", Setting(10, 1, {}), On(0, 0, 0), true},
        {"12 no filter", Setting(12, 1, {}), On(0, 0, 0), true},
        {"14 no filter", Setting(14, 1, {}), On(0, 0, 0), true},
        {"15 no filter", Setting(15, 1, {}), On(0, 0, 0), true},
        {"0 never", Setting(0, 3, {3}), On(210, 0, 220), false},
        {"17 never", Setting(17, 3, {3}), On(210, 0, 220), false},
        {"20 never", Setting(20, 3, {3}), On(210, 0, 220), false},
        {"255 never", Setting(255, 3, {3}), On(210, 0, 220), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        AlertTransaction a = c.Alert;
        const AlertSetting before = c.Setting;
        EXPECT_EQ(CheckAlertSettingFilter(*Context, a, c.Setting), c.Matches);
        EXPECT_EQ(a.JobList, c.JobList);
        EXPECT_EQ(a.WoList, c.WoList);
        EXPECT_EQ(c.Setting.SourceIds, before.SourceIds);
    }
}

// The settings of an alert id are read once, an empty list as well: a
// setting added behind the cache's back is seen neither by the list nor by
// the processing of a transaction until the next batch finds the table
// changed.
TEST_F(FilterBySource, SettingsOfAnAlertIdAreReadOnceUntilTheMarkersChange) {
    struct Case {
        int AlertId, EmpNbr, Source;
        bool MarkersFirst; // the batch's check of the markers comes first
    };
    for (const Case& C : {Case{30, 40, 10, true}, Case{26, 1, 10, false}}) {
        SCOPED_TRACE(C.AlertId);
        if (C.MarkersFirst) CheckAlertSettingMarkers(*Context);
        EXPECT_TRUE(GetAlertSettings(*Context, C.AlertId).empty());
        AddSetting({.AlertId = C.AlertId, .EmpNbr = C.EmpNbr, .Source = C.Source});
        EXPECT_TRUE(GetAlertSettings(*Context, C.AlertId).empty());
        AlertTransaction alert;
        alert.AlertNbr = C.AlertId;
        ProcessAlertTransaction(*Context, alert);
        EXPECT_TRUE(History().empty());
        CheckAlertSettingMarkers(*Context);
        ASSERT_EQ(GetAlertSettings(*Context, C.AlertId).size(), 1u);
        EXPECT_EQ(GetAlertSettings(*Context, C.AlertId)[0].EmpNbr, C.EmpNbr);
    }
}

TEST_F(FilterBySource, EveryPassingSettingGetsItsOwnAlert) {
    // Job status changes to "Open" (status 2): three settings, one of whom
    // manages no job of the event, one who asked for another status.
    Exec("insert into JOB_STATUS (JobStatusNbr, JobStatus) values (1, 'Closed'), (2, 'Open');"
         "insert into EMPLOYEE (EmpNbr, Fname, Lname) values (3, 'Al', 'Bo');");
    AddSetting({.AlertId = 27,
                .EmpNbr = 3,
                .Source = 1,
                .Groups = {{2}},
                .EmailFrequency = 4,
                .Priority = 3});
    AddSetting({.AlertId = 27, .EmpNbr = 4, .Source = 1, .Groups = {{2}}});
    AddSetting({.AlertId = 27, .EmpNbr = 41, .Groups = {{1}}});
    AddSetting({.AlertId = 27, .EmpNbr = 42, .Groups = {{2}}, .EmailFrequency = 5, .Priority = 1});
    CheckAlertSettingMarkers(*Context);
    AlertTransaction a;
    a.AlertNbr = 27;
    a.JobNbr = 110;
    a.Arg2 = "Open";
    ProcessAlertTransaction(*Context, a);
    EXPECT_EQ(Text("select group_concat(AlertRecipientNbr || ':' || Priority || ':' || SendEmail, "
                   "' ') from ALERT_HISTORY"),
              "3:3:4 42:1:5");
    // The condition is not asked for the setting whose filter failed.
    EXPECT_EQ(Shop->Calls["OpenJobStatusList"], 3);
}

TEST_F(FilterBySource, AlertsComeInTheOrderOfTheSettings) {
    // Settings of several sources, interleaved; job 110's manager is 3.
    AddSetting({.AlertId = 30, .EmpNbr = 41});
    AddSetting({.AlertId = 30, .EmpNbr = 3, .Source = 1});
    AddSetting({.AlertId = 30, .EmpNbr = 42, .Source = 7, .SourceIds = {3}});
    AddSetting({.AlertId = 30, .EmpNbr = 2});
    AddSetting({.AlertId = 30, .EmpNbr = 4, .Source = 1});
    AddSetting({.AlertId = 30, .EmpNbr = 1, .Source = 1});
    CheckAlertSettingMarkers(*Context);
    std::vector<std::int32_t> listed;
    for (const AlertSetting& setting : GetAlertSettings(*Context, 30))
        if (setting.EmpNbr != 4 && setting.EmpNbr != 1) listed.push_back(setting.EmpNbr);
    AlertTransaction a;
    a.AlertNbr = 30;
    a.JobNbr = 110;
    ProcessAlertTransaction(*Context, a);
    std::vector<std::int32_t> written;
    for (const std::string& row : History())
        written.push_back(std::stoi(row));
    EXPECT_EQ(written, listed);
    EXPECT_EQ(written.size(), 4u);
}

TEST_F(FilterBySource, OrderJobsOfAFailedSettingDoNotMultiplyTheNextOnesAlert) {
    // Setting of manager 4 passes the filter (jobs 112 and 116) but asks for
    // another status; the next setting, without filter, passes both.
    Exec("insert into JOB_STATUS (JobStatusNbr, JobStatus) values (2, 'Open');");
    AddSetting({.AlertId = 27, .EmpNbr = 4, .Source = 5, .Groups = {{9}}});
    AddSetting({.AlertId = 27, .EmpNbr = 42, .Groups = {{2}}});
    CheckAlertSettingMarkers(*Context);
    AlertTransaction a;
    a.AlertNbr = 27;
    a.PoNbr = 130;
    a.Arg2 = "Open";
    ProcessAlertTransaction(*Context, a);
    EXPECT_EQ(Text("select group_concat(AlertRecipientNbr || ':' || ifnull(JobNbr, '-'), ' ') "
                   "from ALERT_HISTORY"),
              "42:-");
}


TEST_F(FilterProcessing, WorkOrderDepartmentAndInventorySources) {
    // Work order 230 of employee 8, 231 without one; order 222 links both
    // and an item without a work order. Employee 8 is in department 40, 9 in
    // none; item 250 is of type 17, 251 of none.
    Exec("insert into WO (WoNbr, JobNbr, EmpNbr) values (230, 210, 8), (231, 210, NULL);"
         "insert into PURCHASE_ORDER (POnbr, EmpNbr, ReqByEmpNbr) values (222, NULL, NULL);"
         "insert into PO_ITEM (PoItemNbr, PoNbr) values (2220, 222), (2221, 222), (2222, 222);"
         "insert into PO_ITEM_JOB (PoItemNbr, WoNbr) values (2220, 230), (2221, 231), "
         "(2222, NULL);"
         "insert into EMPLOYEE (EmpNbr, DeptNbr) values (8, 40), (9, NULL);"
         "insert into INVENTORY_ITEM (InvNbr, InvTypeNbr) values (250, 17), (251, NULL);");
    struct Case {
        const char* Name;
        int WoNbr, PoNbr, EmpNbr, InvNbr;
        int Source;
        int SettingEmp;
        std::vector<int> Ids;
        bool Match;
    };
    const Case cases[] = {
        {"2 work-order employee", 230, 0, 0, 0, 2, 8, {}, true},
        {"2 someone else", 230, 0, 0, 0, 2, 9, {8}, false},
        {"8 among ids", 230, 0, 0, 0, 8, 1, {7, 8}, true},
        {"8 work order without employee", 231, 0, 0, 0, 8, 1, {-99}, false},
        {"6 a work order of the order", 0, 222, 0, 0, 6, 8, {}, true},
        {"6 none of the employee", 0, 222, 0, 0, 6, 9, {}, false},
        {"3 order without buyer", 0, 222, 0, 0, 3, 1, {}, false},
        {"9 order without buyer", 0, 222, 0, 0, 9, 1, {-99}, false},
        {"4 order without requester", 0, 222, 0, 0, 4, 1, {}, false},
        {"11 department among ids", 0, 0, 8, 0, 11, 1, {39, 40}, true},
        {"11 department not among ids", 0, 0, 8, 0, 11, 1, {41}, false},
        {"11 employee without department", 0, 0, 9, 0, 11, 1, {-99}, false},
        {"13 type among ids", 0, 0, 0, 250, 13, 1, {17}, true},
        {"13 item without type", 0, 0, 0, 251, 13, 1, {-99}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AlertTransaction alert;
        alert.AlertNbr = 26;
        alert.WoNbr = c.WoNbr;
        alert.PoNbr = c.PoNbr;
        alert.EmpNbr = c.EmpNbr;
        alert.InvNbr = c.InvNbr;
        EXPECT_EQ(CheckAlertSettingFilter(*Context, alert, Setting(c.Source, c.SettingEmp, c.Ids)),
                  c.Match);
        if (c.Source == 6 && c.Match) EXPECT_EQ(alert.WoList, std::vector<std::int32_t>{230});
    }
}

TEST_F(FilterProcessing, OrderWithoutOwnersIsAskedAgainPerSetting) {
    Exec("insert into PURCHASE_ORDER (POnbr, EmpNbr) values (223, 1);");
    AlertTransaction alert;
    alert.AlertNbr = 26;
    alert.PoNbr = 223;
    EXPECT_FALSE(CheckAlertSettingFilter(*Context, alert, Setting(5, 1)));
    EXPECT_FALSE(CheckAlertSettingFilter(*Context, alert, Setting(5, 2)));
    EXPECT_EQ(Shop->Calls["OpenPoJobs"], 2);
    EXPECT_TRUE(alert.JobList.empty());
}

TEST_F(FilterProcessing, UnsetEventEmployeeGivesNoDepartment) {
    AlertTransaction alert;
    alert.AlertNbr = 26;
    alert.EmpNbr = -99;
    EXPECT_FALSE(CheckAlertSettingFilter(*Context, alert, Setting(11, 1, {-99})));
    EXPECT_EQ(alert.EmpDeptNbr, -99);
}

TEST_F(FilterProcessing, ProcessingSetsTheSettingsFieldsPerAlert) {
    AddSetting({26, 3, 1, {}, {}, 4, 1});
    AddSetting({26, 4, 7, {4}, {}, 3, 2});
    AddSetting({26, 5, 20});
    CheckAlertSettingMarkers(*Context);
    AlertTransaction alert;
    alert.AlertNbr = 26;
    alert.JobNbr = 212;
    ProcessAlertTransaction(*Context, alert);
    ASSERT_EQ(Host.Generated.size(), 1u);
    EXPECT_EQ(Host.Generated[0].RecipientNbr, 4);
    EXPECT_EQ(Host.Generated[0].Priority, 2);
    EXPECT_EQ(Host.Generated[0].SourceType, 7);
    EXPECT_EQ(Host.Generated[0].EmailCode, 3);
    EXPECT_EQ(Shop->Calls["SelectJob"], 1);
}

// The jobs an order-jobs setting found belong to that setting alone: when
// its condition fails, the next passing setting still gets its one alert,
// about the transaction's own job, not one per job of the other employee.
TEST_F(FilterProcessing, JobsOfASettingWhoseConditionFailedDoNotReachTheNext) {
    Exec("insert into JOB_STATUS (JobStatusNbr, JobStatus) values (5, 'In Production');");
    AddSetting({27, 3, 5, {}, {{9}}});
    AddSetting({27, 7, 14, {}, {{5}}});
    CheckAlertSettingMarkers(*Context);
    AlertTransaction alert;
    alert.AlertNbr = 27;
    alert.PoNbr = 220;
    alert.JobNbr = 212;
    alert.Arg2 = "In Production";
    ProcessAlertTransaction(*Context, alert);
    ASSERT_EQ(Host.Generated.size(), 1u);
    EXPECT_EQ(Host.Generated[0].RecipientNbr, 7);
    EXPECT_EQ(Host.Generated[0].JobNbr, 212);
    EXPECT_EQ(History().size(), 1u);
}

// Every setting of the list is weighed in list order, whichever person a
// transaction turns out to concern; a second transaction of the same alert
// id, about another person, is weighed against the same list afresh.
TEST_F(FilterProcessing, ProcessingWeighsEverySettingInListOrder) {
    // One setting per employee (the list comes by employee): a setting is
    // read back by alert id and employee.
    AddSetting({26, 26, 5});
    AddSetting({26, 25, 4});
    AddSetting({26, 24, 7, {4, 3}});
    AddSetting({26, 23, 9, {5}});
    AddSetting({26, 22, 7, {3}});
    AddSetting({26, 21, 10});
    AddSetting({26, 6, 4});
    AddSetting({26, 5, 3});
    AddSetting({26, 4, 5});
    AddSetting({26, 3, 1});
    CheckAlertSettingMarkers(*Context);
    struct Case {
        int JobNbr;
        std::vector<int> Recipients;
    };
    const Case cases[] = {
        {210, {3, 4, 5, 6, 21, 22, 23, 24}}, {212, {4, 5, 6, 21, 23, 24}}, {214, {4, 5, 6, 21, 23}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.JobNbr);
        Host.Generated.clear();
        AlertTransaction alert;
        alert.AlertNbr = 26;
        alert.JobNbr = c.JobNbr;
        alert.PoNbr = 220;
        ProcessAlertTransaction(*Context, alert);
        std::vector<int> recipients;
        for (const AlertTransaction& generated : Host.Generated) {
            recipients.push_back(generated.RecipientNbr);
            // The order-jobs alert is about employee 4's job (212); the settings
            // after it see the transaction's own job again.
            EXPECT_EQ(generated.JobNbr, generated.RecipientNbr == 4 ? 212 : c.JobNbr)
                << generated.RecipientNbr;
        }
        EXPECT_EQ(recipients, c.Recipients);
    }
}

TEST_F(FilterProcessing, ReplacedSettingOfTheSameCountIsSeenByTheNextBatch) {
    const int first = AddSetting({26, 3, 10});
    CheckAlertSettingMarkers(*Context);
    ASSERT_EQ(GetAlertSettings(*Context, 26).size(), 1u);
    Exec(Format("delete from ALERT_SETTING where AlertSettingNbr = %d;", first));
    AddSetting({26, 4, 10});
    CheckAlertSettingMarkers(*Context);
    const std::vector<AlertSetting>& settings = GetAlertSettings(*Context, 26);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].EmpNbr, 4);
}

TEST_F(FilterProcessing, MissingJobEndsTheTransactionsProcessing) {
    AddSetting({26, 21, 10});
    AddSetting({26, 3, 1});
    CheckAlertSettingMarkers(*Context);
    AlertTransaction alert;
    alert.AlertTransToken = 41;
    alert.AlertNbr = 26;
    try {
        ProcessAlertTransaction(*Context, alert);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.Message.c_str()).find("Looking up PM without Job info"),
                  std::string::npos)
            << e.Message.c_str();
    }
}

// A deleted job names its manager in the third argument, for every setting.
TEST_F(FilterProcessing, DeletedJobReachesItsManagerFromTheArgument) {
    AddSetting({29, 3, 1});
    AddSetting({29, 4, 1});
    AddSetting({29, 22, 7, {3}});
    AddSetting({29, 23, 7, {4}});
    CheckAlertSettingMarkers(*Context);
    const struct {
        const char* Arg3;
        std::vector<int> Recipients;
    } cases[] = {{"3", {3, 22}}, {"4", {4, 23}}, {"", {}}, {"x", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arg3);
        Host.Generated.clear();
        AlertTransaction alert;
        alert.AlertNbr = 29;
        alert.Arg3 = c.Arg3;
        ProcessAlertTransaction(*Context, alert);
        EXPECT_EQ(Recipients(), c.Recipients);
    }
}

TEST_F(FilterProcessing, WorkOrderSettingsAreWeighedInProcessing) {
    Exec("insert into WO (WoNbr, JobNbr, EmpNbr) values (230, 210, 8), (231, 210, 9);");
    AddSetting({26, 8, 2});
    AddSetting({26, 9, 2});
    AddSetting({26, 21, 8, {8}});
    AddSetting({26, 22, 8, {9, 8}});
    CheckAlertSettingMarkers(*Context);
    const struct {
        int WoNbr;
        std::vector<int> Recipients;
    } cases[] = {{230, {8, 21, 22}}, {231, {9, 22}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WoNbr);
        Host.Generated.clear();
        AlertTransaction alert;
        alert.AlertNbr = 26;
        alert.WoNbr = c.WoNbr;
        ProcessAlertTransaction(*Context, alert);
        EXPECT_EQ(Recipients(), c.Recipients);
    }
}

} // namespace
