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

using namespace grid;
using gridselect::Marks;

namespace {

// Counts the timers anything starts while it is installed.
class TCountingTimers : public ITimerService {
public:
    // Hands out the running count as the timer id, so the first call returns 1 and Started always
    // equals the number of StartTimer calls made while this service is installed.
    int StartTimer(unsigned, TTickProc) override { return ++Started; }
    // Stopping does nothing and leaves Started alone, because the tests only need to know whether
    // any timer was ever started.
    void StopTimer(int) override {}
    int Started = 0;
};

// A grid that tells the test each time its top-left cell moves.
class TStepGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Empty unless a test sets it; the tests that set it clear it right after the one Move they
    // watch, so only the steps of that move reach their lambda.
    std::function<void()> OnStep;
    void TopLeftChangedEvent(int OldLeftCol, int OldTopRow, bool ByUser, int NewTopRow,
                             int NewLeftCol) override {
        // The base handler runs first so the grid's own handling of the change is kept and the
        // hook only observes it.
        TgxGrid::TopLeftChangedEvent(OldLeftCol, OldTopRow, ByUser, NewTopRow, NewLeftCol);
        if (OnStep) OnStep();
    }
};

// A clock whose tick count moves on by one millisecond each time it is read,
// so that a wait measured on it ends without real time passing.
class TReadTicksClock : public IClock {
public:
    // Fixed at zero; only TickCount matters to the waits this clock drives.
    TDateTime Now() override { return 0.0; }
    // Pre-increment: the first read returns 1, and a wait of 200 begun at a read of 10 ends on the
    // read that returns 210, after 200 reads and no real time.
    std::uint32_t TickCount() override { return ++Ticks; }
    // Public so a test can note the fake time at which each scroll step happened.
    std::uint32_t Ticks = 0;
};

// Each test gets a form with a 520 by 320 grid of 8 columns, each 50 wide, and 60 rows in browse
// mode. Selected cells are painted yellow on white, so a single pixel tells whether a cell is
// selected.
class GridSelectMouse : public ::testing::Test {
protected:
    void SetUp() override {
        // A Qt application must exist before any widget is made, so this comes before the form.
        EnsureQtApplication();
        // The grid is created with Form as its owner, and TearDown deletes only Form.
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 640, 420);
        Grid = new TStepGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 520, 320);
        Form->Show();
        Grid->SetGridMode(gmBrowse);
        Grid->SetGridColCount(8);
        // Sixty rows cannot all show in 320 pixels of height, which the vertical auto-scroll tests
        // need.
        Grid->SetGridRowCount(60);
        for (int C = 1; C <= 8; ++C)
            Grid->GetCol(Variant(C))->SetWidth(50);
        Grid->SetColor(clWhite);
        // With colour selection, a selected cell's background turns yellow instead of white, which
        // is what Inside reads.
        Grid->SetSelectionType(sltColor);
        Grid->SetSelectionColor(clYellow);
        Grid->Invalidate();
        // Paints now so the canvas holds real pixels before the first test reads them.
        Grid->Update();
    }
    void TearDown() override { delete Form; }

    // Column 0 is the row bar and row 0 the headings, so Middle(0, R) presses a row's bar and
    // Middle(C, 0) a column's heading; e.g. a rect from 0 to 50 gives 25.
    TPoint Middle(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    void Down(TPoint P, unsigned Keys = 0) {
        // The left-button flag is always set; Keys adds MK_SHIFT or MK_CONTROL, as a press with
        // those keys held would.
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, PointToLParam(P.X, P.Y));
    }
    // Marks the left button as held, so the grid treats the move as a drag rather than a hover.
    void Move(TPoint P) { Grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(P.X, P.Y)); }
    // No button flags, as after a real release.
    void Up(TPoint P) { Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(P.X, P.Y)); }
    TColor Inside(int Col, int Row) {
        const TRect R = Grid->CellRect(Col, Row);
        // Samples three pixels in from the bottom-right corner, off the grid lines at the cell's
        // edge; callers run Update first so the cell is painted.
        return Grid->Canvas()->Pixels(R.Right - 3, R.Bottom - 3);
    }
    void SaveShot(const char* Name) { SaveControlShot(*Grid, Name); }

    TForm* Form = nullptr;
    TStepGrid* Grid = nullptr;
};

