// Where a cell lies on screen, which cell lies under a point, when the
// scroll bars are needed and where a heading button is hit.
#include "ShownGridFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/GridTypes.h"
#include "platform/gui/Forms.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <QApplication>

#include <vector>
#include "ShownMouseFixture.h"
#include "grid/model/GxGrid.h"
#include <functional>
#include "grid/model/Rows.h"

using namespace grid;

namespace {

using namespace grid;

// Grid fixture with ten columns and thirty rows, with the row bar and heading both on, so display
// column 0 and row 0 are the bar and the heading. Its tests compare the grid's own geometry calls
// with sums of ColWidths and RowHeights taken from the same grid.
class CellGeometry : public ShownGridFixture {
protected:
    // SetUp turns the row bar and heading on after the grid is shown, so processEvents runs last.
    // Pending events are then handled before any test reads offsets or the client width.
    void SetUp() override {
        ShowGrid(10, 30);
        Grid->SetRowBarOn(true);
        Grid->SetHeadingOn(true);
        QApplication::processEvents();
    }
    // Looks a column up by its data number, passed as a Variant. The tests use it to change one
    // column's visibility, width or heading kind.
    TgxCol* Col(int DataCol) { return Grid->GetCol(Variant(DataCol)); }
    // The left edge of a display column from the widths, with the columns
    // from Left on scrolled to the first scrolling position.
    int Walk(int DisplayCol, int Left = 1) {
        // The walk starts after display column 0 and adds each column from Left up to DisplayCol,
        // leaving DisplayCol out. With an assumed bar width of 30 and columns 1 and 2 at 64,
        // Walk(3) = 30 + 64 + 64 = 158. It does not skip hidden columns, so it only matches
        // CalcColOffset while every column it passes is visible.
        int X = Grid->ColWidths(0);
        for (int C = Left; C < DisplayCol; ++C) X += Grid->ColWidths(C);
        return X;
    }
    // The right edge of the client area. A column whose left edge is at or beyond it is treated as
    // off screen.
    int Client() { return Grid->ClientWidth(); }
};

// CalcColOffset and CalcRowOffset are checked against running sums: 0 for the bar or heading, then
// the bar's width or the heading's height, then each visible line's size added in turn.
TEST_F(CellGeometry, OffsetsWalkTheVisibleColumnsAndRows) {
    EXPECT_EQ(Grid->CalcColOffset(0), 0);
    EXPECT_EQ(Grid->CalcColOffset(1), Grid->ColWidths(0));
    EXPECT_EQ(Grid->CalcColOffset(3), Walk(3));
    EXPECT_EQ(Grid->CalcRowOffset(0), 0);
    EXPECT_EQ(Grid->CalcRowOffset(1), Grid->RowHeights(0));
    EXPECT_EQ(Grid->CalcRowOffset(3), Grid->RowHeights(0) + Grid->RowHeights(1) +
                                          Grid->RowHeights(2));
    // A hidden column takes no room.
    const int Third = Walk(3);
    // The width is read while column 2 is still visible. Once it is hidden, column 3 must move
    // left by exactly that many pixels.
    const int Second = Grid->ColWidths(2);
    Col(2)->SetVisible(false);
    EXPECT_EQ(Grid->CalcColOffset(3), Third - Second);
    // Making column 2 visible again lets the rest of the test reuse Walk, which counts every
    // column.
    Col(2)->SetVisible(true);
    // A column past the right edge, and one scrolled out to the left.
    int Last = 1;
    while (Walk(Last + 1) < Client()) ++Last;
    // Last is the highest column whose walked left edge is still inside the client width. The
    // column after it starts at or past the edge, and for such a column CalcColOffset reports -1.
    EXPECT_EQ(Grid->CalcColOffset(Last + 1), -1);
    Grid->SetLeftCol(3);
    // After scrolling so column 3 is first, column 2 is out on the left (-1). Column 3 then starts
    // right after the row bar, where column 1 used to start.
    EXPECT_EQ(Grid->CalcColOffset(2), -1);
    EXPECT_EQ(Grid->CalcColOffset(3), Grid->ColWidths(0));
    // A row below the bottom lies beyond the client height.
    EXPECT_GT(Grid->CalcRowOffset(29), Grid->ClientHeight());
}

// With both kinds of grid line on, CellRect is one pixel narrower and lower than the column and
// row, leaving the lines out. CalcCellRect keeps the full width.
TEST_F(CellGeometry, CellRectLeavesTheGridLinesOutInsideTheClientArea) {
    Grid->SetGridLines(glBoth);
    const TRect R = Grid->CellRect(2, 2);
    EXPECT_EQ(R.Left, Grid->CalcColOffset(2));
    EXPECT_EQ(R.Right - R.Left, Grid->ColWidths(2) - 1);
    EXPECT_EQ(R.Bottom - R.Top, Grid->RowHeights(2) - 1);
    const TRect Calc = Grid->CalcCellRect(2, 2);
    EXPECT_EQ(Calc.Right - Calc.Left, Grid->ColWidths(2));
    // The last column that shows is cut at the client width, line and all.
    int Last = 1;
    while (Walk(Last + 1) < Client()) ++Last;
    // Checks that Last really runs past the client edge. Otherwise the next check would look at a
    // column that is not cut at all.
    ASSERT_GT(Walk(Last) + Grid->ColWidths(Last), Client());
    // A cut column's rectangle ends exactly at the client width, not one pixel short, because the
    // grid line that would be left out lies beyond the edge.
    EXPECT_EQ(Grid->CellRect(Last, 2).Right, Client());
    // Scrolled out to the left, past the right edge, below the bottom: empty.
    Grid->SetLeftCol(3);
    // Three cases: column 2 scrolled out to the left, a column two past Last off the right edge,
    // and row 29 below the bottom. Each must give a rectangle with no width or no height.
    for (const auto& [C, R2] : std::vector<std::pair<int, int>>{{2, 2}, {Last + 3, 2}, {4, 29}}) {
        const TRect E = Grid->CellRect(C, R2);
        EXPECT_TRUE(E.Right <= E.Left || E.Bottom <= E.Top) << C << "," << R2;
    }
}

TEST_F(CellGeometry, BoxRectCoversItsCells) {
    const TRect A = Grid->CellRect(1, 1);
    const TRect B = Grid->CellRect(3, 4);
    // The box spans data cells (1,1) to (3,4). Its left and top come from the first cell and its
    // far edges from the last.
    const TRect Box = Grid->BoxRect(1, 1, 3, 4);
    EXPECT_EQ(Box.Left, A.Left);
    EXPECT_EQ(Box.Top, A.Top);
    // GE rather than EQ: the box may also take in the grid line that CellRect leaves out of the
    // corner cell.
    EXPECT_GE(Box.Right, B.Right);
    EXPECT_GE(Box.Bottom, B.Bottom);
    // The row bar alone, with the heading off.
    Grid->SetHeadingOn(false);
    // With the heading off, a box of row bar cells alone starts at x 0 and matches the bar cell's
    // top and right. The box that follows, over rows 2 to 5, ends at row 5's bottom. The boxes in
    // the loop after it all have an end before their start or lie past the last column or row, and
    // each must be empty.
    const TRect Bar = Grid->BoxRect(0, 2, 0, 2);
    EXPECT_EQ(Bar.Left, 0);
    EXPECT_EQ(Bar.Top, Grid->CellRect(0, 2).Top);
    EXPECT_EQ(Bar.Right, Grid->CellRect(0, 2).Right);
    const TRect Bars = Grid->BoxRect(0, 2, 0, 5);
    EXPECT_EQ(Bars.Bottom, Grid->CellRect(0, 5).Bottom);
    for (const TRect None : {Grid->BoxRect(0, 2, -1, 5), Grid->BoxRect(1, 2, 3, -1),
                             Grid->BoxRect(Grid->ColCount() + 1, 2, Grid->ColCount() + 2, 3),
                             Grid->BoxRect(1, Grid->RowCount() + 1, 2, Grid->RowCount() + 2)})
        EXPECT_TRUE(None.Right <= None.Left || None.Bottom <= None.Top);
}

TEST_F(CellGeometry, PointsMapToCellsAndOutsidePointsToTheEdge) {
    int C = 0, R = 0;
    const TRect Cell = Grid->CellRect(2, 3);
    // A point two pixels inside cell (2,3) maps back to that cell, and CellFromXY returns true.
    EXPECT_TRUE(Grid->CellFromXY(Cell.Left + 2, Cell.Top + 2, C, R));
    EXPECT_EQ(C, 2);
    EXPECT_EQ(R, 3);
    // A point right of the client area gives column -1 but keeps the row found from y. ColFromX
    // and RowFromY give -1 in the same way for points outside.
    Grid->CellFromXY(Client() + 5, Cell.Top + 2, C, R);
    EXPECT_EQ(C, -1);
    EXPECT_EQ(R, 3);
    Grid->ColFromX(-3, C);
    EXPECT_EQ(C, -1);
    Grid->RowFromY(Grid->ClientHeight() + 2, R);
    EXPECT_EQ(R, -1);
    // ColRowFromXY clamps instead of giving -1. Past the right and bottom it gives the last column
    // and row (count minus one), and before the left and top it gives 0. This is the lookup a drag
    // outside the grid needs.
    Grid->ColRowFromXY(Client() + 5, Grid->ClientHeight() + 5, C, R);
    EXPECT_EQ(C, Grid->ColCount() - 1);
    EXPECT_EQ(R, Grid->RowCount() - 1);
    Grid->ColRowFromXY(-5, -5, C, R);
    EXPECT_EQ(C, 0);
    EXPECT_EQ(R, 0);
}

TEST_F(CellGeometry, FirstScrollingPositionsSkipHiddenOnes) {
    // With one fixed column and one fixed row, the first scrolling positions are FixedCols and
    // FixedRows.
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    EXPECT_EQ(Grid->MinLeftCol(), Grid->FixedCols());
    EXPECT_EQ(Grid->MinTopRow(), Grid->FixedRows());
    // GetDataCol and GetDataRow turn the display position FixedCols (FixedRows) into the data
    // number that Col and SetRowVisible take, so the hidden line is the first one that scrolls.
    Col(Grid->GetDataCol(Grid->FixedCols()))->SetVisible(false);
    Grid->SetRowVisible(Grid->GetDataRow(Grid->FixedRows()), false);
    EXPECT_EQ(Grid->MinLeftCol(), Grid->FixedCols() + 1);
    EXPECT_EQ(Grid->MinTopRow(), Grid->FixedRows() + 1);
    int New = 0;
    // Asking for column 0, inside the fixed area, gives the first visible scrolling column. The
    // first one is hidden, so that is FixedCols + 1.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(0, New));
    EXPECT_EQ(New, Grid->FixedCols() + 1);
    EXPECT_TRUE(Grid->GetVisibleTopRow(Grid->FixedRows(), New));
    EXPECT_EQ(New, Grid->FixedRows() + 1);
    // A visible column asked for comes back unchanged.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(5, New));
    EXPECT_EQ(New, 5);
}

TEST_F(CellGeometry, HorizontalBarIsNeededOnlyForMoreThanFits) {
    struct Case {
        const char* Name;
        TScrollStyle Bars;
        int WideCol;       // data column made wider than the window, 0 for none
        bool HideTheRest;  // every column after the wide one hidden
        bool Needed;
    };
    // Each case sets the scroll style, a column 2000 wide or none (WideCol 0), and whether the
    // columns after it are hidden. The expectations: many 64-wide columns need a horizontal bar,
    // ssVertical never gets one, and one wide column needs a bar only while another visible column
    // follows it.
    for (const Case& K : {Case{"many narrow columns", ssBoth, 0, false, true},
                          Case{"vertical only", ssVertical, 0, false, false},
                          Case{"vertical only, wide", ssVertical, 1, false, false},
                          Case{"one wide column alone", ssBoth, 1, true, false},
                          Case{"one wide column and more", ssBoth, 1, false, true},
                          Case{"horizontal", ssHorizontal, 0, false, true}}) {
        Grid->SetGridScrollBars(K.Bars);
        for (int C = 1; C <= 10; ++C) {
            // Visibility is set on every column in every case, so a column hidden by an earlier
            // case does not carry over into the next.
            Col(C)->SetVisible(!(K.HideTheRest && C > K.WideCol));
            // Every column gets its width set each pass, 2000 for the wide one and 64 for the
            // rest, for the same reason.
            Col(C)->SetWidth(C == K.WideCol ? 2000 : 64);
        }
        EXPECT_EQ(Grid->ShowHorzScrollBar(Client()), K.Needed) << K.Name;
    }
    // The bar sizes the grid reports must equal the system's scroll bar metrics, whatever the
    // scroll style was left at.
    EXPECT_EQ(Grid->GetHorzScrollBarHeight(), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(Grid->GetVertScrollBarWidth(), GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(CellGeometry, VerticalBarFollowsTheRows) {
    // Thirty rows need a vertical bar, ssHorizontal suppresses it, and two rows need none. An
    // always-shown vertical bar is visible even then.
    EXPECT_TRUE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetGridScrollBars(ssHorizontal);
    EXPECT_FALSE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetGridScrollBars(ssBoth);
    Grid->SetGridRowCount(2);
    EXPECT_FALSE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    EXPECT_FALSE(Grid->GetVertScrollBarVisible());
    Grid->SetAlwaysShowScrollBar(ssVertical);
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
}

TEST_F(CellGeometry, RowCountEventOnlyForAChange) {
    std::vector<std::pair<int, int>> Seen;
    // The handler records each (old, new) pair, so the test can tell how many events came and with
    // what counts.
    Grid->OnRowCountChanged = [&Seen](TObject*, int Old, int New) { Seen.emplace_back(Old, New); };
    Grid->SetGridRowCount(30);
    // Setting the count to the value it already has, 30, must raise no event. The change to 12
    // must raise exactly one, reported as (30, 12).
    EXPECT_TRUE(Seen.empty());
    Grid->SetGridRowCount(12);
    EXPECT_EQ(Seen, (std::vector<std::pair<int, int>>{{30, 12}}));
}

TEST_F(CellGeometry, HeadingButtonKindsOfColumnAndGrid) {
    struct Case {
        TgxHeadingButton GridKind;
        TgxColHeadingButton ColKind;
        bool Push, WholeCell;
    };
    // The column's kind wins unless it is cbGrid. cbGrid follows the grid's kind: hbButton gives a
    // push button and hbCell a whole-cell button. cbNone turns both off even when the grid has a
    // kind. ButtonInColHeading is true only for a push button, IsColHeadingButton only for a
    // whole-cell one.
    for (const Case K : {Case{hbNone, cbGrid, false, false}, Case{hbButton, cbGrid, true, false},
                         Case{hbCell, cbGrid, false, true}, Case{hbButton, cbNone, false, false},
                         Case{hbNone, cbButton, true, false}, Case{hbNone, cbCell, false, true},
                         Case{hbCell, cbButton, true, false}, Case{hbButton, cbCell, false, true},
                         Case{hbCell, cbNone, false, false}}) {
        Grid->SetHeadingButton(K.GridKind);
        Col(2)->SetHeadingButton(K.ColKind);
        // Both checks take a display column, so data column 2 is converted first.
        const int Display = Grid->GetDisplayCol(2);
        EXPECT_EQ(Grid->ButtonInColHeading(Display), K.Push)
            << int(K.GridKind) << "/" << int(K.ColKind);
        EXPECT_EQ(Grid->IsColHeadingButton(Display), K.WholeCell)
            << int(K.GridKind) << "/" << int(K.ColKind);
    }
}

TEST_F(CellGeometry, HeadingPushButtonIsHitInItsTopFourteenPixels) {
    // A 40-pixel heading is taller than the push button, so the test can show that only a band at
    // the top takes clicks.
    Grid->SetHeadingHeight(40);
    Grid->SetHeadingButton(hbButton);
    QApplication::processEvents();
    const TRect Head = Grid->CellRect(2, 0);
    // Find the button's columns along its top line.
    int Left = -1, Right = -1;
    // Scanning one line two pixels below the heading top finds the first and last x over the
    // button: Left and Right.
    for (int X = Head.Left; X < Head.Right; ++X) {
        if (Grid->MouseOverHeadingButton(X, Head.Top + 2, 2)) {
            if (Left < 0) Left = X;
            Right = X;
        }
    }
    ASSERT_GE(Left, 0) << "no heading button found";
    int Bottom = -1;
    for (int Y = Head.Top; Y < Head.Bottom; ++Y)
        if (Grid->MouseOverHeadingButton(Left, Y, 2)) Bottom = Y;
    // Scanning down from the heading top at x = Left, the last y over the button must be at most
    // 14 pixels below the top.
    EXPECT_LE(Bottom, 14 + Head.Top);
    EXPECT_TRUE(Grid->CanClickHeading(Left, Head.Top + 2, 2));
    EXPECT_FALSE(Grid->CanClickHeading(Left, Head.Bottom - 2, 2));
    // The point just outside the button is taken left of it, or right of it when the button starts
    // at the cell's own left edge and there is no room on the left.
    EXPECT_FALSE(Grid->CanClickHeading(Left - 1 < Head.Left ? Right + 1 : Left - 1, Head.Top + 2, 2));
    // The whole heading as a button: any point of the heading row.
    Grid->SetHeadingButton(hbCell);
    // As a whole-cell button, a point two pixels above the heading's bottom takes a click, but one
    // five pixels below the heading does not.
    EXPECT_TRUE(Grid->CanClickHeading(Head.Left + 1, Head.Bottom - 2, 2));
    EXPECT_FALSE(Grid->CanClickHeading(Head.Left + 1, Head.Bottom + 5, 2));
    // Column 0 is the row bar and column 11 lies past the ten columns. Neither has a heading that
    // can be clicked.
    EXPECT_FALSE(Grid->CanClickHeading(Head.Left + 1, 2, 0));
    EXPECT_FALSE(Grid->CanClickHeading(Head.Left + 1, 2, 11));
}

TEST_F(CellGeometry, GridLinesDecideWhatCellRectTakesOff) {
    struct Case {
        TgxGridLines Lines;
        int Narrower, Lower;
    };
    for (const Case K : {Case{glNone, 0, 0}, Case{glVertLines, 1, 0}, Case{glHorzLines, 0, 1},
                         Case{glBoth, 1, 1}}) {
        // glVertLines takes one pixel off the width, glHorzLines one off the height, glBoth both,
        // and glNone neither.
        Grid->SetGridLines(K.Lines);
        const TRect R = Grid->CellRect(2, 2);
        EXPECT_EQ(R.Right - R.Left, Grid->ColWidths(2) - K.Narrower) << int(K.Lines);
        EXPECT_EQ(R.Bottom - R.Top, Grid->RowHeights(2) - K.Lower) << int(K.Lines);
    }
}

TEST_F(CellGeometry, InvalidationChecksAnswerWhetherTheyInvalidated) {
    // With redraw on, each check invalidates and reports true.
    EXPECT_TRUE(Grid->CheckInvalidateCell(2, 2));
    EXPECT_TRUE(Grid->CheckInvalidateRow(2));
    EXPECT_TRUE(Grid->CheckInvalidateCol(2));
    // With redraw off, the same calls report false.
    Grid->SetEnableRedraw(false);
    EXPECT_FALSE(Grid->CheckInvalidateCell(2, 2));
    EXPECT_FALSE(Grid->CheckInvalidateRow(2));
    EXPECT_FALSE(Grid->CheckInvalidateCol(2));
    // Redraw is turned back on so the grid is left drawing.
    Grid->SetEnableRedraw(true);
}

TEST_F(CellGeometry, SelectedHeadingCannotBeClicked) {
    Grid->SetHeadingButton(hbCell);
    const TRect Head = Grid->CellRect(2, 0);
    EXPECT_TRUE(Grid->CanClickHeading(Head.Left + 1, Head.Top + 1, 2));
    // csMulti lets SelectCols select a column. A selected column's heading takes no click, while
    // column 3 beside it still does.
    Grid->SetColSelectMode(csMulti);
    Grid->SelectCols(2, 2, true);
    EXPECT_FALSE(Grid->CanClickHeading(Head.Left + 1, Head.Top + 1, 2));
    EXPECT_TRUE(Grid->CanClickHeading(Grid->CellRect(3, 0).Left + 1, Head.Top + 1, 3));
}

TEST_F(CellGeometry, NoOtherHeadingIsClickableWhileOneIsHeldDown) {
    Grid->SetHeadingButton(hbCell);
    // The form is made active so that the mouse events sent below reach the grid's widget.
    ShowActive(*Form);
    QWidget* W = Grid->Widget();
    // Turns client coordinates into widget coordinates through the screen. ClientToScreen gives
    // the screen point and mapFromGlobal brings it back into the widget, so each press lands where
    // the grid's own geometry puts it.
    const auto At = [&](int X, int Y) {
        return W->mapFromGlobal(QPoint(Grid->ClientToScreen(Point(X, Y)).X,
                                       Grid->ClientToScreen(Point(X, Y)).Y));
    };
    const TRect Two = Grid->CellRect(2, 0);
    const TRect Three = Grid->CellRect(3, 0);
    ASSERT_TRUE(Grid->CanClickHeading(Three.Left + 3, Three.Top + 3, 3));
    // While heading 2 is held down, heading 3 takes no click. After the release it does again.
    SendMouse(W, QEvent::MouseButtonPress, At(Two.Left + 3, Two.Top + 3));
    EXPECT_FALSE(Grid->CanClickHeading(Three.Left + 3, Three.Top + 3, 3));
    SendMouse(W, QEvent::MouseButtonRelease, At(Two.Left + 3, Two.Top + 3));
    EXPECT_TRUE(Grid->CanClickHeading(Three.Left + 3, Three.Top + 3, 3));
}

TEST_F(CellGeometry, FixedColumnsStayWhileTheRestScrolls) {
    Grid->SetFixedColCount(1);
    // Fixed is the last fixed display column. Its offset is taken before scrolling so it can be
    // compared afterwards.
    const int Fixed = Grid->FixedCols() - 1;
    const int FixedLeft = Grid->CalcColOffset(Fixed);
    Grid->SetLeftCol(5);
    EXPECT_EQ(Grid->CalcColOffset(Fixed), FixedLeft);
    EXPECT_EQ(Grid->CalcColOffset(5), FixedLeft + Grid->ColWidths(Fixed));
    // After SetLeftCol(5), column 5 follows the fixed column directly, and the first scrolling
    // column after the fixed area has gone off to the left (-1).
    EXPECT_EQ(Grid->CalcColOffset(Fixed + 1), -1);
    int C = 0, R = 0;
    // A point one pixel inside column 5 and row 2 maps to column 5, so the point lookup follows
    // the scrolled layout too.
    Grid->CellFromXY(Grid->CalcColOffset(5) + 1, Grid->CalcRowOffset(2) + 1, C, R);
    EXPECT_EQ(C, 5);
}

TEST_F(CellGeometry, AHiddenLeftColumnGivesWayInTheScrollDirection) {
    // Display column 5 is hidden through its data number.
    Col(Grid->GetDataCol(5))->SetVisible(false);
    int New = 0;
    Grid->SetLeftCol(7);
    // The hidden column gives way according to where the view is now. From LeftCol 7 the move is
    // to the left, so column 4 is taken.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(5, New));
    EXPECT_EQ(New, 4);
    Grid->SetLeftCol(1);
    // From LeftCol 1 the move is to the right, so column 6 is taken.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(5, New));
    EXPECT_EQ(New, 6);
}

TEST_F(CellGeometry, AGridWithoutAWindowHasNoGeometry) {
    // A grid with a null parent and no window is never shown, so it has no client area to place
    // cells in.
    grid::TgxGrid Loose(nullptr);
    Loose.SetGridColCount(3);
    Loose.SetGridRowCount(3);
    int C = 0, R = 0;
    // With nothing shown, CellFromXY returns false and sets both outputs to -1.
    EXPECT_FALSE(Loose.CellFromXY(5, 5, C, R));
    EXPECT_EQ(C, -1);
    EXPECT_EQ(R, -1);
    const TRect Cell = Loose.CellRect(1, 1);
    EXPECT_TRUE(Cell.Right <= Cell.Left || Cell.Bottom <= Cell.Top);
    const TRect Calc = Loose.CalcCellRect(1, 1);
    EXPECT_TRUE(Calc.Right <= Calc.Left || Calc.Bottom <= Calc.Top);
    // Even a 10-pixel width needs no bar on a grid that is not shown.
    EXPECT_FALSE(Loose.ShowHorzScrollBar(10));
    EXPECT_FALSE(Loose.ShowVertScrollBar(10));
}

} // namespace

// Where cells lie on a shown grid, which cell a point hits, when the scroll
// bars are needed and when a heading click counts.
namespace {

class CellGeometryFocused : public ShownMouseFixture {
protected:
    // Eight columns and thirty rows on a focused grid.
    void SetUp() override { ShowFocused(8, 30); }
    // The right edge as offset plus full width, with no grid line taken off. The next visible
    // column's offset must equal it.
    int Right(int C) const { return Grid->CalcColOffset(C) + Grid->ColWidths(C); }
};

TEST_F(CellGeometryFocused, OffsetsAndRectangles) {
    EXPECT_EQ(Grid->CalcColOffset(0), 0);
    EXPECT_EQ(Grid->CalcRowOffset(0), 0);
    // Column 1 starts after the row bar's width and row 1 below the heading's height, since
    // display column 0 and row 0 are the bar and heading.
    EXPECT_EQ(Grid->CalcColOffset(1), Grid->GetRowBarWidth());
    EXPECT_EQ(Grid->CalcRowOffset(1), Grid->GetHeadingHeight());
    EXPECT_EQ(Grid->CalcColOffset(2), Right(1));
    // An ordinary cell leaves out its right and bottom grid line.
    const TRect R = Grid->CellRect(2, 2);
    EXPECT_EQ(R.Left, Grid->CalcColOffset(2));
    EXPECT_EQ(R.Width(), Grid->ColWidths(2) - 1);
    EXPECT_EQ(R.Height(), Grid->RowHeights(2) - 1);
    const TRect Whole = Grid->CalcCellRect(2, 2);
    EXPECT_EQ(Whole.Width(), Grid->ColWidths(2));
    // The last column on screen, cut by the right edge, ends at the edge.
    int Last = 1;
    while (Grid->CalcColOffset(Last + 1) >= 0) ++Last;
    // Last was found where the next offset turns -1. The assert makes sure Last really reaches
    // past the client width, so the cut checks below mean something.
    ASSERT_GT(Right(Last), Grid->ClientWidth());
    EXPECT_EQ(Grid->CellRect(Last, 1).Right, Grid->ClientWidth());
    EXPECT_EQ(Grid->CalcCellRect(Last, 1).Right, Grid->ClientWidth());
    // A column starting beyond the right edge is not on screen.
    EXPECT_EQ(Grid->CalcColOffset(Last + 1), -1);
    // A column starting past the edge gives a default TRect. That is stricter than the "no width
    // or height" check the other fixtures use.
    EXPECT_TRUE(Grid->CellRect(Last + 1, 1) == TRect());
    // A row beyond the bottom has an empty rectangle.
    EXPECT_TRUE(Grid->CellRect(1, 29) == TRect());
    // Row 29's offset lies at or below the client height, which is why its rectangle above is the
    // default one.
    EXPECT_GE(Grid->CalcRowOffset(29), Grid->ClientHeight());
    // Scrolled to the left: the column leaves the screen.
    Grid->SetLeftCol(3);
    EXPECT_EQ(Grid->CalcColOffset(2), -1);
    EXPECT_TRUE(Grid->CellRect(2, 1) == TRect());
    // After scrolling to column 3, column 3 starts right after the row bar.
    EXPECT_EQ(Grid->CalcColOffset(3), Grid->GetRowBarWidth());
}

TEST_F(CellGeometryFocused, HiddenColumnsAreSkipped) {
    // Hiding column 2 moves column 3 to where column 1 ends. Column 2 has no offset (-1) and gets
    // a default rectangle.
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_EQ(Grid->CalcColOffset(3), Right(1));
    EXPECT_EQ(Grid->CalcColOffset(2), -1);
    EXPECT_TRUE(Grid->CellRect(2, 1) == TRect());
}

TEST_F(CellGeometryFocused, BoxRect) {
    // Column 9 lies past eight columns, row 40 past thirty rows, and a right or bottom of -1 lies
    // before the start. Each gives a default TRect.
    EXPECT_TRUE(Grid->BoxRect(9, 1, 9, 1) == TRect());
    EXPECT_TRUE(Grid->BoxRect(1, 1, -1, 1) == TRect());
    EXPECT_TRUE(Grid->BoxRect(1, 40, 1, 40) == TRect());
    EXPECT_TRUE(Grid->BoxRect(1, 1, 1, -1) == TRect());
    const TRect B = Grid->BoxRect(1, 1, 2, 2);
    EXPECT_EQ(B.Left, Grid->CalcColOffset(1));
    EXPECT_EQ(B.Top, Grid->CalcRowOffset(1));
    EXPECT_GE(B.Right, Grid->CellRect(2, 2).Right);
    // Without a row bar the box of fixed cells is made of cell rectangles.
    Grid->SetFixedColCount(1);
    // With a fixed column and the row bar off, the box of cells (1,1) to (2,2) is built from those
    // cells' own rectangles. Its edges match CellRect exactly, and a one-cell box equals that
    // cell's rectangle.
    Grid->SetRowBarOn(false);
    const TRect F = Grid->BoxRect(1, 1, 2, 2);
    EXPECT_EQ(F.Left, Grid->CellRect(1, 1).Left);
    EXPECT_EQ(F.Top, Grid->CellRect(1, 1).Top);
    EXPECT_EQ(F.Right, Grid->CellRect(2, 2).Right);
    EXPECT_EQ(F.Bottom, Grid->CellRect(2, 2).Bottom);
    EXPECT_EQ(Grid->BoxRect(1, 1, 1, 1), Grid->CellRect(1, 1));
}

TEST_F(CellGeometryFocused, PointToCell) {
    const int W = Grid->ClientWidth(), H = Grid->ClientHeight();
    // X2 and Y3 lie three pixels inside column 2 and row 3, well clear of any grid line.
    const int X2 = Grid->CalcColOffset(2) + 3, Y3 = Grid->CalcRowOffset(3) + 3;
    // Outside the client area a drag maps to the grid's last column or row.
    const int LastCol = Grid->ColCount() - 1, LastRow = Grid->RowCount() - 1;
    struct Case { int X, Y, Col, Row, EdgeCol, EdgeRow; };
    // Each case gives the expected -1 results of CellFromXY, ColFromX and RowFromY, and the
    // clamped results of ColRowFromXY (0 or the last column or row).
    const Case Cases[] = {
        {X2, Y3, 2, 3, 2, 3},
        {-5, Y3, -1, 3, 0, 3},
        {W + 5, Y3, -1, 3, LastCol, 3},
        {X2, -5, 2, -1, 2, 0},
        {X2, H + 5, 2, -1, 2, LastRow},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.X << "," << C.Y);
        // The outputs start at 99, so a lookup that leaves them unset cannot pass by chance.
        int Col = 99, Row = 99;
        Grid->CellFromXY(C.X, C.Y, Col, Row);
        EXPECT_EQ(Col, C.Col);
        EXPECT_EQ(Row, C.Row);
        Grid->ColFromX(C.X, Col);
        EXPECT_EQ(Col, C.Col);
        Grid->RowFromY(C.Y, Row);
        EXPECT_EQ(Row, C.Row);
        // ColRowFromXY is checked last because it clamps where the calls before it give -1.
        Grid->ColRowFromXY(C.X, C.Y, Col, Row);
        EXPECT_EQ(Col, C.EdgeCol);
        EXPECT_EQ(Row, C.EdgeRow);
    }
}

TEST_F(CellGeometryFocused, MinLeftColAndVisibleLeftCol) {
    // Twenty columns leave room to scroll several columns past the fixed one.
    Grid->SetGridColCount(20);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    const int F = Grid->FixedCols();
    EXPECT_EQ(Grid->MinLeftCol(), F);
    EXPECT_EQ(Grid->MinTopRow(), Grid->FixedRows());
    // Hiding the first scrolling column moves MinLeftCol up by one. Hiding the first scrolling row
    // does the same for MinTopRow.
    Grid->GetCol(Grid->GetDataCol(F))->SetVisible(false);
    EXPECT_EQ(Grid->MinLeftCol(), F + 1);
    Grid->SetRowVisible(Grid->GetDataRow(Grid->FixedRows()), false);
    EXPECT_EQ(Grid->MinTopRow(), Grid->FixedRows() + 1);
    int New = -7;
    // Asked for the hidden column while scrolling right: the next one.
    Grid->SetLeftCol(F + 1);
    Grid->GetCol(Grid->GetDataCol(F + 3))->SetVisible(false);
    EXPECT_TRUE(Grid->GetVisibleLeftCol(F + 3, New));
    EXPECT_EQ(New, F + 4);
    // Scrolling left onto a hidden column: the previous visible one.
    Grid->SetLeftCol(F + 5);
    ASSERT_EQ(Grid->LeftCol(), F + 5);
    EXPECT_TRUE(Grid->GetVisibleLeftCol(F + 3, New));
    EXPECT_EQ(New, F + 2);
    // Below the fixed columns: raised to the first scrolling one.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(0, New));
    EXPECT_EQ(New, F + 1);
}

TEST_F(CellGeometryFocused, ScrollBarNeed) {
    // Columns wider than the grid need a horizontal bar.
    for (int C = 1; C <= 8; ++C) Grid->GetCol(C)->SetWidth(100);
    // Eight columns 100 wide must need a horizontal bar. Need and visibility are checked together.
    EXPECT_TRUE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    EXPECT_TRUE(Grid->GetHorzScrollBarVisible());
    // ssVertical turns the horizontal bar off even though the columns overflow, while the thirty
    // rows still need the vertical bar.
    Grid->SetGridScrollBars(ssVertical);
    EXPECT_FALSE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    EXPECT_FALSE(Grid->GetHorzScrollBarVisible());
    EXPECT_TRUE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetGridScrollBars(ssHorizontal);
    EXPECT_FALSE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    EXPECT_FALSE(Grid->GetVertScrollBarVisible());
    Grid->SetGridScrollBars(ssBoth);
    EXPECT_GT(Grid->GetHorzScrollBarHeight(), 0);
    EXPECT_GT(Grid->GetVertScrollBarWidth(), 0);
}

TEST_F(CellGeometryFocused, OneWideColumnNeedsABarOnlyWhenAnotherFollows) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->GetCol(1)->SetWidth(1000);
    Grid->GetCol(2)->SetVisible(false);
    // A 1000-wide column with nothing visible after it needs no bar. Once column 2 is visible
    // again there is somewhere to scroll to, and the bar is needed.
    EXPECT_FALSE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    EXPECT_FALSE(Grid->GetHorzScrollBarVisible());
    Grid->GetCol(2)->SetVisible(true);
    EXPECT_TRUE(Grid->ShowHorzScrollBar(Grid->ClientWidth()));
    EXPECT_TRUE(Grid->GetHorzScrollBarVisible());
    // Always shown: visible though not needed.
    Grid->GetCol(2)->SetVisible(false);
    // An always-shown horizontal bar is visible while the need is still false.
    Grid->SetAlwaysShowScrollBar(ssHorizontal);
    EXPECT_TRUE(Grid->GetHorzScrollBarVisible());
}

TEST_F(CellGeometryFocused, RowCountChangeReportedOnlyWhenItDiffers) {
    std::vector<std::pair<int, int>> Seen;
    Grid->OnRowCountChanged = [&](TObject*, int O, int N) { Seen.emplace_back(O, N); };
    // CheckRowCountChanged is called directly. Equal counts raise nothing.
    Grid->CheckRowCountChanged(3, 3);
    EXPECT_TRUE(Seen.empty());
    // Differing counts raise exactly one event, with the old and new count in that order.
    Grid->CheckRowCountChanged(3, 5);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], std::make_pair(3, 5));
}

