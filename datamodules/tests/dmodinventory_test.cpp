/*
 * Tests the inventory data module against a shop database, checking keyed lookups, location and
 * list texts, reservation figures with and without a unit conversion, transaction texts and
 * balance cost texts. Two fixtures drive the module. The first builds the inventory module beside
 * its sibling modules on one shared set of rows written in SetUp. The second takes the module from
 * a ready module set and inserts only what each test needs. Each test writes rows with Exec, opens
 * a query, or closes and reopens it after a change, and reads the computed fields of the current
 * record through small text and number helpers.
 */
#include "datamodules/DmodEmp.h"
#include "datamodules/DmodInventory.h"
#include "datamodules/DmodPo.h"
#include "datamodules/DmodVelm.h"

#include "ShopModuleTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodules/ShopDataModules.h"
#include "platform/data/Field.h"

#include <cmath>
namespace {

class InventoryDmodTest : public ShopModuleTest {
protected:
    // All rows go in before any module is created, and the inventory module is made last. Every
    // module gets Owner as its owner; the fixture keeps only raw pointers and deletes none of
    // them.
    void SetUp() override {
        ShopModuleTest::SetUp();
        // Locations: building A, zone 01, bin 02, and the -99 "none" rows of the schema.
        Exec("insert into BUILDING values (1, 'A', 'Main');"
             "insert into ZONE values (11, 1, '01', 'North');"
             "insert into BIN values (21, 11, '02', 'Top');"
             "insert into INV_LOC (InvLocNbr, InvNbr, BuildingNbr, ZoneNbr, BinNbr) values"
             " (100, 1, 1, 11, 21), (101, 1, 1, -99, -99), (102, 1, 5, 11, 21);"
             "insert into INVENTORY_ITEM (InvNbr, Code, Descr, IDescr2, LibDivRef, LibSubDivRef,"
             "  LibItemRef, Inactive, InvTypeNbr, InvConvNbr) values"
             " (1, 'BOLT', 'Hex bolt', NULL, 1, 2, 3, 0, 7, NULL),"
             " (2, 'NUT', 'Nut', 'own', 1, 2, 4, 0, 7, NULL),"
             " (3, 'NUT2', 'Nut two', NULL, 1, 2, 4, 0, 7, NULL),"
             " (4, 'OLD', 'Old', NULL, 1, 2, 5, 1, 7, NULL);"
             "insert into INV_CONV values (8, '*', 12, NULL, NULL, '*', 2, NULL, NULL);"
             "insert into MAINT_REF values (1, 6, 'EA');"
             "insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME, PHONE_NBR) values"
             " (3, 'P', 'Acme', 'Joe', '5551234567'), (4, 'P', 'Bolts Inc', NULL, NULL);"
             "insert into EMPLOYEE (EmpNbr, Fname, Lname) values (1, 'Ann', 'Lee'), (2, 'Bob', "
             "'Ray');"
             "insert into JOBS (JobNbr, JobId, JobDescr) values (10, 'J-10', 'Tower'),"
             "  (9, 'J-09', 'Shed');"
             "insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr) values"
             " (20, 10, 2, 'Frame'), (19, 9, 1, 'Roof');"
             "insert into WO (WoNbr, JobNbr, JobItemNbr, WoDescr) values (30, 10, 20, 'Cut steel');"
             "insert into PURCHASE_ORDER (POnbr, CompanyNbr, CompanyPub, POdt, EmpNbr, ReqByEmpNbr)"
             " values (50, 3, 'P', '2006/11/20', 1, 2);"
             "insert into PO_ITEM (PoItemNbr, PoNbr) values (55, 50);"
             "insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, QtyOrdered, QtyReceived, UnitPrice,"
             "  ShippingAmt, Visible) values (60, 55, 4, 2.125, 3.333, 2, 1),"
             "  (61, 55, 4, 1, 1, 0, 0);"
             "insert into INV_PIECE_TYPE values (3, 'Plate');"
             "insert into INV_PIECE (InvPieceNbr, InvNbr, InvLocNbr, PoItemNbr, MnfrSeqNbr,"
             "  PieceDescription, UomRef, InvPieceTypeNbr) values"
             " (70, 1, 100, 55, 'S-1', 'Offcut  ', 6, 3), (71, 1, 101, NULL, NULL, NULL, NULL, "
             "NULL);");
        Velm = new TVelmDmod(Owner);
        Emp = new TEmpDmod(Owner);
        Po = new TPoDmod(Owner);
        Dmod = new TInventoryDmod(Owner);
    }

    // These readers look the field up by name on each call, so they follow whatever record the
    // data set currently sits on.
    static AnsiString Text(TDataSet& Data, const char* Name) {
        return Data.FieldByName(Name)->AsString();
    }
    static double Float(TDataSet& Data, const char* Name) {
        return Data.FieldByName(Name)->AsFloat();
    }
    // The reservations of item 1 (the list's fixed selection): one made by
    // the purchase-order line 60, one by hand.
    void AddReservations() {
        Exec("insert into INV_RESERV (ReservationNbr, InvNbr, JobNbr, JobItemNbr, WoNbr,"
             "  PoItemJobNbr, Type, Picks, Returns, InitReserveCnt, CreateDt) values"
             " (1, 1, 10, 20, 30, 60, 1, 1.234, 0.5, 10.456, '2006/11/16'),"
             " (2, 1, 9, 19, NULL, NULL, 0, 0, 0, 3, NULL);");
        // The second argument is the cost decimals, as the cost tests name it. With both set to 2,
        // the reservation quantities and prices come back rounded to two places.
        Dmod->SetDecimals(2, 2);
    }

