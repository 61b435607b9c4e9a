/*
 * Checks the job-form data module against a shop database from two fixtures, one on
 * ProgramModulesTest and one on ShopModulesTest that takes the module from Modules.JobForm.
 * SelectJob, SelectJobItem and SelectWorkOrder leave their row in the shared CommonSql query after
 * clearing that row's change flags through ChangeFlagsSql, and each test reads the table again on
 * a query of its own to confirm that only that row changed. SelectWoProduct and SelectDeptEstimate
 * read into CommonSql as well. The billing helpers return their totals through an out double or a
 * number with -99 for no answer. The list queries are opened after parameters are set or
 * conditions appended, and their calculated text columns are compared.
 */
#include "ProgramModulesTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "datamodules/DmodJobForm.h"
#include "datamodules/ShopDataModules.h"
#include "ShopModuleTest.h"

#include "platform/data/Field.h"
#include "platform/rtl/StringList.h"

#include <string>
#include <vector>

namespace {

class JobFormDmodTest : public ProgramModulesTest {
protected:
    // The first column of a statement's first row, read apart from the modules.
    int Scalar(const AnsiString& Sql) {
        TQuery query(nullptr);
        query.SetDatabaseName(ShopDatabaseName);
        query.SQL()->Add(Sql);
        query.Open();
        return query.Fields()[0]->AsInteger();
    }
};

TEST_F(JobFormDmodTest, FixedQueriesRunOnTheSchema) {
    ExpectQueriesRun(*JobForm, {"WoLaborQ", "MatItemsQ", "GrpWoListQ", "JobListQ", "WoDeptEstQ",
                                "EmpAssignQ", "OthCostQ", "JobItemWoListQ", "ListDeptTemplQ",
                                "ListDeptTmpItemsQ", "ProgBillingQ", "ContactListQ", "ListStatusQ",
                                "ListStatus2Q", "ListCompanyQ", "ListCompany2Q"});
}

// Rows 1 and 2 of each table start with their flags set. A lookup of key 1 must clear row 1 and
// leave row 2 alone. Each member-function pointer is wrapped into a std::function that takes the
// module and the key.
TEST_F(JobFormDmodTest, LookupsResetTheChangeFlagsBeforeTheyRead) {
    Exec("insert into JOBS (JobNbr, JobId, ChangedByScheduler) values (1, 'A', 1), (2, 'B', 1);"
         "insert into JOB_ITEM (JobItemNbr, JobNbr, ChangedByScheduler) values (1, 1, 1),"
         " (2, 1, 1);"
         "insert into WO (WoNbr, WoDescr, StatusChgInd, ChangedByScheduler) values"
         " (1, 'Cut', 1, 1), (2, 'Weld', 1, 1);");
    struct Case {
        const char* Table;
        const char* Key;
        std::function<void(TJobFormDmod&, int)> Lookup;
        std::vector<const char*> Flags;
    };
    const Case cases[] = {
        {"JOBS", "JobNbr", &TJobFormDmod::SelectJob, {"ChangedByScheduler"}},
        {"JOB_ITEM", "JobItemNbr", &TJobFormDmod::SelectJobItem, {"ChangedByScheduler"}},
        {"WO", "WoNbr", &TJobFormDmod::SelectWorkOrder, {"StatusChgInd", "ChangedByScheduler"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        c.Lookup(*JobForm, 1);
        TQuery& row = *JobForm->CommonSql;
        ASSERT_EQ(row.RecordCount(), 1);
        EXPECT_EQ(row.FieldByName(c.Key)->AsInteger(), 1);
        for (const char* flag : c.Flags) {
            // The row CommonSql returns already shows the flag as "0", so the reset happens before
            // the select reads the row.
            EXPECT_EQ(Shown(row, flag), "0") << flag;
            // Reading row 2 apart from the module shows the reset's condition is limited to the
            // key.
            EXPECT_EQ(Scalar(AnsiString("select ") + flag + " from " + c.Table + " where " + c.Key +
                             " = 2"),
                      1)
                << "another row's " << flag << " was reset";
        }

        // A key with no row still leaves CommonSql open and empty, with the key field null, so
        // callers test IsEmpty rather than Active.
        c.Lookup(*JobForm, 99);
        EXPECT_TRUE(row.Active());
        EXPECT_TRUE(row.IsEmpty());
        EXPECT_TRUE(row.FieldByName(c.Key)->IsNull());
    }
}

TEST_F(JobFormDmodTest, TheRowOfTheKeyIsResetWhateverItsFlagsHold) {
    // A NULL flag reads 0 afterwards like a set one; a row with its flags at
    // 0 already is written all the same.
    Exec("insert into JOBS (JobNbr, ChangedByScheduler) values (3, NULL), (4, 0);"
         "insert into JOB_ITEM (JobItemNbr, ChangedByScheduler) values (3, NULL);"
         "insert into WO (WoNbr, StatusChgInd, ChangedByScheduler) values (3, 0, 1),"
         " (4, NULL, 0), (5, 0, 0);");
    // Flags joins, in a fixed order, whichever of the two flag columns the row has. WO rows
    // therefore expect "00" and the other tables "0".
    struct Case {
        std::function<void(TJobFormDmod&, int)> Lookup;
        int Key;
        const char* Flags; // the row's flags as read after the lookup
        int Written;
    };
    const Case cases[] = {
        {&TJobFormDmod::SelectJob, 3, "0", 1},        {&TJobFormDmod::SelectJob, 4, "0", 1},
        {&TJobFormDmod::SelectJobItem, 3, "0", 1},    {&TJobFormDmod::SelectWorkOrder, 3, "00", 1},
        {&TJobFormDmod::SelectWorkOrder, 4, "00", 1}, {&TJobFormDmod::SelectWorkOrder, 5, "00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        c.Lookup(*JobForm, c.Key);
        TQuery& row = *JobForm->CommonSql;
        AnsiString flags;
        // FindField returns null for a column the table lacks, which skips StatusChgInd on JOBS
        // and JOB_ITEM rows.
        for (const char* flag : {"StatusChgInd", "ChangedByScheduler"})
            if (row.FindField(flag)) flags += Shown(row, flag);
        EXPECT_EQ(flags, c.Flags);
        // One row is written even where the flags were NULL or already 0, which shows the update
        // matches on the key alone.
        EXPECT_EQ(JobForm->ChangeFlagsSql->RowsAffected(), c.Written);
    }
}

TEST_F(JobFormDmodTest, ProductAndDepartmentEstimateLookups) {
    Exec("insert into WO_PRODUCTS values (5, 1, 3, 4);"
         "insert into DEPT_EST (WoNbr, DeptRef, EstHrs) values (1, 10, 2.5), (1, 20, 1),"
         " (1, 20, 2);");
    JobForm->SelectWoProduct(5);
    EXPECT_EQ(Shown(*JobForm->CommonSql, "MakeQty"), "4");
    JobForm->SelectWoProduct(6);
    EXPECT_TRUE(JobForm->CommonSql->IsEmpty());

    // SelectDeptEstimate returns true only when exactly one row matches. Department 10 has one
    // row, 20 has two and 30 has none.
    EXPECT_TRUE(JobForm->SelectDeptEstimate(1, 10));
    EXPECT_EQ(JobForm->CommonSql->FieldByName("EstHrs")->AsFloat(), 2.5);
    EXPECT_FALSE(JobForm->SelectDeptEstimate(1, 20)) << "two rows";
    EXPECT_FALSE(JobForm->SelectDeptEstimate(1, 30)) << "no row";
}

// GetLastProgressBillingNbr returns the billing number that holds the job's highest application
// number. It returns -99 when two rows share that highest number, when the only application is 0,
// or when the job has no billing.
TEST_F(JobFormDmodTest, LastProgressBilling) {
    Exec("insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values"
         " (1, 10, 1), (2, 10, 2)," // latest application 2
         " (3, 20, 4), (4, 20, 4)," // latest application shared by two rows
         " (5, 30, 0);");           // only application 0
    const struct {
        int JobNbr;
        int Expected;
    } cases[] = {{10, 2}, {20, -99}, {30, -99}, {40, -99}};
    for (const auto& c : cases)
        EXPECT_EQ(JobForm->GetLastProgressBillingNbr(c.JobNbr), c.Expected) << "job " << c.JobNbr;
}

TEST_F(JobFormDmodTest, BillingTotals) {
    Exec("insert into BILLING (BillingNbr, JobNbr, InvoiceNbr, TotalPrice, PostedInd) values"
         " (1, 10, 100, 250.5, 1), (2, 10, NULL, 1000, 1), (3, 10, 101, 1000, 0),"
         " (4, 10, 102, 49.5, 1);"
         "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr)"
         " values (7, 10, 1);"
         "insert into PROG_BILL_ITEM values (7, 10.25), (7, 5), (8, 99);");
    double total = -1;
    // Only rows that have an invoice number and are posted count: 250.5 + 49.5 = 300. Row 2 has no
    // invoice and row 3 is unposted.
    JobForm->GetJobInvoicedTotal(10, total);
    EXPECT_DOUBLE_EQ(total, 300);
    // A job with no rows still overwrites the out value, here with 0.
    JobForm->GetJobInvoicedTotal(11, total);
    EXPECT_DOUBLE_EQ(total, 0);

    // Sums the items of billing 7 only, 10.25 + 5 = 15.25, and the item under billing 8 is left
    // out. The job number must also match the billing's job, as the next call shows.
    JobForm->GetProgressBillingStoredTotal(7, 10, total);
    EXPECT_DOUBLE_EQ(total, 15.25);
    JobForm->GetProgressBillingStoredTotal(7, 11, total);
    EXPECT_DOUBLE_EQ(total, 0) << "the billing belongs to another job";
}

// The list's parameter is the job item number. Status 4 reads Released, 0 reads Pending and 10
// reads "Bad Status". Type names come from WO_TYPE, and disposition 3 reads Late.
TEST_F(JobFormDmodTest, WorkOrderListNamesStatusTypeAndDisposition) {
    Exec("insert into WO_TYPE (WorkOrdTypeNbr, WorkOrdType) values (5, 'Install');"
         "insert into WO (WoNbr, JobItemNbr, WorkOrdStatusNbr, WorkOrdTypeNbr, DispNbr) values"
         " (1, 7, 4, 5, 3), (2, 7, 10, -99, 7), (3, 7, 0, 6, 0);");
    TQuery& list = *JobForm->GrpWoListQ;
    list.Params()[0]->SetAsInteger(7);
    const struct {
        int WoNbr;
        const char* Status;
        const char* Type;
        const char* Disp;
    } cases[] = {
        {1, "Released", "Install", "Late"},
        {2, "Bad Status", "", ""}, // type -99: none; disposition 7 unknown
        {3, "Pending", "", ""},    // type 6 is not in the list
    };
    for (const auto& c : cases) {
        Locate(list, "WoNbr", c.WoNbr);
        EXPECT_EQ(Shown(list, "Status"), c.Status) << c.WoNbr;
        EXPECT_EQ(Shown(list, "Type"), c.Type) << c.WoNbr;
        EXPECT_EQ(Shown(list, "Disp"), c.Disp) << c.WoNbr;
    }
}

// The appended condition picks company row 1. These jobs carry no company number, yet every job
// row is expected to show that company as NAME and FNAME joined, "Acme, Bob". Disposition 2 reads
// On Time and 1 reads Ready.
TEST_F(JobFormDmodTest, JobListShowsCompaniesStatusAndType) {
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (1, 'P', 'Acme', 'Bob'),"
         " (2, 'P', 'Shipco', NULL);"
         "insert into JOB_STATUS (JobStatusNbr, JobStatus) values (3, 'Active');"
         "insert into JOB_TYPE (JobTypeNbr, JobType) values (4, 'Retail');"
         "insert into JOBS (JobNbr, JobStatusNbr, JobTypeNbr, DispNbr, ShipToNbr, ShipToPub,"
         " ShipToAddr) values (1, 3, 4, 2, NULL, NULL, '1 Main St'),"
         " (2, NULL, NULL, 1, NULL, NULL, NULL), (3, 9, 8, 1, 2, 'P', NULL);");
    TQuery& list = *JobForm->JobListQ;
    list.SQL()->Add("where C.COMPANY_NBR = 1");
    const struct {
        int JobNbr;
        const char* Disp;
        const char* Status;
        const char* Type;
        const char* ShipTo;
    } cases[] = {
        {1, "On Time", "Active", "Retail", "User Entered"},
        {2, "Ready", "<null>", "<null>", "<null>"},
        {3, "Ready", "", "", "Shipco"}, // numbers without a row give empty names
    };
    for (const auto& c : cases) {
        Locate(list, "JobNbr", c.JobNbr);
        EXPECT_EQ(Shown(list, "Company"), "Acme, Bob");
        EXPECT_EQ(Shown(list, "Disp"), c.Disp) << c.JobNbr;
        EXPECT_EQ(Shown(list, "Status"), c.Status) << c.JobNbr;
        EXPECT_EQ(Shown(list, "Type"), c.Type) << c.JobNbr;
        EXPECT_EQ(Shown(list, "ShipToCompany"), c.ShipTo) << c.JobNbr;
    }
}

// OpType comes from the operation code's category and uom from the MAINT_REF row matching UomRef.
// A set RtNotes makes Notes true, and material notes drive NoteChk the same way.
TEST_F(JobFormDmodTest, LabourAndMaterialLines) {
    Exec("insert into MAINT_REF values (1, 3, 'Each'), (0, 4, 'Only a status');"
         "insert into DEPT values (10, 'Shop', 1);"
         "insert into OPCODE values (1, 'CUT', 'Cutting', 10, 1), (2, 'XX', 'Other', 10, 5);"
         "insert into OPERATION (OpItemNbr, WoNbr, OpCdNbr, Seq, RtNotes, UomRef) values"
         " (1, 7, 1, 1, 'note', 3), (2, 7, 2, 2, NULL, NULL);"
         "insert into INVENTORY_ITEM (InvNbr, Code) values (40, 'BOLT');"
         "insert into WO_MAT values (1, 7, 40, 4, NULL), (2, 7, NULL, NULL, 'note');");
    TQuery& labour = *JobForm->WoLaborQ;
    labour.Params()[0]->SetAsInteger(7);
    Locate(labour, "OpItemNbr", 1);
    EXPECT_EQ(Shown(labour, "OpType"), "Direct");
    EXPECT_EQ(Shown(labour, "uom"), "Each");
    EXPECT_TRUE(labour.FieldByName("Notes")->AsBoolean());
    Locate(labour, "OpItemNbr", 2);
    // A category outside the table gives a null OpType, while the NULL UomRef gives an empty uom.
    EXPECT_EQ(Shown(labour, "OpType"), "<null>");
    EXPECT_EQ(Shown(labour, "uom"), "");
    EXPECT_FALSE(labour.FieldByName("Notes")->AsBoolean());

    TQuery& material = *JobForm->MatItemsQ;
    material.SQL()->Add("where M.WoNbr = 7");
    Locate(material, "WoMatNbr", 1);
    EXPECT_EQ(Shown(material, "Code"), "BOLT");
    EXPECT_EQ(Shown(material, "EstUom"), "") << "a unit of another type is no unit";
    EXPECT_FALSE(material.FieldByName("NoteChk")->AsBoolean());
    Locate(material, "WoMatNbr", 2);
    EXPECT_EQ(Shown(material, "Code"), "");
    EXPECT_TRUE(material.FieldByName("NoteChk")->AsBoolean());
}

TEST_F(JobFormDmodTest, UnitReferencesOutsideTheSixteenBitRangeNameNoUnit) {
    // Unit references are 16-bit; the columns hold any integer, and 65537 or
    // -65535 cut to 16 bits would name unit 1.
    Exec("insert into MAINT_REF values (1, 1, 'Box');"
         "insert into DEPT values (10, 'Shop', 1);"
         "insert into OPCODE values (1, 'CUT', 'Cutting', 10, 1);"
         "insert into OPERATION (OpItemNbr, WoNbr, OpCdNbr, Seq) values (1, 7, 1, 1);"
         "insert into WO_MAT (WoMatNbr, WoNbr) values (1, 7);");
    TQuery& labour = *JobForm->WoLaborQ;
    labour.Params()[0]->SetAsInteger(7);
    TQuery& material = *JobForm->MatItemsQ;
    material.SQL()->Add("where M.WoNbr = 7");
    const struct {
        int UomRef;
        const char* Unit;
    } cases[] = {{1, "Box"}, {65537, ""}, {-65535, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UomRef);
        const std::string ref = std::to_string(c.UomRef);
        // Both tables are updated to the same reference, and both queries are closed so that
        // Locate sees the new values instead of a stale open result.
        Exec("update OPERATION set UomRef = " + ref + "; update WO_MAT set EstUomRef = " + ref);
        labour.Close();
        Locate(labour, "OpItemNbr", 1);
        EXPECT_EQ(Shown(labour, "uom"), c.Unit);
        material.Close();
        Locate(material, "WoMatNbr", 1);
        EXPECT_EQ(Shown(material, "EstUom"), c.Unit);
    }
}

// Type 1 reads Freight and type 3 reads null. With the default date preference the stored
// '2024/03/07' shows day first, and a NULL date shows empty.
TEST_F(JobFormDmodTest, OtherCostsTypeAndDayFirstDate) {
    Exec("insert into JOB_ITEM_OTH_COST values (1, 5, 1, '2024/03/07'), (2, 5, 3, NULL);");
    TQuery& costs = *JobForm->OthCostQ;
    costs.Open();
    Locate(costs, "OthCostNbr", 1);
    EXPECT_EQ(Shown(costs, "Stype"), "Freight");
    EXPECT_EQ(Shown(costs, "ShortDate"), "07/03/24");
    Locate(costs, "OthCostNbr", 2);
    EXPECT_EQ(Shown(costs, "Stype"), "<null>");
    EXPECT_EQ(Shown(costs, "ShortDate"), "");
}

TEST_F(JobFormDmodTest, AssignmentsNameTheAssigner) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (1, 'Ann', 'Lee'),"
         " (2, 'Bo', 'Ray');"
         "insert into ASSIGNMENT values (7, 10, 1, NULL, 50, 2), (7, 10, 2, NULL, 50, 99);");
    TQuery& assigned = *JobForm->EmpAssignQ;
    assigned.Params()[0]->SetAsInteger(7);
    assigned.Params()[1]->SetAsInteger(10);
    Locate(assigned, "EmpNbr", 1);
    EXPECT_EQ(Shown(assigned, "Name"), "Ann Lee");
    EXPECT_EQ(Shown(assigned, "AssignByName"), "Bo Ray");
    Locate(assigned, "EmpNbr", 2);
    // Employee 99 has no row, so the assigner's name reads as a single space, not an empty string.
    EXPECT_EQ(Shown(assigned, "AssignByName"), " ") << "an assigner without a row";
}

// OpCdCount counts TEMPLATE_OPCODE_ITEM rows for each DeptToken: token 100 has two and token 101
// has one.
TEST_F(JobFormDmodTest, TemplateDepartmentsCountTheirOperationCodes) {
    Exec("insert into DEPT values (10, 'Shop', 1), (20, 'Paint', 2);"
         "insert into DEPT_TEMPLATE values (1, 'Standard');"
         "insert into TEMPLATE_DEPT_ITEM values (100, 1, 10), (101, 1, 20);"
         "insert into TEMPLATE_OPCODE_ITEM values (100, 1), (100, 2), (101, 3);");
    // The master has to be open first, since the items query takes the template number from the
    // master's current row.
    JobForm->ListDeptTemplQ->Open();
    TQuery& items = *JobForm->ListDeptTmpItemsQ;
    items.Open(); // takes the template number from its master's row
    Locate(items, "DeptToken", 100);
    EXPECT_EQ(items.FieldByName("OpCdCount")->AsInteger(), 2);
    Locate(items, "DeptToken", 101);
    EXPECT_EQ(items.FieldByName("OpCdCount")->AsInteger(), 1);
}

TEST_F(JobFormDmodTest, ProgressBillingListNames) {
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (1, 'P', 'Acme', NULL);"
         "insert into SHIPVIA values (2, 'Truck');"
         "insert into JOBS (JobNbr, JobStatusNbr, JobTypeNbr, ShipViaNbr) values (1, NULL, NULL,"
         " 2), (2, 5, NULL, NULL);"
         "insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, InvoiceNbr) values (1, 1, 9),"
         " (2, 2, 9);");
    TQuery& billings = *JobForm->ProgBillingQ;
    // The appended text starts with "and", so it extends a condition already present in the
    // query's SQL.
    billings.SQL()->Add("and PB.JobNbr = J.JobNbr");
    Locate(billings, "ProgressBillingNbr", 1);
    EXPECT_EQ(Shown(billings, "Company"), "Acme");
    // Job 1's NULL status and job 2's status 5, which has no row, both read as an empty string.
    EXPECT_EQ(Shown(billings, "Status"), "");
    EXPECT_EQ(Shown(billings, "ShipVia"), "Truck");
    Locate(billings, "ProgressBillingNbr", 2);
    EXPECT_EQ(Shown(billings, "Status"), "") << "status 5 has no row";
    EXPECT_EQ(Shown(billings, "ShipVia"), "");
}

