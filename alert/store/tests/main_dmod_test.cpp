/*
 * Tests the TMainDmod data module on the database that the StoreTest fixture provides. One group
 * checks connecting: the constructor connects, ConnectDatabase reconnects, and a missing or
 * unreachable database leaves the module built but unconnected, with LoadOptions then raising.
 * Another group checks that each query, data source and field carries its statement, label, width
 * and visibility. The rest exercise ActiveUsersQ's calculated ShowTimeOn field under different
 * format settings and with a NULL or unreadable logon time. Each test inserts its own rows before
 * opening a query, so every result below depends only on the rows that test wrote.
 */
#include "StoreTest.h"

#include "platform/data/DBExceptions.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/StdFields.h"
#include "platform/rtl/Exceptions.h"

#include <filesystem>
#include <fstream>

namespace {

using MainDmodTest = StoreTest;

TEST_F(MainDmodTest, ConnectsInItsConstructorAndReconnects) {
    EXPECT_TRUE(Dmod->MyDatabase->Connected());
    // ConnectDatabase returns 1 both right after construction and on a second call while already
    // connected, so a caller may call it again without first checking Connected.
    EXPECT_EQ(Dmod->ConnectDatabase(), 1);
    EXPECT_TRUE(Dmod->MyDatabase->Connected());
    EXPECT_EQ(Dmod->ConnectDatabase(), 1);
    EXPECT_EQ(Dmod->MyDatabase->AliasName(), "Pellworth11");
    EXPECT_EQ(Dmod->MyDatabase->DatabaseName(), "Dornwickdbms");
    EXPECT_FALSE(Dmod->MyDatabase->LoginPrompt());
    // The parameter count is asserted first so that Strings(0) and Strings(3) cannot index past
    // the end of the list.
    ASSERT_EQ(Dmod->MyDatabase->Params()->Count(), 4);
    EXPECT_EQ(Dmod->MyDatabase->Params()->Strings(0), "BLOBS TO CACHE=1024");
    EXPECT_EQ(Dmod->MyDatabase->Params()->Strings(3), "SHAREDMEMSIZE=4096");
}

TEST_F(MainDmodTest, UnreachableDatabaseLeavesTheModuleUnconnected) {
    // The module is destroyed before the alias file is rewritten, so the module built next reads
    // the new entry, which points at gone.db beside the file that Db.File() names.
    Dmod.reset();
    std::ofstream(Db.File().parent_path() / "aliases.ini")
        << "[Pellworth11]\nDriver=SQLITE\nPath=" << (Db.File().parent_path() / "gone.db").string()
        << "\n";
    // A null owner is passed, and the failure to connect is not raised out of the constructor, so
    // the checks below can run on the new module.
    Dmod = std::make_unique<TMainDmod>(nullptr);
    EXPECT_FALSE(Dmod->MyDatabase->Connected());
    // When the connection cannot be made, ConnectDatabase reports it as the return value -99
    // instead of throwing.
    EXPECT_EQ(Dmod->ConnectDatabase(), -99);
    // The next statement tries again and reports why it failed.
    ShopOptions options;
    EXPECT_THROW(Dmod->LoadOptions(options), EDatabaseError);
}

TEST_F(MainDmodTest, ActiveUsersShowTheirLogonTime) {
    Db.Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee');"
            "insert into USER_LOGON (USERID, NAME, DORN_USER) values (3, 'ann', 7);"
            "insert into CURRENT_USERS (UserId, TimeOn, VElmCount, DOrnCount)"
            " values (3, '2024/03/05 14:07:00', 1, 2);");
    // The separator is changed to '-' while the stored TimeOn text uses '/', yet ShowTimeOn still
    // reads it: 2024/03/05 14:07:00 shows as weekday, month, day and a 12-hour time, "Tue Mar 5
    // 2:07pm".
    FormatSettings().DateSeparator = '-';
    Dmod->ActiveUsersQ->Open();
    ASSERT_EQ(Dmod->ActiveUsersQ->RecordCount(), 1);
    EXPECT_EQ(Dmod->ActiveUsersQShowTimeOn->AsString(), "Tue Mar 5 2:07pm");
    EXPECT_EQ(Dmod->ActiveUsersQFname->AsString(), "Ann");
    // StringField1 is the ActiveUsersQ field over NAME and carries the 'User Id' label.
    EXPECT_EQ(Dmod->StringField1->DisplayLabel(), "User Id");
    // The raw TimeOn column is hidden, so a grid shows only the formatted ShowTimeOn.
    EXPECT_FALSE(Dmod->ActiveUsersQTimeOn->Visible());
}

