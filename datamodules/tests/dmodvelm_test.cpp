/*
 * Tests the project-product data module's lookups, list texts and supplier cost rule on a seeded
 * shop database. VelmDmodTest uses the module its base makes and seeds units and estimate statuses
 * in MAINT_REF, along with a department and an operation code. VendorCostTest adds library and
 * inventory suppliers with unit and inventory conversions, and traces their costs through
 * ListLibVendorsQ2. VelmDmodQueries repeats these checks through the module that ShopModulesTest
 * provides, seeding its own rows in each test. Costs and phone texts depend on CostDecimals and
 * PhonePreference, which are set before the rows are read.
 */
#include "ProgramModulesTest.h"

#include <gtest/gtest.h>

#include "datamodules/DmodVelm.h"
#include "datamodules/ShopDataModules.h"
#include "ShopModuleTest.h"

#include "platform/data/Field.h"
#include "platform/rtl/StringList.h"

#include <map>
#include <string>
#include <vector>

namespace {

class VelmDmodTest : public ProgramModulesTest {
protected:
    void SetUp() override {
        ProgramModulesTest::SetUp();
        // MAINT_REF rows of TYPE 1 are units and rows of TYPE 0 are estimate statuses; the lookups
        // below keep the two apart.
        Exec("insert into MAINT_REF values (1, 3, 'Each'), (1, 4, 'Box'), (1, 5, 'Case'),"
             " (0, 6, 'Bid'), (0, 7, 'Won');"
             "insert into DEPT values (10, 'Shop', 1);"
             "insert into OPCODE values (1, 'CUT', 'Cutting', 10, 1);");
    }
};

TEST_F(VelmDmodTest, FixedQueriesRunOnTheSchema) {
    // All fifteen fixed queries must run on the schema.
    ExpectQueriesRun(*Velm, {"WorkGrpNamesQ", "UserLineTypeQ", "ListLibVendorsQ", "DeptListQ",
                             "OpCodeQ1", "UOMlistQ", "LibDivQ", "LibSubDivQ", "LibItemListQ",
                             "ListLibVendorsQ2", "ListEstimatesQ", "AllOpCodesQ", "GetVendorInfoQ",
                             "GetVendorInfoQ2", "GLacctQ"});
}

TEST_F(VelmDmodTest, NameLookups) {
    // GetUomName reads only TYPE 1 rows, so id 6, a status, gives empty text.
    // GetEstimateStatusName reads only TYPE 0 rows.
    EXPECT_EQ(Velm->GetUomName(3), "Each");
    EXPECT_EQ(Velm->GetUomName(9), "");
    EXPECT_EQ(Velm->GetUomName(6), "") << "a status is no unit";
    EXPECT_EQ(Velm->GetEstimateStatusName(7), "Won");
    EXPECT_EQ(Velm->GetEstimateStatusName(3), "");
    EXPECT_EQ(Velm->GetDeptName(10), "Shop");
    EXPECT_EQ(Velm->GetDeptName(11), "");

    // GetOpCode returns the number and fills the code and description when it finds the row. For
    // an unknown number it returns -99 and leaves both outputs as they were.
    AnsiString code = "old", descr = "old";
    EXPECT_EQ(Velm->GetOpCode(2, code, descr), -99);
    EXPECT_EQ(code + "/" + descr, "old/old");
    EXPECT_EQ(Velm->GetOpCode(1, code, descr), 1);
    EXPECT_EQ(code + "/" + descr, "CUT/Cutting");

    // Two companies share number 1, and SelectCompany picks by number and PUB, leaving the chosen
    // row in CommonSql.
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (1, 'P', 'Acme'), (1, 'Q', 'Other')");
    Velm->SelectCompany(1, "Q");
    EXPECT_EQ(Shown(*Velm->CommonSql, "NAME"), "Other");
}

TEST_F(VelmDmodTest, LibraryItemInfo) {
    Exec(
        "insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, SEQ_CODE, UNIT_REF_ID, UNIT_COST,"
        " LINETAG) values (1, 2, 3, 'S-1', 4, 12.3456, 'Tag'), (1, 2, 4, NULL, NULL, NULL, NULL);");
    struct Info {
        AnsiString Unit, Seq, Tag;
        double Cost = 0;
        std::int16_t Ref = 0;
    };
    auto info = [&](std::int16_t Item) {
        // Outputs start as "x" so that empty results are seen to overwrite them.
        Info i{"x", "x", "x"};
        Velm->GetLibItemInfo(1, 2, Item, i.Unit, i.Seq, i.Cost, i.Ref, i.Tag);
        return i;
    };
    // Item 3's unit reference 4 names Box, and its cost of 12.3456 comes back rounded to three
    // decimals, 12.346.
    const Info full = info(3);
    EXPECT_EQ(full.Unit + "|" + full.Seq + "|" + full.Tag, "Box|S-1|Tag");
    EXPECT_DOUBLE_EQ(full.Cost, 12.346);
    EXPECT_EQ(full.Ref, 4);
    // An item whose columns are null and an item with no row both give empty texts and -99 for
    // cost and reference.
    for (std::int16_t item : {4, 5}) { // NULL columns, no row
        const Info none = info(item);
        EXPECT_EQ(none.Unit + "|" + none.Seq + "|" + none.Tag, "||") << item;
        EXPECT_EQ(none.Cost, -99) << item;
        EXPECT_EQ(none.Ref, -99) << item;
    }
}

TEST_F(VelmDmodTest, LibraryItemCostsAtTheEndsOfTheFixedForm) {
    // Eleven figures hold the fixed form; from there on the cost has no
    // decimals to trim and is taken as it is stored.
    const struct {
        const char* Stored;
        double Cost;
    } Cases[] = {
        {"99999999.99949", 99999999.999},
        {"99999999999", 99999999999},
        {"99999999999.9999", 1e11},
        {"1e15", 1e15},
        {"-2.5e12", -2.5e12},
        {"-0.0004", 0},
    };
    // Each stored text is tried as the only row. The cost keeps three decimals, so 99999999.99949
    // becomes 99999999.999, the rounding of 99999999999.9999 gives 1e11, and -0.0004 becomes 0. A
    // throw is recorded as a failure naming the stored text, so the remaining cases still run.
    for (const auto& Case : Cases) {
        Exec(AnsiString("delete from LIB_ITEM; insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR,"
                        " UNIT_COST) values (1, 2, 3, ") + Case.Stored + ")");
        AnsiString unit, seq, tag;
        double cost = 0;
        std::int16_t ref = 0;
        try {
            Velm->GetLibItemInfo(1, 2, 3, unit, seq, cost, ref, tag);
            EXPECT_DOUBLE_EQ(cost, Case.Cost) << Case.Stored;
        } catch (const Exception& E) {
            ADD_FAILURE() << Case.Stored << ": " << E.Message;
        }
    }
}

TEST_F(VelmDmodTest, LibraryItemListFields) {
    // The first item's notes hold a CR LF pair, and the item refers to unit 3, department 10 and
    // operation code 1. The second item has no unit or department and an operation code, 99, that
    // is not on file.
    Exec("insert into DIVISION values (1, 'D', 'Div');"
         "insert into SECT values (2, 1, 'S', 'Sect');"
         "insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, UNIT_REF_ID, DEPT_REF, OP_CD_REF,"
         " NOTES) values (1, 2, 1, 3, 10, 1, 'one' || char(13) || char(10) || 'two'),"
         " (1, 2, 2, NULL, NULL, 99, NULL);");
    // The division and section lists are opened before the item list, as in every test here that
    // reads it.
    Velm->LibDivQ->Open();
    Velm->LibSubDivQ->Open();
    TQuery& items = *Velm->LibItemListQ;
    items.Open();
    Locate(items, "ITEM_NBR", 1);
    EXPECT_EQ(Shown(items, "Unit"), "Each");
    EXPECT_EQ(Shown(items, "Dept"), "Shop");
    EXPECT_EQ(Shown(items, "OpCode") + " " + Shown(items, "OpCdDescr"), "CUT Cutting");
    // DisplayNotes turns the CR and the LF each into a space, so the two lines join with two
    // spaces; null notes stay null.
    EXPECT_EQ(Shown(items, "DisplayNotes"), "one  two");
    Locate(items, "ITEM_NBR", 2);
    EXPECT_EQ(Shown(items, "Unit"), "");
    EXPECT_EQ(Shown(items, "Dept"), "");
    EXPECT_EQ(Shown(items, "OpCode") + "|" + Shown(items, "OpCdDescr"), "|")
        << "an unknown operation code shows nothing";
    EXPECT_EQ(Shown(items, "DisplayNotes"), "<null>");
}

TEST_F(VelmDmodTest, EstimateListFields) {
    // The sixth JOB value is the status reference and the seventh is the company number.
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (5, 'P', 'Acme', 'Bob'),"
         " (6, 'P', 'Solo', NULL);"
         "insert into JOB values (1, 'P', 'T', 'One', NULL, 7, 5, 'P'),"
         " (2, 'P', 'T', 'Two', NULL, NULL, 6, 'P');"
         "insert into WRITEUP values (1, 'P'), (2, 'P');");
    TQuery& estimates = *Velm->ListEstimatesQ;
    estimates.SQL()->Delete(estimates.SQL()->Count() - 1); // the placeholder selection
    Locate(estimates, "JOB_NBR", 1);
    // Customer puts FNAME before NAME with a space, and is NAME alone when there is no FNAME. A
    // null status reference shows as empty.
    EXPECT_EQ(Shown(estimates, "Customer"), "Bob Acme");
    EXPECT_EQ(Shown(estimates, "Status"), "Won");
    Locate(estimates, "JOB_NBR", 2);
    EXPECT_EQ(Shown(estimates, "Customer"), "Solo");
    EXPECT_EQ(Shown(estimates, "Status"), "");
}

