/*
 * Exercises the month calendar on shown forms while a manual clock holds today at 12 May 2004. The
 * calendar is built from a caption label, a seven-by-seven grid of weekday headings and days, and
 * a scroll bar that counts months as year*12+month-1. MonthCalendarTest keeps the calendar in its
 * own unique_ptr, while MonthCalendarShown and MonthCalendarOnForm let the form own it. Tests
 * drive it through its setters, Qt key and mouse events sent to the day grid, and pixels read back
 * from its painting. Every fixture resets the process-wide format settings before and after each
 * test, because the calendar parses text dates with them. A day-of-week property editor and a
 * form-storage round trip through an INI file are checked too.
 */
#include "components/MonthCalendar.h"
#include "components/MonthCalendarEditor.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/gui/tests/GuiTestSupport.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>
#include "platform/gui/Colors.h"
#include <QImage>
#include <functional>
#include <set>
#include <utility>
#include "platform/classes/TypInfo.h"
#include "formstore/FormStorage.h"
#include "platform/rtl/DateTimeFormat.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>

using components::DayOfWeek_t;
using components::TDayOfWeekEditor;
using components::TPWCalendar;

namespace {

// In May 2004 (starting on a Saturday) with the week from Sunday, row 1 holds
// day 1 in column 6, row 3 holds days 9..15 and row 6 days 30 and 31.
class MonthCalendarTest : public ::testing::Test {
protected:
    // The calendar has no owner and lives in a unique_ptr; it is then parented to the form so that
    // it is shown. OnDateChange appends each reported date to Changes.
    void SetUp() override {
        EnsureQtApplication();
        ResetFormatSettings();
        Calendar = std::make_unique<TPWCalendar>(nullptr);
        Calendar->OnDateChange = [this](TObject*, TDateTime D) { Changes.push_back(D); };
        // Shown on a form, as the operator meets it: the grid takes the
        // focus when clicked.
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 260);
        Calendar->SetParent(Form.get());
        Form->Show();
    }
    // The calendar is released before the form it sits on, and the format settings are reset
    // because tests change them.
    void TearDown() override {
        Calendar.reset();
        Form.reset();
        ResetFormatSettings();
    }

    QWidget* Grid() { return Calendar->StringGrid()->Widget(); }

    // Key sends the press and the release straight to the grid widget, whatever holds the focus.
    void Key(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        QKeyEvent Press(QEvent::KeyPress, QtKey, Mods);
        QApplication::sendEvent(Grid(), &Press);
        QKeyEvent Release(QEvent::KeyRelease, QtKey, Mods);
        QApplication::sendEvent(Grid(), &Release);
    }

    QPoint CellCentre(int Col, int Row) {
        const TRect R = Calendar->StringGrid()->CellRect(Col, Row);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }

    // The held-buttons mask is empty on release and holds the left button on a move. The event's
    // own button is NoButton for a move, as Qt reports a drag.
    void Mouse(QEvent::Type Type, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        const Qt::MouseButtons Held =
            Type == QEvent::MouseButtonRelease
                ? Qt::MouseButtons(Qt::NoButton)
                : Qt::MouseButtons(Type == QEvent::MouseMove ? Qt::LeftButton : Button);
        QMouseEvent E(Type, QPointF(At), QPointF(Grid()->mapToGlobal(At)),
                      Type == QEvent::MouseMove ? Qt::NoButton : Button, Held, Qt::NoModifier);
        QApplication::sendEvent(Grid(), &E);
    }

    // A drag is one press, a single move to the target and the release there.
    void Drag(QPoint From, QPoint To) {
        Mouse(QEvent::MouseButtonPress, From);
        Mouse(QEvent::MouseMove, To);
        Mouse(QEvent::MouseButtonRelease, To);
    }

    // The count covers all 49 cells, heading row included.
    int SelectedCount() {
        int N = 0;
        for (int R = 0; R < 7; ++R)
            for (int C = 0; C < 7; ++C)
                N += Calendar->IsCellSelected(C, R);
        return N;
    }

    // SelectedDates walks the selection with the first/next pair until it returns false.
    std::vector<TDateTime> SelectedDates() {
        std::vector<TDateTime> Dates;
        TDateTime D;
        for (bool More = Calendar->GetFirstSelectedDate(D); More;
             More = Calendar->GetNextSelectedDate(D))
            Dates.push_back(D);
        return Dates;
    }

    // Clock is declared before ClockScope, so it is built first and ClockScope installs it for the
    // fixture's whole life. 10:30 on 12 May 2004 is therefore today in every test here.
    ManualClock Clock{EncodeDate(2004, 5, 12) + EncodeTime(10, 30, 0, 0)};
    ScopedClock ClockScope{Clock};
    // Every box a test shows lands here, so a test can assert that none appeared.
    TMessageBoxRecorder Boxes;
    std::unique_ptr<TForm> Form;
    std::unique_ptr<TPWCalendar> Calendar;
    std::vector<TDateTime> Changes;
};

// The scroll bar runs from January 1990 (1990*12) to December 2049 (2049*12+11), pages by a year,
// and sits on May 2004 at 2004*12+4. Today is a Wednesday, so under a Sunday start it is cell
// (3,3): column 3 in row 3, which holds days 9 to 15.
TEST_F(MonthCalendarTest, StartsOnTodayWithItsLayoutAndOneSelectedCell) {
    EXPECT_EQ(Calendar->Width(), 221);
    EXPECT_EQ(Calendar->Height(), 203);
    for (const char* Name : {"Panel", "Label", "StringGrid", "VertScrollBar"})
        EXPECT_NE(Calendar->FindComponent(Name), nullptr) << Name;
    TScrollBar* Bar = Calendar->VertScrollBar();
    EXPECT_EQ(Bar->Min(), 1990 * 12);
    EXPECT_EQ(Bar->Max(), 2049 * 12 + 11);
    EXPECT_EQ(Bar->LargeChange(), 12);
    EXPECT_EQ(Bar->Position(), 2004 * 12 + 4);
    EXPECT_EQ(Calendar->StringGrid()->RowHeights(0), 13);
    EXPECT_EQ(Calendar->StringGrid()->RowHeights(1), 27);
    EXPECT_TRUE(Calendar->GetTabStop());
    EXPECT_FALSE(Calendar->MultiSelect());
    EXPECT_EQ(Calendar->StartOfWeek(), DayOfWeek_t::Sun);

    // GetDate writes m/d/yyyy without padding.
    EXPECT_EQ(Calendar->GetDate(), "5/12/2004");
    EXPECT_EQ(Calendar->Label()->Caption(), "May 2004");
    EXPECT_EQ(Calendar->GetFocusDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_TRUE(Calendar->IsCellSelected(3, 3));
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(MonthCalendarTest, TodayIsShownAlsoUnderADayFirstDateFormat) {
    // Today written month first and read back day first would be 5 December.
    FormatSettings().ShortDateFormat = "dd.MM.yyyy";
    FormatSettings().DateSeparator = '.';
    TPWCalendar Other(nullptr);
    EXPECT_EQ(Other.DateValue(), EncodeDate(2004, 5, 12));
    EXPECT_TRUE(Boxes.Boxes.empty());
    // Text set later is read with the process-wide format.
    Other.SetDate("01.06.2004");
    EXPECT_EQ(Other.DateValue(), EncodeDate(2004, 6, 1));
    // The date is written in one form under every date format.
    EXPECT_EQ(Other.GetDate(), "6/1/2004");
}

// Tracing the Saturday start: May 1 is in column 0 of row 1, and rows 2 to 4 hold days 8 to 28.
// Row 5 then holds 29, 30 and 31 in columns 0 to 2, so day 31 is at (2,5).
TEST_F(MonthCalendarTest, DaysAreLaidOutFromTheStartOfWeek) {
    struct Case {
        DayOfWeek_t Start;
        int Day, Col, Row;
    };
    for (const Case& C : {Case{DayOfWeek_t::Sun, 1, 6, 1}, Case{DayOfWeek_t::Sun, 31, 1, 6},
                          Case{DayOfWeek_t::Mon, 1, 5, 1}, Case{DayOfWeek_t::Mon, 31, 0, 6},
                          Case{DayOfWeek_t::Sat, 1, 0, 1}, Case{DayOfWeek_t::Sat, 31, 2, 5}}) {
        Calendar->SetStartOfWeek(C.Start);
        EXPECT_EQ(Calendar->StringGrid()->Cells(C.Col, C.Row), IntToStr(C.Day))
            << static_cast<int>(C.Start) << " day " << C.Day;
    }
    // With Wednesday first the headings run Wed to Tue, which puts Sunday in column 4.
    Calendar->SetStartOfWeek(DayOfWeek_t::Wed);
    EXPECT_EQ(Calendar->StringGrid()->Cells(0, 0), "Wed");
    EXPECT_EQ(Calendar->StringGrid()->Cells(4, 0), "Sun");
    EXPECT_EQ(Calendar->StringGrid()->Cells(6, 0), "Tue");
    // The focus follows the day to its new cell.
    EXPECT_EQ(Calendar->GetFocusDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(SelectedCount(), 1);
}

// ShowActive makes the form the active window so that Tab moves the Qt focus. Edit is first in the
// tab order, then the calendar's grid, then the button.
TEST_F(MonthCalendarTest, TabReachesTheDayGridBetweenTheFormsOtherControls) {
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(230, 0, 60, 20);
    Edit->SetTabOrder(0);
    auto* Button = new TButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(230, 30, 60, 25);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    ShowActive(*Form);
    // Keys go to whichever widget Qt has focused, as a real keyboard would. The ASSERT inside the
    // lambda only returns from the lambda, not from the test.
    const auto Press = [](int QtKey, const QString& Text = QString(),
                          Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        TypeKey(QApplication::focusWidget(), QtKey, Text, Mods);
    };

    Edit->SetFocus();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Calendar->Focused()) << "the day grid is the calendar's tab stop";
    EXPECT_EQ(Form->ActiveControl(), Calendar->StringGrid());
    Press(Qt::Key_Right);
    EXPECT_EQ(Calendar->GetDate(), "5/13/2004") << "keys reach the day grid";
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Button->Focused());
    // Space, sent with its text, presses the focused button once.
    Press(Qt::Key_Space, " ");
    EXPECT_EQ(Clicks, 1);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Edit->Focused());
    Press(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_TRUE(Button->Focused());
    Press(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_TRUE(Calendar->Focused());

    // Without its tab stop the calendar is passed over.
    Calendar->SetTabStop(false);
    Edit->SetFocus();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Button->Focused());
    EXPECT_FALSE(Calendar->Focused());
}

// Enter and Exit fire on the calendar itself, with the calendar as Sender, once per arrival and
// once per departure. Moving inside, clicking a day, and calling SetFocus while already focused
// add nothing.
TEST_F(MonthCalendarTest, EntersAndExitsOnceAsTheFocusComesAndGoes) {
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(230, 0, 60, 20);
    Edit->SetTabOrder(0);
    std::vector<std::string> Log;
    Calendar->OnEnter = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Calendar.get());
        Log.push_back("calendar enter");
    };
    Calendar->OnExit = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Calendar.get());
        Log.push_back("calendar exit");
    };
    Edit->OnEnter = [&](TObject*) { Log.push_back("edit enter"); };
    Edit->OnExit = [&](TObject*) { Log.push_back("edit exit"); };
    ShowActive(*Form);
    Edit->SetFocus();
    Log.clear();
    const auto Press = [](int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        TypeKey(QApplication::focusWidget(), QtKey, QString(), Mods);
    };

    Press(Qt::Key_Tab);
    ASSERT_TRUE(Calendar->Focused());
    EXPECT_EQ(Log, (std::vector<std::string>{"edit exit", "calendar enter"}));
    // Moving about inside the calendar neither leaves nor enters it.
    Press(Qt::Key_Right);
    Press(Qt::Key_PageDown);
    ClickAt(Grid(), CellCentre(3, 3));
    Calendar->SetFocus();
    EXPECT_EQ(Log.size(), 2u);
    Press(Qt::Key_Tab);
    ASSERT_TRUE(Edit->Focused());
    EXPECT_EQ(Log, (std::vector<std::string>{"edit exit", "calendar enter", "calendar exit",
                                             "edit enter"}));

    Log.clear();
    // The click gives "edit exit" and "calendar enter". Focusing the edit gives "calendar exit"
    // and "edit enter". Backtab into the grid logs "edit exit" and "calendar enter" again.
    ClickAt(Grid(), CellCentre(2, 2));
    ASSERT_TRUE(Calendar->Focused());
    Edit->SetFocus();
    ASSERT_TRUE(Edit->Focused());
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(Calendar->Focused());
    EXPECT_EQ(Log, (std::vector<std::string>{"edit exit", "calendar enter", "calendar exit",
                                             "edit enter", "edit exit", "calendar enter"}));
}