TEST_F(MainDmodTest, ListQueriesOpen) {
    Db.Exec("insert into USER_LOGON (USERID, NAME, DORN_USER) values (2, 'bob', 5), (-1, 'sys', 0);"
            "insert into PC_DATA_COLLECTION_SETUP values (4, 'Floor');"
            "insert into MDC_PROFILE values (9, 'Saw');");
    Dmod->UserLogonQ->Open();
    // UserLogonQ's statement filters on USERID >= 0, so the row with USERID -1 is left out and
    // only bob's row remains.
    EXPECT_EQ(Dmod->UserLogonQ->RecordCount(), 1);
    EXPECT_EQ(Dmod->UserLogonQNAME->AsString(), "bob");
    Dmod->PcProfileListQ->Open();
    // With one PC_DATA_COLLECTION_SETUP row, the open query rests on that row, so PcToken reads 4
    // with no navigation.
    EXPECT_EQ(Dmod->PcProfileListQPcToken->AsInteger(), 4);
    Dmod->MDCProfileListQ->Open();
    EXPECT_EQ(Dmod->MDCProfileListQName->AsString(), "Saw");
}

TEST_F(MainDmodTest, AMissingDatabaseLeavesTheModuleBuiltButUnconnected)
{
    Dmod.reset();
    // The database file is moved aside rather than deleted, so it can be restored later and the
    // same module instance can be shown to recover.
    const std::filesystem::path Kept = Db.File().string() + ".kept";
    std::filesystem::rename(Db.File(), Kept);
    // The module is built on the stack here because Dmod was reset above; it is destroyed at the
    // end of the test.
    TMainDmod Module(nullptr);
    EXPECT_FALSE(Module.MyDatabase->Connected());
    EXPECT_EQ(Module.ConnectDatabase(), -99);
    // A failed attempt leaves the module unconnected, not half open.
    EXPECT_FALSE(Module.MyDatabase->Connected());
    // The first statement then reports the failure to its caller.
    ShopOptions Options;
    EXPECT_THROW(Module.LoadOptions(Options), Exception);
    EXPECT_FALSE(std::filesystem::exists(Db.File())); // never created by opening
    // Once the database is back, the next attempt connects.
    std::filesystem::rename(Kept, Db.File());
    // ConnectDatabase on the same instance succeeds once the file is back, with no need to rebuild
    // the module.
    EXPECT_EQ(Module.ConnectDatabase(), 1);
    EXPECT_NO_THROW(Module.LoadOptions(Options));
    // 12 is the AlertsProcessHour that the fixture's options row loads as.
    EXPECT_EQ(Options.AlertsProcessHour, 12);
}

TEST_F(MainDmodTest, ShowTimeOnFormatsTheLogonTime)
{
    // Date and time formats are fixed here, and the separator is changed between the two opens
    // below; the displayed text stays the same throughout.
    FormatSettings().ShortDateFormat = "yyyy/mm/dd";
    FormatSettings().LongTimeFormat = "hh:mm:ss";
    FormatSettings().TimeSeparator = ':';
    Db.Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee');"
            "insert into USER_LOGON (USERID, NAME, DORN_USER) values (3, 'ANN', 7);"
            "insert into CURRENT_USERS (UserId, TimeOn, VElmCount, DOrnCount)"
            " values (3, '2024/03/05 14:07:00', 1, 2)");
    Dmod->ActiveUsersQ->Open();
    ASSERT_EQ(Dmod->ActiveUsersQ->RecordCount(), 1);
    EXPECT_EQ(Dmod->ActiveUsersQShowTimeOn->AsString(), "Tue Mar 5 2:07pm");
    EXPECT_EQ(Dmod->ActiveUsersQFname->AsString(), "Ann");
    // A workstation's own date separator does not keep the stored time from being parsed.
    Dmod->ActiveUsersQ->Close();
    // The query was closed first so that the next Open computes ShowTimeOn again under the new
    // separator.
    FormatSettings().DateSeparator = '-';
    Dmod->ActiveUsersQ->Open();
    EXPECT_EQ(Dmod->ActiveUsersQShowTimeOn->AsString(), "Tue Mar 5 2:07pm");
}