TEST_F(GridSelectMouse, ABlockDraggedPastTheBottomScrollsByItselfWithoutATimer) {
    // Replaces the timer service for this test only; the check that Started stays 0 shows the
    // scrolling below needs no timer.
    TCountingTimers Timers;
    ScopedTimerService UseTimers(Timers);
    // A press in a cell's left strip starts a block there.
    const TRect Start = Grid->CellRect(2, 3);
    Down(TPoint{Start.Left + 1, (Start.Top + Start.Bottom) / 2});
    ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
    // Row 5 is visible, so the block grows to it without scrolling and TopRow stays 1.
    Move(Middle(3, 5));
    EXPECT_EQ(Grid->SelectedRange().Bottom, 5);
    EXPECT_EQ(Grid->TopRow(), 1);

    // Held far below the grid: one step after another until the last row shows.
    const TPoint Below{Middle(3, 5).X, Grid->ClientHeight() + 80};
    // One message only: the grid keeps stepping inside this single call until the last row is in
    // view.
    Move(Below);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    // Greater than 1 shows a scroll really happened and the maximum is not the starting row.
    EXPECT_GT(Grid->TopRow(), 1);
    const TRect Range = Grid->SelectedRange();
    // The anchor stays at column 2, row 3; the mouse's x sits in column 3, and the rows run down
    // to the last one, 60.
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{2, 3, 3, 60}));
    Up(Below);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    // After the release the mouse action ends but the block stays, so the grid keeps its
    // cell-selection status.
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    EXPECT_EQ(Timers.Started, 0);

    Grid->Update();
    SaveShot("select_drag_bottom");
    const int Last = Grid->MaxVisibleRow();
    EXPECT_EQ(Inside(2, Grid->TopRow()), clYellow);
    // Both columns of the block are yellow at the top and bottom visible rows, and the columns
    // beside it, 1 and 4, are not.
    EXPECT_EQ(Inside(3, Last), clYellow);
    EXPECT_NE(Inside(4, Last), clYellow);
    EXPECT_NE(Inside(1, Last), clYellow);
}

TEST_F(GridSelectMouse, AutoScrollStopsAsSoonAsTheGridLosesTheMouse) {
    Down(Middle(0, 4));
    // A press in the row bar starts a row drag, not a block.
    ASSERT_EQ(Grid->MouseStatus(), msRowSelect);
    int Steps = 0;
    Grid->OnStep = [&] {
        // Dropping the capture on the third step must end the stepping loop at once.
        if (++Steps == 3) Grid->SetMouseCapture(false);
    };
    Move(TPoint{Middle(0, 4).X, Grid->ClientHeight() + 80});
    Grid->OnStep = nullptr;
    EXPECT_EQ(Steps, 3);
    // Three steps of one row each from a top row of 1 give 1 + 3 = 4.
    EXPECT_EQ(Grid->TopRow(), 4);
    EXPECT_LT(Grid->TopRow(), Grid->GetMaxTopRow());
    // The rows scrolled into view on the way were taken along.
    EXPECT_TRUE(Grid->RowRangeSelected(4, Grid->MaxVisibleRow()));
    // Row 3 lies above the anchor row 4 and so is never taken in.
    EXPECT_FALSE(Grid->RowSelection().GetSelected(3));
}