// Each part setter keeps the other two parts: day 3, then month 9, then year 1999. SetMonth also
// moves the scroll bar to 2004*12+8, and the caption follows DateFormat.
TEST_F(MonthCalendarTest, PartSettersMoveTheDate) {
    Calendar->SetDay(3);
    EXPECT_EQ(Calendar->GetDate(), "5/3/2004");
    EXPECT_EQ(Changes.back(), EncodeDate(2004, 5, 3));
    Calendar->SetMonth(9);
    EXPECT_EQ(Calendar->GetDate(), "9/3/2004");
    EXPECT_EQ(Calendar->VertScrollBar()->Position(), 2004 * 12 + 8);
    Calendar->SetYear(1999);
    EXPECT_EQ(Calendar->GetDate(), "9/3/1999");
    EXPECT_EQ(Calendar->Label()->Caption(), "September 1999");
    Calendar->SetDateFormat("mm/yy");
    EXPECT_EQ(Calendar->Label()->Caption(), "09/99");
}

// A key counts as consumed when the grid's key handler set it to 0. The wrapper installed below
// runs the calendar's own handler first and records what that handler left. The original handler
// is then put back for the next case.
TEST_F(MonthCalendarTest, KeysMoveTheFocusDay) {
    struct Case {
        int FromDay;
        int QtKey;
        Qt::KeyboardModifiers Mods;
        bool HeadingSelect;
        int ToDay; // 0: the focus went to the heading row
        bool Consumed;
    };
    // Day 26 is at (3,5) with (3,6) empty below it. Day 3 is at (1,2) with (1,1) empty above it,
    // so Up is refused unless HeadingSelect lets the focus cross to row 0, where the day stays 3.
    const Case Cases[] = {
        {12, Qt::Key_Right, Qt::NoModifier, false, 13, true},
        {12, Qt::Key_Left, Qt::NoModifier, false, 11, true},
        {15, Qt::Key_Right, Qt::NoModifier, false, 15, true}, // column 6
        {12, Qt::Key_Up, Qt::NoModifier, false, 5, true},
        {12, Qt::Key_Down, Qt::NoModifier, false, 19, true},
        {12, Qt::Key_Home, Qt::NoModifier, false, 9, true},
        {12, Qt::Key_End, Qt::NoModifier, false, 15, true},
        {1, Qt::Key_Home, Qt::NoModifier, false, 1, true},
        {12, Qt::Key_Home, Qt::ControlModifier, false, 1, true},
        {12, Qt::Key_End, Qt::ControlModifier, false, 31, true},
        {26, Qt::Key_Down, Qt::NoModifier, false, 26, false}, // nothing below
        {1, Qt::Key_Up, Qt::NoModifier, false, 1, false},
        {3, Qt::Key_Up, Qt::NoModifier, false, 3, false}, // empty cell above
        {3, Qt::Key_Up, Qt::NoModifier, true, 0, true},   // over it to the heading
    };
    for (const Case& C : Cases) {
        Calendar->SetHeadingSelect(C.HeadingSelect);
        Calendar->SetDay(C.FromDay);
        Word VKey = 0;
        const auto Handler = Calendar->StringGrid()->OnKeyDown;
        Calendar->StringGrid()->OnKeyDown = [&](TObject* S, Word& K, TShiftState Sh) {
            Handler(S, K, Sh);
            VKey = K;
        };
        Key(C.QtKey, C.Mods);
        Calendar->StringGrid()->OnKeyDown = Handler;
        const AnsiString Where = "from " + IntToStr(C.FromDay) + " key " + IntToStr(C.QtKey);
        EXPECT_EQ(VKey == 0, C.Consumed) << Where;
        if (C.ToDay == 0) {
            EXPECT_EQ(Calendar->FocusRow(), 0) << Where;
            EXPECT_EQ(Calendar->Day(), C.FromDay) << Where;
        } else {
            EXPECT_EQ(Calendar->Day(), C.ToDay) << Where;
            EXPECT_EQ(Calendar->GetFocusDate(), EncodeDate(2004, 5, C.ToDay)) << Where;
            EXPECT_EQ(SelectedCount(), 1) << Where;
        }
    }
}

// The shift keys move only the run's end while the date stays on 12, even with MultiSelect off.
// Five Shift+Right stop at 15 in column 6, and Shift+Down takes the end to 22, eleven days in all.
TEST_F(MonthCalendarTest, ShiftKeysStretchTheSelectionAndKeepTheDate) {
    for (int I = 0; I < 5; ++I)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 15)); // stopped at column 6
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 22));
    EXPECT_EQ(SelectedDates().size(), 11u);
    EXPECT_EQ(Calendar->GetDate(), "5/12/2004");
    // Shift+Home takes the end to the first column of its row: from 22 to 16.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 16));
    // Upwards the end may pass the focus: the run then ends at the focus.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    // Two Shift+Up take the end from 16 to 9 and then to 2, before the focus. Start and end then
    // read 2 and 12.
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 2));
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 12));
    // Not into the heading row.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 2));
    // A plain key collapses the run onto the new focus.
    Key(Qt::Key_Right);
    EXPECT_EQ(SelectedDates(), std::vector<TDateTime>{EncodeDate(2004, 5, 13)});
}

// A right-button click leaves the date on 12. Without MultiSelect, a left drag from day 3 to day
// 12 only picks the pressed day. With MultiSelect, the same drag makes a run of 3 to 12, ten
// dates.
TEST_F(MonthCalendarTest, MouseSetsTheDateAndDragsARunWithMultiSelect) {
    Mouse(QEvent::MouseButtonPress, CellCentre(1, 2), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, CellCentre(1, 2), Qt::RightButton);
    EXPECT_EQ(Calendar->Day(), 12);

    Drag(CellCentre(1, 2), CellCentre(3, 3));
    EXPECT_EQ(Calendar->Day(), 3);
    EXPECT_EQ(Changes.back(), EncodeDate(2004, 5, 3));
    EXPECT_EQ(SelectedCount(), 1); // no run without MultiSelect

    Calendar->SetMultiSelect(true);
    Drag(CellCentre(1, 2), CellCentre(3, 3));
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 3));
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(SelectedDates().size(), 10u);

    // Dragging onto an empty cell or the headings leaves the run as it was.
    Drag(CellCentre(6, 5), CellCentre(4, 6));
    // Day 29 at (6,5) stays alone because (4,6) is an empty cell.
    EXPECT_EQ(SelectedDates(), std::vector<TDateTime>{EncodeDate(2004, 5, 29)});
    Drag(CellCentre(6, 5), CellCentre(2, 0));
    EXPECT_EQ(SelectedDates(), std::vector<TDateTime>{EncodeDate(2004, 5, 29)});
}

// Headings, empty day cells and a column past the grid's seven all count as empty. GetCellDate
// raises an Exception with a fixed message for each, and ADD_FAILURE marks any case where no
// exception came.
TEST_F(MonthCalendarTest, CellDatesAndModes) {
    EXPECT_EQ(Calendar->GetCellDate(1, 6), EncodeDate(2004, 5, 31));
    for (auto [C, R] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{4, 6}, std::pair{7, 1}}) {
        EXPECT_TRUE(Calendar->IsCellEmpty(C, R)) << C << "," << R;
        try {
            Calendar->GetCellDate(C, R);
            ADD_FAILURE() << C << "," << R;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "Cell does not contain a date");
        }
    }
    // Cell modes run from 0 to 4: mode 5 and column 7 both raise ERangeError.
    Calendar->SetCellMode(2, 2, 4);
    EXPECT_EQ(Calendar->GetCellMode(2, 2), 4);
    EXPECT_THROW(Calendar->SetCellMode(2, 2, 5), ERangeError);
    EXPECT_THROW(Calendar->SetCellMode(7, 0, 1), ERangeError);

    // After ClearSelection, start and end both read 0.0 and the walk finds no first date.
    Calendar->ClearSelection();
    EXPECT_EQ(Calendar->GetStartDate(), 0.0);
    EXPECT_EQ(Calendar->GetEndDate(), 0.0);
    TDateTime D;
    EXPECT_FALSE(Calendar->GetFirstSelectedDate(D));
}

// 2000 is a leap year and 1900 is not, per the century rule; month 13 raises ERangeError.
TEST(MonthCalendarDays, DaysInMonthCountsLeapFebruaries) {
    const std::tuple<int, int, int> Cases[] = {
        {2004, 2, 29}, {2000, 2, 29}, {1900, 2, 28}, {2005, 2, 28}, {2003, 4, 30},
        {2004, 4, 30}, {2005, 4, 30}, {2003, 12, 31}, {2004, 12, 31}, {2005, 12, 31}};
    for (auto [Y, M, Days] : Cases) EXPECT_EQ(TPWCalendar::DaysInMonth(Y, M), Days) << Y << "-" << M;
    EXPECT_THROW(TPWCalendar::DaysInMonth(2003, 13), ERangeError);
}

// The drag from 9 to 11 makes 9 the focus and selects 10 and 11, and mode 2 gives day 12 silver
// diagonals. Perform(WM_PAINT) paints into the grid's canvas, whose pixels are then read in cell
// coordinates.
TEST_F(MonthCalendarTest, PaintsPatternsSelectionAndFocusFrame) {
    Calendar->SetMultiSelect(true);
    Drag(CellCentre(0, 3), CellCentre(2, 3)); // 9 (focus), 10, 11 selected
    Calendar->SetCellMode(3, 3, 2);           // 12: silver diagonals
    grid::TStringGrid_ts* G = Calendar->StringGrid();
    G->Perform(WM_PAINT);
    TCanvas* C = G->Canvas();
    auto At = [&](int Col, int Row, int DX, int DY) {
        const TRect R = G->CellRect(Col, Row);
        return C->Pixels(R.Left + DX, R.Top + DY);
    };
    EXPECT_EQ(At(0, 3, 0, 0), clBlack);               // focus frame, outer line
    EXPECT_EQ(At(0, 3, 1, 1), clBlack);               // and inner line
    EXPECT_EQ(At(0, 3, 3, 3), clWhite);               // the focus cell isn't inverted
    EXPECT_EQ(At(1, 3, 2, 2), clBlack);               // selected: white inverted
    EXPECT_EQ(At(4, 3, 2, 2), clWhite);               // plain mode 0
    EXPECT_EQ(At(1, 0, 0, 0), ColorToRGB(clBtnFace)); // heading fill, left of its text
    // The pattern tiles from the grid's origin.
    const TRect R = G->CellRect(3, 3);
    int Silver = 0;
    for (int Y = R.Top + 1; Y < R.Top + 6; ++Y) // the corner, clear of the text
        for (int X = R.Left + 1; X < R.Left + 6; ++X) {
            // The line test uses grid coordinates modulo 8, so the pattern is anchored at the
            // grid's origin, not at the cell's corner. For X=3, Y=0, (3+0+1)%4 is 0, so that pixel
            // is silver.
            const bool Line = ((X % 8) + 7 * (Y % 8) + 1) % 4 == 0;
            EXPECT_EQ(C->Pixels(X, Y), Line ? clSilver : clWhite) << X << "," << Y;
            Silver += Line;
        }
    EXPECT_GT(Silver, 0);
}

