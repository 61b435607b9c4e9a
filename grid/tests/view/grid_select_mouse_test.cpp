// Selecting with the mouse, driven with the window's mouse messages on an
// offscreen grid: clicks with Shift and Ctrl in the row bar and the corner, a
// block dragged past the bottom edge that scrolls the grid by itself without
// any timer, row drags that grow, shrink and cross their anchor, and a
// column selection dragged as one block.
#include "grid/foundation/GridCommonVariant.h"
#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "grid/tests/GridSelectFixture.h"
#include "grid/tests/GridShot.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/Clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "GridSelectFixture.h"
#include "grid/model/InplaceControl.h"
#include "grid/view/GridResources.h"
#include "ShownGridFixture.h"
#include <QImage>

using namespace grid;
using gridselect::Marks;

namespace {

// Counts the timers anything starts while it is installed.
class TCountingTimers : public ITimerService {
public:
    // StartTimer adds one to Started and returns the new count as the timer id, so the first id is
    // 1. StopTimer does nothing, so Started only grows and reads as the number of timers started
    // while this service was installed.
    int StartTimer(unsigned, TTickProc) override { return ++Started; }
    void StopTimer(int) override {}
    int Started = 0;
};

// A grid that tells the test each time its top-left cell moves.
class TStepGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // OnStep is empty by default. Tests set it to a lambda that captures locals by reference, and
    // they reset it to nullptr before those locals go out of scope.
    std::function<void()> OnStep;
    void TopLeftChangedEvent(int OldLeftCol, int OldTopRow, bool ByUser, int NewTopRow,
                             int NewLeftCol) override {
        // The base handler runs first, so the grid already has its new top row when OnStep reads
        // TopRow, RowSelection or the clock.
        TgxGrid::TopLeftChangedEvent(OldLeftCol, OldTopRow, ByUser, NewTopRow, NewLeftCol);
        if (OnStep) OnStep();
    }
};

// A clock whose tick count moves on by one millisecond each time it is read,
// so that a wait measured on it ends without real time passing.
class TReadTicksClock : public IClock {
public:
    // Now returns a fixed 0.0; only TickCount moves.
    TDateTime Now() override { return 0.0; }
    // Each read returns one more than the last, starting at 1. A wait that polls TickCount
    // therefore ends after as many reads as the milliseconds it waits for. Ticks is public so a
    // test can read the current time without advancing it.
    std::uint32_t TickCount() override { return ++Ticks; }
    std::uint32_t Ticks = 0;
};

// The fixture drives the grid with window mouse messages through Perform; the Qt-event tests after
// QtClick reuse the same fixture but send QMouseEvents to the client widget instead.
class GridSelectMouse : public ::testing::Test {
protected:
    // Builds a shown 520x320 grid on a 640x420 form in browse mode, with 8 columns of 50 pixels
    // and 60 rows. The test checks that GetMaxTopRow is above 1, so 60 rows need vertical
    // scrolling. The background is white and selections are painted yellow, so Inside can tell a
    // selected cell by one pixel.
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 640, 420);
        // Form is passed as the grid's owner, and SetParent places the grid in the form's window;
        // TearDown deletes only Form.
        Grid = new TStepGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 520, 320);
        Form->Show();
        Grid->SetGridMode(gmBrowse);
        Grid->SetGridColCount(8);
        Grid->SetGridRowCount(60);
        for (int C = 1; C <= 8; ++C)
            Grid->GetCol(Variant(C))->SetWidth(50);
        Grid->SetColor(clWhite);
        Grid->SetSelectionType(sltColor);
        Grid->SetSelectionColor(clYellow);
        Grid->Invalidate();
        Grid->Update();
    }
    void TearDown() override { delete Form; }

    // Integer midpoint of the cell rectangle. For Left 40, Right 90, Top 20 and Bottom 40 it gives
    // (65, 30), away from the left strip where a press starts a block.
    TPoint Middle(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    // MK_LBUTTON is always set, and Keys can add MK_SHIFT or MK_CONTROL. The point is packed into
    // lParam with PointToLParam.
    void Down(TPoint P, unsigned Keys = 0) {
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, PointToLParam(P.X, P.Y));
    }
    // Every move reports the left button as still down, as it is during a drag.
    void Move(TPoint P) { Grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(P.X, P.Y)); }
    // Up carries no button flags because the button has just been let go.
    void Up(TPoint P) { Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(P.X, P.Y)); }
    // Reads the canvas 3 pixels in from the cell's right and bottom edges. Tests compare the
    // result with clYellow, the selection colour set in SetUp.
    TColor Inside(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        return Grid->Canvas()->Pixels(R.Right - 3, R.Bottom - 3);
    }
    void SaveShot(const char* Name) { SaveControlShot(*Grid, Name); }

    TForm* Form = nullptr;
    TStepGrid* Grid = nullptr;
};

// TCountingTimers is installed only for this test's scope. It lets the last check show that the
// scrolling came from the move message itself: Started stays 0 even though the grid scrolls to its
// last top row.
TEST_F(GridSelectMouse, ABlockDraggedPastTheBottomScrollsByItselfWithoutATimer) {
    TCountingTimers Timers;
    ScopedTimerService UseTimers(Timers);
    // A press in a cell's left strip starts a block there.
    const TRect Start = Grid->CellRect(2, 3);
    Down(TPoint{Start.Left + 1, (Start.Top + Start.Bottom) / 2});
    ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
    Move(Middle(3, 5));
    EXPECT_EQ(Grid->SelectedRange().Bottom, 5);
    EXPECT_EQ(Grid->TopRow(), 1);

    // Held far below the grid: one step after another until the last row shows.
    const TPoint Below{Middle(3, 5).X, Grid->ClientHeight() + 80};
    // This is one move, 80 pixels below the client area. By the time Perform returns, the top row
    // is already GetMaxTopRow, so every scroll step ran inside this single message.
    Move(Below);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_GT(Grid->TopRow(), 1);
    const TRect Range = Grid->SelectedRange();
    // The anchor stays at column 2, row 3. The right edge stays at column 3, taken from the
    // pointer's x, and the bottom reaches row 60, the last of the 60 rows.
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{2, 3, 3, 60}));
    Up(Below);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    EXPECT_EQ(Timers.Started, 0);

    Grid->Update();
    SaveShot("select_drag_bottom");
    // MaxVisibleRow is the last row on screen after the scroll. The block spans columns 2 to 3, so
    // in that row column 3 must be yellow and columns 1 and 4 must not.
    const int Last = Grid->MaxVisibleRow();
    EXPECT_EQ(Inside(2, Grid->TopRow()), clYellow);
    EXPECT_EQ(Inside(3, Last), clYellow);
    EXPECT_NE(Inside(4, Last), clYellow);
    EXPECT_NE(Inside(1, Last), clYellow);
}

// The press is on the row bar at row 4 with the top row at 1, and each scroll step fires OnStep.
// Dropping the mouse capture on the third step must end the loop at once. That leaves the top row
// three steps on, at 4, short of the maximum.
TEST_F(GridSelectMouse, AutoScrollStopsAsSoonAsTheGridLosesTheMouse) {
    Down(Middle(0, 4));
    ASSERT_EQ(Grid->MouseStatus(), msRowSelect);
    int Steps = 0;
    Grid->OnStep = [&] {
        // Releasing the capture here is how the grid loses the mouse while still inside its
        // scrolling loop.
        if (++Steps == 3) Grid->SetMouseCapture(false);
    };
    Move(TPoint{Middle(0, 4).X, Grid->ClientHeight() + 80});
    // Cleared before Steps goes out of scope, so no later top-left change calls a lambda whose
    // captured variable is gone.
    Grid->OnStep = nullptr;
    EXPECT_EQ(Steps, 3);
    EXPECT_EQ(Grid->TopRow(), 4);
    EXPECT_LT(Grid->TopRow(), Grid->GetMaxTopRow());
    // The rows scrolled into view on the way were taken along.
    EXPECT_TRUE(Grid->RowRangeSelected(4, Grid->MaxVisibleRow()));
    EXPECT_FALSE(Grid->RowSelection().GetSelected(3));
}

// The anchor is row 6. Each move replaces the selection with the span between the anchor and the
// pointer row: 9 gives 6–9, 7 shrinks it to 6–7, and 6 leaves only the anchor. Then 3 crosses over
// to 3–6, and 8 crosses back to 6–8. Rows left behind on either side must be unselected again.
TEST_F(GridSelectMouse, ARowDragGrowsShrinksAndCrossesItsAnchor) {
    struct TStep {
        int Row;
        std::set<int> Selected;
    };
    Down(Middle(0, 6));
    ASSERT_EQ(Grid->MouseStatus(), msRowSelect);
    for (const TStep& Step : std::vector<TStep>{
             {9, {6, 7, 8, 9}}, {7, {6, 7}}, {6, {6}}, {3, {3, 4, 5, 6}}, {8, {6, 7, 8}}}) {
        // Any failure is tagged with the row the pointer was moved to.
        SCOPED_TRACE(Step.Row);
        Move(Middle(0, Step.Row));
        EXPECT_EQ(Marks(Grid->RowSelection()), Step.Selected);
    }
    // After the release, row 7 (inside 6–8) must be painted yellow and row 5 must not. This shows
    // the last span was painted, not an earlier one.
    Up(Middle(0, 8));
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->Update();
    EXPECT_EQ(Inside(4, 7), clYellow);
    EXPECT_NE(Inside(4, 5), clYellow);
}

