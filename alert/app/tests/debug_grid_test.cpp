// The generated-alerts grid of a program started with "/DEBUG": one row per
// alert history row a batch writes, what the window shows of them, their
// export, and the button that clears them.
#include "ProgramWindowTest.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "alert/app/CommandLine.h"
#include "alert/app/GeneratedAlertsGrid.h"
#include "alert/app/GeneratedAlertsView.h"
#include "alert/app/MainFormWindow.h"
#include "alert/store/ShopOptions.h"
#include "components/PellworthGrid.h"
#include "datamodules/ShopDataModules.h"
#include "grid/model/Columns.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TimerService.h"
#include "platform/gui/testing/DesktopInput.h"
#include "platform/gui/testing/WindowAgainstRepaint.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Records of a CSV text whose fields are all quoted, as the grid writes
// them: quotes doubled inside, line breaks kept, a delimiter after every
// field and CR LF after every record.
Rows ParseQuotedCsv(const std::string& Text) {
    Rows Result;
    std::vector<std::string> Record;
    std::size_t I = 0;
    while (I < Text.size()) {
        if (Text.compare(I, 2, "\r\n") == 0) {
            Result.push_back(std::move(Record));
            Record.clear();
            I += 2;
            continue;
        }
        if (Text[I] != '"') throw std::runtime_error("unquoted field at " + std::to_string(I));
        std::string Field;
        for (++I; I < Text.size(); ++I) {
            if (Text[I] != '"') {
                Field += Text[I];
            } else if (I + 1 < Text.size() && Text[I + 1] == '"') {
                Field += '"';
                ++I;
            } else {
                break;
            }
        }
        ++I; // the closing quote
        if (I >= Text.size() || Text[I] != ',') throw std::runtime_error("no delimiter");
        ++I;
        Record.push_back(std::move(Field));
    }
    return Result;
}

// The day the demo's dates were written for, at a time of the test's choice.
TDateTime TodayAt(int Hour, int Minute) {
    return static_cast<double>(static_cast<int>(SystemClock().Now())) +
           EncodeTime(Hour, Minute, 0, 0);
}

bool IsInk(QRgb Pixel) {
    return qRed(Pixel) + qGreen(Pixel) + qBlue(Pixel) < 3 * 96;
}

// The main window with its generated-alerts grid, on the test's clock and
// timers.
class DebugGrid : public ProgramWindowTest {
protected:
    void TearDown() override {
        DebugMode = false;
        ProgramWindowTest::TearDown();
    }
    // A fresh database and window for the next case of a table.
    void Restart() {
        TearDown();
        Window = nullptr;
        Modules = false;
        SetUp();
    }

    // The window as the command line left the switch.
    void OpenWindow() {
        if (!Modules) {
            CreateShopDataModules(Owner);
            Modules = true;
        }
        Window = new TMainFormWindow(Owner);
        Window->Show();
    }
    // The window with the switch set or not; a date preference of -1 keeps
    // the demo's own (month first).
    void Open(bool Debug, int DtPref = -1) {
        if (DtPref >= 0) Exec(Format("update WU_DFLTS set DT_PREF = %d;", DtPref));
        DebugMode = Debug;
        OpenWindow();
    }
    components::TPellworthGrid& Grid() const { return *Window->gridOutput; }
    std::string Cell(int Col, int Row) const {
        return VarToStr(Window->gridOutput->GetCellValue(Col, Row)).c_str();
    }

