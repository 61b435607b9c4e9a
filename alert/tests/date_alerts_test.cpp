/*
 * Tests the daily date-alert checks, from the SQL chosen for each source type to the alerts a scan
 * writes and the log lines of settings that cannot be checked. Each fixture seeds employees, jobs
 * and work orders through Exec. It pins both Host.BatchStart and a ManualClock installed by
 * ScopedClock, so day counts and week boundaries are repeatable. A test then builds an
 * AlertSetting, runs ScanDateAlerts, RunDateAlerts, DateAlertStatement or FindPoOwner, and
 * compares History() rows of the form recipient|alert id|message. Host.Log collects the messages
 * of skipped settings and Host.Generated the alerts produced.
 */
#include "EngineTest.h"
#include "alert/AlertCreation.h"
#include "alert/DateAlerts.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include "EngineTest.h"

#include "alert/AlertProcessing.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Builds a one-off setting with AlertSettingNbr fixed at 5 and recipient 3 by default, matching
// the seeded employee Cy Dunn. Each inner vector of Groups is one value group; the work-order
// cases read {5, 4} as a five-day window and a status of 4 to reach.
AlertSetting DateSetting(int AlertId, int Source, std::vector<std::vector<double>> Groups,
                         std::vector<int> SourceIds = {}, int EmpNbr = 3) {
    AlertSetting setting;
    setting.AlertSettingNbr = 5;
    setting.AlertId = AlertId;
    setting.EmpNbr = EmpNbr;
    // Narrowed to std::uint8_t, so only source numbers up to 255 survive unchanged; every source
    // used here is 20 or less.
    setting.Source = static_cast<std::uint8_t>(Source);
    setting.SourceIds = std::move(SourceIds);
    setting.ValueGroups = ValueGroups(Groups);
    return setting;
}

// The batch starts on Monday 2024/05/06 at 09:00; the clock reads the same.
class DateAlertsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // TDateTime counts days with the time of day as the fraction, so 09:00 adds 0.375 to the
        // date.
        Start = EncodeDate(2024, 5, 6) + EncodeTime(9, 0, 0, 0);
        Host.BatchStart = Start;
        // The clock and the batch start are set to the same instant, so "days away" in the
        // messages is measured from Monday 09:00.
        Clock.SetNow(Start);
        // Job 10 is managed by employee 3, and jobs 12 and 13 by employee 4, who has no EMPLOYEE
        // row. Work order 30 sits on job 10 item 20 at 50% complete, 40% budget, status 3 and
        // employee 6. These values reappear in the expected texts ("J-100 - Tower", "2 - Lobby",
        // "50%", "40%").
        Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (3, 'Cy', 'Dunn', 1), "
             "(6, 'Eve', 'Fox', 2);"
             "insert into JOBS (JobNbr, JobId, JobDescr, GenerateAlerts, JobStatusNbr, "
             "ProjManagerId) values (10, 'J-100', 'Tower', 1, 1, 3), (12, 'J-120', 'Annex', 1, 1, "
             "4), (13, 'J-130', 'Depot', 1, 1, 4);"
             "insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr) values "
             "(20, 10, '2', 'Lobby'), (22, 12, '1', 'Hall'), (23, 13, '1', 'Yard');"
             "insert into WO (WoNbr, JobNbr, JobItemNbr, GenerateAlerts, PercentComp, "
             "PercentBudget, WorkOrdStatusNbr, EmpNbr) values (30, 10, 20, 1, 50, 40, 3, 6);");
    }
    // Runs one setting against the fixture's context without clearing ALERT_HISTORY; callers clear
    // it themselves when needed.
    void Scan(AlertSetting Setting) { ScanDateAlerts(*Context, Setting); }

    TDateTime Start = 0.0;
    // Declared before Installed, so the clock is built before ScopedClock takes it and is
    // destroyed after ScopedClock releases it, following the language's member order.
    ManualClock Clock;
    ScopedClock Installed{Clock};
};

// Each case resets work order 30, applies its own column values, scans one setting with source 1,
// and expects at most one history row.
TEST_F(DateAlertsTest, WorkOrderDates) {
    struct Case {
        const char* Name;
        int AlertId;
        const char* Row; // assignments for WO 30
        std::vector<std::vector<double>> Groups;
        std::vector<std::string> Expected;
    };
    const std::string job = "\nJob: J-100 - Tower. Job Item: 2 - Lobby.";
    // With group {5, 4} a start 3 days away in status 3 alerts, status 4 does not, and 13 days
    // away does not. A date 10 days past still alerts, so past dates fall inside the window. With
    // groups {3, 4} and {9, 9}, status 1 fails both yet writes a single row. Alert 19 gives
    // nothing for status 6 while alert 20 reports status 5. A NULL budget raises nothing for alert
    // 18.
    const Case cases[] = {
        {"start 3 days ahead, status below",
         13,
         "SchedStartDt = '2024/05/09', WorkOrdStatusNbr = 3",
         {{5, 4}},
         {"3|13|Work Order 30 scheduled start date is 3 days away but Work Order status is Ready." +
          job}},
        {"status reached", 13, "SchedStartDt = '2024/05/09', WorkOrdStatusNbr = 4", {{5, 4}}, {}},
        {"not due yet", 13, "SchedStartDt = '2024/05/19', WorkOrdStatusNbr = 0", {{5, 4}}, {}},
        {"ten days past is still due",
         13,
         "SchedStartDt = '2024/04/26', WorkOrdStatusNbr = 0",
         {{5, 4}},
         {"3|13|Work Order 30 scheduled start date is 10 days ago but Work Order status is "
          "Pending." +
          job}},
        {"two passing groups, one alert",
         14,
         "SchedFinDt = '2024/05/07', WorkOrdStatusNbr = 1",
         {{3, 4}, {9, 9}},
         {"3|14|Work Order 30 scheduled finish date is 1 day away but Work Order status is "
          "Engineering." +
          job}},
        {"ship date",
         15,
         "ShipDt = '2024/05/06', WorkOrdStatusNbr = 2",
         {{0, 3}},
         {"3|15|Work Order 30 ship date is today but Work Order status is Purchasing." + job}},
        {"not started",
         16,
         "SchedFinDt = '2024/05/08', ActualStartDt = NULL",
         {{2}},
         {"3|16|Work Order 30 scheduled finish date is 2 days away but hasn't been started." +
          job}},
        {"started", 16, "SchedFinDt = '2024/05/08', ActualStartDt = '2024/05/01'", {{2}}, {}},
        {"completion below",
         17,
         "SchedFinDt = '2024/05/08', WorkOrdStatusNbr = 6",
         {{2, 60}},
         {"3|17|Work Order 30 scheduled finish date is 2 days away but Work Order % complete is "
          "50%." +
          job}},
        {"budget below", 18, "SchedFinDt = '2024/05/08', PercentBudget = NULL", {{2, 60}}, {}},
        {"shipped work orders are past their ship check",
         19,
         "ShipDt = '2024/05/08', WorkOrdStatusNbr = 6",
         {{2, 60}},
         {}},
        {"budget below by ship date",
         20,
         "ShipDt = '2024/05/08', WorkOrdStatusNbr = 5",
         {{2, 60}},
         {"3|20|Work Order 30 ship date is 2 days away but Work Order % of labor budget is 40%." +
          job}},
    };
    for (const Case& c : cases) {
        // Without this reset, History() would still hold earlier cases' rows and the row would
        // keep earlier dates. Every case therefore starts from budget 40, status 3 and no dates.
        Exec("delete from ALERT_HISTORY; update WO set SchedStartDt = NULL, SchedFinDt = NULL, "
             "ShipDt = NULL, ActualStartDt = NULL, PercentBudget = 40, WorkOrdStatusNbr = 3;");
        // Row is spliced straight into the SQL text, so it must be a valid list of assignments.
        Exec(std::string("update WO set ") + c.Row + " where WoNbr = 30;");
        Scan(DateSetting(c.AlertId, 1, c.Groups));
        EXPECT_EQ(History(), c.Expected) << c.Name;
    }
    // None of the settings above is rejected, so nothing is logged.
    EXPECT_TRUE(Host.Log.empty());
}