TEST_F(GridSelectMouse, ARowDragGrowsShrinksAndCrossesItsAnchor) {
    struct TStep {
        int Row;
        std::set<int> Selected;
    };
    Down(Middle(0, 6));
    ASSERT_EQ(Grid->MouseStatus(), msRowSelect);
    // Grow to 9, shrink back to 7, down to the anchor alone, cross above to 3, then cross below to
    // 8: the anchor row 6 is in every set.
    for (const TStep& Step : std::vector<TStep>{
             {9, {6, 7, 8, 9}}, {7, {6, 7}}, {6, {6}}, {3, {3, 4, 5, 6}}, {8, {6, 7, 8}}}) {
        // Labels any failure with the row the mouse went to.
        SCOPED_TRACE(Step.Row);
        Move(Middle(0, Step.Row));
        EXPECT_EQ(Marks(Grid->RowSelection()), Step.Selected);
    }
    Up(Middle(0, 8));
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->Update();
    // Row 7 is in the final 6 to 8 span and is painted yellow; row 5 is not.
    EXPECT_EQ(Inside(4, 7), clYellow);
    EXPECT_NE(Inside(4, 5), clYellow);
}

TEST_F(GridSelectMouse, DraggingColumnsTwoAndSevenOntoFiveMovesThemAsOneBlock) {
    std::vector<std::vector<int>> Moved;
    // Each move is recorded as target, count and a 1 or 0 for ByUser, so the whole call can be
    // compared at once.
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moved.push_back({To, Count, ByUser ? 1 : 0});
    };
    const TPoint Head2 = Middle(2, 0);
    Down(Head2);
    Up(Head2);
    // Ctrl adds column 7 to the single selected column 2 instead of replacing it.
    Down(Middle(7, 0), MK_CONTROL);
    Up(Middle(7, 0));
    ASSERT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 7}));

    // A plain press on a selected heading picks the columns up.
    Down(Head2);
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    Move(Middle(4, 0));
    Move(Middle(5, 0));
    // The drop position follows the mouse to column 5.
    EXPECT_EQ(Grid->MovePosition(), 5);
    Up(Middle(5, 0));

    std::vector<int> Order;
    for (int C = 1; C <= 8; ++C)
        Order.push_back(Grid->GetDataCol(C));
    // Without columns 2 and 7 the order is 1,3,4,5,6,8; putting the pair at position 5 in their
    // old order gives 1,3,4,5,2,7,6,8.
    EXPECT_EQ(Order, (std::vector<int>{1, 3, 4, 5, 2, 7, 6, 8}));
    // The selection follows the moved columns to their new places, 5 and 6.
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{5, 6}));
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    // One event for the whole block: to 5, two columns, by the user.
    EXPECT_EQ(Moved, (std::vector<std::vector<int>>{{5, 2, 1}}));
}

TEST_F(GridSelectMouse, DroppingAColumnOnItsOwnSelectionChangesNothing) {
    const TPoint Head3 = Middle(3, 0);
    Down(Head3);
    Up(Head3);
    // Shift spans from column 3 to 4.
    Down(Middle(4, 0), MK_SHIFT);
    Up(Middle(4, 0));
    ASSERT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3, 4}));
    Down(Head3);
    // Column 4 is part of the picked-up selection itself.
    Move(Middle(4, 0));
    Up(Middle(4, 0));
    std::vector<int> Order;
    for (int C = 1; C <= 8; ++C)
        Order.push_back(Grid->GetDataCol(C));
    EXPECT_EQ(Order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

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
    // In the case with the anchor unselected, the second Ctrl click on 8 takes 8 away again, so
    // the Shift click on 3 starts from an unselected anchor and leaves no row selected.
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
    // With row moving on, a plain press on a selected row would pick it up to move; off, every
    // press here only selects.
    Grid->SetRowMoving(false);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Grid->SetRowSelectMode(Case.Mode);
        // Each case starts from no selection, so the cases do not depend on their order.
        Grid->ResetSelection();
        for (const TClick& C : Case.Clicks) {
            Down(Middle(0, C.Row), C.Keys);
            Up(Middle(0, C.Row));
        }
        EXPECT_EQ(Marks(Grid->RowSelection()), Case.Selected);
        // The current row follows the last row clicked, even when that click took the row away, as
        // in the Ctrl case that ends on 5.
        EXPECT_EQ(Grid->Row(), Case.Current);
        Grid->Update();
        // Rows 1 to 10 cover every row the cases click; yellow must show exactly on the selected
        // rows.
        for (int R = 1; R <= 10; ++R)
            EXPECT_EQ(Inside(3, R) == clYellow, Case.Selected.count(R) == 1) << "row " << R;
    }
}

