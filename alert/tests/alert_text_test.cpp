/*
 * Checks how an alert's message text is built from its catalogue template and the shop records its
 * transaction names, and how purchase-order alerts find the jobs or work orders of their
 * recipient. Each fixture seeds shop tables in SetUp through Exec, then builds AlertTransaction
 * values with every key filled so that each template token has a record to resolve against.
 * ExpandAlertText writes the composed text into the transaction's MessageText, while
 * AlertTokenValue and DaysAwayText are checked token by token. FindPoOwner fills the owner lists
 * that CreateAlert then fans out inside a unit of work, and the rows are read back through
 * History. Failing lookups are checked by their exact exception message.
 */
#include "EngineTest.h"
#include "alert/AlertText.h"
#include "platform/rtl/Exceptions.h"

#include "EngineTest.h"

#include "alert/AlertCreation.h"
#include "alert/DateAlerts.h"
#include "platform/rtl/DateTime.h"
namespace {

// The shop rows every token of the catalogue can name.
const char* const ShopRows =
    "insert into EMPLOYEE (EmpNbr, Fname, Lname, DeptNbr) values (7, 'Ann', 'Lee', 3), "
    "(8, 'Bob', 'Ray', 4), (0, 'System', 'User', NULL);"
    "insert into JOBS (JobNbr, JobId, JobDescr, PercentBudget, PercentComp) values "
    "(10, 'J-100', 'Tower', 60, 40), (11, 'J-110', 'Annex', 0, 0);"
    "insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr, PercentBudget, PercentComp) "
    "values (20, 10, '2', 'Lobby', 55, 50);"
    "insert into WO (WoNbr, JobNbr, JobItemNbr, PercentBudget, PercentComp) values "
    "(30, 10, 20, 70, 65);"
    "insert into INVENTORY_ITEM (InvNbr, Code, Descr) values (70, 'INV-1', 'Bolt');"
    "insert into PO_ITEM (PoItemNbr, PoNbr, Descr) values (80, 40, 'Steel beam');";

// Fills every key and argument so each template token resolves. Keys 10, 20 and 30 match the
// seeded job, job item and work order, and 70 and 80 match the inventory item and order item. The
// numbers 40, 50 and 60 show up in the texts only as numbers. EmpNbr 7 is Ann Lee and the
// generating employee 8 is Bob Ray. Arg1 "3" is read as a day count by the date templates, giving
// "3 days away". TransType 1 picks the first custom text of alerts that have them.
AlertTransaction FixtureTransaction(int AlertId) {
    AlertTransaction alert;
    alert.AlertNbr = AlertId;
    alert.TransType = 1;
    alert.EmpNbrGeneratedTrans = 8;
    alert.EmpNbr = 7;
    alert.JobNbr = 10;
    alert.JobItemNbr = 20;
    alert.WoNbr = 30;
    alert.PoNbr = 40;
    alert.ShipTicketNbr = 50;
    alert.ProgressBillingNbr = 60;
    alert.InvNbr = 70;
    alert.PoItemNbr = 80;
    alert.Arg1 = "3";
    alert.Arg2 = "two";
    alert.Arg3 = "three";
    alert.Arg4 = "four";
    alert.ValueText = "50.00";
    return alert;
}

class AlertTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Seeds the shop rows after the engine fixture's own set-up, so every test starts from the
        // same records.
        Exec(ShopRows);
    }
    // Takes the transaction by value, so each call expands a fresh copy and the caller's
    // transaction stays as built for the next variant; only the composed MessageText is returned.
    std::string Expand(AlertTransaction Alert) {
        ExpandAlertText(*Context, Alert);
        return Alert.MessageText;
    }
};

