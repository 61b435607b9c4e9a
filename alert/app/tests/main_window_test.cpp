// The main window on Qt's offscreen platform against the demo database, with
// the clock, the timers and the message boxes in the test's hands.
#include "ProgramWindowTest.h"
#include "alert/app/AlertMailer.h"
#include "alert/app/CommandLine.h"
#include "alert/app/MainFormWindow.h"
#include "alert/store/MainDmod.h"
#include "datamodules/DmodCommon.h"
#include "platform/data/Query.h"
#include "platform/data/testing/ShopDbTest.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/sys/KernelNames.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "components/PellworthGrid.h"
#include "platform/gui/Colors.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/StringList.h"
#include "platform/registry/Registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QMouseEvent>
#include <QRadioButton>
#include <string>
#include <vector>

#include "StoredOptions.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "grid/model/Columns.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/StringList.h"

#include <QAction>
#include <gtest/gtest.h>

#include <string>

namespace {

// Records the runs it is asked to mail; a run with alerts due reports its
// last message sent.
class RecordingMailer : public IAlertMailer {
public:
    // The mailer holds a reference, not a copy, so the vector it fills must outlive it; the
    // fixture hands it MailedRuns, which a test can read after a run.
    explicit RecordingMailer(std::vector<int>& Runs) : FRuns(Runs) {}
    // Records every run class in call order, repeats included, and answers false for class 2 and
    // true for any other class.
    bool SendAlertEmails(std::uint8_t RunClass) override {
        FRuns.push_back(RunClass);
        return RunClass != 2;
    }
    void TestConnection() override {}

private:
    std::vector<int>& FRuns;
};

// The day the demo's dates were written for, at a time of the test's choice.
TDateTime Today(int Hour, int Minute, int Second = 0) {
    // The cast to int drops the fraction of the day-count value, leaving midnight of the current
    // system day, and the time is added as a fraction of a day; Today(5, 58, 30) adds 21510 of
    // 86400 seconds, about 0.249. It reads SystemClock rather than the fixture's clock because its
    // result is what seeds that clock.
    return static_cast<double>(static_cast<int>(SystemClock().Now())) +
           EncodeTime(Hour, Minute, Second, 0);
}

// Each test builds its window through Open or by hand, moves time only through the manual clock
// and the fake timers, and reads the database through a connection of its own.
class MainWindow : public ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // Clearing DebugMode here and in TearDown keeps a test that turns it on, or a Restart
        // inside a table, from handing the debug group to the next window.
        DebugMode = false;
    }
    void TearDown() override {
        DebugMode = false;
        ProgramWindowTest::TearDown();
    }

    // The data modules in the program's order, then the window, shown and
    // active. Options is a SET clause for the options row; without a date
    // preference the demo's own (1, month first) stays.
    void Open(const std::string& Options = "", int DatePreference = -1) {
        // The rows are written before the data modules and the window exist, because tests read
        // the options back from the controls right after Open with nothing reloaded.
        if (!Options.empty()) Exec("UPDATE DORNWICK_OPTIONS SET " + Options);
        if (DatePreference >= 0)
            Exec("UPDATE WU_DFLTS SET DT_PREF = " + std::to_string(DatePreference));
        CreateShopDataModules(Owner);
        Window = new TMainFormWindow(Owner);
        // The window takes the mailer over; every run it mails lands in MailedRuns.
        Window->SetMailer(std::make_unique<RecordingMailer>(MailedRuns));
        ShowActive(*Window);
        // Flushes the events that showing queued, so captions, focus and the first log lines are
        // in place before a test checks them.
        QApplication::processEvents();
    }
    // A fresh database and window for the next case of a table.
    void Restart() {
        TearDown();
        // The pointer of the torn-down case is dropped so nothing reaches that window before the
        // next Open assigns a new one.
        Window = nullptr;
        SetUp();
    }
    // 2026-03-04 14:07, so month-first and day-first dates differ.
    void OnMarchFourth() { Clock.SetNow(EncodeDate(2026, 3, 4) + EncodeTime(14, 7, 0, 0)); }

    // Runs Sql on its own connection to DbFile and returns the first column of the first row as
    // text; a statement that fails to prepare, gives no row or gives NULL yields an empty string.
    std::string Text(const std::string& Sql) const {
        sqlite3* Db = nullptr;
        sqlite3_open(DbFile.c_str(), &Db);
        sqlite3_stmt* Stmt = nullptr;
        std::string Result;
        if (sqlite3_prepare_v2(Db, Sql.c_str(), -1, &Stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(Stmt) == SQLITE_ROW && sqlite3_column_text(Stmt, 0))
            Result = reinterpret_cast<const char*>(sqlite3_column_text(Stmt, 0));
        sqlite3_finalize(Stmt);
        sqlite3_close(Db);
        return Result;
    }
    int Count(const std::string& Table) const {
        // Table is pasted after "from", so a where clause can ride along, as in the purge check;
        // an empty result from Text makes std::stoi throw std::invalid_argument.
        return std::stoi(Text("select count(*) from " + Table));
    }
    std::string Stored(const std::string& Column) const { return StoredOption(DbFile, Column); }
    // Index 0 is the counter line; the log entries follow it, oldest first.
    std::vector<AnsiString> Memo() const {
        std::vector<AnsiString> Lines;
        for (int I = 0; I < Window->memoResults->Lines()->Count(); ++I)
            Lines.push_back(Window->memoResults->Lines()->Strings(I));
        return Lines;
    }
    std::vector<std::string> MemoLines() const {
        std::vector<std::string> Lines;
        for (const AnsiString& Line : Memo())
            Lines.push_back(Line.c_str());
        return Lines;
    }
    // The log as one text, a line break after each line.
    std::string MemoText() const {
        std::string Text;
        for (const std::string& Line : MemoLines())
            Text += Line + "\n";
        return Text;
    }
    // The log lines without their time stamps.
    std::vector<AnsiString> LogTexts() const {
        std::vector<AnsiString> Texts;
        const auto Lines = Memo();
        // Starting at 1 skips the counter line. A stamp such as "2:07 PM" has its colon followed
        // by a digit, so the first ": " is the one that ends the stamp, and the entry's text
        // begins two characters past it.
        for (std::size_t I = 1; I < Lines.size(); ++I)
            Texts.push_back(Lines[I].substr(Lines[I].find(": ") + 2));
        return Texts;
    }
    void ClickLink() {
        Click(Window->lblOnOff);
        // Lets whatever the click queued run before the caller checks the label, the row or the
        // log.
        QApplication::processEvents();
    }

    // Members are built in declaration order: the clock before the scope that installs it and the
    // fake timers that read it, the timer service before its scope; destruction runs in reverse,
    // so each scope is undone while its target still exists. Starting at 5:58:30 puts the clock 90
    // seconds before the 6:00 run time the demo's picker shows.
    ManualClock Clock{Today(5, 58, 30)};
    ScopedClock ClockScope{Clock};
    FakeTimerService Timers{&Clock};
    ScopedTimerService TimerScope{Timers};
    // Records the message boxes the window raises; its Answers queue the replies they get, as
    // IDYES in the log test.
    TMessageBoxRecorder Boxes;
    std::vector<int> MailedRuns;
};