// The editor offers the start-of-week names. SetValue takes only an exact listed name, so
// lowercase, full names and the empty string leave Thursday in place.
TEST_F(MonthCalendarTest, DayOfWeekEditorOffersAndStoresTheNames) {
    TDayOfWeekEditor Editor(Calendar.get());
    EXPECT_TRUE(Editor.GetAttributes().Contains(paValueList));
    EXPECT_TRUE(Editor.GetAttributes().Contains(paRevertable));
    std::vector<AnsiString> Names;
    Editor.GetValues([&](const AnsiString& S) { Names.push_back(S); });
    EXPECT_EQ(Names, (std::vector<AnsiString>{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    EXPECT_EQ(Editor.GetValue(), "Sun");
    Editor.SetValue("Thu");
    EXPECT_EQ(Calendar->StartOfWeek(), DayOfWeek_t::Thu);
    EXPECT_EQ(Editor.GetValue(), "Thu");
    EXPECT_EQ(Calendar->StringGrid()->Cells(0, 0), "Thu");
    for (const char* Other : {"thu", "Monday", "Thursday", ""}) {
        Editor.SetValue(Other);
        EXPECT_EQ(Calendar->StartOfWeek(), DayOfWeek_t::Thu) << Other;
    }
}

// A calendar placed on a form in the designer.
class TDesignableCalendar : public TPWCalendar {
public:
    using TPWCalendar::TPWCalendar;
    // Design exposes the protected SetDesigning so the test can switch design mode on.
    void Design() { SetDesigning(true); }
};

// Outside design mode the calendar takes the size it is given. While designed, SetBounds moves it
// but keeps 221 by 203.
TEST_F(MonthCalendarTest, KeepsItsSizeOnlyWhileDesigned) {
    Calendar->SetBounds(5, 6, 300, 250);
    EXPECT_EQ(Calendar->Width(), 300);
    TDesignableCalendar Designed(nullptr);
    Designed.Design();
    // Whether the bounds asked for are larger or smaller, only the place moves.
    for (const auto& [Width, Height] : {std::pair{300, 250}, std::pair{400, 50}}) {
        Designed.SetBounds(5, 6, Width, Height);
        EXPECT_EQ(Designed.Left(), 5);
        EXPECT_EQ(Designed.Top(), 6);
        EXPECT_EQ(Designed.Width(), 221) << Width << "x" << Height;
        EXPECT_EQ(Designed.Height(), 203) << Width << "x" << Height;
    }
}

} // namespace

// The month calendar on a shown form: built as it is laid out, driven by
// real key and mouse events on its day grid, and its painting read back
// from the grid's pixels.
namespace components {
namespace {

class MonthCalendarShown : public ::testing::Test {
protected:
    // Today is built before UseToday because of declaration order, so UseToday installs a clock
    // already at noon on 12 May 2004.
    MonthCalendarShown() : Today(EncodeDate(2004, 5, 12) + 0.5), UseToday(Today) {}
    // The format is set to m/d/yyyy explicitly, so date texts in these tests parse month first.
    // The calendar is owned by the form and takes the focus once the form is active.
    void SetUp() override {
        EnsureQtApplication();
        ResetFormatSettings();
        FormatSettings().ShortDateFormat = "m/d/yyyy";
        FormatSettings().DateSeparator = '/';
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 260);
        Cal = new TPWCalendar(Form.get());
        Cal->SetParent(Form.get());
        Cal->SetBounds(5, 5, 221, 203);
        Cal->OnDateChange = [this](TObject*, TDateTime D) { Changes.push_back(D); };
        ShowActive(*Form);
        Cal->SetFocus();
    }
    void TearDown() override { ResetFormatSettings(); }

    QWidget* Grid() const { return Cal->StringGrid()->Widget(); }
    QPoint CellCentre(int Col, int Row) const {
        const TRect R = Cal->StringGrid()->CellRect(Col, Row);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    void Key(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier) { TypeKey(Grid(), K, {}, Mods); }
    std::set<std::pair<int, int>> Selected() const {
        std::set<std::pair<int, int>> S;
        for (int R = 0; R < 7; ++R)
            for (int C = 0; C < 7; ++C)
                if (Cal->IsCellSelected(C, R)) S.insert({C, R});
        return S;
    }
    // The cell that shows day D.
    std::pair<int, int> CellOf(int D) const {
        // CellOf scans only the day rows 1 to 6 and returns {-1,-1} when no cell shows D.
        for (int R = 1; R < 7; ++R)
            for (int C = 0; C < 7; ++C)
                if (Cal->StringGrid()->Cells(C, R) == AnsiString(std::to_string(D))) return {C, R};
        return {-1, -1};
    }

    ManualClock Today;
    ScopedClock UseToday;
    std::unique_ptr<TForm> Form;
    TPWCalendar* Cal = nullptr;
    std::vector<TDateTime> Changes;
};

// The bar's limits 23880 and 24599 are 1990*12 and 2049*12+11. Setting TabStop on the calendar is
// passed on to its day grid.
TEST_F(MonthCalendarShown, BuiltAsLaidOutAndShowingToday) {
    EXPECT_EQ(Cal->Width(), 221);
    EXPECT_EQ(Cal->Height(), 203);
    EXPECT_EQ(Cal->Panel()->Name(), "Panel");
    EXPECT_EQ(Cal->Label()->Name(), "Label");
    EXPECT_EQ(Cal->StringGrid()->Name(), "StringGrid");
    EXPECT_EQ(Cal->VertScrollBar()->Name(), "VertScrollBar");
    auto* G = Cal->StringGrid();
    EXPECT_EQ((std::vector<int>{G->Left(), G->Top(), G->Width(), G->Height()}),
              (std::vector<int>{3, 17, 197, 183}));
    EXPECT_EQ(G->ColCount(), 7);
    EXPECT_EQ(G->RowCount(), 7);
    EXPECT_EQ(G->RowHeights(0), 13);
    EXPECT_EQ(G->RowHeights(1), 27);
    EXPECT_EQ(G->ColWidths(3), 27);
    auto* S = Cal->VertScrollBar();
    EXPECT_EQ((std::vector<int>{S->Left(), S->Top(), S->Width(), S->Height()}),
              (std::vector<int>{202, 3, 16, 197}));
    EXPECT_EQ(S->Min(), 23880);
    EXPECT_EQ(S->Max(), 24599);
    EXPECT_EQ(S->SmallChange(), 1);
    EXPECT_EQ(S->LargeChange(), 12);
    EXPECT_EQ(S->Position(), 2004 * 12 + 4);
    EXPECT_EQ(Cal->DateFormat(), "mmmm yyyy");
    EXPECT_EQ(Cal->StartOfWeek(), DayOfWeek_t::Sun);
    EXPECT_FALSE(Cal->MultiSelect());
    EXPECT_FALSE(Cal->HeadingSelect());
    EXPECT_TRUE(Cal->GetTabStop());
    EXPECT_TRUE(Cal->StringGrid()->TabStop());
    Cal->SetTabStop(false);
    EXPECT_FALSE(Cal->StringGrid()->TabStop());
    Cal->SetTabStop(true);
    EXPECT_EQ(Cal->Label()->Font()->Name(), "Arial");
    EXPECT_EQ((std::vector<int>{Cal->Label()->Left(), Cal->Label()->Top(), Cal->Label()->Width(),
                                Cal->Label()->Height()}),
              (std::vector<int>{3, 2, 197, 15}));
    EXPECT_TRUE(Cal->Focused()) << "the focus is the day grid's";

    EXPECT_EQ(Cal->GetDate(), "5/12/2004");
    EXPECT_EQ(Cal->Label()->Caption(), "May 2004");
    EXPECT_EQ((std::pair{Cal->FocusCol(), Cal->FocusRow()}), (std::pair{3, 3}));
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{{3, 3}}));
}

// With Monday first, day 1 moves from column 6 to column 5. Headings count as empty, and asking a
// heading or an empty day cell for its date raises.
TEST_F(MonthCalendarShown, DaysFollowTheStartOfTheWeek) {
    EXPECT_EQ(CellOf(1), (std::pair{6, 1}));
    EXPECT_EQ(CellOf(31), (std::pair{1, 6}));
    EXPECT_EQ(Cal->StringGrid()->Cells(0, 0), "Sun");
    EXPECT_EQ(Cal->StringGrid()->Cells(6, 0), "Sat");
    EXPECT_EQ(Cal->StringGrid()->Cells(2, 1), "");
    Cal->SetStartOfWeek(DayOfWeek_t::Mon);
    EXPECT_EQ(CellOf(1), (std::pair{5, 1}));
    EXPECT_EQ(Cal->StringGrid()->Cells(0, 0), "Mon");
    EXPECT_EQ(Cal->StringGrid()->Cells(6, 0), "Sun");
    EXPECT_EQ(Cal->GetCellDate(5, 1), EncodeDate(2004, 5, 1));
    EXPECT_TRUE(Cal->IsCellEmpty(0, 1));
    EXPECT_TRUE(Cal->IsCellEmpty(0, 0));
    EXPECT_FALSE(Cal->IsCellEmpty(5, 1));
    for (auto [C, R] : {std::pair{0, 0}, std::pair{0, 1}}) {
        try {
            Cal->GetCellDate(C, R);
            ADD_FAILURE() << "no error for " << C << "," << R;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "Cell does not contain a date");
        }
    }
}

// Three bad inputs give three boxes: 31 February, a text that is no date, and month 13. Setting
// the year or the day to the value it already has shows no box and reports no change.
TEST_F(MonthCalendarShown, DateSettersCheckAndReport) {
    TMessageBoxRecorder Boxes;
    Changes.clear();
    Cal->SetDate("2/31/2004");
    Cal->SetDate("not a date");
    Cal->SetMonth(13);
    Cal->SetYear(2004); // unchanged
    Cal->SetDay(12);    // unchanged
    ASSERT_EQ(Boxes.Boxes.size(), 3u);
    for (const auto& B : Boxes.Boxes) {
        EXPECT_EQ(B.Text, "Invalid date");
        EXPECT_EQ(B.Caption, "Error");
        EXPECT_EQ(B.Flags, 16u);
    }
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Cal->GetDate(), "5/12/2004");

    // January puts the scroll bar at 2004*12, month index 0.
    Cal->SetDate("1/31/2004");
    EXPECT_EQ(Cal->VertScrollBar()->Position(), 2004 * 12);
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes.back(), EncodeDate(2004, 1, 31));
    EXPECT_EQ(Cal->Label()->Caption(), "January 2004");

    // A month that lacks the day is refused.
    Cal->SetMonth(2);
    EXPECT_EQ(Boxes.Boxes.size(), 4u);
    EXPECT_EQ(Cal->GetDate(), "1/31/2004");
    Cal->SetDay(3);
    Cal->SetMonth(2);
    EXPECT_EQ(Cal->GetDate(), "2/3/2004");
    // 30 February is refused too, and the single selected cell stays on day 3.
    Cal->SetDay(30);
    EXPECT_EQ(Boxes.Boxes.size(), 5u);
    EXPECT_EQ(Cal->GetDate(), "2/3/2004");
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(3)}));
    Cal->SetYear(2005);
    EXPECT_EQ(Cal->GetDate(), "2/3/2005");
    // February 2005 sits at 2005*12+1.
    EXPECT_EQ(Cal->VertScrollBar()->Position(), 2005 * 12 + 1);

    Cal->SetDateFormat("yyyy-mm");
    EXPECT_EQ(Cal->Label()->Caption(), "2005-02");
}

// Dates outside the bar's months are refused. At January 1990 the page keys do nothing and report
// nothing, and at December 2049 PageDown stays put. 1/1/2050, 12/31/1989 and year 2050 each give a
// box.
TEST_F(MonthCalendarShown, TheScrollBarsMonthsBoundTheDates) {
    TMessageBoxRecorder Boxes;
    Cal->SetDate("1/15/1990");
    Changes.clear();
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Cal->GetDate(), "1/15/1990");
    EXPECT_TRUE(Changes.empty());
    Cal->SetDate("12/31/2049");
    EXPECT_EQ(Cal->GetDate(), "12/31/2049");
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Cal->GetDate(), "12/31/2049");
    EXPECT_TRUE(Boxes.Boxes.empty());
    Cal->SetDate("1/1/2050");
    Cal->SetDate("12/31/1989");
    Cal->SetYear(2050);
    EXPECT_EQ(Boxes.Boxes.size(), 3u);
    EXPECT_EQ(Cal->GetDate(), "12/31/2049");
}

