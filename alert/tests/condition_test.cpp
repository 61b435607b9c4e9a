/*
 * Exercises CheckAlertCondition, which decides whether an alert setting fires for a transaction,
 * against rows written straight into the test database. Threshold ids compute a percentage from
 * live shop rows. They fire only when a setting value is newly crossed compared with the matching
 * ALERT_THRESHOLD_* snapshot, and they write the figure with two decimals into the transaction's
 * ValueText. Parameter ids compare Arg1, Arg2 or Arg4 with the value groups instead. The listed
 * date-driven ids come out false and the ids without a condition come out true. ConditionTest goes
 * through a helper that fixes the record numbers, while ConditionFigures states the same rules as
 * a table and empties every table it touches before each case.
 */
#include "EngineTest.h"
#include "alert/AlertConditions.h"
#include "platform/rtl/Exceptions.h"

#include "EngineTest.h"

namespace {

// Builds a setting that carries only value groups, one inner vector per group; every other field
// keeps its default.
AlertSetting WithValues(std::vector<std::vector<double>> Groups) {
    AlertSetting setting;
    setting.ValueGroups = ValueGroups(Groups);
    return setting;
}

class ConditionTest : public EngineTest {
protected:
    // The condition of the alert id for a transaction on job 10, job item 20,
    // work order 30 (department 3), product 50; returns the value text when
    // it holds, "-" when not.
    std::string Check(int AlertId, const AlertSetting& Setting, AlertTransaction Alert = {}) {
        // Fixed keys let each test insert rows under these numbers only. Alert is a by-value copy,
        // so the caller's transaction is unchanged between calls. An id that leaves ValueText
        // alone returns the text it came in with, which is empty in these tests.
        Alert.AlertNbr = AlertId;
        Alert.JobNbr = 10;
        Alert.JobItemNbr = 20;
        Alert.WoNbr = 30;
        Alert.DeptNbr = 3;
        Alert.WoProductNbr = 50;
        return CheckAlertCondition(*Context, Alert, Setting) ? Alert.ValueText : "-";
    }
};

TEST_F(ConditionTest, BudgetAgainstCompletionFiresOncePerCrossing) {
    Exec("insert into JOBS (JobNbr, PercentBudget, PercentComp) values (10, 60, 40);");
    const AlertSetting setting = WithValues({{70}, {30}});
    // No snapshot: the crossed value fires with the figure (60-40)*100/40.
    EXPECT_EQ(Check(1, setting), "50.00");
    // The snapshot had crossed less (12.5): 30 is newly crossed.
    Exec("insert into ALERT_THRESHOLD_JOBS (JobNbr, PercentBudget, PercentComp) values (10, 45, "
         "40);");
    EXPECT_EQ(Check(1, setting), "50.00");
    // The snapshot had crossed it already.
    Exec("update ALERT_THRESHOLD_JOBS set PercentBudget = 60;");
    // The snapshot now gives (60-40)*100/40 = 50, already above 30, so 30 is not newly crossed; 70
    // is not crossed by the live 50 either.
    EXPECT_EQ(Check(1, setting), "-");
    // A snapshot without completion lets it through.
    Exec("update ALERT_THRESHOLD_JOBS set PercentComp = 0;");
    EXPECT_EQ(Check(1, setting), "50.00");
    // The figure must be strictly above the value.
    EXPECT_EQ(Check(1, WithValues({{50}})), "-");
    // No completion on the live job: nothing, whatever the values.
    Exec("update JOBS set PercentComp = 0;");
    // Any figure would cross -1000, so the false result comes from the zero completion alone.
    EXPECT_EQ(Check(1, WithValues({{-1000}})), "-");
}

TEST_F(ConditionTest, EstimateAgainstActualByRecord) {
    Exec("insert into JOBS (JobNbr, EstMatCost, ActMatCost, ActPoCost, ActFinInvMatCost, "
         "EstLaborHrs, EstSetupHrs, ActLaborHrs, ActSetupHrs, EstLaborCost, EstSetupCost, "
         "ActLaborCost, ActSetupCost, ActFinInvLabCost) values "
         "(10, 200, 100, 50, 50, 8, 2, 9, 3, 100, 100, 100, 20, 30);"
         "insert into JOB_ITEM (JobItemNbr, JobNbr, EstMatCost, ActMatCost) values (20, 10, 0, 50);"
         "insert into WO (WoNbr, JobNbr, EstMatCost, ActMatCost, ActPoCost, EstLaborHrs, "
         "EstSetupHrs, ActLaborHrs, EstLaborCost, EstSetupCost, ActLaborCost, ActSetupCost) values "
         "(30, 10, 100, 60, 30, NULL, 4, 5, 50, 0, 40, 20);"
         "insert into ALERT_THRESHOLD_WO (WoNbr, EstMatCost, MaterialCost, EstLaborHours, "
         "LaborHours, EstLaborCost, LaborCost) values (30, 100, 85, 4, 4, 50, 70);");
    // The checks differ in the columns they sum. Id 4 adds ActMatCost, ActPoCost and
    // ActFinInvMatCost (100 + 50 + 50) over EstMatCost 200. Id 7 adds labour and setup hours on
    // both sides (9 + 3 over 8 + 2). Id 10 adds ActLaborCost, ActSetupCost and ActFinInvLabCost
    // (100 + 20 + 30) over 100 + 100 estimated. The ALERT_THRESHOLD_WO snapshot blocks only values
    // it had already crossed: 85 of 100 blocks 80 but not 86.
    const std::tuple<int, double, std::string> cases[] = {
        {4, 90, "100.00"},  // job material 200 of 200
        {5, 10, "-"},       // job item without a material estimate
        {6, 86, "90.00"},   // work order 90 of 100; snapshot was at 85
        {6, 80, "-"},       // ... which had crossed 80 already
        {7, 110, "120.00"}, // job hours 12 of 10
        {9, 110, "125.00"}, // work order hours 5 of 4 (NULL labour estimate is 0); snapshot 100
        {9, 130, "-"},      // not crossed now
        {10, 70, "75.00"},  // job labour cost 150 of 200
        {12, 119, "-"},     // work order 120 of 50 is 120%, snapshot 140% had crossed 119
    };
    for (const auto& [id, value, expected] : cases)
        EXPECT_EQ(Check(id, WithValues({{value}})), expected)
            << "alert " << id << " value " << value;
}

TEST_F(ConditionTest, DepartmentBudgetAndProductBuilt) {
    Exec("insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (30, 3, 80);"
         "insert into WO_PRODUCTS (WoProductNbr, WoNbr, ScanQty, MakeQty) values (50, 30, 5, 10);");
    // Department 3 of work order 30 stands at 80. With no snapshot, 75 is crossed and 90 is not,
    // so the figure is written.
    EXPECT_EQ(Check(23, WithValues({{90}, {75}})), "80.00");
    Exec("insert into ALERT_THRESHOLD_WO_DEPT (WoNbr, DeptRef, PercentBudget) values (30, 3, 78);");
    // The snapshot at 78 already lies above 75, so only a value between 78 and 80, such as 79, is
    // newly crossed.
    EXPECT_EQ(Check(23, WithValues({{75}})), "-");
    EXPECT_EQ(Check(23, WithValues({{79}})), "80.00");

    // 50% built: a value equal to the figure fires.
    EXPECT_EQ(Check(25, WithValues({{50}})), "50.00");
    Exec(
        "insert into ALERT_THRESHOLD_PRODUCT (WoProductNbr, ScanQty, MakeQty) values (50, 5, 10);");
    // A snapshot with the same quantities had reached 50 already, so nothing fires.
    EXPECT_EQ(Check(25, WithValues({{50}})), "-");
    Exec("update WO_PRODUCTS set MakeQty = 0;");
    // MakeQty 0 leaves no figure to compare, so even the value 0 stays quiet.
    EXPECT_EQ(Check(25, WithValues({{0}})), "-");
}

TEST_F(ConditionTest, BillingMarginAgainstTheSnapshot) {
    // Billed 105 (100 stored + 5 invoiced) against cost 100: margin 5%.
    Exec("insert into JOBS (JobNbr, ActLaborCost, PoMatOverheadAmt) values (10, 60, 40);"
         "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values (60, "
         "10, 1);"
         "insert into PROG_BILL_ITEM (ProgressBillingNbr, TotComplStoredAmt) values (60, 100);"
         "insert into BILLING (BillingNbr, JobNbr, InvoiceNbr, TotalPrice, PostedInd) values "
         "(1, 10, 7, 5, 1), (2, 10, NULL, 50, 1);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, TotalCosts, TotalBilled) values (10, 100, "
         "110);");
    // The margin is (billed - cost) * 100 / cost. The snapshot's 110 against 100 gives 10, which
    // is not below the value 10, while the live 5 is, so 10 is newly passed going down. BILLING
    // row 2 has no invoice number and is left out; counting its 50 would put the margin at 55.
    EXPECT_EQ(Check(64, WithValues({{10}})), "5.00");
    // 108 against 100 gives a snapshot margin of 8, already below 10, so there is no new crossing.
    Exec("update ALERT_THRESHOLD_JOBS set TotalBilled = 108;");
    EXPECT_EQ(Check(64, WithValues({{10}})), "-");
    // Without a progress billing row nothing fires, although the BILLING rows remain.
    Exec("delete from PROGRESS_BILLING;");
    EXPECT_EQ(Check(64, WithValues({{10}})), "-");
}

TEST_F(ConditionTest, ParameterChecks) {
    Exec("insert into JOB_STATUS (JobStatusNbr, JobStatus) values (4, 'Released');");
    AlertTransaction alert;
    alert.Arg2 = "Released";
    // JOB_STATUS turns the name in Arg2 into status 4, which is in the second group; ValueText
    // stays empty.
    EXPECT_EQ(Check(27, WithValues({{2}, {4}}), alert), "");
    alert.Arg2 = "released"; // the name must match with its case
    EXPECT_EQ(Check(27, WithValues({{4}}), alert), "-");

    alert = {};
    alert.Arg1 = "9.5";
    // Arg1 is read as the number 9.5, which is above 8 but not 12; the group value it exceeds, 8,
    // becomes the text.
    EXPECT_EQ(Check(49, WithValues({{12}, {8}}), alert), "8");
    EXPECT_EQ(Check(50, WithValues({{12}}), alert), "-");
    alert.Arg1 = "lots";
    // A non-numeric Arg1 raises EConvertError out of the check rather than making it false.
    EXPECT_THROW(Check(49, WithValues({{8}}), alert), EConvertError);

    alert = {};
    alert.Arg2 = "3";
    alert.Arg4 = "1";
    // Id 84 reads Arg2 as status number 3 and fires when some group holds it.
    EXPECT_EQ(Check(84, WithValues({{5}, {3}}), alert), "");
    EXPECT_EQ(Check(84, WithValues({{1}}), alert), "-");
    // From status 1 (Arg4) to 3 (Arg2); the opposite order does not match, nor
    // does a group with one value.
    EXPECT_EQ(Check(85, WithValues({{1, 3}}), alert), "");
    EXPECT_EQ(Check(85, WithValues({{3, 1}, {1}}), alert), "-");
    EXPECT_EQ(Check(85, WithValues({}), alert), "-");
}

TEST_F(ConditionTest, DateDrivenIdsAreFalseAndEventIdsTrue) {
    // These are the same ids the catalogue's scheduled list returns; each comes out false here
    // even with value 1.
    for (const int id : {13, 14, 15, 16, 17, 18, 19, 20, 31, 32, 73, 77, 78, 81, 82, 86, 87, 88})
        EXPECT_EQ(Check(id, WithValues({{1}})), "-") << id;
    // These ids fire with no value groups at all and leave ValueText empty.
    for (const int id : {21, 22, 24, 26, 33, 48, 51, 83})
        EXPECT_EQ(Check(id, WithValues({})), "") << id;
}

} // namespace