TEST_F(CellGeometryFocused, HeadingClicks) {
    // A 30-pixel heading with a push button. Update makes the grid paint before the scan.
    Grid->SetHeadingHeight(30);
    Grid->SetHeadingButton(hbButton);
    Grid->Update();
    const int X = Grid->CalcColOffset(2);
    // Find the button's columns along a line near the top.
    int BL = -1, BR = -1;
    // Scans along y = 2 across column 2 for the first and last x over the button: BL and BR.
    for (int I = X; I < X + Grid->ColWidths(2); ++I)
        if (Grid->MouseOverHeadingButton(I, 2, 2)) {
            if (BL < 0) BL = I;
            BR = I;
        }
    ASSERT_GE(BL, 0);
    // At x = BL the button still takes y = 13 but not y = 20, which bounds its height from both
    // sides.
    EXPECT_TRUE(Grid->MouseOverHeadingButton(BL, 13, 2));
    EXPECT_FALSE(Grid->MouseOverHeadingButton(BL, 20, 2));
    EXPECT_TRUE(Grid->CanClickHeading(BL, 2, 2));
    // Picks a point beside the button: one pixel into the cell, or just right of the button when
    // the button starts at that very pixel.
    EXPECT_FALSE(Grid->CanClickHeading(X + 1 == BL ? BR + 1 : X + 1, 2, 2));
    // Column 9 lies past the eight columns and takes no click.
    EXPECT_FALSE(Grid->CanClickHeading(BL, 2, 9));
    // A whole-cell heading button is clicked anywhere in the heading.
    Grid->GetCol(3)->SetHeadingButton(cbCell);
    const int X3 = Grid->CalcColOffset(3) + 2;
    EXPECT_TRUE(Grid->CanClickHeading(X3, 25, 3));
    // Thirty pixels of heading end before y 31, so that point takes no click.
    EXPECT_FALSE(Grid->CanClickHeading(X3, 31, 3));
    // While one heading button is held down no other heading is clicked.
    Press(QPoint(BL + 1, 5));
    EXPECT_FALSE(Grid->CanClickHeading(X3, 5, 3));
    Release(QPoint(BL + 1, 5));
    EXPECT_TRUE(Grid->CanClickHeading(X3, 5, 3));
    Grid->SetHeadingOn(false);
    EXPECT_FALSE(Grid->CanClickHeading(X3, 5, 3));
}

} // namespace

