/*
 * Exercises the purchase-order data module on a seeded shop database. It covers the lookups the
 * alert processor runs through CommonSql, and the calculated display texts and totals of the
 * order, item, price-history, job-item, receiver, invoice and quote lists. Most tests swap a list
 * query's selection for one that reaches the seeded rows, then open the query and read its
 * calculated fields row by row. One fixture seeds a shared set of rows and replaces a single
 * placeholder line in place. The other inserts only what each test needs and rewrites whole
 * statements. SetDecimals and SelectedWoNbr are module state that the calculated fields depend on,
 * so tests set them before opening or reopening a list.
 */
#include "ProgramModulesTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "datamodules/DmodPo.h"
#include "datamodules/ShopDataModules.h"
#include "ShopModuleTest.h"

#include "platform/data/Field.h"
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Seeds one company, two employees, unit 3 ('Each'), one inventory item, and orders 10 and 11.
// Order 11 carries status 6 and has no company, date or requester. Two items sit on order 10, with
// three job links between them, so every list has both filled and empty joins to show.
class PoDmodTest : public ProgramModulesTest {
protected:
    void SetUp() override {
        ProgramModulesTest::SetUp();
        Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (1, 'P', 'Acme');"
             "insert into EMPLOYEE (EmpNbr, Fname, Lname) values (1, 'John', 'Smith'),"
             " (2, 'Ann', 'Lee');"
             "insert into MAINT_REF values (1, 3, 'Each');"
             "insert into INVENTORY_ITEM (InvNbr, Code) values (40, 'BOLT');"
             "insert into PO_STATUS values (1, 'Open');"
             "insert into PURCHASE_ORDER (POnbr, PoStatusNbr, CompanyNbr, CompanyPub, POdt,"
             " StatusChgInd, ReqByEmpNbr, ReqByDt) values"
             " (10, 1, 1, 'P', '2024/03/07', 1, 2, NULL), (11, 6, NULL, NULL, NULL, 1, NULL, NULL);"
             "insert into PO_ITEM (PoItemNbr, PoNbr, Seq, Descr, ExtDescr1, ExtDescr2, PoDest,"
             " PrintLabel, Notes, UnitPrice, QtyOrdered, UomRef, InvNbr) values"
             " (100, 10, 1, 'Bolt', 'e1', 'e2', 'Job', 1, NULL, 1.234, 2.6, 3, 40),"
             " (101, 10, 2, 'Nut', NULL, 'x', 'Stock', 1, 'n', 1, 1, 9, NULL);"
             "insert into PO_DOC values (10, 0, 1);"
             "insert into JOB_ITEM (JobItemNbr, JobNbr) values (5, 50), (6, 60);"
             "insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, JobItemNbr, WoNbr, QtyOrdered,"
             " UnitPrice, ShippingAmt, PrintLabel, JobCosting, ReserveInd) values"
             " (1, 100, 5, 7, 2, 1.5, 1, 0, 1, 0), (2, 100, 5, 8, 1, NULL, 0.25, 0, 1, 1),"
             " (3, 101, 6, 7, 4, 4, 4, 1, 0, 0);");
        // Quantities go to no decimals and unit prices to two. The price checks below rely on 2.6
        // reading 3 and 1.234 reading 1.23.
        Po->SetDecimals(0, 2);
    }

    // Puts Line in place of the statement's placeholder selection.
    static void ReplaceLine(TQuery& Query, const char* Placeholder, const char* Line) {
        const int index = Query.SQL()->IndexOf(Placeholder);
        // A missing placeholder fails here. Being a fatal assertion inside a helper, it returns
        // only from this function, and the test carries on with the statement unchanged.
        ASSERT_GE(index, 0) << Placeholder;
        Query.SQL()->Put(index, Line);
    }

    // Collects the column into a set, so only which values appear is checked, not their order or
    // any repeats.
    static std::set<int> Column(TQuery& Query, const char* Field) {
        std::set<int> values;
        for (Query.First(); !Query.Eof(); Query.Next())
            values.insert(Query.FieldByName(Field)->AsInteger());
        return values;
    }
};

TEST_F(PoDmodTest, FixedQueriesRunOnTheSchema) {
    ExpectQueriesRun(*Po, {"ListTermsQuery", "ListFobQuery", "PoItemsQ", "JobAssignQ", "PoListQ",
                           "PriceHistQ", "ReceiverQ", "ReceiverItemQ", "ReceiverItemJobQ",
                           "InvReorderQ", "VendorInvoiceQ", "QuoteRequestListQ"});
}

TEST_F(PoDmodTest, SelectPurchaseOrderResetsTheStatusChangeFlagFirst) {
    Po->SelectPurchaseOrder(10);
    ASSERT_EQ(Po->CommonSql->RecordCount(), 1);
    EXPECT_EQ(Shown(*Po->CommonSql, "StatusChgInd"), "0");
    // An order number with no row leaves CommonSql on an empty result rather than on the previous
    // order.
    Po->SelectPurchaseOrder(11 + 100);
    EXPECT_TRUE(Po->CommonSql->IsEmpty());
    Po->SelectPurchaseOrder(11);
    EXPECT_EQ(Shown(*Po->CommonSql, "StatusChgInd"), "0");

    // The order is written whatever its flag holds: NULL reads 0 afterwards,
    // and 0 is written again.
    Exec("insert into PURCHASE_ORDER (POnbr, StatusChgInd) values (12, NULL), (13, 0)");
    for (int order : {12, 13}) {
        Po->SelectPurchaseOrder(order);
        EXPECT_EQ(Shown(*Po->CommonSql, "StatusChgInd"), "0") << order;
        EXPECT_EQ(Po->CommonSql->RowsAffected(), 1) << order;
    }
}

