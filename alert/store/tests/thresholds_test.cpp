/*
 * Exercises the data module's alert threshold refresh against a test database. Each case seeds
 * live tables (JOBS, JOB_ITEM, WO, DEPT_EST, WO_PRODUCTS, billing tables), calls
 * RefreshAlertThresholds one or more times, and reads back the ALERT_THRESHOLD_* snapshot tables.
 * Live figures change between refreshes, so each case shows which snapshot rows a refresh inserts,
 * which it updates, and which it leaves frozen. Rows stay frozen for closed jobs, finished work
 * orders and records named by pending ALERT_TRANSACTION rows. The last cases cover a statement
 * failing partway through the refresh, and the Select*Threshold lookups that leave their result
 * open on CommonSql.
 */
#include "StoreTest.h"

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <functional>

namespace {

// Adds one helper on top of the StoreTest fixture, so a multi-row result can be compared as a
// single string.
class ThresholdsTest : public StoreTest {
protected:
    // Appends every value of every row, in column order within row order, each followed by one
    // space. Two rows of two columns give "a b c d " with a trailing space, a NULL shows as NULL,
    // and an empty result gives an empty string.
    AnsiString Row(const AnsiString& Sql)
    {
        AnsiString Text;
        for (const auto& R : Db.Rows(Sql))
            for (const Variant& V : R)
                Text += (V.IsNull() ? AnsiString("NULL") : V.AsString()) + " ";
        return Text;
    }
};
using Rows = std::vector<std::vector<Variant>>;

// Job 1's MaterialCost is 10 + 20 + 3 = 33 and its LaborHours 6 + 2 = 8. TotalCosts adds the 1000
// overhead to reach 1033. TotalBilled is 800: the posted, invoiced 500 (the NULL-invoice and
// unposted rows are left out) plus 250 + 50 from progress application 2, without the 1000 of
// application 1.
TEST_F(ThresholdsTest, JobsAreInsertedThenUpdatedInTheSameRefresh) {
    Db.Exec("insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr, PercentBudget, PercentComp,"
            " EstMatCost, ActMatCost, ActPoCost, ActFinInvMatCost, ActLaborHrs, ActSetupHrs,"
            " OverheadAmt) values"
            " (1, 4, 1, 40, 50, 100, 10, 20, 3, 6, 2, 1000),"
            " (2, 0, 1, 40, 50, 100, 10, 20, 3, 6, 2, 0)," // no customer: no snapshot
            " (3, 4, 0, 40, 50, 100, 10, 20, 3, 6, 2, 0);" // closed: inserted, not updated
            "insert into BILLING (JobNbr, InvoiceNbr, TotalPrice, PostedInd) values"
            " (1, 77, 500, 1), (1, NULL, 900, 1), (1, 78, 800, 0), (3, 79, 100, 1);"
            "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values"
            " (1, 1, 1), (2, 1, 2);"
            "insert into PROG_BILL_ITEM values (1, 1000), (2, 250), (2, 50);");
    Dmod->RefreshAlertThresholds();
    // Closed job 3 still gets a row with its computed costs, but TotalBilled stays NULL despite
    // its posted invoice 79. Job 2, with CompanyNbr 0, gets no row at all.
    EXPECT_EQ(
        Db.Rows("select JobNbr, PercentBudget, MaterialCost, LaborHours, TotalCosts,"
                " TotalBilled from ALERT_THRESHOLD_JOBS order by JobNbr"),
        (Rows{
            {Variant(1), Variant(40), Variant(33.0), Variant(8.0), Variant(1033.0), Variant(800.0)},
            {Variant(3), Variant(40), Variant(33.0), Variant(8.0), Variant(33.0), Null()}}));

    // Live figures move; the next refresh follows, except for the closed job.
    Db.Exec("update JOBS set PercentBudget = 95, ActMatCost = 60");
    // Job 1 now reads MaterialCost 60 + 20 + 3 = 83 and PercentBudget 95, while closed job 3 keeps
    // 40 and 33.
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(
        Db.Rows("select JobNbr, PercentBudget, MaterialCost from ALERT_THRESHOLD_JOBS"
                " order by JobNbr"),
        (Rows{{Variant(1), Variant(95), Variant(83.0)}, {Variant(3), Variant(40), Variant(33.0)}}));
}

// Only rows tied to job 1 are snapshotted: job item 11 and work order 101, both on JobNbr 0, get
// none. Changed live figures reach the snapshot only at the next refresh.
TEST_F(ThresholdsTest, NewRowsKeepTheirInsertedFiguresUntilTheNextRefresh) {
    Db.Exec(
        "insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr) values (1, 4, 1);"
        "insert into JOB_ITEM (JobItemNbr, JobNbr, PercentBudget) values (10, 1, 20), (11, 0, 20);"
        "insert into WO (WoNbr, JobNbr, PercentBudget, PercentComp, EstLaborHrs, EstSetupHrs)"
        " values (100, 1, 20, 10, NULL, 3), (101, 0, 20, 10, 1, 1);"
        "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (100, 2, 20), (100, 3, 30);"
        "insert into WO_PRODUCTS values (1000, 100, 5, 10);");
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(Db.Rows("select JobItemNbr, PercentBudget from ALERT_THRESHOLD_JOB_ITEM"),
              (Rows{{Variant(10), Variant(20)}}));
    // The NULL estimate of the live work order is repaired first.
    EXPECT_EQ(Db.Scalar("select EstLaborHrs from WO where WoNbr = 100"), 0.0);
    // EstLaborHours is the repaired 0 plus EstSetupHrs 3, giving 3.
    EXPECT_EQ(Db.Rows("select WoNbr, PercentBudget, EstLaborHours from ALERT_THRESHOLD_WO"),
              (Rows{{Variant(100), Variant(20), Variant(3.0)}}));
    EXPECT_EQ(
        Db.Rows("select WoNbr, DeptRef, PercentBudget from ALERT_THRESHOLD_WO_DEPT"
                " order by DeptRef"),
        (Rows{{Variant(100), Variant(2), Variant(20)}, {Variant(100), Variant(3), Variant(30)}}));
    // WO_PRODUCTS values are WoProductNbr, WoNbr, ScanQty, MakeQty. The product snapshot holds the
    // product number and both quantities, but not the work order.
    EXPECT_EQ(Db.Rows("select * from ALERT_THRESHOLD_PRODUCT"),
              (Rows{{Variant(1000), Variant(5), Variant(10)}}));

    // Every live figure moves and department 3 disappears, so the second refresh exercises the
    // update path of each snapshot table.
    Db.Exec("update JOB_ITEM set PercentBudget = 70; update WO set PercentBudget = 70;"
            "update DEPT_EST set PercentBudget = 70 where DeptRef = 2;"
            "delete from DEPT_EST where DeptRef = 3;"
            "update WO_PRODUCTS set ScanQty = 9;");
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(Db.Scalar("select PercentBudget from ALERT_THRESHOLD_JOB_ITEM"), 70);
    EXPECT_EQ(Db.Scalar("select PercentBudget from ALERT_THRESHOLD_WO"), 70);
    // A department gone from the live estimate clears its snapshot figure.
    EXPECT_EQ(
        Db.Rows("select DeptRef, PercentBudget from ALERT_THRESHOLD_WO_DEPT order by DeptRef"),
        (Rows{{Variant(2), Variant(70)}, {Variant(3), Null()}}));
    EXPECT_EQ(Db.Scalar("select ScanQty from ALERT_THRESHOLD_PRODUCT"), 9);
}

// Work order 100 finishes by reaching PercentComp 100, and 101 by getting an ActualFinDt. Both
// keep the 20 from the first refresh, while open 102 follows to 90. Department and product rows of
// finished work order 100 freeze along with it.
TEST_F(ThresholdsTest, ClosedWorkOrdersKeepTheirLastFigures) {
    Db.Exec("insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr) values (1, 4, 1);"
            "insert into WO (WoNbr, JobNbr, PercentBudget, PercentComp, ActualFinDt) values"
            " (100, 1, 20, 10, NULL), (101, 1, 20, 10, NULL), (102, 1, 20, 10, NULL);"
            "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (100, 2, 20);"
            "insert into WO_PRODUCTS values (1000, 100, 5, 10);");
    Dmod->RefreshAlertThresholds();
    Db.Exec("update WO set PercentBudget = 90;"
            "update WO set PercentComp = 100 where WoNbr = 100;"
            "update WO set ActualFinDt = '2024/07/01' where WoNbr = 101;"
            "update DEPT_EST set PercentBudget = 90; update WO_PRODUCTS set ScanQty = 9;");
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(Db.Rows("select WoNbr, PercentBudget from ALERT_THRESHOLD_WO order by WoNbr"),
              (Rows{{Variant(100), Variant(20)},
                    {Variant(101), Variant(20)},
                    {Variant(102), Variant(90)}}));
    EXPECT_EQ(Db.Scalar("select PercentBudget from ALERT_THRESHOLD_WO_DEPT"), 20);
    EXPECT_EQ(Db.Scalar("select ScanQty from ALERT_THRESHOLD_PRODUCT"), 5);
}

// Jobs 1 to 3 and their lower records are snapshotted first. Then every live figure moves to 70 or
// 9 and jobs 4 and 5 are added, so each pending transaction blocks an update or an insert.
TEST_F(ThresholdsTest, RecordsOfPendingThresholdTransactionsKeepTheirSnapshot) {
    Db.Exec(
        "insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr, PercentBudget) values"
        " (1, 4, 1, 20), (2, 4, 1, 20), (3, 4, 1, 20);"
        "insert into JOB_ITEM (JobItemNbr, JobNbr, PercentBudget) values (10, 1, 20), (11, 2, 20);"
        "insert into WO (WoNbr, JobNbr, JobItemNbr, PercentBudget, PercentComp) values"
        " (100, 1, 10, 20, 10), (101, 2, 11, 20, 10);"
        "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (100, 2, 20), (100, 3, 20);"
        "insert into WO_PRODUCTS values (1000, 100, 5, 10), (1001, 101, 5, 10);");
    Dmod->RefreshAlertThresholds();
    Db.Exec("update JOBS set PercentBudget = 70; update JOB_ITEM set PercentBudget = 70;"
            "update WO set PercentBudget = 70; update DEPT_EST set PercentBudget = 70;"
            "update WO_PRODUCTS set ScanQty = 9;"
            "insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr, PercentBudget) values"
            " (4, 4, 1, 70), (5, 4, 1, 70);");
    // Left pending by the batch: each holds back the record its condition
    // compares; a key the transaction left out comes from its parents.
    Db.Exec("insert into ALERT_TRANSACTION (AlertTransToken, AlertNbr, JobNbr, JobItemNbr, WoNbr,"
            " DeptNbr, WoProductNbr) values"
            " (1, 4, NULL, NULL, 101, NULL, NULL)," // job 2, known by its work order
            " (2, 8, 0, 0, 100, NULL, NULL),"       // job item 10, likewise
            " (3, 12, NULL, NULL, 101, NULL, NULL),"
            " (4, 23, NULL, NULL, 100, 3, NULL),"
            " (5, 25, NULL, NULL, NULL, NULL, 1001),"
            " (6, 64, 4, NULL, NULL, NULL, NULL)," // a new job: no snapshot yet
            " (7, 21, 3, 10, 100, 2, 1000);");     // no threshold: holds nothing back
    Dmod->RefreshAlertThresholds();
    // Job 2 stays at 20 through transaction 1, found via work order 101. Job 4 is not inserted
    // because of transaction 6, while job 5 is. Transaction 7 names job 3, work order 100,
    // department 2 and product 1000, yet all of these still follow the live figures.
    EXPECT_EQ(Db.Rows("select JobNbr, PercentBudget from ALERT_THRESHOLD_JOBS order by JobNbr"),
              (Rows{{Variant(1), Variant(70)},
                    {Variant(2), Variant(20)},
                    {Variant(3), Variant(70)},
                    {Variant(5), Variant(70)}}));
    // Job item 10 stays at 20 through transaction 2, whose zero job and item keys are treated as
    // absent and resolved via work order 100.
    EXPECT_EQ(Db.Rows("select JobItemNbr, PercentBudget from ALERT_THRESHOLD_JOB_ITEM"
                      " order by JobItemNbr"),
              (Rows{{Variant(10), Variant(20)}, {Variant(11), Variant(70)}}));
    // Work order 101 is held by transaction 3, department (100, 3) by transaction 4, and product
    // 1001 by transaction 5.
    EXPECT_EQ(Db.Rows("select WoNbr, PercentBudget from ALERT_THRESHOLD_WO order by WoNbr"),
              (Rows{{Variant(100), Variant(70)}, {Variant(101), Variant(20)}}));
    EXPECT_EQ(
        Db.Rows("select DeptRef, PercentBudget from ALERT_THRESHOLD_WO_DEPT order by DeptRef"),
        (Rows{{Variant(2), Variant(70)}, {Variant(3), Variant(20)}}));
    EXPECT_EQ(Db.Rows("select WoProductNbr, ScanQty from ALERT_THRESHOLD_PRODUCT"
                      " order by WoProductNbr"),
              (Rows{{Variant(1000), Variant(9)}, {Variant(1001), Variant(5)}}));

    // Once the transactions are through, the next refresh catches up.
    Db.Exec("delete from ALERT_TRANSACTION");
    Dmod->RefreshAlertThresholds();
    // All five jobs, including the late-inserted job 4, now read 70, and ScanQty sums to 9 + 9 =
    // 18.
    EXPECT_EQ(Db.Scalar("select count(*) from ALERT_THRESHOLD_JOBS where PercentBudget = 70"), 5);
    EXPECT_EQ(Db.Scalar("select sum(ScanQty) from ALERT_THRESHOLD_PRODUCT"), 18);
}

// Job 1's figures are MaterialCost 1 + 2 + 4 = 7, LaborHours 8 + 16 = 24, EstLaborHours 32 + 64 =
// 96, LaborCost 128 + 256 + 512 = 896 and EstLaborCost 1024 + 2048 = 3072. TotalBilled is the
// posted, invoiced 100 plus 40 + 5 from progress application 2, giving 145. Jobs 2 and 3, with
// CompanyNbr 0 and NULL, get no row.
TEST_F(ThresholdsTest, JobsGetTheirSnapshotAndBilledTotalInTheFirstRefresh)
{
    Db.Exec("insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr, PercentBudget, PercentComp, EstMatCost,"
            " ActMatCost, ActPoCost, ActFinInvMatCost, ActLaborHrs, ActSetupHrs, EstLaborHrs, EstSetupHrs,"
            " ActLaborCost, ActSetupCost, ActFinInvLabCost, EstLaborCost, EstSetupCost)"
            " values (1, 3, 1, 40, 50, 100, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048),"
            " (2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1),"
            " (3, NULL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);"
            "insert into BILLING (BillingNbr, JobNbr, InvoiceNbr, TotalPrice, PostedInd) values"
            " (1, 1, 9, 100, 1), (2, 1, 9, 50, 0), (3, 1, NULL, 20, 1), (4, 2, 9, 7, 1);"
            "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values"
            " (1, 1, 1), (2, 1, 2);"
            "insert into PROG_BILL_ITEM (ProgressBillingNbr, TotComplStoredAmt) values"
            " (1, 30), (2, 40), (2, 5)");
    Dmod->RefreshAlertThresholds();
    const AnsiString Snapshot = "select JobNbr, PercentBudget, PercentComp, EstMatCost, MaterialCost,"
                                " LaborHours, EstLaborHours, LaborCost, EstLaborCost, TotalCosts, TotalBilled"
                                " from ALERT_THRESHOLD_JOBS order by JobNbr";
    // 896 + 7 = 903, which %g prints as 903 with no decimals.
    const double Total = 128 + 256 + 1 + 2 + 4 + 512; // the overheads and other costs are 0
    EXPECT_EQ(Row(Snapshot), Format("1 40 50 100 7 24 96 896 3072 %g 145 ", Total));

    // A closed job keeps its figures; reopened, it takes the live ones.
    Db.Exec("update JOBS set PercentBudget = 90, JobStatusNbr = 0 where JobNbr = 1");
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(Db.Scalar("select PercentBudget from ALERT_THRESHOLD_JOBS where JobNbr = 1").AsInteger(), 40);
    // Status 2, like 1, counts as open, so the reopened job picks up the 90 set while it was
    // closed.
    Db.Exec("update JOBS set JobStatusNbr = 2 where JobNbr = 1");
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(Db.Scalar("select PercentBudget from ALERT_THRESHOLD_JOBS where JobNbr = 1").AsInteger(), 90);
}

// Work order 11 is snapshotted though already finished, with EstLaborHours 4 + 0 = 4. Job item 6
// and work order 12, both on JobNbr 0, get no rows.
TEST_F(ThresholdsTest, WorkOrdersItemsDepartmentsAndProductsFollowOpenWorkOnly)
{
    Db.Exec("insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr) values (1, 3, 1);"
            "insert into JOB_ITEM (JobItemNbr, JobNbr, PercentBudget, ActMatCost) values (5, 1, 10, 3), (6, 0, 1, 1);"
            "insert into WO (WoNbr, JobNbr, PercentBudget, PercentComp, EstLaborHrs, EstSetupHrs)"
            " values (10, 1, 20, 50, NULL, 2), (11, 1, 30, 100, 4, 0), (12, 0, 1, 1, 1, 1);"
            "insert into DEPT_EST (WoNbr, DeptRef, PercentBudget) values (10, 2, 40), (1, 12, 41), (11, 2, 42);"
            "insert into WO_PRODUCTS (WoProductNbr, WoNbr, ScanQty, MakeQty) values (70, 10, 1, 9), (71, 11, 2, 9)");
    Dmod->RefreshAlertThresholds();
    EXPECT_EQ(Db.Scalar("select EstLaborHrs from WO where WoNbr = 10").AsInteger(), 0);
    // Work order 10's NULL EstLaborHrs was repaired to 0 first, so its EstLaborHours is 0 + 2 = 2.
    EXPECT_EQ(Row("select WoNbr, PercentBudget, EstLaborHours from ALERT_THRESHOLD_WO order by WoNbr"),
              "10 20 2 11 30 4 ");
    EXPECT_EQ(Row("select JobItemNbr, PercentBudget, MaterialCost from ALERT_THRESHOLD_JOB_ITEM"), "5 10 3 ");
    // The pair (1, 12) names work order 1, which has no WO row, yet the first refresh still
    // snapshots it.
    EXPECT_EQ(Row("select WoNbr, DeptRef, PercentBudget from ALERT_THRESHOLD_WO_DEPT order by WoNbr, DeptRef"),
              "1 12 41 10 2 40 11 2 42 ");
    EXPECT_EQ(Row("select WoProductNbr, ScanQty, MakeQty from ALERT_THRESHOLD_PRODUCT order by 1"),
              "70 1 9 71 2 9 ");

    // Live figures move; the finished work order 11 keeps its snapshot.
    Db.Exec("update JOB_ITEM set PercentBudget = 11;"
            "update WO set PercentBudget = PercentBudget + 1;"
            "update DEPT_EST set PercentBudget = PercentBudget + 1;"
            "update WO_PRODUCTS set ScanQty = ScanQty + 5");
    Dmod->RefreshAlertThresholds();
    // Only open work order 10 moves, from 20 to 21; finished work order 11 stays at 30.
    EXPECT_EQ(Row("select WoNbr, PercentBudget from ALERT_THRESHOLD_WO order by WoNbr"), "10 21 11 30 ");
    EXPECT_EQ(Row("select JobItemNbr, PercentBudget from ALERT_THRESHOLD_JOB_ITEM"), "5 11 ");
    // The pair (1, 12) belongs to no work order of an open job and keeps its figure.
    EXPECT_EQ(Row("select WoNbr, DeptRef, PercentBudget from ALERT_THRESHOLD_WO_DEPT order by WoNbr, DeptRef"),
              "1 12 41 10 2 41 11 2 42 ");
    // Product 70 follows to 1 + 5 = 6, while product 71 of finished work order 11 keeps 2.
    EXPECT_EQ(Row("select WoProductNbr, ScanQty from ALERT_THRESHOLD_PRODUCT order by 1"), "70 6 71 2 ");
}

// Dropping ALERT_THRESHOLD_WO makes the work order step fail. The checks show the jobs step and
// the NULL EstLaborHrs repair run before that step, the product step after it, and nothing undoes
// the earlier work.
TEST_F(ThresholdsTest, ARejectedStatementEndsTheRefreshWithItsError)
{
    Db.Exec("insert into JOBS (JobNbr, CompanyNbr, JobStatusNbr) values (1, 3, 1);"
            "insert into WO (WoNbr, JobNbr, PercentComp, EstLaborHrs) values (10, 1, 0, NULL);"
            "insert into WO_PRODUCTS (WoProductNbr, WoNbr, ScanQty, MakeQty) values (70, 10, 1, 9);"
            "drop table ALERT_THRESHOLD_WO");
    EXPECT_THROW(Dmod->RefreshAlertThresholds(), Exception);
    // What ran before the failing statement stays done; nothing after it ran.
    EXPECT_EQ(Db.Scalar("select count(*) from ALERT_THRESHOLD_JOBS").AsInteger(), 1);
    EXPECT_EQ(Db.Scalar("select EstLaborHrs from WO where WoNbr = 10").AsInteger(), 0);
    EXPECT_EQ(Db.Scalar("select count(*) from ALERT_THRESHOLD_PRODUCT").AsInteger(), 0);
}

// Seeds the snapshot tables directly, with no refresh, then runs each lookup once with a present
// key and once with an absent one.
TEST_F(ThresholdsTest, LookupsLeaveTheSnapshotRowOpen)
{
    Db.Exec("insert into ALERT_THRESHOLD_JOBS (JobNbr, PercentBudget) values (1, 11);"
            "insert into ALERT_THRESHOLD_JOB_ITEM (JobItemNbr, PercentBudget) values (2, 12);"
            "insert into ALERT_THRESHOLD_WO (WoNbr, PercentBudget) values (3, 13);"
            "insert into ALERT_THRESHOLD_WO_DEPT (WoNbr, DeptRef, PercentBudget) values (3, 4, 14);"
            "insert into ALERT_THRESHOLD_PRODUCT (WoProductNbr, ScanQty) values (5, 15)");
    // Field and Expected name the column to read after the hit and its seeded value. Expected also
    // labels any failure message.
    struct Case {
        std::function<void()> Hit, Miss;
        const char* Field;
        int Expected;
    };
    const Case Cases[] = {
        {[&] { Dmod->SelectJobThreshold(1); }, [&] { Dmod->SelectJobThreshold(2); }, "PercentBudget", 11},
        {[&] { Dmod->SelectJobItemThreshold(2); }, [&] { Dmod->SelectJobItemThreshold(1); }, "PercentBudget", 12},
        {[&] { Dmod->SelectWoThreshold(3); }, [&] { Dmod->SelectWoThreshold(4); }, "PercentBudget", 13},
        {[&] { Dmod->SelectWoDeptThreshold(3, 4); }, [&] { Dmod->SelectWoDeptThreshold(4, 3); }, "PercentBudget", 14},
        {[&] { Dmod->SelectProductThreshold(5); }, [&] { Dmod->SelectProductThreshold(3); }, "ScanQty", 15},
    };
    for (const Case& C : Cases) {
        C.Hit();
        // An assertion stops the test at the first hit that does not leave exactly one open row,
        // since FieldByName below depends on that row.
        ASSERT_TRUE(Dmod->CommonSql->Active()) << C.Expected;
        ASSERT_EQ(Dmod->CommonSql->RecordCount(), 1) << C.Expected;
        EXPECT_EQ(Dmod->CommonSql->FieldByName(C.Field)->AsInteger(), C.Expected);
        C.Miss();
        // A miss leaves CommonSql active with no rows, rather than closing it.
        EXPECT_TRUE(Dmod->CommonSql->Active()) << C.Expected;
        EXPECT_TRUE(Dmod->CommonSql->IsEmpty()) << C.Expected;
    }    Dmod->SelectWoDeptThreshold(3, 5);
    EXPECT_TRUE(Dmod->CommonSql->Active());
    EXPECT_TRUE(Dmod->CommonSql->IsEmpty());
}

} // namespace