    // These stay null until SetUp runs; afterwards they point at modules owned by Owner.
    TVelmDmod* Velm = nullptr;
    TEmpDmod* Emp = nullptr;
    TPoDmod* Po = nullptr;
    TInventoryDmod* Dmod = nullptr;
};

// Checks by name that each listed fixed query runs on the schema. A query not named in this list
// is not covered by this check.
TEST_F(InventoryDmodTest, FixedQueriesRunOnTheSchema) {
    ExpectQueriesRun(*Dmod,
                     {"ListBldgQuery", "ListZoneQuery", "ListBinQuery", "InvReservQ", "InvTransQ",
                      "InvListQ", "InvLocQ", "MatCardDailyQ", "InvCostQ", "User1PickQ",
                      "User2PickQ", "InvCatQ", "InvPieceTypeQ", "InvSupplierQ", "ListPieceQ",
                      "ListNoLocQ", "ListNoLocQ2", "InvReservMatCardQ", "ListInvPieceQ"});
}

// Each lookup leaves its result on the scratch query CommonSql or CommonSql2, so a caller reads
// the fields before the next lookup on the same query replaces them.
TEST_F(InventoryDmodTest, KeyedLookupsLeaveTheirRowOnTheScratchQuery) {
    Dmod->SelectInventoryItem(1);
    EXPECT_EQ(Text(*Dmod->CommonSql, "Code"), "BOLT");
    EXPECT_EQ(Dmod->CommonSql->FieldByName("InvTypeNbr")->AsInteger(), 7);
    // A missing key still leaves the query open, only empty, so a caller tells a miss by IsEmpty
    // and not by Active.
    Dmod->SelectInventoryItem(99);
    EXPECT_TRUE(Dmod->CommonSql->Active());
    EXPECT_TRUE(Dmod->CommonSql->IsEmpty());

    // The conversion and piece-type lookups land on the second scratch query; the item, piece and
    // work-order lookups land on the first.
    Dmod->SelectInvConv(8);
    EXPECT_EQ(Text(*Dmod->CommonSql2, "QtyOperator"), "*");
    // The result is 1 for the existing piece 70 and 0 for the missing piece 79.
    EXPECT_EQ(Dmod->SelectInvPiece(70), 1);
    EXPECT_EQ(Text(*Dmod->CommonSql, "MnfrSeqNbr"), "S-1");
    EXPECT_EQ(Dmod->SelectInvPiece(79), 0);
    Dmod->SelectInvPieceType(3);
    EXPECT_EQ(Text(*Dmod->CommonSql2, "Type"), "Plate");
    // Work order 30 points at job 10 and job item 20, so the lookup brings both the job id and the
    // job item description.
    Dmod->SelectWoJobInfo(30);
    EXPECT_EQ(Text(*Dmod->CommonSql, "JobId"), "J-10");
    EXPECT_EQ(Text(*Dmod->CommonSql, "JobItemDescr"), "Frame");
    Dmod->SelectWoDescr(30);
    EXPECT_EQ(Text(*Dmod->CommonSql, "WoDescr"), "Cut steel");

    EXPECT_TRUE(Dmod->SelectPoItemJob(60));
    EXPECT_EQ(Dmod->CommonSql->FieldByName("POnbr")->AsInteger(), 50);
    EXPECT_FALSE(Dmod->SelectPoItemJob(61)) << "a hidden line is no line";
}

// Only active items count. A reference with exactly one active item gives that item's number,
// while none, two, or only inactive ones give -99.
TEST_F(InventoryDmodTest, LibraryReferenceFindsOnlyASingleActiveItem) {
    struct Case {
        std::int16_t Div, Section, Item;
        int Expected;
    };
    const Case cases[] = {
        {1, 2, 3, 1},   // one active item
        {1, 2, 4, -99}, // two active items
        {1, 2, 5, -99}, // an inactive item only
        {9, 9, 9, -99}, // none
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dmod->FindInventoryItemByLibRef(c.Div, c.Section, c.Item), c.Expected)
            << c.Div << "/" << c.Section << "/" << c.Item;
}

// Each text is code, then " - ", then description. A missing row leaves both parts empty, so only
// " - " remains.
TEST_F(InventoryDmodTest, LocationTexts) {
    EXPECT_EQ(Dmod->GetBuildingText(1), "A - Main");
    EXPECT_EQ(Dmod->GetZoneText(11), "01 - North");
    EXPECT_EQ(Dmod->GetBinText(21), "02 - Top");
    EXPECT_EQ(Dmod->GetBuildingText(77), " - ");

    struct Case {
        int InvLocNbr;
        const char* Text;
    };
    // The location text joins the three codes with hyphens and leaves out the -99 none rows. It is
    // empty when the building row or the location itself is missing.
    const Case cases[] = {
        {100, "A-01-02"}, // building, zone and bin
        {101, "A"},       // zone and bin are the -99 rows
        {102, ""},        // its building row is missing
        {999, ""},        // no such location
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dmod->GetLocationText(c.InvLocNbr), c.Text) << c.InvLocNbr;
}

TEST_F(InventoryDmodTest, ListsShowTheirPairedAndFallbackTexts) {
    // Buildings, their zones and bins, through the master-detail chain.
    Dmod->ListBldgQuery->Open();
    // The lists are opened master before detail. The zone list then shows the zones of the current
    // building and the bin list the bins of the current zone, as the test that moves the building
    // confirms.
    Dmod->ListZoneQuery->Open();
    Dmod->ListBinQuery->Open();
    // The building and bin lists both call their paired text BandD; the zone list calls it ZandD.
    EXPECT_EQ(Text(*Dmod->ListBldgQuery, "BandD"), "A - Main");
    EXPECT_EQ(Text(*Dmod->ListZoneQuery, "ZandD"), "01 - North");
    EXPECT_EQ(Text(*Dmod->ListBinQuery, "BandD"), "02 - Top");

    // The first parameter is the item number; item 1 has locations 100, 101 and 102.
    TQuery& locations = *Dmod->InvLocQ;
    locations.Params()[0]->SetAsInteger(1);
    locations.Open();
    std::vector<std::vector<AnsiString>> shown;
    for (; !locations.Eof(); locations.Next())
        shown.push_back(
            {Text(locations, "Building"), Text(locations, "Zone"), Text(locations, "Bin")});
    // The rows follow locations 100, 101 and 102. The -99 zone and bin of 101 show as empty texts,
    // while 102's missing building 5 shows the bare " - " of an absent row.
    const std::vector<std::vector<AnsiString>> expected = {{"A - Main", "01 - North", "02 - Top"},
                                                           {"A - Main", "", ""},
                                                           {" - ", "01 - North", "02 - Top"}};
    EXPECT_EQ(shown, expected);

    // These library rows give item 2 (division 1, section 2, item 4) a library match, yet the
    // item's own texts are the ones shown below.
    Exec("insert into DIVISION values (1, 'D1', 'Metals');"
         "insert into SECT values (2, 1, 'S2', 'Fasteners');"
         "insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, DESCRIPTION, DESCR2) values"
         " (1, 2, 4, 'Library nut', 'lib two');");
    TQuery& items = *Dmod->InvListQ;
    items.Open();
    ASSERT_EQ(items.RecordCount(), 0) << "items without a location are not listed";
    // Giving item 2 a location, building 1 with the none zone and bin, is enough to bring it into
    // the list.
    Exec("insert into INV_LOC (InvLocNbr, InvNbr, BuildingNbr, ZoneNbr, BinNbr) values"
         " (103, 2, 1, -99, -99);");
    // The list is reopened so that it reads the new location row.
    items.Close();
    items.Open();
    ASSERT_EQ(items.RecordCount(), 1);
    // The item's own Descr and IDescr2 win over the library texts, and the third display text is
    // empty here.
    EXPECT_EQ(Text(items, "DispDesc"), "Nut");
    EXPECT_EQ(Text(items, "DispDesc2"), "own");
    EXPECT_EQ(Text(items, "DispDesc3"), "");
}

// Item 1 gets two balance rows: one with a time stamp and costs to round, one with a NULL time
// stamp.
TEST_F(InventoryDmodTest, BalanceCostsAndDates) {
    Exec("insert into INV_BALANCE (InvNbr, UnitCost, TotalCost, MatCost, LaborCost, Ts) values"
         " (1, 12.5, 7, 0.1234, 1.5, '2006/11/16 10:00:00'), (1, 1, 1, 1, 1, NULL);");
    TQuery& q = *Dmod->InvCostQ;
    q.Params()[0]->SetAsInteger(1);

    struct Case {
        int CostDecimals;
        const char* Unit;
        const char* Total;
        const char* Mat;
    };
    // With 3 cost decimals, 12.5 shows as $12.50 and 0.1234 as $0.123: at least two decimals, and
    // a third only when the rounded figure has one. With 0, 12.5 rounds to 13 and 0.1234 to 0, and
    // both still show two decimals.
    const Case cases[] = {{3, "$12.50", "$7.00", "$0.123"}, {0, "$13.00", "$7.00", "$0.00"}};
    for (const Case& c : cases) {
        // The query is closed and reopened after each change of decimals so its texts are computed
        // again.
        Dmod->SetDecimals(0, c.CostDecimals);
        q.Close();
        q.Open(); // a NULL time stamp sorts first
        EXPECT_EQ(Text(q, "Date"), "");
        q.Next();
        EXPECT_EQ(Text(q, "Date"), "16/11/06");
        EXPECT_EQ(Text(q, "UnitCostString"), c.Unit);
        EXPECT_EQ(Text(q, "TotalCostString"), c.Total);
        EXPECT_EQ(Text(q, "MatCostString"), c.Mat);
    }
}

TEST_F(InventoryDmodTest, CostTextsTooLongForTheirFieldsKeepTheirFigure) {
    // The cost texts hold 15 characters. From sixteen whole figures the
    // number text takes the exponent form, which is shown as it is, never with
    // decimals appended or trailing exponent figures trimmed; a text the field
    // would cut before its point or through its exponent is written with as
    // many figures as fit, so the figure shown is never another one. A cut
    // through the decimals alone stays the field's.
    const struct {
        // Stored is the SQL literal written into the cost columns. For example, 123456789012.25
        // gives the 16-character $123456789012.25; the field cuts it to $123456789012.2, since
        // only a decimal is lost.
        const char* Stored;
        const char* Shown;
    } cases[] = {
        {"12345678901.5", "$12345678901.50"},
        {"123456789012.25", "$123456789012.2"},
        {"999999999999999", "$1E15"},
        {"1234567890123456", "$1.23456789E15"},
        {"1e15", "$1E15"},
        {"1.5e20", "$1.5E20"},
        {"-2.5e16", "$-2.5E16"},
        {"9e999", "$INF"},
    };
    // Item 1's balance is the only row and is rewritten each round. UnitCost and LaborCost carry
    // the case's figure, and TotalCost is a plain 1 that must keep showing $1.00.
    TQuery& q = *Dmod->InvCostQ;
    q.Params()[0]->SetAsInteger(1);
    Dmod->SetDecimals(0, 2);
    for (const auto& c : cases) {
        // The literal goes into the statement as it stands, so the database itself parses each
        // case's text, exponent forms included.
        Exec(AnsiString("delete from INV_BALANCE; insert into INV_BALANCE (InvNbr, UnitCost, TotalCost,"
                        " MatCost, LaborCost, Ts) values (1, ") +
             c.Stored + ", 1, 1, " + c.Stored + ", '2006/11/16 10:00:00')");
        q.Close();
        q.Open();
        EXPECT_EQ(Text(q, "UnitCostString"), c.Shown) << c.Stored;
        EXPECT_EQ(Text(q, "LaborCostString"), c.Shown) << c.Stored;
        EXPECT_EQ(Text(q, "TotalCostString"), "$1.00") << c.Stored;
    }

    // The net effect of a transaction, a single-precision figure, in the same
    // 15 characters.
    const struct {
        // The value before is 0, so the net effect is the after value held in single precision.
        // For example, 123456789012.25 becomes 123456790528 and shows with two cost decimals in
        // exactly 15 characters. As a float, 1e15 is 999999986991104, already 15 figures, so no
        // decimals follow it.
        const char* After;
        const char* Shown;
    } effects[] = {
        {"123456789012.25", "123456790528.00"},
        {"1e15", "999999986991104"},
        {"1e20", "1.00000002E20"},
        {"-1e20", "-1.00000002E20"},
    };
    TQuery& t = *Dmod->InvTransQ;
    // The query text is completed with the join between transactions and employees. Every row
    // written below uses employee 1, so each one passes the join.
    t.SQL()->Add("where I.EmpNbr = E.EmpNbr");
    for (const auto& e : effects) {
        Exec(AnsiString("delete from INVENTORY_TRANS; insert into INVENTORY_TRANS (InvTransNbr, InvNbr,"
                        " EmpNbr, InvTransTypeNbr, ItemValueBef, ItemValueAft) values (1, 1, 1, 0, 0, ") +
             e.After + ")");
        t.Close();
        t.Open();
        EXPECT_EQ(Text(t, "NetEffectToShow"), e.Shown) << e.After;
    }
}

// Four transactions of item 1: a full PO receipt, an activation with no after value, a type 32 row
// with piece 71 and company 4, and a type -1 row.
TEST_F(InventoryDmodTest, TransactionsShowTheirContext) {
    Exec("insert into INVENTORY_TRANS (InvTransNbr, InvNbr, EmpNbr, InvTransTypeNbr, WoNbr,"
         "  PoItemNbr, InvLocNbr, InvPieceNbr, CompanyNbr, CompanyPub, TransDt, ItemValueBef,"
         "  ItemValueAft, Notes) values"
         " (1, 1, 1, 0, 30, 55, 100, 70, 3, 'P', '2006/11/16', 5, 10.25, 'first'),"
         " (2, 1, 1, 31, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, NULL, NULL),"
         " (3, 1, 1, 32, NULL, NULL, NULL, 71, 4, 'P', NULL, NULL, 1, NULL),"
         " (4, 1, 1, -1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);");
    Dmod->SetDecimals(0, 2);
    TQuery& q = *Dmod->InvTransQ;
    // Ordering by number lets the rows be checked in the order they were inserted.
    q.SQL()->Add("where I.EmpNbr = E.EmpNbr order by InvTransNbr");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 4);