TEST_F(PoDmodTest, ItemLookups) {
    Po->SelectPoItem(101);
    EXPECT_EQ(Shown(*Po->CommonSql, "Descr"), "Nut");
    EXPECT_EQ(Po->GetPoItemPoNbr(100), 10);
    // -99 is the not-found result. The lookup itself leaves CommonSql empty, as the next line
    // checks.
    EXPECT_EQ(Po->GetPoItemPoNbr(999), -99);
    EXPECT_TRUE(Po->CommonSql->IsEmpty());
}

struct LinkCase {
    const char* Name;
    // Picks the module method that opens the list. Each takes the order or item number given in
    // Key.
    void (TPoDmod::*Open)(int);
    int Key;
    const char* Field;
    std::set<int> Expected;
};

TEST_F(PoDmodTest, LinkListsGiveDistinctJobsAndWorkOrders) {
    // Order 10's items link to job items 5 and 6, so the jobs are 50 and 60. Item 100's two links
    // both reach job 50 and work orders 7 and 8. Item 101's one link names work order 7.
    const std::vector<LinkCase> cases{
        {"OpenPoJobs", &TPoDmod::OpenPoJobs, 10, "JobNbr", {50, 60}},
        {"OpenPoItemJobs", &TPoDmod::OpenPoItemJobs, 100, "JobNbr", {50}},
        {"OpenPoWorkOrders", &TPoDmod::OpenPoWorkOrders, 10, "WoNbr", {7, 8}},
        {"OpenPoItemWorkOrders", &TPoDmod::OpenPoItemWorkOrders, 101, "WoNbr", {7}},
        {"OpenPoJobs of an order without links", &TPoDmod::OpenPoJobs, 11, "JobNbr", {}},
    };
    for (const LinkCase& c : cases) {
        // std::invoke calls the member pointer on *Po. Each call reopens CommonSql, which Column
        // then reads.
        std::invoke(c.Open, *Po, c.Key);
        EXPECT_EQ(Column(*Po->CommonSql, c.Field), c.Expected) << c.Name;
    }
}

TEST_F(PoDmodTest, OrderItemFields) {
    TQuery& items = *Po->PoItemsQ;
    // The stock statement selects order 0. Pointing it at order 10 brings in items 100 and 101.
    ReplaceLine(items, "and PI.PoNbr = 0", "and PI.PoNbr = 10");
    Locate(items, "PoItemNbr", 100);
    // 1.234 to two decimals times 2.6 to none: 1.23 x 3.
    EXPECT_EQ(items.FieldByName("Price")->AsCurrency(), Currency::FromScaled(36900));
    // Item 100 goes to 'Job', so its label flag comes from its job links, both 0, and not from its
    // own PrintLabel of 1.
    EXPECT_EQ(Shown(items, "PrintLabelInd"), "0") << "no job link prints a label";
    // Order 10's PO_DOC row prints only the second extra description, so 'e2' is appended and 'e1'
    // is not.
    EXPECT_EQ(Shown(items, "PIDescr"), "Bolt / e2");
    EXPECT_EQ(Shown(items, "Code"), "BOLT");
    EXPECT_EQ(Shown(items, "UOM"), "Each");
    EXPECT_EQ(Shown(items, "NoteChk"), "0");

    Locate(items, "PoItemNbr", 101);
    EXPECT_EQ(Shown(items, "PrintLabelInd"), "1") << "the item's own flag";
    EXPECT_EQ(Shown(items, "PIDescr"), "Nut / x");
    // Item 101 has no inventory item, and its unit 9 is not in MAINT_REF, so both texts are empty.
    EXPECT_EQ(Shown(items, "Code"), "");
    EXPECT_EQ(Shown(items, "UOM"), "");
    EXPECT_EQ(Shown(items, "NoteChk"), "1");

    // One of item 100's links now prints a label, which is enough to turn the item's flag on.
    Exec("update PO_ITEM_JOB set PrintLabel = 1 where PoItemJobNbr = 2");
    Locate(items, "PoItemNbr", 100);
    EXPECT_EQ(Shown(items, "PrintLabelInd"), "1");
}

TEST_F(PoDmodTest, OrderListsShowStatusCompanyAndDate) {
    TQuery& reorders = *Po->InvReorderQ;
    // The reorder statement lists only orders from 1444 up. Dropping the bound lets it show orders
    // 10 and 11.
    ReplaceLine(reorders,
                "select distinct P.POnbr,PoStatusNbr,CompanyNbr,CompanyPub, POdt from "
                "PURCHASE_ORDER P where P.POnbr >= 1444",
                "select distinct P.POnbr,PoStatusNbr,CompanyNbr,CompanyPub, POdt from "
                "PURCHASE_ORDER P");
    for (TQuery* list : {Po->PoListQ, &reorders}) {
        SCOPED_TRACE(list->Name());
        const bool reorder = list == &reorders;
        Locate(*list, "POnbr", 10);
        // The reorder list expects "Pending" for both order 10 (status 1) and order 11 (status 6).
        // The order list gives "Open" for order 10 and a null Status for order 11.
        EXPECT_EQ(Shown(*list, "Status"), reorder ? "Pending" : "Open");
        EXPECT_EQ(Shown(*list, "Company"), "Acme");
        // 2024/03/07 shows as day/month/two-digit year.
        EXPECT_EQ(Shown(*list, "ShortDt"), "07/03/24");
        Locate(*list, "POnbr", 11);
        EXPECT_EQ(Shown(*list, "Status"), reorder ? "Pending" : "<null>");
        EXPECT_EQ(Shown(*list, "Company"), "");
        EXPECT_EQ(Shown(*list, "ShortDt"), "");
    }
}