    // The first column of the first row of a query on the database file.
    std::string Text(const std::string& Sql) const {
        sqlite3* db = nullptr;
        sqlite3_open(DbFile.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, Sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }
    long long Count(const std::string& Table) const {
        return std::stoll(Text("select count(*) from " + Table));
    }

    // Only our own setting and transactions: employee 7 takes every "job
    // deleted" alert; employee 12 is whom 7 forwards to when asked.
    void Prepare(int DtPref, bool Forward) {
        Exec(Format("delete from ALERT_TRANSACTION; delete from ALERT_SETTING; delete from "
                    "ALERT_HISTORY; update WU_DFLTS set DT_PREF = %d;"
                    "insert or replace into ALERT_USER_DEFAULTS (EmpNbr, HaltAlertGeneration, "
                    "ForwardToEmpNbr, PurgeAfterNbrOfDays) values (7, 0, %d, 100000);"
                    "insert into USER_LOGON (USERID, NAME, DORN_USER, DORN_ALERTS) values "
                    "(9001, 'u7', 7, 1);"
                    "insert into ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) "
                    "values (29, 7, 2, 3, 10);",
                    DtPref, Forward ? 12 : 0));
    }
    void AddDeletedJob(const std::string& Tag, const std::string& When) {
        Exec("insert into ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
             "EmpNbrGeneratedTrans, Arg1, Arg2) values (29, 1, '" +
             When + "', 4, '" + Tag + "', 'Deck')");
    }

    // The history rows as the grid shows them, in the order written.
    Rows HistoryRows() const {
        sqlite3* Db = nullptr;
        sqlite3_open(DbFile.c_str(), &Db);
        sqlite3_stmt* Stmt = nullptr;
        // A history row without the employee who triggered it stores NULL
        // for the record's -99.
        sqlite3_prepare_v2(Db,
                           "select Descr, AlertNbr, DateGenerated, "
                           "coalesce(EmpNbrTriggeredAlert, -99), AlertRecipientNbr, Priority "
                           "from ALERT_HISTORY order by rowid",
                           -1, &Stmt, nullptr);
        Rows Result;
        while (sqlite3_step(Stmt) == SQLITE_ROW) {
            std::vector<std::string> Row;
            for (int C = 0; C < 6; ++C) {
                const auto* Text = sqlite3_column_text(Stmt, C);
                Row.emplace_back(Text ? reinterpret_cast<const char*>(Text) : "");
            }
            // Stored as "yyyy/mm/dd hh:nn:ss"; shown with the time first
            // and the date in the options' order (the demo's is month first).
            Row[2] = FormatDateTime("h:nn AM/PM mm/dd/yy", StrToDateTime(Row[2]));
            Result.push_back(std::move(Row));
        }
        sqlite3_finalize(Stmt);
        sqlite3_close(Db);
        return Result;
    }

    Rows ExportedRows() const {
        const auto File = std::filesystem::path(::testing::TempDir()) / "generated_alerts.csv";
        Grid().ExportCSV(File.string());
        std::ifstream In(File, std::ios::binary);
        std::stringstream Text;
        Text << In.rdbuf();
        std::filesystem::remove(File);
        return ParseQuotedCsv(Text.str());
    }

    // A screenshot of the whole window, and where a grid cell's rectangle
    // lies in it.
    QImage Shot() const { return Window->Widget()->grab().toImage(); }
    QRect CellInShot(int Col, int Row) const {
        const TRect R = Grid().CellRect(Col, Row);
        const TPoint Screen = Grid().ClientToScreen(Point(R.Left, R.Top));
        const QPoint At = Window->Widget()->mapFromGlobal(QPoint(Screen.X, Screen.Y));
        return QRect(At.x(), At.y(), R.Width(), R.Height());
    }
    static bool HasInk(const QImage& Image, const QRect& Area) {
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X)
                if (IsInk(Image.pixel(X, Y))) return true;
        return false;
    }

    ManualClock Clock{TodayAt(5, 58)};
    ScopedClock ClockScope{Clock};
    FakeTimerService Timers{&Clock};
    ScopedTimerService TimerScope{Timers};
    bool Modules = false;
};

// An alert as the engine hands it to the window.
AlertTransaction Generated() {
    AlertTransaction a;
    a.AlertNbr = 29;
    a.MessageText = "Job deleted.\nJob: J-1 - Fit.\nDeleted by: Ann.";
    // 31 December 2024, 9:05 in the morning.
    a.EventTimeStamp = EncodeDate(2024, 12, 31) + EncodeTime(9, 5, 0, 0);
    a.EmpNbrGeneratedTrans = 4;
    a.RecipientNbr = 9;
    a.Priority = -2;
    return a;
}
AlertTransaction GeneratedAlert(const char* Text, TDateTime When, int AlertNbr = 26) {
    AlertTransaction alert = Generated();
    alert.AlertNbr = AlertNbr;
    alert.MessageText = Text;
    alert.EventTimeStamp = When;
    return alert;
}

