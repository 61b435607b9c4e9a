// Writing the alerts of a transaction that passed: forwarding, the row and
// the text it holds, the count the host hears of inside and outside a unit
// of work, the fan-out to the owners of an order, and what a failing step
// leaves behind.
#include "EngineTest.h"

#include "alert/AlertCreation.h"
#include "alert/AlertIntake.h"
#include "alert/AlertProcessing.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class AlertCreationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Exec("insert into JOBS (JobNbr, JobId, JobDescr) values (1, 'J1', 'Shed'), (2, 'J2', "
             "'Barn');"
             "insert into JOB (JOB_NBR, JOB_TAG, DESCRIPTION) values (501, 'A-1', 'one'), (502, "
             "'A-2', 'two'), (503, 'A-3', 'three');"
             "insert into WO (WoNbr, JobNbr, JobItemNbr) values (201, 81, 811), (202, 82, 821);");
    }

    // A "job deleted" alert for Recipient.
    static AlertTransaction Deleted(int Recipient) {
        AlertTransaction a;
        a.AlertNbr = 29;
        a.RecipientNbr = Recipient;
        a.EmpNbrGeneratedTrans = 4;
        a.Arg1 = "J-1";
        a.Arg2 = "Shop fit";
        a.Priority = -3;
        a.EventTimeStamp = TDateTime(45000.5);
        return a;
    }

    // A "job archived" alert on job 1 for Recipient.
    static AlertTransaction Archived(int Recipient) {
        AlertTransaction a;
        a.AlertNbr = 30;
        a.RecipientNbr = Recipient;
        a.JobNbr = 1;
        a.Priority = 2;
        return a;
    }

    // Creates the alert inside a unit of work, as the engine's callers do.
    void Create(AlertTransaction& Alert) {
        AlertUnitOfWork work(*Context);
        CreateAlert(*Context, Alert);
        work.Commit();
    }

    void Forward(int From, const char* To) {
        Exec(Format("insert or replace into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration, "
                    "ForwardToEmpNbr) values (%d, 0, %s);",
                    From, To));
    }

    static std::vector<int> Recipients(const std::vector<AlertTransaction>& Alerts) {
        std::vector<int> r;
        for (const auto& a : Alerts)
            r.push_back(a.RecipientNbr);
        return r;
    }
};

// The recipient's forward-to number decides who gets the alert, in the row
// and in what the host hears; forwarding follows one step only.
TEST_F(AlertCreationTest, ForwardingDecidesTheRecipientOneStepOnly) {
    struct Case {
        const char* Name;
        std::vector<std::pair<int, const char*>> Defaults; // EmpNbr, ForwardToEmpNbr
        int Expected;
    };
    const Case cases[] = {
        {"no defaults row", {}, 5},
        {"forward to NULL", {{5, "NULL"}}, 5},
        {"forward to 0", {{5, "0"}}, 5},
        {"forward to 9", {{5, "9"}}, 9},
        {"a chain 5 to 9 to 11", {{5, "9"}, {9, "11"}}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Exec("delete from ALERT_USER_DEFAULTS; delete from ALERT_HISTORY;");
        for (const auto& [from, to] : c.Defaults)
            Forward(from, to);
        Host.Generated.clear();
        AlertTransaction a = Deleted(5);
        Create(a);
        const auto rows = History();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].substr(0, rows[0].find('|')), std::to_string(c.Expected));
        EXPECT_NE(rows[0].find("|29|Job deleted."), std::string::npos) << rows[0];
        EXPECT_EQ(Text("select Priority from ALERT_HISTORY"), "-3");
        ASSERT_EQ(Host.Generated.size(), 1u);
        EXPECT_EQ(Host.Generated[0].RecipientNbr, c.Expected);
        EXPECT_EQ(Host.Generated[0].AlertNbr, 29);
        EXPECT_EQ(Host.Generated[0].Priority, -3);
        EXPECT_EQ(Host.Generated[0].EmpNbrGeneratedTrans, 4);
    }
}