TEST_F(VelmDmodTest, ReferencesOutsideTheSixteenBitRangeNameNothing) {
    // Each reference, cut to 16 bits, would name unit 3 (Each) or status 7
    // (Won).
    Exec("insert into DIVISION values (1, 'D', 'Div');"
         "insert into SECT values (2, 1, 'S', 'Sect');"
         "insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, UNIT_REF_ID) values"
         " (1, 2, 1, 65539), (1, 2, 2, -65533);"
         "insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme');"
         "insert into JOB values (1, 'P', 'T', 'One', NULL, 65543, 5, 'P');"
         "insert into WRITEUP values (1, 'P');");
    Velm->LibDivQ->Open();
    Velm->LibSubDivQ->Open();
    TQuery& items = *Velm->LibItemListQ;
    items.Open();
    // Both items must show no unit in the list and, through GetLibItemInfo, an empty unit and a
    // -99 reference, exactly as if the reference named nothing.
    for (int item : {1, 2}) {
        Locate(items, "ITEM_NBR", item);
        EXPECT_EQ(Shown(items, "Unit"), "") << item;

        AnsiString unit = "x", seq, tag;
        double cost = 0;
        std::int16_t ref = 0;
        Velm->GetLibItemInfo(1, 2, static_cast<std::int16_t>(item), unit, seq, cost, ref, tag);
        EXPECT_EQ(unit, "") << item;
        EXPECT_EQ(ref, -99) << item;
    }

    TQuery& estimates = *Velm->ListEstimatesQ;
    estimates.SQL()->Delete(estimates.SQL()->Count() - 1); // the placeholder selection
    Locate(estimates, "JOB_NBR", 1);
    EXPECT_EQ(Shown(estimates, "Status"), "");
}