TEST_F(DebugGrid, OneBatchShowsOneRowPerAlertWrittenUntilCleared) {
    SetCommandLine({"/opt/beaconmill/beaconmill", "/DEBUG"});
    ScanCommandLine();
    OpenWindow();
    ASSERT_TRUE(Window->gbDebug->Visible());
    ASSERT_EQ(Grid().GetGridRowCount(), 0);
    // At its least size the window shows the text column only: the operator
    // widens it, and the grid grows with it.
    Window->SetBounds(Window->Left(), Window->Top(), 1250, 860);
    Timers.Advance(60000); // the first tick: the pending transactions
    const Rows History = HistoryRows();
    ASSERT_GT(History.size(), 2u);
    ASSERT_EQ(Grid().GetGridRowCount(), static_cast<int>(History.size()));

    // The export holds the headings, then exactly the history rows.
    Rows Exported = ExportedRows();
    ASSERT_FALSE(Exported.empty());
    EXPECT_EQ(Exported.front(),
              (std::vector<std::string>{"HistoryString", "Alert Id", "Date Triggered",
                                        "Triggered By", "Alert Recipient", "Priority"}));
    Exported.erase(Exported.begin());
    EXPECT_EQ(Exported, History);

    // Each row is as high as its text's lines (its line under it
    // included); all of them fit the window.
    const QImage Image = Shot();
    const std::string File = std::string(BEACONMILL_SCREENSHOT_DIR) + "/debug_grid.png";
    EXPECT_TRUE(Image.save(QString::fromStdString(File), "PNG"));
    for (int C = 1; C <= 6; ++C)
        EXPECT_TRUE(HasInk(Image, CellInShot(C, 0).adjusted(2, 2, -2, -2))) << "heading " << C;
    const QRect Client = CellInShot(1, 0).united(CellInShot(6, 0));
    for (int R = 1; R <= Grid().GetGridRowCount(); ++R) {
        const QRect Cell = CellInShot(1, R);
        EXPECT_EQ(Grid().RowHeights(R),
                  Grid().GetCellTextLines(1, R) * GeneratedAlertsGrid::LineHeight)
            << "row " << R;
        ASSERT_LT(Cell.bottom(), Window->Widget()->height()) << "row " << R << " is off screen";
        for (int C = 1; C <= 6; ++C)
            EXPECT_TRUE(HasInk(Image, CellInShot(C, R).adjusted(1, 1, -1, -1)))
                << "row " << R << " column " << C;
        // The line under the row, in the grid's line colour.
        EXPECT_EQ(Image.pixelColor(Cell.center().x(), Cell.bottom() + 1), QColor(0, 128, 128))
            << "row " << R;
    }
    // Below the last row the grid is empty.
    const QRect Last = CellInShot(1, Grid().GetGridRowCount());
    const QRect Below(Client.left(), Last.bottom() + 3, Client.width(), 20);
    EXPECT_FALSE(HasInk(Image, Below));

    Window->btnClear->Click();
    EXPECT_EQ(Grid().GetGridRowCount(), 0);
    EXPECT_EQ(ExportedRows().size(), 1u) << "the headings alone";
    const QImage Cleared = Shot();
    EXPECT_TRUE(HasInk(Cleared, CellInShot(1, 0).adjusted(2, 2, -2, -2)));
    EXPECT_FALSE(HasInk(Cleared, QRect(Client.left(), Client.bottom() + 3, Client.width(),
                                       Last.bottom() - Client.bottom())));
}

// A batch over the demo transactions: every history row it writes is one
// grid row and one count, the forwarded ones under the forward-to number.
TEST_F(DebugGrid, BatchRowsMatchTheHistoryWritten) {
    Exec("update ALERT_USER_DEFAULTS set ForwardToEmpNbr = 5 where EmpNbr = 1;"
         "delete from ALERT_HISTORY;");
    Open(true);
    Window->RunAlertBatch(2, false);
    auto& grid = *Window->gridOutput;
    std::vector<std::string> shown;
    for (int r = 1; r <= grid.GetGridRowCount(); ++r)
        shown.push_back(std::string(grid.GetCellValue(2, r).AsString()) + ":" +
                        std::string(grid.GetCellValue(5, r).AsString()));
    std::vector<std::string> stored;
    std::string all = Text("select group_concat(AlertNbr || ':' || AlertRecipientNbr, ' ') from "
                           "(select * from ALERT_HISTORY order by rowid)");
    for (std::size_t at = 0; !all.empty();) {
        const std::size_t blank = all.find(' ', at);
        stored.push_back(all.substr(at, blank - at));
        if (blank == std::string::npos) break;
        at = blank + 1;
    }
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(Window->GeneratedCount(), static_cast<int>(stored.size()));
    EXPECT_EQ(Text("select count(*) from ALERT_HISTORY where AlertRecipientNbr = 1"), "0");
}