// Every entry of each label array must be non-null and non-empty. The generic lambda takes any
// range of C strings.
TEST(JobFormLabels, EveryEntryIsFilledIn) {
    auto filled = [](const auto& Labels) {
        return std::all_of(Labels.begin(), Labels.end(),
                           [](const char* Label) { return Label && *Label; });
    };
    EXPECT_TRUE(filled(TransmittalTypeLabels));
    EXPECT_TRUE(filled(TransmittalReasonLabels));
    EXPECT_TRUE(filled(RfiStatusLabels));
    EXPECT_TRUE(filled(RfiReasonLabels));
    EXPECT_TRUE(filled(CostImpactLabels));
    EXPECT_TRUE(filled(ScheduleImpactLabels));
    EXPECT_STREQ(TransmittalReasonLabels[7], "On Loan - Please Return Prints");
}

} // namespace

// The job-form data module seen through its alert lookups, billing totals and
// list queries on a real shop database.

namespace {

// Runs the same module on the ShopModulesTest database. Each test here queries the module directly
// instead of going through a helper that reopens it.
class JobFormDmodQueries : public ShopModulesTest {
protected:
    void SetUp() override {
        ShopModulesTest::SetUp();
        JobForm = Modules.JobForm;
    }
    // Closes first so the changed SQL takes effect on the next Open, then opens at once. Appended
    // lines add up in the query, so each query gets one Append per test.
    static void Append(TQuery* Q, const char* Line) {
        Q->Close();
        Q->SQL()->Add(Line);
        Q->Open();
    }
    // One integer read on the test's own connection.
    int Scalar(const std::string& Sql) {
        // The probe is a query of its own, apart from the module's queries, so it reads the table
        // as the module left it.
        TQuery probe(Owner);
        probe.SetDatabaseName(ShopDatabaseName);
        probe.SQL()->Add(Sql.c_str());
        probe.Open();
        return probe.Fields()[0]->AsInteger();
    }
    TJobFormDmod* JobForm = nullptr;
};

TEST_F(JobFormDmodQueries, LookupsResetTheChangeFlagsOfTheirRowOnly) {
    Exec("insert into JOBS (JobNbr, JobId, ChangedByScheduler) values (40, 'J1', 1), (41, 'J2', 1)");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr, ChangedByScheduler) values (50, 40, 1), (51, 40, 1)");
    Exec("insert into WO (WoNbr, JobNbr, StatusChgInd, ChangedByScheduler) values (60, 40, 1, 1), (61, 40, 1, 1)");
    struct Case {
        const char* What;
        std::function<void()> Select;
        // Flags is a select list plus its FROM. For WO the two flags are added, so 0 means both
        // are cleared and a value above 0 means the neighbour Nbr + 1 kept at least one.
        const char* Flags;  // the flags of the selected row and of its neighbour
        const char* Key;
        int Nbr;
    };
    const std::vector<Case> Cases = {
        {"job", [&] { JobForm->SelectJob(40); }, "ChangedByScheduler from JOBS", "JobNbr", 40},
        {"item", [&] { JobForm->SelectJobItem(50); }, "ChangedByScheduler from JOB_ITEM", "JobItemNbr", 50},
        {"wo", [&] { JobForm->SelectWorkOrder(60); }, "StatusChgInd + ChangedByScheduler from WO", "WoNbr", 60},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.What);
        c.Select();
        auto* q = JobForm->CommonSql;
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(q->FieldByName(c.Key)->AsInteger(), c.Nbr);
        EXPECT_EQ(q->FieldByName("ChangedByScheduler")->AsInteger(), 0);
        const std::string flags = std::string("select ") + c.Flags + " where " + c.Key + " = ";
        EXPECT_EQ(Scalar(flags + std::to_string(c.Nbr)), 0);
        EXPECT_GT(Scalar(flags + std::to_string(c.Nbr + 1)), 0);
    }
    // The last lookup in the loop was the work order, so CommonSql still has a StatusChgInd field
    // to check.
    EXPECT_EQ(JobForm->CommonSql->FieldByName("StatusChgInd")->AsInteger(), 0);

    JobForm->SelectWorkOrder(99);
    EXPECT_TRUE(JobForm->CommonSql->Active());
    EXPECT_EQ(JobForm->CommonSql->RecordCount(), 0);
    EXPECT_TRUE(JobForm->CommonSql->FieldByName("WoNbr")->IsNull());
    JobForm->SelectJob(99);
    EXPECT_EQ(JobForm->CommonSql->RecordCount(), 0);

    Exec("insert into WO_PRODUCTS (WoProductNbr, WoNbr, MakeQty) values (70, 60, 5)");
    JobForm->SelectWoProduct(70);
    EXPECT_EQ(JobForm->CommonSql->FieldByName("MakeQty")->AsInteger(), 5);

    Exec("insert into DEPT_EST (WoNbr, DeptRef, EstHrs) values (60, 1, 3), (60, 2, 1), (60, 2, 2)");
    struct Est {
        int Dept;
        bool Found;
    };
    for (const Est& e : std::vector<Est>{{1, true}, {2, false}, {3, false}}) {
        SCOPED_TRACE(e.Dept);
        EXPECT_EQ(JobForm->SelectDeptEstimate(60, e.Dept), e.Found);
    }
    // The loop's last call was for department 3, which matched nothing, so department 1 is
    // selected again before its hours are read.
    JobForm->SelectDeptEstimate(60, 1);
    EXPECT_DOUBLE_EQ(JobForm->CommonSql->FieldByName("EstHrs")->AsFloat(), 3);
}