TEST_F(PoDmodTest, JobItemOrderCostsByJobItemOrWorkOrder) {
    TQuery& list = *Po->JobItemPoListQ;
    // The selection gives every order job item 5, whose links carry the costs below. Only link 3
    // is on job item 6, so it never counts.
    list.SQL()->Add("select ReqByDt, ReqByEmpNbr, ReceivedDt, TotalAmt, POnbr, PoStatusNbr, "
                    "CompanyNbr, CompanyPub, POdt, 5 as JobItemNbr from PURCHASE_ORDER");
    const struct {
        int SelectedWoNbr;
        Currency Direct, Reserve;
    } cases[] = {
        {-99, Currency::FromScaled(40000), Currency::FromScaled(2500)}, // 2 x 1.5 + 1; 0 + 0.25
        {8, Currency(0), Currency::FromScaled(2500)},
        {9, Currency(0), Currency(0)},
    };
    for (const auto& c : cases) {
        // -99 takes every work order. With -99, direct is link 1's 2 × 1.5 + 1 = 4, and reserve is
        // link 2's shipping alone, since its price is NULL. SelectedWoNbr 8 keeps only the
        // reserved link 2, and 9 matches no link.
        Po->SelectedWoNbr = c.SelectedWoNbr;
        Locate(list, "POnbr", 10);
        EXPECT_EQ(list.FieldByName("JobItemDirectAmt")->AsCurrency(), c.Direct) << c.SelectedWoNbr;
        EXPECT_EQ(list.FieldByName("JobItemReserveAmt")->AsCurrency(), c.Reserve)
            << c.SelectedWoNbr;
    }
    // Requester 2 is Ann Lee. Order 10 has no ReqByDt, so ReqDt is empty.
    EXPECT_EQ(Shown(list, "Emp"), "Ann Lee");
    EXPECT_EQ(Shown(list, "Status"), "Open");
    EXPECT_EQ(Shown(list, "ReqDt"), "");
    Locate(list, "POnbr", 11);
    EXPECT_EQ(Shown(list, "Emp"), "");
}

TEST_F(PoDmodTest, PriceHistory) {
    TQuery& prices = *Po->PriceHistQ;
    // Only items described 'Bolt' are priced, which here is item 100.
    ReplaceLine(prices, "and PI.Descr = 'x'", "and PI.Descr = 'Bolt'");
    prices.Open();
    // 1.234 × 2.6 = 3.2084 is expected as 3.21. Unlike the item list, neither the price nor the
    // quantity is rounded before multiplying.
    EXPECT_EQ(prices.FieldByName("Price")->AsCurrency(), Currency::FromScaled(32100)); // 3.2084
    EXPECT_EQ(Shown(prices, "UOM"), "Each");
    EXPECT_EQ(Shown(prices, "POdate"), "07/03/24");
}

TEST_F(PoDmodTest, UnitReferencesOutsideTheSixteenBitRangeNameNoUnit) {
    // Unit references are 16-bit; the column holds any integer, and one that
    // is cut to 16 bits would name unit 3.
    TQuery& items = *Po->PoItemsQ;
    ReplaceLine(items, "and PI.PoNbr = 0", "and PI.PoNbr = 10");
    TQuery& prices = *Po->PriceHistQ;
    ReplaceLine(prices, "and PI.Descr = 'x'", "and PI.Descr = 'Bolt'");
    const struct {
        int UomRef;
        const char* Unit;
    } cases[] = {{3, "Each"}, {65539, ""}, {-65533, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UomRef);
        Exec("update PO_ITEM set UomRef = " + std::to_string(c.UomRef) + " where PoItemNbr = 100");
        // Closing first makes Locate reopen the list on the updated row. The price list is closed
        // and reopened for the same reason.
        items.Close();
        Locate(items, "PoItemNbr", 100);
        EXPECT_EQ(Shown(items, "UOM"), c.Unit);
        prices.Close();
        prices.Open();
        EXPECT_EQ(Shown(prices, "UOM"), c.Unit);
    }
}

TEST_F(PoDmodTest, ReceiverFields) {
    Exec("insert into RECEIVER (ReceiverNbr, PoNbr, ReceiptEmpNbr, ReconcileEmpNbr,"
         " ExportEmpNbr, RemitToNbr, RemitToPub, ReceivedDt, ExportDt, InvoiceTotalAmt) values"
         " (1, 10, 1, NULL, 99, 1, 'P', '2024/03/07', '2024/03/08 10:00:00', 12.34567);"
         "insert into RECEIVER_ITEM values (1, 1, 100, 2, 1.234, NULL, NULL),"
         " (2, 1, 101, 1, 0.005, 40, 'n');");
    TQuery& receivers = *Po->ReceiverQ;
    // Lists the receivers of order 10, which is only receiver 1.
    ReplaceLine(receivers, "where R.PoNbr = 0", "where R.PoNbr = 10");
    receivers.Open();
    // Employee 1 shows as initials, and a NULL employee number leaves the field null.
    EXPECT_EQ(Shown(receivers, "ReceiptEmployee"), "J.S.");
    EXPECT_EQ(Shown(receivers, "ReconcileEmployee"), "<null>");
    EXPECT_EQ(Shown(receivers, "ExportEmployee"), "..") << "an employee without a row";
    EXPECT_EQ(Shown(receivers, "RemitToName"), "Acme");
    EXPECT_EQ(Shown(receivers, "NoteChk"), "0");
    // 2 x 1.234 + 0.005 and 2.6 x 1.234 + 1, each to two decimals.
    EXPECT_EQ(receivers.FieldByName("ReceiverItemUnitSum")->AsCurrency(),
              Currency::FromScaled(24700));
    EXPECT_EQ(receivers.FieldByName("PoItemUnitSum")->AsCurrency(), Currency::FromScaled(42100));

    TQuery& items = *Po->ReceiverItemQ;
    ReplaceLine(items, "and RI.ReceiverNbr = 0", "and RI.ReceiverNbr = 1");
    Locate(items, "ReceiverItemNbr", 1);
    EXPECT_EQ(Shown(items, "UOM"), "Each");
    // Receiver item 1 has no inventory number. Item 2 names inventory 40, which is BOLT.
    EXPECT_EQ(Shown(items, "InvCode"), "");
    Locate(items, "ReceiverItemNbr", 2);
    EXPECT_EQ(Shown(items, "UOM"), "") << "unit 9 is not in the unit list";
    EXPECT_EQ(Shown(items, "InvCode"), "BOLT");
    EXPECT_EQ(Shown(items, "NoteChk"), "1");

    TQuery& invoices = *Po->VendorInvoiceQ;
    invoices.Open();
    EXPECT_EQ(Shown(invoices, "ReceiveDtDisplay"), "07/03/24");
    // ExportDt carries a time, and the display keeps only the date.
    EXPECT_EQ(Shown(invoices, "ExportDtDisplay"), "08/03/24");
    EXPECT_EQ(Shown(invoices, "InvoiceDtDisplay"), "");
    EXPECT_EQ(Shown(invoices, "PoDateDisplay"), "07/03/24");
    // 12.34567 is kept to four decimals, 12.3457, which is 123457 ten-thousandths.
    EXPECT_EQ(invoices.FieldByName("InvoiceAmtDisplay")->AsCurrency(),
              Currency::FromScaled(123457));
}