// Units: 3 Each, 4 Box, 5 Case. The library item (1, 2, 3) is kept in boxes.
class VendorCostTest : public VelmDmodTest {
protected:
    void SetUp() override {
        VelmDmodTest::SetUp();
        // Library supplier company 1 charges 10 for item 3, which is kept in boxes, and 7.5 for
        // item 9, which has no unit. Inventory item 50 points at library item (7, 7, 7), so it
        // stays unlinked from item 3 until a test links it. Inventory supplier company 2 charges 3
        // per case for item 50.
        Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, PHONE_NBR) values"
             " (1, 'P', 'Lib Vendor', '5551234567'), (2, 'P', 'Inv Vendor', NULL);"
             "insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, UNIT_REF_ID) values"
             " (1, 2, 3, 4), (1, 2, 9, NULL);"
             "insert into SUPPLIER values (1, 2, 3, 1, 'P', 'L-1', 10.0, 1),"
             " (1, 2, 9, 1, 'P', 'L-9', 7.5, 0);"
             // Box to Each: twelve to a box; the cost divides by 12.
             "insert into UNIT_CONV values (1, 4, 3, '*', 12, '', 4, '/', 12, '', 4);"
             // Stock in boxes, ordered in cases of four boxes.
             "insert into INV_CONV values (1, '/', 4, '', 4, '*', 4, '', 4);"
             "insert into INVENTORY_ITEM (InvNbr, Code, LibDivRef, LibSubDivRef, LibItemRef,"
             " Inactive, InvConvNbr, StockUomRef, OrdUomRef) values"
             " (50, 'BOX', 7, 7, 7, 0, 1, 4, 5);"
             "insert into INV_SUPPLIER values (1, 50, 2, 'P', 3.0, NULL, 'I-1', 0);");
    }

    // Opens ListLibVendorsQ2 for library item (1, 2, Item) and inventory item 50.
    TQuery& Vendors(int Item) {
        // Parameters are set by position: division, section and item as small integers, then the
        // inventory number. The query is closed first and reopened with the new values.
        TQuery& q = *Velm->ListLibVendorsQ2;
        q.Close();
        for (int i = 0; i < 3; ++i)
            q.Params()[i]->SetAsSmallInt(i == 0 ? 1 : i == 1 ? 2 : Item);
        q.Params()[3]->SetAsInteger(50);
        q.Open();
        return q;
    }

    // Formats the stock cost and stock unit, a slash, then the order cost and order unit. An empty
    // unit leaves a space before the slash and at the end.
    static AnsiString Costs(const TDataSet& Row) {
        return Row.FieldByName("StkUOMCost")->AsString() + " " + Shown(Row, "StkUOMLiteral") +
               " / " + Row.FieldByName("OrdUOMCost")->AsString() + " " +
               Shown(Row, "OrdUOMLiteral");
    }
};

