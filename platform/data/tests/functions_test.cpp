/*
 * Tests the SQL functions now, add_days and get_identity against a fresh Shop database. SetUp
 * builds the database and one query, and Scalar reuses that query for each statement, closing it
 * each time so the next statement can be set. ManualClock with ScopedClock fixes what now()
 * returns, so dates derived from it have exact expected text. The damage test rebuilds the fixture
 * for each case and then corrupts one table in the file through sqlite directly. It checks that
 * get_identity then fails with an error instead of returning a number.
 */
#include "platform/data/testing/ShopDbTest.h"

#include "platform/data/DBExceptions.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sqlite3.h>

using ::testing::HasSubstr;

namespace {

class FunctionsTest : public ShopDbTest {
protected:
    void SetUp() override {
        ShopDbTest::SetUp();
        NewDatabase();
        // One query serves every Scalar call in a test, bound by the database name Shop.
        Q = new TQuery(Owner);
        Q->SetDatabaseName("Shop");
    }

    // Runs Sql and returns the first column of the current row as text, or the word NULL when that
    // value is null.
    AnsiString Scalar(const std::string& Sql) {
        Q->SQL()->SetText(Sql);
        Q->Open();
        AnsiString Value = Q->Fields()[0]->IsNull() ? "NULL" : Q->Fields()[0]->AsString();
        Q->Close();
        return Value;
    }

