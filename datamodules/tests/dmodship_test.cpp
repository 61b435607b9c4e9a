/*
 * Tests the shipping data module against a seeded shop database, using two fixture families.
 * ShipDmodTest uses the Ship module that its base already made. ShipDmodQueries seeds its own
 * rows, makes a TVelmDmod, and then has each test construct a TShipDmod on Owner. Together they
 * check the seven settings read from DORNWICK_OPTIONS at construction, GetShipViaName, and the
 * calculated Company, ShortDt, ShipStatus, ShipCompany and sDate fields of the ship-ticket and
 * billing lists. ShipStartUpTest shows that a failed construction throws and leaves no ShipDmod
 * component on Owner.
 */
#include "ProgramModulesTest.h"

#include "platform/data/DBExceptions.h"

#include <gtest/gtest.h>

#include "ShopModuleTest.h"
#include "datamodules/DmodShip.h"
#include "datamodules/DmodVelm.h"

#include <map>
#include <string>

namespace {

// Seeds two companies with the same NAME, only one of which has an FNAME, so the Company texts
// tell them apart. Job 10 has only a typed address, while job 11 names a ship-to company.
class ShipDmodTest : public ProgramModulesTest {
protected:
    void SetUp() override {
        ProgramModulesTest::SetUp();
        // The last SHIP_TICKET value is the status code. Ticket 101 has no date and code 4, which
        // has no status text.
        Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values (1, 'P', 'Acme', NULL),"
             " (2, 'P', 'Acme', 'Bob');"
             "insert into JOBS (JobNbr, JobId, JobDescr, CompanyNbr, CompanyPub, ShipToNbr,"
             " ShipToPub, ShipToAddr) values (10, 'J10', 'Ten', 1, 'P', NULL, NULL, '1 Main St'),"
             " (11, 'J11', 'Eleven', 2, 'P', 2, 'P', NULL);"
             "insert into SHIP_TICKET values (100, 10, '2024/03/07', 3), (101, 11, NULL, 4);"
             "insert into SHIPVIA values (4, 'Courier');"
             "insert into BILLING (BillingNbr, JobNbr, InvoiceNbr, InvoiceDt)"
             " values (33, 11, 7, '2024/12/08');");
    }
};

TEST_F(ShipDmodTest, FixedQueriesRunOnTheSchema) {
    // Each of the four fixed queries must run on the schema, so any column the module's SQL names
    // but the schema lacks fails here.
    ExpectQueriesRun(*Ship, {"ShipViaQ", "ShipListQ", "BillingQ", "FilterProductsQ"});
}

TEST_F(ShipDmodTest, ShipViaNameByNumber) {
    // The stale starting value checks that a lookup which finds no row overwrites the output with
    // an empty string.
    AnsiString name = "stale";
    Ship->GetShipViaName(4, name);
    EXPECT_EQ(name, "Courier");
    Ship->GetShipViaName(5, name);
    EXPECT_EQ(name, "");
    // A method without a name is reported, naming the row to fill in.
    Exec("insert into SHIPVIA values (6, NULL)");
    // The cast error's message must name the table, the column and the key value of the row.
    const std::string message =
        MessageOf<EVariantTypeCastError>([&] { Ship->GetShipViaName(6, name); });
    EXPECT_NE(message.find("SHIPVIA.ShipVia of ShipViaNbr 6"), std::string::npos) << message;
}

TEST_F(ShipDmodTest, ShipTicketDisplayFields) {
    TQuery& list = *Ship->ShipListQ;
    Locate(list, "ShipTicketNbr", 100);
    EXPECT_EQ(Shown(list, "Company"), "Acme");
    EXPECT_EQ(Shown(list, "ShortDt"), "07/03/24"); // the module's preference 0: day first
    EXPECT_EQ(Shown(list, "ShipStatus"), "Shipped Incomplete");
    // No ship-to company: typed in by the user, whatever the address holds.
    EXPECT_EQ(Shown(list, "ShipCompany"), "User Entered");

    // With an FNAME the company reads as NAME, a comma, then FNAME. A null date shows as empty
    // text, and status code 4 leaves ShipStatus null.
    Locate(list, "ShipTicketNbr", 101);
    EXPECT_EQ(Shown(list, "Company"), "Acme, Bob");
    EXPECT_EQ(Shown(list, "ShortDt"), "");
    EXPECT_EQ(Shown(list, "ShipStatus"), "<null>");
    // ShipCompany here comes from the ship-to company row and is joined the same way as Company.
    EXPECT_EQ(Shown(list, "ShipCompany"), "Acme, Bob");
}