TEST_F(PoDmodTest, QuoteRequestList) {
    Exec("insert into QUOTE_REQUEST values (1, 'Q1', 1, '2024/03/07', '2024/01/02', NULL),"
         " (2, 'Q2', 5, NULL, NULL, NULL);"
         "insert into QUOTE_REQ_ITEM values (1, 'Steel', 'ST');"
         "insert into QUOTE_REQ_VENDOR_ITEM values (1, 1, 'P');");
    TQuery& quotes = *Po->QuoteRequestListQ;
    // Quote 1 has status 1, which reads "Sent". Quote 2 has status 5, which has no text, so its
    // Status is null.
    Locate(quotes, "QuoteNbr", 1);
    EXPECT_EQ(Shown(quotes, "Status"), "Sent");
    EXPECT_EQ(Shown(quotes, "sCreateDt"), "02/01/24");
    EXPECT_EQ(Shown(quotes, "sNeedPriceByDt"), "07/03/24");
    Locate(quotes, "QuoteNbr", 2);
    EXPECT_EQ(Shown(quotes, "Status"), "<null>");
    EXPECT_EQ(Shown(quotes, "sCreateDt"), "");
}

} // namespace

// The purchase-order data module seen through its lookups and list queries
// on a real shop database: the alert processor's order and link lookups, and
// the display texts and totals of the order, item and receiver lists.

namespace {

// Uses the purchase-order module from the ShopModulesTest set. Each test inserts only the rows it
// needs.
class PoDmodQueries : public ShopModulesTest {
protected:
    void SetUp() override {
        ShopModulesTest::SetUp();
        Po = Modules.Po;
    }
    // The query is closed before its statement is replaced, then opened on the new one. The
    // statement must select every column the calculated fields read.
    static void Reselect(TQuery* Q, const char* Sql) {
        Q->Close();
        Q->SQL()->Clear();
        Q->SQL()->Add(Sql);
        Q->Open();
    }
    // The integers of the named column over the query's rows, sorted.
    static std::vector<int> Column(TQuery* Q, const char* Name) {
        std::vector<int> out;
        for (Q->First(); !Q->Eof(); Q->Next()) out.push_back(Q->FieldByName(Name)->AsInteger());
        // Sorting keeps repeats, so unlike the set in the other fixture, a number listed twice
        // fails the comparison.
        std::sort(out.begin(), out.end());
        return out;
    }
    TPoDmod* Po = nullptr;
};

TEST_F(PoDmodQueries, AlertLookups) {
    // Both orders start with the flag set, so each select must clear its own order's flag.
    Exec("insert into PURCHASE_ORDER (POnbr, StatusChgInd, EmpNbr) values (30, 1, 7), (31, 1, 8)");
    Po->SelectPurchaseOrder(30);
    EXPECT_EQ(Po->CommonSql->FieldByName("StatusChgInd")->AsInteger(), 0);
    EXPECT_EQ(Po->CommonSql->FieldByName("EmpNbr")->AsInteger(), 7);
    // Only the selected order is reset.
    Po->SelectPurchaseOrder(31);
    EXPECT_EQ(Po->CommonSql->FieldByName("StatusChgInd")->AsInteger(), 0);
    Po->SelectPurchaseOrder(99);
    EXPECT_TRUE(Po->CommonSql->Active());
    EXPECT_EQ(Po->CommonSql->RecordCount(), 0);

    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr) values (41, 40), (42, 40), (51, 50)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr, Descr) values (20, 30, 'Bolts'), (21, 30, 'Nuts'), (22, 31, 'X')");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, JobItemNbr, WoNbr) values"
         " (1, 20, 41, 100), (2, 20, 42, 101), (3, 21, 51, 100), (4, 22, 51, 102)");
    Po->SelectPoItem(21);
    EXPECT_EQ(Text(Po->CommonSql, "Descr"), "Nuts");
    Po->OpenPoJobs(30);
    // Order 30's items link to job items 41 and 42 (both job 40) and 51 (job 50). Job 40 must
    // appear once.
    EXPECT_EQ(Column(Po->CommonSql, "JobNbr"), (std::vector<int>{40, 50}));
    Po->OpenPoItemJobs(20);
    EXPECT_EQ(Column(Po->CommonSql, "JobNbr"), (std::vector<int>{40}));
    Po->OpenPoWorkOrders(30);
    // Order 30's links name work orders 100, 101 and 100 again. 100 must appear once.
    EXPECT_EQ(Column(Po->CommonSql, "WoNbr"), (std::vector<int>{100, 101}));
    Po->OpenPoItemWorkOrders(21);
    EXPECT_EQ(Column(Po->CommonSql, "WoNbr"), (std::vector<int>{100}));

    EXPECT_EQ(Po->GetPoItemPoNbr(22), 31);
    EXPECT_EQ(Po->GetPoItemPoNbr(99), -99);
}