// A transaction of the shop, through the operator's batch: the history row
// goes to the forwarded recipient, and the grid shows it with that recipient.
TEST_F(DebugGrid, BatchAlertReachesTheGridForwarded) {
    Exec("insert into ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) values "
         "(26, 2, 1, 3, 10);"
         "update ALERT_USER_DEFAULTS set ForwardToEmpNbr = 3 where EmpNbr = 2;"
         "insert into ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
         "EmpNbrGeneratedTrans, JobNbr, Arg1) values (26, 1, '2024/12/31 09:05:00', 4, 1, 'c');");
    Open(true, 1);
    const int before = Window->GeneratedCount();
    Window->RunAlertBatch(1, false);
    const int added = Window->GeneratedCount() - before;
    ASSERT_GE(added, 1) << Window->memoResults->Lines()->Text().c_str();
    ASSERT_EQ(Window->gridOutput->GetGridRowCount(), added);
    bool found = false;
    for (int row = 1; row <= added; ++row)
        if (Cell(2, row) == "26") {
            found = true;
            EXPECT_EQ(Cell(5, row), "3");
            EXPECT_EQ(Cell(4, row), "4");
            EXPECT_EQ(Cell(6, row), "3");
            EXPECT_EQ(Cell(3, row), "9:05 AM 12/31/24");
        }
    EXPECT_TRUE(found);
}