// Expands each catalogued alert id against the same fixture transaction. In id 1, "60%" is the
// job's PercentBudget, "40" its PercentComp and "50.00%" the ValueText, with the template's own
// percent signs kept. Ids the catalogue rejects, such as 28, are checked at the end of the file.
TEST_F(AlertTextTest, EveryTemplateExpandsAgainstTheShopRows) {
    const std::pair<int, const char*> expected[] = {
        {1, "Job % of labor budget is 60% which is 50.00% higher than percent complete of "
            "40.\nJob: J-100 - Tower."},
        {2, "Job item % of labor budget is 55% which is 50.00% higher than percent complete of "
            "50.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {3, "Work Order 30 % of labor budget is 70% which is 50.00% higher than percent complete "
            "of 65.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {4, "Job material cost is 50.00% of estimated material costs.\nJob: J-100 - Tower."},
        {5, "Job item material cost is 50.00% of estimated material costs.\nJob: J-100 - Tower. "
            "Job Item: 2 - Lobby."},
        {6, "Work Order 30 material cost is 50.00% of estimated material costs.\nJob: J-100 - "
            "Tower. Job Item: 2 - Lobby."},
        {7, "Job labor hours are 50.00% of estimated labor hours.\nJob: J-100 - Tower."},
        {8, "Job item labor hours are 50.00% of estimated labor hours.\nJob: J-100 - Tower. Job "
            "Item: 2 - Lobby."},
        {9, "Work Order 30 labor hours are 50.00% of estimated labor hours.\nJob: J-100 - Tower. "
            "Job Item: 2 - Lobby."},
        {10, "Job labor cost is 50.00% of estimated labor cost.\nJob: J-100 - Tower."},
        {11, "Job item labor cost is 50.00% of estimated labor cost.\nJob: J-100 - Tower. Job "
             "Item: 2 - Lobby."},
        {12, "Work Order 30 labor cost is 50.00% of estimated labor cost.\nJob: J-100 - Tower. Job "
             "Item: 2 - Lobby."},
        {13, "Work Order 30 scheduled start date is 3 days away but Work Order status is "
             "two.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {14, "Work Order 30 scheduled finish date is 3 days away but Work Order status is "
             "two.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {15, "Work Order 30 ship date is 3 days away but Work Order status is two.\nJob: J-100 - "
             "Tower. Job Item: 2 - Lobby."},
        {16, "Work Order 30 scheduled finish date is 3 days away but hasn't been started.\nJob: "
             "J-100 - Tower. Job Item: 2 - Lobby."},
        {17, "Work Order 30 scheduled finish date is 3 days away but Work Order % complete is "
             "50.00%.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {18, "Work Order 30 scheduled finish date is 3 days away but Work Order % of labor budget "
             "is 50.00%.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {19, "Work Order 30 ship date is 3 days away but Work Order % complete is 50.00%.\nJob: "
             "J-100 - Tower. Job Item: 2 - Lobby."},
        {20, "Work Order 30 ship date is 3 days away but Work Order % of labor budget is "
             "50.00%.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {21, "First time 3 labor reported for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby. Employee that did work: Ann Lee."},
        {22, "Unplanned work performed on Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - Lobby. "
             "Employee that did work: Ann Lee.\nOperation: two - three. Department: 3."},
        {23, "Work Order 30 3 percent of labor budget is 50.00%.\nJob: J-100 - Tower. Job Item: 2 "
             "- Lobby."},
        {24, "First product built for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nProduct: 3. Employee: Bob Ray."},
        {25, "50.00% of 3 is complete on Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nProduct: 3."},
        {26, "Archived job labor cost changed.\nJob: J-100 - Tower. WO 30. Changed by: Bob Ray. "
             "Labor transaction for Ann Lee on 3."},
        {27, "Job status changed to two from 3.\nJob: J-100 - Tower. Changed by: Bob Ray."},
        {29, "Job deleted.\nJob: 3 - two. Deleted by: Bob Ray."},
        {30, "Job was archived.\nJob: J-100 - Tower. Archived by: Bob Ray."},
        {31, "Open PO 40 request by date is 3 days away."},
        {32, "Backordered PO 40 request by date is 3 days away."},
        {33, "'Return to Vendor' PO 40 posted.\nVendor: 3. Posted by: Bob Ray."},
        {34, "Reconciled PO 40 has cost discrepancy.\nVendor: three. PO cost: 3. Vendor cost: two. "
             "Reconciled by: Bob Ray."},
        {35, "Reconciled PO 40 has freight discrepancy.\nVendor: three. PO freight cost: 3. Vendor "
             "freight cost: two. Reconciled by: Bob Ray."},
        {36, "Reconciled PO 40 has tax discrepancy.\nVendor: three. PO tax cost: 3. Vendor tax "
             "cost: two. Reconciled by: Bob Ray."},
        {37,
         "PO opened that has material for job.\nJob: J-100 - Tower. PO 40. Opened by: Bob Ray."},
        {38, "PO completely received for job.\nJob: J-100 - Tower. PO 40. Received by: Bob Ray. "
             "Vendor: 3."},
        {39, "PO has backordered item for job.\nJob: J-100 - Tower. PO 40. PO Item: three. Back "
             "Order Qty: two. Received by: Bob Ray. Vendor: 3."},
        {40, "PO opened that has material for job item.\nJob: J-100 - Tower. Job Item: 2 - Lobby. "
             "PO 40. Opened by: Bob Ray."},
        {41, "PO completely received for job item.\nJob: J-100 - Tower. Job Item: 2 - Lobby. PO "
             "40. Received by: Bob Ray. Vendor: 3."},
        {42, "PO has backordered item for job item.\nJob: J-100 - Tower. Job Item: 2 - Lobby. PO "
             "40. PO Item: three. Back Order Qty: two. Received by: Bob Ray. Vendor: 3."},
        {43, "PO opened that has material for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby. PO 40. Opened by: Bob Ray."},
        {44, "PO completely received for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - Lobby. "
             "PO 40. Received by: Bob Ray. Vendor: 3."},
        {45, "PO has backordered item for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - Lobby. "
             "PO 40. PO Item: three. Back Order Qty: two. Received by: Bob Ray. Vendor: 3."},
        {46, "All material received for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - Lobby. "
             "Last PO received: 40. Received by: Bob Ray. Vendor: 3."},
        {48, "Received damaged items on PO 40.\nItem 1: 3. Item 2: two. Item 3: three. Item 4: "
             "four. Received by: Bob Ray."},
        {49, "Ann Lee daily hours of 3 exceed 50.00.\nEdited by: Bob Ray."},
        {50, "Ann Lee weekly hours of 3 exceed 50.00.\nEdited by: Bob Ray."},
        {51, "Ann Lee Time & Attendance hours modified.\nCard Date: three. Changed by: Bob Ray."},
        {52,
         "Product shipped for a job.\nJob: J-100 - Tower. Ship Ticket 50. Shipped by: Bob Ray."},
        {53, "Product shipped for a job item.\nJob: J-100 - Tower. Job Item: 2 - Lobby. Ship "
             "Ticket 50. Shipped by: Bob Ray."},
        {54, "Product shipped for work order 30.\nJob: J-100 - Tower. Job Item: 2 - Lobby.\nShip "
             "Ticket 50. Shipped by: Bob Ray."},
        {55, "All products shipped for work order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nShip Ticket 50. Shipped by: Bob Ray."},
        {56, "Product backordered on shipment for work order 30.\nJob: J-100 - Tower. Job Item: 2 "
             "- Lobby.\nShip Ticket 50. Shipped by: Bob Ray."},
        {57, "Product overage on shipment for work order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nShip Ticket 50. Shipped by: Bob Ray."},
        {58, "Scan qty doesn't match ship qty on Ship Ticket 50.\nJob: J-100 - Tower. Job Item: 2 "
             "- Lobby. Work Order 30.\nProduct: 3. Shipping Employee: Bob Ray."},
        {59, "Regular invoice three posted.\nJob: J-100 - Tower. Invoice Amount: 3. Job Percent "
             "Billed: two%. Posted by Bob Ray."},
        {61,
         "All products are now built for work order 30.\nJob: J-100 - Tower. Job Item: 2 - Lobby."},
        {62, "Progress billing 60 created.\nJob: J-100 - Tower. Invoice Amount: 3. Job Percent "
             "Billed: two%. Created by Bob Ray."},
        {63, "Regular invoice deleted or un-posted from job.\nJob: J-100 - Tower. Invoice Number: "
             "three. Invoice Amount: 3. Job Percent Billed: two%. By Bob Ray."},
        {64, "Billings exceed direct and overhead cost by 50.00%.\nJob: J-100 - Tower."},
        {65, "Insufficient inventory to satisfy inventory pick.\nInventory Item: INV-1 - Bolt. "
             "Pick Qty: 3. On Hand: two."},
        {66, "Inventory pick borrowed from another job's reserved quantity.\nInventory Item: INV-1 "
             "- Bolt. Pick Qty: 3. Used from on hand: two. Borrowed from reserved: three."},
        {67, "Inventory item received that doesn't have an auto receive location.\nInventory Item: "
             "INV-1 - Bolt. PO: 40.\nPO Item: Steel beam. Qty Received: 3. Received by: Bob Ray."},
        {68, "New inventory item added.\nInventory Item: INV-1 - Bolt. Created by: Bob Ray."},
        {69, "Inventory item deleted.\nInventory Item: 3 - two. Deleted by: Bob Ray."},
        {70, "Inventory item location's quantity adjusted.\nInventory Item: INV-1 - Bolt. Adjusted "
             "by: Bob Ray."},
        {71, "Manual reservation placed for job.\nJob: J-100 - Tower. Inventory Item: INV-1 - "
             "Bolt. Qty reserved: 3. Reserved by: Bob Ray."},
        {72, "Manual reservation placed for Work Order 30.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby. Inventory Item: INV-1 - Bolt. Qty reserved: 3. Reserved by: Bob Ray."},
        {73, "Inventory item available quantity at or below its reorder point.\nInventory Item: "
             "INV-1 - Bolt. Available Qty: 3. Reorder point: two."},
        {74, "Rework Work Order 30 created.\nJob: J-100 - Tower. Job Item: 2 - Lobby.\nCreated by: "
             "Bob Ray."},
        {83, "Change Order Work Order 30 created.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nCreated by: Bob Ray."},
        {75, "Rework Work Order 30 completed.\nJob: J-100 - Tower. Job Item: 2 - Lobby.\nCreated "
             "by: Bob Ray."},
        {77, "Open PO 40 has a PO Item with a request by date that is 3 days away.\nPO Item: two."},
        {78, "Backordered PO 40 has a PO Item with a request by date that is 3 days away.\nPO "
             "Item: two."},
        {79, "Work Order 30 target finish date was changed.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nChanged by: Bob Ray."},
        {80, "Work Order 30 'don't schedule before' date was changed.\nJob: J-100 - Tower. Job "
             "Item: 2 - Lobby.\nChanged by: Bob Ray."},
        {81, "Action Item's 'need by' date is 3 days away.\nJob: J-100 - Tower. Action Item: two."},
        {82, "RFI's 'required by' date is 3 days away.\nJob: J-100 - Tower. RFI: two."},
        {84, "Work Order 30 status changed to 3 from three.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nChanged by: Bob Ray."},
        {85, "Work Order 30 status changed to 3 from three.\nJob: J-100 - Tower. Job Item: 2 - "
             "Lobby.\nChanged by: Bob Ray."},
        {86, "Quote Request's 'request by date' is 3 days away.\nQuote Request: two."},
        {87, "Ann Lee daily hours of 3 are under 50.00."},
        {88, "Ann Lee weekly hours of 3 are under 50.00."},
    };
    // Pins the table at 84 entries, so dropping or adding a case is noticed here and coverage
    // cannot shrink unseen.
    ASSERT_EQ(std::size(expected), 84u);
    // Each id starts from a fresh FixtureTransaction, and the id is streamed into the failure
    // message so a mismatch names its template.
    for (const auto& [id, text] : expected)
        EXPECT_EQ(Expand(FixtureTransaction(id)), text) << "alert id " << id;
}

// The day count arrives as text. A minus sign turns "away" into "ago", a count of 1 takes the
// singular, and both "0" and "-0" read "today". Text that is not a number raises EConvertError
// instead of falling back to a default.
TEST_F(AlertTextTest, DaysAwayWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"2", "2 days away"}, {"1", "1 day away"},  {"0", "today"},
        {"-1", "1 day ago"},  {"-3", "3 days ago"}, {"-0", "today"},
    };
    for (const auto& [days, words] : cases)
        EXPECT_EQ(DaysAwayText(days), words) << days;
    EXPECT_THROW(DaysAwayText("soon"), EConvertError);
}