TEST_F(PoDmodQueries, OrderListTexts) {
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme')");
    // Orders 1 to 7 carry statuses 0 to 6. Order 2 has no company or date, and order 7 names
    // company 9/'Q', which has no row.
    Exec("insert into PURCHASE_ORDER (POnbr, PoStatusNbr, CompanyNbr, CompanyPub, POdt) values"
         " (1, 0, 5, 'P', '2006/11/16'), (2, 1, NULL, NULL, NULL), (3, 2, 5, 'P', NULL),"
         " (4, 3, 5, 'P', NULL), (5, 4, 5, 'P', NULL), (6, 5, 5, 'P', NULL), (7, 6, 9, 'Q', NULL)");
    struct Row {
        const char *Status, *Company, *Date;
        bool StatusNull;
    };
    // Statuses 0 to 5 have fixed texts. Status 6 has none, and its field is null rather than
    // empty.
    const std::vector<Row> Expected = {
        {"Pending", "Acme", "16/11/06", false}, {"Open", "", "", false},
        {"Back Order", "Acme", "", false},     {"Received", "Acme", "", false},
        {"Closed", "Acme", "", false},         {"Cancel", "Acme", "", false},
        {"", "", "", true},
    };
    // Rows come back by POnbr, so Expected lines up with orders 1 to 7 in turn.
    Reselect(Po->PoListQ, "select P.POnbr,PoStatusNbr,CompanyNbr,CompanyPub,POdt, UserEditingPo,"
                          "TabWherePoOpen from PURCHASE_ORDER P order by POnbr");
    auto* q = Po->PoListQ;
    ASSERT_EQ(q->RecordCount(), 7);
    for (const Row& r : Expected) {
        SCOPED_TRACE(q->FieldByName("POnbr")->AsInteger());
        EXPECT_EQ(Text(q, "Status"), r.Status);
        EXPECT_EQ(q->FieldByName("Status")->IsNull(), r.StatusNull);
        EXPECT_EQ(Text(q, "Company"), r.Company);
        EXPECT_EQ(Text(q, "ShortDt"), r.Date);
        q->Next();
    }

    // DatePreference 1 switches ShortDt to month/day/year, so 2006/11/16 reads 11/16/06 instead of
    // 16/11/06.
    Po->DatePreference = 1;
    Reselect(Po->InvReorderQ, "select distinct P.POnbr,PoStatusNbr,CompanyNbr,CompanyPub, POdt"
                              " from PURCHASE_ORDER P where P.POnbr = 1");
    EXPECT_EQ(Text(Po->InvReorderQ, "Status"), "Pending");
    EXPECT_EQ(Text(Po->InvReorderQ, "ShortDt"), "11/16/06");
    EXPECT_EQ(Text(Po->InvReorderQ, "Company"), "Acme");
}

TEST_F(PoDmodQueries, OrderItemTexts) {
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each')");
    Exec("insert into INVENTORY_ITEM (InvNbr, Code) values (9, 'BOLT')");
    // Order 30 prints only the second extra description.
    Exec("insert into PO_DOC (PoNbr, PrintExtDescr1, PrintExtDescr2) values (30, 0, 1)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr, Seq, Descr, ExtDescr1, ExtDescr2, PoDest, PrintLabel,"
         " Notes, UnitPrice, QtyOrdered, UomRef, InvNbr) values"
         " (20, 30, 1, 'Bolts', 'one', 'two', 'Job', 1, 'n', 1.234, 2.6, 3, 9),"
         " (21, 30, 2, 'Nuts', NULL, NULL, 'Reserve', 0, NULL, 1, 1, NULL, NULL),"
         " (22, 30, 3, 'Pins', NULL, NULL, 'Stock', 1, NULL, 0, 0, NULL, NULL),"
         " (23, 30, 4, 'Rods', NULL, NULL, 'job', 1, NULL, 0, 0, NULL, NULL)");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, PrintLabel) values (1, 20, 0), (2, 21, 1)");
    Po->SetDecimals(0, 2);
    Reselect(Po->PoItemsQ, "select PI.*, PD.PrintExtDescr1, PD.PrintExtDescr2 from PO_ITEM PI, PO_DOC PD"
                           " where PI.PoNbr = PD.PoNbr and PI.PoNbr = 30 order by Seq");
    struct Row {
        int Label, Note;
        double Price;
        const char *Code, *Uom, *Descr;
    };
    // Item 20 goes to 'Job' and takes its link's label flag, 0. Item 21 goes to 'Reserve' and
    // takes its link's 1. Item 22 goes to 'Stock' and keeps its own 1. Item 20's price is 1.23 × 3
    // = 3.69.
    const std::vector<Row> Expected = {
        {0, 1, 3.69, "BOLT", "Each", "Bolts / two"},
        {1, 0, 1.0, "", "", "Nuts"},
        {1, 0, 0, "", "", "Pins"},
        // The destinations are compared as written.
        {1, 0, 0, "", "", "Rods"},
    };
    auto* q = Po->PoItemsQ;
    ASSERT_EQ(q->RecordCount(), 4);
    for (const Row& r : Expected) {
        SCOPED_TRACE(q->FieldByName("PoItemNbr")->AsInteger());
        EXPECT_EQ(q->FieldByName("PrintLabelInd")->AsInteger(), r.Label);
        EXPECT_EQ(q->FieldByName("NoteChk")->AsInteger(), r.Note);
        EXPECT_DOUBLE_EQ(Num(q, "Price"), r.Price);
        EXPECT_EQ(Text(q, "Code"), r.Code);
        EXPECT_EQ(Text(q, "UOM"), r.Uom);
        EXPECT_EQ(Text(q, "PIDescr"), r.Descr);
        q->Next();
    }

    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme')");
    Exec("insert into PURCHASE_ORDER (POnbr, CompanyNbr, CompanyPub, POdt) values (30, 5, 'P', '2006/11/16')");
    Reselect(Po->PriceHistQ, "select P.POnbr, NAME, POdt, QtyOrdered, UnitPrice, UomRef"
                             " from PURCHASE_ORDER P, PO_ITEM PI, COMPANY C where PI.PoNbr = P.POnbr"
                             " and P.CompanyNbr = C.COMPANY_NBR and P.CompanyPub = C.PUB and PI.Descr = 'Bolts'");
    // 1.234 × 2.6 = 3.2084, kept to two decimals.
    EXPECT_DOUBLE_EQ(Num(Po->PriceHistQ, "Price"), 3.21);
    EXPECT_EQ(Text(Po->PriceHistQ, "UOM"), "Each");
    EXPECT_EQ(Text(Po->PriceHistQ, "POdate"), "16/11/06");
}