// Runs at the fixture's start time with the demo's options untouched.
TEST_F(MainWindow, ShowsTheOptionsInItsControls) {
    Open();
    EXPECT_EQ(Window->Caption(), "Beacon Mill");
    EXPECT_EQ(Window->lblOnOff->Caption(), "On");
    EXPECT_DOUBLE_EQ(Window->dtpTargetTime->Time(), EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(Window->rgEmailType->ItemIndex(), 1);
    EXPECT_TRUE(Window->gbSMTP->Visible());
    EXPECT_EQ(Window->eSMTPServer->Text(), "localhost");
    EXPECT_EQ(Window->eSMTPPort->Text(), "2525");
    EXPECT_EQ(Window->cboSMTPEncrypt->ItemIndex(), 0);
    EXPECT_EQ(Window->eSMTPAccount->Text(), "alerts@example.com");
    EXPECT_EQ(Window->eSMTPPassword->Text(), "demo");
    EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    EXPECT_FALSE(Window->gbDebug->Visible());
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
    const auto Lines = Memo();
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], "Generated alerts: 0, Emailed alerts: 0");
    // The demo's user defaults ask for month-first dates.
    EXPECT_EQ(Lines[1], FormatDateTime("h:nn AM/PM mm/dd/yy", Clock.Now()) + ": Beacon mill on");

    // grab renders the widget even on the offscreen platform; the image goes to the directory a
    // build macro names, and its width is checked against the 750-pixel minimum the window keeps.
    const QImage Shot = Window->Widget()->grab().toImage();
    const std::string File = std::string(BEACONMILL_SCREENSHOT_DIR) + "/main_window.png";
    ASSERT_TRUE(Shot.save(QString::fromStdString(File), "PNG"));
    EXPECT_GE(Shot.width(), 750);
    EXPECT_GT(std::filesystem::file_size(File), 0u);
}

TEST_F(MainWindow, OptionsWithoutGenerationOrMailShowSo) {
    // Generation off, mail type off, an empty server, port 0 and a NULL account, with day-first
    // dates, so the controls must show empty text and "0" from empty and NULL values.
    Exec("update DORNWICK_OPTIONS set AlertsGenInd = 0, AlertsEmailType = 0, SMTPserver = '', "
         "SMTPport = 0, SMTPaccount = NULL; update WU_DFLTS set DT_PREF = 0;");
    // Set before Open because the window decides on the debug group when it is built.
    DebugMode = true;
    Open();
    EXPECT_EQ(Window->lblOnOff->Caption(), "Off");
    // With generation off the opening line is not logged, leaving only the counter line.
    EXPECT_EQ(Memo(), std::vector<AnsiString>{"Generated alerts: 0, Emailed alerts: 0"});
    EXPECT_FALSE(Window->gbSMTP->Visible());
    EXPECT_EQ(Window->eSMTPServer->Text(), "");
    EXPECT_EQ(Window->eSMTPPort->Text(), "0");
    EXPECT_TRUE(Window->gbDebug->Visible());
    // Day-first log stamps.
    Window->LogLine("x");
    // DT_PREF 0 chose day-first, so day and month trade places against the month-first stamp of
    // the other tests.
    EXPECT_EQ(Memo().back(), FormatDateTime("h:nn AM/PM dd/mm/yy", Clock.Now()) + ": x");
}