// Alert 48 lists damaged items only up to the first empty argument. With Arg2 empty, only Item 1
// shows even though Arg3 and Arg4 are set.
TEST_F(AlertTextTest, CustomTextsByTransactionType) {
    AlertTransaction alert = FixtureTransaction(48);
    alert.Arg2 = "";
    EXPECT_EQ(Expand(alert), "Received damaged items on PO 40.\nItem 1: 3. Received by: Bob Ray.");
    alert.Arg2 = "two";
    // With Arg2 restored and Arg4 empty, the list stops after Item 3.
    alert.Arg4 = "";
    EXPECT_EQ(Expand(alert),
              "Received damaged items on PO 40.\nItem 1: 3. Item 2: two. Item 3: three. Received "
              "by: Bob Ray.");

    // Alert 26 has no custom text for TransType 6, and its whole message is then just UNKNOWN.
    alert = FixtureTransaction(26);
    alert.TransType = 6;
    EXPECT_EQ(Expand(alert), "UNKNOWN");
    // For alert 63 the unmatched type 3 yields UNKNOWN, yet the template's Job line still follows:
    // "UNKNOWN\nJob:" is exactly the first 12 characters.
    alert = FixtureTransaction(63);
    alert.TransType = 3;
    EXPECT_EQ(Expand(alert).substr(0, 12), "UNKNOWN\nJob:");
    // Type 2 picks the progress-billing wording, 34 characters plus the newline, hence the
    // 35-character prefix.
    alert.TransType = 2;
    EXPECT_EQ(Expand(alert).substr(0, 35), "Progress Billing deleted from job.\n");
}