    EXPECT_EQ(Text(q, "TypeLiteral"), "PO Received");
    EXPECT_EQ(Text(q, "JobId"), "J-10");
    EXPECT_EQ(Text(q, "WoDescr"), "Cut steel");
    EXPECT_EQ(q.FieldByName("PoNbr")->AsInteger(), 50);
    EXPECT_EQ(Text(q, "Location"), "A-01-02");
    // The piece text is the manufacturer sequence, three spaces, then the description as stored,
    // with its trailing spaces kept. NAME is the first name, a space, then the name.
    EXPECT_EQ(Text(q, "InvPieceDescr"), "S-1   Offcut  ");
    EXPECT_EQ(Text(q, "NAME"), "Joe Acme");
    EXPECT_EQ(Text(q, "TransDtString"), "16/11/06");
    // The net effect is after minus before: 10.25 - 5 = 5.25, shown with two cost decimals.
    EXPECT_EQ(Text(q, "NetEffectToShow"), "5.25");
    EXPECT_EQ(Text(q, "GridNotes"), "first");

    q.Next();
    EXPECT_EQ(Text(q, "TypeLiteral"), "Inventory item changed to active");
    EXPECT_EQ(Text(q, "TransDtString"), "  /  /  ");
    // A NULL after value makes the net effect "unavailable". The NULL work order, PO item and
    // location leave their joined fields NULL.
    EXPECT_EQ(Text(q, "NetEffectToShow"), "unavailable");
    EXPECT_TRUE(q.FieldByName("PoNbr")->IsNull());
    EXPECT_TRUE(q.FieldByName("Location")->IsNull());

    q.Next(); // a piece with neither sequence nor description; a company without a first name
    // Codes past the named range, 32 here and -1 next, read as Unknown Transaction.
    EXPECT_EQ(Text(q, "TypeLiteral"), "Unknown Transaction");
    EXPECT_EQ(Text(q, "InvPieceDescr"), "");
    EXPECT_EQ(Text(q, "NAME"), "Bolts Inc");
    // The NULL before value counts as zero, so 1 - 0 shows as 1.00. The company has no first name,
    // so NAME is its name alone.
    EXPECT_EQ(Text(q, "NetEffectToShow"), "1.00");
    q.Next();
    EXPECT_EQ(Text(q, "TypeLiteral"), "Unknown Transaction");
}

TEST_F(InventoryDmodTest, PurchaseOrderReservationShowsOrderVendorAndPeople) {
    AddReservations();
    TQuery& q = *Dmod->InvReservQ;
    q.Open();
    ASSERT_EQ(q.FieldByName("ReservationNbr")->AsInteger(), 1);
    EXPECT_EQ(Text(q, "ShowType"), "PO");
    // InitReserveCnt 10.456 rounds to 10.46, Picks 1.234 to 1.23, and the line's QtyReceived 2.125
    // to 2.13.
    EXPECT_DOUBLE_EQ(Float(q, "QtyOrdered"), 10.46);
    EXPECT_DOUBLE_EQ(Float(q, "QtyUsed"), 1.23);
    EXPECT_DOUBLE_EQ(Float(q, "ShowReturns"), 0.5);
    EXPECT_DOUBLE_EQ(Float(q, "QtyReceived"), 2.13);
    EXPECT_EQ(q.FieldByName("POnbr")->AsInteger(), 50);
    // Both the order date and the reservation's create date are shown as day/month/two-digit year.
    EXPECT_EQ(Text(q, "date"), "20/11/06");
    // 2.00 shipping over 4 ordered, plus 3.333 rounded to 3.33.
    EXPECT_DOUBLE_EQ(Float(q, "UnitPrice"), 3.83);
    EXPECT_EQ(q.FieldByName("CompanyNbr")->AsInteger(), 3);
    EXPECT_EQ(Text(q, "CompanyPub"), "P");
    // Vendor is the company's first name followed by its name. EmpName and ReqName are the order's
    // employee and its requester.
    EXPECT_EQ(Text(q, "Vendor"), "Joe Acme");
    EXPECT_EQ(Text(q, "EmpName"), "Ann Lee");
    EXPECT_EQ(Text(q, "ReqName"), "Bob Ray");
    // ShowNbr is the job item's ItemNbr, 2 for job item 20, and ShowDescr is that job item's
    // description.
    EXPECT_EQ(q.FieldByName("ShowNbr")->AsInteger(), 2);
    EXPECT_EQ(Text(q, "ShowDescr"), "Frame");
    EXPECT_EQ(Text(q, "WoDescr"), "Cut steel");
    EXPECT_EQ(Text(q, "ShortCreateDt"), "16/11/06");
    // No conversion: whole quantities of the ordering unit.
    EXPECT_DOUBLE_EQ(Float(q, "ShowQtyOrdered"), 10.0);
    // The 2.13 received shows as a whole 2.
    EXPECT_DOUBLE_EQ(Float(q, "ShowQtyReceived"), 2.0);
    EXPECT_DOUBLE_EQ(Float(q, "ShowUnitPrice"), 3.83);

    q.Next(); // by hand
    EXPECT_EQ(Text(q, "ShowType"), "Manual");
    EXPECT_EQ(Text(q, "date"), "  /  /  ");
    EXPECT_EQ(Text(q, "ShortCreateDt"), "  /  /  ");
    // Without a PO line, the order number reads 0, dates show the blank mask, and the vendor and
    // requester are empty, while WoDescr stays NULL.
    EXPECT_EQ(q.FieldByName("POnbr")->AsInteger(), 0);
    EXPECT_EQ(Text(q, "Vendor"), "");
    EXPECT_EQ(Text(q, "ReqName"), "");
    EXPECT_DOUBLE_EQ(Float(q, "UnitPrice"), 0.0);
    EXPECT_TRUE(q.FieldByName("WoDescr")->IsNull());
}