// Column 2 is selected by a plain heading click and column 7 is added with Ctrl. A plain press on
// selected column 2 then picks both up. Removing 2 and 7 from 1..8 leaves 1,3,4,5,6,8. Dropping
// them at position 5 puts them side by side at positions 5 and 6, giving 1,3,4,5,2,7,6,8, and the
// selection follows them to {5,6}.
TEST_F(GridSelectMouse, DraggingColumnsTwoAndSevenOntoFiveMovesThemAsOneBlock) {
    std::vector<std::vector<int>> Moved;
    // Each OnColMoved call is logged as {To, Count, ByUser}. A single entry {5, 2, 1} shows both
    // columns moved in one call, reported as done by the user.
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moved.push_back({To, Count, ByUser ? 1 : 0});
    };
    const TPoint Head2 = Middle(2, 0);
    Down(Head2);
    Up(Head2);
    Down(Middle(7, 0), MK_CONTROL);
    Up(Middle(7, 0));
    ASSERT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 7}));

    // A plain press on a selected heading picks the columns up.
    Down(Head2);
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    Move(Middle(4, 0));
    Move(Middle(5, 0));
    // MovePosition is the drop position tracked while the columns are being dragged.
    EXPECT_EQ(Grid->MovePosition(), 5);
    Up(Middle(5, 0));

    // GetDataCol maps a display position to its data column, so Order lists the data columns from
    // left to right.
    std::vector<int> Order;
    for (int C = 1; C <= 8; ++C)
        Order.push_back(Grid->GetDataCol(C));
    EXPECT_EQ(Order, (std::vector<int>{1, 3, 4, 5, 2, 7, 6, 8}));
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{5, 6}));
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    EXPECT_EQ(Moved, (std::vector<std::vector<int>>{{5, 2, 1}}));
}

// Columns 3 and 4 are selected with a plain click and a Shift click. Pressing on 3 and letting go
// over 4, which is part of the same selection, must leave the order 1..8 unchanged.
TEST_F(GridSelectMouse, DroppingAColumnOnItsOwnSelectionChangesNothing) {
    const TPoint Head3 = Middle(3, 0);
    Down(Head3);
    Up(Head3);
    Down(Middle(4, 0), MK_SHIFT);
    Up(Middle(4, 0));
    ASSERT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3, 4}));
    Down(Head3);
    Move(Middle(4, 0));
    Up(Middle(4, 0));
    std::vector<int> Order;
    for (int C = 1; C <= 8; ++C)
        Order.push_back(Grid->GetDataCol(C));
    EXPECT_EQ(Order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Each case resets, replays its row bar clicks, then checks the selected rows, the current row and
// the paint of rows 1 to 10 in column 3. Trace of "shift with the anchor unselected only moves":
// row 5 gives {5}. Ctrl on 8 gives {5,8} with anchor 8, and Ctrl on 8 again unselects it. Shift on
// 3, from that unselected anchor, clears everything and only moves the current row to 3.
TEST_F(GridSelectMouse, RowBarClicksWithShiftAndCtrl) {
    struct TClick {
        int Row;
        unsigned Keys;
    };
    struct TCase {
        const char* Name;
        TgxRowSelectMode Mode;
        std::vector<TClick> Clicks;
        std::set<int> Selected;
        int Current;
    };
    const std::vector<TCase> Cases = {
        {"plain", rsMulti, {{5, 0}}, {5}, 5},
        {"plain moves the selection", rsMulti, {{5, 0}, {8, 0}}, {8}, 8},
        {"ctrl adds", rsMulti, {{5, 0}, {8, MK_CONTROL}}, {5, 8}, 8},
        {"ctrl takes away", rsMulti, {{5, 0}, {8, MK_CONTROL}, {5, MK_CONTROL}}, {8}, 5},
        {"shift spans from the anchor", rsMulti, {{5, 0}, {9, MK_SHIFT}}, {5, 6, 7, 8, 9}, 9},
        {"shift again spans anew", rsMulti, {{5, 0}, {9, MK_SHIFT}, {3, MK_SHIFT}}, {3, 4, 5}, 3},
        {"shift with the anchor unselected only moves",
         rsMulti,
         {{5, 0}, {8, MK_CONTROL}, {8, MK_CONTROL}, {3, MK_SHIFT}},
         {},
         3},
        {"shift and ctrl add a span",
         rsMulti,
         {{2, 0}, {5, MK_CONTROL}, {7, MK_SHIFT | MK_CONTROL}},
         {2, 5, 6, 7},
         7},
        {"ctrl in single mode is a plain click", rsSingle, {{5, 0}, {8, MK_CONTROL}}, {8}, 8},
    };
    // With row moving off, a plain press on a row that is already selected is handled as a
    // selection click. APlainClickOnASelectedRowPicksItUpToMove shows that with moving on, such a
    // press picks the row up.
    Grid->SetRowMoving(false);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Grid->SetRowSelectMode(Case.Mode);
        // Clears the previous case's rows so each case starts with nothing selected.
        Grid->ResetSelection();
        for (const TClick& C : Case.Clicks) {
            Down(Middle(0, C.Row), C.Keys);
            Up(Middle(0, C.Row));
        }
        EXPECT_EQ(Marks(Grid->RowSelection()), Case.Selected);
        EXPECT_EQ(Grid->Row(), Case.Current);
        Grid->Update();
        for (int R = 1; R <= 10; ++R)
            EXPECT_EQ(Inside(3, R) == clYellow, Case.Selected.count(R) == 1) << "row " << R;
    }
}

// A first plain click selects row 5. A second plain press on it, now selected, enters msRowMove
// instead of reselecting. Letting go on the same row leaves data row 5 in place and the selection
// unchanged.
TEST_F(GridSelectMouse, APlainClickOnASelectedRowPicksItUpToMove) {
    Down(Middle(0, 5));
    Up(Middle(0, 5));
    Down(Middle(0, 5));
    EXPECT_EQ(Grid->MouseStatus(), msRowMove);
    Up(Middle(0, 5)); // dropped on itself: nothing moves
    EXPECT_EQ(Grid->GetDataRow(5), 5);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{5}));
}

// Middle(0, 0) is the corner cell above the row bar. The first click selects all 60 rows and the
// second unselects them. Two SelectAll calls from code still leave all 60 selected, so only the
// mouse toggles.
TEST_F(GridSelectMouse, TheCornerSelectsAllRowsOrTakesThemAllAway) {
    const TPoint Corner = Middle(0, 0);
    Down(Corner);
    Up(Corner);
    EXPECT_EQ(Grid->RowSelection().Count(), 60);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    Down(Corner);
    Up(Corner);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    Grid->SelectAll();
    Grid->SelectAll(); // from the program it always selects
    EXPECT_EQ(Grid->RowSelection().Count(), 60);
}

// With one frozen column, one frozen row and SelectFixed off, the row bar at frozen row 1 and the
// heading of frozen column 1 select nothing. The row bar at row 4 still selects its row.
TEST_F(GridSelectMouse, FrozenCellsSelectNothingWithoutSelectFixed) {
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    Grid->SetSelectFixed(false);
    Grid->Update();
    Down(Middle(0, 1));
    Up(Middle(0, 1));
    Down(Middle(1, 0));
    Up(Middle(1, 0));
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Grid->ColSelection().Count(), 0);
    Down(Middle(0, 4));
    Up(Middle(0, 4));
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{4}));
}

// Eight columns of 120 pixels (960 in total) are wider than the 520-pixel grid, so LeftCol can be
// set to 4. A block started in frozen column 1 and dragged back into it must leave LeftCol at 4. A
// block started at column 5 and dragged there must scroll left.
TEST_F(GridSelectMouse, ABlockBegunInAFrozenColumnDoesNotScrollLeft) {
    struct TCase {
        int StartCol;
        bool Scrolls;
    };
    Grid->SetFixedColCount(1);
    for (int C = 1; C <= 8; ++C)
        Grid->GetCol(Variant(C))->SetWidth(120);
    for (const TCase& Case : std::vector<TCase>{{1, false}, {5, true}}) {
        SCOPED_TRACE(Case.StartCol);
        Grid->ResetSelection();
        Grid->SetLeftCol(4);
        Grid->Update();
        // The start column must have a non-negative offset at LeftCol 4 before its rectangle is
        // used for the press.
        ASSERT_GE(Grid->CalcColOffset(Case.StartCol), 0);
        const TRect Start = Grid->CellRect(Case.StartCol, 3);
        Down(TPoint{Start.Left + 1, (Start.Top + Start.Bottom) / 2});
        ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
        // Into the frozen column, left of where the columns scroll.
        Move(TPoint{Grid->CellRect(1, 3).Left + 5, (Start.Top + Start.Bottom) / 2});
        Up(TPoint{Grid->CellRect(1, 3).Left + 5, (Start.Top + Start.Bottom) / 2});
        // A LeftCol below 4 means the drag scrolled the columns to the left.
        EXPECT_EQ(Grid->LeftCol() < 4, Case.Scrolls);
    }
}

// At spLow, each scroll step must come at least 200 ticks after the previous one and extend the
// selection by one row. The counting clock lets those waits end without sleeping. The pointer sits
// only 3 pixels below the client area, and the third step drops the capture, so the top row goes
// from 1 to 4.
TEST_F(GridSelectMouse, AtLowSpeedEachStepWaitsItsDelayAndTakesOneRowAlong) {
    Grid->SetScrollSpeed(spLow);
    Down(Middle(0, 4));
    TReadTicksClock Ticks;
    // ScopedClock installs Ticks for the rest of this test only.
    ScopedClock UseTicks(Ticks);
    std::vector<std::uint32_t> StepTimes;
    std::vector<int> Ends;
    Grid->OnStep = [&] {
        // Reading the Ticks field does not call TickCount, so recording the step time does not
        // advance the clock.
        StepTimes.push_back(Ticks.Ticks);
        // Ends records RowSelection().Last() at each step; the check below expects it to rise by
        // exactly one from one step to the next.
        Ends.push_back(Grid->RowSelection().Last());
        if (StepTimes.size() == 3) Grid->SetMouseCapture(false);
    };
    Move(TPoint{Middle(0, 4).X, Grid->ClientHeight() + 3});
    Grid->OnStep = nullptr;
    ASSERT_EQ(StepTimes.size(), 3u);
    for (std::size_t I = 1; I < StepTimes.size(); ++I) {
        // Both values come from a clock that only counts up here, so the difference is the number
        // of ticks between two steps.
        EXPECT_GE(StepTimes[I] - StepTimes[I - 1], 200u);
        EXPECT_EQ(Ends[I], Ends[I - 1] + 1); // one row more per step
    }
    EXPECT_EQ(Grid->TopRow(), 4);
}