// Paging keeps the day when the new month has it and otherwise takes that month's last day. So 31
// January 2004 goes to 29 February, Ctrl+PageDown then goes a year on to 28 February 2005, and
// PageUp keeps 28 instead of going back to 31.
TEST_F(MonthCalendarShown, PageKeysStepMonthsAndYears) {
    Cal->SetDate("1/31/2004");
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Cal->GetDate(), "2/29/2004");
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Cal->GetDate(), "2/28/2005");
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Cal->GetDate(), "1/28/2005");
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Cal->GetDate(), "1/28/2004");
    EXPECT_EQ(Cal->Label()->Caption(), "January 2004");
}

// The edge cases work like this. Day 1 is at (6,1) and day 2 at (0,2), so Right and Left stop.
// Above day 1 is a heading, and above day 2 an empty cell. Day 24 at (1,5) goes down to 31 at
// (1,6), while day 25 at (2,5) has nothing below. Home from 6 goes to 2, and End from 30 goes to
// 31, the last filled cell of row 6.
TEST_F(MonthCalendarShown, ArrowKeysMoveTheFocusDay) {
    struct Case {
        int From;
        int Key;
        Qt::KeyboardModifiers Mods;
        int To;
    } Cases[] = {
        {12, Qt::Key_Right, Qt::NoModifier, 13},    {12, Qt::Key_Left, Qt::NoModifier, 11},
        {12, Qt::Key_Up, Qt::NoModifier, 5},        {12, Qt::Key_Down, Qt::NoModifier, 19},
        {12, Qt::Key_Home, Qt::NoModifier, 9},      {12, Qt::Key_End, Qt::NoModifier, 15},
        {12, Qt::Key_Home, Qt::ControlModifier, 1}, {12, Qt::Key_End, Qt::ControlModifier, 31},
        {1, Qt::Key_Right, Qt::NoModifier, 1},      {2, Qt::Key_Left, Qt::NoModifier, 2},
        {1, Qt::Key_Up, Qt::NoModifier, 1},         {2, Qt::Key_Up, Qt::NoModifier, 2},
        {24, Qt::Key_Down, Qt::NoModifier, 31},     {25, Qt::Key_Down, Qt::NoModifier, 25},
        {6, Qt::Key_Home, Qt::NoModifier, 2},       {30, Qt::Key_End, Qt::NoModifier, 31},
    };
    for (const Case& C : Cases) {
        Cal->SetDay(C.From);
        Key(C.Key, C.Mods);
        EXPECT_EQ(Cal->Day(), C.To) << "from " << C.From << " key " << std::hex << C.Key;
        EXPECT_EQ((std::pair{Cal->FocusCol(), Cal->FocusRow()}), CellOf(C.To));
        EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(C.To)}));
    }
}

// A held arrow moves the focus day once for the press and once at each
// repeat, as far as the days go.
TEST_F(MonthCalendarShown, AHeldArrowMovesTheFocusDayAtEachRepeat) {
    struct Case {
        int From;
        int Key;
        int Repeats;
        int To;
    } Cases[] = {
        {12, Qt::Key_Right, 2, 15}, {5, Qt::Key_Down, 3, 26}, {12, Qt::Key_Left, 5, 9},
    };
    // Right from 12 moves three times, to 15. Down from 5 goes to 12, 19 and 26, and the next step
    // finds the empty cell under 26. Left from 12 stops at 9 in column 0.
    for (const Case& C : Cases) {
        Cal->SetDay(C.From);
        HoldKey(Grid(), C.Key, C.Repeats);
        EXPECT_EQ(Cal->Day(), C.To) << "from " << C.From << " key " << std::hex << C.Key;
        EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(C.To)}));
    }
}

// Changes stays empty because the date never moves. The walk turns each date into a day number by
// its distance from 1 May plus one.
TEST_F(MonthCalendarShown, ShiftArrowsExtendTheSelection) {
    Changes.clear();
    for (int I = 0; I < 5; ++I)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    // From Wednesday the 12th to the end of the row: 12 .. 15.
    std::set<std::pair<int, int>> Want;
    for (int D = 12; D <= 15; ++D)
        Want.insert(CellOf(D));
    EXPECT_EQ(Selected(), Want);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    for (int D = 16; D <= 22; ++D)
        Want.insert(CellOf(D));
    EXPECT_EQ(Selected(), Want);
    EXPECT_EQ(Cal->Day(), 12) << "the focus stays";
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Cal->GetStartDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(Cal->GetEndDate(), EncodeDate(2004, 5, 22));
    TDateTime D = 0;
    std::vector<int> Walked;
    for (bool More = Cal->GetFirstSelectedDate(D); More; More = Cal->GetNextSelectedDate(D))
        Walked.push_back(static_cast<int>(D - EncodeDate(2004, 5, 1)) + 1);
    EXPECT_EQ(Walked, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));

    // Shift+Home and Shift+Up stay on day rows.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Cal->GetEndDate(), EncodeDate(2004, 5, 16));
    // Shift+Up takes the end from 16 to 9 and then to 2. The third press is refused because (0,1)
    // above day 2 is empty.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Cal->GetStartDate(), EncodeDate(2004, 5, 2));
    EXPECT_EQ(Cal->GetEndDate(), EncodeDate(2004, 5, 12));

    Cal->ClearSelection();
    EXPECT_EQ(Cal->GetEndDate(), 0);
    EXPECT_EQ(Cal->GetStartDate(), 0);
    EXPECT_FALSE(Cal->GetFirstSelectedDate(D));
}

TEST_F(MonthCalendarShown, MousePicksAndDragsDays) {
    ClickAt(Grid(), CellCentre(CellOf(20).first, CellOf(20).second));
    EXPECT_EQ(Cal->GetDate(), "5/20/2004");
    ASSERT_FALSE(Changes.empty());
    EXPECT_EQ(Changes.back(), EncodeDate(2004, 5, 20));
    // An empty cell and, without HeadingSelect, a heading are not taken.
    ClickAt(Grid(), CellCentre(0, 1));
    ClickAt(Grid(), CellCentre(2, 0));
    EXPECT_EQ(Cal->GetDate(), "5/20/2004");
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(20)}));

    // Without MultiSelect a drag marks nothing further.
    SendMouse(Grid(), QEvent::MouseButtonPress, CellCentre(CellOf(3).first, CellOf(3).second));
    // A move event carries NoButton as its own button and the left button in the held mask, as Qt
    // reports a drag.
    SendMouse(Grid(), QEvent::MouseMove, CellCentre(CellOf(10).first, CellOf(10).second),
              Qt::NoButton, Qt::LeftButton);
    SendMouse(Grid(), QEvent::MouseButtonRelease, CellCentre(CellOf(10).first, CellOf(10).second));
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(3)}));

    Cal->SetMultiSelect(true);
    SendMouse(Grid(), QEvent::MouseButtonPress, CellCentre(CellOf(3).first, CellOf(3).second));
    SendMouse(Grid(), QEvent::MouseMove, CellCentre(CellOf(10).first, CellOf(10).second),
              Qt::NoButton, Qt::LeftButton);
    // Into the heading row the drag does not follow.
    SendMouse(Grid(), QEvent::MouseMove, CellCentre(3, 0), Qt::NoButton, Qt::LeftButton);
    // The date stays on the pressed day 3, and the run is 3 to 10, eight cells.
    SendMouse(Grid(), QEvent::MouseButtonRelease, CellCentre(CellOf(10).first, CellOf(10).second));
    EXPECT_EQ(Cal->GetDate(), "5/3/2004");
    EXPECT_EQ(Cal->GetStartDate(), EncodeDate(2004, 5, 3));
    EXPECT_EQ(Cal->GetEndDate(), EncodeDate(2004, 5, 10));
    EXPECT_EQ(Selected().size(), 8u);

    // The release is a last move: the selection ends where the button is let go.
    SendMouse(Grid(), QEvent::MouseButtonPress, CellCentre(CellOf(3).first, CellOf(3).second));
    SendMouse(Grid(), QEvent::MouseMove, CellCentre(CellOf(5).first, CellOf(5).second),
              Qt::NoButton, Qt::LeftButton);
    SendMouse(Grid(), QEvent::MouseButtonRelease, CellCentre(CellOf(12).first, CellOf(12).second));
    EXPECT_EQ(Cal->GetEndDate(), EncodeDate(2004, 5, 12));
    // After the release moves select nothing more.
    SendMouse(Grid(), QEvent::MouseMove, CellCentre(CellOf(20).first, CellOf(20).second),
              Qt::NoButton);
    EXPECT_EQ(Cal->GetEndDate(), EncodeDate(2004, 5, 12));

    // The right button picks nothing.
    SendMouse(Grid(), QEvent::MouseButtonPress, CellCentre(CellOf(25).first, CellOf(25).second),
              Qt::RightButton);
    SendMouse(Grid(), QEvent::MouseButtonRelease, CellCentre(CellOf(25).first, CellOf(25).second),
              Qt::RightButton);
    EXPECT_EQ(Cal->GetDate(), "5/3/2004");
}

TEST_F(MonthCalendarShown, PatternsAndPainting) {
    // Mode 1: silver where row and column share parity; 2..4: diagonals.
    TBitmap* P1 = Cal->Pattern(1);
    EXPECT_EQ(P1->Canvas()->Pixels(0, 0), clSilver);
    EXPECT_EQ(P1->Canvas()->Pixels(1, 0), clWhite);
    EXPECT_EQ(P1->Canvas()->Pixels(3, 5), clSilver);
    const TColor Lines[] = {clSilver, clLime, clRed};
    // For modes 2 to 4, a pixel is on the line when (X+7*Y+1)%4 is 0, that is when X-Y is 3 modulo
    // 4. So (3,0), (4,1) and (0,1) are line pixels.
    for (int M = 2; M <= 4; ++M)
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X)
                EXPECT_EQ(Cal->Pattern(M)->Canvas()->Pixels(X, Y),
                          (X + 7 * Y + 1) % 4 == 0 ? Lines[M - 2] : clWhite)
                    << M << ":" << X << "," << Y;
    // Mode 0 is checked only on its left half, columns 0 to 3, which must be white.
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 4; ++X)
            EXPECT_EQ(Cal->Pattern(0)->Canvas()->Pixels(X, Y), clWhite);

    // The grab holds the grid's border too; cell rectangles count from its
    // client area.
    const int Border = (Grid()->width() - Cal->StringGrid()->ClientWidth()) / 2;
    auto PixelAt = [&](const QImage& I, int X, int Y) {
        // The mask drops the alpha byte so that colours compare as plain 0xRRGGBB values.
        return I.pixelColor(X + Border, Y + Border).rgb() & 0xFFFFFF;
    };
    const auto [C20, R20] = CellOf(20);
    TRect Cell = Cal->StringGrid()->CellRect(C20, R20);
    QImage Before = Grid()->grab().toImage();
    Cal->SetCellMode(C20, R20, 4);
    EXPECT_EQ(Cal->GetCellMode(C20, R20), 4);
    QImage After = Grid()->grab().toImage();
    bool Red = false;
    for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
        for (int X = Cell.Left; X < Cell.Right; ++X)
            Red |= PixelAt(After, X, Y) == 0xFF0000;
    EXPECT_TRUE(Red) << "mode 4 paints red diagonals";

    // The focus cell: a black frame two pixels wide inside its rectangle.
    const TRect F = Cal->StringGrid()->CellRect(Cal->FocusCol(), Cal->FocusRow());
    // The two outer pixel lines on the left, top and right sides are black, and so is the bottom
    // line. The third pixel in from the left is not black.
    const int MidX = (F.Left + F.Right) / 2, MidY = (F.Top + F.Bottom) / 2;
    for (auto [X, Y] :
         {std::pair{F.Left, MidY}, std::pair{F.Left + 1, MidY}, std::pair{MidX, F.Top},
          std::pair{MidX, F.Top + 1}, std::pair{F.Right - 1, MidY}, std::pair{F.Right - 2, MidY},
          std::pair{MidX, F.Bottom - 1}})
        EXPECT_EQ(PixelAt(After, X, Y), 0u) << X << "," << Y;
    EXPECT_NE(PixelAt(After, F.Left + 2, MidY + 1), 0u);
    // A heading cell is filled with the button face.
    const TRect H = Cal->StringGrid()->CellRect(0, 0);
    // Headings are framed in black one pixel outside their rectangle.
    const TRect H3 = Cal->StringGrid()->CellRect(3, 0);
    const int HMid = (H3.Top + H3.Bottom) / 2, HX = (H3.Left + H3.Right) / 2;
    for (auto [X, Y] :
         {std::pair{H3.Left - 1, HMid}, std::pair{H3.Right, HMid}, std::pair{HX, H3.Bottom}})
        EXPECT_EQ(PixelAt(After, X, Y), 0u) << X << "," << Y;
    const TColor Face = ColorToRGB(clBtnFace);
    // As the conversion here shows, a TColor keeps red in its low byte. Its bytes are therefore
    // swapped into a QColor before comparing with the grabbed pixel.
    EXPECT_EQ(PixelAt(After, H.Left + 2, H.Bottom - 2),
              QColor(Face & 0xFF, (Face >> 8) & 0xFF, (Face >> 16) & 0xFF).rgb() & 0xFFFFFF);
}