TEST_F(GridSelectMouse, APlainClickOnASelectedRowPicksItUpToMove) {
    Down(Middle(0, 5));
    Up(Middle(0, 5));
    // The second plain press lands on a row that is now selected, so it starts a move rather than
    // a new selection.
    Down(Middle(0, 5));
    EXPECT_EQ(Grid->MouseStatus(), msRowMove);
    Up(Middle(0, 5)); // dropped on itself: nothing moves
    // Dropped on itself, data row 5 is still at position 5.
    EXPECT_EQ(Grid->GetDataRow(5), 5);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{5}));
}

TEST_F(GridSelectMouse, TheCornerSelectsAllRowsOrTakesThemAllAway) {
    const TPoint Corner = Middle(0, 0);
    Down(Corner);
    Up(Corner);
    // All 60 rows, and no drag is left running after the release.
    EXPECT_EQ(Grid->RowSelection().Count(), 60);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    Down(Corner);
    Up(Corner);
    // A second corner click on a full selection takes every row away.
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    Grid->SelectAll();
    // Called twice in a row, SelectAll still leaves all 60 rows selected instead of toggling back.
    Grid->SelectAll(); // from the program it always selects
    EXPECT_EQ(Grid->RowSelection().Count(), 60);
}

TEST_F(GridSelectMouse, FrozenCellsSelectNothingWithoutSelectFixed) {
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    Grid->SetSelectFixed(false);
    Grid->Update();
    // Row 1 and column 1 are frozen, so these presses land on frozen cells and, with SelectFixed
    // off, select nothing.
    Down(Middle(0, 1));
    Up(Middle(0, 1));
    Down(Middle(1, 0));
    Up(Middle(1, 0));
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Grid->ColSelection().Count(), 0);
    Down(Middle(0, 4));
    Up(Middle(0, 4));
    // Row 4 lies below the frozen row and selects as usual.
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{4}));
}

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
        // Columns 1 to 3 are scrolled out, leaving room to scroll left.
        Grid->SetLeftCol(4);
        Grid->Update();
        // The start column must be on screen for its CellRect to be pressed.
        ASSERT_GE(Grid->CalcColOffset(Case.StartCol), 0);
        const TRect Start = Grid->CellRect(Case.StartCol, 3);
        Down(TPoint{Start.Left + 1, (Start.Top + Start.Bottom) / 2});
        ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
        // Into the frozen column, left of where the columns scroll.
        Move(TPoint{Grid->CellRect(1, 3).Left + 5, (Start.Top + Start.Bottom) / 2});
        Up(TPoint{Grid->CellRect(1, 3).Left + 5, (Start.Top + Start.Bottom) / 2});
        // A block begun in frozen column 1 leaves LeftCol at 4; one begun in column 5 scrolls left
        // toward column 1.
        EXPECT_EQ(Grid->LeftCol() < 4, Case.Scrolls);
    }
}

TEST_F(GridSelectMouse, AtLowSpeedEachStepWaitsItsDelayAndTakesOneRowAlong) {
    Grid->SetScrollSpeed(spLow);
    Down(Middle(0, 4));
    TReadTicksClock Ticks;
    // From here on every tick read moves the clock on by exactly one millisecond.
    ScopedClock UseTicks(Ticks);
    std::vector<std::uint32_t> StepTimes;
    std::vector<int> Ends;
    Grid->OnStep = [&] {
        StepTimes.push_back(Ticks.Ticks);
        // Notes the last selected row at each step to show how far the drag has reached.
        Ends.push_back(Grid->RowSelection().Last());
        if (StepTimes.size() == 3) Grid->SetMouseCapture(false);
    };
    // Only 3 pixels below the client area.
    Move(TPoint{Middle(0, 4).X, Grid->ClientHeight() + 3});
    Grid->OnStep = nullptr;
    ASSERT_EQ(StepTimes.size(), 3u);
    for (std::size_t I = 1; I < StepTimes.size(); ++I) {
        // With one tick per millisecond, at least 200 reads passed between steps, the delay at
        // this speed.
        EXPECT_GE(StepTimes[I] - StepTimes[I - 1], 200u);
        EXPECT_EQ(Ends[I], Ends[I - 1] + 1); // one row more per step
    }
    // Three one-row steps from a top row of 1 end at 4.
    EXPECT_EQ(Grid->TopRow(), 4);
}