// Without "/DEBUG" every alert is counted, however it comes, and the grid
// stays empty and hidden.
TEST_F(DebugGrid, WithoutTheSwitchAlertsAreCountedButNotShown) {
    struct Case {
        const char* Name;
        std::function<void()> Prepare; // before the window opens
        std::function<void()> Produce;
        int Counted; // -1: some
    };
    const std::vector<Case> Cases = {
        {"a tick over the demo's transactions", [] {}, [&] { Timers.Advance(60000); }, -1},
        {"a batch of our own",
         [&] {
             Prepare(1, false);
             AddDeletedJob("J1", "2024/12/31 09:05:00");
         },
         [&] { Window->RunAlertBatch(2, false); }, 1},
        {"alerts told to the window",
         [] {},
         [&] {
             Window->AlertGenerated(Generated());
             Window->AlertGenerated(GeneratedAlert("y", EncodeDate(2024, 1, 2)));
         },
         2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Restart();
        C.Prepare();
        Open(false);
        C.Produce();
        EXPECT_FALSE(Window->gbDebug->Visible());
        if (C.Counted < 0)
            EXPECT_GT(Window->GeneratedCount(), 0);
        else
            EXPECT_EQ(Window->GeneratedCount(), C.Counted);
        EXPECT_EQ(Grid().GetGridRowCount(), 0);
    }
}

// A batch of one alert on the demo employee's setting is counted either
// way, and shown only with the switch; "Clear Results" empties the grid.
TEST_F(DebugGrid, ABatchOfOneAlertIsShownOnlyWithTheSwitchUntilCleared) {
    for (const bool Debug : {false, true}) {
        SCOPED_TRACE(Debug ? "debug" : "no debug");
        Restart();
        Clock.SetNow(EncodeDate(2026, 3, 4) + EncodeTime(14, 7, 0, 0));
        Exec("DELETE FROM ALERT_TRANSACTION;"
             "INSERT INTO ALERT_SETTING (AlertId, EmpNbr, EmailFrequency, Priority, Source) "
             "VALUES (29, 1, 3, 1, 10);"
             "INSERT INTO ALERT_TRANSACTION (AlertNbr, TransType, EventTimeStamp, "
             "EmpNbrGeneratedTrans, Tag1, Arg1, Tag2, Arg2) VALUES (29, 1, "
             "'2026/03/04 09:00:00', 2, 'JobId', '24-900', 'JobDescr', 'Gone');");
        Open(Debug);
        const int Before = Grid().RowCount();
        Window->RunAlertBatch(2, false);
        EXPECT_EQ(Window->GeneratedCount(), 1);
        EXPECT_EQ(Grid().RowCount() - Before, Debug ? 1 : 0);
        EXPECT_EQ(Grid().GetGridRowCount(), Debug ? 1 : 0);
        Window->btnClear->Click();
        EXPECT_EQ(Grid().GetGridRowCount(), 0);
    }
}

// "Clear Results" empties the grid by the operator's click, with the switch
// or without it; the button takes the click even where the debug box is
// hidden.
TEST_F(DebugGrid, ClearResultsEmptiesTheGeneratedAlertsGrid) {
    for (const bool Debug : {true, false}) {
        SCOPED_TRACE(Debug ? "debug" : "no debug");
        Restart();
        Open(Debug);
        EXPECT_EQ(Window->gbDebug->Visible(), Debug);
        Grid().SetGridRowCount(3);
        ASSERT_EQ(Grid().GetGridRowCount(), 3);
        ClickAt(Window->btnClear->Widget(), Window->btnClear->Widget()->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(Grid().GetGridRowCount(), 0);
    }
}

// A batch over our own transactions: one row per alert, its date in the
// options' order and its recipient the forward-to employee where asked.
TEST_F(DebugGrid, ABatchShowsOneRowPerAlertInTheOptionsDateOrder) {
    struct Case {
        int DtPref;
        bool Forward;
        std::string Date, Recipient;
    };
    for (const Case& k : {Case{1, false, "9:05 AM 12/31/24", "7"},
                          Case{2, true, "9:05 AM 31/12/24", "12"},
                          Case{0, false, "9:05 AM 31/12/24", "7"}}) {
        SCOPED_TRACE(k.Date + " to " + k.Recipient);
        Restart();
        Prepare(k.DtPref, k.Forward);
        AddDeletedJob("J1", "2024/12/31 09:05:00");
        AddDeletedJob("J2\nX\nY", "2024/12/31 09:05:00");
        Open(true);
        Window->RunAlertBatch(2, false);
        EXPECT_EQ(Window->GeneratedCount(), 2);
        auto* grid = Window->gridOutput;
        ASSERT_EQ(grid->GetGridRowCount(), 2);
        EXPECT_EQ(Cell(1, 1), "Job deleted.\nJob: J1 - Deck. Deleted by: Daniel Okafor.");
        EXPECT_EQ(Cell(2, 1), "29");
        EXPECT_EQ(Cell(3, 1), k.Date);
        EXPECT_EQ(Cell(4, 1), "4");
        EXPECT_EQ(Cell(5, 1), k.Recipient);
        EXPECT_EQ(Cell(6, 1), "3");
        // As high as the text's lines at its column's width: the first one's
        // long line wraps; the second's four short lines each fit.
        for (int row : {1, 2})
            EXPECT_EQ(grid->GetRowHeight(row), grid->GetCellTextLines(1, row) * 14) << row;
        EXPECT_GE(grid->GetRowHeight(1), 42);
        EXPECT_EQ(grid->GetRowHeight(2), 56);
    }
}

// A view that cannot show the alerts, the first or all of them, costs
// neither the count nor the rest of the batch; its failure is in the
// results.
TEST_F(DebugGrid, AFailingViewStillCountsEveryStoredAlert) {
    // A view that cannot take the first alert it is shown.
    struct FirstFails : IGeneratedAlertsView {
        void AddAlert(const AlertTransaction&) override {
            if (++Calls == 1) throw std::length_error("no room");
        }
        void Clear() override {}
        int Calls = 0;
    };
    struct AllFail : IGeneratedAlertsView {
        void AddAlert(const AlertTransaction&) override { throw Exception("view is gone"); }
        void Clear() override {}
    };
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::function<std::unique_ptr<IGeneratedAlertsView>()> View;
        const char* Reason; // in the results, where checked
        int Stored;         // -1: some
    };
    const std::vector<Case> Cases = {
        {"the first fails on two of our own",
         [&] {
             Prepare(1, false);
             AddDeletedJob("J1", "2024/12/31 09:05:00");
             AddDeletedJob("J2", "2024/12/31 09:06:00");
         },
         [] { return std::make_unique<FirstFails>(); }, nullptr, 2},
        {"all fail on the demo's", [&] { Exec("delete from ALERT_HISTORY;"); },
         [] { return std::make_unique<AllFail>(); }, "view is gone", -1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Restart();
        C.Prepare();
        Open(true);
        Window->SetGeneratedAlertsView(C.View());
        Window->RunAlertBatch(2, false);
        const int stored = static_cast<int>(Count("ALERT_HISTORY"));
        if (C.Stored < 0)
            EXPECT_GT(stored, 0);
        else
            EXPECT_EQ(stored, C.Stored);
        EXPECT_EQ(Window->GeneratedCount(), stored);
        EXPECT_EQ(Count("ALERT_TRANSACTION"), 0);
        if (!C.Reason) continue;
        const AnsiString results = Window->memoResults->Lines()->Text();
        EXPECT_NE(results.find(C.Reason), AnsiString::npos) << results;
        EXPECT_EQ(Window->memoResults->Lines()->Strings(0),
                  "Generated alerts: " + std::to_string(stored) + ", Emailed alerts: 0");
    }
}

// An alert the window is told of shows as one row, its date and time in the
// options' order.
TEST_F(DebugGrid, RowsFollowTheDatePreference) {
    struct Case {
        int Pref, Hour, Minute;
        const char* Date;
        const char* Text; // none: the three-line text of Generated()
        int AlertNbr, Height;
    };
    const Case cases[] = {{1, 9, 5, "9:05 AM 12/31/24", nullptr, 29, 42},
                          {2, 9, 5, "9:05 AM 31/12/24", nullptr, 29, 42},
                          {0, 0, 5, "12:05 AM 31/12/24", nullptr, 29, 42},
                          {1, 13, 30, "1:30 PM 12/31/24", nullptr, 29, 42},
                          {1, 9, 5, "9:05 AM 12/31/24", "one line", 26, 14},
                          {2, 9, 5, "9:05 AM 31/12/24", "one line", 26, 14},
                          {0, 21, 5, "9:05 PM 31/12/24", "one line", 26, 14},
                          {1, 0, 5, "12:05 AM 12/31/24", "one line", 26, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Date);
        Restart();
        Open(true, c.Pref);
        const AlertTransaction alert = GeneratedAlert(
            c.Text ? c.Text : Generated().MessageText.c_str(),
            EncodeDate(2024, 12, 31) + EncodeTime(c.Hour, c.Minute, 0, 0), c.AlertNbr);
        Window->AlertGenerated(Generated());
        Window->AlertGenerated(alert);
        auto& grid = *Window->gridOutput;
        ASSERT_TRUE(Window->gbDebug->Visible());
        ASSERT_EQ(grid.GetGridRowCount(), 2);
        EXPECT_EQ(Window->GeneratedCount(), 2);
        EXPECT_EQ(Cell(1, 2), alert.MessageText.c_str());
        EXPECT_EQ(Cell(3, 2), c.Date);
        const std::pair<int, std::string> numbers[] = {
            {2, std::to_string(c.AlertNbr)}, {4, "4"}, {5, "9"}, {6, "-2"}};
        for (const auto& [col, value] : numbers)
            EXPECT_EQ(Cell(col, 2), value) << col;
        EXPECT_EQ(grid.GetRowHeight(2), c.Height);
    }
}

// A row is 14 pixels per line of its text; a line longer than the column is
// wide wraps, and the row grows by whole lines with it.
TEST_F(DebugGrid, RowHeightIsFourteenPerTextLine) {
    Open(true, 1);
    const struct {
        const char* Text;
        int Height;
    } cases[] = {{"one", 14}, {"one\ntwo\nthree", 42}, {"a\nb", 28}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Window->AlertGenerated(GeneratedAlert(c.Text, EncodeDate(2024, 1, 2)));
        ++row;
        ASSERT_EQ(Window->gridOutput->GetGridRowCount(), row);
        EXPECT_EQ(Cell(1, row), c.Text);
        EXPECT_EQ(Window->gridOutput->GetRowHeight(row), c.Height);
    }
    std::string Many = "Job deleted";
    for (int i = 0; i < 12; ++i)
        Many += " and a few more words";
    for (const std::string& Long :
         {std::string("Job material cost is 95% of estimated job material cost on "
                      "the archived job of the east warehouse."),
          Many}) {
        SCOPED_TRACE(Long);
        Window->AlertGenerated(GeneratedAlert(Long.c_str(), EncodeDate(2024, 1, 2)));
        ++row;
        const int lines = Window->gridOutput->GetCellTextLines(1, row);
        EXPECT_GT(lines, 1);
        EXPECT_EQ(Window->gridOutput->GetRowHeight(row), lines * 14);
    }
    EXPECT_EQ(Window->GeneratedCount(), 5);
}

// A view that fails: the alert it was given is written, so it still counts.
class FailingView : public IGeneratedAlertsView {
public:
    void AddAlert(const AlertTransaction&) override { throw std::runtime_error("view gone"); }
    void Clear() override {}
};

TEST_F(DebugGrid, FailingViewStillCountsTheAlert) {
    Open(true, 1);
    Window->SetGeneratedAlertsView(std::make_unique<FailingView>());
    try {
        Window->AlertGenerated(GeneratedAlert("x", EncodeDate(2024, 1, 2)));
    } catch (const std::exception&) {
    }
    EXPECT_EQ(Window->GeneratedCount(), 1);
}

// The view on a grid of its own, fed alerts directly.
class GeneratedAlertsGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 800, 300);
        Grid = new components::TPellworthGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 780, 280);
        SetUpGeneratedAlertsGrid(*Grid);
        Form->Show();
        View = std::make_unique<GeneratedAlertsGrid>(*Grid, Options);
    }
    void TearDown() override { delete Form; }
    AnsiString Cell(int Col, int Row) { return VarToStr(Grid->GetCellValue(Col, Row)); }

    // The first client point where the window shows other than a full
    // repaint of the grid draws ("" when none).
    std::string DiffersFromRepaint() {
        Grid->Update();
        QApplication::processEvents();
        return testing_support::WindowAgainstRepaint(*Grid).Describe();
    }
    void AddAlerts(int Count) {
        AlertTransaction Alert;
        Alert.MessageText = "Job deleted.\nJob: J-1 - Fit.";
        Alert.EventTimeStamp = EncodeDate(2024, 12, 31) + EncodeTime(9, 5, 0, 0);
        for (int I = 0; I < Count; ++I) {
            Alert.AlertNbr = 100 + Grid->GetGridRowCount();
            View->AddAlert(Alert);
        }
    }

    TForm* Form = nullptr;
    components::TPellworthGrid* Grid = nullptr;
    ShopOptions Options;
    std::unique_ptr<GeneratedAlertsGrid> View;
};