// Where a cell lies on screen, which cell lies under a point, whether the
// scroll bars are needed, and where the heading buttons take a click.
namespace {

class CellGeometrySmall : public ShownMouseFixture {
protected:
    void SetUp() override {
        // Four columns and six rows, small enough that some layouts fit entirely and others need
        // the wider columns.
        ShowFocused(4, 6);
        QApplication::processEvents();
    }
    // Sets widths from column 1 onward in the order given, then processes events so the new layout
    // is in place before anything is measured.
    void Widths(std::initializer_list<int> W) {
        int C = 1;
        for (int V : W) Grid->GetCol(C++)->SetWidth(V);
        QApplication::processEvents();
    }
    // A rectangle with no width or no height counts as empty, whatever its corners.
    static bool Empty(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }
    int CW() const { return Grid->ClientWidth(); }
    int CH() const { return Grid->ClientHeight(); }
};

TEST_F(CellGeometrySmall, CellRectangles) {
    // The first checks rely on glBoth, so the assert guards the default grid lines before
    // CellRect's one-pixel reductions are compared.
    Widths({60, 70, 80, 90});
    ASSERT_EQ(Grid->GridLines(), glBoth);
    EXPECT_EQ(Grid->CalcColOffset(0), 0);
    EXPECT_EQ(Grid->CalcRowOffset(0), 0);
    const int X1 = Grid->ColWidths(0);
    const int Y1 = Grid->RowHeights(0);
    EXPECT_EQ(Grid->CalcColOffset(1), X1);
    EXPECT_EQ(Grid->CalcRowOffset(1), Y1);
    // An ordinary cell leaves its grid lines out.
    const TRect R = Grid->CellRect(2, 3);
    EXPECT_EQ(R.Left, X1 + Grid->ColWidths(1));
    EXPECT_EQ(R.Width(), Grid->ColWidths(2) - 1);
    EXPECT_EQ(R.Height(), Grid->RowHeights(3) - 1);
    const TRect Calc = Grid->CalcCellRect(2, 3);
    EXPECT_EQ(Calc.Width(), Grid->ColWidths(2));
    EXPECT_EQ(Calc.Height(), Grid->RowHeights(3));
    // Beyond the last column and row there is nothing.
    EXPECT_TRUE(Empty(Grid->CellRect(5, 1)));
    // Column 5 of four and row 7 of six lie past the grid, and both rectangle calls give empty
    // results.
    EXPECT_TRUE(Empty(Grid->CalcCellRect(1, 7)));

    // The last column cut by the right edge ends exactly at the client width.
    Widths({150, 150, 150, 150});
    // With four 150-wide columns, column 3 starts inside the client width but runs past it. Its
    // rectangle ends at the client width, and column 4 has no place (-1).
    const TRect Cut = Grid->CellRect(3, 1);
    ASSERT_FALSE(Empty(Cut));
    EXPECT_LT(Grid->CalcColOffset(3), CW());
    EXPECT_EQ(Cut.Right, CW());
    EXPECT_EQ(Grid->CalcColOffset(4), -1);
    EXPECT_TRUE(Empty(Grid->CellRect(4, 1)));
    // A column scrolled out to the left has no place on screen.
    Grid->SetLeftCol(2);
    // After SetLeftCol(2), column 1 is out on the left and column 2 starts where column 1 used to,
    // at the row bar's width X1.
    QApplication::processEvents();
    EXPECT_EQ(Grid->CalcColOffset(1), -1);
    EXPECT_TRUE(Empty(Grid->CellRect(1, 1)));
    EXPECT_EQ(Grid->CalcColOffset(2), X1);
}

TEST_F(CellGeometrySmall, FixedRowsStayAtTheTop) {
    // Forty rows and one fixed row let the view scroll down to row 10 with a fixed row above it.
    Grid->SetGridRowCount(40);
    Grid->SetFixedRowCount(1);
    QApplication::processEvents();
    const int Fixed = Grid->FixedRows() - 1;
    const int FixedTop = Grid->CalcRowOffset(Fixed);
    Grid->SetTopRow(10);
    QApplication::processEvents();
    ASSERT_EQ(Grid->TopRow(), 10);
    EXPECT_EQ(Grid->CalcRowOffset(Fixed), FixedTop);
    // Row 10, now the first scrolling row, starts right below the fixed row, and row 11 below row
    // 10. The fixed row keeps its old offset.
    EXPECT_EQ(Grid->CalcRowOffset(10), FixedTop + Grid->RowHeights(Fixed));
    EXPECT_EQ(Grid->CalcRowOffset(11), Grid->CalcRowOffset(10) + Grid->RowHeights(10));
}

TEST_F(CellGeometrySmall, RowsBeyondTheBottomAreEmpty) {
    Grid->SetGridRowCount(40);
    QApplication::processEvents();
    int Below = -1;
    // Finds the first row whose top is at or below the client height: the first row wholly off the
    // bottom.
    for (int R = 1; R <= 40 && Below < 0; ++R)
        if (Grid->CalcRowOffset(R) >= CH()) Below = R;
    ASSERT_GT(Below, 0);
    EXPECT_TRUE(Empty(Grid->CellRect(1, Below)));
    // The row cut by the bottom keeps its cut edge.
    const TRect Last = Grid->CellRect(1, Below - 1);
    // Only when the row before it really crosses the bottom is its rectangle expected to end at
    // the client height. If it ends exactly at the edge, the check is skipped.
    if (Grid->CalcRowOffset(Below - 1) + Grid->RowHeights(Below - 1) > CH())
        EXPECT_EQ(Last.Bottom, CH());
}

TEST_F(CellGeometrySmall, PointToCell) {
    Widths({60, 60, 60, 60});
    // X2 and Y3 are taken from cell rectangles of the heading row and the row bar, three pixels
    // in.
    const int X2 = Grid->CellRect(2, 0).Left + 3;
    const int Y3 = Grid->CellRect(0, 3).Top + 3;
    int C = 0, R = 0;
    EXPECT_TRUE(Grid->ColFromX(X2, C));
    EXPECT_EQ(C, 2);
    EXPECT_TRUE(Grid->RowFromY(Y3, R));
    EXPECT_EQ(R, 3);
    struct Case {
        const char* Name;
        int X, Y;
        int WantCol, WantRow;      // CellFromXY
        int EdgeCol, EdgeRow;      // ColRowFromXY
    };
    const int LastCol = Grid->ColCount() - 1;
    const int LastRow = Grid->RowCount() - 1;
    // With four 60-wide columns the client area reaches past the last column, so "right of the
    // last column" is inside the client yet still gives -1, clamped to LastCol. With six rows, a
    // point three pixels above the bottom is below the last row in the same way.
    const Case Cases[] = {
        {"inside", X2, Y3, 2, 3, 2, 3},
        {"beyond the right edge", CW() + 5, Y3, -1, 3, LastCol, 3},
        {"right of the last column", CW() - 5, Y3, -1, 3, LastCol, 3},
        {"left of the grid", -4, Y3, -1, 3, 0, 3},
        {"below the last row", X2, CH() - 3, 2, -1, 2, LastRow},
        {"above the grid", X2, -6, 2, -1, 2, 0},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Grid->CellFromXY(K.X, K.Y, C, R);
        EXPECT_EQ(C, K.WantCol);
        EXPECT_EQ(R, K.WantRow);
        Grid->ColRowFromXY(K.X, K.Y, C, R);
        EXPECT_EQ(C, K.EdgeCol);
        EXPECT_EQ(R, K.EdgeRow);
    }
}

TEST_F(CellGeometrySmall, BoxOfCells) {
    Widths({60, 60, 60, 60});
    const TRect A = Grid->CellRect(1, 1);
    const TRect B = Grid->CellRect(3, 4);
    // Box edges are compared with the corner cells (1,1) and (3,4).
    const TRect Box = Grid->BoxRect(1, 1, 3, 4);
    EXPECT_EQ(Box.Left, A.Left);
    EXPECT_EQ(Box.Top, A.Top);
    // With headings and row bar the base grid's box, its lines included.
    EXPECT_GE(Box.Right, B.Right);
    // The right and bottom may be one pixel past the corner cell, and no more. With the heading
    // and row bar on, the box takes in the grid line that CellRect leaves out.
    EXPECT_LE(Box.Right, B.Right + 1);
    EXPECT_GE(Box.Bottom, B.Bottom);
    EXPECT_LE(Box.Bottom, B.Bottom + 1);
    // Without headings or row bar the box of fixed cells is built from them.
    Grid->SetRowBarOn(false);
    // With the row bar off, a box of column 0 at row 2 equals that cell's rectangle. A larger box
    // ends exactly at its far cell's right and bottom.
    QApplication::processEvents();
    const TRect Bar = Grid->BoxRect(0, 2, 0, 2);
    EXPECT_EQ(Bar, Grid->CellRect(0, 2));
    const TRect Two = Grid->BoxRect(0, 1, 2, 3);
    EXPECT_EQ(Two.Right, Grid->CellRect(2, 3).Right);
    EXPECT_EQ(Two.Bottom, Grid->CellRect(2, 3).Bottom);
    // A right of -1, a bottom of -1, or columns 9 to 10 of four all give empty boxes.
    EXPECT_TRUE(Empty(Grid->BoxRect(1, 1, -1, 3)));
    EXPECT_TRUE(Empty(Grid->BoxRect(1, 1, 2, -1)));
    EXPECT_TRUE(Empty(Grid->BoxRect(9, 1, 10, 3)));
}

TEST_F(CellGeometrySmall, InvalidationOnlyWhileRedrawing) {
    struct Case {
        const char* Name;
        std::function<bool(TgxBaseGrid&)> Call;
    };
    // Each case calls one invalidation check through the base grid class, so the loop can run the
    // same steps for cell, row and column.
    const Case Cases[] = {
        {"cell", [](TgxBaseGrid& G) { return G.CheckInvalidateCell(2, 2); }},
        {"row", [](TgxBaseGrid& G) { return G.CheckInvalidateRow(2); }},
        {"column", [](TgxBaseGrid& G) { return G.CheckInvalidateCol(2); }},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // Update and processEvents run before each call so that pending painting is done first.
        // UpdateAreaBounds afterwards then reflects what the call under test invalidated.
        Grid->Update();
        QApplication::processEvents();
        Grid->SetEnableRedraw(false);
        EXPECT_FALSE(K.Call(*Grid));
        Grid->SetEnableRedraw(true);
        Grid->Update();
        QApplication::processEvents();
        EXPECT_TRUE(K.Call(*Grid));
        TRect P;
        // After a successful check the pending update area must cover the whole of cell (2,2).
        ASSERT_TRUE(Grid->UpdateAreaBounds(P));
        const TRect Cell = Grid->CellRect(2, 2);
        EXPECT_LE(P.Left, Cell.Left);
        EXPECT_LE(P.Top, Cell.Top);
        EXPECT_GE(P.Right, Cell.Right);
        EXPECT_GE(P.Bottom, Cell.Bottom);
    }
}

TEST_F(CellGeometrySmall, HiddenLeftColumnGivesWayInTheScrollDirection) {
    Grid->SetGridColCount(8);
    // Eight columns 100 wide make the grid scroll, so LeftCol can be moved.
    for (int C = 1; C <= 8; ++C) Grid->GetCol(C)->SetWidth(100);
    QApplication::processEvents();
    Grid->GetCol(4)->SetVisible(false);
    int NewCol = 0;
    // Scrolling right from the first column: the next visible one.
    ASSERT_LT(Grid->LeftCol(), 4);
    // LeftCol is below 4, so asking for the hidden column 4 is a move to the right and gives
    // column 5.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(4, NewCol));
    EXPECT_EQ(NewCol, 5);
    // Scrolling left from further right: the previous visible one.
    Grid->SetLeftCol(6);
    // After scrolling to column 6, the same request is a move to the left and gives column 3. The
    // assert makes sure the scroll took place.
    QApplication::processEvents();
    ASSERT_EQ(Grid->LeftCol(), 6);
    EXPECT_TRUE(Grid->GetVisibleLeftCol(4, NewCol));
    EXPECT_EQ(NewCol, 3);
    int NewRow = 0;
    // A hidden row 3 asked for as top row gives row 4, the next visible row, with the view still
    // at the top.
    Grid->SetRowVisible(3, false);
    EXPECT_TRUE(Grid->GetVisibleTopRow(3, NewRow));
    EXPECT_EQ(NewRow, 4);
}

TEST_F(CellGeometrySmall, ScrollBarNeed) {
    struct Case {
        const char* Name;
        TScrollStyle Bars;
        std::vector<int> ColWidths;
        bool SecondVisible;
        bool Want;
    };
    // A width of 0 in a case leaves that column's width as the previous case set it. The "next
    // visible" case therefore keeps column 2 at 150 from the cases before it, and the order of the
    // cases matters.
    const Case Cases[] = {
        {"narrow columns", ssBoth, {40, 40, 40, 40}, true, false},
        {"wide columns", ssBoth, {150, 150, 150, 150}, true, true},
        {"wide, vertical bar only", ssVertical, {150, 150, 150, 150}, true, false},
        {"no bars", ssNone, {150, 150, 150, 150}, true, false},
        {"one very wide column, the next visible", ssBoth, {900, 0, 20, 20}, true, true},
        {"one very wide column, the rest hidden", ssBoth, {900, 20, 20, 20}, false, false},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Grid->SetGridScrollBars(K.Bars);
        for (int C = 1; C <= 4; ++C) {
            // Every column is made visible again first, so hiding in one case does not carry over
            // into the next.
            Grid->GetCol(C)->SetVisible(true);
            if (K.ColWidths[C - 1] > 0) Grid->GetCol(C)->SetWidth(K.ColWidths[C - 1]);
        }
        // Hides columns 2 to 4, leaving the wide first column alone.
        if (!K.SecondVisible)
            for (int C = 2; C <= 4; ++C) Grid->GetCol(C)->SetVisible(false);
        QApplication::processEvents();
        EXPECT_EQ(Grid->ShowHorzScrollBar(CW()), K.Want);
        EXPECT_EQ(Grid->GetHorzScrollBarVisible(), K.Want);
    }
    // Rows the same way.
    Grid->SetGridScrollBars(ssHorizontal);
    // Sixty rows overflow the height. With ssHorizontal no vertical bar is needed; with ssBoth it
    // is needed and shown.
    Grid->SetGridRowCount(60);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ShowVertScrollBar(CH()));
    Grid->SetGridScrollBars(ssBoth);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->ShowVertScrollBar(CH()));
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
}