TEST_F(JobFormDmodQueries, BillingTotals) {
    Exec("insert into BILLING (BillingNbr, JobNbr, InvoiceNbr, TotalPrice, PostedInd) values"
         " (1, 40, 100, 10.5, 1), (2, 40, NULL, 20, 1), (3, 40, 101, 40, 0), (4, 40, 102, 1.25, 1)");
    struct Inv {
        int Job;
        double Total;
    };
    // Job 40 totals 10.5 + 1.25 = 11.75. Row 2 has no invoice and row 3 is unposted, while job 41
    // has no rows and gets 0.
    for (const Inv& c : std::vector<Inv>{{40, 11.75}, {41, 0}}) {
        SCOPED_TRACE(c.Job);
        double total = -1;
        JobForm->GetJobInvoicedTotal(c.Job, total);
        EXPECT_DOUBLE_EQ(total, c.Total);
    }

    Exec("insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, ApplicationNbr) values"
         " (1, 40, 1), (2, 40, 2), (3, 41, 3), (4, 41, 3), (5, 42, 0), (6, 43, NULL)");
    struct Last {
        int Job, Nbr;
    };
    // A NULL application number (job 43) gives -99 like application 0 and a shared highest number,
    // and so does a job with no billing (44).
    for (const Last& c : std::vector<Last>{{40, 2}, {41, -99}, {42, -99}, {43, -99}, {44, -99}}) {
        SCOPED_TRACE(c.Job);
        EXPECT_EQ(JobForm->GetLastProgressBillingNbr(c.Job), c.Nbr);
    }

    Exec("insert into PROG_BILL_ITEM (ProgressBillingNbr, TotComplStoredAmt) values (2, 5), (2, 2.5), (1, 100)");
    struct Stored {
        int Billing, Job;
        double Total;
    };
    // Billing 2 sums 5 + 2.5 = 7.5 for its own job 40. The same billing under job 41 gives 0, and
    // billing 5, which has no items, gives 0.
    for (const Stored& c : std::vector<Stored>{{2, 40, 7.5}, {2, 41, 0}, {5, 42, 0}}) {
        SCOPED_TRACE(c.Billing);
        double total = -1;
        JobForm->GetProgressBillingStoredTotal(c.Billing, c.Job, total);
        EXPECT_DOUBLE_EQ(total, c.Total);
    }
}