// Conversion 8 multiplies quantities by 12 and costs by 2, and the PO line's ordered quantity is
// set to 0.
TEST_F(InventoryDmodTest, ReservationQuantitiesFollowTheItemsConversion) {
    AddReservations();
    Exec("update INVENTORY_ITEM set InvConvNbr = 8 where InvNbr = 1;"
         "update PO_ITEM_JOB set QtyOrdered = 0 where PoItemJobNbr = 60;");
    TQuery& q = *Dmod->InvReservQ;
    q.Open();
    // 10.46 x 12 = 125.52 and 2.13 x 12 = 25.56, whole; the price without a
    // quantity to spread the shipping over is the unit price alone, x 2.
    EXPECT_DOUBLE_EQ(Float(q, "ShowQtyOrdered"), 126.0);
    EXPECT_DOUBLE_EQ(Float(q, "ShowQtyReceived"), 26.0);
    // Used and returned quantities follow the same factor: 1.23 x 12 = 14.76 shows as 15, and 0.5
    // x 12 = 6.
    EXPECT_DOUBLE_EQ(Float(q, "QtyUsed"), 15.0);
    EXPECT_DOUBLE_EQ(Float(q, "ShowReturns"), 6.0);
    EXPECT_DOUBLE_EQ(Float(q, "UnitPrice"), 3.33);
    EXPECT_DOUBLE_EQ(Float(q, "ShowUnitPrice"), 6.66);
    // The ordering-unit figures keep their decimals.
    EXPECT_DOUBLE_EQ(Float(q, "QtyOrdered"), 10.46);
}

TEST_F(InventoryDmodTest, UnitReferencesOutsideTheSixteenBitRangeNameNoUnit) {
    // Unit references are 16-bit; the columns hold any integer, and 65537 or
    // -65535 cut to 16 bits would name unit 1.
    Exec("insert into MAINT_REF values (1, 1, 'Box');"
         "insert into INV_NEED_LOC (NeedLocNbr, InvNbr) values (1, 1);"
         "insert into INVENTORY_TRANS (InvNbr, EmpNbr, InvTransTypeNbr, WoNbr, InvLocNbr,"
         "  TransDt, Ts) values (1, 6, 1, 30, 100, '2006/11/16', '2006/11/16 09:00:00');");
    // Ordering the pieces puts piece 70, the one updated below, on the first row read.
    Dmod->ListPieceQ->SQL()->Add("order by InvPieceNbr");
    // The daily card takes its unit from the item's StockUomRef and names its field UOM; the other
    // three lists call theirs uom.
    const struct {
        TQuery* Query;
        const char* Field;
    } lists[] = {{Dmod->ListPieceQ, "uom"},
                 {Dmod->ListNoLocQ, "uom"},
                 {Dmod->ListNoLocQ2, "uom"},
                 {Dmod->MatCardDailyQ, "UOM"}};
    const struct {
        int UomRef;
        const char* Unit;
    } cases[] = {{1, "Box"}, {65537, ""}, {-65535, ""}};
    // Each round writes the reference into the piece, the unplaced row and the item, then reopens
    // every list. Reference 1 names Box, and the two out-of-range values must name no unit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UomRef);
        const std::string ref = std::to_string(c.UomRef);
        Exec("update INV_PIECE set UomRef = " + ref + " where InvPieceNbr = 70");
        Exec("update INV_NEED_LOC set UomRef = " + ref);
        Exec("update INVENTORY_ITEM set StockUomRef = " + ref + " where InvNbr = 1");
        for (const auto& list : lists) {
            list.Query->Close();
            list.Query->Open();
            EXPECT_EQ(Text(*list.Query, list.Field), c.Unit) << list.Query->Name();
        }
    }
}

// Piece 70 has a PO item, a type and a unit. Piece 71 sits at the building-only location 101 and
// has none of them.
TEST_F(InventoryDmodTest, PiecesSuppliersAndDailyCardTexts) {
    TQuery& pieces = *Dmod->ListPieceQ;
    pieces.SQL()->Add("order by InvPieceNbr");
    pieces.Open();
    EXPECT_EQ(Text(pieces, "uom"), "EA");
    EXPECT_EQ(Text(pieces, "Location"), "A-01-02");
    EXPECT_EQ(Text(pieces, "PieceType"), "Plate");
    EXPECT_EQ(pieces.FieldByName("PoNumber")->AsInteger(), 50);
    pieces.Next();
    EXPECT_EQ(Text(pieces, "uom"), "");
    EXPECT_EQ(Text(pieces, "Location"), "A");
    EXPECT_EQ(Text(pieces, "PieceType"), "");
    // ListPieceQ shows a missing PO as -99, while ListInvPieceQ below leaves it NULL.
    EXPECT_EQ(pieces.FieldByName("PoNumber")->AsInteger(), -99) << "no test for a NULL item";

    TQuery& allPieces = *Dmod->ListInvPieceQ;
    // The appended condition joins pieces to their items, which MainDescr draws on.
    allPieces.SQL()->Add("where P.InvNbr = I.InvNbr order by InvPieceNbr");
    allPieces.Open();
    // With a piece description, the text is that description and the item's, each without trailing
    // spaces, joined by a comma and two spaces. Without one, the text is the item's description
    // alone.
    EXPECT_EQ(Text(allPieces, "MainDescr"), "Offcut,  Hex bolt");
    EXPECT_EQ(allPieces.FieldByName("PoNumber")->AsInteger(), 50);
    allPieces.Next();
    EXPECT_EQ(Text(allPieces, "MainDescr"), "Hex bolt");
    EXPECT_TRUE(allPieces.FieldByName("PoNumber")->IsNull());

    // Adds goods without a location, two supplier quotes for item 1, a pick and a return
    // transaction, and a stock unit for item 1.
    Exec("insert into INV_NEED_LOC (NeedLocNbr, InvNbr, InvPieceTypeNbr, UomRef) values"
         " (1, 1, 3, 6);"
         "insert into INV_SUPPLIER (InvNbr, COMPANY_NBR, COMPANY_PUB, QUOTE_DATE) values"
         " (1, 3, 'P', '2006/11/16'), (1, 4, 'P', NULL);"
         "insert into INVENTORY_TRANS (InvNbr, EmpNbr, InvTransTypeNbr, WoNbr, InvLocNbr,"
         "  TransDt, Ts) values (1, 6, 1, 30, 100, '2006/11/16', '2006/11/16 09:00:00'),"
         "  (1, 6, 2, 30, 100, '2006/11/16', '2006/11/16 10:00:00');"
         "update INVENTORY_ITEM set StockUomRef = 6 where InvNbr = 1;");
    Dmod->ListNoLocQ->Open();
    EXPECT_EQ(Text(*Dmod->ListNoLocQ, "piecetype"), "Plate");
    EXPECT_EQ(Text(*Dmod->ListNoLocQ, "uom"), "EA");
    Dmod->ListNoLocQ2->Open();
    EXPECT_EQ(Text(*Dmod->ListNoLocQ2, "uom"), "EA");

    TQuery& suppliers = *Dmod->InvSupplierQ;
    suppliers.Params()[0]->SetAsInteger(1);
    suppliers.Open(); // by name: Acme, then Bolts Inc
    EXPECT_EQ(Text(suppliers, "Qdate"), "16/11/06");
    EXPECT_EQ(Text(suppliers, "Phone"), "") << "phone preference 0 shows no phone";
    suppliers.Next();
    // A NULL quote date gives an empty text, not the blank date mask the reservation and
    // transaction dates use.
    EXPECT_EQ(Text(suppliers, "Qdate"), "");

    TQuery& card = *Dmod->MatCardDailyQ;
    card.Open();
    // Only the two transactions inserted above reach the card; both are for work order 30 at
    // location 100.
    ASSERT_EQ(card.RecordCount(), 2);
    // Type 1 reads as Pick and type 2 as Return, and CodeDescr is the code, " - ", then the
    // description.
    EXPECT_EQ(Text(card, "Direction"), "Pick");
    EXPECT_EQ(Text(card, "UOM"), "EA");
    EXPECT_EQ(Text(card, "CodeDescr"), "BOLT - Hex bolt");
    card.Next();
    EXPECT_EQ(Text(card, "Direction"), "Return");
}

} // namespace