TEST_F(CellGeometrySmall, AlwaysShownBarIsVisibleWithoutNeed) {
    Widths({40, 40, 40, 40});
    // Four 40-wide columns need no horizontal bar, yet an always-shown one is visible. The
    // vertical bar stays hidden, and both sizes still come out positive.
    Grid->SetAlwaysShowScrollBar(ssHorizontal);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ShowHorzScrollBar(CW()));
    EXPECT_TRUE(Grid->GetHorzScrollBarVisible());
    EXPECT_FALSE(Grid->GetVertScrollBarVisible());
    EXPECT_GT(Grid->GetHorzScrollBarHeight(), 0);
    EXPECT_GT(Grid->GetVertScrollBarWidth(), 0);
}

TEST_F(CellGeometrySmall, ResizingGesturesAreResizing) {
    Widths({60, 60, 60, 60});
    EXPECT_FALSE(Grid->InResizing());
    // Edge is the x of column 2's boundary as ColEdge gives it. Pressing there in the heading and
    // moving ten pixels right must start a column resize.
    const int Edge = ColEdge(2);
    const int HeadY = Grid->CellRect(2, 0).Top + 3;
    Press(QPoint(Edge, HeadY));
    // InResizing is true during the drag and false again after the release.
    Move(QPoint(Edge + 10, HeadY));
    EXPECT_EQ(Grid->MouseStatus(), msColResize);
    EXPECT_TRUE(Grid->InResizing());
    Release(QPoint(Edge + 10, HeadY));
    EXPECT_FALSE(Grid->InResizing());
}