// With the disk full every transaction would fail the same way: the batch
// says so once and ends; with space back, the next batch writes exactly
// what an uninterrupted one would have.
TEST_F(MainWindow, AFullDatabaseEndsTheBatchWithOneLineAndLosesNothing) {
    // The same list names the insert's target columns and the select's source columns, so each
    // copy lines up column by column.
    const char* Columns =
        "AlertNbr, TransType, EventTimeStamp, EmpNbrGeneratedTrans, JobNbr, JobItemNbr, WoNbr, "
        "PoNbr, PoItemNbr, BillingNbr, ProgressBillingNbr, ShipTicketNbr, InvNbr, EmpNbr, "
        "WoProductNbr, DeptNbr, Tag1, Arg1, Tag2, Arg2, Tag3, Arg3, Tag4, Arg4";
    // The demo's transactions, queued again as many times as a test asks.
    Exec("create table DEMO_TRANSACTIONS as select * from ALERT_TRANSACTION;");
    Open();
    // Empties the queue of the demo's own rows so later counts reflect only the copies queued
    // here.
    Window->RunAlertBatch(2, false); // the demo's own transactions
    const auto Queue = [&](int Copies) {
        // The recursive N yields 1 through Copies; its cross join with DEMO_TRANSACTIONS queues
        // each demo row Copies times, so 100 copies of d demo rows add 100·d rows.
        Exec(std::string("insert into ALERT_TRANSACTION (") + Columns + ") " +
             "with recursive N(I) as (select 1 union all select I + 1 from N where I < " +
             std::to_string(Copies) + ") select " + Columns + " from N, DEMO_TRANSACTIONS;");
    };
    // What one transaction writes.
    const int Before = Count("ALERT_HISTORY");
    Queue(1);
    Window->RunAlertBatch(2, false);
    // The history written for one queued copy of the demo's transactions, the unit the last check
    // multiplies by Copies.
    const int PerTransaction = Count("ALERT_HISTORY") - Before;
    ASSERT_GT(PerTransaction, 0);

    const int Copies = 100;
    Queue(Copies);
    const int Start = Count("ALERT_HISTORY");
    // The program's own connection may grow the file by no page at all.
    TQuery& Sql = *PeerDmod<TMainDmod>(*Window, DmodNames::Main).CommonSql;
    const auto Pragma = [&Sql](const char* Text) {
        Sql.SQL()->SetText(Text);
        Sql.ExecSQL();
    };
    // SQLite raises a limit below the file's current size to that size, so 1 pins the file where
    // it is and any write needing a new page fails as full.
    Pragma("pragma max_page_count = 1");
    const std::size_t LogBefore = LogTexts().size();
    Window->RunAlertBatch(2, false);
    std::vector<AnsiString> Logged = LogTexts();
    // Drops what was logged before this batch, leaving only the batch's own lines.
    Logged.erase(Logged.begin(), Logged.begin() + static_cast<std::ptrdiff_t>(LogBefore));
    ASSERT_EQ(Logged.size(), 1u) << (Logged.empty() ? AnsiString() : Logged.back());
    EXPECT_NE(Logged[0].find("database or disk is full"), AnsiString::npos) << Logged[0];
    EXPECT_NE(Logged[0].find("left for the next batch"), AnsiString::npos) << Logged[0];
    // The transactions the failed batch could not write stay queued.
    EXPECT_GT(Count("ALERT_TRANSACTION"), 0);

    // A large limit lets the file grow again for the retry.
    Pragma("pragma max_page_count = 1073741823");
    Window->RunAlertBatch(2, false);
    EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
    // Exactly Copies times the unit arrived since Start, so the interrupted batch left no partial
    // history behind it.
    EXPECT_EQ(Count("ALERT_HISTORY") - Start, Copies * PerTransaction);
}

TEST_F(MainWindow, ASettingsChangeEmptiesTheCache) {
    Open();
    Window->RunAlertBatch(2, false);
    // The first batch fills the cache from ALERT_SETTING.
    ASSERT_FALSE(Window->SettingsCache().Settings.empty());
    // Kept to show below that the delete moves only the count marker.
    const auto Identity = Window->SettingsCache().IdentityMarker;

    Window->RunAlertBatch(2, false); // nothing changed: the cache stays
    EXPECT_FALSE(Window->SettingsCache().Settings.empty());

    // Removing one setting changes the count marker but, per the check below, not the identity
    // marker, and that alone makes the next batch empty the cache.
    Exec("delete from ALERT_SETTING where AlertSettingNbr = 19;");
    Window->RunAlertBatch(2, false); // no transactions to fill it again
    EXPECT_TRUE(Window->SettingsCache().Settings.empty());
    EXPECT_EQ(Window->SettingsCache().IdentityMarker, Identity);
    EXPECT_EQ(Window->SettingsCache().CountMarker, 18);
}