// The inventory data module seen through its lookups and list queries on a
// real shop database: keyed lookups and location texts, the reservation
// figures with and without a unit conversion, the transaction texts and the
// balance cost texts.

namespace {

// In this fixture the module comes from the base's module set, and each test inserts only the rows
// it needs.
class InventoryDmodQueries : public ShopModulesTest {
protected:
    void SetUp() override {
        ShopModulesTest::SetUp();
        Inv = Modules.Inventory;
    }
    // The fixture does not own this module; it points into the base's Modules.
    TInventoryDmod* Inv = nullptr;
};

TEST_F(InventoryDmodQueries, LookupsByKey) {
    // Items 2 and 3 share library item 2 and are both active. Item 4 (inactive) and item 5
    // (active) share library item 3, so that reference resolves to 5 because only active items are
    // counted.
    Exec("insert into INVENTORY_ITEM (InvNbr, LibDivRef, LibSubDivRef, LibItemRef, Inactive) values"
         " (1, 1, 1, 1, 0), (2, 1, 1, 2, 0), (3, 1, 1, 2, 0), (4, 1, 1, 3, 1), (5, 1, 1, 3, 0)");
    struct Lib {
        int Item, Expected;
    };
    for (const Lib& c : std::vector<Lib>{{1, 1}, {2, -99}, {3, 5}, {9, -99}}) {
        SCOPED_TRACE(c.Item);
        EXPECT_EQ(Inv->FindInventoryItemByLibRef(1, 1, c.Item), c.Expected);
    }

    Exec("insert into BUILDING (BuildingNbr, Building, Descr) values (1, 'A', 'Main')");
    Exec("insert into ZONE (ZoneNbr, BuildingNbr, Zone, Descr) values (2, 1, '01', 'North')");
    Exec("insert into BIN (BinNbr, ZoneNbr, Bin, Descr) values (3, 2, '02', 'Top')");
    // The "none" rows carry texts that must not show.
    Exec("update ZONE set Zone = 'X' where ZoneNbr = -99");
    Exec("update BIN set Bin = 'Y' where BinNbr = -99");
    // At location 12, bin 77 has no row, which empties the whole text. At location 13, the -99 bin
    // is simply left out, giving A-01.
    Exec("insert into INV_LOC (InvLocNbr, InvNbr, BuildingNbr, ZoneNbr, BinNbr) values"
         " (10, 1, 1, 2, 3), (11, 1, 1, -99, -99), (12, 1, 1, 2, 77), (13, 1, 1, 2, -99)");
    struct Loc {
        int InvLocNbr;
        const char* Text;
    };
    for (const Loc& c : std::vector<Loc>{{10, "A-01-02"}, {11, "A"}, {12, ""}, {13, "A-01"}, {99, ""}}) {
        SCOPED_TRACE(c.InvLocNbr);
        EXPECT_EQ(std::string(Inv->GetLocationText(c.InvLocNbr).c_str()), c.Text);
    }
    EXPECT_EQ(std::string(Inv->GetBuildingText(1).c_str()), "A - Main");
    EXPECT_EQ(std::string(Inv->GetZoneText(2).c_str()), "01 - North");
    EXPECT_EQ(std::string(Inv->GetBinText(3).c_str()), "02 - Top");
    // Bin 55 has no row, so both parts of the text are empty.
    EXPECT_EQ(std::string(Inv->GetBinText(55).c_str()), " - ");

    Exec("insert into INV_PIECE (InvPieceNbr, InvNbr) values (8, 1)");
    EXPECT_EQ(Inv->SelectInvPiece(8), 1);
    EXPECT_EQ(Inv->SelectInvPiece(9), 0);
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, Visible) values (1, 2, 1), (2, 2, 0)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr) values (2, 3)");
    Exec("insert into PURCHASE_ORDER (POnbr) values (3)");
    EXPECT_TRUE(Inv->SelectPoItemJob(1));
    EXPECT_FALSE(Inv->SelectPoItemJob(2));
    // RecordCount 0 states the same empty-but-open result that the first fixture checks with
    // IsEmpty.
    Inv->SelectInventoryItem(99);
    EXPECT_TRUE(Inv->CommonSql->Active());
    EXPECT_EQ(Inv->CommonSql->RecordCount(), 0);
}

TEST_F(InventoryDmodQueries, ReservationFiguresFromTheOrderAndTheStockUnit) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee'), (8, 'Bo', 'Ma')");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (5, 'P', 'Acme', 'Bob')");
    Exec("insert into JOBS (JobNbr, JobId) values (40, 'J2'), (50, 'J1')");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr) values (41, 40, 3, 'Lid'), (51, 50, 4, 'Box')");
    Exec("insert into WO (WoNbr, JobNbr, JobItemNbr, WoDescr) values (42, 40, 41, 'Weld lid')");
    Exec("insert into PURCHASE_ORDER (POnbr, POdt, CompanyNbr, CompanyPub, EmpNbr, ReqByEmpNbr) values"
         " (30, '2006/11/16', 5, 'P', 7, 8)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr) values (20, 30)");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, QtyOrdered, QtyReceived, UnitPrice,"
         " ShippingAmt, Visible) values (10, 20, 4, 1.236, 2.3456, 1, 1)");
    Exec("insert into INVENTORY_ITEM (InvNbr, Code) values (1, 'BOLT')");
    Exec("insert into INV_RESERV (ReservationNbr, InvNbr, JobNbr, JobItemNbr, WoNbr, PoItemJobNbr, Type,"
         " Picks, Returns, InitReserveCnt, CreateDt) values"
         " (1, 1, 40, 41, 42, 10, 1, 1.004, 0.5, 2.456, '2006/11/16'),"
         " (2, 1, 50, 51, NULL, NULL, 0, 0, 0, 3, NULL)");
    // With two decimals, InitReserveCnt 2.456 reads 2.46, Picks 1.004 reads 1.0, and the line's
    // QtyReceived 1.236 reads 1.24.
    Inv->SetDecimals(2, 2);
    auto* q = Inv->InvReservQ;
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(Text(q, "ShowType"), "PO");
    EXPECT_DOUBLE_EQ(Num(q, "QtyOrdered"), 2.46);
    // The Show quantities are whole numbers: 2.46 shows as 2 and 1.24 as 1.
    EXPECT_DOUBLE_EQ(Num(q, "ShowQtyOrdered"), 2);
    EXPECT_DOUBLE_EQ(Num(q, "QtyUsed"), 1.0);
    EXPECT_DOUBLE_EQ(Num(q, "ShowReturns"), 0.5);
    EXPECT_DOUBLE_EQ(Num(q, "QtyReceived"), 1.24);
    EXPECT_DOUBLE_EQ(Num(q, "ShowQtyReceived"), 1);
    // Shipping 1 spread over 4 ordered is 0.25; adding 2.3456 rounded to 2.35 gives 2.6.
    EXPECT_DOUBLE_EQ(Num(q, "UnitPrice"), 2.6);
    EXPECT_DOUBLE_EQ(Num(q, "ShowUnitPrice"), 2.6);
    EXPECT_EQ(q->FieldByName("POnbr")->AsInteger(), 30);
    EXPECT_EQ(Text(q, "date"), "16/11/06");
    EXPECT_EQ(Text(q, "ShortCreateDt"), "16/11/06");
    EXPECT_EQ(q->FieldByName("CompanyNbr")->AsInteger(), 5);
    EXPECT_EQ(Text(q, "CompanyPub"), "P");
    EXPECT_EQ(Text(q, "Vendor"), "Bob Acme");
    EXPECT_EQ(Text(q, "EmpName"), "Ann Lee");
    EXPECT_EQ(Text(q, "ReqName"), "Bo Ma");
    // ShowNbr is job item 41's ItemNbr, which is 3.
    EXPECT_EQ(q->FieldByName("ShowNbr")->AsInteger(), 3);
    EXPECT_EQ(Text(q, "ShowDescr"), "Lid");
    EXPECT_EQ(Text(q, "WoDescr"), "Weld lid");
    q->Next();
    EXPECT_EQ(Text(q, "ShowType"), "Manual");
    EXPECT_EQ(Text(q, "date"), "  /  /  ");
    EXPECT_EQ(Text(q, "ShortCreateDt"), "  /  /  ");
    EXPECT_DOUBLE_EQ(Num(q, "ShowUnitPrice"), 0);
    EXPECT_EQ(q->FieldByName("POnbr")->AsInteger(), 0);
    EXPECT_EQ(Text(q, "Vendor"), "");
    EXPECT_EQ(Text(q, "EmpName"), "");
    EXPECT_EQ(Text(q, "WoDescr"), "");

    // In the item's stock unit: twelve per ordering unit.
    Exec("insert into INV_CONV (InvConvNbr, QtyOperator, QtyFactor, QtyRounding, QtyPrecision,"
         " CostOperator, CostFactor, CostRounding, CostPrecision) values (1, '*', 12, '', 2, '/', 12, '', 2)");
    // Linking the item to conversion 1 is what moves the Show figures into the stock unit; the
    // query is reopened to read them.
    Exec("update INVENTORY_ITEM set InvConvNbr = 1");
    q->Close();
    q->Open();
    // 2.46 x 12 = 29.52 shows as 30, 1.24 x 12 = 14.88 as 15, used 1.0 x 12 = 12, and returns 0.5
    // x 12 = 6. The price 2.6 / 12 = 0.2167 rounds to 0.22 at cost precision 2, while QtyOrdered
    // stays in the ordering unit.
    EXPECT_DOUBLE_EQ(Num(q, "ShowQtyOrdered"), 30);
    EXPECT_DOUBLE_EQ(Num(q, "QtyOrdered"), 2.46);
    EXPECT_DOUBLE_EQ(Num(q, "ShowQtyReceived"), 15);
    EXPECT_DOUBLE_EQ(Num(q, "QtyUsed"), 12);
    EXPECT_DOUBLE_EQ(Num(q, "ShowReturns"), 6);
    EXPECT_DOUBLE_EQ(Num(q, "ShowUnitPrice"), 0.22);
}