TEST_F(VendorCostTest, SameUnitsKeepTheCost) {
    TQuery& q = Vendors(9);
    Locate(q, "COMPANY_NBR", 1);
    // Item 9 has no unit, so both costs are the supplier's 7.5 and both unit texts are empty.
    EXPECT_EQ(Costs(q), "7.5  / 7.5 ");
}

TEST_F(VendorCostTest, LibraryCostWithoutInventoryItemGoesThroughTheUnitConverter) {
    // With no inventory item linked, the cost goes through the box-to-each conversion, which
    // divides by 12. The result, 10 / 12 = 0.8333, shows as 0.83 under two cost decimals and as 1
    // under none.
    Velm->CostDecimals = 2;
    TQuery& q = Vendors(3);
    Locate(q, "COMPANY_NBR", 1);
    EXPECT_EQ(Costs(q), "10 Box / 0.83 Each");

    Velm->CostDecimals = 0;
    q.First(); // recomputes the row
    Locate(q, "COMPANY_NBR", 1);
    EXPECT_EQ(Costs(q), "10 Box / 1 Each");
}

TEST_F(VendorCostTest, AStockUnitOutsideTheSixteenBitRangeIsNoUnitToConvertFrom) {
    // Cut to 16 bits, 65540 would be the box, and the cost would go through
    // the box's conversion.
    Exec("update LIB_ITEM set UNIT_REF_ID = 65540 where ITEM_NBR = 3");
    Velm->CostDecimals = 2;
    TQuery& q = Vendors(3);
    Locate(q, "COMPANY_NBR", 1);
    // Neither unit is named and the cost stays at 10.
    EXPECT_EQ(Costs(q), "10  / 10 ");
}

TEST_F(VendorCostTest, AConversionIntoAUnitOutsideTheSixteenBitRangeIsNoConversion) {
    // Cut to 16 bits, 65539 would be Each, and the box's cost would show
    // converted into it.
    Exec("update UNIT_CONV set DornUomRef = 65539 where VelmUomRef = 4");
    Velm->CostDecimals = 2;
    TQuery& q = Vendors(3);
    Locate(q, "COMPANY_NBR", 1);
    // The box's conversion row no longer leads to a unit on file, so both sides keep the
    // supplier's cost and unit.
    EXPECT_EQ(Costs(q), "10 Box / 10 Box");
}

TEST_F(VendorCostTest, LibraryCostOfAStockedItemConvertsBackByItsConversion) {
    // Links inventory item 50, stocked in boxes and ordered in cases, to library item 3.
    Exec("update INVENTORY_ITEM set LibDivRef = 1, LibSubDivRef = 2, LibItemRef = 3");
    Velm->CostDecimals = 2;
    TQuery& q = Vendors(3);
    Locate(q, "COMPANY_NBR", 1);
    // The cost per box, back into cases: 10 / 4.
    EXPECT_EQ(Costs(q), "10 Box / 2.5 Case");
}