TEST_F(PoDmodQueries, JobItemOrderTotals) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (8, 'Bo', 'Ma')");
    Exec("insert into PURCHASE_ORDER (POnbr, PoStatusNbr, ReqByEmpNbr, ReqByDt, ReceivedDt, POdt) values"
         " (30, 3, 8, '2006/11/16', NULL, '2006/11/15')");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr) values (41, 40)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr) values (20, 30), (21, 30)");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, JobItemNbr, WoNbr, QtyOrdered, UnitPrice,"
         " ShippingAmt, JobCosting, ReserveInd) values"
         " (1, 20, 41, 100, 2, 1.5, 1, 1, 0),"    // direct: 2 x 1.5 + 1
         " (2, 21, 41, 100, 3, NULL, 0.5, 1, 0),"  // direct, no price: the shipping alone
         " (3, 20, 41, 101, 4, 2, 0, 1, 1),"     // reserved
         " (4, 20, 41, 100, 9, 9, 9, 0, 0)");    // not costed
    struct Case {
        int SelectedWo;
        double Direct, Reserve;
    };
    // -99 sums every work order: direct is 4 + 0.5 = 4.5 and reserve is 4 × 2 + 0 = 8. Work order
    // 100 keeps links 1 and 2, and 101 keeps link 3. Link 4 is not costed, so it never counts.
    for (const Case& c : std::vector<Case>{{-99, 4.5, 8}, {100, 4.5, 0}, {101, 0, 8}}) {
        SCOPED_TRACE(c.SelectedWo);
        Po->SelectedWoNbr = c.SelectedWo;
        Reselect(Po->JobItemPoListQ,
                 "select ReqByDt, ReqByEmpNbr, ReceivedDt, TotalAmt, POnbr, PoStatusNbr, CompanyNbr,"
                 " CompanyPub, POdt, 41 as JobItemNbr from PURCHASE_ORDER");
        auto* q = Po->JobItemPoListQ;
        EXPECT_DOUBLE_EQ(Num(q, "JobItemDirectAmt"), c.Direct);
        EXPECT_DOUBLE_EQ(Num(q, "JobItemReserveAmt"), c.Reserve);
        EXPECT_EQ(Text(q, "Emp"), "Bo Ma");
        EXPECT_EQ(Text(q, "ReqDt"), "16/11/06");
        EXPECT_EQ(Text(q, "RecDt"), "");
        EXPECT_EQ(Text(q, "ShortDt"), "15/11/06");
        // Status 3 reads "Received", as in the order list. The order has no company, so the name
        // is empty.
        EXPECT_EQ(Text(q, "Status"), "Received");
        EXPECT_EQ(Text(q, "Company"), "");
    }
}

TEST_F(PoDmodQueries, ReceiverTexts) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'John', 'Smith')");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme')");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr, QtyOrdered, UnitPrice, UomRef) values"
         " (20, 30, 2, 1.005, 3), (21, 30, 1, 1, NULL)");
    Exec("insert into RECEIVER (ReceiverNbr, PoNbr, ReceiptEmpNbr, ReconcileEmpNbr, ExportEmpNbr,"
         " RemitToNbr, RemitToPub, Notes) values (1, 30, 7, NULL, 99, 5, 'P', 'n'), (2, 31, NULL, NULL, NULL, NULL, NULL, NULL)");
    Exec("insert into RECEIVER_ITEM (ReceiverItemNbr, ReceiverNbr, PoItemNbr, QtyReceived, UnitPrice, InvNbr)"
         " values (1, 1, 20, 1, 1.234, NULL), (2, 1, 21, 3, 0.5, 9)");
    Exec("insert into INVENTORY_ITEM (InvNbr, Code) values (9, 'BOLT')");
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each')");
    Po->SetDecimals(0, 2);
    Reselect(Po->ReceiverQ, "select ReceiverNbr, PoNbr, ReceivedDt, ReceiptEmpNbr, ReconcileDt, ReconcileEmpNbr,"
                            " InvoiceDt, ExportDt, ExportEmpNbr, RemitToNbr, RemitToPub, InvoiceTotalAmt, DueDt,"
                            " Notes from RECEIVER R order by ReceiverNbr");
    auto* q = Po->ReceiverQ;
    EXPECT_EQ(q->FieldByName("NoteChk")->AsInteger(), 1);
    EXPECT_EQ(Text(q, "ReceiptEmployee"), "J.S.");
    EXPECT_TRUE(q->FieldByName("ReconcileEmployee")->IsNull());
    EXPECT_EQ(Text(q, "ExportEmployee"), "..");
    EXPECT_EQ(Text(q, "RemitToName"), "Acme");
    EXPECT_DOUBLE_EQ(Num(q, "ReceiverItemUnitSum"), 2.73);  // 1.234 + 1.5
    EXPECT_DOUBLE_EQ(Num(q, "PoItemUnitSum"), 3.01);        // 2.01 + 1
    q->Next();
    EXPECT_EQ(q->FieldByName("NoteChk")->AsInteger(), 0);
    EXPECT_TRUE(q->FieldByName("ReceiptEmployee")->IsNull());
    EXPECT_EQ(Text(q, "RemitToName"), "");
    EXPECT_DOUBLE_EQ(Num(q, "ReceiverItemUnitSum"), 0);
    EXPECT_DOUBLE_EQ(Num(q, "PoItemUnitSum"), 0);

    Reselect(Po->ReceiverItemQ, "select RI.ReceiverItemNbr, RI.ReceiverNbr, RI.PoItemNbr, RI.QtyReceived,"
                                " RI.UnitPrice, RI.InvNbr, RI.Notes, PI.Descr, PI.UomRef, PI.TaxInd, PI.PoDest,"
                                " PI.OverheadMarkup, PI.VendStockNbr, PI.DamageInd, PI.PoNbr, PI.QtyOrdered,"
                                " PI.GLacct from RECEIVER_ITEM RI, PO_ITEM PI where RI.PoItemNbr = PI.PoItemNbr"
                                " order by ReceiverItemNbr");
    auto* i = Po->ReceiverItemQ;
    // Receiver item 1 is on PO item 20, unit 3. Item 2 is on PO item 21, which has no unit, and
    // names inventory 9.
    EXPECT_EQ(Text(i, "UOM"), "Each");
    EXPECT_EQ(Text(i, "InvCode"), "");
    i->Next();
    EXPECT_EQ(Text(i, "UOM"), "");
    EXPECT_EQ(Text(i, "InvCode"), "BOLT");
}