TEST_F(JobFormDmodQueries, WorkOrderAndJobListTexts) {
    Exec("insert into WO_TYPE (WorkOrdTypeNbr, WorkOrdType) values (1, 'Fab'), (2, 'Assembly')");
    Exec("insert into WO (WoNbr, JobItemNbr, WorkOrdStatusNbr, WorkOrdTypeNbr, DispNbr) values"
         " (1, 50, 0, 2, 3), (2, 50, 9, -99, 99), (3, 50, 42, 7, NULL)");
    // The list is read in order with Next, and the expectations assume the rows come back as WoNbr
    // 1, 2 and 3. Status 9 reads Paid and 42 reads Bad Status, while disposition 99 or NULL and
    // type -99 or 7 read empty.
    JobForm->GrpWoListQ->ParamByName("a")->SetAsInteger(50);
    JobForm->GrpWoListQ->Open();
    struct Wo {
        const char *Status, *Type, *Disp;
    };
    auto* g = JobForm->GrpWoListQ;
    ASSERT_EQ(g->RecordCount(), 3);
    for (const Wo& w : std::vector<Wo>{{"Pending", "Assembly", "Late"}, {"Paid", "", ""}, {"Bad Status", "", ""}}) {
        SCOPED_TRACE(g->FieldByName("WoNbr")->AsInteger());
        EXPECT_EQ(Text(g, "Status"), w.Status);
        EXPECT_EQ(Text(g, "Type"), w.Type);
        EXPECT_EQ(Text(g, "Disp"), w.Disp);
        g->Next();
    }

    Exec("insert into JOB_STATUS (JobStatusNbr, JobStatus) values (1, 'Open')");
    Exec("insert into JOB_TYPE (JobTypeNbr, JobType) values (1, 'Repair')");
    Exec("insert into SHIPVIA (ShipViaNbr, ShipVia) values (1, 'Truck')");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (5, 'P', 'Acme', NULL), (6, 'P', 'Best', 'Bob')");
    Exec("insert into JOBS (JobNbr, CompanyNbr, CompanyPub, JobStatusNbr, JobTypeNbr, DispNbr, ShipToNbr,"
         " ShipToPub, ShipToAddr, ShipViaNbr) values"
         " (40, 5, 'P', 1, 1, 2, NULL, NULL, 'Dock 4', 1),"
         " (41, 6, 'P', NULL, NULL, NULL, 6, 'P', NULL, NULL),"
         " (42, 5, 'P', 9, 9, NULL, NULL, NULL, NULL, 9)");
    // The order by JobNbr makes the rows come back as jobs 40, 41 and 42, matching the
    // expectations below.
    Append(JobForm->JobListQ, " where J.CompanyNbr = C.COMPANY_NBR and J.CompanyPub = C.PUB order by JobNbr");
    struct Job {
        const char *Company, *Disp, *Status, *Type, *ShipTo;
        bool StatusNull, ShipToNull;
    };
    auto* j = JobForm->JobListQ;
    ASSERT_EQ(j->RecordCount(), 3);
    // Job 41's NULL status is null but reads as empty text, and its ship-to number 6 names company
    // 6. Job 42's status 9 has no row, so it reads empty and is not null. Job 42's NULL ship-to
    // number and NULL address leave ShipToCompany null.
    for (const Job& r : std::vector<Job>{{"Acme", "On Time", "Open", "Repair", "User Entered", false, false},
                                         {"Best, Bob", "", "", "", "Best, Bob", true, false},
                                         {"Acme", "", "", "", "", false, true}}) {
        SCOPED_TRACE(j->FieldByName("JobNbr")->AsInteger());
        EXPECT_EQ(Text(j, "Company"), r.Company);
        EXPECT_EQ(Text(j, "Disp"), r.Disp);
        EXPECT_EQ(Text(j, "Status"), r.Status);
        EXPECT_EQ(j->FieldByName("Status")->IsNull(), r.StatusNull);
        EXPECT_EQ(Text(j, "Type"), r.Type);
        EXPECT_EQ(Text(j, "ShipToCompany"), r.ShipTo);
        EXPECT_EQ(j->FieldByName("ShipToCompany")->IsNull(), r.ShipToNull);
        j->Next();
    }

    Exec("insert into PROGRESS_BILLING (ProgressBillingNbr, JobNbr, InvoiceNbr) values (1, 40, 7), (2, 41, 8), (3, 42, NULL)");
    Append(JobForm->ProgBillingQ, " and PB.JobNbr = J.JobNbr and J.CompanyNbr = C.COMPANY_NBR"
                                  " and J.CompanyPub = C.PUB order by PB.JobNbr");
    auto* p = JobForm->ProgBillingQ;
    // Only two rows come back, so billing 3, whose invoice number is NULL, is not listed.
    ASSERT_EQ(p->RecordCount(), 2);
    EXPECT_EQ(Text(p, "Company"), "Acme");
    EXPECT_EQ(Text(p, "Status"), "Open");
    EXPECT_EQ(Text(p, "Type"), "Repair");
    EXPECT_EQ(Text(p, "ShipVia"), "Truck");
    p->Next();
    EXPECT_EQ(Text(p, "Company"), "Best, Bob");
    EXPECT_EQ(Text(p, "Status"), "");
    EXPECT_EQ(Text(p, "ShipVia"), "");
}