TEST_F(MainWindow, ATickThatFailsLogsAndTheTimerGoesOn) {
    Open();
    // Recipient 990 gets a 30-day purge rule and a history row from long ago, so the tick's purge
    // step has something to delete; renaming ALERT_TRANSACTION away makes the intake step fail.
    Exec("insert into ALERT_USER_DEFAULTS (EmpNbr, PurgeAfterNbrOfDays) values (990, 30);"
         "insert into ALERT_HISTORY (AlertRecipientNbr, AlertNbr, DateGenerated) values "
         "(990, 21, '2001/01/01');"
         "alter table ALERT_TRANSACTION rename to ALERT_TRANSACTION_AWAY;");
    // One minute is the countdown to the first tick.
    Timers.Advance(60000);
    const auto Failed = LogTexts();
    // The intake fails, and so does the threshold refresh, which cannot see
    // which records still have transactions pending.
    ASSERT_EQ(Failed.size(), 3u);
    // Entry 0 is the opening line; entries 1 and 2 are the two failures.
    EXPECT_NE(Failed[1].find("ALERT_TRANSACTION"), AnsiString::npos) << Failed[1];
    EXPECT_NE(Failed[2].find("ALERT_TRANSACTION"), AnsiString::npos) << Failed[2];
    // The steps after the failing one still ran: the purge, for one.
    EXPECT_EQ(Count("ALERT_HISTORY where AlertRecipientNbr = 990"), 0);

    // From now on reading the options fails as well.
    Exec("alter table DORNWICK_OPTIONS rename to OPTIONS_AWAY;");
    // Advancing by the interval as the first tick left it lands exactly on the second tick.
    Timers.Advance(Window->TimerAutoRun->Interval());
    // The second failure adds one log line; failures go to the log, so the timer stays enabled and
    // no message box was raised.
    EXPECT_EQ(LogTexts().size(), 4u);
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// What the window shows once it is up, by the options row.
TEST_F(MainWindow, ShownFromTheOptions) {
    OnMarchFourth();
    struct Case {
        const char* Name;
        const char* Options; // SET clause of DORNWICK_OPTIONS
        int DatePreference;
        bool Debug;
        const char* OnOff;
        std::vector<std::string> Memo;
        const char *Server, *Port, *Account, *Password;
        int EmailType, Encryption;
    };
    const std::vector<Case> cases = {
        {"on, smtp", "AlertsGenInd = 1", 0, false, "On",
         {"Generated alerts: 0, Emailed alerts: 0", "2:07 PM 04/03/26: Beacon mill on"},
         "localhost", "2525", "alerts@example.com", "demo", 1, 0},
        {"off, month first, nothing stored",
         "AlertsGenInd = 0, SMTPserver = '', SMTPaccount = '', SMTPpassword = '', "
         "SMTPport = 0, AlertsEmailType = 0, SMTPencryption = 2",
         1, true, "Off", {"Generated alerts: 0, Emailed alerts: 0"}, "", "0", "", "", 0, 2},
        {"on, month first",
         "AlertsGenInd = 2, SMTPserver = 'localhost', SMTPaccount = 'alerts@example.com', "
         "SMTPpassword = 'demo', SMTPport = 2525, AlertsEmailType = 1, SMTPencryption = 0",
         1, false, "On",
         {"Generated alerts: 0, Emailed alerts: 0", "2:07 PM 03/04/26: Beacon mill on"},
         "localhost", "2525", "alerts@example.com", "demo", 1, 0},
    };
    // The cases share one database and one Owner, so the data modules are made once while each
    // case's window is deleted at its end.
    bool modulesMade = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases change the same row in order, so the third restores the server, account,
        // password, port, type and encryption the second cleared.
        Exec(std::string("UPDATE DORNWICK_OPTIONS SET ") + c.Options + ";");
        Exec("UPDATE WU_DFLTS SET DT_PREF = " + std::to_string(c.DatePreference) + ";");
        // Set before construction, since the window fixes the debug group's visibility when it is
        // built.
        DebugMode = c.Debug;
        if (!modulesMade) CreateShopDataModules(Owner);
        modulesMade = true;
        Window = new TMainFormWindow(Owner);
        // Show rather than ShowActive; focus is still checked, through ActiveControl.
        Window->Show();
        EXPECT_EQ(Window->Caption(), "Beacon Mill");
        EXPECT_EQ(Window->Constraints()->MinWidth(), 750);
        EXPECT_EQ(Window->Constraints()->MinHeight(), 515);
        EXPECT_EQ(Window->gbDebug->Visible(), c.Debug);
        // Both nonzero values used here, 1 and 2, read as On.
        EXPECT_EQ(Window->lblOnOff->Caption(), c.OnOff);
        EXPECT_EQ(MemoLines(), c.Memo);
        EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
        EXPECT_TRUE(Window->TimerAutoRun->Enabled());
        EXPECT_EQ(Window->eSMTPServer->Text(), c.Server);
        EXPECT_EQ(Window->eSMTPPort->Text(), c.Port);
        EXPECT_EQ(Window->eSMTPAccount->Text(), c.Account);
        EXPECT_EQ(Window->eSMTPPassword->Text(), c.Password);
        EXPECT_EQ(Window->rgEmailType->ItemIndex(), c.EmailType);
        // The SMTP group shows only when the email type is 1.
        EXPECT_EQ(Window->gbSMTP->Visible(), c.EmailType == 1);
        EXPECT_EQ(Window->cboSMTPEncrypt->ItemIndex(), c.Encryption);
        EXPECT_EQ(Window->cboSMTPEncrypt->Items()->Count(), 3);
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
        EXPECT_EQ(Window->ActiveControl(), Window->rgEmailType);
        EXPECT_NEAR(Window->dtpTargetTime->Time(), EncodeTime(6, 0, 0, 0), 1e-6);
        delete Window;
        Window = nullptr;
    }
}

// Without the debug switch the grid receives no rows; with it, one per alert.
// Another date separator shows in the log; statements keep '/'.
TEST_F(MainWindow, DateSeparatorForPeopleOnly) {
    OnMarchFourth();
    Exec("DELETE FROM ALERT_TRANSACTION;"); // only the test's own transactions
    // Set before Open so the opening log line already uses the dash.
    FormatSettings().DateSeparator = '-';
    // The setting and the transaction share alert 29, so the batch writes one history row for
    // employee 1 that the check below can find.
    Exec("INSERT INTO ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) "
         "VALUES (29, 1, 3, 1, 10);");
    Exec("INSERT INTO ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
         "EmpNbrGeneratedTrans, Tag1, Arg1, Tag2, Arg2) VALUES (29, 1, "
         "'2026/03/04 09:00:00', 2, 'JobId', '24-900', 'JobDescr', 'Gone');");
    Open();
    EXPECT_EQ(MemoLines().at(1), "2:07 PM 03-04-26: Beacon mill on");
    Window->RunAlertBatch(2, false);
    // Only the first ten characters, the date, are compared: they keep '/' whatever separator the
    // log shows.
    EXPECT_EQ(Text("SELECT DateGenerated FROM ALERT_HISTORY WHERE AlertNbr = 29").substr(0, 10),
              "2026/03/04");
}

// The operator's own mouse and keys on the shown window.
TEST_F(MainWindow, OperatorMouseAndKeys) {
    OnMarchFourth();
    Open();
    // Near the left end, where a radio button's mark is.
    const auto click = [](QWidget* Widget) {
        ASSERT_NE(Widget, nullptr);
        // x is 8 pixels in, or the middle of a widget narrower than 16: width 10 gives 5, width
        // 200 gives 8; y is the vertical middle.
        const QPointF at(std::min(8, Widget->width() / 2), Widget->height() / 2.0);
        const QPointF global = Widget->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the handlers have run by the next check.
        QApplication::sendEvent(Widget, &press);
        QApplication::sendEvent(Widget, &release);
    };
    click(Window->lblOnOff->Widget());
    EXPECT_EQ(Window->lblOnOff->Caption(), "Off");
    // A click on the label writes the options row immediately.
    EXPECT_EQ(Text("SELECT AlertsGenInd FROM DORNWICK_OPTIONS"), "0");

    QWidget* server = Window->eSMTPServer->Widget();
    server->setFocus();
    // End moves the cursor past the stored text, so the typed x is appended.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(server, &end);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(server, &x);
    EXPECT_EQ(Window->eSMTPServer->Text(), "localhostx");
    // Editing enables the save button; saving writes the server to the row and disables the button
    // again.
    EXPECT_TRUE(Window->btSaveSMTPSettings->Enabled());
    click(Window->btSaveSMTPSettings->Widget());
    EXPECT_EQ(Text("SELECT SMTPserver FROM DORNWICK_OPTIONS"), "localhostx");
    EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());

    QWidget* off = nullptr;
    // Mnemonic ampersands are removed before the captions are compared.
    for (QRadioButton* b : Window->rgEmailType->Widget()->findChildren<QRadioButton*>())
        if (b->text().remove('&') == "Off") off = b;
    click(off);
    EXPECT_EQ(Window->rgEmailType->ItemIndex(), 0);
    EXPECT_FALSE(Window->gbSMTP->Visible());
    EXPECT_EQ(Text("SELECT AlertsEmailType FROM DORNWICK_OPTIONS"), "0");

    // The run button asks before running ahead of the scheduled time; its question is the one box
    // expected here.
    TMessageBoxRecorder boxes;
    click(Window->btnRun->Widget());
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Check the daily alerts batch ahead of scheduled run time?");
}