TEST_F(MainDmodTest, ALogonWithoutATimeShowsNoTime)
{
    FormatSettings().ShortDateFormat = "yyyy/mm/dd";
    // These CURRENT_USERS rows set only UserId and TimeOn, and one TimeOn is NULL.
    Db.Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee'), (8, 'Bo', 'Ng');"
            "insert into USER_LOGON (USERID, NAME, DORN_USER) values (3, 'ANN', 7), (4, 'BO', 8);"
            "insert into CURRENT_USERS (UserId, TimeOn) values (3, NULL), (4, '2024/03/05 09:00:00')");
    Dmod->ActiveUsersQ->Open();
    ASSERT_EQ(Dmod->ActiveUsersQ->RecordCount(), 2);
    // With order by TimeOn, SQLite sorts NULL first, so the first row is Ann's logon without a
    // time.
    Dmod->ActiveUsersQ->First();
    // A NULL TimeOn gives an empty display, not an error.
    EXPECT_EQ(Dmod->ActiveUsersQShowTimeOn->AsString(), "");
    Dmod->ActiveUsersQ->Next();
    // The hour carries no leading zero: 09:00:00 shows as "9:00am".
    EXPECT_EQ(Dmod->ActiveUsersQShowTimeOn->AsString(), "Tue Mar 5 9:00am");
}