TEST_F(AlertTextTest, TokensAValueBringsInAreReplacedByTheTokensAfterIt) {
    // A value's tokens that come later in the replacement order are
    // replaced; its own token and earlier ones stay, so an argument naming
    // its own token cannot loop.
    Exec("update JOBS set JobDescr = 'Tower JOBIDDESC ARG1 WONBR' where JobNbr = 10;");
    // Alert 29's template is "Job: ARG1 - ARG2". Arg1 "ARG1" names its own token and stays
    // literal. "EMPGEN and VAL" also stays, because both tokens are replaced before ARG2.
    AlertTransaction alert = FixtureTransaction(29);
    alert.Arg1 = "ARG1";
    alert.Arg2 = "EMPGEN and VAL";
    EXPECT_EQ(Expand(alert), "Job deleted.\nJob: ARG1 - EMPGEN and VAL. Deleted by: Bob Ray.");
    // Arg1 "JOBIDDESC" is a later token and becomes the job's description line. Within that value,
    // JOBIDDESC (its own token) and ARG1 (an earlier one) stay literal, while WONBR, later still,
    // becomes 30. In Arg2, PONBR becomes 40 and ARG2 itself stays.
    alert.Arg1 = "JOBIDDESC";
    alert.Arg2 = "PO PONBR, ARG2";
    EXPECT_EQ(Expand(alert), "Job deleted.\nJob: J-100 - Tower JOBIDDESC ARG1 30 - PO 40, ARG2. "
                             "Deleted by: Bob Ray.");
    // Alert 30 names JOBIDDESC in its template directly, so the description's embedded tokens are
    // treated the same way: JOBIDDESC and ARG1 stay, and WONBR becomes 30.
    EXPECT_EQ(Expand(FixtureTransaction(30)),
              "Job was archived.\nJob: J-100 - Tower JOBIDDESC ARG1 30. Archived by: Bob Ray.");
}

