/*
 * Tests the main data module's alert history routines against a real database: writing an alert
 * transaction as an ALERT_HISTORY row, selecting and marking rows to e-mail by run class, purging
 * by each recipient's age, reading a forwarding target and deleting a processed transaction. Each
 * test seeds rows with plain SQL through Db, calls one Dmod routine, then reads the tables back
 * and compares rows or joined text. Some tests first change the shared format settings or install
 * a manual clock, because the routines under test format dates and read the current time. The run
 * classes that select are 1, 3, 4 and 5; each takes its own code and the codes of the classes
 * above it.
 */
#include "StoreTest.h"

#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <functional>
#include <limits>
#include <map>
#include <set>

namespace {

// Adds a row writer and a row reader to the store fixture, shared by the history, e-mail run and
// purge tests.
class HistoryTest : public StoreTest {
protected:
    // Job is pasted into the statement as SQL text, so the default "NULL" stores a SQL NULL and
    // "7" stores job 7. Priority 1 and description 'd' are fixed, and Code goes into SendEmail.
    void AddHistory(int AlertNbr, int Recipient, const char* Date, int Code, const char* Job = "NULL")
    {
        Db.Exec(Format("insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated,"
                       " Priority, Descr, SendEmail, JobNbr) values (%d, %d, '%s', 1, 'd', %d, %s)",
                       AlertNbr, Recipient, Date, Code, Job));
    }
    // The alert numbers of the rows left with each code, "nbr:code" joined.
    AnsiString Codes()
    {
        // Each pair is followed by a space, so the expected strings in the tests end with one, for
        // example "101:1 102:2 ".
        AnsiString Text;
        for (const auto& Row : Db.Rows("select AlertNbr, SendEmail from ALERT_HISTORY order by AlertNbr"))
            Text += Row[0].AsString() + ":" + Row[1].AsString() + " ";
        return Text;
    }
};
using Rows = std::vector<std::vector<Variant>>;

// The fifteen key columns, in the order the expected vectors below follow: the first is written
// from EmpNbrGeneratedTrans and the ninth is EmpNbr.
constexpr const char* HistoryKeyColumns =
    "EmpNbrTriggeredAlert, JobNbr, PoNbr, JobItemNbr, WoNbr, ProgressBillingNbr, ShipTicketNbr,"
    " InvNbr, EmpNbr, WoProductNbr, DeptNbr, PoItemNbr, ActionItemNbr, RFINbr, QuoteNbr";

// An alert with no key set, so every key keeps its default; the first test expects all fifteen key
// columns to be NULL for it.
AlertTransaction Alert(TDateTime When) {
    AlertTransaction alert;
    alert.AlertNbr = 31;
    alert.RecipientNbr = 7;
    alert.EventTimeStamp = When;
    alert.Priority = 2;
    alert.MessageText = "Job 12 is late";
    alert.EmailCode = 3;
    return alert;
}

TEST_F(HistoryTest, UnsetKeysAreWrittenAsNull) {
    Dmod->InsertAlertHistory(Alert(EncodeDate(2024, 7, 1) + EncodeTime(8, 15, 0, 0)));
    EXPECT_EQ(
        Db.Rows("select AlertNbr, AlertRecipientNbr, DateGenerated, Priority, Descr, SendEmail"
                " from ALERT_HISTORY"),
        (Rows{{Variant(31), Variant(7), Variant("2024/07/01 08:15:00"), Variant(2),
               Variant("Job 12 is late"), Variant(3)}}));
    // One row of fifteen NULLs: no default key value reaches the table as a number.
    EXPECT_EQ(Db.Rows(AnsiString("select ") + HistoryKeyColumns + " from ALERT_HISTORY"),
              Rows{std::vector<Variant>(15, Null())});
}

TEST_F(HistoryTest, KeysAreWrittenUnlessTheyAreTheirSentinel) {
    AlertTransaction alert = Alert(EncodeDate(2024, 7, 1));
    // Employee numbers: 0 is a value, -99 the sentinel; other keys: -99 is a value.
    alert.EmpNbrGeneratedTrans = 0;
    alert.EmpNbr = 0;
    alert.JobNbr = -99;
    alert.PoNbr = 2;
    alert.JobItemNbr = 3;
    alert.WoNbr = 4;
    alert.ProgressBillingNbr = 5;
    alert.ShipTicketNbr = 6;
    alert.InvNbr = 7;
    alert.WoProductNbr = 8;
    alert.DeptNbr = 9;
    alert.PoItemNbr = 10;
    alert.ActionItemNbr = 11;
    alert.RFINbr = 12;
    alert.QuoteNbr = 13;
    alert.BillingNbr = 99; // carried, not written
    Dmod->InsertAlertHistory(alert);
    // By position: 0 is EmpNbrGeneratedTrans, -99 is JobNbr and the ninth 0 is EmpNbr. BillingNbr
    // has no column here, so its 99 appears nowhere.
    const std::vector<int> expected{0, -99, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13};
    std::vector<Variant> row;
    for (int value : expected)
        row.emplace_back(value);
    EXPECT_EQ(Db.Rows(AnsiString("select ") + HistoryKeyColumns + " from ALERT_HISTORY"), Rows{row});
}

// The separators are changed before the insert, yet the stored date keeps '/' and ':', so the row
// text does not depend on them.
TEST_F(HistoryTest, TextAndTimeStampCannotChangeTheStatement) {
    FormatSettings().DateSeparator = '-';
    FormatSettings().TimeSeparator = '.';
    AlertTransaction alert = Alert(EncodeDate(2024, 7, 1));
    alert.MessageText = "PO 'A-1': due\r\nnow; drop table ALERT_HISTORY --";
    Dmod->InsertAlertHistory(alert);
    // The values travel beside the statement, never in its text.
    EXPECT_EQ(LastStatement().find("drop table"), AnsiString::npos);
    EXPECT_EQ(LastStatement().find("2024"), AnsiString::npos);
    EXPECT_EQ(Db.Rows("select DateGenerated, Descr from ALERT_HISTORY"),
              (Rows{{Variant("2024/07/01"), Variant(alert.MessageText)}}));
    // The time separator is forced back for the rest of the program.
    EXPECT_EQ(FormatSettings().TimeSeparator, ':');
    // Only the time separator is put back; the date separator this test set is left as it was.
    EXPECT_EQ(FormatSettings().DateSeparator, '-');
}

// TDateTime counts days from 1899/12/30, and for a negative value the fraction's magnitude is the
// time: -1.25 is the day before, 06:00.
TEST_F(HistoryTest, TimeStampsOutsideTheCalendarAreRefused) {
    // The first and last moments of the calendar are written as they are.
    const std::pair<TDateTime, const char*> ends[] = {
        {EncodeDate(1, 1, 1), "0001/01/01"},
        {EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999), "9999/12/31 23:59:59"},
        {-1.25, "1899/12/29 06:00:00"},
    };
    // Each row is deleted after it is read, so the scalar query always sees exactly one row.
    for (const auto& [when, text] : ends) {
        Dmod->InsertAlertHistory(Alert(when));
        EXPECT_EQ(Db.Scalar("select DateGenerated from ALERT_HISTORY"), Variant(text)) << text;
        Db.Exec("delete from ALERT_HISTORY");
    }
    // Anything else has no date to store: it would sort before every alert
    // and never be purged. The transaction stays, with the value named.
    const std::pair<double, const char*> outside[] = {
        {EncodeDate(1, 1, 1) - 1, "-693594"},
        {EncodeDate(9999, 12, 31) + 1, "2958466"},
        {EncodeDate(9999, 12, 31) + 0.999999995, "2958465.99999999"}, // its millisecond is in year 10000
        {1e300, "1E300"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // Each value must throw, and the message quotes the value's text, such as '1E300' or 'NAN'; a
    // call that returns is a failure.
    for (const auto& [when, text] : outside) {
        try {
            Dmod->InsertAlertHistory(Alert(when));
            ADD_FAILURE() << text << " was written";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message,
                      AnsiString("An invalid alert time stamp ('") + text + "') was encountered.");
        }
    }
    // No refused value left a row behind.
    EXPECT_EQ(Db.Scalar("select count(*) from ALERT_HISTORY"), 0);
}

// Seeds twelve rows: AlertNbr equals the code, so it is not unique, and the date is
// 2024/07/0(code+1). Odd codes get job 9, code 2 no job, and codes 0 and 4 job 5.
class EmailRunTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        // Recipient 1 has an address, 2 has none. Each has one row per code.
        Db.Exec("insert into EMPLOYEE (EmpNbr, AlertEmail) values (1, 'a@example.com'), (2, NULL);"
                "insert into JOBS (JobNbr, JobId, JobDescr) values (5, 'J5', 'Five'), (9, 'J9', "
                "'Nine');");
        for (int code = 0; code <= 5; ++code)
            for (int recipient : {1, 2})
                Db.Exec("insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated, "
                        "SendEmail,"
                        " JobNbr) values (" +
                        std::to_string(code) + ", " + std::to_string(recipient) + ", '2024/07/0" +
                        std::to_string(code + 1) + "', " + std::to_string(code) + ", " +
                        (code % 2    ? "9"
                         : code == 2 ? "NULL"
                                     : "5") +
                        ")");
    }

    // The distinct codes over every recipient's rows, so a code is gone only when no row of either
    // recipient holds it.
    std::set<int> CodesLeft() {
        std::set<int> codes;
        for (const auto& row : Db.Rows("select distinct SendEmail from ALERT_HISTORY"))
            codes.insert(row[0].AsInteger());
        return codes;
    }
};