TEST_F(ShipDmodTest, BillingDisplayFields) {
    // Only job 11 has a billing row, so the single row shows that job's company and the invoice
    // date day first.
    Ship->BillingQ->Open();
    EXPECT_EQ(Shown(*Ship->BillingQ, "Company"), "Acme, Bob");
    EXPECT_EQ(Shown(*Ship->BillingQ, "sDate"), "08/12/24");
}

TEST_F(ShipDmodTest, ConstructorReadsTheShippingSettings) {
    Exec("update DORNWICK_OPTIONS set PcCntProduct = 1, PcCntHardware = 2, PcCntOther = 3,"
         " PcCntService = 4, PcCntMaterial = 5, AutoShipBOCalcInd = 6, UseBuiltFlagInd = 7");
    // Settings are read only in the constructor, so the module is replaced after the update, and
    // the new one is made on the same Owner.
    delete Ship;
    Ship = new TShipDmod(Owner);
    EXPECT_EQ((std::vector<int>{Ship->PcCntProduct, Ship->PcCntHardware, Ship->PcCntOther,
                                Ship->PcCntService, Ship->PcCntMaterial, Ship->AutoShipBOCalcInd,
                                Ship->UseBuiltFlagInd}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// The main data module lets a failed connection pass; the shipping module is
// the first to run a statement, and its failure ends the start-up.
class ShipStartUpTest : public ShopDbTest {};

TEST_F(ShipStartUpTest, UnreachableDatabaseFailsTheConstructor) {
    // WriteAliases points the alias at a database file that does not exist. TMainDmod still
    // constructs, unconnected, and the shipping constructor's first statement then throws
    // EDatabaseError.
    WriteAliases("[Pellworth11]\nDriver=SQLITE\nPath=" + (Folder / "missing.db").string() + "\n");
    auto* main = new TMainDmod(Owner);
    EXPECT_FALSE(main->MyDatabase->Connected());
    EXPECT_THROW(new TShipDmod(Owner), EDatabaseError);
    EXPECT_EQ(Owner->FindComponent("ShipDmod"), nullptr);
}

TEST_F(ShipStartUpTest, OptionsTableWithoutRowsFailsTheConstructor) {
    // With no options row, reading the settings throws a cast error instead of giving zeros.
    Exec("delete from DORNWICK_OPTIONS");
    new TMainDmod(Owner);
    EXPECT_THROW(new TShipDmod(Owner), EVariantTypeCastError);
    EXPECT_EQ(Owner->FindComponent("ShipDmod"), nullptr);
}

} // namespace

// The shipping module as the program and the job-form module use it: the
// settings read at creation, the ship-via name lookup, and the display
// fields of the ship-ticket and billing lists.

namespace {

// Settings 11 to 17 are distinct and consecutive, so any two read in swapped order show up.
// SHIPVIA 4 has a null name, and company 4 has a 60-character NAME and a 40-character FNAME to
// test truncation. Job 30 points at ship-to company 9/'Q', which is not on file. Tickets 100 to
// 104 cover status codes 0 to 4.
class ShipDmodQueries : public ShopModuleTest {
protected:
    void SetUp() override {
        ShopModuleTest::SetUp();
        Exec("update DORNWICK_OPTIONS set PcCntProduct = 11, PcCntHardware = 12, "
             "PcCntOther = 13, PcCntService = 14, PcCntMaterial = 15, "
             "AutoShipBOCalcInd = 16, UseBuiltFlagInd = 17");
        Exec("insert into SHIPVIA values (1, 'Truck'), (2, 'Courier'), (4, NULL)");
        Exec("insert into COMPANY (COMPANY_NBR, PUB, NAME, FNAME) values "
             "(1, 'P', 'Acme', NULL), (2, 'P', 'Acme', 'Bob'), (3, 'Q', 'Dock', 'Ann'), "
             "(4, 'P', '" +
             std::string(60, 'N') + "', '" + std::string(40, 'F') + "')");
        Exec("insert into JOBS (JobNbr, JobId, CompanyNbr, CompanyPub, ShipToNbr, ShipToPub, "
             "ShipToAddr) values (10, 'J10', 1, 'P', NULL, NULL, '1 Quay St'), "
             "(20, 'J20', 2, 'P', 3, 'Q', NULL), (30, 'J30', 1, 'P', 9, 'Q', NULL), "
             "(40, 'J40', 4, 'P', 4, 'P', NULL)");
        Exec("insert into SHIP_TICKET values (100, 10, '2026/03/05', 0), (101, 10, NULL, 1), "
             "(102, 20, '2026/12/31', 2), (103, 20, NULL, 3), (104, 20, NULL, 4), "
             "(105, 30, NULL, 2), (106, 40, NULL, 0)");
        Exec("insert into BILLING (BillingNbr, JobNbr, InvoiceNbr, InvoiceDt) values "
             "(33, 20, 7, '2026/03/05'), (34, 10, 8, '2026/04/01')");
        // A TVelmDmod is made on the same Owner before any TShipDmod in this fixture.
        new TVelmDmod(Owner);
    }
};

TEST_F(ShipDmodQueries, CreationReadsTheSevenSettingsInOrder) {
    auto* ship = new TShipDmod(Owner);
    const std::int32_t got[] = {ship->PcCntProduct,   ship->PcCntHardware, ship->PcCntOther,
                                ship->PcCntService,   ship->PcCntMaterial, ship->AutoShipBOCalcInd,
                                ship->UseBuiltFlagInd};
    // Index i must hold 11 + i; for example, PcCntService at index 3 holds 14.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(got[i], 11 + i) << i;
    // DatePreference starts at 0, the day-first form checked below.
    EXPECT_EQ(ship->DatePreference, 0);
}

TEST_F(ShipDmodQueries, CreationFailsWithoutAnOptionsRowOrColumn) {
    Exec("delete from DORNWICK_OPTIONS");
    // After the delete, the insert gives one row with only TokenKey set. The drop then keeps that
    // row but removes the last setting, so both a missing row and a missing column end
    // construction with an Exception.
    EXPECT_THROW(new TShipDmod(Owner), Exception);
    Exec("insert into DORNWICK_OPTIONS (TokenKey) values (1)");
    Exec("alter table DORNWICK_OPTIONS drop column UseBuiltFlagInd");
    EXPECT_THROW(new TShipDmod(Owner), Exception);
}

TEST_F(ShipDmodQueries, CreationFailureNamesTheMissingSetting) {
    const struct {
        const char* Change;
        const char* Named;
    } cases[] = {{"update DORNWICK_OPTIONS set PcCntOther = NULL", "PcCntOther"},
                 {"update DORNWICK_OPTIONS set UseBuiltFlagInd = NULL", "UseBuiltFlagInd"},
                 {"delete from DORNWICK_OPTIONS", "has no row"}};
    // Each case starts from one row with only TokenKey set and then applies its change. The
    // message must name both the setting (or "has no row") and the table.
    for (const auto& c : cases) {
        Exec("delete from DORNWICK_OPTIONS");
        Exec("insert into DORNWICK_OPTIONS (TokenKey) values (1)");
        Exec(c.Change);
        const std::string message = MessageOf<EVariantError>([&] { new TShipDmod(Owner); });
        EXPECT_NE(message.find(c.Named), std::string::npos) << message;
        EXPECT_NE(message.find("DORNWICK_OPTIONS"), std::string::npos) << message;
    }
}

TEST_F(ShipDmodQueries, ShipViaNameByNumberIsTheRowsNameOrEmpty) {
    auto* ship = new TShipDmod(Owner);
    const struct {
        int Nbr;
        const char* Name;
    } cases[] = {{1, "Truck"}, {2, "Courier"}, {3, ""}, {0, ""}};
    for (const auto& c : cases) {
        AnsiString name = "stale";
        ship->GetShipViaName(c.Nbr, name);
        EXPECT_EQ(name, c.Name) << c.Nbr;
    }
    // A method row without a name is reported rather than shown as nameless.
    AnsiString name;
    EXPECT_THROW(ship->GetShipViaName(4, name), Exception);
}

TEST_F(ShipDmodQueries, ShipTicketListShowsCompanyDateStatusAndShipTo) {
    auto* ship = new TShipDmod(Owner);
    // StatusNull is kept apart from Status because a null ShipStatus and an empty one both read as
    // "" through AsString, as ticket 104 shows.
    struct Row {
        std::string Company, ShortDt, Status, ShipCompany;
        bool StatusNull;
        bool operator==(const Row&) const = default;
    };
    // ShipCompany comes from the ship-to company when the job names one, and is "User Entered"
    // when it does not. Ticket 106 shows the field sizes: Company keeps 55 of the 60 characters,
    // while ShipCompany keeps 65, which is the 60-character name plus ", " plus three letters of
    // the first name.
    const std::map<int, Row> want = {
        {100, {"Acme", "05/03/26", "Pending", "User Entered", false}},
        {101, {"Acme", "", "Check Load", "User Entered", false}},
        {102, {"Acme, Bob", "31/12/26", "Shipped", "Dock, Ann", false}},
        {103, {"Acme, Bob", "", "Shipped Incomplete", "Dock, Ann", false}},
        {104, {"Acme, Bob", "", "", "Dock, Ann", true}},
        // A ship-to company that is not on file names nobody.
        {105, {"Acme", "", "Shipped", "", false}},
        // The display texts are cut to their field sizes.
        {106,
         {std::string(55, 'N'), "", "Pending", std::string(60, 'N') + ", " + std::string(3, 'F'),
          false}},
    };
    TQuery& q = *ship->ShipListQ;
    q.Open();
    std::map<int, Row> got;
    // Rows are keyed by ticket number, so the checks do not rely on the list's order.
    for (q.First(); !q.Eof(); q.Next())
        got[q.FieldByName("ShipTicketNbr")->AsInteger()] = {
            q.FieldByName("Company")->AsString(), q.FieldByName("ShortDt")->AsString(),
            q.FieldByName("ShipStatus")->AsString(), q.FieldByName("ShipCompany")->AsString(),
            q.FieldByName("ShipStatus")->IsNull()};
    // Indexing with [] inserts an empty row for any ticket the list lacks, and that row then fails
    // the field checks.
    for (const auto& [nbr, row] : want) {
        EXPECT_EQ(got[nbr].Company, row.Company) << nbr;
        EXPECT_EQ(got[nbr].ShortDt, row.ShortDt) << nbr;
        EXPECT_EQ(got[nbr].Status, row.Status) << nbr;
        EXPECT_EQ(got[nbr].ShipCompany, row.ShipCompany) << nbr;
        EXPECT_EQ(got[nbr].StatusNull, row.StatusNull) << nbr;
    }
    // The size check catches tickets listed beyond the seven expected.
    EXPECT_EQ(got.size(), want.size());

    // Setting DatePreference to 1 makes ShortDt month first. The query is closed and reopened so
    // the rows are fetched again under the new preference, and ticket 100 then shows month and day
    // swapped.
    ship->DatePreference = 1;
    q.Close();
    q.Open();
    while (!q.Eof() && q.FieldByName("ShipTicketNbr")->AsInteger() != 100)
        q.Next();
    EXPECT_EQ(q.FieldByName("ShortDt")->AsString(), "03/05/26");
}

TEST_F(ShipDmodQueries, BillingListShowsCompanyAndShortDate) {
    auto* ship = new TShipDmod(Owner);
    TQuery& q = *ship->BillingQ;
    q.Open();
    // Of the two billing rows, only the one on job 20 is listed. Its company is company 2 with its
    // FNAME, and sDate is the invoice date day first.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("Company")->AsString(), "Acme, Bob");
    EXPECT_EQ(q.FieldByName("sDate")->AsString(), "05/03/26");
    // Both data sources are set not to start editing on their own.
    EXPECT_FALSE(ship->DsShipVia->AutoEdit());
    EXPECT_FALSE(ship->dsFilterProductsQ->AutoEdit());
    ExpectQueriesRun(*ship, {"ShipViaQ", "ShipListQ", "BillingQ", "FilterProductsQ"});
}

} // namespace