    // Overwrites the first page of Table's b-tree with bytes no page has, so
    // that reading the table fails while the rest of the file still reads.
    void DamageTable(const std::string& Table) {
        sqlite3* Db = nullptr;
        // Opened read-only only to look up the root page and page size; the handle is closed
        // before the file is written through fstream.
        ASSERT_EQ(sqlite3_open_v2(DbFile.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* Stmt = nullptr;
        // Page numbers count from 1, so page N starts at byte (N-1)*PageSize: root page 3 with
        // 4096-byte pages starts at byte 8192.
        const std::string Sql = "select rootpage, (select page_size from pragma_page_size) "
                                "from sqlite_schema where name = '" +
                                Table + "'";
        ASSERT_EQ(sqlite3_prepare_v2(Db, Sql.c_str(), -1, &Stmt, nullptr), SQLITE_OK);
        // Fails the test when no schema entry has that name; a failed ASSERT here returns from
        // this helper only.
        ASSERT_EQ(sqlite3_step(Stmt), SQLITE_ROW) << Table;
        const auto Page = sqlite3_column_int64(Stmt, 0);
        const auto PageSize = sqlite3_column_int64(Stmt, 1);
        sqlite3_finalize(Stmt);
        sqlite3_close(Db);
        std::fstream File(DbFile, std::ios::in | std::ios::out | std::ios::binary);
        File.seekp((Page - 1) * PageSize);
        const std::string Garbage(16, '\xEE');
        File.write(Garbage.data(), static_cast<std::streamsize>(Garbage.size()));
        ASSERT_TRUE(File.good());
    }

    TQuery* Q = nullptr;
};

TEST_F(FunctionsTest, NowAndAddDaysWorkInTheStatementForm) {
    // The fixed clock reads 2024/03/05 14:07:09, so now() and add_days(now(), -30) have exact
    // expected text.
    ManualClock Fixed(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0));
    ScopedClock Use(Fixed);
    struct Case {
        const char* Expression;
        const char* Expected;
    };
    // Dates are accepted with '/' or '-' and come back with '/'. A time part appears only when the
    // input had one, 2.9 adds two whole days, and a NULL in either argument gives NULL.
    const Case Cases[] = {
        {"now()", "2024/03/05 14:07:09"},
        {"add_days(now(), -30)", "2024/02/04 14:07:09"},
        {"add_days('2024/02/28', 1)", "2024/02/29"},
        {"add_days('2024-12-31', 1)", "2025/01/01"},
        {"add_days('2024/03/05 00:00:00', 0)", "2024/03/05 00:00:00"},
        {"add_days('2024/03/05', 2.9)", "2024/03/07"},
        {"add_days(NULL, 1)", "NULL"},
        {"add_days('2024/03/05', NULL)", "NULL"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Scalar(std::string("select ") + C.Expression), C.Expected) << C.Expression;
    // Text that is no date is refused with a message that quotes it.
    EXPECT_THAT(MessageOf<EDatabaseError>([&] { Scalar("select add_days('someday', 1)"); }),
                HasSubstr("'someday'"));
}

TEST_F(FunctionsTest, GetIdentityGivesTheNextNumberOfATable) {
    EXPECT_EQ(Scalar("Select get_identity('ALERT_SETTING', 0) "), "1");
    Exec("insert into ALERT_SETTING (AlertId, EmpNbr) values (1, 1), (2, 1)");
    EXPECT_EQ(Scalar("Select get_identity('alert_setting', 0)"), "3");
    Exec("delete from ALERT_SETTING");
    EXPECT_EQ(Scalar("Select get_identity('ALERT_SETTING', 0)"), "3"); // numbers are not reused
    // Reserving numbers moves the next insert past them.
    EXPECT_EQ(Scalar("Select get_identity('ALERT_SETTING', 5)"), "3");
    Exec("insert into ALERT_SETTING (AlertId, EmpNbr) values (1, 1)");
    EXPECT_EQ(Scalar("select max(AlertSettingNbr) from ALERT_SETTING"), "8");
    // An unknown table is refused with a message that names it.
    EXPECT_THAT(MessageOf<EDatabaseError>([&] { Scalar("select get_identity('NOPE', 0)"); }),
                HasSubstr("'NOPE'"));
}

// A number read from a damaged table would be a guess that may repeat one
// already handed out.
TEST_F(FunctionsTest, GetIdentityFailsWhenTheNumbersInUseCannotBeRead) {
    struct Case {
        const char* Damaged;
        const char* Call;
    };
    const Case Cases[] = {
        // The sequence row holds 9 while the highest key left is 2.
        {"sqlite_sequence", "select get_identity('ALERT_SETTING', 0)"},
        {"sqlite_sequence", "select get_identity('ALERT_SETTING', 3)"},
        // No sequence: the highest key in use counts.
        {"PLAIN", "select get_identity('PLAIN', 0)"},
        {"PLAIN", "select get_identity('PLAIN', 1)"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Call);
        // Each case starts from a fresh file, so damage from the case before does not carry over.
        TearDown();
        SetUp();
        // All writes finish before the damage, so the setup runs on an intact file.
        Exec("create table PLAIN (Nbr integer primary key, Descr text);"
             "insert into PLAIN values (40, 'a'), (41, 'b');"
             "insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr) values (9, 1, 1);"
             "delete from ALERT_SETTING;"
             "insert into ALERT_SETTING (AlertSettingNbr, AlertId, EmpNbr) values (2, 1, 1);");
        DamageTable(C.Damaged);
        // Both a plain call and one that reserves numbers must throw with the get_identity prefix.
        EXPECT_THAT(MessageOf<EDatabaseError>([&] { Scalar(C.Call); }),
                    HasSubstr("get_identity: "));
    }
}

TEST_F(FunctionsTest, ThePurgeStatementDeletesHistoryPastEachUsersDays) {
    // Noon on 2024/03/05: user 1's ten days give a cutoff of 2024/02/24 12:00:00, and user 2's
    // hundred give 2023/11/26.
    ManualClock Fixed(EncodeDate(2024, 3, 5) + EncodeTime(12, 0, 0, 0));
    ScopedClock Use(Fixed);
    // Record 1 (02/20) is older than user 1's cutoff; record 2 (02/26) is not. Record 3 is within
    // user 2's hundred days, and recipient 3 has no defaults row, so record 4 stays.
    Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (1, 10), (2, 100);"
         "insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated) values "
         "(1, 1, '2024/02/20'), (2, 1, '2024/02/26'), (3, 2, '2024/02/20'), (4, 3, '2000/01/01')");
    Q->SQL()->SetText(
        "Delete from ALERT_HISTORY where exists (select 1 from ALERT_USER_DEFAULTS AD "
        "where ALERT_HISTORY.AlertRecipientNbr = AD.EmpNbr and "
        "ALERT_HISTORY.DateGenerated < add_days(now(), -AD.PurgeAfterNbrOfDays));");
    Q->ExecSQL();
    // Only record 1 is deleted.
    EXPECT_EQ(Q->RowsAffected(), 1);
    EXPECT_EQ(Scalar("select group_concat(AlertNbr) from (select AlertNbr from ALERT_HISTORY "
                     "order by AlertNbr)"),
              "2,3,4");
}

} // namespace