TEST_F(DateAlertsTest, OrdersAndOrderItems) {
    // PO 40 is open (status 1) and due in 2 days, and PO 41 is backordered (status 2) and due in 1
    // day. PO 42 has status 4, which the PO statements exclude. Items 80 and 81 are due tomorrow
    // and item 82 is weeks away.
    Exec("insert into PURCHASE_ORDER (POnbr, PoStatusNbr, GenerateAlerts, EmpNbr, ReqByDt) values "
         "(40, 1, 1, 3, '2024/05/08'), (41, 2, 1, 3, '2024/05/07'), (42, 4, 1, 3, '2024/05/07');"
         "insert into PO_ITEM (PoItemNbr, PoNbr, Descr, ReqByDt) values (80, 40, 'Steel beam', "
         "'2024/05/07'), (81, 41, 'Glass', '2024/05/07'), (82, 41, 'Paint', '2024/06/30');");
    // Alert 31 reports only the open PO 40; PO 41's status 2 keeps it out.
    Scan(DateSetting(31, 3, {{3}}));
    // Alert 32 with source 9 and id 3 reports only the backordered PO 41.
    Scan(DateSetting(32, 9, {{3}}, {3}));
    // Alert 77 reports item 80 of the open PO 40. Item 81 is also due tomorrow, but it belongs to
    // the backordered PO 41, so it is not reported.
    Scan(DateSetting(77, 15, {{3}}));
    Scan(DateSetting(78, 4, {{3}}, {}, 6)); // requester: no order of 6's
    EXPECT_EQ(History(),
              (std::vector<std::string>{
                  "3|31|Open PO 40 request by date is 2 days away.",
                  "3|32|Backordered PO 41 request by date is 1 day away.",
                  "3|77|Open PO 40 has a PO Item with a request by date that is 1 day away.\nPO "
                  "Item: Steel beam."}));
}

// PO 41's items link to job items 20, 22 and 23, that is jobs 10, 12 and 13. Employee 4 manages
// only jobs 12 and 13, so source 5 writes one row per managed job and names each job.
TEST_F(DateAlertsTest, OrderAlertsOfAJobsManagerGoToEachOfTheManagersJobs) {
    Exec("insert into PURCHASE_ORDER (POnbr, PoStatusNbr, GenerateAlerts, ReqByDt) values "
         "(41, 1, 1, '2024/05/07');"
         "insert into PO_ITEM (PoItemNbr, PoNbr, Descr, ReqByDt) values (81, 41, 'a', NULL), "
         "(82, 41, 'b', NULL), (83, 41, 'c', '2024/05/07');"
         "insert into PO_ITEM_JOB (PoItemNbr, JobItemNbr, WoNbr) values (81, 20, NULL), "
         "(82, 22, NULL), (83, 23, NULL);");
    Scan(DateSetting(31, 5, {{3}}, {}, 4));
    EXPECT_EQ(
        History(),
        (std::vector<std::string>{
            "4|31|Open PO 41 request by date is 1 day away.\nReferenced Job: J-120 - Annex.",
            "4|31|Open PO 41 request by date is 1 day away.\nReferenced Job: J-130 - Depot."}));
    // Two alerts were generated, one per referenced job, matching the two history rows.
    EXPECT_EQ(Host.Generated.size(), 2u);
    // An order item whose links carry no work order has no owner for source 6.
    AlertTransaction alert;
    // Item 83's only PO_ITEM_JOB link has a NULL WoNbr, so source 6 finds no owner and FindPoOwner
    // throws.
    alert.AlertNbr = 77;
    alert.PoItemNbr = 83;
    EXPECT_EQ(
        MessageOf<Exception>([&] { FindPoOwner(*Context, alert, DateSetting(77, 6, {}, {}, 4)); }),
        "Unable to find referenced job/WO for PO item 83");
    // The same transaction is reused; PoItemNbr stays 83 while AlertNbr and PoNbr change. Employee
    // 9 manages no job linked to PO 41, hence the job error.
    alert.AlertNbr = 31;
    alert.PoNbr = 41;
    EXPECT_EQ(
        MessageOf<Exception>([&] { FindPoOwner(*Context, alert, DateSetting(31, 5, {}, {}, 9)); }),
        "Unable to find referenced job for PO 41");
}