// In edit mode with AlwaysShowEditor off, the first click on (3,6) moves the current cell there
// and drops the block set by SelectCells(2, 2, 4, 4), without showing the editor. A second click
// on the now-current cell opens the editor.
TEST_F(GridSelectMouse, AClickMovesTheCurrentCellAndASecondOneOpensItsEditor) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(false);
    Grid->SetStoreData(true);
    Grid->SelectCells(2, 2, 4, 4);
    Down(Middle(3, 6));
    Up(Middle(3, 6));
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 6);
    EXPECT_EQ(Grid->GridStatus(), grNormal); // a plain click drops the block
    EXPECT_FALSE(Grid->EditorShown());
    Down(Middle(3, 6));
    Up(Middle(3, 6));
    EXPECT_TRUE(Grid->EditorShown());
}

// Each case presses, drags, and calls CancelMouseAction before any release. The selection must be
// what the press alone made: row 4 for the row bar, column 3 for the heading, and nothing for a
// block started in the left strip. Cell (5,7) lies inside every drag's extent, so its pixel shows
// that the dragged-over part was repainted as unselected.
TEST_F(GridSelectMouse, ACancelledDragPutsTheSelectionBackAsTheClickLeftIt) {
    struct TCase {
        const char* Name;
        TPoint From, To;
        std::set<int> Rows, Cols;
        TgxGridStatus Status;
    };
    // The points are computed here, after SetUp, because Middle and CellRect need the grid laid
    // out.
    const std::vector<TCase> Cases = {
        {"rows", Middle(0, 4), Middle(0, 8), {4}, {}, grRowSelect},
        {"columns", Middle(3, 0), Middle(6, 0), {}, {3}, grColSelect},
        {"block",
         TPoint{Grid->CellRect(2, 3).Left + 1, Middle(2, 3).Y},
         Middle(5, 7),
         {},
         {},
         grNormal},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Grid->ResetSelection();
        Grid->Update();
        Down(Case.From);
        Move(Case.To);
        Grid->CancelMouseAction();
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
        EXPECT_EQ(Marks(Grid->RowSelection()), Case.Rows);
        EXPECT_EQ(Marks(Grid->ColSelection()), Case.Cols);
        EXPECT_EQ(Grid->GridStatus(), Case.Status);
        Grid->Update();
        EXPECT_NE(Inside(5, 7), clYellow);
        // The release after the cancel puts the button back up, so the next case's press starts
        // from a released button.
        Up(Case.To);
    }
}

// In rsSingle, a drag from row 4 to row 7 keeps only row 7, which becomes current. A heading drag
// selects every column between press and release, in either direction. The current column stays at
// the pressed one: 6 for the drag from 6 to 3, and 2 for the drag from 2 to 4.
TEST_F(GridSelectMouse, SingleRowDragsAndColumnDragsFollowTheMouse) {
    struct TCase {
        const char* Name;
        TgxRowSelectMode Mode;
        TPoint From, To;
        std::set<int> Rows, Cols;
        TGridCoord Current;
    };
    const std::vector<TCase> Cases = {
        {"single row", rsSingle, Middle(0, 4), Middle(0, 7), {7}, {}, {1, 7}},
        {"columns leftwards", rsMulti, Middle(6, 0), Middle(3, 0), {}, {3, 4, 5, 6}, {6, 1}},
        {"columns rightwards", rsMulti, Middle(2, 0), Middle(4, 0), {}, {2, 3, 4}, {2, 1}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Grid->SetRowSelectMode(Case.Mode);
        Grid->ResetSelection();
        int C = 1;
        int R = 1;
        Grid->SelectNone(C, R);
        Down(Case.From);
        Move(Case.To);
        Up(Case.To);
        EXPECT_EQ(Marks(Grid->RowSelection()), Case.Rows);
        EXPECT_EQ(Marks(Grid->ColSelection()), Case.Cols);
        EXPECT_EQ(Grid->Col(), Case.Current.X);
        EXPECT_EQ(Grid->Row(), Case.Current.Y);
    }
}

} // namespace

namespace {

// A press and a release with the keyboard modifiers held, as Qt delivers them.
void QtClick(TgxBaseGrid* Grid, TPoint P, Qt::KeyboardModifiers Mods = Qt::NoModifier,
             bool Release = true) {
    // Mouse input goes to the grid's client widget, with the global position mapped from that
    // widget.
    QWidget* W = Grid->ClientWidget();
    const QPointF At(P.X, P.Y);
    // On the press, both the button and the held buttons are LeftButton. The release below reports
    // NoButton held, as Qt does once the button is up.
    QMouseEvent Press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Mods);
    QApplication::sendEvent(W, &Press);
    // With Release false the button stays down, so a caller can check MouseStatus mid-gesture or
    // drag before letting go.
    if (!Release) return;
    QMouseEvent Up(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton,
                   Qt::NoButton, Mods);
    QApplication::sendEvent(W, &Up);
}

} // namespace

// Without column moving, a plain click on a column of a selection makes it
// the only one selected and the current column; with moving, it picks the
// selection up.
TEST_F(GridSelectMouse, APlainClickOnASelectedColumnSelectsItAloneUnlessColumnsMove) {
    // In both passes, a click on column 2 and a Shift click on 4 give {2,3,4}, with column 2 kept
    // current as the anchor. A plain press on 3, inside the selection, gives msColMove with moving
    // on and msColSelect with it off. The release then keeps all three when moving, or else leaves
    // only 3, selected and current.
    Grid->SetColSelectMode(csMulti);
    for (const bool Moving : {false, true}) {
        SCOPED_TRACE(Moving ? "moving" : "not moving");
        Grid->SetColMoving(Moving);
        Grid->ResetSelection();
        QtClick(Grid, Middle(2, 0));
        QtClick(Grid, Middle(4, 0), Qt::ShiftModifier);
        EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 3, 4}));
        EXPECT_EQ(Grid->Col(), 2);
        QtClick(Grid, Middle(3, 0), Qt::NoModifier, false);
        EXPECT_EQ(Grid->MouseStatus(), Moving ? msColMove : msColSelect);
        // The release goes through Perform as WM_LBUTTONUP because QtClick was told not to
        // release.
        Up(Middle(3, 0));
        if (Moving) {
            EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 3, 4}));
        } else {
            EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3}));
            EXPECT_EQ(Grid->Col(), 3);
            // MouseDownCol records the column under the press, which is 3.
            EXPECT_EQ(Grid->MouseDownCol(), 3);
        }
    }
}

// Plain clicks on cells a user may not go to: a read-only frozen cell takes
// no click; skipping read-only cells, a read-only column keeps the current
// column and only the row follows the click.
TEST_F(GridSelectMouse, PlainClicksOnReadOnlyCellsMoveOnlyWhereTheyMay) {
    // Column 1 is frozen and read-only, and column 5 is read-only. Each case starts at (3,3). A
    // click on frozen cell (1,6) changes nothing. With SkipReadOnly off, (5,6) is reached. With it
    // on, the column stays 3 and only the row moves to 6. An editable cell (4,7) is reached with
    // skipping on.
    Grid->SetGridMode(gmEdit);
    Grid->SetFixedColCount(1);
    Grid->SetSelectFixed(false);
    Grid->GetCol(Variant(1))->SetReadOnly(true);
    Grid->GetCol(Variant(5))->SetReadOnly(true);
    struct Case {
        const char* What;
        bool Skip;
        int Col;
        int Row;
        int ToCol;
        int ToRow;
    };
    const Case Cases[] = {
        {"a read-only frozen cell", false, 1, 6, 3, 3},
        {"a read-only column, not skipping", false, 5, 6, 5, 6},
        {"a read-only column, skipping", true, 5, 6, 3, 6},
        {"an editable cell, skipping", true, 4, 7, 4, 7},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Grid->SetSkipReadOnly(C.Skip);
        Grid->SetCurrentCell(3, 3);
        QtClick(Grid, Middle(C.Col, C.Row));
        EXPECT_EQ(Grid->Col(), C.ToCol);
        EXPECT_EQ(Grid->Row(), C.ToRow);
    }
}

namespace {

void QtDrag(TgxBaseGrid* Grid, TPoint P) {
    QWidget* W = Grid->ClientWidget();
    const QPointF At(P.X, P.Y);
    // A move reports NoButton as the changed button and LeftButton as held, so the grid treats it
    // as part of a drag.
    QMouseEvent Move(QEvent::MouseMove, At, W->mapToGlobal(At), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(W, &Move);
}

void QtRelease(TgxBaseGrid* Grid, TPoint P) {
    QWidget* W = Grid->ClientWidget();
    const QPointF At(P.X, P.Y);
    QMouseEvent Up(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W, &Up);
}

} // namespace

// A block dragged past the right edge scrolls the columns by itself and
// takes them into the block up to the last one.
TEST_F(GridSelectMouse, ABlockDraggedPastTheRightEdgeScrollsTheColumnsAlong) {
    // SetUp sized only columns 1 to 8. The test expects GetMaxLeftCol above 1, so the 30 columns
    // must be wider than the grid.
    Grid->SetGridColCount(30);
    const TRect Start = Grid->CellRect(2, 3);
    // The press is in the left strip of (2,3) and the button is kept down for the drag.
    QtClick(Grid, TPoint{Start.Left + 1, (Start.Top + Start.Bottom) / 2}, Qt::NoModifier, false);
    ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
    // The point is 60 pixels right of the client area, at the height of row 5. The block spans
    // rows 3 to 5 and, during this one move, grows to column 30 as the columns scroll in.
    const TPoint Right{Grid->ClientWidth() + 60, Middle(3, 5).Y};
    QtDrag(Grid, Right);
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
    EXPECT_GT(Grid->LeftCol(), 1);
    QtRelease(Grid, Right);
    const TRect Range = Grid->SelectedRange();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{2, 3, 30, 5}));
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
}