TEST_F(MainDmodTest, ComponentsCarryTheirStatementsAndFields)
{
    // Query holds the component read from the module, Name its expected component name, and Sql
    // its statement lines joined by newlines.
    struct QueryCase {
        TQuery* Query;
        const char* Name;
        const char* Sql;
    };
    // The last four components have no SQL lines at load, so each expects the empty string.
    const QueryCase Queries[] = {
        {Dmod->UserLogonQ, "UserLogonQ", "Select USERID, NAME,DORN_USER\nfrom USER_LOGON\nwhere USERID >= 0\norder by NAME"},
        {Dmod->ActiveUsersQ, "ActiveUsersQ",
         "Select CU.UserId, TimeOn, VElmCount, DOrnCount, NAME,\nFname, Lname, DORN_USER \n"
         "from CURRENT_USERS CU, USER_LOGON U, EMPLOYEE E\nwhere CU.UserId = U.USERID\n"
         "and U.DORN_USER = E.EmpNbr \norder by TimeOn"},
        {Dmod->PcProfileListQ, "PcProfileListQ", "select Descr, PcToken \nfrom PC_DATA_COLLECTION_SETUP \norder by Descr"},
        {Dmod->MDCProfileListQ, "MDCProfileListQ", "select Name, ProfileNbr  \nfrom MDC_PROFILE \norder by Name"},
        {Dmod->CommonSql, "CommonSql", ""},
        {Dmod->CommonSql2, "CommonSql2", ""},
        {Dmod->CommonSql3, "CommonSql3", ""},
        {Dmod->AlertTransactionsQ, "AlertTransactionsQ", ""},
    };
    for (const QueryCase& C : Queries) {
        // A null component stops the test here, before the calls below would dereference it.
        ASSERT_NE(C.Query, nullptr) << C.Name;
        EXPECT_EQ(C.Query->Name(), C.Name);
        EXPECT_EQ(C.Query->DatabaseName(), "Dornwickdbms") << C.Name;
        // The lines as the resource gives them, each with its trailing blanks.
        AnsiString Lines;
        // Lines are joined with '\n' between them and no newline at the end, so a query with no
        // lines yields "".
        for (int I = 0; I < C.Query->SQL()->Count(); ++I)
            Lines += (I ? "\n" : "") + C.Query->SQL()->Strings(I);
        EXPECT_EQ(Lines, C.Sql) << C.Name;
    }
    // Each data source must be bound to its own query, so a grid using the source shows that
    // query's rows.
    EXPECT_EQ(Dmod->DsUserLogon->DataSet(), Dmod->UserLogonQ);
    EXPECT_EQ(Dmod->DsActiveUsers->DataSet(), Dmod->ActiveUsersQ);
    EXPECT_EQ(Dmod->DsPcProfileList->DataSet(), Dmod->PcProfileListQ);
    EXPECT_EQ(Dmod->DsMDCProfileList->DataSet(), Dmod->MDCProfileListQ);

    struct FieldCase {
        TField* Field;
        TDataSet* Owner;
        const char* FieldName;
        const char* Label;
        int Width; // 0: not checked
        bool Visible;
    };
    // StringField1, SmallintField1 and IntegerField1 belong to ActiveUsersQ despite their names;
    // their entries tie them to the NAME, USERID and DORN_USER columns.
    const FieldCase Fields[] = {
        {Dmod->UserLogonQUSERID, Dmod->UserLogonQ, "USERID", "USERID", 0, false},
        {Dmod->UserLogonQNAME, Dmod->UserLogonQ, "NAME", "User Id", 0, true},
        {Dmod->UserLogonQDORN_USER, Dmod->UserLogonQ, "DORN_USER", "DORN_USER", 0, false},
        {Dmod->StringField1, Dmod->ActiveUsersQ, "NAME", "User Id", 9, true},
        {Dmod->ActiveUsersQFname, Dmod->ActiveUsersQ, "Fname", "First Name", 10, true},
        {Dmod->ActiveUsersQLname, Dmod->ActiveUsersQ, "Lname", "Last Name", 16, true},
        {Dmod->ActiveUsersQShowTimeOn, Dmod->ActiveUsersQ, "ShowTimeOn", "Time Logged On", 20, true},
        {Dmod->ActiveUsersQVElmCount, Dmod->ActiveUsersQ, "VElmCount", "VElm", 5, true},
        {Dmod->ActiveUsersQDOrnCount, Dmod->ActiveUsersQ, "DOrnCount", "DOrn", 5, true},
        {Dmod->ActiveUsersQTimeOn, Dmod->ActiveUsersQ, "TimeOn", "Time Logged On", 21, false},
        {Dmod->SmallintField1, Dmod->ActiveUsersQ, "USERID", "USERID", 0, false},
        {Dmod->IntegerField1, Dmod->ActiveUsersQ, "DORN_USER", "DORN_USER", 0, false},
        {Dmod->PcProfileListQPcToken, Dmod->PcProfileListQ, "PcToken", "PcToken", 0, true},
        {Dmod->PcProfileListQDescr, Dmod->PcProfileListQ, "Descr", "Descr", 0, true},
        {Dmod->MDCProfileListQName, Dmod->MDCProfileListQ, "Name", "Name", 0, true},
        {Dmod->MDCProfileListQProfileNbr, Dmod->MDCProfileListQ, "ProfileNbr", "ProfileNbr", 0, true},
    };
    for (const FieldCase& C : Fields) {
        ASSERT_NE(C.Field, nullptr) << C.FieldName;
        EXPECT_EQ(C.Field->DataSet(), C.Owner) << C.FieldName;
        EXPECT_EQ(C.Field->FieldName(), C.FieldName);
        EXPECT_EQ(C.Field->DisplayLabel(), C.Label) << C.FieldName;
        // Only entries with a nonzero Width have DisplayWidth checked.
        if (C.Width) EXPECT_EQ(C.Field->DisplayWidth(), C.Width) << C.FieldName;
        EXPECT_EQ(C.Field->Visible(), C.Visible) << C.FieldName;
    }
    // ShowTimeOn has no column in the statement; it is filled in by calculation from TimeOn.
    EXPECT_TRUE(Dmod->ActiveUsersQShowTimeOn->Calculated());
    // The list queries open over the shop schema with the fields above.
    for (TQuery* Q : {Dmod->UserLogonQ, Dmod->PcProfileListQ, Dmod->MDCProfileListQ})
        EXPECT_NO_THROW(Q->Open()) << Q->Name();
}

TEST_F(MainDmodTest, AnUnreadableLogonTimeRaisesOutOfTheCalculatedField)
{
    FormatSettings().ShortDateFormat = "yyyy/mm/dd";
    Db.Exec("insert into EMPLOYEE (EmpNbr, Fname, Lname) values (7, 'Ann', 'Lee');"
            "insert into USER_LOGON (USERID, NAME, DORN_USER) values (3, 'ANN', 7);"
            "insert into CURRENT_USERS (UserId, TimeOn) values (3, 'soon')");
    // The text 'soon' cannot be read as a date, and the error from computing ShowTimeOn escapes
    // out of Open itself.
    EXPECT_THROW(Dmod->ActiveUsersQ->Open(), Exception);
}

} // namespace