// Day 5 is at (3,2) and (3,1) is empty, so plain Up stays on row 2. With HeadingSelect it crosses
// the empty cell to heading (3,0) and the date stays 5. The heading then selects its column:
// itself and days 5, 12, 19 and 26.
TEST_F(MonthCalendarShown, UpIntoTheHeadingsOnlyWithHeadingSelect) {
    Cal->SetDay(5);
    Key(Qt::Key_Up);
    EXPECT_EQ(Cal->FocusRow(), 2) << "no day above, no heading row without HeadingSelect";
    Cal->SetHeadingSelect(true);
    Changes.clear();
    Key(Qt::Key_Up);
    EXPECT_EQ((std::pair{Cal->FocusCol(), Cal->FocusRow()}), (std::pair{3, 0}));
    EXPECT_EQ(Cal->Day(), 5);
    EXPECT_TRUE(Changes.empty());
    std::set<std::pair<int, int>> Want{{3, 0}};
    for (int D : {5, 12, 19, 26})
        Want.insert(CellOf(D));
    EXPECT_EQ(Selected(), Want);
    // Down from the heading goes back to the first day of the column.
    Key(Qt::Key_Down);
    EXPECT_EQ(Cal->Day(), 5);
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(5)}));
}

// From the heading of column 2, two Shift+Right stretch the selection over columns 2 to 4, each
// heading with its filled cells. Shift+Down from a heading changes nothing, and the date stays 12.
TEST_F(MonthCalendarShown, KeysAlongTheHeadingRow) {
    Cal->SetHeadingSelect(true);
    ClickAt(Grid(), CellCentre(2, 0));
    ASSERT_EQ((std::pair{Cal->FocusCol(), Cal->FocusRow()}), (std::pair{2, 0}));
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier); // not from the heading row
    std::set<std::pair<int, int>> Want;
    for (int C = 2; C <= 4; ++C)
        for (int R = 0; R < 7; ++R)
            if (R == 0 || !Cal->IsCellEmpty(C, R)) Want.insert({C, R});
    EXPECT_EQ(Selected(), Want);
    EXPECT_EQ(Cal->GetDate(), "5/12/2004");
    // Plain Right moves the focus along the headings; Ctrl+Home goes to day 1.
    Key(Qt::Key_Right);
    EXPECT_EQ((std::pair{Cal->FocusCol(), Cal->FocusRow()}), (std::pair{3, 0}));
    EXPECT_EQ(Cal->GetDate(), "5/12/2004");
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Cal->GetDate(), "5/1/2004");
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(1)}));
}