TEST_F(MainWindow, TheWindowOpensWithItsCaptionSizeAndIdleControls) {
    OnMarchFourth();
    Open();
    EXPECT_EQ(Window->Caption(), "Beacon Mill");
    // The window opens at exactly its minimum size.
    EXPECT_EQ(Window->Width(), 750);
    EXPECT_EQ(Window->Height(), 515);
    EXPECT_EQ(Window->Constraints()->MinWidth(), 750);
    EXPECT_EQ(Window->Constraints()->MinHeight(), 515);
    EXPECT_EQ(Window->lblOnOff->Cursor(), crHandPoint);
    EXPECT_FALSE(Window->gbDebug->Visible());
    EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled());
    EXPECT_TRUE(Window->TimerAutoRun->Enabled());
    EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
    EXPECT_EQ(Window->eSMTPPassword->Widget()->property("echoMode").toInt(), 2 /* Password */);
    ASSERT_EQ(Window->cboSMTPEncrypt->Items()->Count(), 3);
    EXPECT_EQ((*Window->cboSMTPEncrypt->Items())[2], "SSL/TLS");
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    // Focus may sit on a radio button inside the group rather than on the group itself.
    EXPECT_TRUE(Focus == Window->rgEmailType->Widget() ||
                Window->rgEmailType->Widget()->isAncestorOf(Focus));
}

TEST_F(MainWindow, TheGeneratedAlertsGridStartsEmptyWithItsSixColumns) {
    OnMarchFourth();
    Open();
    components::TPellworthGrid* Grid = Window->gridOutput;
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    ASSERT_EQ(Grid->GetGridColCount(), 6);
    EXPECT_TRUE(Grid->StoreData());
    const std::vector<std::pair<const char*, int>> Columns{
        {"HistoryString", 221}, {"Alert Id", 46},         {"Date Triggered", 148},
        {"Triggered By", 102},  {"Alert Recipient", 103}, {"Priority", 39}};
    for (int I = 0; I < 6; ++I) {
        const grid::TgxCol* Col = Grid->GridCols()->Item(I + 1);
        EXPECT_EQ(Col->Heading(), Columns[static_cast<std::size_t>(I)].first) << I;
        EXPECT_EQ(Col->Width(), Columns[static_cast<std::size_t>(I)].second) << I;
    }
}

TEST_F(MainWindow, OpeningShowsTheAlertSwitchAndLogsOnlyWhenOn) {
    OnMarchFourth();
    struct Case {
        const char* Options;
        int DatePreference;
        char Separator;
        const char* Caption;
        const char* Memo;
    };
    for (const Case& C : {
             // Generation off logs only the counter line; 7 reads as On like 1; the last case
             // pairs day-first order with '.'.
             Case{"AlertsGenInd = 0", 1, '/', "Off", "Generated alerts: 0, Emailed alerts: 0\n"},
             Case{"AlertsGenInd = 1", 1, '/', "On",
                  "Generated alerts: 0, Emailed alerts: 0\n2:07 PM 03/04/26: Beacon mill on\n"},
             Case{"AlertsGenInd = 7", 0, '/', "On",
                  "Generated alerts: 0, Emailed alerts: 0\n2:07 PM 04/03/26: Beacon mill on\n"},
             Case{"AlertsGenInd = 1", 0, '.', "On",
                  "Generated alerts: 0, Emailed alerts: 0\n2:07 PM 04.03.26: Beacon mill on\n"},
         }) {
        // Each case starts from a fresh demo database, so options and date preference never carry
        // over.
        Restart();
        // Set before Open so the opening line uses it.
        FormatSettings().DateSeparator = C.Separator;
        Open(C.Options, C.DatePreference);
        EXPECT_EQ(Window->lblOnOff->Caption(), C.Caption) << C.Options;
        EXPECT_EQ(MemoText(), C.Memo) << C.Options;
    }
}

TEST_F(MainWindow, TheSmtpControlsShowTheStoredSettings) {
    OnMarchFourth();
    struct Case {
        const char* Options;
        const char* Server;
        const char* Port;
        const char* Account;
        const char* Password;
        int Encryption;
        bool Shown;
    };
    for (const Case& C : {
             // The third case changes only port and encryption, so the other fields keep the
             // demo's values and a NULL port shows as 0.
             Case{"SMTPserver = '', SMTPport = 0, SMTPaccount = '', SMTPpassword = '', "
                  "SMTPencryption = 0, AlertsEmailType = 0",
                  "", "0", "", "", 0, false},
             Case{"SMTPserver = 'mx', SMTPport = 465, SMTPaccount = 'me', SMTPpassword = ' p ', "
                  "SMTPencryption = 1, AlertsEmailType = 1",
                  "mx", "465", "me", " p ", 1, true},
             Case{"SMTPport = NULL, SMTPencryption = 2", "localhost", "0", "alerts@example.com",
                  "demo", 2, true},
         }) {
        Restart();
        Open(C.Options);
        EXPECT_EQ(Window->eSMTPServer->Text(), C.Server) << C.Options;
        EXPECT_EQ(Window->eSMTPPort->Text(), C.Port) << C.Options;
        EXPECT_EQ(Window->eSMTPAccount->Text(), C.Account) << C.Options;
        // The password's spaces are shown as stored, untrimmed.
        EXPECT_EQ(Window->eSMTPPassword->Text(), C.Password) << C.Options;
        EXPECT_EQ(Window->cboSMTPEncrypt->ItemIndex(), C.Encryption) << C.Options;
        EXPECT_EQ(Window->gbSMTP->Visible(), C.Shown) << C.Options;
        EXPECT_EQ(Window->rgEmailType->ItemIndex(), C.Shown ? 1 : 0) << C.Options;
        EXPECT_FALSE(Window->btSaveSMTPSettings->Enabled()) << C.Options;
    }
}