// The text is composed from the catalogue before the row is written: a
// stale text on the transaction is never stored, and the host hears the
// row's own text.
TEST_F(AlertCreationTest, TextIsComposedBeforeTheRowIsWritten) {
    AlertTransaction alert = Archived(7);
    alert.MessageText = "stale";
    Create(alert);
    const std::string row = "7|30|Job was archived.\nJob: J1 - Shed. Archived by: .";
    EXPECT_EQ(History(), std::vector<std::string>{row});
    ASSERT_EQ(Host.Generated.size(), 1u);
    EXPECT_EQ("7|30|" + std::string(Host.Generated[0].MessageText.c_str()), row);
}

// Rolled back, the alerts are neither stored nor counted; committed, each is
// both, once, in the order written.
TEST_F(AlertCreationTest, AUnitOfWorkCountsOnlyOnCommit) {
    {
        AlertUnitOfWork work(*Context);
        AlertTransaction a = Deleted(7);
        CreateAlert(*Context, a);
        EXPECT_TRUE(Host.Generated.empty());
    }
    EXPECT_TRUE(History().empty());
    EXPECT_TRUE(Host.Generated.empty());
    {
        AlertUnitOfWork work(*Context);
        AlertTransaction first = Deleted(7);
        AlertTransaction second = Deleted(8);
        CreateAlert(*Context, first);
        CreateAlert(*Context, second);
        EXPECT_TRUE(Host.Generated.empty());
        work.Commit();
    }
    EXPECT_EQ(History().size(), 2u);
    EXPECT_EQ(Recipients(Host.Generated), (std::vector<int>{7, 8}));
}

// Outside any unit of work the row is written at once, so the host must
// hear of it at once too.
TEST_F(AlertCreationTest, AnAlertWrittenOutsideAUnitOfWorkIsCounted) {
    AlertTransaction a = Deleted(5);
    CreateAlert(*Context, a);
    EXPECT_EQ(Count("ALERT_HISTORY"), 1);
    EXPECT_EQ(Host.Generated.size(), 1u);
}

// An order alert for the recipient's jobs or work orders: one row per owner
// with the owner's keys, each counted, each forwarded from the setting's own
// recipient (never from where the previous alert went), and the
// transaction's keys as they were with its lists emptied.
TEST_F(AlertCreationTest, OwnerListsGiveOneAlertPerOwner) {
    Forward(5, "9");
    Forward(9, "11");
    struct Case {
        std::uint8_t Source;
        std::vector<std::int32_t> Jobs, WorkOrders;
        const char* Expected; // JobNbr:JobItemNbr:WoNbr:recipient per row
    };
    const Case cases[] = {
        {5, {71, 72}, {}, "71:70:60:9 72:70:60:9"},
        {6, {}, {201, 202}, "81:811:201:9 82:821:202:9"},
    };
    for (const Case& c : cases) {
        Exec("delete from ALERT_HISTORY;");
        Host.Generated.clear();
        AlertTransaction a = Deleted(5);
        a.AlertNbr = 31;
        a.Arg1 = "2";
        a.SourceType = c.Source;
        a.JobNbr = 70;
        a.JobItemNbr = 70;
        a.WoNbr = 60;
        a.JobList = c.Jobs;
        a.WoList = c.WorkOrders;
        Create(a);
        EXPECT_EQ(Text("select group_concat(JobNbr || ':' || JobItemNbr || ':' || WoNbr || ':' || "
                       "AlertRecipientNbr, ' ') from ALERT_HISTORY"),
                  c.Expected);
        EXPECT_EQ(Recipients(Host.Generated), (std::vector<int>{9, 9}));
        EXPECT_EQ(a.JobNbr, 70);
        EXPECT_EQ(a.JobItemNbr, 70);
        EXPECT_EQ(a.WoNbr, 60);
        EXPECT_EQ(a.RecipientNbr, 5);
        EXPECT_TRUE(a.JobList.empty() && a.WoList.empty());
    }
}

