// The grid's side of its drop-downs: making the shared list and its form,
// what the list grid is set to, whether a drop-down is open, closing it,
// the value picked in a calendar, and where a drop-down form goes.
#include "DropDownFixture.h"
#include "grid/model/GridTypes.h"
#include "grid/view/DateTimeDropDownCalendar.h"
#include "grid/view/DropDownForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <functional>
#include <string>
#include <vector>
#include "GridEditFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include <QApplication>
#include <QMouseEvent>

using namespace grid;

namespace {

using namespace grid;

// Fixture for the grid's own drop-down handling, built on DropDownFixture, which supplies Grid,
// Form, GoTo, Key and GiveColumnList. CalendarColumn and Open set up and read a calendar in column
// 2, and CountRollUps records every roll-up event into RolledUp.
class DropDownManage : public DropDownFixture {
protected:
    // Column 2 drops down a calendar of the given kind.
    void CalendarColumn(TgxDateTimeDisplay Display, TgxButtonType Button) {
        // The definition gets Form as its constructor argument and is not deleted here. The grid
        // is handed this definition and later shows its own instance of it, which Open() reads
        // back.
        auto* Def = new TgxCalendarDateTimeDef(Form);
        Def->SetDateTimeDisplay(Display);
        Grid->SetDateTimeDef(Def);
        Grid->GetCol(2)->SetButtonType(Button);
    }
    // The calendar the grid opened for its current cell.
    TgxCalendarDateTimeDef* Open() {
        // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
        // returning void. A failed cast is still recorded, and the null is returned to the caller.
        auto* Shown = dynamic_cast<TgxCalendarDateTimeDef*>(Grid->DateTimeInstance());
        EXPECT_NE(Shown, nullptr);
        return Shown;
    }
    // One log for both kinds of drop-down. A closed list adds its data column as a positive number
    // and a closed calendar adds it negated. For example, {2} means the list in column 2 closed,
    // and {-2} means the calendar in column 2 closed.
    std::vector<int> RolledUp;
    void CountRollUps() {
        Grid->OnComboRollUp = [this](TObject*, TgxComboGrid*, int C, int) {
            RolledUp.push_back(C);
        };
        Grid->OnDateTimeRollUp = [this](TObject*, TgxDateTimeDefComponent*, int C,
                                        const Variant&) { RolledUp.push_back(-C); };
    }
};

// Before anything is opened, every "visible" query reads false. The close calls must then neither
// raise a roll-up nor make the shared list as a side effect, which is what the second ComboCreated
// check catches.
TEST_F(DropDownManage, NothingIsMadeOrOpenOnAFreshGrid) {
    CountRollUps();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->DropDownVisible());
    EXPECT_FALSE(Grid->ComboCreated());
    Grid->CheckDropDownOff(false);
    // TurnComboOff and TurnDateTimeOff return whether they actually closed something, so with
    // nothing open both return false.
    EXPECT_FALSE(Grid->TurnComboOff(false, true));
    EXPECT_FALSE(Grid->TurnDateTimeOff(false, true));
    EXPECT_TRUE(RolledUp.empty());
    EXPECT_FALSE(Grid->ComboCreated());
}

// A TgxBaseGrid cannot make a list. Both GetCombo and CreateComboGrid must throw
// EInvalidGridOperation, naming the method and the grid. Any other exception type escapes the
// catch, and gtest reports it as a failure.
TEST_F(DropDownManage, TheBaseGridHasNoListToMake) {
    grid::TgxBaseGrid Bare(Form);
    Bare.SetName("Bare1");
    struct Case {
        const char* Method;
        std::function<void()> Call;
    };
    for (const Case& K : {Case{"CreateCombo", [&] { Bare.GetCombo(); }},
                          Case{"CreateComboGrid", [&] { Bare.CreateComboGrid(); }}}) {
        try {
            K.Call();
            // Reached only when the call returned normally, which is itself the failure being
            // tested for.
            ADD_FAILURE() << "a base grid made a list through " << K.Method;
        } catch (const EInvalidGridOperation& E) {
            const std::string Text = E.what();
            // The message text is matched word for word, including its doubled "not", so any
            // rewording of the thrown text breaks this check.
            EXPECT_NE(Text.find(std::string("Cannot create combo box. Method ") + K.Method +
                                " has not been not implemented in derived class"),
                      std::string::npos)
                << Text;
            // The grid's name, set on the line after construction, must appear in the message so
            // the failing grid can be identified.
            EXPECT_NE(Text.find("Bare1"), std::string::npos) << Text;
        }
    }
    // The failed attempts must leave the grid reporting no list made.
    EXPECT_FALSE(Bare.ComboCreated());
}

// The grid's looks are set before GetCombo first makes the list. The list must then carry those
// looks together with the fixed list-box settings checked below.
TEST_F(DropDownManage, TheSharedListTakesTheGridsLooksAndListSettings) {
    Grid->SetColor(clYellow);
    Grid->Font()->SetSize(13);
    Grid->SetSelectionColor(clRed);
    Grid->SetEditColor(clLime);
    Grid->SetDefaultButtonWidth(19);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    EXPECT_TRUE(Grid->ComboCreated());
    EXPECT_EQ(List->Color(), clYellow);
    EXPECT_EQ(List->Font()->Size(), 13);
    EXPECT_EQ(List->SelectionColor(), clRed);
    EXPECT_EQ(List->EditColor(), clLime);
    EXPECT_EQ(List->DefaultButtonWidth(), 19);
    EXPECT_EQ(List->DefaultRowHeight(), Grid->DropDownRowHeight());
    // Here the drop-down row height is 14, and the list's default row height follows it.
    EXPECT_EQ(Grid->DropDownRowHeight(), 14);
    EXPECT_EQ(List->GetGridColCount(), 1);
    EXPECT_EQ(List->RowChangedIndicator(), riAutoReset);
    EXPECT_FALSE(List->GetHeadingOn());
    EXPECT_FALSE(List->GetRowBarOn());
    EXPECT_EQ(List->GridScrollBars(), ssVertical);
    EXPECT_FALSE(List->TabStop());
    EXPECT_TRUE(List->ThumbTracking());
    EXPECT_EQ(List->RowSelectMode(), rsSingle);
    EXPECT_EQ(List->ColSelectMode(), csNone);
    EXPECT_EQ(List->GridMode(), gmListBox);
    EXPECT_FALSE(List->RowMoving());
    EXPECT_FALSE(List->ColMoving());
    EXPECT_TRUE(List->AlwaysShowEditor());
    EXPECT_FALSE(List->AlwaysShowFocus());
    EXPECT_EQ(List->FocusBorder(), fbDot);
    EXPECT_EQ(List->ResizeCols(), rcNone);
    EXPECT_EQ(List->ResizeRows(), rrNone);
    EXPECT_TRUE(List->Visible());
    // Its form waits hidden and disabled, at the grid's left, in its font.
    TgxDropDownForm* Drop = Grid->GetComboForm();
    EXPECT_FALSE(Drop->Visible());
    EXPECT_FALSE(Drop->Enabled());
    EXPECT_EQ(Drop->Left(), Grid->Left());
    EXPECT_EQ(Drop->Font()->Size(), 13);
    EXPECT_FALSE(Grid->ComboVisible());
}