TEST_F(InventoryDmodQueries, ReservationOfAnOrderWithoutQuantityHasAFinitePrice) {
    Exec("insert into JOBS (JobNbr, JobId) values (40, 'J2')");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr) values (41, 40, 3)");
    Exec("insert into PURCHASE_ORDER (POnbr) values (30)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr) values (20, 30)");
    Exec("insert into PO_ITEM_JOB (PoItemJobNbr, PoItemNbr, QtyOrdered, UnitPrice, ShippingAmt, Visible)"
         " values (10, 20, 0, 2.5, 1, 1)");
    Exec("insert into INVENTORY_ITEM (InvNbr) values (1)");
    Exec("insert into INV_RESERV (ReservationNbr, InvNbr, JobNbr, JobItemNbr, PoItemJobNbr, Type)"
         " values (1, 1, 40, 41, 10, 1), (2, 1, 40, 41, 99, 1)");
    Inv->SetDecimals(2, 2);
    Inv->InvReservQ->Open();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(std::isfinite(Num(Inv->InvReservQ, "UnitPrice")));
        EXPECT_TRUE(std::isfinite(Num(Inv->InvReservQ, "ShowUnitPrice")));
        Inv->InvReservQ->Next();
    }
}

TEST_F(InventoryDmodQueries, TransactionTexts) {
    Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee')");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (5, 'P', 'Acme', NULL)");
    Exec("insert into BUILDING (BuildingNbr, Building, Descr) values (1, 'A', 'Main')");
    Exec("insert into INV_LOC (InvLocNbr, BuildingNbr, ZoneNbr, BinNbr) values (10, 1, -99, -99)");
    Exec("insert into INV_PIECE (InvPieceNbr, MnfrSeqNbr, PieceDescription) values (8, 'S1', 'Red'), (9, NULL, 'Blue')");
    Exec("insert into PURCHASE_ORDER (POnbr) values (30)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr) values (20, 30)");
    Exec("insert into JOBS (JobNbr, JobId, JobDescr) values (40, 'J2', 'Tank')");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr, ItemNbr, JobItemDescr) values (41, 40, 3, 'Lid')");
    Exec("insert into WO (WoNbr, JobNbr, JobItemNbr, WoDescr) values (42, 40, 41, 'Weld lid')");
    Exec("insert into INVENTORY_TRANS (InvTransNbr, InvTransTypeNbr, TransDt, ItemValueBef, ItemValueAft,"
         " WoNbr, PoItemNbr, InvLocNbr, InvPieceNbr, CompanyNbr, CompanyPub, Notes) values"
         " (1, 0, '2006/11/16', 10, 12.345, 42, 20, 10, 8, 5, 'P', 'note'),"
         " (2, 16, NULL, 10, NULL, NULL, NULL, NULL, 9, NULL, NULL, NULL),"
         " (3, 31, NULL, NULL, 1.5, 0, 99, NULL, NULL, NULL, NULL, NULL),"
         " (4, 32, NULL, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
         " (5, -1, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    Inv->SetDecimals(2, 2);
    struct Row {
        const char *Type, *Date, *Net, *JobId, *WoDescr, *Location, *Piece, *Name;
        int PoNbr;
    };
    // Row 1: 12.345 - 10 = 2.345 shows as 2.35. Its location has the none zone and bin, so it
    // reads just A, and its company has no first name. Row 2: the NULL after value gives
    // "unavailable", and piece 9 without a sequence shows only its description. Row 3: work order
    // 0 and PO item 99 match nothing, so the job texts are empty and the PO number reads 0.
    const std::vector<Row> Expected = {
        {"PO Received", "16/11/06", "2.35", "J2", "Weld lid", "A", "S1   Red", "Acme", 30},
        {"Reservation Reassign/Reduced/Increased", "  /  /  ", "unavailable", "", "", "", "Blue", "", 0},
        {"Inventory item changed to active", "  /  /  ", "1.50", "", "", "", "", "", 0},
        {"Unknown Transaction", "  /  /  ", "0.00", "", "", "", "", "", 0},
        {"Unknown Transaction", "  /  /  ", "0.00", "", "", "", "", "", 0},
    };
    auto* q = Inv->InvTransQ;
    q->Open();
    ASSERT_EQ(q->RecordCount(), 5);
    for (const Row& r : Expected) {
        SCOPED_TRACE(q->FieldByName("InvTransNbr")->AsInteger());
        EXPECT_EQ(Text(q, "TypeLiteral"), r.Type);
        EXPECT_EQ(Text(q, "TransDtString"), r.Date);
        EXPECT_EQ(Text(q, "NetEffectToShow"), r.Net);
        EXPECT_EQ(Text(q, "JobId"), r.JobId);
        EXPECT_EQ(Text(q, "WoDescr"), r.WoDescr);
        EXPECT_EQ(Text(q, "Location"), r.Location);
        EXPECT_EQ(Text(q, "InvPieceDescr"), r.Piece);
        EXPECT_EQ(Text(q, "NAME"), r.Name);
        EXPECT_EQ(q->FieldByName("PoNbr")->AsInteger(), r.PoNbr);
        q->Next();
    }
}

// Item 1 has one balance with a NULL LaborCost. Each decimal setting closes the query before
// setting parameter a and reopening it.
TEST_F(InventoryDmodQueries, BalanceAndSupplierTexts) {
    Exec("insert into INV_BALANCE (InvBalNbr, InvNbr, UnitCost, TotalCost, MatCost, LaborCost, Ts) values"
         " (1, 1, 12.5, 7, 0.125, NULL, '2006/11/16 10:00:00')");
    struct Case {
        int Decimals;
        const char *Unit, *Total;
    };
    for (const Case& c : std::vector<Case>{{3, "$12.50", "$7.00"}, {0, "$13.00", "$7.00"}, {2, "$12.50", "$7.00"}}) {
        SCOPED_TRACE(c.Decimals);
        Inv->SetDecimals(0, c.Decimals);
        Inv->InvCostQ->Close();
        Inv->InvCostQ->ParamByName("a")->SetAsInteger(1);
        Inv->InvCostQ->Open();
        EXPECT_EQ(Text(Inv->InvCostQ, "UnitCostString"), c.Unit);
        EXPECT_EQ(Text(Inv->InvCostQ, "TotalCostString"), c.Total);
        EXPECT_EQ(Text(Inv->InvCostQ, "Date"), "16/11/06");
    }

    // The company has a phone number, yet Phone is empty, as in the first fixture's supplier
    // check.
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, PHONE_NBR) values (5, 'P', 'Acme', '5551234567')");
    Exec("insert into INV_SUPPLIER (InvSupplierNbr, InvNbr, COMPANY_NBR, COMPANY_PUB, QUOTE_DATE) values"
         " (1, 1, 5, 'P', NULL)");
    Inv->InvSupplierQ->ParamByName("a")->SetAsInteger(1);
    Inv->InvSupplierQ->Open();
    EXPECT_EQ(Text(Inv->InvSupplierQ, "Qdate"), "");
    EXPECT_EQ(Text(Inv->InvSupplierQ, "Phone"), "");
}