TEST_F(VendorCostTest, InventorySupplierCostConvertsIntoTheStockUnit) {
    Velm->CostDecimals = 2;
    TQuery& q = Vendors(3);
    Locate(q, "COMPANY_NBR", 2);
    // The inventory supplier's row is marked "Inv".
    EXPECT_EQ(Shown(q, "Source"), "Inv");
    // The cost per case, into boxes: 3 x 4.
    EXPECT_EQ(Costs(q), "12 Box / 3 Case");
}

TEST_F(VendorCostTest, PhoneFollowsThePreference) {
    TQuery& q = Vendors(3);
    Locate(q, "COMPANY_NBR", 1);
    EXPECT_EQ(Shown(q, "Phone"), "") << "preference 0 leaves the text empty";
    // Preference 1 formats the ten digits with the area code in parentheses and a dash before the
    // last four. First makes the row's calculated fields be computed again.
    Velm->PhonePreference = 1;
    q.First();
    Locate(q, "COMPANY_NBR", 1);
    EXPECT_EQ(Shown(q, "Phone"), "(555) 123-4567");
}

} // namespace

// The project-product data module seen through its lookups and list queries
// on a real shop database: unit, department, operation-code and library-item
// lookups, the library list texts, and the vendor cost rule of the supplier
// lists over library and inventory suppliers.