// A selected row picked up in the row bar and dragged past the bottom
// scrolls the rows along and lands where it is let go.
TEST_F(GridSelectMouse, ARowPickedUpAndDraggedPastTheBottomScrollsAndLandsThere) {
    // Row 3 is selected by one click, then pressed again while selected to pick it up. One move 60
    // pixels below the grid scrolls to GetMaxTopRow, and letting go over the last visible row
    // drops the row there. OnRowMoved must fire once, by the user, with a destination above 40
    // that now holds data row 3.
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetRowMoving(true);
    std::vector<int> MovedTo;
    // The count argument is not used here.
    Grid->OnRowMoved = [&](TObject*, int To, int, bool ByUser) {
        EXPECT_TRUE(ByUser);
        MovedTo.push_back(To);
    };
    QtClick(Grid, Middle(0, 3));
    ASSERT_TRUE(Grid->RowSelection().GetSelected(3));
    QtClick(Grid, Middle(0, 3), Qt::NoModifier, false);
    ASSERT_EQ(Grid->MouseStatus(), msRowMove);
    const TPoint Below{Middle(0, 3).X, Grid->ClientHeight() + 60};
    QtDrag(Grid, Below);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    const int Last = Grid->MaxVisibleRow();
    // The release is in the row bar column, at the middle of the last visible row.
    QtRelease(Grid, TPoint{Middle(0, 3).X, Middle(0, Last).Y});
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    ASSERT_EQ(MovedTo.size(), 1u);
    EXPECT_EQ(Grid->GetDataRow(MovedTo[0]), 3);
    EXPECT_GT(MovedTo[0], 40);
}

// A grid without data rows still has its headings: a click on one selects
// the column and makes it current, as it does when rows are there.
TEST_F(GridSelectMouse, AHeadingClickSelectsTheColumnOfAGridWithoutRows) {
    // With zero data rows, heading clicks still select: a plain click on 3 gives {3}, and Ctrl on
    // 5 adds it to make {3,5}. Each click makes its column current.
    Grid->SetColSelectMode(csMulti);
    Grid->SetColMoving(false);
    Grid->SetGridRowCount(0);
    Grid->Update();
    QtClick(Grid, Middle(3, 0));
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3}));
    EXPECT_EQ(Grid->Col(), 3);
    QtClick(Grid, Middle(5, 0), Qt::ControlModifier);
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3, 5}));
    EXPECT_EQ(Grid->Col(), 5);
}

// Clicks with the mouse, as Qt delivers them, on the row bar, the headings,
// the corner and the cells: what each selects and where the current cell
// goes.
using namespace gridselect;