// Records that are not there blank out instead of raising. Employee 99 leaves "Created by:" empty,
// and inventory item 71 leaves both halves of "code - description" empty around the dash.
TEST_F(AlertTextTest, PeopleAndRecordsThatAreNotThere) {
    AlertTransaction alert = FixtureTransaction(68);
    alert.EmpNbrGeneratedTrans = 99; // no such employee
    alert.InvNbr = 71;               // no such item
    EXPECT_EQ(Expand(alert), "New inventory item added.\nInventory Item:  - . Created by: .");
    // The system's own number 0 signs with its first name.
    alert = FixtureTransaction(68);
    // The seeded row for 0 has the last name "User", which does not appear.
    alert.EmpNbrGeneratedTrans = 0;
    EXPECT_EQ(Expand(alert),
              "New inventory item added.\nInventory Item: INV-1 - Bolt. Created by: System.");
}

// Alert 31's template names no job. SourceType 5 appends a Referenced Job line with the job alone,
// and SourceType 6 extends it with the job item and the work order.
TEST_F(AlertTextTest, ReferencedJobLineBySourceType) {
    AlertTransaction alert = FixtureTransaction(31);
    alert.SourceType = 5;
    EXPECT_EQ(Expand(alert),
              "Open PO 40 request by date is 3 days away.\nReferenced Job: J-100 - Tower.");
    alert.SourceType = 6;
    EXPECT_EQ(Expand(alert), "Open PO 40 request by date is 3 days away.\nReferenced Job: J-100 - "
                             "Tower. Job Item: 2 - Lobby. Work Order 30.");
}

// Contrasts two failures: an alert id outside the catalogue raises an Exception quoting the id,
// while an unknown token only yields the word UNKNOWN.
TEST_F(AlertTextTest, UnknownAlertIdAndToken) {
    AlertTransaction alert = FixtureTransaction(28);
    EXPECT_EQ(MessageOf<Exception>([&] { ExpandAlertText(*Context, alert); }),
              "An invalid Alert Id ('28') was encountered.");
    EXPECT_EQ(AlertTokenValue(*Context, alert, "NOSUCHTOKEN"), "UNKNOWN");
}

} // namespace

// The text of an alert from its template and the records it names, and the
// purchase-order alerts that go to the owners of the order's jobs or work
// orders.

namespace {

// Seeds a smaller shop for the order owner lookups. Order 30's item 300 links to job items 11 (job
// 1) and 31 (job 3), and its item 301 links to job item 21 (job 2). Jobs 1 and 2 are managed by 4
// and job 3 by 5. Work orders 5 and 6 belong to employee 9 and work order 7 to employee 8. Order
// 31's item 310 links to job item 11 with no work order.
class AlertTextComposition : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (0, 'Sys', 'Tem'), (8, 'Ann', "
             "'Lee'), (9, 'Bo', 'Ek');"
             "insert into JOBS (JobNbr, JobId, JobDescr, PercentBudget, PercentComp, "
             "ProjManagerId) values (1, 'J1', 'Shed', 60, 40, 4), (2, 'J2', 'Barn', 0, 0, 4), "
             "(3, 'J3', 'Mill', 0, 0, 5);"
             "insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr, PercentBudget, "
             "PercentComp) values (11, 1, 2, 'Roof', 30, 20), (21, 2, 1, 'Door', 0, 0), (31, 3, "
             "1, 'Wheel', 0, 0);"
             "insert into WO (WoNbr, JobNbr, JobItemNbr, PercentBudget, PercentComp, EmpNbr) "
             "values (5, 1, 11, 70, 65, 9), (6, 2, 21, 0, 0, 9), (7, 3, 31, 0, 0, 8);"
             "insert into INVENTORY_ITEM (InvNbr, Code, Descr) values (4, 'NAIL', 'Nails');"
             "insert into PURCHASE_ORDER (POnbr, PoStatusNbr, EmpNbr) values (30, 1, 8), (31, 1, "
             "8);"
             "insert into PO_ITEM (PoItemNbr, PoNbr, Descr) values (300, 30, 'Boards'), (301, 30, "
             "'Glue'), (310, 31, 'Paint');"
             "insert into PO_ITEM_JOB (PoItemNbr, JobItemNbr, WoNbr) values (300, 11, 5), (300, "
             "31, 7), (301, 21, 6), (310, 11, NULL);");
    }
    // Points every key at a seeded record: job 1, job item 11, work order 5, order 30, item 300
    // and inventory item 4. EmpNbr 9 is Bo Ek and the generating employee 8 is Ann Lee. Ship
    // ticket 12 has no row and appears only as its number.
    static AlertTransaction Alert(int AlertId) {
        AlertTransaction alert;
        alert.AlertNbr = AlertId;
        alert.EmpNbrGeneratedTrans = 8;
        alert.EmpNbr = 9;
        alert.JobNbr = 1;
        alert.JobItemNbr = 11;
        alert.WoNbr = 5;
        alert.PoNbr = 30;
        alert.PoItemNbr = 300;
        alert.InvNbr = 4;
        alert.ShipTicketNbr = 12;
        alert.ValueText = "50.00";
        alert.Arg1 = "a1";
        alert.Arg2 = "a2";
        alert.Arg3 = "a3";
        alert.Arg4 = "a4";
        return alert;
    }
};