// Class 1 gives 1, 3, 5, 4: the job 9 rows (codes 1, 3, 5, dated 07/02, 07/04, 07/06) come before
// the job 5 row (code 4). Codes 0 and 2 are in no class.
TEST_F(EmailRunTest, EachClassTakesItsCodesAndTheShorterOnes) {
    const std::map<int, std::vector<int>> classes{
        {1, {1, 3, 5, 4}}, {3, {3, 5, 4}}, {4, {5, 4}}, {5, {5}}};
    for (const auto& [runClass, expected] : classes) {
        Dmod->OpenAlertsToEmail(static_cast<std::uint8_t>(runClass));
        // Only the recipient with an address; highest job first, then oldest.
        std::vector<int> codes;
        // Reads CommonSql from wherever the open left it, without calling First, so the open is
        // expected to leave it on the first row.
        for (TQuery* q = Dmod->CommonSql; !q->Eof(); q->Next()) {
            EXPECT_EQ(q->FieldByName("AlertRecipientNbr")->AsInteger(), 1);
            EXPECT_EQ(q->FieldByName("AlertEmail")->AsString(), "a@example.com");
            codes.push_back(q->FieldByName("SendEmail")->AsInteger());
        }
        EXPECT_EQ(codes, expected) << "class " << runClass;
    }
    Dmod->OpenAlertsToEmail(1);
    // The first row of class 1 is a job 9 row, and its JobId comes from the JOBS row seeded for
    // job 9.
    EXPECT_EQ(Dmod->CommonSql->FieldByName("JobId")->AsString(), "J9");
}