namespace {

// PointOf aims either at the cell's middle or one pixel inside its left edge, where a press starts
// a block.
enum class At { Centre, LeftStrip };

// A fixture built on SelectionGrid, with the invert look and keyboard focus; clicks are sent as Qt
// events to the client widget. Tests here also read Reported and LastByUser, which come from
// SelectionGrid.
class MouseSelection : public SelectionGrid {
protected:
    void SetUp() override {
        SelectionGrid::SetUp();
        Grid->SetSelectionType(sltInvert);
        Grid->Invalidate();
        Grid->Update();
        Grid->SetFocus();
    }
    TPoint PointOf(int Col, int Row, At Where = At::Centre) {
        const TRect R = Grid->CellRect(Col, Row);
        return Where == At::LeftStrip ? TPoint{R.Left + 1, (R.Top + R.Bottom) / 2}
                                      : TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    // Release events report no held button. Press and double-click events report the left button
    // held.
    void Send(QEvent::Type Type, TPoint P, Qt::KeyboardModifiers Mods) {
        QWidget* W = Grid->ClientWidget();
        const QPointF Pos(P.X, P.Y);
        const bool Up = Type == QEvent::MouseButtonRelease;
        QMouseEvent E(Type, Pos, W->mapToGlobal(Pos), Qt::LeftButton,
                      Up ? Qt::NoButton : Qt::LeftButton, Mods);
        QApplication::sendEvent(W, &E);
    }
    void Click(int Col, int Row, Qt::KeyboardModifiers Mods = Qt::NoModifier,
               At Where = At::Centre) {
        const TPoint P = PointOf(Col, Row, Where);
        Send(QEvent::MouseButtonPress, P, Mods);
        Send(QEvent::MouseButtonRelease, P, Mods);
    }
    // Qt delivers two quick clicks as press, release, double-click, release; the second press
    // arrives as MouseButtonDblClick.
    void DoubleClick(int Col, int Row) {
        const TPoint P = PointOf(Col, Row);
        Send(QEvent::MouseButtonPress, P, Qt::NoModifier);
        Send(QEvent::MouseButtonRelease, P, Qt::NoModifier);
        Send(QEvent::MouseButtonDblClick, P, Qt::NoModifier);
        Send(QEvent::MouseButtonRelease, P, Qt::NoModifier);
    }
    // Marks turns a row or column selection into a std::set<int>, so results compare directly with
    // set literals.
    std::set<int> Rows() { return Marks(Grid->RowSelection()); }
    std::set<int> Cols() { return Marks(Grid->ColSelection()); }
};

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Each case resets, and after every click it checks several things. It checks the selected rows
// and the current row. Status must be grRowSelect while any row is selected and grNormal when none
// is, and the mouse status must be back at msNormal. Trace of "shift+ctrl": 3 gives {3}. Ctrl on 6
// gives {3,6} with a selected anchor at 6, then Shift+Ctrl on 8 adds 6–8 to give {3,6,7,8}.
TEST_F(MouseSelection, RowBarClicksWithTheirModifiers) {
    struct Step {
        int Row;
        Qt::KeyboardModifiers Mods;
        std::set<int> Selected;
        int CurrentRow;
    };
    struct Case {
        const char* Name;
        TgxRowSelectMode Mode;
        std::vector<Step> Steps;
    };
    const Case Cases[] = {
        {"shift spans from the anchor",
         rsMulti,
         {{3, Qt::NoModifier, {3}, 3}, {6, Shift, {3, 4, 5, 6}, 6}, {4, Shift, {3, 4}, 4}}},
        {"ctrl toggles and moves the current row",
         rsMulti,
         {{3, Qt::NoModifier, {3}, 3}, {6, Ctrl, {3, 6}, 6}, {3, Ctrl, {6}, 3}}},
        {"shift+ctrl adds the span from a selected anchor",
         rsMulti,
         {{3, Qt::NoModifier, {3}, 3}, {6, Ctrl, {3, 6}, 6}, {8, ShiftCtrl, {3, 6, 7, 8}, 8}}},
        {"shift from an unselected anchor only moves",
         rsMulti,
         {{3, Qt::NoModifier, {3}, 3}, {5, Ctrl, {3, 5}, 5}, {5, Ctrl, {3}, 5}, {8, Shift, {}, 8}}},
        {"a plain click elsewhere keeps just that row",
         rsMulti,
         {{3, Qt::NoModifier, {3}, 3}, {6, Ctrl, {3, 6}, 6}, {9, Qt::NoModifier, {9}, 9}}},
        {"ctrl in single mode is a plain click",
         rsSingle,
         {{3, Qt::NoModifier, {3}, 3}, {6, Ctrl, {6}, 6}, {7, Shift, {7}, 7}}},
    };
    for (const Case& C : Cases) {
        Grid->SetRowSelectMode(C.Mode);
        Grid->ResetSelection();
        for (const Step& S : C.Steps) {
            // Reported is cleared so that only this click's reports decide whether LastByUser is
            // checked.
            Reported.clear();
            Click(0, S.Row, S.Mods);
            EXPECT_EQ(Rows(), S.Selected) << C.Name << ", row " << S.Row;
            EXPECT_EQ(Grid->Row(), S.CurrentRow) << C.Name << ", row " << S.Row;
            EXPECT_EQ(Grid->GridStatus(), S.Selected.empty() ? grNormal : grRowSelect)
                << C.Name << ", row " << S.Row;
            EXPECT_EQ(Grid->MouseStatus(), msNormal) << C.Name;
            // When the click reported a change, the last report must be marked as made by the
            // user.
            if (!Reported.empty()) EXPECT_TRUE(LastByUser) << C.Name;
        }
    }
}

// A plain click on heading 3 gives {3}, and Ctrl on 5 gives {3,5}. Shift on 7 spans from anchor 5
// and drops 3, giving {5,6,7}. Two Ctrl clicks on 3 add it and take it away again, and a plain
// click on 4 leaves only {4}.
TEST_F(MouseSelection, HeadingClicksWithTheirModifiers) {
    Click(3, 0);
    EXPECT_EQ(Cols(), std::set<int>{3});
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    Click(5, 0, Ctrl);
    EXPECT_EQ(Cols(), (std::set<int>{3, 5}));
    EXPECT_EQ(Grid->Col(), 5);
    Click(7, 0, Shift);
    EXPECT_EQ(Cols(), (std::set<int>{5, 6, 7}));
    Click(3, 0, Ctrl);
    Click(3, 0, Ctrl);
    EXPECT_EQ(Cols(), (std::set<int>{5, 6, 7}));
    Click(4, 0);
    EXPECT_EQ(Cols(), std::set<int>{4});

    // Without column selection or moving a heading click is a click on that column's
    // cell in the current row.
    Grid->SetColSelectMode(csNone);
    Grid->SetColMoving(false);
    Grid->ResetSelection();
    // The current row is saved to show that the heading click below changes only the column.
    const int Row = Grid->Row();
    Click(6, 0);
    EXPECT_TRUE(Cols().empty());
    EXPECT_EQ(Grid->Col(), 6);
    EXPECT_EQ(Grid->Row(), Row);
}

// With one frozen column and one frozen row, the heading of column 1 and the row bar at row 1
// select only when SelectFixed is on. The heading of unfrozen column 4 selects in both passes.
TEST_F(MouseSelection, FrozenCellsNeedSelectFixed) {
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    for (bool Fixed : {false, true}) {
        Grid->SetSelectFixed(Fixed);
        Grid->ResetSelection();
        Click(1, 0);
        EXPECT_EQ(Cols().count(1), Fixed ? 1u : 0u) << Fixed;
        Grid->ResetSelection();
        Click(0, 1);
        EXPECT_EQ(Rows().count(1), Fixed ? 1u : 0u) << Fixed;
        Grid->ResetSelection();
        Click(4, 0);
        EXPECT_EQ(Cols(), std::set<int>{4}) << Fixed;
    }
}

// The grid here has 40 rows, as the counts show. One corner click selects them all, and a second
// clears them and returns to grNormal. Repeated SelectAll calls from code keep all 40 selected.
TEST_F(MouseSelection, TheCornerSelectsEveryRowOrUnselectsThemAll) {
    Click(0, 0);
    EXPECT_EQ(Grid->RowSelection().Count(), 40);
    EXPECT_TRUE(LastByUser);
    Click(0, 0);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    Grid->SelectAll();
    Grid->SelectAll();
    EXPECT_EQ(Grid->RowSelection().Count(), 40);
}

// Row 3 is selected by a plain click. With row moving on, pressing it again enters msRowMove and
// keeps the selection. Letting go on the same row moves nothing: data row 3 is still at position
// 3.
TEST_F(MouseSelection, APlainClickOnASelectedRowStartsAMoveWithRowMoving) {
    Grid->SetRowMoving(true);
    Click(0, 3);
    const TPoint P = PointOf(0, 3);
    Send(QEvent::MouseButtonPress, P, Qt::NoModifier);
    EXPECT_EQ(Grid->MouseStatus(), msRowMove);
    EXPECT_EQ(Rows(), std::set<int>{3});
    Send(QEvent::MouseButtonRelease, P, Qt::NoModifier);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Rows(), std::set<int>{3});
    EXPECT_EQ(Grid->GetDataRow(3), 3);
}

// Ranges are TRect{Left, Top, Right, Bottom} with the anchor at (2,2). Shift to (4,5) gives
// {2,2,4,5}. Shift to (1,1) spans back across the anchor to {1,1,2,2}.
TEST_F(MouseSelection, RangesStartInTheCellsLeftStripAndGrowWithShift) {
    Click(2, 2, Qt::NoModifier, At::LeftStrip);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    EXPECT_EQ(Grid->SelectedRange(), (TRect{2, 2, 2, 2}));
    Click(4, 5, Shift, At::LeftStrip);
    EXPECT_EQ(Grid->SelectedRange(), (TRect{2, 2, 4, 5}));
    Click(1, 1, Shift, At::LeftStrip);
    EXPECT_EQ(Grid->SelectedRange(), (TRect{1, 1, 2, 2}));
    EXPECT_TRUE(LastByUser);
    // A plain click ends every selection and moves the current cell.
    Click(6, 7);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    // With no block, SelectedRange returns {0,0,0,0}.
    EXPECT_EQ(Grid->SelectedRange(), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(Grid->Col(), 6);
    EXPECT_EQ(Grid->Row(), 7);
}

// Rows marked by a click replace a block, whichever modifiers the click
// carries and wherever a list box takes it.
TEST_F(MouseSelection, RowsClickedWithModifiersReplaceABlock) {
    // Each case sets a block (2,2)-(4,4), then clicks row 6 with Ctrl or Shift+Ctrl. The click
    // lands on the row bar in edit mode or on column 3 in list box mode. The row must replace the
    // block: status grRowSelect, a zero range, (3,3) unselected and row 6 selected.
    const struct {
        const char* Name;
        TgxGridMode Mode;
        int Col;
        Qt::KeyboardModifiers Mods;
    } Cases[] = {{"ctrl on the row bar", gmEdit, 0, Ctrl},
                 {"shift+ctrl on the row bar", gmEdit, 0, ShiftCtrl},
                 {"ctrl on a list box cell", gmListBox, 3, Ctrl},
                 {"shift+ctrl on a list box cell", gmListBox, 3, ShiftCtrl}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetGridMode(C.Mode);
        Grid->ResetSelection();
        Grid->SelectCells(2, 2, 4, 4);
        ASSERT_EQ(Grid->GridStatus(), grCellSelect);
        Click(C.Col, 6, C.Mods);
        EXPECT_EQ(Grid->GridStatus(), grRowSelect);
        EXPECT_EQ(Grid->SelectedRange(), (TRect{0, 0, 0, 0}));
        EXPECT_EQ(Rows().count(6), 1u);
        EXPECT_FALSE(Grid->IsCellSelected(3, 3));
        // The window shows it as a full repaint does.
        auto Pixel = [&](int Col, int Row) {
            Grid->Update();
            const TRect R = Grid->CellRect(Col, Row);
            return Grid->Canvas()->Pixels(R.Right - 4, (R.Top + R.Bottom) / 2);
        };
        const TColor Block = Pixel(3, 3);
        const TColor Row = Pixel(3, 6);
        Grid->Invalidate();
        EXPECT_EQ(Block, Pixel(3, 3));
        EXPECT_EQ(Row, Pixel(3, 6));
    }
}

// A list box keeps its one row selected, but never beside columns or a
// block: those replace the row, and the row comes back when they go.
TEST_F(MouseSelection, ASingleRowListBoxHoldsOneKindOfSelectionAtATime) {
    // ExpectOnly checks that only the kind named by the status is present. Rows must appear only
    // for grRowSelect and columns only for grColSelect. A block, seen as a range starting at
    // column 1 or more, must appear only for grCellSelect.
    auto ExpectOnly = [&](TgxGridStatus Kind, const char* Step) {
        SCOPED_TRACE(Step);
        EXPECT_EQ(Grid->GridStatus(), Kind);
        EXPECT_EQ(Rows().empty(), Kind != grRowSelect);
        EXPECT_EQ(Cols().empty(), Kind != grColSelect);
        EXPECT_EQ(Grid->SelectedRange().Left >= 1, Kind == grCellSelect);
    };
    // A click selects row 3, then SelectCols replaces it. Ctrl on the row bar brings row 3 back,
    // and SelectCells replaces it again. ResetSelection then leaves the current row selected.
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    Click(3, 3);
    ExpectOnly(grRowSelect, "a click");
    Grid->SelectCols(2, 3, true);
    ExpectOnly(grColSelect, "columns");
    Click(0, 3, Ctrl);
    ExpectOnly(grRowSelect, "ctrl on the row bar");
    EXPECT_EQ(Rows(), std::set<int>{3});
    Grid->SelectCells(2, 2, 4, 4);
    ExpectOnly(grCellSelect, "a block");
    Grid->ResetSelection();
    ExpectOnly(grRowSelect, "reset");
    EXPECT_EQ(Rows(), std::set<int>{Grid->Row()});
}

// A block's anchor on a line that is deleted moves onto the block's
// nearest line: a block grown from it later stays inside the grid.
TEST_F(MouseSelection, ABlocksAnchorOnADeletedLineMovesInside) {
    // Columns case: anchor (5,4), then Shift to (3,2) gives columns 3–5, rows 2–4. Deleting column
    // 5 moves the anchor to column 4, so Shift to (2,6) gives {2,4,4,6). Adding column 5 back
    // shows none of it selected. Rows case: anchor (3,8); after row 8 is deleted the anchor sits
    // at row 7, so Shift to (5,3) gives {3,3,5,7}.
    const struct {
        const char* Name;
        bool Cols;
    } Cases[] = {{"last column", true}, {"last row", false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetGridColCount(5);
        Grid->SetGridRowCount(8);
        Grid->ResetSelection();
        if (C.Cols) {
            Click(5, 4, Qt::NoModifier, At::LeftStrip);
            Click(3, 2, Shift, At::LeftStrip);
            Grid->DeleteCols(5, 5);
            Click(2, 6, Shift, At::LeftStrip);
            EXPECT_EQ(Grid->SelectedRange(), (TRect{2, 4, 4, 6}));
            Grid->SetGridColCount(5);
            EXPECT_FALSE(Grid->IsCellSelected(5, 5));
        } else {
            Click(3, 8, Qt::NoModifier, At::LeftStrip);
            Click(1, 6, Shift, At::LeftStrip);
            Grid->DeleteRows(8, 8);
            Click(5, 3, Shift, At::LeftStrip);
            EXPECT_EQ(Grid->SelectedRange(), (TRect{3, 3, 5, 7}));
            Grid->SetGridRowCount(8);
            EXPECT_FALSE(Grid->IsCellSelected(4, 8));
        }
    }
}

// A plain cell click clears rows 2–5 set from code and moves to (3,9). The same holds for columns
// 2–5 and a click on (6,4).
TEST_F(MouseSelection, APlainClickDropsRowsAndColumns) {
    Grid->SelectRows(2, 5, true);
    Click(3, 9);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 9);
    Grid->SelectCols(2, 5, true);
    Click(6, 4);
    EXPECT_TRUE(Cols().empty());
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// In list box mode, a click anywhere in a row selects that row. With rsNone the click still moves
// the current cell to (5,8) but selects nothing.
TEST_F(MouseSelection, AListBoxClickSelectsTheRowOrOnlyMoves) {
    Grid->SetGridMode(gmListBox);
    Click(3, 4);
    EXPECT_EQ(Rows(), std::set<int>{4});
    EXPECT_EQ(Grid->Row(), 4);
    Grid->SetRowSelectMode(rsNone);
    Click(5, 8);
    EXPECT_EQ(Grid->Row(), 8);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_TRUE(Rows().empty());
}

// The first click makes (3,3) current without the editor; a double-click on it then shows the
// editor.
TEST_F(MouseSelection, ADoubleClickOnTheCurrentCellShowsTheEditor) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(false);
    Click(3, 3);
    ASSERT_EQ(Grid->Col(), 3);
    EXPECT_FALSE(Grid->EditorShown());
    DoubleClick(3, 3);
    EXPECT_TRUE(Grid->EditorShown());
}

// ShapeCursor takes the row before the column, while CellRect takes the column first. The cases
// cover the row bar, a heading, the left strip and a text cell in edit mode.
TEST_F(MouseSelection, TheCursorTellsWhatAPressWouldDo) {
    Grid->SetGridMode(gmEdit);
    struct Case {
        const char* Name;
        TPoint P;
        int Col, Row;
        TCursor Expected;
    };
    const TRect Cell = Grid->CellRect(2, 2);
    const Case Cases[] = {
        {"row bar", PointOf(0, 4), 0, 4, crGxHorArrowRight},
        {"heading", PointOf(3, 0), 3, 0, crGxVertArrowDown},
        {"left strip", TPoint{Cell.Left + 1, Cell.Top + 4}, 2, 2, crGxArrowRev},
        {"text cell", PointOf(2, 2), 2, 2, crIBeam},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Grid->ShapeCursor(C.P.X, C.P.Y, C.Row, C.Col), C.Expected) << C.Name;
}

// CellPixel samples 4 pixels in from the right edge at the cell's middle height and passes the
// result through ColorToRGB, so it compares directly with the RGB constants below.
class MouseSelectionLooks : public MouseSelection {
protected:
    TColor CellPixel(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        return ColorToRGB(Grid->Canvas()->Pixels(R.Right - 4, (R.Top + R.Bottom) / 2));
    }
};

// White is the background; in the invert look, a selected white cell reads as Black.
const TColor White = static_cast<TColor>(0xFFFFFF);
const TColor Black = static_cast<TColor>(0x000000);

// For each look, rows 3 and 6 selected on the row bar paint as On while row 5 stays white. A click
// on heading 4 drops the rows and paints column 4. A left-strip block (2,2)-(3,4) drops the
// column, and a plain click clears the block. Every check reads the canvas right after the click,
// with no forced repaint.
TEST_F(MouseSelectionLooks, ClickedSelectionsShowAtOnceInEitherLook) {
    for (TgxSelectionType Look : {sltInvert, sltColor}) {
        Grid->SetSelectionType(Look);
        Grid->SetSelectionColor(clRed);
        Grid->Invalidate();
        Grid->Update();
        // In the invert look a selected cell reads black; in the colour look it reads the red set
        // above.
        const TColor On = Look == sltInvert ? Black : ColorToRGB(clRed);
        Click(0, 3);
        Click(0, 6, Ctrl);
        EXPECT_EQ(CellPixel(2, 3), On) << int(Look);
        EXPECT_EQ(CellPixel(2, 6), On) << int(Look);
        EXPECT_EQ(CellPixel(2, 5), White) << int(Look);
        Click(4, 0);
        EXPECT_EQ(CellPixel(2, 3), White) << int(Look);
        EXPECT_EQ(CellPixel(4, 7), On) << int(Look);
        Click(2, 2, Qt::NoModifier, At::LeftStrip);
        Click(3, 4, Shift, At::LeftStrip);
        EXPECT_EQ(CellPixel(4, 7), White) << int(Look);
        EXPECT_EQ(CellPixel(3, 4), On) << int(Look);
        Click(6, 9);
        EXPECT_EQ(CellPixel(3, 4), White) << int(Look);
    }
}

// A plain click that drops a block reports the move and the dropped block
// last, a click in the corner reports the end of its gesture last; a report
// that raises reaches the application's display.
TEST_F(MouseSelection, AChangeEventThatRaisesAfterAClickIsShown) {
    // Each case sets block (1,1)-(2,3) and current cell (1,1), then makes one handler throw. A
    // plain click on (3,4) fires OnSelectChanged and OnCellChanged. The corner click's
    // OnMouseStatusChanged throws only when the status returns to msNormal. The exception must
    // reach Application->OnException exactly once, and the click must still finish: current cell,
    // selected rows and msNormal.
    const struct {
        const char* Handler;
        int Col, Row;
        int Selected; // rows selected afterwards
    } Cases[] = {{"OnSelectChanged", 3, 4, 0},
                 {"OnCellChanged", 3, 4, 0},
                 {"OnMouseStatusChanged", 0, 0, 40}};
    for (const auto& C : Cases) {
        const std::string Handler = C.Handler;
        SCOPED_TRACE(Handler);
        Grid->SelectCells(1, 1, 2, 3);
        Grid->SetCurrentCell(1, 1);
        std::vector<std::string> Shown;
        Application->OnException = [&](TObject*, const Exception& E) {
            Shown.push_back(E.Message.c_str());
        };
        const auto Refuse = [&](const char* Name) {
            if (Handler == Name) throw Exception("refused");
        };
        Grid->OnSelectChanged = [&](TObject*, TgxSelectType, bool) { Refuse("OnSelectChanged"); };
        Grid->OnCellChanged = [&](TObject*, int, int, int, int) { Refuse("OnCellChanged"); };
        Grid->OnMouseStatusChanged = [&](TObject*, TgxMouseStatus, TgxMouseStatus New) {
            if (New == msNormal) Refuse("OnMouseStatusChanged");
        };
        Click(C.Col, C.Row);
        Application->OnException = nullptr;
        Grid->OnSelectChanged = nullptr;
        Grid->OnCellChanged = nullptr;
        Grid->OnMouseStatusChanged = nullptr;
        EXPECT_EQ(Shown, (std::vector<std::string>{"refused"}));
        // A corner click does not move the current cell, so it stays at (1,1).
        EXPECT_EQ(Grid->Col(), C.Col == 0 ? 1 : C.Col);
        EXPECT_EQ(Grid->Row(), C.Row == 0 ? 1 : C.Row);
        if (C.Selected == 0) EXPECT_FALSE(Grid->IsCellSelected(2, 3));
        EXPECT_EQ(Grid->RowSelection().Count(), C.Selected);
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
        Grid->DeleteSelections({}, true);
    }
}

// Each left-strip click starts a new one-cell range at the clicked cell and makes it current. The
// second click starts again at (5,6) instead of extending from (2,2).
TEST_F(MouseSelection, ANewRangeStartsAtTheClickedCellAndMakesItCurrent) {
    Click(2, 2, Qt::NoModifier, At::LeftStrip);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 2);
    Click(5, 6, Qt::NoModifier, At::LeftStrip);
    EXPECT_EQ(Grid->SelectedRange(), (TRect{5, 6, 5, 6}));
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Grid->Row(), 6);
}