TEST_F(MainWindow, ThePickerShowsTheStoredRunTimeOnA24HourClock) {
    OnMarchFourth();
    struct Case {
        int Hour, Minute, AmPm;
        const char* Shown;
    };
    // AmPm 0 is AM and 1 PM: 12 AM shows as 00, 12 PM as 12, and PM adds 12 to hours 1 through 11,
    // so 1:05 PM shows 13:05:00.
    for (const Case& C : {Case{6, 0, 0, "06:00:00"}, Case{12, 30, 0, "00:30:00"},
                          Case{12, 0, 1, "12:00:00"}, Case{1, 5, 1, "13:05:00"},
                          Case{11, 59, 1, "23:59:00"}}) {
        Restart();
        Open("AlertsProcessHour = " + std::to_string(C.Hour) + ", AlertsProcessMin = " +
             std::to_string(C.Minute) + ", AlertsProcessAmPm = " + std::to_string(C.AmPm));
        EXPECT_EQ(std::string(FormatDateTime("hh:nn:ss", Window->dtpTargetTime->Time()).c_str()),
                  C.Shown);
    }
}

TEST_F(MainWindow, ARunTimeTheDatabaseRefusesLeavesTheTimerAlone) {
    OnMarchFourth();
    Open("AlertsProcessHour = 6, AlertsProcessMin = 0, AlertsProcessAmPm = 0");
    // The trigger aborts every update of the options row with its own message, so storing the
    // stepped time fails.
    Exec("CREATE TRIGGER NoSave BEFORE UPDATE ON DORNWICK_OPTIONS "
         "BEGIN SELECT RAISE(ABORT, 'options are locked'); END");
    // A marker interval: finding it unchanged shows the refused store did not restart the timer,
    // which a successful store sets back to 60000.
    Window->TimerAutoRun->SetInterval(12345);
    QWidget* Picker = Window->dtpTargetTime->Widget();
    Picker->setFocus();
    TMessageBoxRecorder Boxes;
    // Up steps the picker's time, which makes the window try to store it.
    TypeKey(Picker, Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_NE(Boxes.Boxes[0].Text.find("options are locked"), std::string::npos);
    EXPECT_EQ(Window->TimerAutoRun->Interval(), 12345u);
    EXPECT_EQ(Stored("AlertsProcessHour || '|' || AlertsProcessMin || '|' || AlertsProcessAmPm"),
              "6|0|0");
}

TEST_F(MainWindow, TheCloseBoxClosesTheWindowAndKeepsItsPlacement) {
    OnMarchFourth();
    // Counts the value names under the window's registry key, or zero when the key cannot be
    // opened.
    const auto Placement = [] {
        TRegistry Registry;
        TStringList Names;
        if (Registry.OpenKeyReadOnly("\\Software\\Pellworth\\Dornwick\\Beacon Mill"))
            Registry.GetValueNames(&Names);
        return Names.Count();
    };
    Open();
    // Nothing is stored while the window is open.
    ASSERT_EQ(Placement(), 0);
    // Moves and resizes first, so there is a placement to keep.
    Window->SetBounds(40, 30, 800, 560);
    QApplication::processEvents();
    // close on the widget goes the way a click on the close box does.
    Window->Widget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(Window->Visible());
    EXPECT_GT(Placement(), 0);
}

// The label works as a switch: it looks like a link, writes the options row
// at once and says so in the log, whether the operator clicks it or a
// calling program does.
TEST_F(MainWindow, TheLinkTurnsAlertsOffAndOnAndLogsEachTurn) {
    OnMarchFourth();
    Open("AlertsGenInd = 1");
    EXPECT_EQ(Window->lblOnOff->Font()->Color(), clBlue);
    EXPECT_TRUE(Window->lblOnOff->Font()->Style().Contains(TFontStyle::fsUnderline));
    EXPECT_EQ(Window->lblOnOff->Cursor(), crHandPoint);
    EXPECT_FALSE(Window->lblOnOff->AutoSize());
    // The same two turns run by mouse and by the label's own Click, four turns in all.
    for (const bool ByCall : {false, true}) {
        SCOPED_TRACE(ByCall ? "by call" : "by click");
        const auto Turn = [&] {
            if (ByCall)
                Window->lblOnOff->Click();
            else
                ClickLink();
        };
        // Each turn writes AlertsGenInd at once and logs one line at the current stamp.
        Turn();
        EXPECT_EQ(Window->lblOnOff->Caption(), "Off");
        EXPECT_EQ(Stored("AlertsGenInd"), "0");
        EXPECT_EQ(MemoLines().back(), "2:07 PM 03/04/26: Beacon mill turned off");
        Turn();
        EXPECT_EQ(Window->lblOnOff->Caption(), "On");
        EXPECT_EQ(Stored("AlertsGenInd"), "1");
        EXPECT_EQ(MemoLines().back(), "2:07 PM 03/04/26: Beacon mill turned on");
    }
    // Five texts: the opening line, then the four turns, off and on in turn.
    EXPECT_EQ(LogTexts(), (std::vector<AnsiString>{"Beacon mill on", "Beacon mill turned off",
                                                   "Beacon mill turned on", "Beacon mill turned off",
                                                   "Beacon mill turned on"}));
    EXPECT_EQ(MemoText(), "Generated alerts: 0, Emailed alerts: 0\n"
                          "2:07 PM 03/04/26: Beacon mill on\n"
                          "2:07 PM 03/04/26: Beacon mill turned off\n"
                          "2:07 PM 03/04/26: Beacon mill turned on\n"
                          "2:07 PM 03/04/26: Beacon mill turned off\n"
                          "2:07 PM 03/04/26: Beacon mill turned on\n");
    // The options the window holds wait for the next tick.
    EXPECT_EQ(Window->Options().AlertsGenInd, 1);
}

// A link click the database refuses leaves the label, the log and the row
// as they were.
TEST_F(MainWindow, ALinkClickTheDatabaseRefusesChangesNothingOnScreen) {
    OnMarchFourth();
    struct Case {
        const char* Name;
        const char* Refusal;
        const char* Reason; // in the box, when the database gives one
    };
    for (const Case& C :
         {Case{"locked", "CREATE TRIGGER NoSave BEFORE UPDATE ON DORNWICK_OPTIONS "
                         "BEGIN SELECT RAISE(ABORT, 'options are locked'); END",
               "options are locked"},
          Case{"table gone", "DROP TABLE DORNWICK_OPTIONS", nullptr}}) {
        SCOPED_TRACE(C.Name);
        Restart();
        Open("AlertsGenInd = 1");
        const std::string Before = MemoText();
        Exec(C.Refusal);
        TMessageBoxRecorder Refusals;
        ClickLink();
        ASSERT_EQ(Refusals.Boxes.size(), 1u);
        EXPECT_EQ(Window->lblOnOff->Caption(), "On");
        // A refused click adds no log line.
        EXPECT_EQ(MemoText(), Before);
        if (C.Reason) {
            EXPECT_NE(Refusals.Boxes[0].Text.find(C.Reason), std::string::npos);
            EXPECT_EQ(Stored("AlertsGenInd"), "1");
        }
    }
}

// The log keeps its counter line on top and a bounded number of lines, the
// newest last.
TEST_F(MainWindow, TheResultsLogKeepsItsNewestLinesUnderTheCounters) {
    for (const int Extra : {20, 50}) {
        SCOPED_TRACE(Extra);
        Restart();
        Open();
        // Answers the run button's question yes, so the batch runs and the counters are nonzero
        // before the entries are logged.
        Boxes.Answers = {IDYES};
        Window->btnRun->Click();
        ASSERT_GT(Window->GeneratedCount(), 0);
        // MaxResultLines bounds the whole log, counter line included.
        const int Lines = TMainFormWindow::MaxResultLines;
        // Taken once: the manual clock stands still while logging, and with no date preference the
        // demo's month-first order holds.
        const AnsiString Stamp = FormatDateTime("h:nn AM/PM mm/dd/yy", Clock.Now());
        for (int I = 1; I <= Lines + Extra; ++I)
            Window->LogLine("entry " + std::to_string(I));
        // A tick that finds generation off rewrites the counter line.
        Exec("update DORNWICK_OPTIONS set AlertsGenInd = 0;");
        // One minute is the countdown to the first tick.
        Timers.Advance(60000);
        const std::vector<AnsiString> All = Memo();
        ASSERT_EQ(All.size(), static_cast<std::size_t>(Lines));
        EXPECT_EQ(All.front(), "Generated alerts: 0, Emailed alerts: 0");
        EXPECT_EQ(std::string(All.back().c_str()),
                  std::string(Stamp.c_str()) + ": entry " + std::to_string(Lines + Extra));
        // Whatever was logged before the entries went first, then the oldest
        // entries: the log keeps Lines - 1 of them under the counters.
        const std::vector<AnsiString> Texts = LogTexts();
        // Lines - 1 entries stay and the newest is Lines + Extra, so the oldest kept is Extra + 2:
        // for Extra 20, entry 22 onward; the opening line, the run's lines and entries 1 and 2
        // went first.
        EXPECT_EQ(Texts.front(), "entry " + std::to_string(Extra + 2));
        EXPECT_EQ(Texts.back(), "entry " + std::to_string(Lines + Extra));
    }
}

// The run time set in the picker is stored on the 12-hour clock and the
// timer starts over towards the grid.
TEST_F(MainWindow, ThePickerStoresTheTimeOnATwelveHourClock) {
    Open();
    struct Case {
        int Hour, Minute, Second;
        const char* Stored; // hour/minute/AM-PM
    };
    // Seconds are dropped: 11:59:59 stores 11/59/0; hour 0 stores 12 AM, 12 stores 12 PM, 13
    // stores 1 PM, and 23:05:30 stores 11/5/1.
    for (const Case& C : {Case{0, 30, 25, "12/30/0"}, Case{12, 0, 25, "12/0/1"},
                          Case{13, 45, 25, "1/45/1"}, Case{11, 59, 25, "11/59/0"},
                          Case{0, 30, 0, "12/30/0"}, Case{12, 0, 0, "12/0/1"},
                          Case{13, 45, 0, "1/45/1"}, Case{11, 59, 59, "11/59/0"},
                          Case{23, 5, 30, "11/5/1"}}) {
        SCOPED_TRACE(C.Stored);
        // Set off a minute in each case so the reset to 60000 shows every time.
        Window->TimerAutoRun->SetInterval(300000);
        Window->dtpTargetTime->SetTime(EncodeTime(C.Hour, C.Minute, C.Second, 0));
        // SetTime alone stores nothing, so the change handler is called by hand, as the picker
        // calls it on a change.
        Window->dtpTargetTime->OnChange(Window->dtpTargetTime);
        EXPECT_EQ(Text("select AlertsProcessHour || '/' || AlertsProcessMin || '/' || "
                       "AlertsProcessAmPm from DORNWICK_OPTIONS"),
                  C.Stored);
        EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
    }
}

TEST_F(MainWindow, StepsOfThePickerStoreTheRunTimeOnA12HourClock) {
    OnMarchFourth();
    Open("AlertsProcessHour = 6, AlertsProcessMin = 0, AlertsProcessAmPm = 0");
    QWidget* Picker = Window->dtpTargetTime->Widget();
    Picker->setFocus();
    struct Case {
        double Start; // the time set in code, which stores nothing
        Qt::Key Key;
        const char* Stored; // hour|minute|AM/PM; none: anything but the start's
    };
    for (const Case& C : {
             Case{EncodeTime(1, 30, 0, 0), Qt::Key_Down, "12|30|0"},
             Case{EncodeTime(11, 0, 0, 0), Qt::Key_Up, "12|0|1"},
             Case{EncodeTime(12, 5, 0, 0), Qt::Key_Up, "1|5|1"},
             Case{EncodeTime(22, 45, 30, 0), Qt::Key_Up, "11|45|1"},
             Case{EncodeTime(6, 0, 0, 0), Qt::Key_Up, nullptr},
         }) {
        Window->dtpTargetTime->SetTime(C.Start);
        // Passing this after SetTime shows that setting the time in code stored nothing.
        ASSERT_EQ(Stored("AlertsProcessHour || '|' || AlertsProcessMin || '|' || AlertsProcessAmPm"),
                  "6|0|0");
        Window->TimerAutoRun->SetInterval(12345);
        // The key steps the picker from Start and the row follows the stepped time: 22:45:30
        // stepped up gives 23:45, stored as 11|45|1 without seconds.
        TypeKey(Picker, C.Key);
        QApplication::processEvents();
        const std::string Now =
            Stored("AlertsProcessHour || '|' || AlertsProcessMin || '|' || AlertsProcessAmPm");
        const std::string Shown = FormatDateTime("hh:nn:ss", Window->dtpTargetTime->Time()).c_str();
        if (C.Stored)
            EXPECT_EQ(Now, C.Stored) << Shown;
        else
            EXPECT_NE(Now, "6|0|0") << Shown;
        EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
        // Puts the row back so the next case's first check holds.
        Exec("UPDATE DORNWICK_OPTIONS SET AlertsProcessHour = 6, AlertsProcessMin = 0, "
             "AlertsProcessAmPm = 0");
    }
}

// A run-time change restarts a countdown that is not at a minute yet, and
// leaves one that is alone.
TEST_F(MainWindow, ANewRunTimeBringsTheNextTickWithinAMinute) {
    OnMarchFourth();
    Open("AlertsGenInd = 0");
    // The first tick comes a minute after the window is shown.
    EXPECT_EQ(Timers.NextTickIn(), 60000);
    QWidget* Picker = Window->dtpTargetTime->Widget();
    Picker->setFocus();
    struct Step {
        unsigned Interval; // set before the change (the tick keeps the timer to
                           // the five-minute grid); 0 leaves it
        int Wait;          // time passed before the change
        int NextTick;      // the countdown after it
    };
    // First, 20000 ms of the opening minute pass and the change leaves 40000, the timer being on a
    // minute already; second, a 150000 interval 1000 ms in is cut back to a full 60000; third,
    // 30000 of that minute pass, leaving 30000; fourth, a fresh 300000 countdown drops to 60000.
    for (const Step& S : {Step{0, 20000, 40000}, Step{150000, 1000, 60000},
                          Step{0, 30000, 30000}, Step{300000, 0, 60000}}) {
        SCOPED_TRACE(S.Interval);
        if (S.Interval) Window->TimerAutoRun->SetInterval(S.Interval);
        Timers.Advance(S.Wait);
        // A key step changes the run time, which is what restarts or keeps the countdown.
        TypeKey(Picker, Qt::Key_Up);
        EXPECT_EQ(Window->TimerAutoRun->Interval(), 60000u);
        EXPECT_EQ(Timers.NextTickIn(), S.NextTick);
    }
}

// "About..." shows the about box modally and frees it once it is closed;
// "Exit" closes the window and keeps its placement.
TEST_F(MainWindow, TheMenuShowsTheAboutBoxModallyAndExitCloses) {
    Open();
    // Counted so the check after closing shows the about box was freed rather than left among the
    // window's components.
    const int Components = Window->ComponentCount();
    QAction* About = nullptr;
    QAction* Exit = nullptr;
    for (QAction* Action : Window->Widget()->findChildren<QAction*>()) {
        if (Action->text().remove('&') == "About...") About = Action;
        if (Action->text().remove('&') == "Exit") Exit = Action;
    }
    ASSERT_NE(About, nullptr);
    ASSERT_NE(Exit, nullptr);
    bool SawModal = false;
    bool Shown = false;
    // Queued with zero delay, it runs inside the modal loop that trigger starts; it finds the
    // about box among the top-level widgets and ends it with mrOk, or closes whatever other modal
    // widget is up so the loop cannot wait forever.
    QTimer::singleShot(0, [&] {
        QWidget* Box = QApplication::activeModalWidget();
        SawModal = Box != nullptr && Box != Window->Widget();
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (auto* Form = dynamic_cast<TForm*>(TControl::FromWidget(Top));
                Form && Form->ClassName() == "TAboutDlg" && Form->Visible()) {
                Shown = true;
                EXPECT_EQ(Form->Owner(), Window);
                Form->SetModalResult(mrOk);
            }
        if (!Shown && Box) Box->close();
    });
    // Returns only once the modal loop has ended.
    About->trigger();
    EXPECT_TRUE(SawModal);
    EXPECT_TRUE(Shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Window->ComponentCount(), Components);
    EXPECT_TRUE(Window->Visible());
    // Exit closes the window the way the close box does, storing its placement.
    Exit->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Window->Visible());
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly("Software\\Pellworth\\Dornwick\\Beacon Mill"));
    TStringList Names;
    Registry.GetValueNames(&Names);
    EXPECT_GT(Names.Count(), 0);
}

} // namespace