TEST_F(CellGeometrySmall, HeadingPushButtonTakesItsTopFourteenPixels) {
    Widths({80, 80, 80, 80});
    Grid->SetHeadingHeight(40);
    Grid->SetHeadingButton(hbButton);
    QApplication::processEvents();
    const TRect Head = Grid->CellRect(2, 0);
    // For each x the scan keeps only the first y over the button and then breaks, so HitXs lists
    // every x where the button shows at least once.
    std::vector<int> HitXs;
    for (int X = Head.Left; X < Head.Right; ++X)
        for (int Y = Head.Top; Y < Head.Bottom; ++Y)
            if (Grid->MouseOverHeadingButton(X, Y, 2)) {
                HitXs.push_back(X);
                break;
            }
    ASSERT_FALSE(HitXs.empty());
    // The middle hit x lies well inside the button, away from its side edges.
    const int X = HitXs[HitXs.size() / 2];
    int Top = -1, Last = -1;
    for (int Y = Head.Top; Y < Head.Bottom; ++Y)
        if (Grid->MouseOverHeadingButton(X, Y, 2)) {
            if (Top < 0) Top = Y;
            Last = Y;
        }
    // The button of a 40-pixel heading reaches at most 14 pixels down.
    EXPECT_LT(Last - Head.Top, 16);
    // Twenty pixels below the heading top lies outside the button, so neither
    // MouseOverHeadingButton nor CanClickHeading take it, while the button's own top row does.
    EXPECT_FALSE(Grid->MouseOverHeadingButton(X, Head.Top + 20, 2));
    EXPECT_TRUE(Grid->CanClickHeading(X, Top, 2));
    EXPECT_FALSE(Grid->CanClickHeading(X, Head.Top + 20, 2));
    // Columns outside the grid take no click.
    EXPECT_FALSE(Grid->CanClickHeading(X, Top, 0));
    EXPECT_FALSE(Grid->CanClickHeading(X, Top, 5));
}

TEST_F(CellGeometrySmall, WholeHeadingClickableWithinTheHeadingHeight) {
    Widths({80, 80, 80, 80});
    // With the whole heading as a button, y up to and including GetHeadingHeight still counts, but
    // five pixels below does not. With the heading off nothing counts.
    Grid->SetHeadingButton(hbCell);
    QApplication::processEvents();
    const TRect Head = Grid->CellRect(2, 0);
    const int X = (Head.Left + Head.Right) / 2;
    EXPECT_TRUE(Grid->CanClickHeading(X, Head.Top + 2, 2));
    EXPECT_TRUE(Grid->CanClickHeading(X, Grid->GetHeadingHeight(), 2));
    EXPECT_FALSE(Grid->CanClickHeading(X, Grid->GetHeadingHeight() + 5, 2));
    Grid->SetHeadingOn(false);
    EXPECT_FALSE(Grid->CanClickHeading(X, 2, 2));
}