// Class 2 selects nothing, and neither do classes outside 1 to 5.
TEST_F(EmailRunTest, OnlyRealClassesSelect) {
    for (int runClass : {0, 2, 6}) {
        try {
            Dmod->OpenAlertsToEmail(static_cast<std::uint8_t>(runClass));
            ADD_FAILURE() << "class " << runClass << " selected";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message, "Looking up alerts to email using invalid type.");
        }
    }
}

TEST_F(EmailRunTest, MarkingClearsTheClassCodesForEveryRecipient) {
    // Class 2 marks nothing and runs no statement at all, which is why the last statement is
    // empty.
    Dmod->MarkAlertsSent(2);
    EXPECT_EQ(CodesLeft(), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(LastStatement(), "");
    const std::pair<int, std::set<int>> steps[] = {
        {5, {0, 1, 2, 3, 4}}, {4, {0, 1, 2, 3}}, {3, {0, 1, 2}}, {1, {0, 2}}};
    for (const auto& [runClass, left] : steps) {
        Dmod->MarkAlertsSent(static_cast<std::uint8_t>(runClass));
        EXPECT_EQ(CodesLeft(), left) << "class " << runClass;
    }
    // Ten rows at 0: codes 0, 1, 3, 4 and 5 for both recipients. The two code 2 rows stay at 2.
    EXPECT_EQ(Db.Scalar("select count(*) from ALERT_HISTORY where SendEmail = 0"), 10);
}

TEST_F(EmailRunTest, MarkingOneRecipientLeavesEveryOtherRowDue) {
    // Each row's code by recipient, then AlertNbr (which is its first code).
    const auto Codes = [this](int ARecipient) {
        std::vector<int> codes;
        for (const auto& row : Db.Rows("select SendEmail from ALERT_HISTORY where "
                                       "AlertRecipientNbr = " +
                                       std::to_string(ARecipient) + " order by AlertNbr"))
            codes.push_back(row[0].AsInteger());
        return codes;
    };
    // Class 4 for recipient 1 clears codes 4 and 5 only on that recipient's rows; recipient 2's
    // six rows keep their codes.
    Dmod->MarkRecipientAlertsSent(4, 1);
    EXPECT_EQ(Codes(1), (std::vector<int>{0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(Codes(2), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    Dmod->MarkRecipientAlertsSent(2, 1); // a class that e-mails nothing
    // Class 1 then clears codes 1 and 3, leaving recipient 1 with only the code 2 row still due.
    Dmod->MarkRecipientAlertsSent(1, 1);
    EXPECT_EQ(Codes(1), (std::vector<int>{0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Codes(2), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Committed at once: another connection sees it.
    EXPECT_FALSE(Dmod->MyDatabase->InTransaction());
}

// The clock is 07/10 12:00. Age 5 puts the cutoff at 07/05 12:00, so row 1 (11:59:59) goes and row
// 2 (12:00:01) stays. Age 30 gives 06/10 12:00, so row 4 goes and row 5 stays. Recipient 3 has no
// defaults row, and row 6 stays.
TEST_F(HistoryTest, PurgeGoesByEachRecipientsAge) {
    ManualClock clock(EncodeDate(2024, 7, 10) + EncodeTime(12, 0, 0, 0));
    ScopedClock installed(clock);
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (1, 5), (2, 30);"
            "insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated) values"
            " (1, 1, '2024/07/05 11:59:59'), (2, 1, '2024/07/05 12:00:01'), (3, 1, '2024/07/09'),"
            " (4, 2, '2024/06/10'), (5, 2, '2024/06/11'),"
            " (6, 3, '2020/01/01');");
    Dmod->PurgeAlertHistory();
    std::vector<int> kept;
    for (const auto& row : Db.Rows("select AlertNbr from ALERT_HISTORY order by AlertNbr"))
        kept.push_back(row[0].AsInteger());
    EXPECT_EQ(kept, (std::vector<int>{2, 3, 5, 6}));
}

TEST_F(HistoryTest, PurgeAgeThatIsNoDayCountPurgesNothing) {
    ManualClock clock(EncodeDate(2024, 7, 10) + EncodeTime(12, 0, 0, 0));
    ScopedClock installed(clock);
    // Recipient 1's age is a number; the others' are not, are longer than
    // the calendar, or count back from a day still to come (which would take
    // every alert, the unsent ones too): like no age at all, none of them
    // makes a row old enough.
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (1, 5),"
            " (2, 'abc'), (3, 9e999), (4, -9e999), (5, 1e12), (6, -1e12), (7, NULL), (8, -5),"
            " (9, -0.5);"
            "insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated) values"
            " (1, 1, '2000/01/01'), (2, 2, '2000/01/01'), (3, 3, '2000/01/01'),"
            " (4, 4, '2000/01/01'), (5, 5, '2000/01/01'), (6, 6, '2000/01/01'),"
            " (7, 7, '2000/01/01'), (8, 8, '2024/07/10 11:00:00'), (9, 9, '2024/07/10 11:00:00');");
    Dmod->PurgeAlertHistory();
    std::vector<int> kept;
    for (const auto& row : Db.Rows("select AlertNbr from ALERT_HISTORY order by AlertNbr"))
        kept.push_back(row[0].AsInteger());
    // Only recipient 1's row from 2000 goes. Rows 8 and 9 are one hour old, so a negative age
    // would have caught them.
    EXPECT_EQ(kept, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// The clock is 07/10 12:00. An age of 0.5 gives 07/10 00:00, keeping row 1 at 06:00:01 and
// dropping row 2 from the day before. An age of 1.5 gives 07/09 00:00, keeping row 3 and dropping
// row 4.
TEST_F(HistoryTest, PurgeKeepsRowsYoungerThanAFractionalAge) {
    ManualClock clock(EncodeDate(2024, 7, 10) + EncodeTime(12, 0, 0, 0));
    ScopedClock installed(clock);
    // Half a day and a day and a half: the unsent rows younger than that stay,
    // those older than the next whole day go.
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (1, 0.5), (2, 1.5);"
            "insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated, SendEmail) values"
            " (1, 1, '2024/07/10 06:00:01', 1), (2, 1, '2024/07/09 11:59:59', 1),"
            " (3, 2, '2024/07/09 00:00:01', 1), (4, 2, '2024/07/08 11:59:59', 1);");
    Dmod->PurgeAlertHistory();
    std::vector<int> kept;
    for (const auto& row : Db.Rows("select AlertNbr from ALERT_HISTORY order by AlertNbr"))
        kept.push_back(row[0].AsInteger());
    EXPECT_EQ(kept, (std::vector<int>{1, 3}));
}

TEST_F(HistoryTest, PurgeKeepsARowGeneratedAtMidnightExactlyItsAgeAgo) {
    // A purge at midnight: a row stored from an event at midnight (its date
    // alone) that is exactly the recipient's age old is not older than it;
    // a second earlier is.
    ManualClock clock(EncodeDate(2024, 4, 23));
    ScopedClock installed(clock);
    // Five days before 04/23 00:00 is 04/18 00:00. Row 1 sits exactly on it and stays, row 2 is a
    // second older and goes, and row 3 is a second younger and stays.
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (1, 5);"
            "insert into ALERT_HISTORY (AlertNbr, AlertRecipientNbr, DateGenerated, SendEmail) values"
            " (1, 1, '2024/04/18', 4), (2, 1, '2024/04/17 23:59:59', 4), (3, 1, '2024/04/18 00:00:01', 4);");
    Dmod->PurgeAlertHistory();
    std::vector<int> kept;
    for (const auto& row : Db.Rows("select AlertNbr from ALERT_HISTORY order by AlertNbr"))
        kept.push_back(row[0].AsInteger());
    EXPECT_EQ(kept, (std::vector<int>{1, 3}));
}

// Values are joined with a comma after each one, a NULL is spelt out, and the text ends with a
// comma.
AnsiString JoinRow(const std::vector<Variant>& Row)
{
    AnsiString Text;
    for (const Variant& V : Row)
        Text += (V.IsNull() ? AnsiString("NULL") : V.AsString()) + ",";
    return Text;
}

TEST_F(HistoryTest, WritesOneRowWithSentinelsAsNull)
{
    AlertTransaction Alert;
    Alert.AlertNbr = 17;
    Alert.RecipientNbr = 40;
    Alert.EventTimeStamp = EncodeDate(2024, 7, 1);
    Alert.Priority = 2;
    Alert.MessageText = "Job 'A': late";
    Alert.EmailCode = 3;
    Dmod->InsertAlertHistory(Alert); // every key at its sentinel

    Alert.AlertNbr = 18;
    // A workstation's own date separator never reaches the stored text.
    FormatSettings().DateSeparator = '-';
    Alert.EventTimeStamp = EncodeDate(2024, 7, 1) + EncodeTime(13, 5, 9, 0);
    Alert.EmpNbrGeneratedTrans = 0;
    Alert.EmpNbr = 0;
    Alert.JobNbr = -99;
    Alert.PoNbr = 2;
    Alert.JobItemNbr = 3;
    Alert.WoNbr = 4;
    Alert.ProgressBillingNbr = 5;
    Alert.ShipTicketNbr = 6;
    Alert.InvNbr = 7;
    Alert.WoProductNbr = 8;
    Alert.DeptNbr = 9;
    Alert.PoItemNbr = 10;
    Alert.ActionItemNbr = 11;
    Alert.RFINbr = 12;
    // A negative key other than the sentinel is written as it is: -5 appears as the last column.
    Alert.QuoteNbr = -5;
    FormatSettings().ShortDateFormat = "d.m.yy";
    Dmod->InsertAlertHistory(Alert);
    // The statement shapes stay set for the routines that rely on them.
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy/mm/dd");
    EXPECT_EQ(FormatSettings().LongTimeFormat, "hh:mm:ss");

    const auto Rows = Db.Rows(AnsiString("select AlertNbr, AlertRecipientNbr, DateGenerated, Priority,"
                                         " Descr, SendEmail, ") +
                              HistoryKeyColumns + " from ALERT_HISTORY order by AlertNbr");
    // Stops the test before indexing Rows when fewer than two rows came back.
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(JoinRow(Rows[0]), "17,40,2024/07/01,2,Job 'A': late,3,"
                                "NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,");
    EXPECT_EQ(JoinRow(Rows[1]), "18,40,2024/07/01 13:05:09,2,Job 'A': late,3,"
                                "0,-99,2,3,4,5,6,7,0,8,9,10,11,12,-5,");

    // The last instant of a day stays on that day.
    Alert.AlertNbr = 19;
    // 23:59:59.999 is stored as 23:59:59 on the same day; the milliseconds are dropped and do not
    // carry into the next day.
    Alert.EventTimeStamp = EncodeDate(2024, 7, 1) + EncodeTime(23, 59, 59, 999);
    Dmod->InsertAlertHistory(Alert);
    EXPECT_EQ(Db.Scalar("select DateGenerated from ALERT_HISTORY where AlertNbr = 19").AsString(),
              "2024/07/01 23:59:59");
}

TEST_F(HistoryTest, ForwardingTargetOrZero)
{
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, ForwardToEmpNbr) values (1, 44), (2, NULL), (40, 41), (42, NULL)");
    struct Case {
        int Emp;
        int Expected;
    };
    // Zero stands for both a NULL target (2 and 42) and no defaults row at all (3 and 43).
    for (const Case& C : {Case{1, 44}, Case{2, 0}, Case{3, 0}, Case{40, 41}, Case{42, 0}, Case{43, 0}})
        EXPECT_EQ(Dmod->GetForwardToEmpNbr(C.Emp), C.Expected) << C.Emp;
}

TEST_F(HistoryTest, EachRunClassSelectsAndMarksItsCodes)
{
    Db.Exec("insert into EMPLOYEE (EmpNbr, AlertEmail) values (40, 'a@x'), (41, NULL)");
    struct Case {
        std::uint8_t RunClass;
        const char* Selected; // alert numbers of recipient 40 selected
        const char* After;    // codes left after marking
    };
    // Every class marks row 111 too: code 5 is in each class, and marking does not depend on the
    // recipient having an address. Code 0 rows stay at 0, and code 2 is never touched.
    const Case Cases[] = {
        {1, "101 103 104 105 ", "100:0 101:0 102:2 103:0 104:0 105:0 111:0 "},
        {3, "103 104 105 ", "100:0 101:1 102:2 103:0 104:0 105:0 111:0 "},
        {4, "104 105 ", "100:0 101:1 102:2 103:3 104:0 105:0 111:0 "},
        {5, "105 ", "100:0 101:1 102:2 103:3 104:4 105:0 111:0 "},
    };
    for (const Case& C : Cases) {
        Db.Exec("delete from ALERT_HISTORY");
        for (int Code = 0; Code <= 5; ++Code)
            AddHistory(100 + Code, 40, "2024/07/01", Code);
        AddHistory(111, 41, "2024/07/01", 5); // no address: never selected, still marked
        Dmod->OpenAlertsToEmail(C.RunClass);
        AnsiString Selected;
        for (Dmod->CommonSql->First(); !Dmod->CommonSql->Eof(); Dmod->CommonSql->Next()) {
            EXPECT_EQ(Dmod->CommonSql->FieldByName("AlertEmail")->AsString(), "a@x");
            Selected += Dmod->CommonSql->FieldByName("AlertNbr")->AsString() + " ";
        }
        EXPECT_EQ(Selected, C.Selected) << int(C.RunClass);
        Dmod->MarkAlertsSent(C.RunClass);
        EXPECT_EQ(Codes(), C.After) << int(C.RunClass);
    }
}

TEST_F(HistoryTest, OtherClassesRaiseOnSelectionAndMarkNothing)
{
    Db.Exec("insert into EMPLOYEE (EmpNbr, AlertEmail) values (40, 'a@x')");
    for (int Code = 1; Code <= 5; ++Code)
        AddHistory(100 + Code, 40, "2024/07/01", Code);
    // 255 is the largest value the uint8_t can hold; marking with any of these classes neither
    // throws nor changes a code.
    for (std::uint8_t RunClass : {0, 2, 6, 255}) {
        try {
            Dmod->OpenAlertsToEmail(RunClass);
            ADD_FAILURE() << "class " << int(RunClass) << " selected";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "Looking up alerts to email using invalid type.");
        }
        EXPECT_NO_THROW(Dmod->MarkAlertsSent(RunClass));
    }
    EXPECT_EQ(Codes(), "101:1 102:2 103:3 104:4 105:5 ");
}

TEST_F(HistoryTest, RecipientsWhoseMessageWasRefusedStayDue)
{
    struct Case {
        std::function<void(TMainDmod&)> Mark;
        const char* After;
    };
    // The list names recipients whose message was refused: their rows stay due. With {40}, class 3
    // clears 23 and 24 but not 21 (code 1). The per-recipient form touches only the named
    // recipient, and class 2 changes nothing.
    const Case Cases[] = {
        {[](TMainDmod& D) { D.MarkAlertsSent(3, {40}); }, "11:1 13:3 14:4 21:1 23:0 24:0 "},
        {[](TMainDmod& D) { D.MarkAlertsSent(1, {40, 41}); }, "11:1 13:3 14:4 21:1 23:3 24:4 "},
        {[](TMainDmod& D) { D.MarkRecipientAlertsSent(4, 40); }, "11:1 13:3 14:0 21:1 23:3 24:4 "},
        {[](TMainDmod& D) { D.MarkRecipientAlertsSent(1, 41); }, "11:1 13:3 14:4 21:0 23:0 24:0 "},
        {[](TMainDmod& D) { D.MarkRecipientAlertsSent(2, 41); }, "11:1 13:3 14:4 21:1 23:3 24:4 "},
    };
    for (const Case& C : Cases) {
        Db.Exec("delete from ALERT_HISTORY");
        for (int Recipient : {40, 41})
            for (int Code : {1, 3, 4})
                AddHistory((Recipient - 39) * 10 + Code, Recipient, "2024/07/01", Code);
        C.Mark(*Dmod);
        EXPECT_EQ(Codes(), C.After);
    }
}

TEST_F(HistoryTest, SelectionGroupsByRecipientThenJobDescendingThenOldestFirst)
{
    Db.Exec("insert into EMPLOYEE (EmpNbr, AlertEmail) values (40, 'a@x'), (39, 'b@x');"
            "insert into JOBS (JobNbr, JobId, JobDescr) values (7, 'J7', 'Seven')");
    AddHistory(1, 40, "2024/07/02", 5, "3");
    AddHistory(2, 40, "2024/07/01", 5, "7");
    AddHistory(3, 40, "2024/07/03", 5, "7");
    AddHistory(4, 39, "2024/07/05", 5, "1");
    Dmod->OpenAlertsToEmail(5);
    AnsiString Order;
    for (Dmod->CommonSql->First(); !Dmod->CommonSql->Eof(); Dmod->CommonSql->Next())
        Order += Dmod->CommonSql->FieldByName("AlertNbr")->AsString() +
                 Dmod->CommonSql->FieldByName("JobId")->AsString() + " ";
    // Recipient 39's row comes first. Then, for recipient 40, job 7 comes before job 3, and within
    // job 7 the row from 07/01 comes before 07/03. Jobs 3 and 1 have no JOBS row, yet they are
    // still selected with an empty JobId.
    EXPECT_EQ(Order, "4 2J7 3J7 1 ");
}

TEST_F(HistoryTest, PurgeDropsEachRecipientsRowsOlderThanItsAge)
{
    // Now is 07/31 12:00. Age 30 gives 07/01 12:00 and drops row 1 but keeps row 2, even though
    // row 2 is still due (code 5). Age 1 drops row 3 and keeps row 4. Age 0 drops row 7 and keeps
    // row 8, which is exactly now.
    ManualClock Now(EncodeDate(2024, 7, 31) + EncodeTime(12, 0, 0, 0));
    ScopedClock Guard(Now);
    Db.Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (40, 30), (41, 1),"
            " (43, NULL), (44, 0)");
    AddHistory(1, 40, "2024/07/01 11:59:59", 0);
    AddHistory(2, 40, "2024/07/01 12:00:01", 5);
    AddHistory(3, 41, "2024/07/30", 0);
    AddHistory(4, 41, "2024/07/30 12:00:01", 0);
    AddHistory(5, 42, "2000/01/01", 0); // no defaults: kept
    AddHistory(6, 43, "2000/01/01", 0); // no age: kept
    AddHistory(7, 44, "2024/07/31 11:59:59", 0);
    AddHistory(8, 44, "2024/07/31 12:00:00", 0);
    Dmod->PurgeAlertHistory();
    EXPECT_EQ(Codes(), "2:5 4:0 5:0 6:0 8:0 ");
}

TEST_F(HistoryTest, DeletesTheProcessedTransactionOnly)
{
    struct Case {
        const char* Rows; // (AlertTransToken, AlertNbr) pairs
        int Token;
        const char* Left;
    };
    // The token alone picks the row, whether the other row has another alert or the same one.
    for (const Case& C : {Case{"(1, 5), (2, 6)", 1, "2"}, Case{"(5, 1), (6, 1)", 5, "6"}}) {
        Db.Exec(AnsiString("delete from ALERT_TRANSACTION;"
                           "insert into ALERT_TRANSACTION (AlertTransToken, AlertNbr) values ") + C.Rows);
        Dmod->DeleteAlertTransaction(C.Token);
        EXPECT_EQ(Db.Scalar("select group_concat(AlertTransToken) from ALERT_TRANSACTION").AsString(), C.Left)
            << C.Rows;
    }
}

} // namespace