namespace {

class VelmDmodQueries : public ShopModulesTest {
protected:
    void SetUp() override {
        ShopModulesTest::SetUp();
        // The module comes from Modules, made by ShopModulesTest, not by this test.
        Velm = Modules.Velm;
    }
    TVelmDmod* Velm = nullptr;
};

TEST_F(VelmDmodQueries, Lookups) {
    // Unit 5's name is null and gives empty text, not the error that a nameless ship-via method
    // raises.
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each'), (0, 4, 'Open'), (1, 5, NULL)");
    struct Uom {
        int Ref;
        const char* Name;
    };
    for (const Uom& c : std::vector<Uom>{{3, "Each"}, {4, ""}, {5, ""}, {9, ""}}) {
        SCOPED_TRACE(c.Ref);
        EXPECT_EQ(std::string(Velm->GetUomName(c.Ref).c_str()), c.Name);
    }
    EXPECT_EQ(std::string(Velm->GetEstimateStatusName(4).c_str()), "Open");
    EXPECT_EQ(std::string(Velm->GetEstimateStatusName(3).c_str()), "");

    Exec("insert into DEPT (DeptNbr, Name) values (2, 'Weld')");
    EXPECT_EQ(std::string(Velm->GetDeptName(2).c_str()), "Weld");
    EXPECT_EQ(std::string(Velm->GetDeptName(8).c_str()), "");

    Exec("insert into OPCODE (OpCdNbr, OpCode, OpCdDescr) values (5, 'WLD', 'Welding')");
    AnsiString code = "c", descr = "d";
    EXPECT_EQ(Velm->GetOpCode(77, code, descr), -99);
    EXPECT_EQ(std::string(code.c_str()) + descr.c_str(), "cd");
    EXPECT_EQ(Velm->GetOpCode(5, code, descr), 5);
    EXPECT_EQ(std::string(code.c_str()) + "|" + descr.c_str(), "WLD|Welding");

    Exec("insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, SEQ_CODE, UNIT_COST, UNIT_REF_ID, LINETAG) values"
         " (1, 1, 1, 'S1', 12.3456, 3, 'T'), (1, 1, 2, NULL, NULL, NULL, NULL), (1, 1, 3, 'S3', 7, 9, NULL)");
    struct Lib {
        int Item;
        const char *Unit, *Seq, *Tag;
        double Cost;
        int Ref;
    };
    // Item 3's unit 9 is not on file, so its unit text is empty while the reference 9 and the cost
    // 7 come through. Item 2's nulls and item 4's missing row give -99 for both cost and
    // reference.
    for (const Lib& c : std::vector<Lib>{{1, "Each", "S1", "T", 12.346, 3},
                                         {2, "", "", "", -99, -99},
                                         {3, "", "S3", "", 7, 9},
                                         {4, "", "", "", -99, -99}}) {
        SCOPED_TRACE(c.Item);
        AnsiString unit = "u", seq = "s", tag = "t";
        double cost = 1;
        std::int16_t ref = 1;
        Velm->GetLibItemInfo(1, 1, c.Item, unit, seq, cost, ref, tag);
        EXPECT_EQ(std::string(unit.c_str()), c.Unit);
        EXPECT_EQ(std::string(seq.c_str()), c.Seq);
        EXPECT_EQ(std::string(tag.c_str()), c.Tag);
        EXPECT_DOUBLE_EQ(cost, c.Cost);
        EXPECT_EQ(ref, c.Ref);
    }
}

TEST_F(VelmDmodQueries, ListTexts) {
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each'), (0, 4, 'Open')");
    Exec("insert into DEPT (DeptNbr, Name) values (2, 'Weld')");
    Exec("insert into OPCODE (OpCdNbr, OpCode, OpCdDescr) values (5, 'WLD', 'Welding')");
    Exec("insert into DIVISION (DIV_NBR, CODE) values (1, 'D')");
    Exec("insert into SECT (DIV_NBR, SECTION_NBR, CODE) values (1, 1, 'S')");
    Exec("insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, UNIT_REF_ID, DEPT_REF, OP_CD_REF, NOTES) values"
         " (1, 1, 1, 3, 2, 5, 'one' || char(13) || char(10) || 'two'),"
         " (1, 1, 2, NULL, NULL, 77, NULL), (1, 1, 3, NULL, 9, NULL, NULL)");
    Velm->LibDivQ->Open();
    Velm->LibSubDivQ->Open();
    auto* q = Velm->LibItemListQ;
    q->Open();
    ASSERT_EQ(q->RecordCount(), 3);
    struct Row {
        const char *Unit, *Dept, *Code, *Descr, *Notes;
        bool NotesNull;
    };
    // Item 2's operation code 77 and item 3's department 9 are not on file and show empty. Null
    // notes read as empty text through Text while the field itself stays null.
    std::map<int, Row> expected = {{1, {"Each", "Weld", "WLD", "Welding", "one  two", false}},
                                   {2, {"", "", "", "", "", true}},
                                   {3, {"", "", "", "", "", true}}};
    for (q->First(); !q->Eof(); q->Next()) {
        const Row& r = expected.at(q->FieldByName("ITEM_NBR")->AsInteger());
        SCOPED_TRACE(q->FieldByName("ITEM_NBR")->AsInteger());
        EXPECT_EQ(Text(q, "Unit"), r.Unit);
        EXPECT_EQ(Text(q, "Dept"), r.Dept);
        EXPECT_EQ(Text(q, "OpCode"), r.Code);
        EXPECT_EQ(Text(q, "OpCdDescr"), r.Descr);
        EXPECT_EQ(Text(q, "DisplayNotes"), r.Notes);
        EXPECT_EQ(q->FieldByName("DisplayNotes")->IsNull(), r.NotesNull);
    }

    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (5, 'P', 'Acme', NULL), (6, 'P', 'Acme', 'Bob')");
    auto* c = Velm->CompanyListQ;
    // CompanyListQ gets its SQL from the test. Its Company text is NAME, a comma, then FNAME, or
    // NAME alone when FNAME is null.
    c->SQL()->Add("select COMPANY_NBR, PUB, NAME, FNAME from COMPANY order by COMPANY_NBR");
    c->Open();
    EXPECT_EQ(Text(c, "Company"), "Acme");
    c->Next();
    EXPECT_EQ(Text(c, "Company"), "Acme, Bob");

    Exec("insert into JOB (JOB_NBR, PUB, COMPANY_NBR, COMPANY_PUB, STATUS_REF_ID) values (1, 'P', 6, 'P', 4)");
    Exec("insert into WRITEUP (WRITEUP_NBR, JOB_PUB) values (1, 'P')");
    Velm->ListEstimatesQ->Open();
    ASSERT_EQ(Velm->ListEstimatesQ->RecordCount(), 1);
    // The estimate's Customer puts the first name first, unlike the company list above.
    EXPECT_EQ(Text(Velm->ListEstimatesQ, "Customer"), "Bob Acme");
    EXPECT_EQ(Text(Velm->ListEstimatesQ, "Status"), "Open");
}

TEST_F(VelmDmodQueries, VendorCostRule) {
    // Units: 3 the library's stock unit (each), 4 the ordering unit (box).
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each'), (1, 4, 'Box'), (1, 6, 'Pack')");
    // The conversion from unit 3 into unit 6 multiplies the cost by 10, so a library cost of 1.25
    // per each shows as 12.5 per pack.
    Exec("insert into UNIT_CONV (UnitConvNbr, VelmUomRef, DornUomRef, QtyOperator, QtyFactor, QtyRounding,"
         " QtyPrecision, CostOperator, CostFactor, CostRounding, CostPrecision) values"
         " (1, 3, 6, '/', 10, '', 2, '*', 10, '', 3)");
    // Twelve each to a box: the ordered cost is twelve times the stock cost.
    Exec("insert into INV_CONV (InvConvNbr, QtyOperator, QtyFactor, QtyRounding, QtyPrecision, CostOperator,"
         " CostFactor, CostRounding, CostPrecision) values (1, '/', 12, '', 2, '*', 12, '', 3)");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME) values (5, 'P', 'Acme'), (6, 'P', 'Best')");
    Exec("insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, UNIT_REF_ID) values"
         " (1, 1, 1, 3), (1, 1, 2, 3), (1, 1, 3, NULL), (1, 1, 4, 3), (1, 1, 5, 3), (1, 1, 6, 4), (1, 1, 7, 3)");
    Exec("insert into SUPPLIER (DIV_NBR, SECTION_NBR, ITEM_NBR, COMPANY_NBR, COMPANY_PUB, COST) values"
         " (1, 1, 1, 5, 'P', 1.25), (1, 1, 2, 5, 'P', 2.5), (1, 1, 3, 5, 'P', 4), (1, 1, 4, 5, 'P', 3),"
         " (1, 1, 5, 5, 'P', 1.5), (1, 1, 6, 5, 'P', 6), (1, 1, 7, 5, 'P', 7)");
    // Item 2 of the library has an inventory item stocked in each and ordered
    // by the box; item 4 one ordered in its stock unit.
    Exec("insert into INVENTORY_ITEM (InvNbr, LibDivRef, LibSubDivRef, LibItemRef, Inactive, StockUomRef,"
         " OrdUomRef, InvConvNbr) values (1, 1, 1, 2, 0, 3, 4, 1), (2, 1, 1, 4, 0, 4, 3, NULL),"
         " (3, 1, 1, 5, 0, 6, 4, 1), (4, 1, 1, 7, 0, 3, 4, NULL), (5, 1, 1, 7, 1, 3, 6, 1)");
    Exec("insert into INV_SUPPLIER (InvSupplierNbr, InvNbr, COMPANY_NBR, COMPANY_PUB, COST) values (1, 1, 6, 'P', 2.5)");

