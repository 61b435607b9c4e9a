// The job-form data module's lookups by key and its billing totals.
#include "datamodules/DmodJobForm.h"

#include "platform/data/Query.h"

void TJobFormDmod::SelectJob(int JobNbr) {
    ExecLookup(*ChangeFlagsSql, {"Update JOBS set ChangedByScheduler = 0 where JobNbr = :a"},
               {JobNbr});
    // The select runs after the update, so the row it reads already carries the reset flags.
    OpenLookup(*CommonSql, {"Select * from JOBS where JobNbr = :a"}, {JobNbr});
}

void TJobFormDmod::SelectJobItem(int JobItemNbr) {
    ExecLookup(*ChangeFlagsSql,
               {"Update JOB_ITEM set ChangedByScheduler = 0 where JobItemNbr = :a"}, {JobItemNbr});
    OpenLookup(*CommonSql, {"Select * from JOB_ITEM where JobItemNbr = :a"}, {JobItemNbr});
}

void TJobFormDmod::SelectWorkOrder(int WoNbr) {
    ExecLookup(*ChangeFlagsSql,
               {"Update WO set StatusChgInd = 0,ChangedByScheduler = 0 where WoNbr = :a"}, {WoNbr});
    OpenLookup(*CommonSql, {"Select * from WO where WoNbr = :a"}, {WoNbr});
}

// Products have no change flags, so nothing is reset before the select.
void TJobFormDmod::SelectWoProduct(int WoProductNbr) {
    OpenLookup(*CommonSql, {"Select * from WO_PRODUCTS where WoProductNbr = :a"}, {WoProductNbr});
}

bool TJobFormDmod::SelectDeptEstimate(int WoNbr, int DeptRef) {
    OpenLookup(*CommonSql, {"Select * from DEPT_EST where WoNbr = :a and DeptRef = :b"},
               {WoNbr, DeptRef});
    // With zero or several matching rows the result is false, but CommonSql stays open on whatever
    // rows were found.
    return CommonSql->RecordCount() == 1;
}

void TJobFormDmod::GetJobInvoicedTotal(int JobNbr, double& Total) {
    OpenLookup(*CommonSql4,
               {"select sum(TotalPrice) from BILLING where JobNbr = :a and InvoiceNbr is not NULL "
                "and PostedInd = 1"},
               {JobNbr});
    // A SUM over no rows is NULL, and FirstColumnAsDouble turns it into the total of 0.
    Total = FirstColumnAsDouble(*CommonSql4);
}

int TJobFormDmod::GetLastProgressBillingNbr(int JobNbr) {
    OpenLookup(*CommonSql4,
               {"Select ProgressBillingNbr,ApplicationNbr from PROGRESS_BILLING where JobNbr = :a ",
                " and ApplicationNbr in (Select max(ApplicationNbr) from Progress_BILLING where "
                "JobNbr = :a)"},
               {JobNbr});
    // An ApplicationNbr of 0 also gives -99, even when it is the only row.
    if (CommonSql4->RecordCount() != 1 ||
        CommonSql4->FieldByName("ApplicationNbr")->AsInteger() == 0)
        return -99;
    return CommonSql4->FieldByName("ProgressBillingNbr")->AsInteger();
}

void TJobFormDmod::GetProgressBillingStoredTotal(int ProgressBillingNbr, int JobNbr,
                                                 double& Total) {
    OpenLookup(*CommonSql4,
               {"select sum(TotComplStoredAmt) from progress_billing PB,prog_bill_item PI ",
                "where JobNbr = :a and PB.ProgressBillingNbr = :b and PB.ProgressBillingNbr = "
                "PI.ProgressBillingNbr"},
               {JobNbr, ProgressBillingNbr});
    Total = FirstColumnAsDouble(*CommonSql4);
}