TEST_F(PoDmodQueries, InvoiceAndQuoteTexts) {
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme')");
    Exec("insert into PO_STATUS (PoStatusNbr, PoStatus) values (1, 'Open')");
    Exec("insert into PURCHASE_ORDER (POnbr, PoStatusNbr, CompanyNbr, CompanyPub, POdt) values (30, 1, 5, 'P', '2006/11/16')");
    Exec("insert into RECEIVER (ReceiverNbr, PoNbr, ReceivedDt, InvoiceDt, ExportDt, InvoiceTotalAmt) values"
         " (1, 30, '2006/11/17', NULL, '2006/11/18 10:00:00', 12.345)");
    Po->VendorInvoiceQ->Open();
    auto* v = Po->VendorInvoiceQ;
    ASSERT_EQ(v->RecordCount(), 1);
    // A NULL date gives an empty text, and ExportDt's time is dropped.
    EXPECT_EQ(Text(v, "ReceiveDtDisplay"), "17/11/06");
    EXPECT_EQ(Text(v, "ReconcileDtDisplay"), "");
    EXPECT_EQ(Text(v, "InvoiceDtDisplay"), "");
    EXPECT_EQ(Text(v, "ExportDtDisplay"), "18/11/06");
    EXPECT_EQ(Text(v, "PoDateDisplay"), "16/11/06");
    // The invoice total keeps the stored 12.345.
    EXPECT_DOUBLE_EQ(Num(v, "InvoiceAmtDisplay"), 12.345);

    Exec("insert into QUOTE_REQUEST (QuoteNbr, QuoteStatusNbr, CreateDt, NeedPricesByDt) values"
         " (1, 0, '2006/11/16', NULL), (2, 1, NULL, NULL), (3, 2, NULL, NULL), (4, 3, NULL, NULL)");
    Reselect(Po->QuoteRequestListQ, "select QR.QuoteNbr, QR.Descr, QuoteStatusNbr, NeedPricesByDt, QR.CreateDt,"
                                    " 0 as CompanyNbr, '' as CompanyPub, '' as Material, '' as MatCode, '' as NAME"
                                    " from QUOTE_REQUEST QR order by QuoteNbr");
    auto* r = Po->QuoteRequestListQ;
    EXPECT_EQ(Text(r, "sCreateDt"), "16/11/06");
    EXPECT_EQ(Text(r, "sNeedPriceByDt"), "");
    // Quote statuses 0 to 3 read Pending, Sent, Received and nothing.
    for (const char* status : {"Pending", "Sent", "Received", ""}) {
        EXPECT_EQ(Text(r, "Status"), status);
        r->Next();
    }
}