// A list opened with Alt+Down closes on the first CheckDropDownOff and raises exactly one roll-up
// for column 2. A second close adds nothing. Likewise TurnComboOff returns true only for the call
// that actually closes the list.
TEST_F(DropDownManage, AnOpenListClosesOnceWithOneRollUp) {
    CountRollUps();
    GiveColumnList(2, {"one", "two"});
    GoTo(2, 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_TRUE(Grid->DropDownVisible());
    Grid->CheckDropDownOff(false);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(RolledUp, std::vector<int>{2});
    Grid->CheckDropDownOff(false);
    EXPECT_EQ(RolledUp, std::vector<int>{2});
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_TRUE(Grid->TurnComboOff(false, true));
    EXPECT_FALSE(Grid->TurnComboOff(false, true));
    EXPECT_FALSE(Grid->ComboVisible());
}

// Each case gives a starting position and a form size, and PositionDropDownForm rewrites the
// position in place. A form that fits stays put. One starting 50 pixels from the right edge with
// width 200 is pulled back to W-200. One wider than the area goes to Work.Left. One below the
// bottom flips above the cell, moved up by the row height and form height less the line width. One
// taller than the area goes to Work.Top.
TEST_F(DropDownManage, DropDownFormsStayInTheWorkArea) {
    const TRect Work = Screen->WorkAreaRect();
    const int W = Work.Right - Work.Left;
    const int H = Work.Bottom - Work.Top;
    const int RowHeight = Grid->RowHeights(2);
    const int Line = Grid->VertLineWidth();
    struct Case {
        TPoint Pos, Size, Expected;
    };
    // Each case is taken by value, so the loop body cannot alter the table.
    for (const Case K : {
             Case{Point(100, 100), Point(200, 150), Point(100, 100)},
             Case{Point(W - 50, 100), Point(200, 150), Point(W - 200, 100)},
             Case{Point(W - 50, 100), Point(W + 300, 150), Point(Work.Left, 100)},
             Case{Point(100, H - 40), Point(200, 150),
                  Point(100, H - 40 + Line - RowHeight - 150)},
             Case{Point(100, 60), Point(200, H), Point(100, Work.Top)},
         }) {
        TPoint Pos = K.Pos;
        Grid->PositionDropDownForm(2, 2, K.Size, Pos);
        EXPECT_EQ(Pos.X, K.Expected.X) << K.Pos.X << "," << K.Pos.Y;
        EXPECT_EQ(Pos.Y, K.Expected.Y) << K.Pos.X << "," << K.Pos.Y;
    }
    // A popup form ignores its starting position and is centred. With integer division, a work
    // area 1920 wide would give X = (1920-301)/2 = 809.
    TPoint Pos = Point(5, 5);
    Grid->PositionPopupForm(2, 2, Point(301, 201), Pos);
    EXPECT_EQ(Pos.X, (W - 301) / 2);
    EXPECT_EQ(Pos.Y, (H - 201) / 2);
}

// With the calendar open on cell (2,1), each case changes the shown definition's display kind and
// value and then asks the grid for the value it would store. A date becomes text in the grid's
// EditDateFormat. A date-time whose time part is only milliseconds gives the same date text. A
// value that is not a date passes through unchanged.
TEST_F(DropDownManage, PickedDateTimesBecomeTextInTheGridsFormats) {
    Grid->SetStoreData(true);
    CalendarColumn(dtDate, btDateTimeDropDown);
    GoTo(2, 1);
    Grid->DisplayDateTime(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxCalendarDateTimeDef* Def = Open();
    const TDateTime Day = EncodeDate(2024, 3, 7);
    const AnsiString Date = FormatDateTime(Grid->EditDateFormat(), Day);
    struct Case {
        TgxDateTimeDisplay Display;
        Variant Picked;
        AnsiString Expected;
    };
    // There are 86,400,000 milliseconds in a day, so adding 5/86400000 adds five milliseconds to
    // midnight.
    const TDateTime Millis = Day + 5.0 / 86400000.0;
    for (const Case& K : {Case{dtDate, Variant(TDateTime(Day)), Date},
                          Case{dtDateTime, Variant(TDateTime(Millis)), Date},
                          Case{dtDate, Variant(AnsiString("as typed")), "as typed"}}) {
        Def->SetDateTimeDisplay(K.Display);
        Def->SetDateTime(K.Picked);
        Variant Value;
        Grid->GetDateTimeValue(2, 1, Value);
        EXPECT_EQ(Value.AsString(), K.Expected) << int(K.Display);
    }
    // The years are always written in four digits.
    EXPECT_NE(Date.find("2024"), AnsiString::npos) << Date;
    // The application has the last word on the value.
    Grid->OnDateTimeGetValue = [](TObject*, TgxDateTimeDefComponent*, int, int, Variant& V) {
        // OnDateTimeGetValue runs after the conversion above and replaces whatever it produced.
        V = Variant(AnsiString("changed"));
    };
    Variant Value;
    Grid->GetDateTimeValue(2, 1, Value);
    EXPECT_EQ(Value.AsString(), "changed");
    // Closes the calendar opened at the start so the test ends with no drop-down open.
    Grid->CheckDropDownOff(false);
}

// A real click in the middle of the day's box picks the day. It closes the calendar, writes the
// day to the cell in EditDateFormat, raises one calendar roll-up for column 2, and leaves the
// focus with the grid or its editor.
TEST_F(DropDownManage, APickedDayGoesIntoTheCellAndClosesTheCalendar) {
    CountRollUps();
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    CalendarColumn(dtDate, btDateTimeDropDown);
    GoTo(2, 1);
    Grid->DisplayDateTime(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxCalendarDateTimeDef* Def = Open();
    const TDateTime Day = EncodeDate(2024, 3, 7);
    // The calendar is first moved to the day so that DayRect can give that day's box on screen.
    Def->Calendar()->SetDate(Day);
    QApplication::processEvents();
    const TRect Box = Def->Calendar()->DayRect(Day);
    // The midpoint of the box, so the click lands inside the day cell rather than on its border.
    ClickAt(Def->Calendar()->Widget(), QPoint((Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), FormatDateTime(Grid->EditDateFormat(), Day));
    EXPECT_EQ(RolledUp, std::vector<int>{-2});
    EXPECT_TRUE(Grid->Focused() || Editor()->Focused());
}

// Escape cancels the pick. The calendar closes and the roll-up is still raised once, but the cell
// keeps its earlier text.
TEST_F(DropDownManage, ACancelledCalendarLeavesTheCellAsItWas) {
    CountRollUps();
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    Grid->SetCellValue(2, 1, Variant(AnsiString("kept")));
    CalendarColumn(dtDate, btDateTimeDropDown);
    GoTo(2, 1);
    Grid->DisplayDateTime(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxCalendarDateTimeDef* Def = Open();
    Def->Calendar()->SetDate(EncodeDate(2024, 3, 7));
    QApplication::processEvents();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "kept");
    EXPECT_EQ(RolledUp, std::vector<int>{-2});
    EXPECT_TRUE(Grid->Focused() || Editor()->Focused());
}

// An empty Variant handed to DateTimeSelect closes the calendar without writing anything, so the
// earlier "kept" text stays.
TEST_F(DropDownManage, AnEmptyPickOnlyClosesTheCalendar) {
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    Grid->SetCellValue(2, 1, Variant(AnsiString("kept")));
    CalendarColumn(dtDate, btDateTimeDropDown);
    GoTo(2, 1);
    Grid->DisplayDateTime(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxCalendarDateTimeDef* Def = Open();
    Def->SetDateTime(Variant());
    Grid->DateTimeSelect(nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "kept");
}

// OnDateTimeGetValue answers with a boolean, which the grid refuses by throwing
// EInvalidGridOperation. By the time of the throw the calendar has already closed and its roll-up
// has fired, while the cell and focus are as after a cancel.
TEST_F(DropDownManage, AValueOfTheWrongKindIsRefusedAfterTheCalendarCloses) {
    CountRollUps();
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEdit);
    Grid->SetCellValue(2, 1, Variant(AnsiString("kept")));
    CalendarColumn(dtDate, btDateTimeDropDown);
    Grid->OnDateTimeGetValue = [](TObject*, TgxDateTimeDefComponent*, int, int, Variant& V) {
        V = Variant(true);
    };
    GoTo(2, 1);
    Grid->DisplayDateTime(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    QApplication::processEvents();
    Open()->SetDateTime(Variant(EncodeDate(2024, 3, 7)));
    EXPECT_THROW(Grid->DateTimeSelect(nullptr), EInvalidGridOperation);
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(CurrentText(), "kept");
    EXPECT_EQ(RolledUp, std::vector<int>{-2});
    EXPECT_TRUE(Grid->Focused() || Editor()->Focused());
}

// Times are written with the system's LongTimeFormat and AM/PM strings, which this test changes
// and then restores from Saved.
TEST_F(DropDownManage, TimesFollowTheSystemTimeFormat) {
    Grid->SetStoreData(true);
    CalendarColumn(dtTime, btDateTimeDropDown);
    GoTo(2, 1);
    Grid->DisplayDateTime(2, 1);
    ASSERT_TRUE(Grid->DateTimeVisible());
    TgxCalendarDateTimeDef* Def = Open();
    // IsDateTimeHandle tells the calendar's window handle apart from others, here the grid's own.
    EXPECT_TRUE(Grid->IsDateTimeHandle(Def->Calendar()->Handle()));
    EXPECT_FALSE(Grid->IsDateTimeHandle(Grid->Handle()));
    const TDateTime At = EncodeDate(2024, 3, 7) + EncodeTime(7, 5, 9, 0);
    const AnsiString Date = FormatDateTime(Grid->EditDateFormat(), At);
    const TFormatSettings Saved = FormatSettings();
    struct Case {
        const char* TimeFormat;
        const char* AM;
        TgxDateTimeDisplay Display;
        AnsiString Expected;
    };
    // A system without AM and PM leaves the marker out of the time.
    for (const Case& K : {Case{"h:nn:ss AMPM", "", dtTime, "7:05:09"},
                          Case{"hh:nn:ss", "", dtDateTime, Date + " 07:05:09"},
                          Case{"h:nn:ss AMPM", "AM", dtTime, "7:05:09 AM"}}) {
        FormatSettings().LongTimeFormat = K.TimeFormat;
        FormatSettings().TimeAMString = K.AM;
        // The PM string is emptied together with the AM string, so both markers are absent in the
        // same cases.
        FormatSettings().TimePMString = *K.AM ? "PM" : "";
        Def->SetDateTimeDisplay(K.Display);
        Def->SetDateTime(Variant(At));
        Variant Value;
        Grid->GetDateTimeValue(2, 1, Value);
        EXPECT_EQ(Value.AsString(), K.Expected) << K.TimeFormat << " " << int(K.Display);
    }
    // Restored only after the EXPECTs, which do not abort, so the changed settings never leak into
    // later tests through this path.
    FormatSettings() = Saved;
    Grid->CheckDropDownOff(false);
}

// OnComboInit fires when a list is set up for a cell. Reopening in the same cell does not fire it
// again, but leaving the cell and coming back does, so the count goes from 1 to 2.
TEST_F(DropDownManage, AListIsSetUpOncePerCell) {
    int Inits = 0;
    Grid->OnComboInit = [&Inits](TObject*, TgxComboGrid*, int, int) { ++Inits; };
    GiveColumnList(2, {"one", "two"});
    GiveColumnList(3, {"three"});
    GoTo(2, 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Grid->CheckDropDownOff(false);
    Key(Qt::Key_Down, Qt::AltModifier);
    Grid->CheckDropDownOff(false);
    EXPECT_EQ(Inits, 1);
    // Set up once per cell: leaving the cell and coming back sets it up
    // afresh.
    GoTo(3, 1);
    GoTo(2, 1);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Grid->ComboVisible());
    Grid->CheckDropDownOff(false);
    EXPECT_EQ(Inits, 2);
}

// Reset clears colour, alignment and button type at the grid, column, row and cell levels back to
// their defaults.
TEST_F(DropDownManage, ResetTakesEveryLevelBackToItsDefaults) {
    Grid->SetColor(clYellow);
    Grid->SetHorzAlignment(htaRight);
    Grid->GetCol(2)->SetColor(clRed);
    Grid->GetCol(2)->SetButtonType(btNormal);
    Grid->SetRowColor(3, clBlue);
    Grid->SetCellColor(2, 2, clGreen);
    Grid->Reset();
    EXPECT_EQ(Grid->Color(), clWindow);
    EXPECT_EQ(Grid->HorzAlignment(), htaDefault);
    EXPECT_EQ(Grid->GetCol(2)->Color(), clNone);
    EXPECT_EQ(Grid->GetCol(2)->ButtonType(), btDefault);
    EXPECT_EQ(Grid->GetRowColor(3), clNone);
    EXPECT_EQ(Grid->GetCellColor(2, 2), clNone);
    // With nothing set at cell, row or column level, the effective colour of cell (2,3) comes out
    // as the grid's default clWindow.
    EXPECT_EQ(Grid->GiveCellColor(2, 3, false), clWindow);
}

// In design mode the made list is an editable two-column grid with multi-selection, moving and
// resizing. This is unlike the one-column list box shown to users.
TEST_F(DropDownManage, InDesignModeTheListIsAnEditableGrid) {
    Grid->SetInDesignMode(true);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    EXPECT_EQ(List->GetGridColCount(), 2);
    EXPECT_EQ(List->RowSelectMode(), rsMulti);
    EXPECT_EQ(List->ColSelectMode(), csMulti);
    EXPECT_EQ(List->GridMode(), gmEdit);
    EXPECT_TRUE(List->RowMoving());
    EXPECT_TRUE(List->ColMoving());
    EXPECT_FALSE(List->AlwaysShowEditor());
    EXPECT_TRUE(List->AlwaysShowFocus());
    EXPECT_EQ(List->FocusBorder(), fbDouble);
    EXPECT_EQ(List->ResizeCols(), rcSingle);
    EXPECT_EQ(List->ResizeRows(), rrAll);
    EXPECT_FALSE(List->GetHeadingOn());
    // Design mode is turned back off so that the rest of the fixture teardown sees a normal grid.
    Grid->SetInDesignMode(false);
}

} // namespace

// The grid's side of its drop-down list and date-time picker: the shared
// list and its form, closing, and where a drop-down form goes on the screen.
namespace {

// Runs against GridEditFixture rather than DropDownFixture, so only members that fixture provides
// are used here.
class DropDownSharedList : public GridEditFixture {};



// Neither state raises a roll-up: nothing made yet, or a list made by GetCombo but never opened.
// This holds whether CheckDropDownOff is passed false or true.
TEST_F(DropDownSharedList, ClosingWithNothingOpenRaisesNoRollUp) {
    int RollUps = 0;
    Grid->OnComboRollUp = [&](TObject*, TgxComboGrid*, int, int) { ++RollUps; };
    Grid->OnDateTimeRollUp = [&](TObject*, TgxDateTimeDefComponent*, int, const Variant&) {
        ++RollUps;
    };
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->DropDownVisible());
    Grid->CheckDropDownOff(false);
    // GetCombo only makes the list, and ComboVisible still reads false afterwards.
    Grid->GetCombo();  // made, but not opened
    EXPECT_FALSE(Grid->ComboVisible());
    Grid->CheckDropDownOff(true);
    EXPECT_EQ(RollUps, 0);
}

// The grid is moved to left 12 before GetComboForm first makes the form, so the form's Left of 12
// shows it took the grid's position. A second call must return the same form.
TEST_F(DropDownSharedList, ListFormStartsHiddenDisabledAtTheGridsLeftInItsFont) {
    Grid->SetLeft(12);
    TgxDropDownForm* F = Grid->GetComboForm();
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(Grid->GetComboForm(), F);
    EXPECT_FALSE(F->Visible());
    EXPECT_FALSE(F->Enabled());
    EXPECT_EQ(F->Left(), 12);
    EXPECT_EQ(F->Font()->Size(), Grid->Font()->Size());
    EXPECT_EQ(F->Font()->Name(), Grid->Font()->Name());
}

// The grid's cursor is set before the list is made and must be copied to the list together with
// the list-box settings.
TEST_F(DropDownSharedList, ListGridTakesTheListSettings) {
    Grid->SetCursor(crHandPoint);
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->GetGridColCount(), 1);
    EXPECT_FALSE(List->GetHeadingOn());
    EXPECT_FALSE(List->GetRowBarOn());
    EXPECT_EQ(List->GridMode(), gmListBox);
    EXPECT_EQ(List->DefaultRowHeight(), 14);
    EXPECT_EQ(List->Cursor(), crHandPoint);
    EXPECT_EQ(List->DefaultButtonWidth(), Grid->DefaultButtonWidth());
    EXPECT_FALSE(List->TabStop());
    EXPECT_TRUE(List->Visible());
}

// A grid that the test can put into the form designer's hands.
class TDesignedListOwner : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Wraps SetDesigning so the test can switch this grid into design mode.
    void Design(bool On) { SetDesigning(On); }
};

TEST_F(DropDownSharedList, ListGridInDesignModeCanBeEdited) {
    // The grid gets Form as constructor argument and is not deleted here.
    auto* G = new TDesignedListOwner(Form);
    G->SetParent(Form);
    G->SetBounds(0, 0, 200, 100);
    // Design mode is switched on before GetCombo, so the list is made in its editable design form.
    G->Design(true);
    TgxComboGrid* List = G->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->GetGridColCount(), 2);
    EXPECT_EQ(List->GridMode(), gmEdit);
    EXPECT_FALSE(List->GetHeadingOn());
}

// TotalColWidth sums the widths of columns 1 to GetGridColCount. Widening column 2 by 13 pixels
// raises the total by exactly 13.
TEST_F(DropDownSharedList, TotalColWidthAddsTheDataColumns) {
    int Sum = 0;
    for (int C = 1; C <= Grid->GetGridColCount(); ++C) Sum += Grid->GetCol(C)->Width();
    EXPECT_EQ(Grid->TotalColWidth(), Sum);
    Grid->GetCol(2)->SetWidth(Grid->GetCol(2)->Width() + 13);
    EXPECT_EQ(Grid->TotalColWidth(), Sum + 13);
}

// Flip is what a drop-down form below the bottom edge gets added to its Y in order to sit above
// the row instead. For example, a line width of 1, a row height of 18 and a form height of 120
// give 1 - 18 - 120 = -137.
TEST_F(DropDownSharedList, DropDownFormStaysInTheWorkArea) {
    const TRect W = Screen->WorkAreaRect();
    const int Width = W.Right - W.Left;
    const int Height = W.Bottom - W.Top;
    const TPoint Size{200, 120};
    const int Row = 2;
    const int Flip = Grid->VertLineWidth() - Grid->RowHeights(Row) - Size.Y;
    struct Case {
        const char* Name;
        TPoint From;
        TPoint Size;
        TPoint Expect;
    };
    // Ten pixels taller than the whole work area, which forces the form up to W.Top.
    const int Tall = Height + 10;
    const Case Cases[] = {
        {"fits", {W.Left + 10, W.Top + 10}, Size, {W.Left + 10, W.Top + 10}},
        {"right edge", {Width - 50, W.Top + 10}, Size,
         {std::max(W.Left, Width - Size.X), W.Top + 10}},
        {"bottom edge", {W.Left + 10, Height - 40}, Size,
         {W.Left + 10, std::max(W.Top, Height - 40 + Flip)}},
        {"taller than the area", {W.Left + 10, 30}, {Size.X, Tall}, {W.Left + 10, W.Top}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPoint Pos = C.From;
        Grid->PositionDropDownForm(1, Row, C.Size, Pos);
        EXPECT_EQ(Pos.X, C.Expect.X);
        EXPECT_EQ(Pos.Y, C.Expect.Y);
    }
    // A form 40 pixels wider than the work area is pinned to W.Left whatever its start.
    TPoint Wide{Width + 40, 50};
    TPoint Pos{100, W.Top};
    Grid->PositionDropDownForm(1, Row, Wide, Pos);
    EXPECT_EQ(Pos.X, W.Left);
}

// OnDateTimeGetValue feeds in each value. A TDateTime and a plain double holding a date's serial
// number both come back as varString. Text comes back unchanged, and an integer keeps its own
// Variant type.
TEST_F(DropDownSharedList, PickedValueBecomesTextOnlyWhenItIsADate) {
    Variant Given;
    Grid->OnDateTimeGetValue = [&](TObject*, TgxDateTimeDefComponent*, int, int, Variant& V) {
        V = Given;
    };
    struct Case {
        const char* Name;
        Variant In;
        TVarType Type;
        AnsiString Text;
    };
    const Case Cases[] = {
        {"date", Variant(EncodeDate(2024, 3, 7)), varString, ""},
        {"double", Variant(EncodeDate(2031, 11, 2).Val), varString, ""},
        {"text", Variant("not a date"), varString, "not a date"},
        {"integer", Variant(42), Variant(42).Type(), "42"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Given = C.In;
        Variant Out;
        Grid->GetDateTimeValue(1, 1, Out);
        EXPECT_EQ(Out.Type(), C.Type);
        // The converted date text depends on the date format, so only the pass-through cases pin
        // their exact text.
        if (!C.Text.empty()) EXPECT_EQ(Out.AsString(), C.Text);
    }
    Given = Variant(EncodeDate(2024, 3, 7));
    Variant Out;
    Grid->GetDateTimeValue(1, 1, Out);
    // Whatever the format, a converted date still shows its four-digit year.
    EXPECT_NE(Out.AsString().find("2024"), std::string::npos) << Out.AsString();
}

// With another control holding the focus, both an empty pick and a cancel hand the focus back to
// the grid. Neither leaves a drop-down open or writes a value into cell (2,2).
TEST_F(DropDownSharedList, EmptyPickOrCancelHandsTheFocusBackToTheGrid) {
    Grid->SetGridMode(gmEdit);
    Grid->SetCurrentCell(2, 2);
    TEdit* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(0, 320, 80, 20);
    for (bool Cancel : {false, true}) {
        SCOPED_TRACE(Cancel ? "cancel" : "empty pick");
        // The focus is moved away on each pass, so the second case does not start already focused
        // from the first.
        Other->SetFocus();
        QApplication::processEvents();
        ASSERT_FALSE(Grid->IsFocused());
        if (Cancel)
            Grid->CancelDateTimeSelection();
        else
            Grid->SetDateTimeSelection();
        QApplication::processEvents();
        EXPECT_TRUE(Grid->IsFocused());
        EXPECT_FALSE(Grid->DropDownVisible());
        EXPECT_TRUE(Grid->GetCellValue(2, 2).IsEmpty());
    }
}

// A popup is centred in the work area using integer division. A width of 201 and height of 99 are
// odd, so the half is rounded down.
TEST_F(DropDownSharedList, PopupFormIsCentred) {
    const TRect W = Screen->WorkAreaRect();
    TPoint Pos{0, 0};
    Grid->PositionPopupForm(1, 1, TPoint{201, 99}, Pos);
    EXPECT_EQ(Pos.X, (W.Right - W.Left - 201) / 2);
    EXPECT_EQ(Pos.Y, (W.Bottom - W.Top - 99) / 2);
}

}  // namespace

// Which drop-down a grid has open, closing it, its set-up per cell, and
// where a drop-down form goes on the screen.
namespace {

using DropDownManagement = DropDownFixture;

// The generic lambda accepts whatever arguments the date-time roll-up event passes, since only the
// count matters. Closing with nothing open must not raise a roll-up or make the list.
TEST_F(DropDownManagement, NothingOpenReadsClosedAndClosingRaisesNoRollUp) {
    int RollUps = 0;
    Grid->OnComboRollUp = [&](TObject*, grid::TgxComboGrid*, int, int) { ++RollUps; };
    Grid->OnDateTimeRollUp = [&](auto&&...) { ++RollUps; };
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->DropDownVisible());
    EXPECT_FALSE(Grid->ComboCreated());
    Grid->CheckDropDownOff(true);
    EXPECT_EQ(RollUps, 0);
    EXPECT_FALSE(Grid->ComboCreated());
}

// The roll-up reports the data column and data row of the closed list. Exactly one "up 1,1" entry
// is logged across the two closes.
TEST_F(DropDownManagement, AnOpenListClosesOnceWithOneRollUp) {
    GiveColumnList(1, {"one", "two"});
    std::vector<std::string> Log;
    Grid->OnComboRollUp = [&](TObject*, grid::TgxComboGrid*, int C, int R) {
        Log.push_back("up " + std::to_string(C) + "," + std::to_string(R));
    };
    GoTo(1, 1);
    Grid->ShowCombo();
    ASSERT_TRUE(Grid->ComboVisible());
    EXPECT_TRUE(Grid->DropDownVisible());
    Grid->CheckDropDownOff(false);
    EXPECT_FALSE(Grid->ComboVisible());
    Grid->CheckDropDownOff(false);
    EXPECT_EQ(Log, std::vector<std::string>{"up 1,1"});
}

// The exact number of set-ups in one cell is not pinned, only that there is at least one. Each
// move to another cell adds exactly one more, reported with that cell's column and row, for
// example "1,2" and then "1,1" on returning.
TEST_F(DropDownManagement, TheListIsSetUpAgainAfterMovingToAnotherCell) {
    GiveColumnList(1, {"one", "two"});
    std::vector<std::string> Inits;
    Grid->OnComboInit = [&](TObject*, grid::TgxComboGrid*, int C, int R) {
        Inits.push_back(std::to_string(C) + "," + std::to_string(R));
    };
    GoTo(1, 1);
    Grid->ShowCombo();
    Grid->HideCombo();
    Grid->ShowCombo();
    Grid->HideCombo();
    const size_t InSameCell = Inits.size();
    ASSERT_GE(InSameCell, 1u);
    GoTo(1, 2);
    Grid->ShowCombo();
    Grid->HideCombo();
    ASSERT_EQ(Inits.size(), InSameCell + 1);
    EXPECT_EQ(Inits.back(), "1,2");
    GoTo(1, 1);
    Grid->ShowCombo();
    ASSERT_EQ(Inits.size(), InSameCell + 2);
    EXPECT_EQ(Inits.back(), "1,1");
}

// The same placement rules, with the column converted by GetDisplayCol. The bottom case flips the
// form above the row using this row's height.
TEST_F(DropDownManagement, ADropDownFormStaysInsideTheWorkArea) {
    const TRect Work = Screen->WorkAreaRect();
    const int Row = Grid->GetDisplayRow(1);
    const int RowHeight = Grid->GetRowHeight(1);
    const int W = Work.Width();
    const int H = Work.Height();
    struct Case {
        const char* Name;
        TPoint Size;
        TPoint Pos;
        TPoint Expected;
    };
    const Case Cases[] = {
        {"fits", {100, 100}, {50, 50}, {50, 50}},
        {"leaves the right", {200, 100}, {W - 50, 50}, {W - 200, 50}},
        {"wider than the screen", {W + 40, 100}, {10, 50}, {Work.Left, 50}},
        {"leaves the bottom", {100, 200}, {50, H - 50},
         {50, H - 50 + Grid->VertLineWidth() - RowHeight - 200}},
        {"taller than the screen", {100, H + 10}, {50, 100}, {50, Work.Top}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPoint Pos = C.Pos;
        Grid->PositionDropDownForm(Grid->GetDisplayCol(1), Row, C.Size, Pos);
        EXPECT_EQ(Pos.X, C.Expected.X);
        EXPECT_EQ(Pos.Y, C.Expected.Y);
    }
    TPoint Pos{3, 3};
    Grid->PositionPopupForm(1, Row, TPoint{101, 51}, Pos);
    EXPECT_EQ(Pos.X, (W - 101) / 2);
    EXPECT_EQ(Pos.Y, (H - 51) / 2);
}

// CheckCreateDateTime makes the grid's date-time instance for cell (1,1), so DateTimeInstance is
// non-null before any value is asked for. Shown sets the display kind on that instance, feeds the
// value through OnDateTimeGetValue, and returns what GetDateTimeValue gives back.
TEST_F(DropDownManagement, APickedDateBecomesTextByTheDisplayKind) {
    auto* Def = new grid::TgxCalendarDateTimeDef(Form);
    Grid->GetCol(1)->SetButtonType(grid::btDateTimeDropDown);
    Grid->GetCol(1)->SetDateTimeDef(Def);
    Grid->CheckCreateDateTime(1, 1);
    grid::TgxDateTimeDefComponent* Instance = Grid->DateTimeInstance();
    ASSERT_NE(Instance, nullptr);
    Variant Picked;
    Grid->OnDateTimeGetValue = [&](TObject*, grid::TgxDateTimeDefComponent*, int, int,
                                   Variant& Value) { Value = Picked; };
    auto Shown = [&](grid::TgxDateTimeDisplay Kind, const Variant& V) {
        Instance->SetDateTimeDisplay(Kind);
        Picked = V;
        Variant Out;
        Grid->GetDateTimeValue(1, 1, Out);
        return Out;
    };
    const TDateTime Day = EncodeDate(2024, 3, 5);
    const Variant DateOnly = Shown(grid::dtDate, Variant(Day));
    ASSERT_EQ(DateOnly.Type(), varString);
    const std::string DateText = DateOnly.AsString().c_str();
    EXPECT_NE(DateText.find("2024"), std::string::npos) << DateText;
    // Milliseconds alone do not make a time worth showing.
    const TDateTime WithMs{Day.Val + EncodeTime(0, 0, 0, 250).Val};
    EXPECT_EQ(Shown(grid::dtDateTime, Variant(WithMs)).AsString(), DateOnly.AsString());
    // Seven seconds past midnight makes the date-time text longer than the date text and puts
    // ":07" in it. A time display keeps the seconds but drops the year.
    const TDateTime WithSec{Day.Val + EncodeTime(0, 0, 7, 0).Val};
    const std::string Both = Shown(grid::dtDateTime, Variant(WithSec)).AsString().c_str();
    EXPECT_GT(Both.size(), DateText.size()) << Both;
    EXPECT_NE(Both.find(":07"), std::string::npos) << Both;
    const std::string Time = Shown(grid::dtTime, Variant(WithSec)).AsString().c_str();
    EXPECT_EQ(Time.find("2024"), std::string::npos) << Time;
    EXPECT_NE(Time.find(":07"), std::string::npos) << Time;
    // Anything else passes through untouched.
    EXPECT_EQ(Shown(grid::dtDate, Variant(AnsiString("soon"))).AsString(), "soon");
    // An integer keeps its own Variant type rather than being turned into text.
    EXPECT_EQ(Shown(grid::dtDate, Variant(7)).Type(), Variant(7).Type());
}

} // namespace

// The watch that closes an open drop-down: clicks inside the grid's own
// drop-down machinery leave it open, clicks anywhere else and a change of
// window activation close it, and the watch goes when the last grid leaves.
namespace {

// Fixture for the watch. Open gives a grid a list of its own in column 1 and drops it down. Press
// sends a matching press and release pair directly to a widget.
class DropDownWatch : public DropDownFixture {
protected:
    // SetParentCombo(false) gives the column its own two-row list. The current cell is then moved
    // there, because ShowCombo opens the list for the current cell, and the grid must end up
    // registered with the watch.
    void Open(TgxGrid* G) {
        TgxCol* Column = G->GetCol(1);
        Column->SetButtonType(btCombo);
        Column->SetParentCombo(false);
        TgxComboGrid* List = Column->GetCombo()->GetGrid();
        List->SetStoreData(true);
        List->SetGridRowCount(2);
        List->SetCellValue(1, 1, Variant(AnsiString("one")));
        List->SetCellValue(1, 2, Variant(AnsiString("two")));
        G->SetCurrentCell(G->GetDisplayCol(1), G->GetDisplayRow(1));
        G->ShowCombo();
        QApplication::processEvents();
        ASSERT_TRUE(G->ComboVisible());
        ASSERT_TRUE(GridHooksRegistered(G));
    }
    // A point three pixels inside the current cell, so a press lands on the cell rather than on a
    // grid line.
    QPoint CurrentCellPoint() {
        const TRect R = Grid->CellRect(Grid->Col(), Grid->Row());
        return QPoint(R.Left + 3, R.Top + 3);
    }
    static void Press(QWidget* W, QPoint At, QEvent::Type Type = QEvent::MouseButtonPress,
                      Qt::MouseButton Button = Qt::LeftButton) {
        // The event is built by hand so the type can be a non-client press. The press holds the
        // pressed button, and the release that follows holds no buttons.
        QMouseEvent E(Type, QPointF(At), QPointF(W->mapToGlobal(At)), Button, Button,
                      Qt::NoModifier);
        QApplication::sendEvent(W, &E);
        // A non-client press is paired with a non-client release so the two events match.
        QMouseEvent Up(Type == QEvent::NonClientAreaMouseButtonPress
                           ? QEvent::NonClientAreaMouseButtonRelease
                           : QEvent::MouseButtonRelease,
                       QPointF(At), QPointF(W->mapToGlobal(At)), Button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(W, &Up);
        QApplication::processEvents();
    }
};

// Each case opens the list, presses on one target, and checks three things together: whether the
// list is still visible, whether the grid is still registered, and whether the watch is still
// installed. A close must also log exactly one roll-up for cell 1,1.
TEST_F(DropDownWatch, ClicksInsideTheGridsMachineryKeepTheListOpenOthersCloseIt) {
    struct Case {
        const char* Name;
        std::function<QWidget*()> Target;
        std::function<QPoint()> At;
        QEvent::Type Type;
        Qt::MouseButton Button;
        bool StaysOpen;
    };
    const Case Cases[] = {
        // The right button: a left press on the grid closes the list on the
        // grid's own account, one on the list chooses a row.
        {"the grid", [this] { return Grid->Widget(); }, [this] { return CurrentCellPoint(); },
         QEvent::MouseButtonPress, Qt::RightButton, true},
        {"its list", [this] { return DroppedList()->Widget(); }, [] { return QPoint(5, 5); },
         QEvent::MouseButtonPress, Qt::RightButton, true},
        {"its in-place control", [this] { return Editor()->Widget(); },
         [] { return QPoint(3, 3); }, QEvent::MouseButtonPress, Qt::LeftButton, true},
        {"another control", [this] { return Elsewhere->Widget(); }, [] { return QPoint(5, 5); },
         QEvent::MouseButtonPress, Qt::LeftButton, false},
        {"another control, right button", [this] { return Elsewhere->Widget(); },
         [] { return QPoint(5, 5); }, QEvent::MouseButtonPress, Qt::RightButton, false},
        {"the form's caption", [this] { return Form->Widget(); }, [] { return QPoint(50, 5); },
         QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Open(Grid);
        std::vector<std::string> RolledUp;
        Grid->OnComboRollUp = [&](TObject*, TgxComboGrid*, int DataCol, int DataRow) {
            RolledUp.push_back(std::to_string(DataCol) + "," + std::to_string(DataRow));
        };
        QWidget* W = C.Target();
        Press(W, C.At(), C.Type, C.Button);
        EXPECT_EQ(Grid->ComboVisible(), C.StaysOpen);
        EXPECT_EQ(GridHooksRegistered(Grid), C.StaysOpen);
        EXPECT_EQ(GridHooksInstalled(), C.StaysOpen);
        EXPECT_EQ(RolledUp, C.StaysOpen ? std::vector<std::string>{}
                                        : std::vector<std::string>{"1,1"});
        // The handler captures this pass's RolledUp by reference, and that vector dies at the end
        // of the pass. Clearing the handler first also keeps HideCombo's roll-up out of the log.
        Grid->OnComboRollUp = nullptr;
        Grid->HideCombo();
        EXPECT_FALSE(GridHooksInstalled());
        // The fixture is torn down and rebuilt so each case starts from a fresh grid and form.
        TearDown();
        SetUp();
    }
}

// A second grid also opens a list. When another window takes the activation, both lists close and
// the watch is removed.
TEST_F(DropDownWatch, AnotherWindowTakingTheActivationClosesEveryList) {
    auto* Second = new TgxGrid(Form);
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 420, 100);
    Open(Grid);
    Open(Second);
    TForm Other(nullptr);
    Other.SetBounds(300, 300, 100, 100);
    ShowActive(Other);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(Second->ComboVisible());
    EXPECT_FALSE(GridHooksInstalled());
}

// The second grid is disabled so it can open a list while the first keeps its own. A right press
// on the first grid's cell closes only the second grid's list, leaving the first registered and
// the watch installed.
TEST_F(DropDownWatch, AClickIntoTheFirstGridClosesOnlyTheLaterOnesList) {
    auto* Second = new TgxGrid(Form);
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 420, 100);
    // Unable to take the focus, the second grid opens its list while the
    // first keeps its own.
    Second->SetEnabled(false);
    Open(Grid);
    Open(Second);
    Press(Grid->Widget(), CurrentCellPoint(), QEvent::MouseButtonPress, Qt::RightButton);
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_FALSE(Second->ComboVisible());
    EXPECT_TRUE(GridHooksRegistered(Grid));
    EXPECT_FALSE(GridHooksRegistered(Second));
    EXPECT_TRUE(GridHooksInstalled());
}

// Registrations are counted per grid. Two registrations need two unregistrations before the grid
// and the watch go, and an extra unregistration has no effect.
TEST_F(DropDownWatch, EachRegisteringNeedsItsOwnUnregistering) {
    RegisterGridHooks(Grid);
    RegisterGridHooks(Grid);
    UnregisterGridHooks(Grid);
    EXPECT_TRUE(GridHooksRegistered(Grid));
    EXPECT_TRUE(GridHooksInstalled());
    UnregisterGridHooks(Grid);
    EXPECT_FALSE(GridHooksRegistered(Grid));
    EXPECT_FALSE(GridHooksInstalled());
    // Taking out a grid that is not there changes nothing.
    UnregisterGridHooks(Grid);
    EXPECT_FALSE(GridHooksInstalled());
}

// Deleting a grid while its list is open takes it out of the watch, leaving no watch installed. A
// later press outside closes the first grid's list normally.
TEST_F(DropDownWatch, AGridDestroyedWithItsListOpenLeavesTheWatch) {
    auto* Second = new TgxGrid(Form);
    Second->SetParent(Form);
    Second->SetBounds(0, 310, 420, 100);
    Open(Second);
    delete Second;
    EXPECT_FALSE(GridHooksInstalled());
    // A later click must not reach the grid that is gone.
    Open(Grid);
    Press(Elsewhere->Widget(), QPoint(5, 5));
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_FALSE(GridHooksInstalled());
}

// The list's form exists before anything opens, is owned by the grid, and is marked as a
// drop-down. It becomes visible only once a list opens, as a top-level window of its own rather
// than a child widget of the grid.
TEST_F(DropDownWatch, TheListLivesOnAHiddenDropDownFormOfTheGridsUntilItOpens) {
    TgxDropDownForm* DropForm = Grid->GetComboForm();
    ASSERT_NE(DropForm, nullptr);
    EXPECT_EQ(Grid->GetComboForm(), DropForm);
    EXPECT_EQ(DropForm->Owner(), Grid);
    EXPECT_TRUE(DropForm->DropDown());
    EXPECT_FALSE(DropForm->Visible());
    Open(Grid);
    EXPECT_TRUE(DropForm->Visible());
    // A window of its own over the grid, not a child the grid would clip.
    EXPECT_TRUE(DropForm->Widget()->isWindow());
    EXPECT_NE(DropForm->Widget()->parentWidget(), Grid->Widget());
}

} // namespace