TEST_F(GeneratedAlertsGridTest, ARowPerAlertInTheOptionsDateOrderAndAsHighAsItsLines) {
    struct Case {
        const char* Title;
        int DatePref;
        const char* Text;
        const char* Shown;
        int Lines, Height;
        int AlertNbr, TriggeredBy, Recipient;
    };
    const Case Cases[] = {
        {"month first", 1, "one line", "9:05 AM 12/31/24", 1, 14, 27, -99, 104},
        {"day first", 2, "first\nsecond\nthird", "9:05 AM 31/12/24", 3, 42, 27, -99, 104},
        {"anything else is day first", 0, "", "9:05 AM 31/12/24", 1, 14, 27, -99, 104},
        {"month first again", 1, "one line", "9:05 AM 12/31/24", 1, 14, 17, 4, 9},
        {"day first again", 2, "first\nsecond\nthird", "9:05 AM 31/12/24", 3, 42, 17, 4, 9},
        {"anything else again", 0, "x", "9:05 AM 31/12/24", 1, 14, 17, 4, 9},
    };
    AlertTransaction Alert;
    Alert.EventTimeStamp = EncodeDate(2024, 12, 31) + EncodeTime(9, 5, 0, 0);
    Alert.Priority = -2;
    int Row = 0;
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Title);
        Options.DT_PREF = C.DatePref;
        Alert.MessageText = C.Text;
        Alert.AlertNbr = C.AlertNbr;
        Alert.EmpNbrGeneratedTrans = C.TriggeredBy;
        Alert.RecipientNbr = C.Recipient;
        View->AddAlert(Alert);
        ++Row;
        ASSERT_EQ(Grid->GetGridRowCount(), Row);
        EXPECT_EQ(Cell(1, Row), C.Text);
        EXPECT_EQ(Cell(2, Row), std::to_string(C.AlertNbr).c_str());
        EXPECT_EQ(Cell(3, Row), C.Shown);
        EXPECT_EQ(Cell(4, Row), std::to_string(C.TriggeredBy).c_str());
        EXPECT_EQ(Cell(5, Row), std::to_string(C.Recipient).c_str());
        EXPECT_EQ(Cell(6, Row), "-2");
        EXPECT_EQ(Grid->GetRowHeight(Row), C.Lines * GeneratedAlertsGrid::LineHeight);
        EXPECT_EQ(Grid->GetRowHeight(Row), C.Height);
    }

    View->Clear();
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    View->AddAlert(Alert);
    EXPECT_EQ(Grid->GetGridRowCount(), 1);
    EXPECT_EQ(Cell(1, 1), Alert.MessageText);
}