TEST_F(InventoryDmodQueries, PieceListTexts) {
    // The item description ends in spaces. They are dropped when it follows a piece description
    // and kept when it stands alone.
    Exec("insert into INVENTORY_ITEM (InvNbr, Descr) values (1, 'Plate  ')");
    Exec("insert into INV_PIECE_TYPE (InvPieceTypeNbr, Type) values (2, 'Offcut')");
    Exec("insert into PURCHASE_ORDER (POnbr) values (30)");
    Exec("insert into PO_ITEM (PoItemNbr, PoNbr) values (20, 30)");
    // Piece 8 has a description, a type and PO item 20 of order 30. Piece 9 has none of these, and
    // piece 10 points at PO item 99, which has no row.
    Exec("insert into INV_PIECE (InvPieceNbr, InvNbr, PieceDescription, InvPieceTypeNbr, PoItemNbr) values"
         " (8, 1, 'Red  ', 2, 20), (9, 1, NULL, NULL, NULL), (10, 1, NULL, NULL, 99)");
    auto* q = Inv->ListInvPieceQ;
    q->Open();
    ASSERT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(Text(q, "MainDescr"), "Red,  Plate");
    EXPECT_EQ(Text(q, "PieceType"), "Offcut");
    EXPECT_EQ(q->FieldByName("PoNumber")->AsInteger(), 30);
    q->Next();
    EXPECT_EQ(Text(q, "MainDescr"), "Plate  ");
    EXPECT_EQ(Text(q, "PieceType"), "");
    EXPECT_TRUE(q->FieldByName("PoNumber")->IsNull());
    q->Next();
    // A PO item with no row gives NULL here, just as no PO item does.
    EXPECT_TRUE(q->FieldByName("PoNumber")->IsNull());

    // ListPieceQ shows that same missing PO as -99 on its last row.
    Inv->ListPieceQ->Open();
    Inv->ListPieceQ->Last();
    EXPECT_EQ(Inv->ListPieceQ->FieldByName("PoNumber")->AsInteger(), -99);
}

TEST_F(InventoryDmodQueries, LocationAndItemListTexts) {
    Exec("insert into BUILDING (BuildingNbr, Building, Descr) values (1, 'A', 'Main')");
    Exec("insert into ZONE (ZoneNbr, BuildingNbr, Zone, Descr) values (2, 1, '01', 'North')");
    // Location 10 has a -99 bin and location 11 has NULL zone and bin. Both read as empty zone or
    // bin texts.
    Exec("insert into INV_LOC (InvLocNbr, InvNbr, BuildingNbr, ZoneNbr, BinNbr) values"
         " (10, 1, 1, 2, -99), (11, 1, 1, NULL, NULL)");
    auto* loc = Inv->InvLocQ;
    loc->ParamByName("a")->SetAsInteger(1);
    loc->Open();
    ASSERT_EQ(loc->RecordCount(), 2);
    // The zone texts follow the order the query returns: the real zone for location 10, then empty
    // for location 11's NULL zone.
    for (const char* zone : {"01 - North", ""}) {
        EXPECT_EQ(Text(loc, "Building"), "A - Main");
        EXPECT_EQ(Text(loc, "Zone"), zone);
        EXPECT_EQ(Text(loc, "Bin"), "");
        loc->Next();
    }

    Exec("insert into DIVISION (DIV_NBR, CODE, HEADING) values (1, 'D', 'Div')");
    Exec("insert into SECT (DIV_NBR, SECTION_NBR, CODE, HEADING) values (1, 1, 'S', 'Sect')");
    Exec("insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, DESCRIPTION, DESCR2) values"
         " (1, 1, 1, 'Lib one', 'Lib two')");
    // The item's Descr is NULL, so DispDesc falls back to the library description, while the
    // item's own IDescr2 wins over the library's.
    Exec("insert into INVENTORY_ITEM (InvNbr, LibDivRef, LibSubDivRef, LibItemRef, Descr, IDescr2)"
         " values (1, 1, 1, 1, NULL, 'Own two')");
    Inv->InvListQ->Open();
    ASSERT_GE(Inv->InvListQ->RecordCount(), 1);
    EXPECT_EQ(Text(Inv->InvListQ, "DispDesc"), "Lib one");
    EXPECT_EQ(Text(Inv->InvListQ, "DispDesc2"), "Own two");
}

// A NULL time stamp must not stop the cost query from opening, and the cost still formats with two
// decimals.
TEST_F(InventoryDmodQueries, BalanceWithoutATimeOpens) {
    Exec("insert into INV_BALANCE (InvBalNbr, InvNbr, UnitCost, Ts) values (1, 1, 1, NULL)");
    Inv->InvCostQ->ParamByName("a")->SetAsInteger(1);
    Inv->InvCostQ->Open();
    EXPECT_EQ(Inv->InvCostQ->RecordCount(), 1);
    EXPECT_EQ(Text(Inv->InvCostQ, "UnitCostString"), "$1.00");
}

TEST_F(InventoryDmodQueries, EveryTransactionTypeHasItsText) {
    // These are the texts for codes 0 to 31 in order; codes outside that range read Unknown
    // Transaction, as checked in the tests above.
    const std::vector<const char*> Names = {
        "PO Received", "Pick From Inventory", "Return To Inventory", "Return To Supplier",
        "Finished Product Added", "Finished Product Shipped", "Finished Product Returned",
        "Transfer In", "Transfer Out", "Adjustment", "Initial Inventory Add", "PO Cut", "Cancel PO",
        "Manual adjustment OH, New Piece Item", "Manual Reservation Created", "Reservation Deleted",
        "Reservation Reassign/Reduced/Increased", "Modify On Order Reserve Qty",
        "Post Receive Adjustment", "PO Status moved to Pending", "PO Deleted after Post, in Open status",
        "Auto Pick generated", "Auto Pick failure", "Material Shipped", "PCDC Pick failure",
        "PCDC Return failure", "Piece Item Qty/Cost adjustment", "Cost adjustment to Balance record",
        "UOM modified", "PO Reconciliation Cost Ajustment", "Inventory item changed to inactive",
        "Inventory item changed to active"};
    Exec("insert into EMPLOYEE (EmpNbr) values (7)");
    // InvTransNbr is code + 1, so ordering by number walks the codes from 0 upward.
    for (int code = 0; code < 32; ++code)
        Exec("insert into INVENTORY_TRANS (InvTransNbr, InvTransTypeNbr) values (" +
             std::to_string(code + 1) + ", " + std::to_string(code) + ")");
    auto* q = Inv->InvTransQ;
    q->Close();
    // The query is closed before the clause is appended, so the order by is part of the text when
    // it opens.
    q->SQL()->Add("order by InvTransNbr");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 32);
    for (const char* name : Names) {
        EXPECT_EQ(Text(q, "TypeLiteral"), name);
        q->Next();
    }
}

// Held as floats, 0.1 and 0.3 differ by 0.200000003 at nine decimals, not 0.2. Notes of 300
// characters come back as GridNotes cut to 255.
TEST_F(InventoryDmodQueries, NetEffectIsTheSinglePrecisionDifference) {
    Exec("insert into EMPLOYEE (EmpNbr) values (7)");
    Exec("insert into INVENTORY_TRANS (InvTransNbr, ItemValueBef, ItemValueAft, Notes) values (1, 0.1, 0.3, '" +
         std::string(300, 'n') + "')");
    Inv->SetDecimals(0, 9);
    Inv->InvTransQ->Open();
    EXPECT_EQ(Text(Inv->InvTransQ, "NetEffectToShow"), "0.200000003");
    EXPECT_EQ(Text(Inv->InvTransQ, "GridNotes"), std::string(255, 'n'));
}