// Each case starts from a fresh alert 30 and optionally changes one field before asking for one
// token's value. Generator 0 gives the first name "Sys" only, and generator 77 gives an empty
// name. PBNBR reads "0" because Alert leaves the progress-billing number unset. CUSTOM returns the
// chosen custom text with its tokens still literal, since expansion happens later, in
// ExpandAlertText.
TEST_F(AlertTextComposition, EachTokenHasItsValue) {
    struct Case {
        const char* Token;
        const char* Value;
        void (*Change)(AlertTransaction&) = nullptr;
    };
    const Case cases[] = {
        {"VAL", "50.00"},
        {"EMPGEN", "Ann Lee"},
        {"EMPGEN", "Sys", [](AlertTransaction& a) { a.EmpNbrGeneratedTrans = 0; }},
        {"EMPGEN", "", [](AlertTransaction& a) { a.EmpNbrGeneratedTrans = 77; }},
        {"ARG1", "a1"},
        {"ARG4", "a4"},
        {"JOBIDDESC", "J1 - Shed"},
        {"JINBRDESC", "2 - Roof"},
        {"WONBR", "5"},
        {"PONBR", "30"},
        {"STNBR", "12"},
        {"PBNBR", "0"},
        {"EMPNAME", "Bo Ek"},
        {"JOB%BUDGET", "60"},
        {"JOB%COMPLETE", "40"},
        {"JI%BUDGET", "30"},
        {"JI%COMPLETE", "20"},
        {"WO%BUDGET", "70"},
        {"WO%COMPLETE", "65"},
        {"INVCODEDESC", "NAIL - Nails"},
        {"PIDESC", "Boards"},
        {"JOBIDDESC", " - ", [](AlertTransaction& a) { a.JobNbr = 99; }},
        {"DAYSAWAY", "1 day away", [](AlertTransaction& a) { a.Arg1 = "1"; }},
        {"BOGUS", "UNKNOWN"},
        {"CUSTOM", "UNKNOWN"},
        {"CUSTOM", "Regular invoice deleted or un-posted from job.",
         [](AlertTransaction& a) {
             a.AlertNbr = 63;
             a.TransType = 1;
         }},
        {"CUSTOM", "Progress Billing deleted from job.",
         [](AlertTransaction& a) {
             a.AlertNbr = 63;
             a.TransType = 2;
         }},
        {"CUSTOM",
         "Archived job labor cost changed.\nJob: JOBIDDESC. WO WONBR. Changed by: EMPGEN. Labor "
         "transaction for EMPNAME on ARG1.",
         [](AlertTransaction& a) {
             a.AlertNbr = 26;
             a.TransType = 1;
         }},
        {"CUSTOM",
         "Archived job material cost changed.\nJob: JOBIDDESC. PO PONBR. Vendor: ARG1. Changed "
         "by: EMPGEN.",
         [](AlertTransaction& a) {
             a.AlertNbr = 26;
             a.TransType = 2;
         }},
        {"CUSTOM",
         "Archived job inventory cost changed.\nJob: JOBIDDESC. WO WONBR. Inventory Item: ARG1 - "
         "ARG2. Changed by: EMPGEN.\nInventory transaction for EMPNAME on ARG3.",
         [](AlertTransaction& a) {
             a.AlertNbr = 26;
             a.TransType = 3;
         }},
        {"CUSTOM",
         "Archived job sub contractor cost changed.\nJob: JOBIDDESC. PO PONBR. Sub Contractor: "
         "ARG1. Changed by: EMPGEN.",
         [](AlertTransaction& a) {
             a.AlertNbr = 26;
             a.TransType = 4;
         }},
        {"CUSTOM", "UNKNOWN",
         [](AlertTransaction& a) {
             // Alert 63 has custom texts for types 1 and 2 only, so type 3 gives UNKNOWN.
             a.AlertNbr = 63;
             a.TransType = 3;
         }},
        {"CUSTOM", "UNKNOWN",
         [](AlertTransaction& a) {
             // Alert 26 has custom texts for types 1 to 5 (type 5 is checked in the next test),
             // but none for type 6.
             a.AlertNbr = 26;
             a.TransType = 6;
         }},
        {"CUSTOM", "Item 1: ARG1. Item 2: ARG2. Item 3: ARG3. Item 4: ARG4.",
         [](AlertTransaction& a) { a.AlertNbr = 48; }},
        {"CUSTOM", "Item 1: ARG1.",
         [](AlertTransaction& a) {
             // An empty Arg2 cuts the item list after Item 1, even though Arg3 and Arg4 are still
             // set.
             a.AlertNbr = 48;
             a.Arg2 = "";
         }},
        {"CUSTOM", "Item 1: ARG1. Item 2: ARG2.",
         [](AlertTransaction& a) {
             // An empty Arg3 stops the list after Item 2, and Arg4 is then ignored.
             a.AlertNbr = 48;
             a.Arg3 = "";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Token);
        AlertTransaction alert = Alert(30);
        // Cases without a change use the unmodified alert 30.
        if (c.Change) c.Change(alert);
        EXPECT_EQ(AlertTokenValue(*Context, alert, c.Token), c.Value);
    }
}

TEST_F(AlertTextComposition, DayCountInWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"2", "2 days away"}, {"1", "1 day away"},  {"0", "today"},
        {"-1", "1 day ago"},  {"-3", "3 days ago"},
    };
    for (const auto& [count, words] : cases)
        EXPECT_EQ(DaysAwayText(count), words) << count;
    EXPECT_THROW(DaysAwayText("soon"), EConvertError);
}