TEST_F(JobFormDmodQueries, OperationMaterialCostAndAssignmentTexts) {
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each')");
    Exec("insert into DEPT (DeptNbr, Name) values (1, 'Weld')");
    Exec("insert into OPCODE (OpCdNbr, OpCode, DeptNbr, OpCdCat) values (1, 'A', 1, 0), (2, 'B', 1, 1),"
         " (3, 'C', 1, 2), (4, 'D', 1, 5)");
    Exec("insert into OPERATION (OpItemNbr, WoNbr, OpCdNbr, Seq, RtNotes, UomRef) values"
         " (1, 60, 1, 1, 'n', 3), (2, 60, 2, 2, NULL, NULL), (3, 60, 3, 3, NULL, 8), (4, 60, 4, 4, NULL, NULL)");
    JobForm->WoLaborQ->ParamByName("a")->SetAsInteger(60);
    JobForm->WoLaborQ->Open();
    struct Op {
        const char *Type, *Uom;
        bool Notes;
    };
    auto* l = JobForm->WoLaborQ;
    ASSERT_EQ(l->RecordCount(), 4);
    // Categories 0, 1 and 2 read Setup, Direct and Indirect, and 5 reads empty. UomRef 8 has no
    // MAINT_REF row, so uom is empty, and Notes is true only for the operation with RtNotes.
    for (const Op& o : std::vector<Op>{{"Setup", "Each", true}, {"Direct", "", false}, {"Indirect", "", false}, {"", "", false}}) {
        SCOPED_TRACE(l->FieldByName("Seq")->AsInteger());
        EXPECT_EQ(Text(l, "OpType"), o.Type);
        EXPECT_EQ(Text(l, "uom"), o.Uom);
        EXPECT_EQ(l->FieldByName("Notes")->AsBoolean(), o.Notes);
        l->Next();
    }

    Exec("insert into INVENTORY_ITEM (InvNbr, Code) values (9, 'BOLT')");
    Exec("insert into WO_MAT (WoMatNbr, WoNbr, InvNbr, EstUomRef, Notes) values (1, 60, 9, 3, 'n'), (2, 60, NULL, NULL, NULL)");
    Append(JobForm->MatItemsQ, "where WoNbr = 60 order by WoMatNbr");
    auto* m = JobForm->MatItemsQ;
    EXPECT_EQ(Text(m, "Code"), "BOLT");
    EXPECT_EQ(Text(m, "EstUom"), "Each");
    EXPECT_TRUE(m->FieldByName("NoteChk")->AsBoolean());
    m->Next();
    EXPECT_EQ(Text(m, "Code"), "");
    EXPECT_EQ(Text(m, "EstUom"), "");
    EXPECT_FALSE(m->FieldByName("NoteChk")->AsBoolean());

    Exec("insert into JOB_ITEM_OTH_COST (OthCostNbr, JobItemNbr, Type, OthCostDt) values"
         " (1, 50, 0, '2006/11/16'), (2, 50, 1, NULL), (3, 50, 2, NULL), (4, 50, 3, NULL)");
    // Types 0 to 2 read Travel, Freight and Misc, and 3 reads empty. The loop starts on the first
    // row, so the date and the first type are read from the same record.
    Append(JobForm->OthCostQ, "where JobItemNbr = 50 order by OthCostNbr");
    auto* o = JobForm->OthCostQ;
    EXPECT_EQ(Text(o, "ShortDate"), "16/11/06");
    for (const char* type : {"Travel", "Freight", "Misc", ""}) {
        EXPECT_EQ(Text(o, "Stype"), type);
        o->Next();
    }
    // ShortDate follows DatePreference when the rows are read, so the query must be reopened for
    // the month-first form 11/16/06 to show.
    JobForm->DatePreference = 1;
    o->Close();
    o->Open();
    EXPECT_EQ(Text(o, "ShortDate"), "11/16/06");

    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee'), (8, 'Bo', 'Ma')");
    // Assigner 99 has no EMPLOYEE row, so the second assignment's AssignByName reads as a single
    // space.
    Exec("insert into ASSIGNMENT (WoNbr, DeptRef, EmpNbr, AssignBy) values (60, 1, 7, 8), (60, 1, 8, 99)");
    JobForm->EmpAssignQ->ParamByName("a")->SetAsInteger(60);
    JobForm->EmpAssignQ->ParamByName("b")->SetAsInteger(1);
    JobForm->EmpAssignQ->Open();
    auto* a = JobForm->EmpAssignQ;
    EXPECT_EQ(Text(a, "Name"), "Ann Lee");
    EXPECT_EQ(Text(a, "AssignByName"), "Bo Ma");
    a->Next();
    EXPECT_EQ(Text(a, "Name"), "Bo Ma");
    EXPECT_EQ(Text(a, "AssignByName"), " ");

    Exec("insert into DEPT_TEMPLATE (DeptTemplNbr, DeptTemplName) values (1, 'T')");
    Exec("insert into TEMPLATE_DEPT_ITEM (DeptToken, DeptTemplNbr, DeptRef) values (11, 1, 1)");
    // Token 12 has an operation code but no TEMPLATE_DEPT_ITEM row, so only token 11 is listed,
    // with its two codes counted.
    Exec("insert into TEMPLATE_OPCODE_ITEM (DeptToken, OpCdNbr) values (11, 1), (11, 2), (12, 3)");
    JobForm->ListDeptTemplQ->Open();
    JobForm->ListDeptTmpItemsQ->Open();
    ASSERT_EQ(JobForm->ListDeptTmpItemsQ->RecordCount(), 1);
    EXPECT_EQ(JobForm->ListDeptTmpItemsQ->FieldByName("OpCdCount")->AsInteger(), 2);
}

TEST_F(JobFormDmodQueries, ContactListShowsLastAndFirstName) {
    Exec("insert into CONTACT (CONTACT_NBR, PUB, LAST_NAME, FIRST_NAME, COMPANY_NBR, COMPANY_PUB) values"
         " (1, 'P', 'Lee', 'Ann', 5, 'P')");
    // Parameter a is the company number and b its PUB. The one contact reads as last name, comma,
    // first name.
    JobForm->ContactListQ->ParamByName("a")->SetAsInteger(5);
    JobForm->ContactListQ->ParamByName("b")->SetAsString("P");
    JobForm->ContactListQ->Open();
    ASSERT_EQ(JobForm->ContactListQ->RecordCount(), 1);
    EXPECT_EQ(Text(JobForm->ContactListQ, "LastFirst"), "Lee, Ann");
}

} // namespace