TEST_F(CellGeometrySmall, SelectedColumnHeadingTakesNoClick) {
    Widths({80, 80, 80, 80});
    // Clicks the middle of column 2's heading with the default heading kind. The assert checks
    // that this left the grid in column selection.
    const QPoint Head = CellMid(2, 0);
    Press(Head);
    Release(Head);
    QApplication::processEvents();
    ASSERT_EQ(Grid->GridStatus(), grColSelect);
    // The heading kind is changed only after the column is selected. Then the selected heading 2
    // takes no click while heading 3 does.
    Grid->SetHeadingButton(hbCell);
    EXPECT_FALSE(Grid->CanClickHeading(Head.x(), Head.y(), 2));
    EXPECT_TRUE(Grid->CanClickHeading(CellMid(3, 0).x(), Head.y(), 3));
}

} // namespace

// Cell places, points to cells and the scroll bars' need, with hidden
// columns and rows in the way.
namespace {

class CellGeometryHidden : public ShownMouseFixture {
protected:
    void SetUp() override {
        ShowFocused(5, 8);
        // Five columns of 50 and eight rows, so hidden lines can be skipped without the layout
        // running off screen.
        for (int C = 1; C <= 5; ++C) Grid->GetCol(C)->SetWidth(50);
        QApplication::processEvents();
    }
    static bool Empty(const TRect& R) { return R.Width() <= 0 || R.Height() <= 0; }
};

TEST_F(CellGeometryHidden, HiddenColumnsAndRowsHaveNoPlaceAndAreSkipped) {
    // Column 2 and row 3 are hidden, so column 3 starts where column 1 ends and row 4 where row 2
    // ends.
    Grid->GetCol(2)->SetVisible(false);
    Grid->SetRowVisible(3, false);
    QApplication::processEvents();
    const int X1 = Grid->CalcColOffset(1);
    const int Y2 = Grid->CalcRowOffset(2);
    EXPECT_EQ(Grid->CalcColOffset(3), X1 + Grid->ColWidths(1));
    EXPECT_EQ(Grid->CalcRowOffset(4), Y2 + Grid->RowHeights(2));
    // A hidden row's cell may come out empty or the row may report a height of 0. The test accepts
    // either.
    EXPECT_TRUE(Empty(Grid->CellRect(1, 3)) || Grid->RowHeights(3) == 0);
    int C = -2, R = -2;
    // A point three pixels past column 1's and row 2's far edges lands in column 3, row 4. The
    // hidden lines take no room in the point lookup either.
    ASSERT_TRUE(Grid->CellFromXY(X1 + Grid->ColWidths(1) + 3, Y2 + Grid->RowHeights(2) + 3, C, R));
    EXPECT_EQ(C, 3);
    EXPECT_EQ(R, 4);
}

TEST_F(CellGeometryHidden, DragOutsideMapsToTheEdge) {
    struct Case {
        int X, Y, Col, Row;
    };
    // W and H are read before the row count is raised. The cases put their points five pixels past
    // them.
    const int W = Grid->ClientWidth(), H = Grid->ClientHeight();
    // Thirty rows make the last row 30, since row 0 is the heading, and that is where a drag below
    // the grid is clamped.
    Grid->SetGridRowCount(30);
    QApplication::processEvents();
    const Case Cases[] = {{-5, -5, 0, 0},
                          {W + 5, -5, 5, 0},
                          {-5, H + 5, 0, 30},
                          {W + 5, H + 5, 5, 30}};
    for (const Case& K : Cases) {
        SCOPED_TRACE(testing::Message() << K.X << "," << K.Y);
        int C = -2, R = -2;
        Grid->ColRowFromXY(K.X, K.Y, C, R);
        EXPECT_EQ(C, K.Col);
        EXPECT_EQ(R, K.Row);
        // Each corner point lies outside, so CellFromXY must not report a real cell there.
        EXPECT_FALSE(Grid->CellFromXY(K.X, K.Y, C, R) && C >= 0 && R >= 0);
    }
}

TEST_F(CellGeometryHidden, TallRowNeedsBarOnlyWhenAnotherVisibleFollows) {
    // Row 1, 2000 high, with every later row hidden, needs no vertical bar. Once row 6 is visible
    // it does, unless the scroll style is ssHorizontal.
    Grid->SetRowHeight(1, 2000);
    for (int R = 2; R <= 8; ++R) Grid->SetRowVisible(R, false);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetRowVisible(6, true);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetGridScrollBars(ssHorizontal);
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
}

TEST_F(CellGeometryHidden, FirstScrollingPlaceSkipsHiddenOnes) {
    // Without fixed columns or rows of its own the grid starts at 0.
    EXPECT_EQ(Grid->MinLeftCol(), 0);
    // With no fixed lines of its own, MinLeftCol and MinTopRow are 0.
    EXPECT_EQ(Grid->MinTopRow(), 0);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    QApplication::processEvents();
    // After SetFixedColCount(1) and SetFixedRowCount(1), FixedCols and FixedRows report 2, and the
    // first scrolling positions follow them.
    ASSERT_EQ(Grid->FixedCols(), 2);
    ASSERT_EQ(Grid->FixedRows(), 2);
    EXPECT_EQ(Grid->MinLeftCol(), 2);
    EXPECT_EQ(Grid->MinTopRow(), 2);
    Grid->GetCol(2)->SetVisible(false);
    Grid->SetRowVisible(2, false);
    QApplication::processEvents();
    // Hiding display column 2 and row 2 moves the first scrolling positions to 3.
    EXPECT_EQ(Grid->MinLeftCol(), 3);
    EXPECT_EQ(Grid->MinTopRow(), 3);
    // A hidden column asked for as the left column gives a visible one;
    // one left of the fixed area gives the first scrolling one.
    Grid->GetCol(4)->SetVisible(false);
    QApplication::processEvents();
    int N = -1;
    EXPECT_TRUE(Grid->GetVisibleLeftCol(4, N));
    EXPECT_EQ(N, 5);
    // A request for 0 lies inside the fixed area and is raised to column 3, the first visible
    // scrolling column. A request for column 3 itself comes back unchanged.
    EXPECT_TRUE(Grid->GetVisibleLeftCol(0, N));
    EXPECT_EQ(N, 3);
    EXPECT_TRUE(Grid->GetVisibleLeftCol(3, N));
    EXPECT_EQ(N, 3);
}

TEST_F(CellGeometryHidden, HeadingButtonTakesClicksOnlyInItsTopPart) {
    Grid->SetHeadingHeight(40);
    Grid->SetHeadingButton(hbButton);
    QApplication::processEvents();
    // A push button lives in column 2's heading, but the whole heading is not a button.
    ASSERT_TRUE(Grid->ButtonInColHeading(2));
    ASSERT_FALSE(Grid->IsColHeadingButton(2));
    const TRect H = Grid->CellRect(2, 0);
    int Top = -1, Bottom = -1, Left = -1;
    // The scan runs row by row, so Top and Left are the first point found over the button, and
    // Bottom ends as the lowest y with any hit.
    for (int Y = H.Top; Y < H.Bottom; ++Y)
        for (int X = H.Left; X < H.Right; ++X)
            if (Grid->MouseOverHeadingButton(X, Y, 2)) {
                if (Top < 0) Top = Y, Left = X;
                Bottom = Y;
            }
    ASSERT_GE(Top, 0) << "no point of the heading is over its button";
    // The button sits a pixel or two inside the heading cell; of a tall
    // heading only its top 14 pixels take a click.
    EXPECT_LT(Bottom - H.Top, 16);
    // The lowest hit lies 13 to 15 pixels below the heading top, which allows the button to sit a
    // pixel or two inside the cell.
    EXPECT_GE(Bottom - H.Top, 13);
    EXPECT_TRUE(Grid->CanClickHeading(Left, Top, 2));
    EXPECT_FALSE(Grid->CanClickHeading(Left, Bottom + 1, 2));
    // Whole-heading buttons take a click anywhere in the heading.
    struct Case {
        TgxHeadingButton GridButton;
        TgxColHeadingButton ColButton;
        bool Whole;
    };
    // A whole heading counts only for hbCell with cbGrid, or for a column's own cbCell. cbNone,
    // hbNone with cbGrid, and cbButton all give false.
    const Case Cases[] = {{hbCell, cbGrid, true},
                          {hbButton, cbCell, true},
                          {hbCell, cbNone, false},
                          {hbNone, cbGrid, false},
                          {hbCell, cbButton, false}};
    const int MidX = (H.Left + H.Right) / 2;
    for (const Case& K : Cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(K.GridButton) << "/"
                                        << static_cast<int>(K.ColButton));
        Grid->SetHeadingButton(K.GridButton);
        Grid->GetCol(2)->SetHeadingButton(K.ColButton);
        QApplication::processEvents();
        EXPECT_EQ(Grid->IsColHeadingButton(2), K.Whole);
        // Two pixels above the heading's bottom lies below any push button, so only a
        // whole-heading button takes a click there.
        EXPECT_EQ(Grid->CanClickHeading(MidX, H.Bottom - 2, 2), K.Whole);
    }
    Grid->SetHeadingButton(hbCell);
    Grid->GetCol(2)->SetHeadingButton(cbGrid);
    // Outside the columns, or with the column selected, nothing is pressed.
    EXPECT_FALSE(Grid->CanClickHeading(2, 2, 0));
    // The kinds are back to hbCell with cbGrid. Column 0 (the row bar) and column 6 (past five)
    // take no click.
    EXPECT_FALSE(Grid->CanClickHeading(MidX, 2, 6));
    Grid->SelectCols(2, 2, true);
    QApplication::processEvents();
    // Once column 2 is selected its heading takes no click, even as a whole-cell button.
    EXPECT_FALSE(Grid->CanClickHeading(MidX, 2, 2));
}

TEST_F(CellGeometryHidden, ResizingGesturesAreTheFourBoundaryDrags) {
    struct Case {
        TgxMouseStatus Status;
        bool Resizing;
    };
    // Row, column, heading and row bar resizing count as resizing. Normal, heading down and column
    // move do not.
    const Case Cases[] = {{msRowResize, true},     {msColResize, true},
                          {msHeadingResize, true}, {msRowBarResize, true},
                          {msNormal, false},       {msHeadingDown, false},
                          {msColMove, false}};
    for (const Case& K : Cases) {
        SCOPED_TRACE(static_cast<int>(K.Status));
        // The status is set directly, without a mouse gesture, and reset to msNormal after each
        // case so no case starts in another's state.
        Grid->SetMouseStatus(K.Status);
        EXPECT_EQ(Grid->InResizing(), K.Resizing);
        Grid->SetMouseStatus(msNormal);
    }
}

TEST_F(CellGeometryHidden, InvalidationHeldOffWhileRedrawIsOff) {
    // With redraw off, every check reports false. After redraw is back on and events have run,
    // each reports true.
    Grid->SetEnableRedraw(false);
    EXPECT_FALSE(Grid->CheckInvalidateCell(1, 1));
    EXPECT_FALSE(Grid->CheckInvalidateRow(1));
    EXPECT_FALSE(Grid->CheckInvalidateCol(1));
    Grid->SetEnableRedraw(true);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->CheckInvalidateCell(1, 1));
    EXPECT_TRUE(Grid->CheckInvalidateRow(1));
    EXPECT_TRUE(Grid->CheckInvalidateCol(1));
}