TEST_F(DateAlertsTest, InventoryActionItemsRfisAndQuotes) {
    // Available quantity is on-hand minus reserved plus on-order minus reserved. For item 70 that
    // is 8 - 2 + 5 - 1 = 10, which meets its reorder point of 10. Item 71 has no reorder point and
    // item 72 is of type 18. USER_LOGON maps contact 500 to user 3, so employee 3 is the creator
    // of both RFIs.
    Exec("insert into INVENTORY_ITEM (InvNbr, Code, Descr, InvTypeNbr, ReorderPoint, QtyOnHand, "
         "QtyOnHandReserved, QtyOnOrder, QtyOnOrderReserved) values "
         "(70, 'INV-1', 'Bolt', 17, 10, 8, 2, 5, 1), (71, 'INV-2', 'Nut', 17, NULL, 0, 0, 0, 0), "
         "(72, 'INV-3', 'Pin', 18, 1, 5, 0, 0, 0);"
         "insert into ACTION_ITEM (ActionItemNbr, JobNbr, Descr, NeedByDt, AssignedTo) values "
         "(1, 10, 'Call architect', '2024/05/07', 3), (2, 10, 'Order glass', NULL, 3);"
         "insert into USER_LOGON (USERID, DORN_USER, ContactNbr) values (1, 3, 500);"
         "insert into RFI (RFINbr, DornJobNbr, Descr, RequiredByDt, CreatedByNbr) values "
         "(7, 10, 'Door width', '2024/05/05', 500), (8, 10, 'Sill', NULL, 500);"
         "insert into QUOTE_REQUEST (QuoteNbr, Descr, NeedPricesByDt, EmpNbr) values "
         "(9, 'Hinges', '2024/05/06', 3);");
    // Source 13 filters inventory by type, so the id 17 keeps item 72 out.
    Scan(DateSetting(73, 13, {}, {17}));
    // Action item 2 has no need-by date and is passed over; item 1 is due tomorrow.
    Scan(DateSetting(81, 17, {{1}}));
    // RFI 7 was required yesterday and still alerts within the 1-day window; RFI 8 has no date.
    Scan(DateSetting(82, 18, {{1}}));
    Scan(DateSetting(86, 19, {{1}}));
    EXPECT_EQ(History(),
              (std::vector<std::string>{
                  "3|73|Inventory item available quantity at or below its reorder point.\n"
                  "Inventory Item: INV-1 - Bolt. Available Qty: 10. Reorder point: 10.",
                  "3|81|Action Item's 'need by' date is 1 day away.\nJob: J-100 - Tower. Action "
                  "Item: Call architect.",
                  "3|82|RFI's 'required by' date is 1 day ago.\nJob: J-100 - Tower. RFI: 7 - Door "
                  "width.",
                  "3|86|Quote Request's 'request by date' is today.\nQuote Request: 9 - Hinges."}));
}