    struct Case {
        int Item, InvNbr;
        const char* Source;
        double StkCost, OrdCost;
        const char *StkUom, *OrdUom;
    };
    // Traced with two cost decimals: item 2's 2.5 per each goes through its twelve-to-a-box
    // conversion as 2.5 / 12 = 0.2083, shown as 0.21 per box. Item 5's inventory item is stocked
    // in unit 6, so the converter gives 1.5 x 10 = 15. The inventory supplier's 2.5 per box
    // becomes 2.5 x 12 = 30 per each.
    const std::vector<Case> Cases = {
        // No inventory item: the unit converter's cost in its target unit.
        {1, 0, "Lib", 1.25, 12.5, "Each", "Pack"},
        // Stocked in the library's unit: the cost back through the item's conversion.
        {2, 0, "Lib", 2.5, 0.21, "Each", "Box"},
        // No stock unit: both costs are the supplier's.
        {3, 0, "Lib", 4, 4, "", ""},
        // Ordered in the library's unit: nothing more.
        {4, 0, "Lib", 3, 3, "Each", "Each"},
        // An item in other units: as without an item.
        {5, 0, "Lib", 1.5, 15, "Each", "Pack"},
        // A unit without a conversion row keeps the supplier's cost and unit.
        {6, 0, "Lib", 6, 6, "Box", "Box"},
        // Stocked in the library's unit without a conversion (the inactive
        // item does not count): the item's ordering unit, the cost as it is.
        {7, 0, "Lib", 7, 7, "Each", "Box"},
        // An inventory supplier: the stock cost through the item's conversion.
        {9, 1, "Inv", 30, 2.5, "Each", "Box"},
    };
    Velm->CostDecimals = 2;
    auto* q = Velm->ListLibVendorsQ2;
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Item);
        q->Close();
        q->ParamByName("a")->SetAsInteger(1);
        q->ParamByName("b")->SetAsInteger(1);
        q->ParamByName("c")->SetAsInteger(c.Item);
        // Parameter d is the inventory number, and 0 names no inventory item. Item 9 has no
        // library supplier, so its one row is the supplier of inventory item 1.
        q->ParamByName("d")->SetAsInteger(c.InvNbr);
        q->Open();
        // Each case must yield exactly one supplier row.
        ASSERT_EQ(q->RecordCount(), 1);
        EXPECT_EQ(Text(q, "Source"), c.Source);
        EXPECT_DOUBLE_EQ(q->FieldByName("StkUOMCost")->AsFloat(), c.StkCost);
        EXPECT_DOUBLE_EQ(q->FieldByName("OrdUOMCost")->AsFloat(), c.OrdCost);
        EXPECT_EQ(Text(q, "StkUOMLiteral"), c.StkUom);
        EXPECT_EQ(Text(q, "OrdUOMLiteral"), c.OrdUom);
        // Phone is empty under preference 0 for every row.
        EXPECT_EQ(Text(q, "Phone"), "");
    }

    // Whole numbers under no cost decimals.
    Velm->CostDecimals = 0;
    // GetVendorInfoQ2 lists seven rows here. For item 1, the converted 12.5 becomes 13 under zero
    // decimals, so a half rounds up rather than to the even 12.
    Velm->GetVendorInfoQ2->Open();
    auto* all = Velm->GetVendorInfoQ2;
    ASSERT_EQ(all->RecordCount(), 7);
    for (all->First(); !all->Eof(); all->Next())
        if (all->FieldByName("ItemRef")->AsInteger() == 1)
            EXPECT_DOUBLE_EQ(all->FieldByName("OrdUOMCost")->AsFloat(), 13);
}