TEST_F(PoDmodQueries, AmountsBeyondTheMoneyTypeLeaveTheirFieldEmptyAndTheListOpens) {
    // Money holds up to about 9.2e14: a figure beyond it, or no finite figure
    // at all, leaves that row's amount empty; the other rows keep theirs.
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme')");
    Exec("insert into PO_STATUS (PoStatusNbr, PoStatus) values (1, 'Open')");
    Exec("insert into PURCHASE_ORDER (POnbr, PoStatusNbr, CompanyNbr, CompanyPub, POdt) values"
         " (30, 1, 5, 'P', '2006/11/16'), (31, 1, 5, 'P', '2006/11/16'),"
         " (32, 1, 5, 'P', '2006/11/16'), (33, 1, 5, 'P', '2006/11/16')");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr, Seq, Descr, UnitPrice, QtyOrdered) values"
         " (20, 30, 1, 'B', 2.5, 2), (21, 31, 1, 'B', 1e15, 1), (22, 32, 1, 'B', 9e999, 1),"
         " (23, 33, 1, 'B', 9e14, 1)");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr) values (41, 40)");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, JobItemNbr, WoNbr, QtyOrdered, UnitPrice,"
         " ShippingAmt, JobCosting, ReserveInd) values (1, 20, 41, 1, 2, 2.5, 0, 1, 0),"
         " (2, 21, 41, 1, 1, 1e15, 0, 1, 0), (3, 22, 41, 1, 1, 9e999, 0, 1, 0),"
         " (4, 23, 41, 1, 1, 9e14, 0, 1, 0)");
    Exec("insert into RECEIVER (ReceiverNbr, PoNbr, InvoiceTotalAmt) values"
         " (1, 30, 5), (2, 31, 1e15), (3, 32, 9e999), (4, 33, 9e14)");
    Exec("insert into RECEIVER_ITEM (ReceiverItemNbr, ReceiverNbr, PoItemNbr, QtyReceived, UnitPrice)"
         " values (1, 1, 20, 2, 2.5), (2, 2, 21, 1, 1e15), (3, 3, 22, 1, 9e999), (4, 4, 23, 1, 9e14)");
    Po->SetDecimals(0, 2);
    Po->SelectedWoNbr = -99;
    // Per purchase order 30..33: the amount of a 5, of 1e15, of infinity and of 9e14.
    const double expected[] = {5, -1, -1, 9e14};
    struct List {
        TQuery* Query;
        const char* Sql;
        std::vector<const char*> Fields;
    };
    const List lists[] = {
        {Po->PoItemsQ, "select PI.*, 0 as PrintExtDescr1, 0 as PrintExtDescr2 from PO_ITEM PI"
                       " order by PoNbr", {"Price"}},
        {Po->PriceHistQ, "select P.POnbr, NAME, POdt, QtyOrdered, UnitPrice, UomRef from PURCHASE_ORDER P,"
                         " PO_ITEM PI, COMPANY C where PI.PoNbr = P.POnbr and P.CompanyNbr = C.COMPANY_NBR"
                         " and P.CompanyPub = C.PUB order by P.POnbr", {"Price"}},
        {Po->JobItemPoListQ, "select ReqByDt, ReqByEmpNbr, ReceivedDt, TotalAmt, POnbr, PoStatusNbr,"
                             " CompanyNbr, CompanyPub, POdt, 41 as JobItemNbr from PURCHASE_ORDER"
                             " order by POnbr", {"JobItemDirectAmt"}},
        {Po->ReceiverQ, "select ReceiverNbr, PoNbr, ReceivedDt, ReceiptEmpNbr, ReconcileDt, ReconcileEmpNbr,"
                        " InvoiceDt, ExportDt, ExportEmpNbr, RemitToNbr, RemitToPub, InvoiceTotalAmt, DueDt,"
                        " Notes from RECEIVER R order by ReceiverNbr",
         {"ReceiverItemUnitSum", "PoItemUnitSum"}},
        {Po->VendorInvoiceQ, nullptr, {"InvoiceAmtDisplay"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.Query->Name().c_str());
        // A list that fails to open is reported and skipped, so the other lists are still checked.
        try {
            if (list.Sql)
                Reselect(list.Query, list.Sql);
            else
                list.Query->Open();
        } catch (const Exception& E) {
            ADD_FAILURE() << E.Message;
            continue;
        }
        // One row per order, 30 to 33, in the same order as expected.
        ASSERT_EQ(list.Query->RecordCount(), 4);
        for (double amount : expected) {
            for (const char* field : list.Fields) {
                SCOPED_TRACE(field);
                const TField* f = list.Query->FieldByName(field);
                if (amount < 0)
                    EXPECT_TRUE(f->IsNull()) << f->AsFloat();
                else
                    EXPECT_DOUBLE_EQ(f->AsFloat(), amount);
            }
            list.Query->Next();
        }
    }
    // An infinite price times a quantity of none is no number at all.
    Exec("update PO_ITEM set QtyOrdered = 0 where PoItemNbr = 22");
    Reselect(Po->PoItemsQ, "select PI.*, 0 as PrintExtDescr1, 0 as PrintExtDescr2 from PO_ITEM PI"
                           " where PoItemNbr = 22");
    EXPECT_TRUE(Po->PoItemsQ->FieldByName("Price")->IsNull());
}

TEST_F(PoDmodQueries, HelpersOfTheCalculatedFields) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'John', 'Smith')");
    AnsiString last = "x", first = "y";
    // An employee number with no row clears both names.
    Po->GetEmployeeNames(7, last, first);
    EXPECT_EQ(std::string(last.c_str()) + "," + first.c_str(), "Smith,John");
    Po->GetEmployeeNames(8, last, first);
    EXPECT_EQ(std::string(last.c_str()) + "," + first.c_str(), ",");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, PrintLabel) values (1, 20, 1), (2, 20, 1), (3, 20, 0)");
    // Only links with PrintLabel 1 count, which is two of item 20's three links. Item 21 has none.
    EXPECT_EQ(Po->CountPrintLabelJobs(20), 2);
    EXPECT_EQ(Po->CountPrintLabelJobs(21), 0);
}

TEST_F(PoDmodQueries, ItemPriceKeepsTwoDecimalsWhateverTheCostDecimals) {
    Exec("insert into PO_DOC (PoNbr) values (30)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr, Seq, Descr, UnitPrice, QtyOrdered) values (20, 30, 1, 'B', 1.234, 3)");
    Po->SetDecimals(0, 3);
    Reselect(Po->PoItemsQ, "select PI.*, PD.PrintExtDescr1, PD.PrintExtDescr2 from PO_ITEM PI, PO_DOC PD"
                           " where PI.PoNbr = PD.PoNbr and PI.PoNbr = 30 order by Seq");
    // With three cost decimals the price stays 1.234, and 1.234 × 3 = 3.702 is shown as 3.70. Two
    // cost decimals would give 1.23 × 3 = 3.69.
    EXPECT_DOUBLE_EQ(Num(Po->PoItemsQ, "Price"), 3.7);
}

} // namespace