TEST_F(CellGeometryHidden, HorizontalBarRoomLeavesOutAnAlwaysShownVerticalBar) {
    // Columns that just fit the client width need no bar, until an always
    // shown vertical bar takes its width off.
    const int Room = Grid->ClientWidth() - Grid->FixedWidth();
    // Four columns take Room / 5 and the fifth takes the rest, so the widths add up to Room
    // exactly. With an assumed Room of 303: 60 × 4 = 240, and the fifth column is 63.
    for (int C = 1; C <= 5; ++C) Grid->GetCol(C)->SetWidth(Room / 5);
    Grid->GetCol(5)->SetWidth(Room - 4 * (Room / 5));
    QApplication::processEvents();
    ASSERT_FALSE(Grid->GetVertScrollBarVisible());
    // The columns just fit, so no horizontal bar can be shown while no vertical bar takes width.
    EXPECT_FALSE(Grid->CanShowHorzScrollBar());
    Grid->SetAlwaysShowScrollBar(ssVertical);
    QApplication::processEvents();
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
    // An always-shown vertical bar takes its width off the client area. The same columns no longer
    // fit, and a horizontal bar can be shown.
    EXPECT_TRUE(Grid->CanShowHorzScrollBar());
}

TEST_F(CellGeometryHidden, BoxesSpanTheirCornerCellsAndEndAtTheLastVisibleColumn) {
    // With the row bar off, a box equals the union of its corner cells exactly, with no extra grid
    // line.
    Grid->SetRowBarOn(false);
    QApplication::processEvents();
    const TRect A = Grid->CellRect(1, 0), B = Grid->CellRect(3, 2);
    const TRect Box = Grid->BoxRect(1, 0, 3, 2);
    EXPECT_EQ(Box.Left, A.Left);
    EXPECT_EQ(Box.Top, A.Top);
    EXPECT_EQ(Box.Right, B.Right);
    EXPECT_EQ(Box.Bottom, B.Bottom);
    const TRect One = Grid->BoxRect(2, 0, 2, 0);
    EXPECT_EQ(One.Left, Grid->CellRect(2, 0).Left);
    EXPECT_EQ(One.Right, Grid->CellRect(2, 0).Right);
    // A box left of nothing visible, or ending before the grid, is empty.
    Grid->GetCol(5)->SetVisible(false);
    // With column 5 hidden, a box of column 5 alone is empty, as are a box ending at column -1 and
    // one on row 9 of eight.
    QApplication::processEvents();
    EXPECT_TRUE(Empty(Grid->BoxRect(5, 0, 5, 0)));
    EXPECT_TRUE(Empty(Grid->BoxRect(1, 0, -1, 2)));
    EXPECT_TRUE(Empty(Grid->BoxRect(1, 9, 3, 9)));
}

TEST_F(CellGeometryHidden, ScrollingLeftOntoAHiddenColumnTakesThePreviousVisibleOne) {
    Grid->SetGridColCount(20);
    QApplication::processEvents();
    // Twenty columns let the view be scrolled to column 10, right of the column about to be
    // hidden.
    Grid->SetLeftCol(10);
    QApplication::processEvents();
    ASSERT_EQ(Grid->LeftCol(), 10);
    Grid->GetCol(7)->SetVisible(false);
    QApplication::processEvents();
    int N = -1;
    EXPECT_TRUE(Grid->GetVisibleLeftCol(7, N));
    // From LeftCol 10, a request for hidden column 7 is a move to the left and gives column 6.
    EXPECT_EQ(N, 6);
    // With nothing visible before it, the next one is taken.
    for (int C = 1; C <= 6; ++C) Grid->GetCol(C)->SetVisible(false);
    // Once columns 1 to 6 are hidden too, nothing visible lies before 7, so the next visible
    // column, 8, is taken.
    QApplication::processEvents();
    EXPECT_TRUE(Grid->GetVisibleLeftCol(7, N));
    EXPECT_EQ(N, 8);
}

TEST_F(CellGeometryHidden, FixedColumnsPastTheRightEdgeLeaveNoPlaceForScrollingOnes) {
    Grid->SetFixedColCount(2);
    // Column 1, one of the fixed columns, is made as wide as the client area, so a fixed column
    // already reaches the right edge.
    Grid->GetCol(1)->SetWidth(Grid->ClientWidth());
    QApplication::processEvents();
    EXPECT_EQ(Grid->CalcColOffset(3), -1);
    EXPECT_TRUE(Empty(Grid->CellRect(3, 1)));
    int C = -2;
    // A point past the client width maps to no column: ColFromX returns false and sets -1.
    EXPECT_FALSE(Grid->ColFromX(Grid->ClientWidth() + 1, C));
    EXPECT_EQ(C, -1);
}

TEST(CellGeometryUnshown, AGridWithoutAWindowHasNoPlacesAndNeedsNoBars) {
    // Without a fixture, this test has to make sure a Qt application exists before it creates a
    // form.
    EnsureQtApplication();
    TForm Form(nullptr);
    // The grid is created with the form as its parent argument, and the form is never shown.
    auto* G = new TgxGrid(&Form);
    G->SetGridColCount(3);
    G->SetGridRowCount(3);
    G->GetCol(1)->SetWidth(5000);
    int C = -2, R = -2;
    EXPECT_FALSE(G->CellFromXY(5, 5, C, R));
    EXPECT_EQ(C, -1);
    EXPECT_EQ(R, -1);
    const TRect Cell = G->CellRect(1, 1);
    EXPECT_TRUE(Cell.Width() <= 0 || Cell.Height() <= 0);
    // Even with a column 5000 wide, a grid that is not shown needs no bar at a width of 100.
    EXPECT_FALSE(G->ShowHorzScrollBar(100));
    EXPECT_FALSE(G->ShowVertScrollBar(100));
}

TEST_F(CellGeometryHidden, ColumnEndingExactlyAtTheEdgeLosesItsLine) {
    // Room is the width from column 1's left edge to the client's right edge, so a column that
    // wide ends exactly at the edge.
    const int Room = Grid->ClientWidth() - Grid->CalcColOffset(1);
    Grid->GetCol(1)->SetWidth(Room);
    QApplication::processEvents();
    const TRect R = Grid->CellRect(1, 1);
    // Ending exactly at the edge, the column still loses its right grid line, so its rectangle
    // stops one pixel short of the client width.
    EXPECT_EQ(R.Right, Grid->ClientWidth() - 1);
    // One pixel wider, the column is cut and keeps its cut edge.
    Grid->GetCol(1)->SetWidth(Room + 1);
    QApplication::processEvents();
    // One pixel wider, the column is cut by the edge and its rectangle ends at the client width
    // itself.
    EXPECT_EQ(Grid->CellRect(1, 1).Right, Grid->ClientWidth());
}

}  // namespace