// RegTime is in minutes and the report shows hours, so 60 becomes 1.00. The daily sums of 1, 2, 4,
// 8, 16 and 32 hours make each weekly total unique.
TEST_F(DateAlertsTest, WeeklyHoursFollowTheWeekTheOptionsDefine) {
    // One day's hours each from Saturday the 4th to Sunday the 12th, every
    // day twice the one before, so each week's sum tells which days it took.
    Exec("insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime) values "
         "(1, 3, '2024/05/04', 60), (2, 3, '2024/05/05', 120), (3, 3, '2024/05/06', 240), "
         "(4, 3, '2024/05/10', 480), (5, 3, '2024/05/11', 960), (6, 3, '2024/05/12', 1920);");
    struct Case {
        const char* Week;
        int FirstDay, LastDay; // 1 Sunday .. 7 Saturday
        int Day, Hour;         // of May 2024
        const char* Hours;     // empty: not the last day of its week
    };
    // Monday to Sunday, read on Sunday the 12th, sums the 6th, 10th, 11th and 12th: 4 + 8 + 16 +
    // 32 = 60. On Monday the 13th at 09:00 the same finished week is still reported. Saturday to
    // Friday, read on Friday the 10th, gives 1 + 2 + 4 + 8 = 15. Sunday to Saturday, read on
    // Saturday the 11th, gives 2 + 4 + 8 + 16 = 30.
    const Case cases[] = {
        {"Monday to Sunday, on the Sunday", 2, 1, 12, 16, "60.00"},
        {"Monday to Sunday, on the Saturday", 2, 1, 11, 16, ""},
        {"Monday to Sunday, Monday morning looks at Sunday", 2, 1, 13, 9, "60.00"},
        {"Saturday to Friday, on the Friday", 7, 6, 10, 16, "15.00"},
        {"Saturday to Friday, on the Saturday", 7, 6, 11, 16, ""},
        {"Sunday to Saturday, on the Saturday", 1, 7, 11, 16, "30.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Week);
        // The week's first and last days come from DORNWICK_OPTIONS, rewritten for each case. Only
        // the clock moves between cases, not Host.BatchStart.
        Exec(Format("delete from ALERT_HISTORY; update DORNWICK_OPTIONS set FirstDayOfWeek = %d, "
                    "LastDayOfWeek = %d;",
                    c.FirstDay, c.LastDay));
        Clock.SetNow(EncodeDate(2024, 5, c.Day) + EncodeTime(c.Hour, 0, 0, 0));
        // Each total is below the limit of 100, so the alert fires exactly when the clock falls on
        // a day that closes a week.
        Scan(DateSetting(88, 10, {{100}}));
        EXPECT_EQ(History(),
                  *c.Hours ? std::vector<std::string>{std::string("3|88|Cy Dunn weekly hours of ") +
                                                      c.Hours + " are under 100."}
                           : std::vector<std::string>{});
    }
}

// Three settings fail for three reasons: source 16 is not a supported type, source 7 has no ids to
// filter on, and source 10 does not handle alert 13.
TEST_F(DateAlertsTest, SettingsThatCannotBeCheckedAreSkippedWithALogLine) {
    Scan(DateSetting(13, 16, {{5, 4}}));
    Scan(DateSetting(13, 7, {{5, 4}}));
    Scan(DateSetting(13, 10, {{5, 4}}));
    ASSERT_EQ(Host.Log.size(), 3u);
    // Only the prefix is compared, because the message goes on to name the setting.
    EXPECT_EQ(Host.Log[0].substr(0, 83), "Only handling for WO / PO / Inv source types implemented "
                                         "for date-generated alerts.");
    EXPECT_NE(Host.Log[1].find("has no source ids"), std::string::npos);
    EXPECT_EQ(Host.Log[2].substr(0, 27), "Unhandled alert encountered");
}

// RunDateAlerts takes settings stored through AddSetting. A failure drops every alert of that
// setting and logs it, while later settings still run.
TEST_F(DateAlertsTest, WhatOneSettingFailsOnCostsTheOthersNothing) {
    // Work order 30 is due; 31 carries a start date that is no date.
    Exec("update WO set SchedStartDt = '2024/05/07', WorkOrdStatusNbr = 0 where WoNbr = 30;"
         "insert into WO (WoNbr, JobNbr, JobItemNbr, GenerateAlerts, PercentComp, "
         "WorkOrdStatusNbr, SchedStartDt) values (31, 10, 20, 1, 0, 0, '2024/13/45');"
         "insert into PURCHASE_ORDER (POnbr, PoStatusNbr, GenerateAlerts, EmpNbr) values (40, 1, "
         "1, 3);"
         "insert into PO_ITEM (PoItemNbr, PoNbr, Descr) values (80, 40, 'Steel beam');"
         "insert into INVENTORY_ITEM (InvNbr, Code, Descr, ReorderPoint) values (70, 'I', 'D', 1);");
    // A work-order check by the orders of their buyer: the rows have no
    // work-order columns.
    const int byOrders = AddSetting({.AlertId = 13, .EmpNbr = 3, .Source = 3, .Groups = {{5, 4}}});
    // Work order 30 passes before 31 fails the check.
    const int badRow = AddSetting({.AlertId = 13, .EmpNbr = 6, .Source = 14, .Groups = {{5, 4}}});
    // A value that is neither a whole nor a real number.
    const int noValue = AddSetting({.AlertId = 81, .EmpNbr = 3, .Source = 14});
    // Adds a value and a sub value at sequence 0 with no value, attached to the newest ALERT_VALUE
    // row through max(AlertValueNbr). This is the setting just added for alert 81.
    Exec(Format("insert into ALERT_VALUE (AlertSettingNbr) values (%d);"
                "insert into ALERT_SUB_VALUE (AlertValueNbr, Sequence) select max(AlertValueNbr), 0 "
                "from ALERT_VALUE;",
                noValue));
    // The inventory setting is the one that succeeds. Item 70 has no quantities, which gives 0
    // available against its reorder point of 1.
    AddSetting({.AlertId = 73, .EmpNbr = 3, .Source = 12});

    RunDateAlerts(*Context);

    EXPECT_EQ(History(), std::vector<std::string>{"3|73|Inventory item available quantity at or "
                                                  "below its reorder point.\nInventory Item: I - "
                                                  "D. Available Qty: 0. Reorder point: 1."});
    EXPECT_EQ(Host.Generated.size(), 1u);
    // Builds the suffix the run appends to the error of a setting whose alerts were discarded.
    const auto skipped = [](int Setting) {
        return Format(" (date alert setting %d for Alert Id 13 skipped; none of its alerts were "
                      "written)",
                      Setting);
    };
    // A null value reports a different suffix: the alert's date alerts were not checked, rather
    // than a setting skipped.
    EXPECT_EQ(Host.Log, (std::vector<AnsiString>{
                            "Field 'JobNbr' not found" + skipped(byOrders),
                            "'2024/13/45' is not a valid date and time" + skipped(badRow),
                            Format("Null Alert Value encountered (setting: %d) (the date alerts of "
                                   "Alert Id 81 were not checked)",
                                   noValue)}));
}

TEST_F(DateAlertsTest, TheDailyRunChecksEveryScheduledAlertsSettings) {
    Exec(
        "update WO set SchedStartDt = '2024/05/07', WorkOrdStatusNbr = 0 where WoNbr = 30;"
        "insert into INVENTORY_ITEM (InvNbr, Code, Descr, ReorderPoint) values (70, 'I', 'D', 1);");
    AddSetting({.AlertId = 13, .EmpNbr = 3, .Source = 14, .Groups = {{5, 4}}});
    AddSetting({.AlertId = 73, .EmpNbr = 3, .Source = 12});
    // Alert 21 with source 10 adds no history row; only the work order and inventory settings
    // write one.
    AddSetting({.AlertId = 21, .EmpNbr = 3, .Source = 10});
    RunDateAlerts(*Context);
    EXPECT_EQ(Text("select group_concat(AlertNbr) from ALERT_HISTORY"), "13,73");
}

} // namespace

// The daily run's checks: the statement of each source type, the date and
// status tests of the rows it selects, and the hours under a limit.

namespace {

// The second fixture runs at Monday 10 June 2024, noon, with job 1 managed by employee 4 and no
// employees seeded.
class DateAlertChecks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Monday 10 June 2024, noon.
        Host.BatchStart = EncodeDate(2024, 6, 10) + EncodeTime(12, 0, 0, 0);
        Now.SetNow(Host.BatchStart);
        Exec("insert into JOBS (JobNbr, JobId, JobDescr, JobStatusNbr, ProjManagerId) values (1, "
             "'J1', 'First', 1, 4);");
    }
    // Every setting built here goes to employee 40 with priority 3 and email frequency 4; the
    // history check in WorkOrderDueAndBehindItsStatus reads both values back.
    static AlertSetting Setting(int AlertId, int Source, std::vector<Values> Groups,
                                std::vector<int> Ids = {}) {
        AlertSetting setting;
        setting.AlertSettingNbr = 9;
        setting.AlertId = AlertId;
        setting.EmpNbr = 40;
        setting.Source = static_cast<std::uint8_t>(Source);
        setting.Priority = 3;
        setting.EmailFrequency = 4;
        setting.SourceIds = std::move(Ids);
        setting.ValueGroups = ValueGroups(Groups);
        return setting;
    }
    // Clears ALERT_HISTORY first, so the returned rows come from this one setting only.
    std::vector<std::string> Scan(AlertSetting Setting) {
        Exec("delete from ALERT_HISTORY;");
        ScanDateAlerts(*Context, Setting);
        return History();
    }
    ManualClock Now;
    ScopedClock UseNow{Now};
};