// Shift+Right selects 13 beside the focus 12. The checked pixel row is two pixels above the cell's
// bottom, clear of the number. The selected cell must show at least four black pixels among its
// first eight, and the unselected 14 none.
TEST_F(MonthCalendarShown, SelectedCellsPaintInvertedAndHeadingsShadowed) {
    Cal->SetMultiSelect(true);
    Cal->SetHeadingSelect(true);
    Key(Qt::Key_Right, Qt::ShiftModifier); // 12 and 13 selected, 12 the focus
    const int Border = (Grid()->width() - Cal->StringGrid()->ClientWidth()) / 2;
    QImage I = Grid()->grab().toImage();
    auto PixelAt = [&](int X, int Y) {
        return I.pixelColor(X + Border, Y + Border).rgb() & 0xFFFFFF;
    };
    const TRect S = Cal->StringGrid()->CellRect(CellOf(13).first, CellOf(13).second);
    const TRect U = Cal->StringGrid()->CellRect(CellOf(14).first, CellOf(14).second);
    // Mode 0 is white throughout: black once inverted.
    int BlackSel = 0, BlackUnsel = 0;
    for (int X = S.Left; X < S.Left + 8; ++X)
        BlackSel += PixelAt(X, S.Bottom - 2) == 0;
    for (int X = U.Left; X < U.Left + 8; ++X)
        BlackUnsel += PixelAt(X, U.Bottom - 2) == 0;
    EXPECT_GE(BlackSel, 4);
    EXPECT_EQ(BlackUnsel, 0);
    // Its number is written in white (smoothed at the edges) on the
    // inverted ground.
    auto Light = [](unsigned P) {
        // Light means each of the three colour bytes is above 0x90, so white and smoothed text
        // pixels both count.
        return (P & 0xFF) > 0x90 && ((P >> 8) & 0xFF) > 0x90 && (P >> 16) > 0x90;
    };
    int White = 0;
    for (int Y = S.Top + 2; Y < S.Bottom - 2; ++Y)
        for (int X = S.Left + 2; X < S.Right - 2; ++X)
            White += Light(PixelAt(X, Y));
    EXPECT_GT(White, 10);

    // A press on heading (4,0) with HeadingSelect on focuses it. Its pixel just inside the corner
    // is button shadow, while the heading beside it keeps button face.
    SendMouse(Grid(), QEvent::MouseButtonPress, CellCentre(4, 0));
    SendMouse(Grid(), QEvent::MouseButtonRelease, CellCentre(4, 0));
    I = Grid()->grab().toImage();
    const TRect H = Cal->StringGrid()->CellRect(4, 0);
    const TRect H2 = Cal->StringGrid()->CellRect(5, 0);
    auto Rgb = [](TColor C) {
        return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(PixelAt(H.Left + 1, H.Top + 1), Rgb(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(PixelAt(H2.Left + 1, H2.Top + 1), Rgb(ColorToRGB(clBtnFace)));
}

// Moving the scroll bar to 2004*12+6 carries day 12 into July and takes the focus from the other
// edit into the grid.
TEST_F(MonthCalendarShown, ScrollingHandsTheFocusToTheDays) {
    auto* Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(230, 5, 60, 20);
    Other->SetFocus();
    ASSERT_FALSE(Cal->Focused());
    Cal->VertScrollBar()->SetPosition(2004 * 12 + 6);
    EXPECT_EQ(Cal->GetDate(), "7/12/2004");
    EXPECT_TRUE(Cal->Focused());
}

// Each way of changing the date reports it exactly once, leaves one selected cell and keeps the
// focus date equal to DateValue. The steps run in order, each starting from the date the step
// before left.
TEST_F(MonthCalendarShown, EachDateChangeIsReportedOnce) {
    struct Step {
        const char* What;
        std::function<void()> Do;
        const char* Date;
    } Steps[] = {
        {"SetDate", [&] { Cal->SetDate("6/10/2004"); }, "6/10/2004"},
        {"SetDay", [&] { Cal->SetDay(11); }, "6/11/2004"},
        {"SetMonth", [&] { Cal->SetMonth(7); }, "7/11/2004"},
        {"SetYear", [&] { Cal->SetYear(2006); }, "7/11/2006"},
        {"Right", [&] { Key(Qt::Key_Right); }, "7/12/2006"},
        {"PageDown", [&] { Key(Qt::Key_PageDown); }, "8/12/2006"},
        {"Click", [&] { ClickAt(Grid(), CellCentre(CellOf(20).first, CellOf(20).second)); },
         "8/20/2006"},
    };
    for (const Step& S : Steps) {
        Changes.clear();
        S.Do();
        EXPECT_EQ(Cal->GetDate(), S.Date) << S.What;
        EXPECT_EQ(Changes.size(), 1u) << S.What;
        EXPECT_EQ(Selected().size(), 1u) << S.What;
        EXPECT_EQ(Cal->GetFocusDate(), Cal->DateValue()) << S.What;
    }
}

TEST_F(MonthCalendarShown, NewStartOfWeekKeepsTheFocusOnTheDate) {
    Cal->SetStartOfWeek(DayOfWeek_t::Mon);
    EXPECT_EQ(Cal->GetFocusDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(Selected(), (std::set<std::pair<int, int>>{CellOf(12)}));
}

// The clicked cell's day becomes the right date whatever the process short date format is, day
// first or year first.
TEST_F(MonthCalendarShown, ClickedDayIsReadUnderTheProcessFormat) {
    FormatSettings().ShortDateFormat = "d/m/yyyy";
    ClickAt(Grid(), CellCentre(CellOf(20).first, CellOf(20).second));
    EXPECT_EQ(Cal->DateValue(), EncodeDate(2004, 5, 20));
    FormatSettings().ShortDateFormat = "yyyy/mm/dd";
    ClickAt(Grid(), CellCentre(CellOf(3).first, CellOf(3).second));
    EXPECT_EQ(Cal->DateValue(), EncodeDate(2004, 5, 3));
}

} // namespace
} // namespace components

// The month calendar as a user meets it: a calendar on a shown form, days
// picked with real key and mouse events on its day grid, dates set through
// its properties, and what the grid draws read back from its picture.
namespace {

using components::DayOfWeek_t;
using components::TPWCalendar;
using TCell = std::pair<int, int>;

class MonthCalendarOnForm : public ::testing::Test {
protected:
    // Today is set on the clock before the calendar reads it. ProcessMessages after ShowActive
    // lets the show's events finish before the test starts.
    void SetUp() override {
        ResetFormatSettings();
        Application->Initialize();
        Clock.SetNow(EncodeDate(2004, 5, 12) + 0.5);
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Calendar = new TPWCalendar(Form.get());
        Calendar->SetParent(Form.get());
        // Each report must come from this calendar.
        Calendar->OnDateChange = [this](TObject* Sender, TDateTime D) {
            EXPECT_EQ(Sender, Calendar);
            Changes.push_back(D);
        };
        ShowActive(*Form);
        Application->ProcessMessages();
    }
    // The form is destroyed first and its pending events are handled before the format is reset.
    void TearDown() override {
        Form.reset();
        Application->ProcessMessages();
        ResetFormatSettings();
    }

    QWidget* GridWidget() const { return Calendar->StringGrid()->Widget(); }
    QPoint CenterOf(int ACol, int ARow) const {
        const TRect R = Calendar->StringGrid()->CellRect(ACol, ARow);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    TCell CellOfDay(int ADay) const {
        for (int R = 1; R <= 6; ++R)
            for (int C = 0; C < 7; ++C)
                if (Calendar->StringGrid()->Cells(C, R) == std::to_string(ADay)) return {C, R};
        return {-1, -1};
    }
    std::set<TCell> Selected() const {
        std::set<TCell> Result;
        for (int R = 0; R <= 6; ++R)
            for (int C = 0; C < 7; ++C)
                if (Calendar->IsCellSelected(C, R)) Result.insert({C, R});
        return Result;
    }
    void Key(int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        TypeKey(GridWidget(), QtKey, QString(), Mods);
    }
    // The day grid's picture.
    std::unique_ptr<TBitmap> Picture() const {
        auto Bmp = std::make_unique<TBitmap>();
        Bmp->SetPixelFormat(pf24bit);
        Bmp->SetSize(Calendar->StringGrid()->Width(), Calendar->StringGrid()->Height());
        Calendar->StringGrid()->PaintTo(Bmp->Canvas(), 0, 0);
        return Bmp;
    }

    ManualClock Clock;
    ScopedClock ClockScope{Clock};
    std::unique_ptr<TForm> Form;
    TPWCalendar* Calendar = nullptr;
    std::vector<TDateTime> Changes;
};

// DefaultDrawing is off, so the calendar draws the cells rather than the grid's default painter.
TEST_F(MonthCalendarOnForm, ANewCalendarIsLaidOutAndShowsToday) {
    EXPECT_EQ(Calendar->Width(), 221);
    EXPECT_EQ(Calendar->Height(), 203);
    auto* G = Calendar->StringGrid();
    EXPECT_EQ(Calendar->Panel()->Name(), "Panel");
    EXPECT_EQ(Calendar->Label()->Name(), "Label");
    EXPECT_EQ(G->Name(), "StringGrid");
    EXPECT_EQ(Calendar->VertScrollBar()->Name(), "VertScrollBar");
    EXPECT_EQ(G->ColCount(), 7);
    EXPECT_EQ(G->RowCount(), 7);
    EXPECT_EQ(G->RowHeights(0), 13);
    EXPECT_EQ(G->RowHeights(1), 27);
    EXPECT_EQ(G->ColWidths(3), 27);
    EXPECT_FALSE(G->DefaultDrawing());
    EXPECT_EQ(G->Left(), 3);
    EXPECT_EQ(G->Top(), 17);
    auto* S = Calendar->VertScrollBar();
    EXPECT_EQ(S->Min(), 23880);
    EXPECT_EQ(S->Max(), 24599);
    EXPECT_EQ(S->SmallChange(), 1);
    EXPECT_EQ(S->LargeChange(), 12);
    EXPECT_EQ(S->Kind(), sbVertical);
    EXPECT_EQ(S->Position(), 2004 * 12 + 4);
    EXPECT_EQ(Calendar->DateFormat(), "mmmm yyyy");
    EXPECT_EQ(Calendar->StartOfWeek(), DayOfWeek_t::Sun);
    EXPECT_FALSE(Calendar->MultiSelect());
    EXPECT_FALSE(Calendar->HeadingSelect());
    EXPECT_TRUE(Calendar->GetTabStop());
    EXPECT_EQ(Calendar->GetDate(), "5/12/2004");
    EXPECT_EQ(Calendar->Label()->Caption(), "May 2004");
    EXPECT_EQ(Selected(), (std::set<TCell>{CellOfDay(12)}));
    EXPECT_EQ(Calendar->GetFocusDate(), EncodeDate(2004, 5, 12));
}

// Every pattern is 8 by 8. Mode 0 is checked only on its left half, and mode 1 is silver where X
// and Y have the same parity. Modes 2 to 4 draw diagonals in silver, lime and red.
TEST_F(MonthCalendarOnForm, PatternsFollowTheirModes) {
    for (int Mode = 0; Mode < TPWCalendar::CellModeCount; ++Mode) {
        SCOPED_TRACE(Mode);
        TBitmap* P = Calendar->Pattern(Mode);
        ASSERT_EQ(P->Width(), 8);
        ASSERT_EQ(P->Height(), 8);
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X) {
                const TColor Got = P->Canvas()->Pixels(X, Y);
                if (Mode == 0) {
                    if (X < 4) EXPECT_EQ(Got, clWhite);
                } else if (Mode == 1) {
                    EXPECT_EQ(Got, (X % 2 == Y % 2) ? clSilver : clWhite) << X << "," << Y;
                } else {
                    const TColor Line = Mode == 2 ? clSilver : Mode == 3 ? clLime : clRed;
                    EXPECT_EQ(Got, (X + 7 * Y + 1) % 4 == 0 ? Line : clWhite) << X << "," << Y;
                }
            }
    }
}

TEST_F(MonthCalendarOnForm, TheWeekStartsWhereItIsTold) {
    struct TCase {
        DayOfWeek_t Start;
        const char* FirstName;
        TCell Day1, Day31;
    };
    const TCase Cases[] = {
        {DayOfWeek_t::Sun, "Sun", {6, 1}, {1, 6}},
        {DayOfWeek_t::Mon, "Mon", {5, 1}, {0, 6}},
        {DayOfWeek_t::Sat, "Sat", {0, 1}, {2, 5}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.FirstName);
        Calendar->SetStartOfWeek(C.Start);
        EXPECT_EQ(Calendar->StringGrid()->Cells(0, 0), C.FirstName);
        EXPECT_EQ(CellOfDay(1), C.Day1);
        EXPECT_EQ(CellOfDay(31), C.Day31);
        // Nothing is found for day 32, since May fills only 31 cells.
        EXPECT_EQ(CellOfDay(32), (TCell{-1, -1}));
        EXPECT_EQ(Calendar->GetCellDate(C.Day31.first, C.Day31.second), EncodeDate(2004, 5, 31));
    }
    Calendar->SetStartOfWeek(DayOfWeek_t::Mon);
    EXPECT_EQ(Calendar->StringGrid()->Cells(6, 0), "Sun");
}

// Each case starts from a valid date, and one bad setter call must show exactly one box and leave
// the date and Changes as they were. The cases cover day 31 in February, months 0 and 13, years
// outside the bar's months, 29 February carried to 2005, and the int extremes for each part.
TEST_F(MonthCalendarOnForm, InvalidDatesShowTheBoxAndChangeNothing) {
    struct TCase {
        const char* Name;
        const char* Start;
        std::function<void(TPWCalendar&)> Set;
    };
    const TCase Cases[] = {
        {"text", "2/10/2005", [](TPWCalendar& C) { C.SetDate("not a date"); }},
        {"day", "2/10/2005", [](TPWCalendar& C) { C.SetDay(31); }},
        {"month", "2/10/2005", [](TPWCalendar& C) { C.SetMonth(13); }},
        {"year", "2/10/2005", [](TPWCalendar& C) { C.SetYear(0); }},
        {"month without the day", "1/31/2005", [](TPWCalendar& C) { C.SetMonth(2); }},
        {"year without the day", "2/29/2004", [](TPWCalendar& C) { C.SetYear(2005); }},
        {"leap month without the day", "1/31/2004", [](TPWCalendar& C) { C.SetMonth(2); }},
        {"month first text", "1/31/2004", [](TPWCalendar& C) { C.SetDate("13/1/2004"); }},
        {"word", "1/31/2004", [](TPWCalendar& C) { C.SetDate("someday"); }},
        {"day 32", "1/31/2004", [](TPWCalendar& C) { C.SetDay(32); }},
        {"day 0", "1/31/2004", [](TPWCalendar& C) { C.SetDay(0); }},
        {"month 0", "1/31/2004", [](TPWCalendar& C) { C.SetMonth(0); }},
        {"year before the months", "1/31/2004", [](TPWCalendar& C) { C.SetYear(1989); }},
        {"text after the months", "1/31/2004", [](TPWCalendar& C) { C.SetDate("1/1/2050"); }},
        {"largest day", "1/31/2004", [](TPWCalendar& C) { C.SetDay(INT_MAX); }},
        {"smallest day", "1/31/2004", [](TPWCalendar& C) { C.SetDay(INT_MIN); }},
        {"largest month", "1/31/2004", [](TPWCalendar& C) { C.SetMonth(INT_MAX); }},
        {"smallest month", "1/31/2004", [](TPWCalendar& C) { C.SetMonth(INT_MIN); }},
        {"largest year", "1/31/2004", [](TPWCalendar& C) { C.SetYear(INT_MAX); }},
        {"smallest year", "1/31/2004", [](TPWCalendar& C) { C.SetYear(INT_MIN); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Calendar->SetDate(C.Start);
        Changes.clear();
        // The recorder is made inside the loop, so each case counts its boxes from zero.
        TMessageBoxRecorder Boxes;
        C.Set(*Calendar);
        ASSERT_EQ(Boxes.Boxes.size(), 1u);
        EXPECT_EQ(Boxes.Boxes[0].Text, "Invalid date");
        EXPECT_EQ(Boxes.Boxes[0].Caption, "Error");
        EXPECT_EQ(Boxes.Boxes[0].Flags, 16u);
        EXPECT_EQ(Calendar->GetDate(), C.Start);
        EXPECT_TRUE(Changes.empty());
    }
}

// After each setter the bar shows the new month as year*12+month-1, and the change is reported
// once with the new DateValue. The selection is the single date, so GetEndDate equals it.
TEST_F(MonthCalendarOnForm, DaysMonthsAndYearsMoveTheDate) {
    struct TCase {
        const char* Name;
        std::function<void(TPWCalendar&)> Set;
        const char* Expected;
        int Position;
    };
    const TCase Cases[] = {
        {"day", [](TPWCalendar& C) { C.SetDay(20); }, "5/20/2004", 2004 * 12 + 4},
        {"month", [](TPWCalendar& C) { C.SetMonth(9); }, "9/12/2004", 2004 * 12 + 8},
        {"year", [](TPWCalendar& C) { C.SetYear(2010); }, "5/12/2010", 2010 * 12 + 4},
        {"date", [](TPWCalendar& C) { C.SetDate("1/3/1990"); }, "1/3/1990", 1990 * 12},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Calendar->SetDate("5/12/2004");
        Changes.clear();
        C.Set(*Calendar);
        EXPECT_EQ(Calendar->GetDate(), C.Expected);
        EXPECT_EQ(Calendar->VertScrollBar()->Position(), C.Position);
        ASSERT_EQ(Changes.size(), 1u);
        EXPECT_EQ(Changes[0], Calendar->DateValue());
        EXPECT_EQ(Selected().size(), 1u);
        EXPECT_EQ(Calendar->GetEndDate(), Calendar->DateValue());
    }
    // Setting each part to its current value reports nothing.
    Changes.clear();
    Calendar->SetDay(Calendar->Day());
    Calendar->SetMonth(Calendar->Month());
    Calendar->SetYear(Calendar->Year());
    EXPECT_TRUE(Changes.empty()) << "an unchanged value changes nothing";
}

// From 3/31/2005 PageUp gives 2/28, and Ctrl+PageDown from the leap day gives 28 February 2005.
// Each key reports one change.
TEST_F(MonthCalendarOnForm, ScrollingKeepsTheDayWithinTheMonth) {
    struct TCase {
        const char* Start;
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"1/31/2004", Qt::Key_PageDown, Qt::NoModifier, "2/29/2004"},
        {"1/31/2005", Qt::Key_PageDown, Qt::NoModifier, "2/28/2005"},
        {"3/31/2005", Qt::Key_PageUp, Qt::NoModifier, "2/28/2005"},
        {"2/29/2004", Qt::Key_PageDown, Qt::ControlModifier, "2/28/2005"},
        {"5/12/2004", Qt::Key_PageUp, Qt::ControlModifier, "5/12/2003"},
        {"2/28/2005", Qt::Key_PageUp, Qt::NoModifier, "1/28/2005"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Start);
        Calendar->SetDate(C.Start);
        Changes.clear();
        Key(C.Key, C.Mods);
        EXPECT_EQ(Calendar->GetDate(), C.Expected);
        ASSERT_EQ(Changes.size(), 1u);
        EXPECT_EQ(Changes.back(), Calendar->DateValue());
        EXPECT_EQ(Selected().size(), 1u);
    }
    // The grid still holds the focus after the page keys.
    EXPECT_TRUE(Calendar->StringGrid()->Focused());
    // The scroll bar ends the months.
    Calendar->SetDate("12/15/2049");
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Calendar->GetDate(), "12/15/2049");
}

TEST_F(MonthCalendarOnForm, ArrowsHomeAndEndMoveTheFocus) {
    // May 2004, week from Sunday: 1 is at (6, 1), 31 at (1, 6).
    struct TCase {
        const char* Start;
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Expected;
    };
    // Day 3 is at (1,2), so Home goes to 2 at (0,2). Day 4 at (2,2) has the empty (2,1) above it,
    // and 23 at (0,5) goes down to 30.
    const TCase Cases[] = {
        {"5/12/2004", Qt::Key_Right, Qt::NoModifier, "5/13/2004"},
        {"5/12/2004", Qt::Key_Left, Qt::NoModifier, "5/11/2004"},
        {"5/12/2004", Qt::Key_Up, Qt::NoModifier, "5/5/2004"},
        {"5/12/2004", Qt::Key_Down, Qt::NoModifier, "5/19/2004"},
        {"5/12/2004", Qt::Key_Home, Qt::NoModifier, "5/9/2004"},
        {"5/12/2004", Qt::Key_End, Qt::NoModifier, "5/15/2004"},
        {"5/12/2004", Qt::Key_Home, Qt::ControlModifier, "5/1/2004"},
        {"5/12/2004", Qt::Key_End, Qt::ControlModifier, "5/31/2004"},
        {"5/15/2004", Qt::Key_Right, Qt::NoModifier, "5/15/2004"}, // column 6
        {"5/1/2004", Qt::Key_Left, Qt::NoModifier, "5/1/2004"},    // empty neighbour
        {"5/4/2004", Qt::Key_Up, Qt::NoModifier, "5/4/2004"},      // nothing above
        {"5/25/2004", Qt::Key_Down, Qt::NoModifier, "5/25/2004"},  // nothing below
        {"5/23/2004", Qt::Key_Down, Qt::NoModifier, "5/30/2004"},
        {"5/2/2004", Qt::Key_Home, Qt::NoModifier, "5/2/2004"},
        {"5/30/2004", Qt::Key_End, Qt::NoModifier, "5/31/2004"},
        {"5/3/2004", Qt::Key_Home, Qt::NoModifier, "5/2/2004"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Start) + " key " + std::to_string(C.Key));
        Calendar->SetDate(C.Start);
        Key(C.Key, C.Mods);
        EXPECT_EQ(Calendar->GetDate(), C.Expected);
        EXPECT_EQ(Selected(), (std::set<TCell>{CellOfDay(Calendar->Day())}));
    }
}

// Four Shift+Right fill row 3 to column 6 and the fifth is refused. Shift+Down then adds all of
// row 4.
TEST_F(MonthCalendarOnForm, ShiftArrowsStretchTheSelectionAndKeepTheDate) {
    Calendar->SetMultiSelect(true);
    Calendar->SetDate("5/12/2004"); // (3, 3)
    for (int I = 0; I < 5; ++I) Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetDate(), "5/12/2004");
    EXPECT_EQ(Selected(), (std::set<TCell>{{3, 3}, {4, 3}, {5, 3}, {6, 3}}));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    std::set<TCell> Expected;
    for (int C = 3; C < 7; ++C) Expected.insert({C, 3});
    for (int C = 0; C < 7; ++C) Expected.insert({C, 4});
    EXPECT_EQ(Selected(), Expected);
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 12));
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 22));

    std::vector<int> Walked;
    TDateTime D = 0;
    for (bool More = Calendar->GetFirstSelectedDate(D); More;
         More = Calendar->GetNextSelectedDate(D)) {
        int Y, M, Dd;
        TPWCalendar::DecodeDate(D, Y, M, Dd);
        Walked.push_back(Dd);
    }
    EXPECT_EQ(Walked, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));

    // Shift+Home takes the end back to 16 in column 0, and Shift+End takes it to 22 in column 6.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 16));
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 22));
    Calendar->ClearSelection();
    EXPECT_EQ(Calendar->GetEndDate(), 0.0);
    EXPECT_EQ(Calendar->GetStartDate(), 0.0);
    EXPECT_FALSE(Calendar->GetFirstSelectedDate(D));
}