// Runs whole expansions where the values brought in by tokens matter. An Arg1 of
// "JOBIDDESC/JOBIDDESC" has both occurrences replaced, giving "J1 - Shed/J1 - Shed". Alert 26 with
// TransType 5 picks the miscellaneous-cost wording, whose own tokens are then expanded.
TEST_F(AlertTextComposition, TemplatesAreExpandedWithWhatTheirValuesBringIn) {
    struct Case {
        const char* What;
        int AlertId;
        void (*Change)(AlertTransaction&);
        const char* Text;
    };
    const Case cases[] = {
        {"percent sign after a token", 1, [](AlertTransaction&) {},
         "Job % of labor budget is 60% which is 50.00% higher than percent complete of 40.\nJob: "
         "J1 - Shed."},
        {"custom text of an archived job", 26, [](AlertTransaction& a) { a.TransType = 5; },
         "Archived job miscellaneous cost changed.\nJob: J1 - Shed. Job Item: 2 - Roof.\nPrev "
         "Cost: a1. New Cost: a2. Changed by: Ann Lee."},
        {"damaged items up to the first empty argument", 48,
         [](AlertTransaction& a) { a.Arg2 = ""; },
         "Received damaged items on PO 30.\nItem 1: a1. Received by: Ann Lee."},
        {"an argument holding later tokens, twice", 29,
         [](AlertTransaction& a) { a.Arg1 = "JOBIDDESC/JOBIDDESC"; },
         "Job deleted.\nJob: J1 - Shed/J1 - Shed - a2. Deleted by: Ann Lee."},
        {"an argument holding its own token", 29, [](AlertTransaction& a) { a.Arg1 = "ARG1"; },
         "Job deleted.\nJob: ARG1 - a2. Deleted by: Ann Lee."},
        {"referenced job of a job manager's alert", 30,
         [](AlertTransaction& a) { a.SourceType = 5; },
         "Job was archived.\nJob: J1 - Shed. Archived by: Ann Lee.\nReferenced Job: J1 - Shed."},
        {"referenced work order of its employee's alert", 30,
         [](AlertTransaction& a) { a.SourceType = 6; },
         "Job was archived.\nJob: J1 - Shed. Archived by: Ann Lee.\nReferenced Job: J1 - Shed. "
         "Job Item: 2 - Roof. Work Order 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        AlertTransaction alert = Alert(c.AlertId);
        c.Change(alert);
        ExpandAlertText(*Context, alert);
        EXPECT_EQ(alert.MessageText, c.Text);
    }
    // Alert id 200 is outside the catalogue, so expansion raises and quotes the id.
    AlertTransaction unknown = Alert(200);
    EXPECT_EQ(MessageOf<Exception>([&] { ExpandAlertText(*Context, unknown); }),
              "An invalid Alert Id ('200') was encountered.");
}

// FindPoOwner fills the transaction's owner list from the setting's source and recipient, and
// CreateAlert writes one row per listed owner. Order 30 reaches jobs 1, 3 and 2; manager 4 owns
// jobs 1 and 2, so recipient 4 gets two rows. Item 300 reaches work orders 5 (employee 9) and 7
// (employee 8), so recipient 9 gets one row.
TEST_F(AlertTextComposition, OrderAlertGoesOncePerJobOrWorkOrderOfTheRecipient) {
    struct Case {
        const char* What;
        int AlertId, Source, EmpNbr;
        std::vector<std::string> History;
    };
    const Case cases[] = {
        // Order 30 serves jobs 1 and 2 (manager 4) and 3 (manager 5).
        {"jobs of the order",
         31,
         5,
         4,
         {"4|31|Open PO 30 request by date is today.\nReferenced Job: J1 - Shed.",
          "4|31|Open PO 30 request by date is today.\nReferenced Job: J2 - Barn."}},
        // Item 300 serves work orders 5 (employee 9) and 7 (employee 8).
        {"work orders of the item",
         77,
         6,
         9,
         {"9|77|Open PO 30 has a PO Item with a request by date that is today.\nPO Item: "
          "Boards.\nReferenced Job: J1 - Shed. Job Item: 2 - Roof. Work Order 5."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Exec("delete from ALERT_HISTORY;");
        AlertSetting setting;
        setting.AlertId = c.AlertId;
        setting.Source = static_cast<std::uint8_t>(c.Source);
        setting.EmpNbr = c.EmpNbr;
        AlertTransaction alert;
        alert.AlertNbr = c.AlertId;
        alert.RecipientNbr = c.EmpNbr;
        alert.PoNbr = 30;
        alert.PoItemNbr = 300;
        // Arg1 is the day count, and "0" reads "today" in the text.
        alert.Arg1 = "0";
        alert.Arg2 = "Boards";
        // The lists are filled before the unit of work. After the commit they are empty again,
        // which the end of the loop checks.
        FindPoOwner(*Context, alert, setting);
        {
            AlertUnitOfWork work(*Context);
            CreateAlert(*Context, alert);
            work.Commit();
        }
        EXPECT_EQ(History(), c.History);
        EXPECT_EQ(Host.Generated.size(), c.History.size());
        Host.Generated.clear();
        EXPECT_TRUE(alert.JobList.empty());
        EXPECT_TRUE(alert.WoList.empty());
    }
}

// The batch starts at noon on 10 June and both orders are due on 11 June, so each text reads "1
// day away". For manager 4, order 30 reaches jobs 1 and 2, and order 31, through item 310 and job
// item 11, reaches job 1, giving three rows in order.
TEST_F(AlertTextComposition, DailyOrderCheckGoesToTheOwnersOfEachDueOrder) {
    Host.BatchStart = EncodeDate(2024, 6, 10) + EncodeTime(12, 0, 0, 0);
    Exec("update PURCHASE_ORDER set ReqByDt = '2024/06/11';");
    AlertSetting setting;
    setting.AlertId = 31;
    setting.Source = 5;
    setting.EmpNbr = 4;
    setting.ValueGroups = ValueGroups({{3}});
    ScanDateAlerts(*Context, setting);
    EXPECT_EQ(History(),
              (std::vector<std::string>{
                  "4|31|Open PO 30 request by date is 1 day away.\nReferenced Job: J1 - Shed.",
                  "4|31|Open PO 30 request by date is 1 day away.\nReferenced Job: J2 - Barn.",
                  "4|31|Open PO 31 request by date is 1 day away.\nReferenced Job: J1 - Shed."}));
}

// Recipient 1 manages no seeded job and owns no seeded work order, so every lookup raises. The
// message names the order when PoNbr is set and the item when only PoItemNbr is.
TEST_F(AlertTextComposition, OrderWithoutAnOwnerOfTheRecipientRaises) {
    struct Case {
        int AlertId, Source, PoNbr, PoItemNbr;
        const char* Message;
    };
    const Case cases[] = {
        {31, 5, 30, 0, "Unable to find referenced job for PO 30"},
        {32, 6, 31, 0, "Unable to find referenced job/WO for PO 31"},
        {78, 5, 0, 301, "Unable to find referenced job for PO item 301"},
        // Its one line has no work order.
        {77, 6, 0, 310, "Unable to find referenced job/WO for PO item 310"},
    };
    // Item 310's only link has a job item but no work order, so the source 6 lookups for order 31
    // and item 310 fail even though a job is reachable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        AlertSetting setting;
        setting.AlertId = c.AlertId;
        setting.Source = static_cast<std::uint8_t>(c.Source);
        setting.EmpNbr = 1;
        AlertTransaction alert;
        alert.AlertNbr = c.AlertId;
        alert.PoNbr = c.PoNbr;
        alert.PoItemNbr = c.PoItemNbr;
        EXPECT_EQ(MessageOf<Exception>([&] { FindPoOwner(*Context, alert, setting); }), c.Message);
    }
}

} // namespace