// With rsNone, a row bar click only moves the current row, keeping column 3, and the corner
// selects nothing. With row moving on, a press still picks the row up and makes it current, and
// the release leaves nothing selected.
TEST_F(MouseSelection, WithoutRowSelectionTheRowBarMovesOrPicksUpTheRow) {
    Grid->SetRowSelectMode(rsNone);
    Click(3, 2);
    Click(0, 5);
    EXPECT_EQ(Grid->Row(), 5);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_TRUE(Rows().empty());
    Click(0, 0);
    EXPECT_TRUE(Rows().empty());

    Grid->SetRowMoving(true);
    const TPoint P = PointOf(0, 7);
    Send(QEvent::MouseButtonPress, P, Qt::NoModifier);
    EXPECT_EQ(Grid->MouseStatus(), msRowMove);
    EXPECT_EQ(Grid->Row(), 7);
    Send(QEvent::MouseButtonRelease, P, Qt::NoModifier);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_TRUE(Rows().empty());
}

// crCross becomes the grid's own cursor, so it shows wherever no special shape applies. Columns 5,
// 6 and 7 are a check column, a picture column and a read-only column. Only browse mode shows the
// strip cursor, the list box strip gives crCross, and the picture cell gives crNone.
TEST_F(MouseSelection, TheCursorOverEachPartByMode) {
    Grid->SetCursor(crCross);
    Grid->GetCol(5)->SetControlType(ctCheck);
    Grid->GetCol(6)->SetControlType(ctPicture);
    Grid->GetCol(7)->SetReadOnly(true);
    struct Case {
        const char* Name;
        TgxGridMode Mode;
        bool AlwaysShowEditor;
        int Col, Row;
        bool Strip;
        TCursor Expected;
    };
    const Case Cases[] = {
        {"browse strip", gmBrowse, true, 2, 2, true, crGxArrowRev},
        {"browse text", gmBrowse, true, 2, 2, false, crCross},
        {"edit text without editor", gmEdit, false, 2, 2, false, crCross},
        {"edit check", gmEdit, true, 5, 2, false, crCross},
        {"edit picture", gmEdit, true, 6, 2, false, crNone},
        {"read-only text", gmEdit, true, 7, 2, false, crCross},
        {"list box strip", gmListBox, true, 2, 2, true, crCross},
    };
    for (const Case& C : Cases) {
        Grid->SetGridMode(C.Mode);
        Grid->SetAlwaysShowEditor(C.AlwaysShowEditor);
        const TRect R = Grid->CellRect(C.Col, C.Row);
        const TPoint P = C.Strip ? TPoint{R.Left + 1, R.Top + 4} : PointOf(C.Col, C.Row);
        EXPECT_EQ(Grid->ShapeCursor(P.X, P.Y, C.Row, C.Col), C.Expected) << C.Name;
    }
    // A selected row or column that can be picked up shows the grid's cursor.
    Grid->SetGridMode(gmEdit);
    Grid->SetRowMoving(true);
    Grid->SetColMoving(true);
    Grid->SelectRows(4, 4, true);
    TPoint P = PointOf(0, 4);
    EXPECT_EQ(Grid->ShapeCursor(P.X, P.Y, 4, 0), crCross);
    Grid->SelectCols(3, 3, true);
    P = PointOf(3, 0);
    EXPECT_EQ(Grid->ShapeCursor(P.X, P.Y, 0, 3), crCross);
    P = PointOf(4, 0);
    // Column 4 is not selected, so its heading shows the heading arrow, not the grid's cursor.
    EXPECT_EQ(Grid->ShapeCursor(P.X, P.Y, 0, 4), crGxVertArrowDown);
}

// Both sizing-area checks accept points up to 2 pixels either side of the row bar's right edge W
// and the heading's bottom H, and reject points 8 pixels inside.
TEST_F(MouseSelection, TheSizingStripsOfTheRowBarAndTheHeading) {
    const int W = Grid->GetRowBarWidth();
    const int H = Grid->GetHeadingHeight();
    for (int D : {-2, 0, 2})
        EXPECT_TRUE(Grid->RowBarSizingArea(W + D)) << D;
    EXPECT_FALSE(Grid->RowBarSizingArea(W - 8));
    for (int D : {-2, 0, 2})
        EXPECT_TRUE(Grid->HeadingSizingArea(H + D)) << D;
    EXPECT_FALSE(Grid->HeadingSizingArea(H - 8));
    // A press on the row bar's edge in the heading row sizes the row bar.
    const QPointF At(W - 1, H / 2);
    QWidget* Wd = Grid->ClientWidget();
    QMouseEvent Press(QEvent::MouseButtonPress, At, Wd->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Wd, &Press);
    // A press at x W-1 in the heading row starts a row bar resize, and the cursor there becomes
    // crHSplit.
    EXPECT_EQ(Grid->MouseStatus(), msRowBarResize);
    EXPECT_EQ(Grid->ShapeCursor(W - 1, H / 2, 0, 0), crHSplit);
    QMouseEvent Up(QEvent::MouseButtonRelease, At, Wd->mapToGlobal(At), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Wd, &Up);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    // Letting go where the press was leaves the width at W.
    EXPECT_EQ(Grid->GetRowBarWidth(), W);
}