TEST_F(GridSelectMouse, AClickMovesTheCurrentCellAndASecondOneOpensItsEditor) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysShowEditor(false);
    Grid->SetStoreData(true);
    // A block from 2,2 to 4,4 is in place before the click.
    Grid->SelectCells(2, 2, 4, 4);
    Down(Middle(3, 6));
    Up(Middle(3, 6));
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 6);
    // The click lands at 3,6, outside the block, and the block is dropped.
    EXPECT_EQ(Grid->GridStatus(), grNormal); // a plain click drops the block
    EXPECT_FALSE(Grid->EditorShown());
    Down(Middle(3, 6));
    Up(Middle(3, 6));
    // The second click hits the cell that is already current, and that opens its editor.
    EXPECT_TRUE(Grid->EditorShown());
}

TEST_F(GridSelectMouse, ACancelledDragPutsTheSelectionBackAsTheClickLeftIt) {
    struct TCase {
        const char* Name;
        TPoint From, To;
        std::set<int> Rows, Cols;
        TgxGridStatus Status;
    };
    // In each case the drag passes over cell 5,7: rows 4 to 8, columns 3 to 6, or the block from
    // 2,3 to 5,7.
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
        // Cancelled mid-drag, before any release.
        Grid->CancelMouseAction();
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
        EXPECT_EQ(Marks(Grid->RowSelection()), Case.Rows);
        EXPECT_EQ(Marks(Grid->ColSelection()), Case.Cols);
        EXPECT_EQ(Grid->GridStatus(), Case.Status);
        Grid->Update();
        // Cell 5,7 was inside every drag, so not being yellow shows the drag's extent was taken
        // back.
        EXPECT_NE(Inside(5, 7), clYellow);
        // The release still arrives after the cancel, as it would from a real mouse, before the
        // next case starts.
        Up(Case.To);
    }
}

TEST_F(GridSelectMouse, SingleRowDragsAndColumnDragsFollowTheMouse) {
    struct TCase {
        const char* Name;
        TgxRowSelectMode Mode;
        TPoint From, To;
        std::set<int> Rows, Cols;
        TGridCoord Current;
    };
    // A single-mode row drag keeps only the row it ends on; a column drag keeps the column it
    // began on as current.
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
    // Events go to the client widget, the one the grid reads mouse input from.
    QWidget* W = Grid->ClientWidget();
    const QPointF At(P.X, P.Y);
    QMouseEvent Press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton,
                      Qt::LeftButton, Mods);
    // sendEvent delivers at once, so the grid has handled the press when this returns.
    QApplication::sendEvent(W, &Press);
    // Leaving the button down lets a test check what the press alone started.
    if (!Release) return;
    // After the release no button is held, so the buttons state is NoButton.
    QMouseEvent Up(QEvent::MouseButtonRelease, At, W->mapToGlobal(At), Qt::LeftButton,
                   Qt::NoButton, Mods);
    QApplication::sendEvent(W, &Up);
}

} // namespace