TEST_F(VelmDmodQueries, SupplierListsOfALibraryItem) {
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (1, 3, 'Each')");
    Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, PHONE_NBR) values (5, 'P', 'Acme', '5551234567')");
    Exec("insert into LIB_ITEM (DIV_NBR, SECTION_NBR, ITEM_NBR, UNIT_REF_ID) values (1, 2, 3, 3)");
    Exec("insert into SUPPLIER (DIV_NBR, SECTION_NBR, ITEM_NBR, COMPANY_NBR, COMPANY_PUB, COST) values"
         " (1, 2, 3, 5, 'P', 1)");
    // LibDivNbr, LibSectionNbr and LibItemNbr are set on the module as well as in the query's
    // parameters a, b and c.
    Velm->LibDivNbr = 1;
    Velm->LibSectionNbr = 2;
    Velm->LibItemNbr = 3;
    auto* q = Velm->ListLibVendorsQ;
    q->ParamByName("a")->SetAsInteger(1);
    q->ParamByName("b")->SetAsInteger(2);
    q->ParamByName("c")->SetAsInteger(3);
    q->Open();
    ASSERT_EQ(q->RecordCount(), 1);
    // LibItemUom names the library item's unit.
    EXPECT_EQ(Text(q, "LibItemUom"), "Each");
    EXPECT_EQ(Text(q, "Phone"), "");
    // GetVendorInfoQ takes the company number as a and the PUB as b.
    Velm->GetVendorInfoQ->ParamByName("a")->SetAsInteger(5);
    Velm->GetVendorInfoQ->ParamByName("b")->SetAsString("P");
    Velm->GetVendorInfoQ->Open();
    ASSERT_EQ(Velm->GetVendorInfoQ->RecordCount(), 1);
    EXPECT_EQ(Text(Velm->GetVendorInfoQ, "Phone"), "");
    // The module's lists that other modules search.
    Exec("insert into MAINT_REF (TYPE, ID, ITEM) values (5, 12, 'Labour')");
    // GLacctQ shows the TYPE 5 row inserted above.
    Velm->GLacctQ->Open();
    EXPECT_EQ(Text(Velm->GLacctQ, "ITEM"), "Labour");
}

} // namespace