// The condition of each alert id for a setting that passed its filter: the
// threshold crossings against the last snapshot, the parameter checks, and
// the ids without a condition of their own.

namespace {

// Adds nothing to EngineTest; each case builds its own rows.
class ConditionFigures : public EngineTest {};

TEST_F(ConditionFigures, EachAlertIdChecksItsOwnFigure) {
    // One check: the rows to insert, the setting's groups, whether it fires and the ValueText it
    // must leave. The Arg fields default to empty, so only the parameter cases set them,
    // positionally in the order Arg1, Arg2, Arg4.
    struct Case {
        const char* What;
        int AlertId;
        const char* Rows; // the shop rows and snapshots of record 1
        std::vector<Values> Groups;
        bool Fires;
        const char* ValueText; // "-" when the check leaves it alone
        const char* Arg1 = "";
        const char* Arg2 = "";
        const char* Arg4 = "";
    };
    // A job at 60 budget and 40 completion, shared by cases that need only the plain figure 50.
    const char* job = "insert into JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, 40);";
    // Worked figures: 61 and 40 give 21 * 100 / 40 = 52.5, printed 52.50. Job hours (6 + 2) over
    // (8 + 2) give 80, and a snapshot with EstLaborHours 0 does not block. Work-order labour cost
    // (50 + 10) over (40 + 40) gives 75. One scanned of 3 gives 33.33. Two DEPT_EST rows with one
    // key make the check false. For id 85, Arg4 "2" is the old status and Arg2 "5" the new one, so
    // only the group {2, 5} matches.
    const Case cases[] = {
        {"budget against completion, no snapshot", 1, job, {{70}, {30}}, true, "50.00"},
        {"snapshot not yet crossed",
         1,
         "insert into JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, 40);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, PercentBudget, PercentComp) values (1, 45, "
         "40);",
         {{30}},
         true,
         "50.00"},
        {"snapshot crossed already",
         1,
         "insert into JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, 40);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, "
         "40);",
         {{30}},
         false,
         "-"},
        {"snapshot without completion",
         1,
         "insert into JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, 40);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, 0);",
         {{30}},
         true,
         "50.00"},
        {"figure equal to the value", 1, job, {{50}}, false, "-"},
        {"fractional figure",
         1,
         "insert into JOBS (JobNbr, PercentBudget, PercentComp) values (1, 61, 40);",
         {{52.2}},
         true,
         "52.50"},
        {"no completion",
         1,
         "insert into JOBS (JobNbr, PercentBudget, PercentComp) values (1, 60, 0);",
         {{1}},
         false,
         "-"},
        {"no job row", 1, "", {{1}}, false, "-"},
        {"job item",
         2,
         "insert into JOB_ITEM (JobItemNbr, PercentBudget, PercentComp) values (1, 30, 20);",
         {{40}},
         true,
         "50.00"},
        {"work order",
         3,
         "insert into WO (WoNbr, PercentBudget, PercentComp) values (1, 30, 20);",
         {{60}, {40}},
         true,
         "50.00"},
        {"job material",
         4,
         "insert into JOBS (JobNbr, ActMatCost, ActPoCost, ActFinInvMatCost, EstMatCost) values "
         "(1, 30, 20, 10, 100);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, EstMatCost, MaterialCost) values (1, 100, 45);",
         {{50}},
         true,
         "60.00"},
        {"job material crossed before",
         4,
         "insert into JOBS (JobNbr, ActMatCost, ActPoCost, ActFinInvMatCost, EstMatCost) values "
         "(1, 30, 20, 10, 100);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, EstMatCost, MaterialCost) values (1, 100, 55);",
         {{50}},
         false,
         "-"},
        {"job material without estimate",
         4,
         "insert into JOBS (JobNbr, ActMatCost, EstMatCost) values (1, 30, 0);",
         {{1}},
         false,
         "-"},
        {"work-order material",
         6,
         "insert into WO (WoNbr, ActMatCost, ActPoCost, EstMatCost) values (1, 10, 20, 40);",
         {{70}},
         true,
         "75.00"},
        {"job hours, snapshot without estimate",
         7,
         "insert into JOBS (JobNbr, ActLaborHrs, ActSetupHrs, EstLaborHrs, EstSetupHrs) values "
         "(1, 6, 2, 8, 2);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, LaborHours, EstLaborHours) values (1, 9, 0);",
         {{75}},
         true,
         "80.00"},
        {"work-order hours, estimate NULL",
         9,
         "insert into WO (WoNbr, ActLaborHrs, ActSetupHrs, EstLaborHrs, EstSetupHrs) values (1, "
         "3, 1, NULL, 4);",
         {{90}},
         true,
         "100.00"},
        {"job labor cost",
         10,
         "insert into JOBS (JobNbr, ActLaborCost, ActSetupCost, ActFinInvLabCost, EstLaborCost, "
         "EstSetupCost) values (1, 50, 10, 15, 50, 50);",
         {{70}},
         true,
         "75.00"},
        {"work-order labor cost",
         12,
         "insert into WO (WoNbr, ActLaborCost, ActSetupCost, EstLaborCost, EstSetupCost) values "
         "(1, 50, 10, 40, 40);",
         {{70}},
         true,
         "75.00"},
        {"department budget",
         23,
         "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (1, 1, 80);"
         "insert into ALERT_THRESHOLD_WO_DEPT (WoNbr, DeptRef, PercentBudget) values (1, 1, 65);",
         {{75}, {70}},
         true,
         "80.00"},
        {"department budget crossed before",
         23,
         "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (1, 1, 80);"
         "insert into ALERT_THRESHOLD_WO_DEPT (WoNbr, DeptRef, PercentBudget) values (1, 1, 75);",
         {{70}},
         false,
         "-"},
        {"two department rows",
         23,
         "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (1, 1, 80), (1, 1, 80);",
         {{70}},
         false,
         "-"},
        {"department budget NULL",
         23,
         "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (1, 1, NULL);",
         {{-5}},
         false,
         "-"},
        {"product built equal to the value",
         25,
         "insert into WO_PRODUCTS (WoProductNbr, ScanQty, MakeQty) values (1, 5, 10);"
         "insert into ALERT_THRESHOLD_PRODUCT (WoProductNbr, ScanQty, MakeQty) values (1, 4, 10);",
         {{50}},
         true,
         "50.00"},
        {"product built, snapshot the same",
         25,
         "insert into WO_PRODUCTS (WoProductNbr, ScanQty, MakeQty) values (1, 5, 10);"
         "insert into ALERT_THRESHOLD_PRODUCT (WoProductNbr, ScanQty, MakeQty) values (1, 5, 10);",
         {{50}},
         false,
         "-"},
        {"product thirds",
         25,
         "insert into WO_PRODUCTS (WoProductNbr, ScanQty, MakeQty) values (1, 1, 3);",
         {{33.3}},
         true,
         "33.33"},
        {"product nothing to make",
         25,
         "insert into WO_PRODUCTS (WoProductNbr, ScanQty, MakeQty) values (1, 0, 0);",
         {{-1}},
         false,
         "-"},
        {"margin, snapshot margin 10",
         64,
         "insert into JOBS (JobNbr, ActLaborCost, OverheadAmt) values (1, 60, 40);"
         "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values (7, 1, "
         "1); insert into PROG_BILL_ITEM (ProgressBillingNbr, TotComplStoredAmt) values (7, 100);"
         "insert into BILLING (JobNbr, InvoiceNbr, TotalPrice, PostedInd) values (1, 1, 5, 1);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, TotalCosts, TotalBilled) values (1, 100, 110);",
         {{10}},
         true,
         "5.00"},
        {"margin, snapshot margin 8",
         64,
         "insert into JOBS (JobNbr, ActLaborCost, OverheadAmt) values (1, 60, 40);"
         "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values (7, 1, "
         "1); insert into PROG_BILL_ITEM (ProgressBillingNbr, TotComplStoredAmt) values (7, 105);"
         "insert into ALERT_THRESHOLD_JOBS (JobNbr, TotalCosts, TotalBilled) values (1, 100, 108);",
         {{10}},
         false,
         "-"},
        {"margin without progress billing",
         64,
         "insert into JOBS (JobNbr, ActLaborCost) values (1, 60);",
         {{10}},
         false,
         "-"},
        {"status by its exact name",
         27,
         "insert into JOB_STATUS (JobStatusNbr, JobStatus) values (1, 'open'), (2, 'Open');",
         {{1}, {2}},
         true,
         "-",
         "",
         "Open"},
        {"status name in another case",
         27,
         "insert into JOB_STATUS (JobStatusNbr, JobStatus) values (2, 'Open');",
         {{2}},
         false,
         "-",
         "",
         "OPEN"},
        {"hours above the first smaller value", 49, "", {{12}, {8}}, true, "8", "9.5"},
        {"hours under every value", 50, "", {{12}}, false, "-", "9.5"},
        {"no value groups", 49, "", {}, false, "-", "9.5"},
        {"status number", 84, "", {{3}, {4}}, true, "-", "", "4"},
        {"status change from and to", 85, "", {{5, 2}, {2, 5}}, true, "-", "", "5", "2"},
        {"status change the other way", 85, "", {{5, 2}}, false, "-", "", "5", "2"},
        {"date-driven id", 13, "", {{1}}, false, "-"},
        {"order date id", 31, "", {{1}}, false, "-"},
        {"weekly hours id", 88, "", {{1}}, false, "-"},
        {"id without condition 21", 21, "", {}, true, "-"},
        {"id without condition 33", 33, "", {}, true, "-"},
    };
    // Every table a case may write is emptied before the next case, so one case's rows never feed
    // another case's figure.
    const char* tables[] = {"JOBS",
                            "JOB_ITEM",
                            "WO",
                            "DEPT_EST",
                            "WO_PRODUCTS",
                            "JOB_STATUS",
                            "PROGRESS_BILLING",
                            "PROG_BILL_ITEM",
                            "BILLING",
                            "ALERT_THRESHOLD_JOBS",
                            "ALERT_THRESHOLD_WO_DEPT",
                            "ALERT_THRESHOLD_PRODUCT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (const char* table : tables)
            Exec(std::string("delete from ") + table + ";");
        Exec(c.Rows);
        AlertTransaction alert;
        alert.AlertNbr = c.AlertId;
        // All record numbers are 1, the key that every case's rows use.
        alert.JobNbr = alert.JobItemNbr = alert.WoNbr = alert.WoProductNbr = alert.DeptNbr = 1;
        alert.Arg1 = c.Arg1;
        alert.Arg2 = c.Arg2;
        alert.Arg4 = c.Arg4;
        // Starting ValueText at "-" tells a check that writes no text apart from one that writes
        // an empty one.
        alert.ValueText = "-";
        AlertSetting setting;
        setting.AlertId = c.AlertId;
        setting.ValueGroups = ValueGroups(c.Groups);
        EXPECT_EQ(CheckAlertCondition(*Context, alert, setting), c.Fires);
        EXPECT_EQ(alert.ValueText, c.ValueText);
    }
}

TEST_F(ConditionFigures, ArgumentThatIsNoNumberRaises) {
    // Each of these parameter ids converts its argument to a number, so "n/a" in every argument
    // raises EConvertError instead of giving false.
    for (const int id : {49, 84, 85}) {
        SCOPED_TRACE(id);
        AlertTransaction alert;
        alert.AlertNbr = id;
        alert.Arg1 = alert.Arg2 = alert.Arg4 = "n/a";
        AlertSetting setting;
        setting.ValueGroups = ValueGroups({{1, 1}});
        EXPECT_THROW(CheckAlertCondition(*Context, alert, setting), EConvertError);
    }
}

} // namespace