TEST_F(MonthCalendarOnForm, ClickingADayTakesItsDate) {
    Calendar->SetDate("5/12/2004");
    Changes.clear();
    const TCell Day20 = CellOfDay(20);
    ClickAt(GridWidget(), CenterOf(Day20.first, Day20.second));
    EXPECT_EQ(Calendar->GetDate(), "5/20/2004");
    EXPECT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Selected(), (std::set<TCell>{Day20}));
    // An empty cell, a heading without HeadingSelect and the right button do nothing.
    ClickAt(GridWidget(), CenterOf(0, 1));
    ClickAt(GridWidget(), CenterOf(2, 0));
    const TCell Day5 = CellOfDay(5);
    SendMouse(GridWidget(), QEvent::MouseButtonPress, CenterOf(Day5.first, Day5.second),
              Qt::RightButton);
    SendMouse(GridWidget(), QEvent::MouseButtonRelease, CenterOf(Day5.first, Day5.second),
              Qt::RightButton);
    EXPECT_EQ(Calendar->GetDate(), "5/20/2004");
    EXPECT_EQ(Selected(), (std::set<TCell>{Day20}));
}

// While the calendar is disabled, a click, an arrow and PageDown change nothing and report
// nothing. Once it is enabled again, a click works.
TEST_F(MonthCalendarOnForm, ADisabledCalendarKeepsItsDate) {
    Calendar->SetDate("5/12/2004");
    Calendar->SetFocus();
    Changes.clear();
    Calendar->SetEnabled(false);
    const TCell Day20 = CellOfDay(20);
    ClickAt(GridWidget(), CenterOf(Day20.first, Day20.second));
    Key(Qt::Key_Right);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Calendar->GetDate(), "5/12/2004");
    EXPECT_TRUE(Changes.empty());
    Calendar->SetEnabled(true);
    ClickAt(GridWidget(), CenterOf(Day20.first, Day20.second));
    EXPECT_EQ(Calendar->GetDate(), "5/20/2004");

    // Disabled in the middle of a drag: the drag ends with it, and a later
    // move without the button stretches nothing.
    Calendar->SetMultiSelect(true);
    const TCell Day4 = CellOfDay(4), Day9 = CellOfDay(9);
    // The press picks day 4 while the calendar is still enabled.
    SendMouse(GridWidget(), QEvent::MouseButtonPress, CenterOf(Day4.first, Day4.second));
    Calendar->SetEnabled(false);
    SendMouse(GridWidget(), QEvent::MouseButtonRelease, CenterOf(Day4.first, Day4.second));
    Calendar->SetEnabled(true);
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(Day9.first, Day9.second), Qt::NoButton);
    EXPECT_EQ(Calendar->GetDate(), "5/4/2004");
    EXPECT_EQ(Selected(), (std::set<TCell>{Day4}));
}

// With both options on, a drag starting on heading 1 selects whole columns 1 to 3, headings and
// filled cells. It passes heading 2 and a day in column 3 on the way. The date and Changes stay as
// they were.
TEST_F(MonthCalendarOnForm, DraggingAcrossHeadingsSelectsWholeColumns) {
    Calendar->SetMultiSelect(true);
    Calendar->SetHeadingSelect(true);
    Calendar->SetDate("5/12/2004");
    Changes.clear();
    SendMouse(GridWidget(), QEvent::MouseButtonPress, CenterOf(1, 0));
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(2, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(3, 2), Qt::NoButton, Qt::LeftButton);
    SendMouse(GridWidget(), QEvent::MouseButtonRelease, CenterOf(3, 0));
    std::set<TCell> Expected;
    for (int C = 1; C <= 3; ++C)
        for (int R = 0; R <= 6; ++R)
            if (!Calendar->StringGrid()->Cells(C, R).empty()) Expected.insert({C, R});
    EXPECT_EQ(Selected(), Expected);
    EXPECT_EQ(Calendar->GetDate(), "5/12/2004");
    EXPECT_TRUE(Changes.empty());
    // The walk gives the days of the three columns, never a heading.
    std::vector<int> Walked;
    TDateTime D = 0;
    for (bool More = Calendar->GetFirstSelectedDate(D); More;
         More = Calendar->GetNextSelectedDate(D))
        Walked.push_back(static_cast<int>(D - EncodeDate(2004, 5, 1)) + 1);
    // The walk runs in date order. Columns 1 to 3 are Monday to Wednesday, giving 3, 4, 5 and each
    // later week, ending at 31 in column 1 of row 6.
    EXPECT_EQ(Walked, (std::vector<int>{3, 4, 5, 10, 11, 12, 17, 18, 19, 24, 25, 26, 31}));
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 3));
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 31));
    // A later move without the button held no longer drags.
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(5, 0));
    EXPECT_EQ(Selected(), Expected);

    // Without HeadingSelect a heading can't be picked.
    Calendar->SetHeadingSelect(false);
    SendMouse(GridWidget(), QEvent::MouseButtonPress, CenterOf(4, 0));
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(6, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(GridWidget(), QEvent::MouseButtonRelease, CenterOf(6, 0));
    EXPECT_EQ(Selected(), Expected);
}