// Without column moving, a plain click on a column of a selection makes it
// the only one selected and the current column; with moving, it picks the
// selection up.
TEST_F(GridSelectMouse, APlainClickOnASelectedColumnSelectsItAloneUnlessColumnsMove) {
    Grid->SetColSelectMode(csMulti);
    for (const bool Moving : {false, true}) {
        SCOPED_TRACE(Moving ? "moving" : "not moving");
        Grid->SetColMoving(Moving);
        Grid->ResetSelection();
        QtClick(Grid, Middle(2, 0));
        // Shift spans from 2 to 4 while the current column stays at the anchor, 2.
        QtClick(Grid, Middle(4, 0), Qt::ShiftModifier);
        EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 3, 4}));
        EXPECT_EQ(Grid->Col(), 2);
        // A press only, so the status shows what a plain press on a selected column starts.
        QtClick(Grid, Middle(3, 0), Qt::NoModifier, false);
        EXPECT_EQ(Grid->MouseStatus(), Moving ? msColMove : msColSelect);
        // Released through the window message path instead of Qt.
        Up(Middle(3, 0));
        if (Moving) {
            EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 3, 4}));
        } else {
            EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3}));
            EXPECT_EQ(Grid->Col(), 3);
            // The column the press went down in is recorded as 3.
            EXPECT_EQ(Grid->MouseDownCol(), 3);
        }
    }
}

// Plain clicks on cells a user may not go to: a read-only frozen cell takes
// no click; skipping read-only cells, a read-only column keeps the current
// column and only the row follows the click.
TEST_F(GridSelectMouse, PlainClicksOnReadOnlyCellsMoveOnlyWhereTheyMay) {
    Grid->SetGridMode(gmEdit);
    Grid->SetFixedColCount(1);
    Grid->SetSelectFixed(false);
    // Column 1 is both frozen and read-only; column 5 is read-only.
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
        // Every case starts at 3,3, so an unchanged column shows up as 3.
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
    // Qt reports a move with no button changing and the left button still held.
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
    // Thirty columns are too wide for the grid, so there are columns to scroll to the right.
    Grid->SetGridColCount(30);
    const TRect Start = Grid->CellRect(2, 3);
    QtClick(Grid, TPoint{Start.Left + 1, (Start.Top + Start.Bottom) / 2}, Qt::NoModifier, false);
    ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
    // Sixty pixels past the right edge, in the rows of the block.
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
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetRowMoving(true);
    std::vector<int> MovedTo;
    // Records where the row lands; the move must count as the user's.
    Grid->OnRowMoved = [&](TObject*, int To, int, bool ByUser) {
        EXPECT_TRUE(ByUser);
        MovedTo.push_back(To);
    };
    QtClick(Grid, Middle(0, 3));
    ASSERT_TRUE(Grid->RowSelection().GetSelected(3));
    // The second press lands on the row that is now selected, so it picks the row up.
    QtClick(Grid, Middle(0, 3), Qt::NoModifier, false);
    ASSERT_EQ(Grid->MouseStatus(), msRowMove);
    const TPoint Below{Middle(0, 3).X, Grid->ClientHeight() + 60};
    QtDrag(Grid, Below);
    // The drag scrolls the rows to their end before the release.
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    const int Last = Grid->MaxVisibleRow();
    QtRelease(Grid, TPoint{Middle(0, 3).X, Middle(0, Last).Y});
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    ASSERT_EQ(MovedTo.size(), 1u);
    // Data row 3 is now at the position the event reports.
    EXPECT_EQ(Grid->GetDataRow(MovedTo[0]), 3);
    // It landed among the rows shown after scrolling, well below its old place.
    EXPECT_GT(MovedTo[0], 40);
}

// A grid without data rows still has its headings: a click on one selects
// the column and makes it current, as it does when rows are there.
TEST_F(GridSelectMouse, AHeadingClickSelectsTheColumnOfAGridWithoutRows) {
    Grid->SetColSelectMode(csMulti);
    Grid->SetColMoving(false);
    // No data rows, only the headings remain.
    Grid->SetGridRowCount(0);
    Grid->Update();
    QtClick(Grid, Middle(3, 0));
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3}));
    EXPECT_EQ(Grid->Col(), 3);
    QtClick(Grid, Middle(5, 0), Qt::ControlModifier);
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3, 5}));
    // Ctrl adds column 5 and makes it current.
    EXPECT_EQ(Grid->Col(), 5);
}