// Frozen row 1 counts as selected once SelectRows covers it, and stops counting when only it is
// unselected. Columns work the same way. ColRangeSelected and ColRangeUnselected need every column
// in the range to match. With 1–2 selected, (1,2) passes and (1,3) fails; (3,12) passes and (2,12)
// fails.
TEST_F(MouseSelection, FixedRowsAndColumnsCountAsSelectedFirst) {
    Grid->SetFixedRowCount(1);
    Grid->SetFixedColCount(1);
    EXPECT_FALSE(Grid->FixedRowsSelected());
    Grid->SelectRows(1, 3, true);
    EXPECT_TRUE(Grid->FixedRowsSelected());
    Grid->SelectRows(2, 3, true);
    Grid->SelectRows(1, 1, false);
    EXPECT_FALSE(Grid->FixedRowsSelected());
    Grid->SelectCols(1, 2, true);
    EXPECT_TRUE(Grid->FixedColsSelected());
    EXPECT_TRUE(Grid->ColRangeSelected(1, 2));
    EXPECT_FALSE(Grid->ColRangeSelected(1, 3));
    EXPECT_TRUE(Grid->ColRangeUnselected(3, 12));
    EXPECT_FALSE(Grid->ColRangeUnselected(2, 12));
}

// In gmEditInsert with row 6 hidden, the corner selects 39 rows and leaves the row at RowCount()-1
// unselected. A second corner click clears them. In rsSingle the corner selects at most one row.
TEST_F(MouseSelection, TheCornerLooksOnlyAtRowsThatCanBeSelected) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetRowVisible(6, false);
    Click(0, 0);
    EXPECT_EQ(Grid->RowSelection().Count(), 39);
    EXPECT_FALSE(Grid->RowSelection().GetSelected(Grid->RowCount() - 1));
    Click(0, 0);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    Grid->SetRowSelectMode(rsSingle);
    Click(0, 0);
    EXPECT_LE(Grid->RowSelection().Count(), 1);
}

// With the editor always shown, a click on (2,2) shows it and a row bar click hides it. A plain
// cell click that ends the row selection brings it back at (4,6), with its left edge inside the
// cell or one pixel left of it.
TEST_F(MouseSelection, AnAlwaysShownEditorReturnsWhenAClickEndsTheSelection) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(true);
    Click(2, 2);
    ASSERT_NE(Grid->GridControl(), nullptr);
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    Click(0, 3);
    EXPECT_FALSE(Grid->GridControl()->GetVisible());
    Click(4, 6);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
    const TRect Cell = Grid->CellRect(4, 6);
    EXPECT_TRUE(Grid->GridControl()->GetLeft() >= Cell.Left - 1 &&
                Grid->GridControl()->GetLeft() < Cell.Right);
}

// Column 7 is read-only. Skipping is on here, as the first check shows, so a click on (7,5) moves
// only the row; with SkipReadOnly off, (7,6) is reached. In a single-row list box, Ctrl on
// selected row 3 keeps it, and Ctrl on row 8 replaces it.
TEST_F(MouseSelection, ReadOnlyColumnsAndTheSingleRowOfAListBox) {
    Grid->SetGridMode(gmEdit);
    Grid->GetCol(7)->SetReadOnly(true);
    Click(2, 2);
    Click(7, 5);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 5);
    Grid->SetSkipReadOnly(false);
    Click(7, 6);
    EXPECT_EQ(Grid->Col(), 7);
    EXPECT_EQ(Grid->Row(), 6);

    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    Click(3, 3);
    EXPECT_EQ(Rows(), std::set<int>{3});
    Click(3, 3, Ctrl);
    EXPECT_EQ(Rows(), std::set<int>{3});
    Click(3, 8, Ctrl);
    EXPECT_EQ(Rows(), std::set<int>{8});
    EXPECT_EQ(Grid->Row(), 8);
}

// Shift+Ctrl spans run from the current column: they add when that column is selected and remove
// when it is not. A click on 3, then Shift+Ctrl on 6, gives 3–6. Ctrl on 3 removes it and makes it
// current. Shift+Ctrl on 5, from unselected 3, removes 3–5 and leaves {6}. Shift on 8 then clears
// everything.
TEST_F(MouseSelection, ShiftCtrlOnHeadingsAddsOrRemovesTheSpanFromTheCurrentColumn) {
    Click(3, 0);
    Click(6, 0, ShiftCtrl);
    EXPECT_EQ(Cols(), (std::set<int>{3, 4, 5, 6}));
    Click(3, 0, Ctrl);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Cols(), (std::set<int>{4, 5, 6}));
    Click(5, 0, ShiftCtrl);
    EXPECT_EQ(Cols(), std::set<int>{6});
    Click(8, 0, Shift);
    EXPECT_TRUE(Cols().empty());
    EXPECT_EQ(Grid->Col(), 8);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

} // namespace

// Clicks with Shift and Ctrl on the row bar, the headings, the corner and
// the cells of a shown grid, sent as real mouse events.
namespace {

using namespace grid;

// Built on ShownGridFixture. Send delivers each event to whichever child widget lies under the
// point, or to the grid widget itself when there is none.
class MouseSelectModifiers : public ShownGridFixture {
protected:
    // Sets up the grid with ShowGrid(4, 6), sets the grid mode and row select mode, focuses the
    // grid and lets pending events run. The corner test expects six rows.
    void Show(TgxGridMode Mode, TgxRowSelectMode Rows) {
        ShowGrid(4, 6);
        Grid->SetGridMode(Mode);
        Grid->SetRowSelectMode(Rows);
        Grid->SetFocus();
        Settle();
    }
    // processEvents runs queued events and Update then paints, so checks and screenshots see the
    // grid after everything has settled.
    void Settle() {
        QApplication::processEvents();
        Grid->Update();
    }
    // Points in data columns are shifted 8 pixels right of the centre; points in the row bar stay
    // centred.
    QPoint Centre(int DisplayCol, int DisplayRow) const {
        TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        return QPoint((R.Left + R.Right) / 2 + (DisplayCol == 0 ? 0 : 8), (R.Top + R.Bottom) / 2);
    }
    void Send(QEvent::Type Type, QPoint P, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods) {
        // As the window system does: to the child under the mouse, if any.
        QWidget* W = Grid->Widget();
        QWidget* Target = W->childAt(P) ? W->childAt(P) : W;
        // The local position is mapped from the grid widget to the target, while the global
        // position is still mapped from the grid widget.
        QPoint Local = Target->mapFrom(W, P);
        QMouseEvent E(Type, QPointF(Local), QPointF(W->mapToGlobal(P)), Qt::LeftButton, Buttons,
                      Mods);
        QApplication::sendEvent(Target, &E);
    }
    void Press(int Col, int Row, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonPress, Centre(Col, Row), Qt::LeftButton, Mods);
    }
    void Release(int Col, int Row, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonRelease, Centre(Col, Row), Qt::NoButton, Mods);
        Settle();
    }
    void Click(int Col, int Row, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        Press(Col, Row, Mods);
        Release(Col, Row, Mods);
    }
    // Lists the selected data rows from 1 to the row count in order, for comparison with Indexes
    // literals.
    std::vector<int> SelectedRows() const {
        std::vector<int> R;
        for (int Row = 1; Row <= Grid->GetGridRowCount(); ++Row)
            if (Grid->IsRowSelected(Row)) R.push_back(Row);
        return R;
    }
    std::vector<int> SelectedCols() const {
        std::vector<int> C;
        // A column counts as selected when its heading cell is selected or its one-column range is
        // selected.
        for (int Col = 1; Col <= Grid->GetGridColCount(); ++Col)
            if (Grid->IsCellSelected(Col, 0) || Grid->ColRangeSelected(Col, Col)) C.push_back(Col);
        return C;
    }
    // Shot captures the widget as it is painted now; FreshShot invalidates first. Shot() ==
    // FreshShot() therefore means the painting done after a click matches a full repaint.
    QImage Shot() {
        Settle();
        return Grid->Widget()->grab().toImage();
    }
    QImage FreshShot() {
        Grid->Invalidate();
        return Shot();
    }
};

using Indexes = std::vector<int>;
constexpr auto CtrlMod = Qt::ControlModifier;
constexpr auto ShiftMod = Qt::ShiftModifier;

// The steps run in order on one grid, each starting from the previous step's selection and anchor.
// Every step leaves at least one row selected, so the status stays grRowSelect.
TEST_F(MouseSelectModifiers, RowBarClicksWithModifiersInMultiMode) {
    struct Step { int Row; Qt::KeyboardModifiers Mods; Indexes Expected; int Current; };
    const Step Steps[] = {
        {2, Qt::NoModifier, {2}, 2},
        {4, CtrlMod, {2, 4}, 4},
        {5, ShiftMod, {4, 5}, 5},         // span from the anchor (4), the rest dropped
        {2, ShiftMod | CtrlMod, {2, 3, 4, 5}, 2}, // anchor 5 selected: the span is added
        {3, CtrlMod, {2, 4, 5}, 3},       // toggled off
        {6, Qt::NoModifier, {6}, 6},
    };
    Show(gmEdit, rsMulti);
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Row);
        Click(0, S.Row, S.Mods);
        EXPECT_EQ(SelectedRows(), S.Expected);
        EXPECT_EQ(Grid->GetCurrentDataRow(), S.Current);
        EXPECT_EQ(Grid->GridStatus(), grRowSelect);
        EXPECT_EQ(Shot(), FreshShot()); // what was inverted is what a repaint shows
    }
}

// The anchor is row 4, now unselected. Shift on 6 also clears row 2, makes 6 current and leaves
// the grid in grNormal.
TEST_F(MouseSelectModifiers, ShiftClickWithAnUnselectedAnchorOnlyMovesTheCurrentRow) {
    Show(gmEdit, rsMulti);
    Click(0, 2);
    Click(0, 4, CtrlMod);
    Click(0, 4, CtrlMod); // anchor 4, now unselected
    ASSERT_EQ(SelectedRows(), (Indexes{2}));
    Click(0, 6, ShiftMod);
    EXPECT_EQ(SelectedRows(), Indexes{});
    EXPECT_EQ(Grid->GetCurrentDataRow(), 6);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Shot(), FreshShot());
}