// Each owner's alert names its own job, in its text and in what the host
// hears.
TEST_F(AlertCreationTest, EachListedJobsAlertNamesItsJob) {
    Forward(4, "5");
    AlertTransaction alert = Archived(4);
    alert.SourceType = 5;
    alert.JobList = {1, 2};
    Create(alert);
    EXPECT_EQ(History(), (std::vector<std::string>{
                             "5|30|Job was archived.\nJob: J1 - Shed. Archived by: .\nReferenced "
                             "Job: J1 - Shed.",
                             "5|30|Job was archived.\nJob: J2 - Barn. Archived by: .\nReferenced "
                             "Job: J2 - Barn."}));
    ASSERT_EQ(Host.Generated.size(), 2u);
    EXPECT_EQ(Host.Generated[0].JobNbr, 1);
    EXPECT_EQ(Host.Generated[1].JobNbr, 2);
}

// A step that fails writes and counts nothing, not even the owners' rows
// written before it, inside or outside a unit of work.
TEST_F(AlertCreationTest, AFailingStepWritesAndCountsNothing) {
    struct Case {
        const char* Name;
        const char* Breaks;
        int AlertNbr = 29;
        // Outside a unit of work each owner's row is written at once.
        bool OnlyInAUnitOfWork = false;
    };
    const Case cases[] = {
        {"forward lookup", "drop table ALERT_USER_DEFAULTS"},
        {"an alert id the catalogue lacks", "select 1", 9999},
        {"history table gone", "drop table ALERT_HISTORY"},
        {"history insert refused", "create trigger refuse before insert on ALERT_HISTORY begin "
                                   "select raise(abort, 'refused'); end"},
        {"the second owner's insert refused",
         "create trigger refuse before insert on ALERT_HISTORY when NEW.JobNbr = 502 begin "
         "select raise(abort, 'refused'); end",
         29, true},
    };
    const std::string historyTable = Text("select sql from sqlite_master where name = "
                                          "'ALERT_HISTORY'");
    for (const bool inUnit : {true, false}) {
        for (const auto& k : cases) {
            if (k.OnlyInAUnitOfWork && !inUnit) continue;
            SCOPED_TRACE(std::string(k.Name) + (inUnit ? " in a unit of work" : " alone"));
            Exec("create table if not exists ALERT_USER_DEFAULTS (EmpNbr INTEGER PRIMARY KEY, "
                 "HaltAlertGeneration INTEGER DEFAULT 0, ForwardToEmpNbr INTEGER, "
                 "PurgeAfterNbrOfDays INTEGER DEFAULT 30); drop trigger if exists refuse;");
            if (Count("sqlite_master where name = 'ALERT_HISTORY'") == 0) Exec(historyTable);
            Exec(k.Breaks);
            Host.Generated.clear();
            AlertTransaction t = Deleted(7);
            t.AlertNbr = k.AlertNbr;
            t.SourceType = 5;
            t.JobList = {501, 502};
            if (inUnit)
                EXPECT_ANY_THROW(Create(t));
            else
                EXPECT_ANY_THROW(CreateAlert(*Context, t));
            if (Count("sqlite_master where name = 'ALERT_HISTORY'") != 0)
                EXPECT_EQ(Count("ALERT_HISTORY"), 0);
            EXPECT_TRUE(Host.Generated.empty());
            EXPECT_TRUE(Context->Uncommitted.empty());
        }
    }
}

TEST_F(AlertCreationTest, TransactionWhoseAlertCannotBeWrittenStaysForTheNextBatch) {
    AddSetting({.AlertId = 30, .EmpNbr = 7});
    AddSetting({.AlertId = 30, .EmpNbr = 8});
    Exec("create trigger NoEight before insert on ALERT_HISTORY when NEW.AlertRecipientNbr = 8 "
         "begin select raise(abort, 'history is full'); end;"
         "insert into ALERT_TRANSACTION (AlertTransToken, AlertNbr, JobNbr) values (3, 30, 1), "
         "(4, 29, 1);");
    CheckAlertSettingMarkers(*Context);
    ScanAlertTransactions(*Context);
    // Neither of the first transaction's alerts is kept or counted.
    EXPECT_EQ(Count("ALERT_HISTORY"), 0);
    EXPECT_TRUE(Host.Generated.empty());
    EXPECT_EQ(Text("select group_concat(AlertTransToken) from ALERT_TRANSACTION"), "3");
    ASSERT_EQ(Host.Log.size(), 1u);
    EXPECT_NE(Host.Log[0].find("history is full"), std::string::npos) << Host.Log[0];
    // Once the history takes it, the next batch writes both.
    Exec("drop trigger NoEight;");
    ScanAlertTransactions(*Context);
    EXPECT_EQ(Text("select group_concat(AlertRecipientNbr) from ALERT_HISTORY"), "7,8");
    EXPECT_EQ(Host.Generated.size(), 2u);
    EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
}