// The alert id picks the table: 13 and 14 are work orders, 81 action items, 31 and 32 orders, 77
// and 78 order items, 73 inventory, 86 quotes and 82 RFIs. The source adds the filter, with one OR
// term per id inside parentheses; sources 12, 14 and 15 add none. Each statement keeps its
// trailing space.
TEST_F(DateAlertChecks, StatementOfEachSourceType) {
    struct Case {
        AlertSetting Setting;
        const char* Statement;
    };
    const char* wo =
        "Select WO.* From WO, JOBS Where WO.JobNbr = JOBS.JobNbr AND WO.ActualFinDt IS "
        "NULL AND WO.PercentComp != 100 AND WO.GenerateAlerts = 1 AND "
        "JOBS.JobStatusNbr != 0 ";
    const Case cases[] = {
        {Setting(13, 7, {}, {12, 15}),
         "Select WO.* From WO, JOBS Where WO.JobNbr = JOBS.JobNbr AND WO.ActualFinDt IS NULL AND "
         "WO.PercentComp != 100 AND WO.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 AND ( "
         "JOBS.ProjManagerId = 12 OR JOBS.ProjManagerId = 15) "},
        {Setting(14, 2, {}, {40}),
         "Select WO.* From WO, JOBS Where WO.JobNbr = JOBS.JobNbr AND WO.ActualFinDt IS NULL AND "
         "WO.PercentComp != 100 AND WO.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 AND ( "
         "WO.EmpNbr = 40) "},
        {Setting(14, 14, {}), wo},
        {Setting(81, 7, {}, {12, 15}),
         "Select AI.* From ACTION_ITEM AI, JOBS Where AI.JobNbr = JOBS.JobNbr AND AI.FinishDt "
         "IS NULL AND JOBS.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 AND ( "
         "JOBS.ProjManagerId = 12 OR JOBS.ProjManagerId = 15) "},
        {Setting(81, 17, {}, {40}),
         "Select AI.* From ACTION_ITEM AI, JOBS Where AI.JobNbr = JOBS.JobNbr "
         "AND AI.FinishDt IS NULL AND JOBS.GenerateAlerts = 1 AND "
         "JOBS.JobStatusNbr != 0 AND ( AI.AssignedTo = 40) "},
        {Setting(31, 4, {}, {40}),
         "Select PO.* From PURCHASE_ORDER PO Where PO.GenerateAlerts = 1 AND "
         "PO.PoStatusNbr != 4 AND PO.PoStatusNbr != 5 AND ( PO.ReqByEmpNbr = "
         "40) "},
        {Setting(77, 15, {}), "Select PI.*, PO.PoStatusNbr From PO_ITEM PI Left Outer Join "
                              "PURCHASE_ORDER PO on PI.PoNbr = PO.PoNbr Where PO.GenerateAlerts = "
                              "1 AND PO.PoStatusNbr != 4 AND PO.PoStatusNbr != 5 "},
        {Setting(73, 12, {}), "Select * From INVENTORY_ITEM "},
        {Setting(73, 13, {}, {3, 5}),
         "Select * From INVENTORY_ITEM Where ( InvTypeNbr = 3 OR InvTypeNbr = 5) "},
        {Setting(86, 19, {}, {40}), "Select * From QUOTE_REQUEST Where ( EmpNbr = 40) "},
        {Setting(82, 18, {}, {40}),
         "Select RFI.* From RFI, JOBS, USER_LOGON UL Where RFI.DornJobNbr = JOBS.JobNbr AND "
         "RFI.CreatedByNbr = UL.ContactNbr AND RFI.ReceivedDt IS NULL AND JOBS.GenerateAlerts = 1 "
         "AND JOBS.JobStatusNbr != 0 AND ( UL.DORN_USER = 40) "},
        {Setting(78, 6, {}, {40}),
         "Select PI.*, PO.PoStatusNbr From PO_ITEM PI Left Outer Join PURCHASE_ORDER PO on "
         "PI.PoNbr = PO.PoNbr Where PO.GenerateAlerts = 1 AND PO.PoStatusNbr != 4 AND "
         "PO.PoStatusNbr != 5 AND PI.PoItemNbr in (Select distinct PIJ.PoItemNbr From "
         "PO_ITEM_JOB PIJ Left Outer Join WO on PIJ.WoNbr = WO.WoNbr Where ( WO.EmpNbr = 40) )"},
        {Setting(32, 5, {}, {40}),
         "Select PO.* From PURCHASE_ORDER PO Where PO.GenerateAlerts = 1 AND PO.PoStatusNbr != 4 "
         "AND PO.PoStatusNbr != 5 AND PO.POnbr in (Select distinct PI.PoNbr From PO_ITEM_JOB PIJ "
         "Left Outer Join PO_ITEM PI on PIJ.PoItemNbr = PI.PoItemNbr Left Outer Join JOB_ITEM JI "
         "on PIJ.JobItemNbr = JI.JobItemNbr Left Outer Join JOBS on JI.JobNbr = JOBS.JobNbr "
         "Where ( JOBS.ProjManagerId = 40) )"},
        {Setting(82, 14, {}),
         "Select RFI.* From RFI, JOBS Where RFI.DornJobNbr = JOBS.JobNbr AND RFI.ReceivedDt IS "
         "NULL AND JOBS.GenerateAlerts = 1 AND JOBS.JobStatusNbr != 0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Statement);
        EXPECT_EQ(DateAlertStatement(c.Setting), c.Statement);
    }
    // Sources 0, 16 and 20 throw for alert 13; rfind at position 0 returning 0 checks that the
    // message starts with the fixed text.
    for (const int source : {0, 16, 20}) {
        SCOPED_TRACE(source);
        // The message names the setting as well, for the log of the run.
        EXPECT_EQ(MessageOf<Exception>([&] { DateAlertStatement(Setting(13, source, {})); })
                      .rfind("Only handling for WO / PO / Inv source types implemented for "
                             "date-generated alerts.",
                             0),
                  0u);
    }
}

// Groups {5, 4} and {30, 1} are tried in turn, and one failing group is enough for an alert. WO 2
// (status 4) meets both groups. WO 3, ten days past in status 0, fails both yet writes one row. WO
// 4 is outside 5 days but inside 30 with status 0 below 1. Job Item is blank because no work order
// has a JobItemNbr.
TEST_F(DateAlertChecks, WorkOrderDueAndBehindItsStatus) {
    // Start 3 days ahead (2.5 days after the noon start) in status 3 and 4;
    // ten and a half days past (both groups pass: one alert); nine and a
    // half days ahead (the second group only).
    Exec("insert into WO (WoNbr, JobNbr, PercentComp, WorkOrdStatusNbr, SchedStartDt) values "
         "(1, 1, 0, 3, '2024/06/13'), (2, 1, 0, 4, '2024/06/13'), (3, 1, 0, 0, '2024/05/31'), "
         "(4, 1, 0, 0, '2024/06/20');");
    EXPECT_EQ(Scan(Setting(13, 14, {{5, 4}, {30, 1}})),
              (std::vector<std::string>{
                  "40|13|Work Order 1 scheduled start date is 3 days away but Work Order status "
                  "is Ready.\nJob: J1 - First. Job Item:  - .",
                  "40|13|Work Order 3 scheduled start date is 10 days ago but Work Order status "
                  "is Pending.\nJob: J1 - First. Job Item:  - .",
                  "40|13|Work Order 4 scheduled start date is 10 days away but Work Order status "
                  "is Pending.\nJob: J1 - First. Job Item:  - ."}));
    // Each row reads as priority 3, SendEmail 4 from the email frequency, triggering employee 0,
    // then job 1 and the work order number.
    EXPECT_EQ(Text("select group_concat(Priority || ':' || SendEmail || ':' || "
                   "EmpNbrTriggeredAlert || ':' || JobNbr || ':' || WoNbr, ' ') from "
                   "ALERT_HISTORY"),
              "3:4:0:1:1 3:4:0:1:3 3:4:0:1:4");
    EXPECT_EQ(Host.Generated.size(), 3u);
    // A work-order employee's setting looks at the employee's own orders,
    // whatever ids it stores.
    Exec("update WO set EmpNbr = 40 where WoNbr = 1;");
    // After this update only WO 1 belongs to employee 40, and source 2 returns that single order
    // even though the stored id is 99.
    EXPECT_EQ(Scan(Setting(13, 2, {{5, 4}}, {99})).size(), 1u);
}

TEST_F(DateAlertChecks, ShipDateChecksStopAtCompletedWorkOrders) {
    // WO 3 has a NULL PercentComp; the statement's PercentComp != 100 is not true for NULL in SQL,
    // so WO 3 is never selected.
    Exec("insert into WO (WoNbr, JobNbr, PercentComp, WorkOrdStatusNbr, SchedFinDt, ShipDt) "
         "values (1, 1, 10, 6, '2024/06/11', '2024/06/11'), (2, 1, 10, 5, '2024/06/11', "
         "'2024/06/11'), (3, 1, NULL, 0, '2024/06/11', '2024/06/11');");
    const auto woNumbers = [&](int AlertId) {
        Scan(Setting(AlertId, 14, {{5, 50}}));
        return Text("select group_concat(WoNbr) from ALERT_HISTORY");
    };
    // Alert 19 passes over WO 1 in status 6, as in the shipped case earlier. Alert 17 reports both
    // work orders below 50% complete.
    EXPECT_EQ(woNumbers(19), "2");
    EXPECT_EQ(woNumbers(17), "1,2");
}

TEST_F(DateAlertChecks, EachDateAlertTestsItsOwnDateAndLimit) {
    // Dates one day ahead are due within 5 days, dates 40 days ahead are not.
    Exec("insert into WO (WoNbr, JobNbr, WorkOrdStatusNbr, ActualStartDt, PercentComp, "
         "PercentBudget, SchedStartDt, SchedFinDt, ShipDt) values "
         "(1, 1, 2, NULL, 10, 10, '2024/06/11', '2024/06/11', '2024/06/11'),"
         "(2, 1, 0, NULL, 10, 10, '2024/07/20', '2024/07/20', '2024/07/20'),"
         "(3, 1, 6, '2024/06/01', 10, 90, '2024/06/11', '2024/06/11', '2024/06/11'),"
         "(4, 1, 5, '2024/06/01', 90, 10, '2024/06/11', '2024/06/11', '2024/06/11'),"
         "(5, 1, 0, NULL, 10, 10, '2024/07/20', '2024/07/20', '2024/06/11'),"
         "(6, 1, 0, NULL, 10, 10, '2024/06/11', '2024/07/20', '2024/07/20');"
         "insert into PURCHASE_ORDER (POnbr, PoStatusNbr, ReqByDt, GenerateAlerts) values "
         "(30, 1, '2024/06/11', 1), (31, 2, '2024/06/11', 1), (32, 1, '2024/07/20', 1), "
         "(33, 1, '2024/06/11', 0), (34, 4, '2024/06/11', 1);"
         "insert into PO_ITEM (PoItemNbr, PoNbr, Descr, ReqByDt) values (300, 30, 'Boards', "
         "'2024/06/11'), (301, 30, 'Glue', '2024/07/20'), (310, 31, 'Paint', '2024/06/11');"
         "insert into RFI (RFINbr, DornJobNbr, Descr, RequiredByDt, ReceivedDt) values (70, 1, "
         "'Beam', '2024/06/11', NULL), (71, 1, 'Sill', '2024/06/11', '2024/06/01'), (72, 1, "
         "'Post', NULL, NULL);");
    struct Case {
        int AlertId, Source;
        std::vector<Values> Groups;
        const char* Keys; // the history's WO, order, order item or RFI numbers
    };
    // Against group {5, 3}, alert 13 reports WO 1 (status 2) and WO 6 (start 06/11). WO 3 and WO 4
    // are at status 6 and 5, so they are not reported. Alert 18 reports WO 4 by its 10% budget
    // despite its 90% complete. Alert 20 adds WO 5, whose ship date alone is near. Alert 31 passes
    // over PO 33 (GenerateAlerts 0) and PO 34 (status 4). Alert 82 passes over RFI 71 (received)
    // and RFI 72 (no date).
    const Case cases[] = {
        {13, 14, {{5, 3}}, "1,6"},  {14, 14, {{5, 3}}, "1"},      {15, 14, {{5, 3}}, "1,5"},
        {16, 14, {{5}}, "1"},       {17, 14, {{5, 50}}, "1,3"},   {18, 14, {{5, 50}}, "1,4"},
        {19, 14, {{5, 50}}, "1,5"}, {20, 14, {{5, 50}}, "1,4,5"}, {31, 15, {{5}}, "30"},
        {32, 15, {{5}}, "31"},      {77, 15, {{5}}, "300"},       {78, 15, {{5}}, "310"},
        {82, 14, {{5}}, "70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.AlertId);
        Scan(Setting(c.AlertId, c.Source, c.Groups));
        // The history column is chosen by alert-id range; it relies on every work-order alert
        // being below 30, order alerts below 40 and order-item alerts below 80.
        const char* column = c.AlertId < 30   ? "WoNbr"
                             : c.AlertId < 40 ? "PoNbr"
                             : c.AlertId < 80 ? "PoItemNbr"
                                              : "RFINbr";
        EXPECT_EQ(Text(std::string("select group_concat(") + column + ") from ALERT_HISTORY"),
                  c.Keys);
    }
    // The texts the rows give: the status name, the percent, the item and
    // the request.
    Scan(Setting(17, 14, {{5, 50}}));
    EXPECT_NE(History()[0].find("1 day away but Work Order % complete is 10%"), std::string::npos)
        << History()[0];
    EXPECT_EQ(Scan(Setting(78, 15, {{5}})),
              (std::vector<std::string>{"40|78|Backordered PO 31 has a PO Item with a request by "
                                        "date that is 1 day away.\nPO Item: Paint."}));
    EXPECT_EQ(
        Scan(Setting(82, 14, {{5}})),
        (std::vector<std::string>{
            "40|82|RFI's 'required by' date is 1 day away.\nJob: J1 - First. RFI: 70 - Beam."}));
}

TEST_F(DateAlertChecks, InventoryAtOrBelowItsReorderPoint) {
    // Item A has 4 - 1 + 3 - 1 = 5 available, which equals its point of 5 and so alerts. Item B
    // has 6 available and does not. Item C has no point, and item D is type 2 with 0 available.
    Exec("insert into INVENTORY_ITEM (InvNbr, Code, Descr, InvTypeNbr, ReorderPoint, QtyOnOrder, "
         "QtyOnOrderReserved, QtyOnHand, QtyOnHandReserved) values (1, 'A', 'Equal', 3, 5, 4, 1, "
         "3, 1), (2, 'B', 'Above', 3, 5, 4, 1, 3, 0), (3, 'C', 'No point', 3, NULL, 0, 0, 0, 0), "
         "(4, 'D', 'Other type', 2, 5, 0, 0, 0, 0);");
    const std::vector<std::string> equal{
        "40|73|Inventory item available quantity at or below its reorder point.\nInventory "
        "Item: A - Equal. Available Qty: 5. Reorder point: 5."};
    EXPECT_EQ(Scan(Setting(73, 13, {}, {3})), equal);
    // Without a type filter, items A and D both qualify.
    EXPECT_EQ(Scan(Setting(73, 12, {})).size(), 2u);
}

TEST_F(DateAlertChecks, DatedItemsWithoutADateArePassedOver) {
    // Quote 8 is a month away and outside the 3-day window, so only quote 7, two days off, is
    // reported.
    Exec("insert into ACTION_ITEM (ActionItemNbr, JobNbr, Descr, NeedByDt, AssignedTo) values "
         "(1, 1, 'Call back', '2024/06/10', 40), (2, 1, 'Undated', NULL, 40);"
         "insert into QUOTE_REQUEST (QuoteNbr, Descr, NeedPricesByDt, EmpNbr) values (7, "
         "'Steel', '2024/06/12', 40), (8, 'Later', '2024/07/12', 40);");
    EXPECT_EQ(Scan(Setting(81, 17, {{1}})),
              (std::vector<std::string>{"40|81|Action Item's 'need by' date is today.\nJob: J1 - "
                                        "First. Action Item: Call back."}));
    // The alert keeps the action item's number in its history row.
    EXPECT_EQ(Text("select ActionItemNbr from ALERT_HISTORY"), "1");
    EXPECT_EQ(
        Scan(Setting(86, 19, {{3}})),
        (std::vector<std::string>{
            "40|86|Quote Request's 'request by date' is 2 days away.\nQuote Request: 7 - Steel."}));
}

TEST_F(DateAlertChecks, DailyHoursLookAtYesterdayUntilThreeInTheAfternoon) {
    // Employee 3 worked 6 hours on Sunday 5 May and 9 on Monday 6 May; 6
    // worked 0 hours on that Monday. Employee 8 worked 6 hours on Sunday 9
    // June and 2 on Monday 10 June; 9 worked 0 hours on that Sunday.
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (3, 'Cy', 'Dunn', 1), "
         "(6, 'Eve', 'Fox', 2), (8, 'Ann', 'Lee', 2), (9, 'Bo', 'Ek', 2);"
         "insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime, Ot1Time, Ot2Time) values "
         "(1, 3, '2024/05/05', 360, NULL, 0), (2, 3, '2024/05/06', 480, 60, 0), "
         "(3, 6, '2024/05/06', 0, 0, 0);"
         "insert into TIMECLOCK (EmpNbr, WorkDt, RegTime, Ot1Time) values (8, '2024/06/09', 300, "
         "60), (8, '2024/06/10', 120, NULL), (9, '2024/06/09', 0, 0);");
    struct Case {
        const char* Name;
        TDateTime BatchStart, Now;
        AlertSetting Setting;
        std::vector<std::string> History;
    };
    const TDateTime May6 = EncodeDate(2024, 5, 6), June10 = EncodeDate(2024, 6, 10);
    // A NULL overtime counts as 0: Cy's Sunday is 360 minutes, or 6.00 hours. The clock's hour
    // picks the day: at 14:59 the check reads yesterday, and from 15:00 it reads today (480 + 60 =
    // 9.00). Zero-hour days, such as Eve's or Bo's, raise nothing. Source 11 filters by
    // department: {2} keeps Ann Lee, while {3} alone finds no one.
    const Case cases[] = {
        {"May, before three", May6 + EncodeTime(9, 0, 0, 0), May6 + EncodeTime(14, 59, 0, 0),
         DateSetting(87, 10, {{8}}), {"3|87|Cy Dunn daily hours of 6.00 are under 8."}},
        {"May, at three", May6 + EncodeTime(9, 0, 0, 0), May6 + EncodeTime(15, 0, 0, 0),
         DateSetting(87, 10, {{10}}), {"3|87|Cy Dunn daily hours of 9.00 are under 10."}},
        {"May, department 2", May6 + EncodeTime(9, 0, 0, 0), May6 + EncodeTime(15, 0, 0, 0),
         DateSetting(87, 11, {{10}}, {2}), {}},
        {"June, before three", June10 + EncodeTime(12, 0, 0, 0), June10 + EncodeTime(14, 59, 0, 0),
         Setting(87, 10, {{8}}), {"40|87|Ann Lee daily hours of 6.00 are under 8."}},
        {"June, at three", June10 + EncodeTime(12, 0, 0, 0), June10 + EncodeTime(15, 0, 0, 0),
         Setting(87, 10, {{8}}), {"40|87|Ann Lee daily hours of 2.00 are under 8."}},
        // By department: employee 8's department is not among the ids.
        {"June, department 3", June10 + EncodeTime(12, 0, 0, 0), June10 + EncodeTime(15, 0, 0, 0),
         Setting(87, 11, {{8}}, {3}), {}},
        {"June, departments 3 and 2", June10 + EncodeTime(12, 0, 0, 0),
         June10 + EncodeTime(15, 0, 0, 0), Setting(87, 11, {{8}}, {3, 2}),
         {"40|87|Ann Lee daily hours of 2.00 are under 8."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both the batch start and the clock change per case; the clock reading decides which day
        // is checked.
        Host.BatchStart = c.BatchStart;
        Now.SetNow(c.Now);
        EXPECT_EQ(Scan(c.Setting), c.History);
    }
}

TEST_F(DateAlertChecks, WeeklyHoursOnlyOnTheLastDayOfTheWeek) {
    // With the options' first and last days at their defaults, 1 and 7, weeks
    // run Sunday to Saturday: Saturday 4 May and Saturday 8 June belong to
    // the weeks before.
    EXPECT_EQ(Text("select FirstDayOfWeek || '-' || LastDayOfWeek from DORNWICK_OPTIONS"), "1-7");
    // Saturday the 4th and Saturday the 8th fall in the weeks before. Cy's week is therefore 600 +
    // 1200 minutes and Ann's is 3 × 600, both 30.00 hours. Ann's NULL department does not keep her
    // out of source 10.
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (3, 'Cy', 'Dunn', 1), "
         "(8, 'Ann', 'Lee', NULL);"
         "insert into TIMECLOCK (TimeClockNbr, EmpNbr, WorkDt, RegTime) values "
         "(1, 3, '2024/05/04', 600), (2, 3, '2024/05/05', 600), (3, 3, '2024/05/11', 1200);"
         "insert into TIMECLOCK (EmpNbr, WorkDt, RegTime) values (8, '2024/06/09', 600), (8, "
         "'2024/06/12', 600), (8, '2024/06/15', 600), (8, '2024/06/08', 6000);");
    struct Case {
        const char* Name;
        TDateTime BatchStart, Now;
        AlertSetting Setting;
        std::vector<std::string> History;
    };
    const TDateTime May6 = EncodeDate(2024, 5, 6), June10 = EncodeDate(2024, 6, 10);
    // Fridays are not the last day of a Sunday-to-Saturday week, so they write nothing. The
    // recipient shown is the setting's employee: 3 in May and 40 in June.
    const Case cases[] = {
        {"Friday 10 May", May6 + EncodeTime(9, 0, 0, 0),
         EncodeDate(2024, 5, 10) + EncodeTime(16, 0, 0, 0), DateSetting(88, 10, {{40}}), {}},
        {"Saturday 11 May", May6 + EncodeTime(9, 0, 0, 0),
         EncodeDate(2024, 5, 11) + EncodeTime(16, 0, 0, 0), DateSetting(88, 10, {{40}}),
         {"3|88|Cy Dunn weekly hours of 30.00 are under 40."}},
        {"Friday 14 June", June10 + EncodeTime(12, 0, 0, 0),
         EncodeDate(2024, 6, 14) + EncodeTime(16, 0, 0, 0), Setting(88, 10, {{40}}), {}},
        {"Saturday 15 June", June10 + EncodeTime(12, 0, 0, 0),
         EncodeDate(2024, 6, 15) + EncodeTime(16, 0, 0, 0), Setting(88, 10, {{40}}),
         {"40|88|Ann Lee weekly hours of 30.00 are under 40."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.BatchStart = c.BatchStart;
        Now.SetNow(c.Now);
        EXPECT_EQ(Scan(c.Setting), c.History);
    }
}

TEST_F(DateAlertChecks, UncheckableSettingIsReportedAndTheRunGoesOn) {
    Exec("insert into WO (WoNbr, JobNbr, PercentComp, WorkOrdStatusNbr, SchedStartDt) values "
         "(1, 1, 0, 0, '2024/06/11');");
    // The setting with source 16 cannot be checked, while the one for employee 41 is valid and
    // due.
    AddSetting({.AlertId = 13, .EmpNbr = 40, .Source = 16, .Groups = {{5, 4}}});
    AddSetting({.AlertId = 13, .EmpNbr = 41, .Source = 14, .Groups = {{5, 4}}});
    CheckAlertSettingMarkers(*Context);
    RunDateAlerts(*Context);
    // Only the valid setting's recipient appears, which shows the run continued past the failure.
    EXPECT_EQ(Text("select group_concat(AlertRecipientNbr) from ALERT_HISTORY"), "41");
    ASSERT_FALSE(Host.Log.empty());
    EXPECT_NE(Host.Log[0].find("Only handling for WO / PO / Inv source types implemented for "
                               "date-generated alerts."),
              std::string::npos)
        << Host.Log[0];
}

} // namespace