// GetLocationText gives the full 10 characters ABCD-01-02, while the transaction's Location field
// keeps 7 and cuts it to ABCD-01. The piece text, sequence plus three spaces plus description, is
// 113 characters and is cut to 80. NAME, first name then name, is cut to 40, leaving the first
// name alone.
TEST_F(InventoryDmodQueries, LongTextsAreCutToTheirFieldSizes) {
    Exec("insert into EMPLOYEE (EmpNbr) values (7)");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (5, 'P', '" + std::string(60, 'N') +
         "', '" + std::string(40, 'F') + "')");
    Exec("insert into BUILDING (BuildingNbr, Building) values (1, 'ABCD')");
    Exec("insert into ZONE (ZoneNbr, Zone) values (2, '01')");
    Exec("insert into BIN (BinNbr, Bin) values (3, '02')");
    Exec("insert into INV_LOC (InvLocNbr, BuildingNbr, ZoneNbr, BinNbr) values (10, 1, 2, 3)");
    Exec("insert into INV_PIECE (InvPieceNbr, MnfrSeqNbr, PieceDescription) values (8, '" + std::string(30, 'S') +
         "', '" + std::string(80, 'D') + "')");
    Exec("insert into INVENTORY_TRANS (InvTransNbr, InvLocNbr, InvPieceNbr, CompanyNbr, CompanyPub) values"
         " (1, 10, 8, 5, 'P')");
    EXPECT_EQ(std::string(Inv->GetLocationText(10).c_str()), "ABCD-01-02");
    Inv->InvTransQ->Open();
    auto* q = Inv->InvTransQ;
    EXPECT_EQ(Text(q, "Location"), "ABCD-01");
    EXPECT_EQ(Text(q, "InvPieceDescr"), (std::string(30, 'S') + "   " + std::string(80, 'D')).substr(0, 80));
    EXPECT_EQ(Text(q, "NAME"), std::string(40, 'F'));
}

// Three transactions: a pick of item 1, a return of item 2, and a type 0 row that the card leaves
// out. Item 1's StockUomRef 3 names Each, while item 2 has no unit and shows an empty one. NULL
// notes read as an empty text.
TEST_F(InventoryDmodQueries, DailyMaterialCardTexts) {
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each')");
    Exec("insert into INVENTORY_ITEM (InvNbr, Code, Descr, StockUomRef) values (1, 'BOLT', 'Hex bolt', 3),"
         " (2, 'NUT', 'Nut', NULL)");
    Exec("insert into JOBS (JobNbr, JobId) values (40, 'J1')");
    Exec("insert into JOB_ITEM (JobItemNbr, JobNbr) values (41, 40)");
    Exec("insert into WO (WoNbr, JobNbr, JobItemNbr) values (42, 40, 41)");
    Exec("insert into INV_LOC (InvLocNbr, InvNbr) values (10, 1)");
    Exec("insert into INVENTORY_TRANS (InvTransNbr, InvNbr, InvLocNbr, WoNbr, EmpNbr, TransDt, Ts,"
         " InvTransTypeNbr, Notes) values"
         " (1, 1, 10, 42, 6, '2006/11/16', '2006/11/16 08:00:00', 1, 'first'),"
         " (2, 2, 10, 42, 6, '2006/11/16', '2006/11/16 09:00:00', 2, NULL),"
         " (3, 2, 10, 42, 6, '2006/11/16', '2006/11/16 10:00:00', 0, NULL)");
    auto* q = Inv->MatCardDailyQ;
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(Text(q, "Direction"), "Pick");
    EXPECT_EQ(Text(q, "UOM"), "Each");
    EXPECT_EQ(Text(q, "CodeDescr"), "BOLT - Hex bolt");
    EXPECT_EQ(Text(q, "GridNotes"), "first");
    q->Next();
    EXPECT_EQ(Text(q, "Direction"), "Return");
    EXPECT_EQ(Text(q, "UOM"), "");
    EXPECT_EQ(Text(q, "GridNotes"), "");
}

// The none rows already in the schema stay out of the lists: two buildings, two zones of building
// 1, and one bin, in zone 4.
TEST_F(InventoryDmodQueries, StockLocationListsLeaveOutTheNoneRows) {
    Exec("insert into BUILDING (BuildingNbr, Building, Descr) values (2, 'B', 'Yard'), (1, 'A', NULL)");
    Exec("insert into ZONE (ZoneNbr, BuildingNbr, Zone, Descr) values (5, 1, '02', 'South'), (4, 1, '01', 'North')");
    Exec("insert into BIN (BinNbr, ZoneNbr, Bin, Descr) values (7, 4, '09', 'Top')");
    Inv->ListBldgQuery->Open();
    Inv->ListZoneQuery->Open();
    Inv->ListBinQuery->Open();
    ASSERT_EQ(Inv->ListBldgQuery->RecordCount(), 2);
    // A NULL description leaves the paired text as the code and the separator alone.
    EXPECT_EQ(Text(Inv->ListBldgQuery, "BandD"), "A - ");
    ASSERT_EQ(Inv->ListZoneQuery->RecordCount(), 2);
    EXPECT_EQ(Text(Inv->ListZoneQuery, "ZandD"), "01 - North");
    ASSERT_EQ(Inv->ListBinQuery->RecordCount(), 1);
    EXPECT_EQ(Text(Inv->ListBinQuery, "BandD"), "09 - Top");
    // Moving the building moves its zones and their bins.
    Inv->ListBldgQuery->Next();
    EXPECT_EQ(Text(Inv->ListBldgQuery, "BandD"), "B - Yard");
    // Building 2 has no zones, so both detail lists come back empty.
    EXPECT_EQ(Inv->ListZoneQuery->RecordCount(), 0);
    EXPECT_EQ(Inv->ListBinQuery->RecordCount(), 0);

    // Location 10 has the none building and zone but a real bin. Each text is worked out on its
    // own, so only Bin shows.
    Exec("insert into INV_LOC (InvLocNbr, InvNbr, BuildingNbr, ZoneNbr, BinNbr) values (10, 3, -99, -99, 7)");
    Inv->InvLocQ->ParamByName("a")->SetAsInteger(3);
    Inv->InvLocQ->Open();
    EXPECT_EQ(Text(Inv->InvLocQ, "Building"), "");
    EXPECT_EQ(Text(Inv->InvLocQ, "Zone"), "");
    EXPECT_EQ(Text(Inv->InvLocQ, "Bin"), "09 - Top");
}

// Two rows of goods without a location: one with unit 3 and piece type 2, one with neither. Only
// ListNoLocQ has its piece type checked.
TEST_F(InventoryDmodQueries, GoodsWithoutALocationAndSupplierDates) {
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each')");
    Exec("insert into INV_PIECE_TYPE (InvPieceTypeNbr, Type) values (2, 'Offcut')");
    Exec("insert into INVENTORY_ITEM (InvNbr, Code) values (1, 'BOLT')");
    Exec("insert into INV_NEED_LOC (NeedLocNbr, InvNbr, UomRef, InvPieceTypeNbr) values (1, 1, 3, 2), (2, 1, NULL, NULL)");
    // Each query is closed before its order by is appended, then reopened.
    for (TQuery* q : {Inv->ListNoLocQ, Inv->ListNoLocQ2}) {
        SCOPED_TRACE(q->Name().c_str());
        q->Close();
        q->SQL()->Add("order by NeedLocNbr");
        q->Open();
        ASSERT_EQ(q->RecordCount(), 2);
        EXPECT_EQ(Text(q, "uom"), "Each");
        if (q == Inv->ListNoLocQ) EXPECT_EQ(Text(q, "piecetype"), "Offcut");
        q->Next();
        EXPECT_EQ(Text(q, "uom"), "");
        if (q == Inv->ListNoLocQ) EXPECT_EQ(Text(q, "piecetype"), "");
    }

    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme')");
    Exec("insert into INV_SUPPLIER (InvSupplierNbr, InvNbr, COMPANY_NBR, COMPANY_PUB, QUOTE_DATE) values"
         " (1, 1, 5, 'P', '2006/11/16')");
    Inv->InvSupplierQ->ParamByName("a")->SetAsInteger(1);
    Inv->InvSupplierQ->Open();
    // A stored quote date reads as day/month/two-digit year.
    EXPECT_EQ(Text(Inv->InvSupplierQ, "Qdate"), "16/11/06");
}

} // namespace