// A host whose count or grid fails for one alert: the Nth it is told of, or
// the one of a recipient; with the library's own error or one of the
// standard library's (a grid that cannot grow).
class FailingHost : public RecordingHost {
public:
    void AlertGenerated(const AlertTransaction& Alert) override {
        ++Calls;
        if (Calls == FailingCall || Alert.RecipientNbr == FailingRecipient) {
            if (Library) throw Exception("grid gone");
            throw std::runtime_error("grid gone");
        }
        RecordingHost::AlertGenerated(Alert);
    }
    int FailingCall = 0;
    int FailingRecipient = -1;
    bool Library = false;
    int Calls = 0;
};

// At a commit, a host failing for one alert still hears of the others, and
// the failure is logged once instead of undoing what was written.
TEST_F(AlertCreationTest, AHostFailingForOneAlertStillHearsOfTheOthers) {
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library);
        Exec("delete from ALERT_HISTORY");
        FailingHost host;
        host.FailingCall = 1;
        host.Library = library;
        AlertContext context(host, *Main, *Shop);
        AlertTransaction t = Deleted(7);
        t.SourceType = 5;
        t.JobList = {501, 502, 503};
        {
            AlertUnitOfWork work(context);
            CreateAlert(context, t);
            EXPECT_NO_THROW(work.Commit());
        }
        EXPECT_EQ(Count("ALERT_HISTORY"), 3);
        EXPECT_EQ(host.Calls, 3);
        EXPECT_EQ(host.Generated.size(), 2u);
        ASSERT_EQ(host.Log.size(), 1u);
        EXPECT_NE(host.Log[0].find("grid gone"), AnsiString::npos) << host.Log[0];
    }
}

// Outside a unit of work the host's failure reaches the caller's batch, but
// the row it was told of stays written.
TEST_F(AlertCreationTest, AHostFailureOutsideAUnitOfWorkKeepsTheRow) {
    FailingHost host;
    host.FailingRecipient = 8;
    AlertContext context(host, *Main, *Shop);
    AlertTransaction first = Deleted(8);
    AlertTransaction second = Deleted(7);
    EXPECT_THROW(CreateAlert(context, first), std::runtime_error);
    EXPECT_EQ(History().size(), 1u);
    EXPECT_NO_THROW(CreateAlert(context, second));
    EXPECT_EQ(History().size(), 2u);
    EXPECT_EQ(Recipients(host.Generated), std::vector<int>{7});
}

// In a batch, every written alert is counted even when showing one fails;
// the log tells of the display's failure, not of a transaction left behind.
TEST_F(AlertCreationTest, AlertWrittenIsCountedEvenWhenShowingAnotherFails) {
    AddSetting({.AlertId = 30, .EmpNbr = 7});
    AddSetting({.AlertId = 30, .EmpNbr = 8});
    Exec("insert into ALERT_TRANSACTION (AlertTransToken, AlertNbr, JobNbr) values (3, 30, 1);");
    // Counts every alert, then fails to show the first one.
    class FailingDisplayHost : public RecordingHost {
    public:
        void AlertGenerated(const AlertTransaction& Alert) override {
            RecordingHost::AlertGenerated(Alert);
            if (Generated.size() == 1) throw Exception("the grid has no room");
        }
    } host;
    AlertContext context(host, *Main, *Shop);
    CheckAlertSettingMarkers(context);
    ScanAlertTransactions(context);
    EXPECT_EQ(Text("select group_concat(AlertRecipientNbr) from ALERT_HISTORY"), "7,8");
    EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
    EXPECT_EQ(host.Generated.size(), 2u);
    ASSERT_EQ(host.Log.size(), 1u);
    EXPECT_NE(host.Log[0].find("the grid has no room"), std::string::npos) << host.Log[0];
    EXPECT_EQ(host.Log[0].find("left for the next batch"), std::string::npos) << host.Log[0];
}

} // namespace