TEST_F(GeneratedAlertsGridTest, RowsAddedBelowTheWindowRepaintNoneOfTheRowsAbove) {
    AlertTransaction Alert;
    Alert.MessageText = "text";
    while (Grid->GetVisibleRows() >= Grid->GetGridRowCount())
        View->AddAlert(Alert);
    Grid->Update();
    TRect Pending;
    ASSERT_FALSE(Grid->UpdateAreaBounds(Pending));
    // A change of the row count repaints at most the strip from the last
    // whole row down, where the partly shown row sits.
    const TRect LastWhole = Grid->CellRect(1, Grid->TopRow() + Grid->VisibleRowCount() - 1);
    for (int N = 0; N < 50; ++N)
        View->AddAlert(Alert);
    if (Grid->UpdateAreaBounds(Pending))
        EXPECT_GE(Pending.Top, LastWhole.Top) << Pending.Left << "," << Pending.Top << " - "
                                              << Pending.Right << "," << Pending.Bottom;
    EXPECT_EQ(Grid->TopRow(), 1);
}

// What the operator does with the grid while a batch adds rows and "Clear
// Results" empties it (clicks and keys on a current row, wheel turns, the
// window sized by the window manager) leaves the window showing what a
// full repaint draws, and the current row within the rows.
TEST_F(GeneratedAlertsGridTest, TheWindowShowsWhatAFullRepaintDrawsWhileRowsComeAndGo) {
    Grid->SetAlign(alClient);
    ShowActive(*Form);
    QWidget* W = Grid->Widget();
    const auto RowTop = [this](int Row) { return Grid->CellRect(1, Row).Top + 5; };
    const std::vector<std::pair<const char*, std::function<void()>>> Steps = {
        {"three rows", [&] { AddAlerts(3); }},
        {"a click on the second", [&] { ClickAt(W, QPoint(50, RowTop(2))); }},
        {"forty more", [&] { AddAlerts(40); }},
        {"twenty rows down",
         [&] {
             for (int I = 0; I < 20; ++I)
                 TypeKey(W, Qt::Key_Down);
         }},
        {"to the last", [&] { TypeKey(W, Qt::Key_End, QString(), Qt::ControlModifier); }},
        {"cleared", [&] { View->Clear(); }},
        {"keys and a click on no rows",
         [&] {
             TypeKey(W, Qt::Key_Down);
             TypeKey(W, Qt::Key_PageDown);
             ClickAt(W, QPoint(50, 50));
         }},
        {"five after the clear", [&] { AddAlerts(5); }},
        {"the window made smaller", [&] { testing_support::ResizeWindowBy(W, -300, -150); }},
        {"thirty more", [&] { AddAlerts(30); }},
        {"five notches down",
         [&] {
             for (int I = 0; I < 5; ++I)
                 testing_support::TurnWheel(W, QPoint(40, 40), -120);
         }},
        {"a fine wheel's notch up",
         [&] {
             for (int I = 0; I < 8; ++I)
                 testing_support::TurnWheel(W, QPoint(40, 40), 15);
         }},
        {"the window made larger", [&] { testing_support::ResizeWindowBy(W, 400, 300); }},
        {"to the last again", [&] { TypeKey(W, Qt::Key_End, QString(), Qt::ControlModifier); }},
        {"cleared under the last row", [&] { View->Clear(); }},
        {"one long row",
         [&] {
             AlertTransaction Long;
             Long.MessageText = "A text far wider than its column, which wraps over several "
                                "lines of the first column of the grid and makes its row high";
             View->AddAlert(Long);
         }},
    };
    for (const auto& [Name, Act] : Steps) {
        SCOPED_TRACE(Name);
        Act();
        EXPECT_EQ(DiffersFromRepaint(), "");
        EXPECT_LE(Grid->Row(), Grid->GetGridRowCount());
    }
}

} // namespace