// The press picks day 4 and the move to 9 stretches the run. The move onto heading (0,0) is
// ignored, and the release at 9 keeps 4 to 9, six days.
TEST_F(MonthCalendarOnForm, DraggingOverDaysSelectsTheRunBetween) {
    Calendar->SetMultiSelect(true);
    Calendar->SetDate("5/12/2004");
    const TCell From = CellOfDay(4), To = CellOfDay(9);
    SendMouse(GridWidget(), QEvent::MouseButtonPress, CenterOf(From.first, From.second));
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(To.first, To.second), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(0, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(GridWidget(), QEvent::MouseButtonRelease, CenterOf(To.first, To.second));
    EXPECT_EQ(Calendar->GetDate(), "5/4/2004");
    EXPECT_EQ(Calendar->GetStartDate(), EncodeDate(2004, 5, 4));
    EXPECT_EQ(Calendar->GetEndDate(), EncodeDate(2004, 5, 9));
    EXPECT_EQ(Selected().size(), 6u);

    // Without MultiSelect a press picks one day and a move drags nothing.
    Calendar->SetMultiSelect(false);
    SendMouse(GridWidget(), QEvent::MouseButtonPress, CenterOf(From.first, From.second));
    SendMouse(GridWidget(), QEvent::MouseMove, CenterOf(To.first, To.second), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(GridWidget(), QEvent::MouseButtonRelease, CenterOf(To.first, To.second));
    EXPECT_EQ(Selected(), (std::set<TCell>{From}));
}

// (3,0) is a heading, (0,1) and (6,6) are blank day cells, and (6,1) holds day 1.
TEST_F(MonthCalendarOnForm, CellDatesOfHeadingsAndEmptyCellsAreRefused) {
    for (TCell C : {TCell{3, 0}, TCell{0, 1}, TCell{6, 6}}) {
        try {
            Calendar->GetCellDate(C.first, C.second);
            ADD_FAILURE() << C.first << "," << C.second;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message, "Cell does not contain a date");
        }
        EXPECT_TRUE(Calendar->IsCellEmpty(C.first, C.second));
    }
    EXPECT_FALSE(Calendar->IsCellEmpty(6, 1));
}

// The focus is 12 at (3,3), 13 at (4,3) is selected, and 14 at (5,3) takes mode 3. ProcessMessages
// lets the repaint run before the grid is painted into the picture.
TEST_F(MonthCalendarOnForm, CellsAreDrawnByModeSelectionAndFocus) {
    Calendar->SetMultiSelect(true);
    Calendar->SetDate("5/12/2004"); // focus (3, 3)
    Key(Qt::Key_Right, Qt::ShiftModifier); // (4, 3) selected, not focus
    Calendar->SetCellMode(5, 3, 3);        // lime lines, not selected
    Application->ProcessMessages();
    auto Bmp = Picture();
    TCanvas* C = Bmp->Canvas();
    auto* G = Calendar->StringGrid();
    // The picture has the grid's border around its client area.
    const int Off = (G->Width() - G->ClientWidth()) / 2;
    auto At = [&](int ACol, int ARow) {
        TRect R = G->CellRect(ACol, ARow);
        return Rect(R.Left + Off, R.Top + Off, R.Right + Off, R.Bottom + Off);
    };
    const TRect Sel = At(4, 3), Foc = At(3, 3), Plain = At(5, 3), Head = At(2, 0);
    // The mode-0 pattern: the left half of each 8-pixel run white; inverted
    // (black) on the selected cell; the focus cell framed in black inside.
    EXPECT_EQ(C->Pixels(Sel.Left + 9, Sel.Top + 3), clBlack);
    EXPECT_EQ(C->Pixels(Foc.Left + 9, Foc.Top + 3), clWhite);
    EXPECT_EQ(C->Pixels(Foc.Left, Foc.Top + 12), clBlack);
    EXPECT_EQ(C->Pixels(Foc.Left + 1, Foc.Top + 12), clBlack);
    // Mode 3: lime on the pattern's diagonal, white elsewhere.
    const int PX = Plain.Left + 3, PY = Plain.Top + 2;
    bool SawLime = false;
    for (int X = PX; X < PX + 8; ++X) SawLime |= C->Pixels(X, PY) == clLime;
    EXPECT_TRUE(SawLime);
    EXPECT_EQ(Calendar->GetCellMode(5, 3), 3);
    // Headings: button face, framed in black one pixel outside.
    EXPECT_EQ(C->Pixels(Head.Left + 1, Head.Top + 1), ColorToRGB(clBtnFace));
    EXPECT_EQ(C->Pixels(Head.Left - 1, Head.Top + 5), clBlack);
    EXPECT_EQ(C->Pixels(Head.Left + 5, Head.Bottom), clBlack);
}


// The caption is rebuilt with this format on each later date change, so November shows "Nov 04".
TEST_F(MonthCalendarOnForm, TheCaptionFollowsTheDateFormat) {
    Calendar->SetDateFormat("mmm yy");
    EXPECT_EQ(Calendar->Label()->Caption(), "May 04");
    Calendar->SetMonth(11);
    EXPECT_EQ(Calendar->Label()->Caption(), "Nov 04");
}

// Day 1 at (6,1) has a heading above it, which only HeadingSelect lets the focus reach. The
// focused heading then selects column 6: itself and days 1, 8, 15, 22 and 29, since (6,6) is
// empty.
TEST_F(MonthCalendarOnForm, UpReachesTheHeadingsOnlyWithHeadingSelect) {
    Calendar->SetDate("5/1/2004"); // (6, 1)
    Key(Qt::Key_Up);
    EXPECT_EQ(Calendar->FocusRow(), 1);
    Calendar->SetHeadingSelect(true);
    Key(Qt::Key_Up);
    EXPECT_EQ(Calendar->FocusRow(), 0);
    EXPECT_EQ(Calendar->FocusCol(), 6);
    EXPECT_EQ(Calendar->GetDate(), "5/1/2004");
    // A focused heading selects its column; Shift+Down leaves it so.
    const std::set<TCell> Column{{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}};
    EXPECT_EQ(Selected(), Column);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Column);
    // A press on a heading focuses it and keeps the date.
    Calendar->SetDate("5/20/2004");
    ClickAt(GridWidget(), CenterOf(5, 0));
    EXPECT_EQ(Calendar->FocusRow(), 0);
    EXPECT_EQ(Calendar->GetDate(), "5/20/2004");
}

// A calendar created under each format finds today without showing a box.
TEST_F(MonthCalendarOnForm, TodayShowsUnderEveryDateFormat) {
    struct TCase {
        const char* Format;
        char Separator;
    };
    const TCase Cases[] = {{"M/d/yyyy", '/'}, {"d/M/yyyy", '/'}, {"yyyy/mm/dd", '/'},
                           {"dd.MM.yyyy", '.'}, {"yyyy-MM-dd", '-'}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Format);
        FormatSettings().ShortDateFormat = C.Format;
        FormatSettings().DateSeparator = C.Separator;
        TMessageBoxRecorder Boxes;
        TPWCalendar Fresh(Form.get());
        EXPECT_TRUE(Boxes.Boxes.empty());
        EXPECT_EQ(Fresh.DateValue(), EncodeDate(2004, 5, 12));
        EXPECT_EQ(Fresh.Month(), 5);
        EXPECT_EQ(Fresh.Day(), 12);
        // Written in the calendar's own form whatever the date format.
        EXPECT_EQ(Fresh.GetDate(), "5/12/2004");
    }
}

// A form storage keeps the calendar's date in an INI file; the form opened
// again under another date format or separator shows the stored date,
// without an "Invalid date" box, at both ends of the calendar's months too.
TEST_F(MonthCalendarOnForm, AStoredDateComesBackUnderAnotherDateFormat) {
    struct TSettings {
        const char* Format;
        char Separator;
    };
    const TSettings Settings[] = {{"M/d/yyyy", '/'},   {"yyyy/mm/dd", '/'}, {"dd/MM/yyyy", '/'},
                                  {"dd.MM.yyyy", '.'}, {"yyyy-mm-dd", '-'}};
    struct TDate {
        TDateTime Date;
        const char* Stored;
    };
    const TDate Dates[] = {{EncodeDate(2010, 1, 5), "1/5/2010"},
                           {EncodeDate(1990, 1, 1), "1/1/1990"},
                           {EncodeDate(2049, 12, 31), "12/31/2049"}};
    // mkdtemp replaces the X's in place, so Folder then holds the path of the new directory.
    char Folder[] = "/tmp/calendar-store-XXXXXX";
    ASSERT_NE(mkdtemp(Folder), nullptr);
    // Removed however the test ends.
    const std::unique_ptr<char, void (*)(char*)> Removal(
        Folder, [](char* Path) { std::filesystem::remove_all(Path); });
    const AnsiString IniName = AnsiString(Folder) + "/calendar.ini";
    const auto Use = [](const TSettings& S) {
        FormatSettings().ShortDateFormat = S.Format;
        FormatSettings().DateSeparator = S.Separator;
    };
    // A form with the calendar "Cal" whose date its form storage keeps.
    const auto StoringForm = [&] {
        auto Stored = std::make_unique<TForm>(nullptr);
        Stored->SetBounds(0, 0, 300, 260);
        auto* Cal = new TPWCalendar(Stored.get());
        Cal->SetName("Cal");
        Cal->SetParent(Stored.get());
        auto* Storage = new formstore::TFormStorage(Stored.get());
        Storage->SetName("FormStorage");
        Storage->Loading();
        Storage->SetUseRegistry(false);
        Storage->SetIniFileName(IniName);
        Storage->SetIniSection("Calendar");
        Storage->StoredProps()->Add("Cal.Date");
        Storage->Loaded();
        return Stored;
    };
    const auto CalendarOf = [](TForm& F) { return dynamic_cast<TPWCalendar*>(F.FindComponent("Cal")); };
    // Every pair of formats is crossed with each date, 5*5*3 = 75 rounds. The dates include the
    // bar's first and last days, 1/1/1990 and 12/31/2049.
    for (const TSettings& Storing : Settings)
        for (const TSettings& Restoring : Settings)
            for (const TDate& D : Dates) {
                SCOPED_TRACE(AnsiString(Storing.Format) + " then " + Restoring.Format + ", " +
                             D.Stored);
                Use(Storing);
                TMessageBoxRecorder Boxes;
                {
                    auto First = StoringForm();
                    First->Show();
                    // DateToStr writes the date in the storing format, which is also the format
                    // SetDate reads it with.
                    CalendarOf(*First)->SetDate(DateToStr(D.Date));
                    ASSERT_EQ(CalendarOf(*First)->DateValue(), D.Date);
                    First->Close();
                }
                // The first form is gone by the closing brace, before the INI file is read. The
                // expected "Cal_Date=" line holds the date in m/d/yyyy form, whatever format was
                // in use.
                std::ifstream In(IniName);
                const std::string Ini{std::istreambuf_iterator<char>(In),
                                      std::istreambuf_iterator<char>()};
                EXPECT_NE(Ini.find(std::string("Cal_Date=") + D.Stored + "\n"), std::string::npos)
                    << Ini;

                Use(Restoring);
                auto Second = StoringForm();
                Second->Show();
                // The streamed message reads Boxes[0] only when a box exists.
                EXPECT_TRUE(Boxes.Boxes.empty())
                    << (Boxes.Boxes.empty() ? AnsiString() : Boxes.Boxes[0].Text);
                EXPECT_EQ(CalendarOf(*Second)->DateValue(), D.Date);
                EXPECT_EQ(CalendarOf(*Second)->GetDate(), D.Stored);
                Second->Close();
            }
}


// A date change whose handler raises is reported to the application's
// error display, whether the day was picked with the mouse or a key.
TEST_F(MonthCalendarOnForm, ARaisingDateChangeIsReportedForAPressAsForAKey) {
    std::vector<AnsiString> Errors;
    // Both handlers are cleared at the end because Application outlives the test.
    Application->OnException = [&](TObject*, const Exception& E) { Errors.push_back(E.Message); };
    Calendar->OnDateChange = [](TObject*, TDateTime) { throw Exception("No bookings that day"); };
    const auto [Col, Row] = CellOfDay(20);
    ClickAt(GridWidget(), CenterOf(Col, Row));
    EXPECT_EQ(Errors.size(), 1u) << "a press on a day";
    Key(Qt::Key_Right);
    EXPECT_EQ(Errors.size(), 2u) << "an arrow key";
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Errors.size(), 3u) << "Page Down";
    for (const AnsiString& E : Errors)
        EXPECT_EQ(E, "No bookings that day");
    Calendar->OnDateChange = nullptr;
    Application->OnException = nullptr;
}

// A SetMonth that changes the month moves the scroll bar and gives the grid the focus. A SetDay
// within the month leaves the focus on the edit.
TEST_F(MonthCalendarOnForm, AMonthChangeFocusesTheDayGrid) {
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(250, 10, 80, 20);
    Edit->SetFocus();
    ASSERT_FALSE(Calendar->Focused());
    Calendar->SetMonth(8);
    EXPECT_TRUE(Calendar->Focused());
    Edit->SetFocus();
    Calendar->SetDay(3); // same month: the scroll bar does not move
    EXPECT_FALSE(Calendar->Focused());
}


// The published properties are checked through run-time type information. Each name must have a
// TPropInfo, and declared defaults are compared: StartOfWeek, MultiSelect and HeadingSelect are 0,
// and TabStop is 1.
TEST_F(MonthCalendarOnForm, ThePublishedPropertiesAndTheirDefaults) {
    struct TCase {
        const char* Name;
        std::int64_t Default; // NoDefault where none is declared
    };
    const TCase Cases[] = {
        {"Date", NoDefault},       {"Day", NoDefault},        {"Month", NoDefault},
        {"Year", NoDefault},       {"DateFormat", NoDefault}, {"StartOfWeek", 0},
        {"MultiSelect", 0},        {"HeadingSelect", 0},      {"TabStop", 1},
        {"TabOrder", NoDefault},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPropInfo* P = GetPropInfo(Calendar, C.Name);
        ASSERT_NE(P, nullptr);
        if (C.Default != NoDefault) EXPECT_EQ(P->Default, C.Default);
    }
    // GetClass finds the class by name, so TPWCalendar is registered.
    EXPECT_NE(GetClass("TPWCalendar"), nullptr);
    // The tab stop is the day grid's.
    Calendar->SetTabStop(false);
    EXPECT_FALSE(Calendar->StringGrid()->TabStop());
    // The Date property reads and writes the same m/d/yyyy text as GetDate and SetDate, so
    // "7/4/2005" sets July 2005.
    EXPECT_EQ(GetStrProp(Calendar, GetPropInfo(Calendar, "Date")), "5/12/2004");
    SetStrProp(Calendar, GetPropInfo(Calendar, "Date"), "7/4/2005");
    EXPECT_EQ(Calendar->Year(), 2005);
    EXPECT_EQ(Calendar->Month(), 7);
}


} // namespace