// In rsSingle, Ctrl on row 4 replaces row 2 instead of adding to it.
TEST_F(MouseSelectModifiers, CtrlClickInSingleModeActsAsAPlainClick) {
    Show(gmEdit, rsSingle);
    Click(0, 2);
    Click(0, 4, CtrlMod);
    EXPECT_EQ(SelectedRows(), (Indexes{4}));
    EXPECT_EQ(Grid->GetCurrentDataRow(), 4);
}

// With rows 2 and 3 selected and row moving on, a plain press on 3 enters msRowMove without
// changing the selection, and letting go in place keeps both rows.
TEST_F(MouseSelectModifiers, PlainPressOnASelectedRowStartsMovingWhenAllowed) {
    Show(gmEdit, rsMulti);
    Grid->SetRowMoving(true);
    Click(0, 2);
    Click(0, 3, ShiftMod);
    ASSERT_EQ(SelectedRows(), (Indexes{2, 3}));
    Press(0, 3);
    EXPECT_EQ(Grid->MouseStatus(), msRowMove);
    EXPECT_EQ(SelectedRows(), (Indexes{2, 3}));
    Release(0, 3);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(SelectedRows(), (Indexes{2, 3}));
}

// Settle lays out the new fixed counts before any CellRect is read for the clicks.
TEST_F(MouseSelectModifiers, FrozenRowsAndColumnsNeedSelectFixed) {
    Show(gmEdit, rsMulti);
    Grid->SetColSelectMode(csMulti);
    Grid->SetFixedRowCount(1);
    Grid->SetFixedColCount(1);
    Settle();
    Grid->SetSelectFixed(false);
    Click(0, 1);
    EXPECT_EQ(SelectedRows(), Indexes{});
    Click(1, 0);
    EXPECT_EQ(SelectedCols(), Indexes{});
    Grid->SetSelectFixed(true);
    Click(0, 1);
    EXPECT_EQ(SelectedRows(), (Indexes{1}));
}

// Two corner clicks select all six rows and then clear them. Two SelectAll calls from code keep
// all six selected, and the painting must match a full repaint.
TEST_F(MouseSelectModifiers, CornerClickTogglesAllRowsAndSelectAllAlwaysSelects) {
    Show(gmEdit, rsMulti);
    Click(0, 0);
    EXPECT_EQ(SelectedRows(), (Indexes{1, 2, 3, 4, 5, 6}));
    Click(0, 0);
    EXPECT_EQ(SelectedRows(), Indexes{});
    Grid->SelectAll();
    Grid->SelectAll();
    EXPECT_EQ(SelectedRows(), (Indexes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Shot(), FreshShot());
}

// The row bar click puts a row selection in place so every step can check that a heading click
// dropped it.
TEST_F(MouseSelectModifiers, HeadingClicksSelectColumns) {
    Show(gmEdit, rsMulti);
    Grid->SetColSelectMode(csMulti);
    Click(0, 3); // a row selection is dropped by a column click
    struct Step { int Col; Qt::KeyboardModifiers Mods; Indexes Expected; int Current; };
    const Step Steps[] = {
        {2, Qt::NoModifier, {2}, 2},
        {4, ShiftMod, {2, 3, 4}, 2}, // the current column is the anchor and stays
        {3, CtrlMod, {2, 4}, 3},
        {1, Qt::NoModifier, {1}, 1},
    };
    for (const auto& S : Steps) {
        SCOPED_TRACE(S.Col);
        Click(S.Col, 0, S.Mods);
        EXPECT_EQ(SelectedCols(), S.Expected);
        EXPECT_EQ(SelectedRows(), Indexes{});
        EXPECT_EQ(Grid->GetCurrentDataCol(), S.Current);
        EXPECT_EQ(Grid->GridStatus(), grColSelect);
        EXPECT_EQ(Shot(), FreshShot());
    }
}

// Rows 2–4 are selected, with row 4 current after the Shift click. A plain click on (3,5) clears
// them, makes (3,5) current, and fires OnRowChanged once, from 4 to 5.
TEST_F(MouseSelectModifiers, PlainCellClickMovesAndDropsTheSelection) {
    Show(gmEdit, rsMulti);
    Click(0, 2);
    Click(0, 4, ShiftMod);
    std::vector<std::string> Log;
    Grid->OnRowChanged = [&](TObject*, int O, int N) {
        Log.push_back("row " + std::to_string(O) + ">" + std::to_string(N));
    };
    Click(3, 5);
    EXPECT_EQ(SelectedRows(), Indexes{});
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
    EXPECT_EQ(Log, (std::vector<std::string>{"row 4>5"}));
    EXPECT_EQ(Shot(), FreshShot());
}

// With rsNone and cmRange, a press 2 pixels into the left strip of (2,2) enters msCellSelect.
// Shift in the strip of (3,4) grows the range to columns 2–3 and rows 2–4, so (1,3) and (4,4) stay
// outside it.
TEST_F(MouseSelectModifiers, RangeSelectionStartsAtTheLeftStripAndGrowsWithShift) {
    Show(gmEdit, rsNone);
    Grid->SetCellSelectMode(cmRange);
    TRect R = Grid->CellRect(2, 2);
    QPoint Strip(R.Left + 2, (R.Top + R.Bottom) / 2);
    Send(QEvent::MouseButtonPress, Strip, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(Grid->MouseStatus(), msCellSelect);
    Send(QEvent::MouseButtonRelease, Strip, Qt::NoButton, Qt::NoModifier);
    Settle();
    TRect To = Grid->CellRect(3, 4);
    QPoint ToStrip(To.Left + 2, (To.Top + To.Bottom) / 2);
    Send(QEvent::MouseButtonPress, ToStrip, Qt::LeftButton, ShiftMod);
    Send(QEvent::MouseButtonRelease, ToStrip, Qt::NoButton, ShiftMod);
    Settle();
    EXPECT_FALSE(Grid->IsCellSelected(1, 3));
    EXPECT_TRUE(Grid->IsCellSelected(2, 3));
    EXPECT_TRUE(Grid->IsCellSelected(3, 4));
    EXPECT_FALSE(Grid->IsCellSelected(4, 4));
    EXPECT_EQ(Shot(), FreshShot());
}

// In a list box with rsSingle, a cell click selects row 3 and Ctrl on row 5 replaces it. The
// corner leaves row 5 as it is, because corner select-all needs multi mode.
TEST_F(MouseSelectModifiers, ListBoxClicksSelectTheRowAndTheCornerNeedsMultiMode) {
    Show(gmListBox, rsSingle);
    Click(2, 3);
    EXPECT_EQ(SelectedRows(), (Indexes{3}));
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    Click(3, 5, CtrlMod);
    EXPECT_EQ(SelectedRows(), (Indexes{5}));
    Click(0, 0);
    EXPECT_EQ(SelectedRows(), (Indexes{5}));
    EXPECT_EQ(Shot(), FreshShot());
}

// Column 2 is a check column with stored data, starting at 0. The first click makes (2,2) current.
// Each later click on it must change the value, so the values read after the second and third
// clicks must differ, and the first must not be 2.
TEST_F(MouseSelectModifiers, ClickOnTheCurrentCheckCellTogglesIt) {
    Show(gmEdit, rsMulti);
    Grid->SetStoreData(true);
    Grid->GetCol(Variant(2))->SetControlType(ctCheck);
    Grid->SetCellValue(2, 2, Variant(0));
    Click(2, 2); // becomes current
    Click(2, 2);
    Settle();
    std::vector<int> Seen{Grid->GetCellValue(2, 2).AsInteger()};
    Click(2, 2);
    Seen.push_back(Grid->GetCellValue(2, 2).AsInteger());
    EXPECT_NE(Seen[0], Seen[1]);
    EXPECT_NE(Seen[0], 2);
}

// Each case moves the mouse with no button held and reads the widget's Qt cursor shape. The grid's
// own cursors show as Qt::BitmapCursor. Selected movable row 5 and the empty area below the rows
// show the arrow, and a text cell shows the I-beam.
TEST_F(MouseSelectModifiers, CursorFollowsWhatAClickThereWouldDo) {
    Show(gmEdit, rsMulti);
    Grid->SetRowMoving(true);
    Click(0, 5); // row 5 selected and movable
    auto Strip = [&](int C, int R) {
        TRect Rc = Grid->CellRect(C, R);
        return QPoint(Rc.Left + 2, (Rc.Top + Rc.Bottom) / 2);
    };
    TRect Last = Grid->CellRect(2, 6);
    struct Case { const char* Where; QPoint At; Qt::CursorShape Shape; } Cases[] = {
        {"row bar", Centre(0, 3), Qt::BitmapCursor},
        {"selected movable row", Centre(0, 5), Qt::ArrowCursor},
        {"heading", Centre(2, 0), Qt::BitmapCursor},
        {"range strip", Strip(2, 3), Qt::BitmapCursor},
        {"text cell", Centre(3, 3), Qt::IBeamCursor},
        {"below the rows", QPoint(Last.Left + 10, Last.Bottom + 20), Qt::ArrowCursor},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Where);
        Send(QEvent::MouseMove, C.At, Qt::NoButton, Qt::NoModifier);
        EXPECT_EQ(Grid->Widget()->cursor().shape(), C.Shape);
    }
}

// With column selection and column moving off, a heading click moves to column 3 in the current
// row 3 and selects nothing.
TEST_F(MouseSelectModifiers, HeadingWithoutColumnSelectionMovesInTheCurrentRow) {
    Show(gmEdit, rsMulti);
    Click(1, 3);
    Grid->SetColSelectMode(csNone);
    Grid->SetColMoving(false);
    Click(3, 0);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(SelectedCols(), Indexes{});
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// With columns 2 and 3 selected and moving on, a plain press on 3 enters msColMove, and letting go
// in place keeps both columns selected.
TEST_F(MouseSelectModifiers, PlainPressOnASelectedColumnStartsMovingWhenAllowed) {
    Show(gmEdit, rsMulti);
    Grid->SetColSelectMode(csMulti);
    Grid->SetColMoving(true);
    Click(2, 0);
    Click(3, 0, ShiftMod);
    ASSERT_EQ(SelectedCols(), (Indexes{2, 3}));
    Press(3, 0);
    EXPECT_EQ(Grid->MouseStatus(), msColMove);
    Release(3, 0);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(SelectedCols(), (Indexes{2, 3}));
}

} // namespace
