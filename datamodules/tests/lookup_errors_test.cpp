// The lookups the alert processor makes through the shop data modules pass a
// database error to their caller instead of leaving an empty row that reads
// like "not found".
#include "datamodules/DmodEmp.h"
#include "datamodules/DmodInventory.h"
#include "datamodules/DmodJobForm.h"
#include "datamodules/DmodPo.h"
#include "datamodules/DmodVelm.h"
#include "datamodules/ShopDataModules.h"
#include "ShopModuleTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// For each of twelve lookups, the test renames the table that lookup reads to GONE, runs the
// lookup, and expects the message caught by MessageOf<Exception> to contain the table's name. It
// then renames the table back before the next case. Modules, Exec and MessageOf come from
// ShopModulesTest.
class AlertLookupErrors : public ShopModulesTest {};

TEST_F(AlertLookupErrors, AMissingTableRaisesNamingTheStatement) {
    TShopDataModules& m = Modules;
    // Pairs the name the lookup's error must mention with a call that makes the lookup read that
    // table.
    struct Case {
        const char* Table;
        std::function<void()> Lookup;
    };
    const std::vector<Case> Cases = {
        {"EMPLOYEE", [&] { m.Emp->SelectEmployee(1); }},
        {"INVENTORY_ITEM", [&] { m.Inventory->SelectInventoryItem(1); }},
        {"INV_CONV", [&] { m.Inventory->SelectInvConv(1); }},
        {"PURCHASE_ORDER", [&] { m.Po->SelectPurchaseOrder(1); }},
        {"PO_ITEM", [&] { m.Po->GetPoItemPoNbr(1); }},
        {"PO_ITEM_JOB", [&] { m.Po->OpenPoWorkOrders(1); }},
        {"JOBS", [&] { m.JobForm->SelectJob(1); }},
        {"WO", [&] { m.JobForm->SelectWorkOrder(1); }},
        {"DEPT_EST", [&] { m.JobForm->SelectDeptEstimate(1, 1); }},
        {"PROGRESS_BILLING", [&] { m.JobForm->GetLastProgressBillingNbr(1); }},
        {"COMPANY", [&] { m.Velm->SelectCompany(1, "P"); }},
        {"MAINT_REF", [&] { m.Velm->GetUomName(1); }},
    };
    for (const Case& c : Cases) {
        // Tags any failure with the table name, so a failing case among the twelve can be told
        // apart.
        SCOPED_TRACE(c.Table);
        // Renaming keeps the table's rows, so the rename back restores it unchanged.
        Exec(std::string("alter table ") + c.Table + " rename to GONE");
        const std::string message = MessageOf<Exception>(c.Lookup);
        // On failure the whole message is printed, to show what the error named instead.
        EXPECT_NE(message.find(c.Table), std::string::npos) << message;
        // EXPECT_NE does not stop the loop on failure, so this restore still runs and the later
        // cases find their tables.
        Exec(std::string("alter table GONE rename to ") + c.Table);
    }
}

} // namespace