// Where cells lie on a shown grid, which cell a point hits, and when the
// horizontal scroll bar is needed.
namespace {

// Fixture for a wide grid. Each test shows its own grid, through ShowWide or directly, and calls
// Settle before measuring.
class CellGeometryWide : public ShownGridFixture {
protected:
    // Columns 64 wide on a 400-wide grid: the sixth one is cut by the edge.
    void ShowWide() {
        // Ten columns and five rows, with both grid lines set so the one-pixel reductions apply.
        ShowGrid(10, 5);
        Grid->SetGridLines(glBoth);
        Settle();
    }
};

TEST_F(CellGeometryWide, CellRectsAndPointLookups) {
    ShowWide();
    const int W = Grid->ClientWidth();
    // An ordinary cell loses its grid line on the right and at the bottom.
    const TRect Cell = Grid->CellRect(1, 1);
    EXPECT_EQ(Cell.Right - Cell.Left, Grid->ColWidths(1) - 1);
    EXPECT_EQ(Cell.Bottom - Cell.Top, Grid->RowHeights(1) - 1);
    // The column the right edge cuts keeps its cut edge.
    int Cut = -1;
    // Finds the first column that starts on screen and runs past the client width.
    for (int C = 1; C < Grid->ColCount(); ++C) {
        const int Left = Grid->CalcColOffset(C);
        if (Left >= 0 && Left + Grid->ColWidths(C) > W) {
            Cut = C;
            break;
        }
    }
    // The assert makes sure some column is cut, so the check that follows tests a cut edge.
    ASSERT_GT(Cut, 0);
    EXPECT_EQ(Grid->CellRect(Cut, 1).Right, W);
    // Scrolled out to the left: no rectangle.
    Grid->SetLeftCol(3);
    Settle();
    // After scrolling to column 3, column 1 has no offset and no rectangle.
    EXPECT_EQ(Grid->CalcColOffset(1), -1);
    const TRect Gone = Grid->CellRect(1, 1);
    EXPECT_TRUE(Gone.Right <= Gone.Left || Gone.Bottom <= Gone.Top);

    struct Case {
        int X, Y;
        int Col, Row;         // CellFromXY
        int EdgeCol, EdgeRow; // ColRowFromXY
    };
    const int LastCol = Grid->ColCount() - 1;
    const int LastRow = Grid->RowCount() - 1;
    const int Below = Grid->ClientHeight() + 5;
    // All four points lie at y 1 or x 1, inside the heading row or the row bar, so the axis that
    // stays inside resolves to 0 while the other gives -1 or is clamped.
    const Case Cases[] = {
        {W + 5, 1, -1, 0, LastCol, 0},
        {-5, 1, -1, 0, 0, 0},
        {1, Below, 0, -1, 0, LastRow},
        {1, -5, 0, -1, 0, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(::testing::Message() << C.X << "," << C.Y);
        int Col = 99, Row = 99;
        Grid->CellFromXY(C.X, C.Y, Col, Row);
        EXPECT_EQ(Col, C.Col);
        EXPECT_EQ(Row, C.Row);
        Grid->ColRowFromXY(C.X, C.Y, Col, Row);
        EXPECT_EQ(Col, C.EdgeCol);
        EXPECT_EQ(Row, C.EdgeRow);
    }
}

TEST_F(CellGeometryWide, HeadingPushButtonIsHitInItsTopFourteenPixels) {
    ShowGrid(3, 3);
    Grid->SetHeadingHeight(30);
    Grid->SetHeadingButton(hbButton);
    Settle();
    ASSERT_TRUE(Grid->ButtonInColHeading(1));
    const TRect Head = Grid->CellRect(1, 0);
    ASSERT_GE(Head.Bottom - Head.Top, 28);
    // Four pixels in from the right edge of the heading, where the test expects the push button to
    // sit.
    const int X = Head.Right - 4;
    int Hits = 0, LastHit = -1;
    for (int Y = Head.Top; Y < Head.Bottom; ++Y)
        if (Grid->MouseOverHeadingButton(X, Y, 1)) {
            ++Hits;
            LastHit = Y;
        }
    // The button stands at the right of the heading, and only its top 14
    // pixels take the click.
    EXPECT_TRUE(Grid->MouseOverHeadingButton(X, Head.Top, 1));
    // The number of hits equals the span from the top to the last hit, so the hits form one
    // unbroken run starting at the heading top.
    EXPECT_EQ(Hits, LastHit - Head.Top + 1);
    EXPECT_LT(LastHit, Head.Top + 16);
    // The same height at the heading's left edge is not over the button.
    EXPECT_FALSE(Grid->MouseOverHeadingButton(Head.Left + 1, LastHit, 1));
}


// A hidden column (row) of the fixed area moved out of it lets the next one
// in: the fixed area then spans the visible fixed ones, and the scrolling
// part starts right after it.
TEST_F(CellGeometryWide, HiddenFixedItemMovedOutLeavesAFixedAreaOfTheVisibleOnes) {
    // Runs once for columns and once for rows, each with a newly shown grid. The form is deleted
    // at the end of each pass.
    for (const bool Cols : {true, false}) {
        SCOPED_TRACE(Cols ? "columns" : "rows");
        ShowGrid(10, 30);
        if (Cols) {
            Grid->SetFixedColCount(2);
            Grid->GridCols()->Item(2)->SetVisible(false);
            // Display column 2, last of the two fixed ones, is hidden and moved to position 6,
            // outside the fixed area.
            Grid->SetDisplayColnr(2, 6);
        } else {
            Grid->SetFixedRowCount(2);
            Grid->SetRowVisible(2, false);
            Grid->SetDisplayRownr(2, 6);
        }
        Settle();
        auto Offset = [&](int P) { return Cols ? Grid->CalcColOffset(P) : Grid->CalcRowOffset(P); };
        auto Size = [&](int P) { return Cols ? Grid->ColWidths(P) : Grid->RowHeights(P); };
        const int First = Cols ? Grid->LeftCol() : Grid->TopRow();
        // The first scrolling position is 3, and positions 1 and 2 sit back to back, with the
        // scrolling part starting right after position 2.
        EXPECT_EQ(First, 3);
        EXPECT_EQ(Offset(2), Offset(1) + Size(1));
        EXPECT_EQ(Offset(First), Offset(2) + Size(2));
        // The far edge can still be brought fully into view.
        const int Last = Cols ? Grid->ColCount() - 1 : Grid->RowCount() - 1;
        // Moving the current cell to the last column (row) should scroll it into view.
        if (Cols)
            Grid->SetCol(Last);
        else
            Grid->SetRow(Last);
        Settle();
        const TRect Edge = Cols ? Grid->CellRect(Last, 1) : Grid->CellRect(1, Last);
        // The far line gets a non-empty rectangle, and its full size minus the grid line, so it is
        // not cut by the edge.
        EXPECT_LT(Cols ? Edge.Left : Edge.Top, Cols ? Edge.Right : Edge.Bottom);
        if (Cols)
            EXPECT_EQ(Edge.Right - Edge.Left, Size(Last) - 1);
        else
            EXPECT_EQ(Edge.Bottom - Edge.Top, Size(Last) - 1);
        // Deleting the form and clearing the pointer lets the next pass show a new grid.
        delete Form;
        Form = nullptr;
    }
}


// Which points of the heading row may press a heading.
TEST_F(CellGeometryWide, HeadingClicks) {
    ShowGrid(3, 3);
    Grid->SetHeadingHeight(20);
    Settle();
    // X lies five pixels into column 1, and each case varies only the kinds, the column and the
    // height.
    const int H = Grid->GetHeadingHeight();
    const int X = Grid->CalcColOffset(1) + 5;
    struct Case {
        const char* Name;
        TgxHeadingButton GridKind;
        TgxColHeadingButton ColKind;
        int Col, Y;
        bool Clickable;
    };
    // On the heading's bottom line (y = H) a whole heading still takes a click, one pixel below it
    // does not. The row bar (column 0) and column 4 of three never do.
    const Case Cases[] = {
        {"whole heading, inside", hbCell, cbGrid, 1, H - 2, true},
        {"whole heading, on its bottom line", hbCell, cbGrid, 1, H, true},
        {"whole heading, below", hbCell, cbGrid, 1, H + 1, false},
        {"column's own kind wins", hbNone, cbCell, 1, 2, true},
        {"no heading buttons", hbNone, cbGrid, 1, 2, false},
        {"column turns them off", hbCell, cbNone, 1, 2, false},
        {"row bar", hbCell, cbGrid, 0, 2, false},
        {"beyond the columns", hbCell, cbGrid, 4, 2, false},
    };
    // Each case sets both kinds, so a column kind left by an earlier case does not leak into the
    // next.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->SetHeadingButton(C.GridKind);
        Grid->GridCols()->Item(1)->SetHeadingButton(C.ColKind);
        EXPECT_EQ(Grid->CanClickHeading(X, C.Y, C.Col), C.Clickable);
    }
}

// The vertical bar mirrors the horizontal one; an always-shown bar leaves
// the other less room.
TEST_F(CellGeometryWide, BarNeedOverRowsAndWithAnAlwaysShownBar) {
    // Two columns and thirty rows: the rows overflow, so the vertical bar is needed unless the
    // style is ssHorizontal.
    ShowGrid(2, 30);
    Settle();
    Grid->SetGridScrollBars(ssHorizontal);
    EXPECT_FALSE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetGridScrollBars(ssBoth);
    EXPECT_TRUE(Grid->ShowVertScrollBar(Grid->ClientHeight()));
    Grid->SetGridRowCount(3);
    // Columns that fill the width but for less than a vertical bar.
    Grid->SetGridScrollBars(ssNone);
    // With every bar off, the client width is measured without any bar taking its room.
    Grid->SetAlwaysShowScrollBar(ssNone);
    Settle();
    const int Room = Grid->ClientWidth() - Grid->CalcColOffset(1);
    Grid->GridCols()->Item(1)->SetWidth(Room / 2);
    // The two widths add up to two pixels less than Room, so the columns fit unless a vertical bar
    // takes more than two pixels.
    Grid->GridCols()->Item(2)->SetWidth(Room - Room / 2 - 2);
    Grid->SetGridScrollBars(ssBoth);
    Settle();
    ASSERT_FALSE(Grid->GetVertScrollBarVisible());
    EXPECT_FALSE(Grid->CanShowHorzScrollBar());
    Grid->SetAlwaysShowScrollBar(ssVertical);
    Settle();
    EXPECT_TRUE(Grid->GetVertScrollBarVisible());
    // Once an always-shown vertical bar takes its width, the columns no longer fit and the
    // horizontal bar is shown.
    EXPECT_TRUE(Grid->GetHorzScrollBarVisible());
}


// The first scrolling position skips hidden columns and rows, in the
// direction of the scroll.
TEST_F(CellGeometryWide, FirstScrollingPositionsSkipHiddenOnes) {
    // Two fixed columns and two fixed rows. FirstCol and FirstRow are the first scrolling
    // positions.
    ShowGrid(10, 30);
    Grid->SetFixedColCount(2);
    Grid->SetFixedRowCount(2);
    Settle();
    const int FirstCol = Grid->FixedCols();
    const int FirstRow = Grid->FixedRows();
    EXPECT_EQ(Grid->MinLeftCol(), FirstCol);
    EXPECT_EQ(Grid->MinTopRow(), FirstRow);
    // Hiding the first scrolling column and row moves both minimums on by one, and a request for
    // column 0 gives FirstCol + 1.
    Grid->GridCols()->Item(Grid->GetDataCol(FirstCol))->SetVisible(false);
    Grid->SetRowVisible(Grid->GetDataRow(FirstRow), false);
    Settle();
    EXPECT_EQ(Grid->MinLeftCol(), FirstCol + 1);
    EXPECT_EQ(Grid->MinTopRow(), FirstRow + 1);
    int NewCol = -1;
    EXPECT_TRUE(Grid->GetVisibleLeftCol(0, NewCol));
    EXPECT_EQ(NewCol, FirstCol + 1);
    // Scrolling left onto a hidden column takes the one before it.
    Grid->GridCols()->Item(Grid->GetDataCol(6))->SetVisible(false);
    // From LeftCol 8, hidden column 6 is approached from the right, so column 5 is given. The
    // first scrolling row, being hidden, gives the next one.
    Grid->SetLeftCol(8);
    Settle();
    ASSERT_EQ(Grid->LeftCol(), 8);
    EXPECT_TRUE(Grid->GetVisibleLeftCol(6, NewCol));
    EXPECT_EQ(NewCol, 5);
    int NewRow = -1;
    EXPECT_TRUE(Grid->GetVisibleTopRow(FirstRow, NewRow));
    EXPECT_EQ(NewRow, FirstRow + 1);
}


// A box of cells covers its corner cells; one wholly outside is empty, and
// a row beyond the bottom edge has no rectangle.
TEST_F(CellGeometryWide, BoxesAndCellsOffTheEdge) {
    // Runs with the row bar and heading both on and both off, showing a new grid each pass.
    for (const bool BarsOn : {true, false}) {
        SCOPED_TRACE(BarsOn ? "row bar and heading" : "neither");
        ShowGrid(10, 40);
        Grid->SetRowBarOn(BarsOn);
        Grid->SetHeadingOn(BarsOn);
        Settle();
        auto Empty = [](const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; };
        const TRect A = Grid->CellRect(0, 1), B = Grid->CellRect(2, 2);
        const TRect Box = Grid->BoxRect(0, 1, 2, 2);
        EXPECT_LE(Box.Left, A.Left);
        EXPECT_LE(Box.Top, A.Top);
        EXPECT_GE(Box.Right, B.Right);
        EXPECT_GE(Box.Bottom, B.Bottom);
        // The box ends no further right than column 3's start and no lower than row 3's, so it
        // stops at its own cells.
        EXPECT_LE(Box.Right, Grid->CalcColOffset(3));
        EXPECT_LE(Box.Bottom, Grid->CalcRowOffset(3));
        EXPECT_TRUE(Empty(Grid->BoxRect(Grid->ColCount() + 1, 1, Grid->ColCount() + 2, 2)));
        EXPECT_TRUE(Empty(Grid->BoxRect(0, 1, -1, 2)));
        EXPECT_TRUE(Empty(Grid->BoxRect(1, Grid->RowCount() + 1, 2, Grid->RowCount() + 2)));
        EXPECT_TRUE(Empty(Grid->BoxRect(1, 0, 2, -1)));
        // Row 39 starts past the client height and has an empty rectangle.
        EXPECT_GT(Grid->CalcRowOffset(39), Grid->ClientHeight());
        EXPECT_TRUE(Empty(Grid->CellRect(1, 39)));
        delete Form;
        Form = nullptr;
    }
}


// Fixed columns wider than the window leave no room: neither the fixed one
// starting past the edge nor any scrolling one is on screen.
TEST_F(CellGeometryWide, FixedAreaWiderThanTheWindow) {
    // Three fixed columns of 250 each are wider than the window.
    ShowGrid(6, 5);
    Grid->SetFixedColCount(3);
    for (int C = 1; C <= 3; ++C) Grid->GridCols()->Item(C)->SetWidth(250);
    Settle();
    EXPECT_GE(Grid->CalcColOffset(2), 0);
    // Column 2 starts on screen, while column 3 and the first scrolling column start past the edge
    // (-1).
    EXPECT_EQ(Grid->CalcColOffset(3), -1);
    EXPECT_EQ(Grid->CalcColOffset(Grid->LeftCol()), -1);
    const TRect Cut = Grid->CellRect(2, 1);
    EXPECT_EQ(Cut.Right, Grid->ClientWidth());
    int Col = 0, Row = 0;
    // The last pixel of the client width still falls in column 2, which is cut at the edge.
    Grid->CellFromXY(Grid->ClientWidth() - 1, 1, Col, Row);
    EXPECT_EQ(Col, 2);
}

} // namespace
