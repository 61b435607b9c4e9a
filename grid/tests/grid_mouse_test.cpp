// The grid's mouse offscreen: resize zones and resizing, the gestures a
// press starts and what its release raises, deleting and moving columns
// and rows, and cell buttons with the spin repeat under a fake timer.
#include "grid/model/Columns.h"
#include "grid/model/GxGrid.h"
#include "grid/model/InplaceControl.h"
#include "grid/tests/ShownGridFixture.h"
#include "grid/view/GridResources.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/TimerService.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace grid;

namespace {

// Feeds mouse input to a grid shown on its form and checks which gesture each press starts, what
// its release raises and what state it leaves. Input arrives partly as Windows-style messages
// through Perform and partly as Qt events through SendMouse. The fixture shows a grid of ten
// columns, focuses it and records every new mouse status in Statuses, so a test can require
// exactly one change into a gesture and one back to msNormal. Points are computed from CellRect
// after any resizing, because the lines move when widths change. A fake timer service is installed
// for the fixture's life, so spin repeats and the hover check fire only when a test calls
// Timers.Advance, at exact millisecond counts.
class GridMouse : public ShownGridFixture {
protected:
    // The grid gets the focus here; the focus-loss test needs the grid to have focus it can lose.
    void SetUp() override {
        ShowGrid(10, 20);
        Grid->SetFocus();
        // Only the new status is kept, so Statuses reads as the sequence of states the grid went
        // through.
        Grid->OnMouseStatusChanged = [this](TObject*, TgxMouseStatus, TgxMouseStatus New) {
            Statuses.push_back(New);
        };
    }

    // Extra key flags such as MK_SHIFT are added to MK_LBUTTON; PointToLParam packs the client
    // point into LPARAM.
    void Down(int X, int Y, unsigned Keys = 0) {
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, PointToLParam(X, Y));
    }
    void DoubleDown(int X, int Y) {
        Grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(X, Y));
    }
    // The left button is held by default, which makes this a drag step; pass 0 for a plain hover.
    void Move(int X, int Y, unsigned Keys = MK_LBUTTON) {
        Grid->Perform(WM_MOUSEMOVE, Keys, PointToLParam(X, Y));
    }
    // No key flags are sent, because the button has just gone up.
    void Up(int X, int Y) { Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y)); }

    // The x of the grid line right of a display column, the y below a row.
    int ColEdge(int C) const { return Grid->CellRect(C, 1).Right; }
    // Row 0 is the heading, so RowEdge(0) is the heading's lower line, just as ColEdge(0) is the
    // row bar's right line.
    int RowEdge(int R) const { return Grid->CellRect(1, R).Bottom; }
    // The midpoint rounds down, so Left 40 and Right 105 give 72. That point is far from both
    // lines and so outside any resize zone.
    int MidX(int C) const {
        const TRect R = Grid->CellRect(C, 1);
        return (R.Left + R.Right) / 2;
    }
    int MidY(int R) const {
        const TRect Rc = Grid->CellRect(1, R);
        return (Rc.Top + Rc.Bottom) / 2;
    }
    // Lists the data column shown at each display position; an unmoved grid gives 1 to 10 in
    // order.
    std::vector<int> DisplayOrder() const {
        std::vector<int> Order;
        for (int D = 1; D <= Grid->GetGridColCount(); ++D)
            Order.push_back(Grid->GetDataCol(D));
        return Order;
    }

    // Timers is declared before TimerScope because members are built in declaration order and the
    // scope takes the service by reference. They are destroyed in the reverse order, so the scope
    // ends before the service goes.
    FakeTimerService Timers;
    ScopedTimerService TimerScope{Timers};
    std::vector<TgxMouseStatus> Statuses;
};

// ---- resize zones ----------------------------------------------------------------------------

TEST_F(GridMouse, ResizeZonesAreFourPixelsForColumnsAndFiveForRows) {
    struct Case {
        const char* What;
        int X;
        int Y;
        TgxMouseStatus Status;
        int Index;
    };
    // The column zone runs from two pixels left of a line to one pixel right of it, E1 - 2 to E1 +
    // 1, which is four pixels. The row zone runs two pixels either side, R2 - 2 to R2 + 2, which
    // is five pixels, but only in the row bar.
    const int E1 = ColEdge(1);
    const int R2 = RowEdge(2);
    const int Bar = ColEdge(0);
    const int Head = RowEdge(0);
    const Case Cases[] = {
        {"two left of a column line", E1 - 2, 5, msColResize, 1},
        {"on a column line", E1, 5, msColResize, 1},
        {"one right of a column line", E1 + 1, 5, msColResize, 1},
        {"two right of a column line", E1 + 2, 5, msNormal, -1},
        {"three left of a column line", E1 - 3, 5, msNormal, -1},
        {"two below a row line in the row bar", 3, R2 + 2, msRowResize, 2},
        {"two above a row line in the row bar", 3, R2 - 2, msRowResize, 2},
        {"three below a row line", 3, R2 + 3, msNormal, -1},
        {"a row line inside the data", MidX(2), R2, msNormal, -1},
        {"the heading's own line in the row bar", 3, Head, msHeadingResize, 0},
        {"the row bar's own line in the heading", Bar, 5, msRowBarResize, 0},
    };
    for (const Case& C : Cases) {
        int Col = -1;
        int Row = -1;
        // CellFromXY fills Col and Row for the point; GetSizingState then takes them row first,
        // then column.
        Grid->CellFromXY(C.X, C.Y, Col, Row);
        EXPECT_EQ(Grid->GetSizingState(C.X, C.Y, Row, Col), C.Status) << C.What;
        // SizingIndex names the line's column or row only when a zone was found, so it is checked
        // only then.
        if (C.Status != msNormal) {
            EXPECT_EQ(Grid->SizingIndex(), C.Index) << C.What;
        }
    }
}

TEST_F(GridMouse, HiddenColumnsAndTheRowBarOffAreNeverOffered) {
    // A hidden column has no line of its own: the line there is column 1's.
    Grid->GridCols()->Item(2)->SetVisible(false);
    const int E1 = ColEdge(1);
    int Col = -1;
    int Row = -1;
    Grid->CellFromXY(E1, 5, Col, Row);
    ASSERT_EQ(Grid->GetSizingState(E1, 5, Row, Col), msColResize);
    EXPECT_EQ(Grid->SizingIndex(), 1);

    // Without the row bar its line is no zone; the first is column 1's.
    Grid->SetRowBarOn(false);
    TgxMouseStatus Status = msNormal;
    // With the row bar off, x = 0 is where the row bar's line would be, and it gives no zone.
    Grid->CalcColSizingState(0, Status);
    EXPECT_EQ(Status, msNormal);
    Grid->CalcColSizingState(ColEdge(1), Status);
    EXPECT_EQ(Status, msColResize);
    EXPECT_EQ(Grid->SizingIndex(), 1);

    // A line whose band starts at the client's right edge is no zone (on
    // a grid without the client edge, whose columns end where this counts).
    Grid->SetBorderStyle(bsNone);
    Status = msNormal;
    Grid->CalcColSizingState(Grid->ClientWidth() + 2, Status);
    EXPECT_EQ(Status, msNormal);
}

TEST_F(GridMouse, ResizingIsOffWhereTheGridSaysSo) {
    const int E1 = ColEdge(1);
    Grid->SetResizeCols(rcNone);
    // The third and fourth arguments of GetSizingState are row then column, so row 0 here is the
    // heading and row 3 is a data row.
    EXPECT_EQ(Grid->GetSizingState(E1, 5, 0, 1), msNormal);
    Grid->SetResizeCols(rcSingle);
    // Inside the data a column line is a zone only with ResizeColsInGrid.
    EXPECT_EQ(Grid->GetSizingState(E1, MidY(3), 3, 1), msNormal);
    Grid->SetResizeColsInGrid(true);
    EXPECT_EQ(Grid->GetSizingState(E1, MidY(3), 3, 1), msColResize);
}

// ---- the gestures of a press -------------------------------------------------------------------

TEST_F(GridMouse, DraggingAHeadingLineResizesTheColumnAndRaisesNoClick) {
    // The new width is the release point minus the old line position, 30 pixels, whatever moves
    // came in between; the sizing line follows only the latest move.
    const int Width = Grid->ColWidths(2);
    const int Edge = ColEdge(2);
    int Clicks = 0;
    Grid->OnClick = [&](TObject*) { ++Clicks; };
    Grid->OnClickCell = [&](TObject*, int, const Variant&, int, const Variant&, TgxClickPosition,
                            TgxClickPosition) { ++Clicks; };
    int Resized = -1;
    Grid->OnColResized = [&](TObject*, int DataCol) { Resized = DataCol; };

    Down(Edge, 5);
    EXPECT_EQ(Grid->MouseStatus(), msColResize);
    Move(Edge + 10, 5);
    Move(Edge + 30, 5);
    EXPECT_EQ(Grid->SizingLinePos(), Edge + 30);
    Up(Edge + 30, 5);

    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->ColWidths(2), Width + 30);
    EXPECT_EQ(Grid->GridCols()->Item(2)->Width(), Width + 30);
    // OnColResized reports the data column, which equals the display column here because no column
    // was moved.
    EXPECT_EQ(Resized, 2);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Statuses, (std::vector<TgxMouseStatus>{msColResize, msNormal}));
}

// While one heading is held down no other heading takes a click, and no
// column past the last has a left edge.
TEST_F(GridMouse, AHeldHeadingKeepsTheOthersFromBeingClicked) {
    Grid->SetHeadingButton(hbCell);
    // CanClickHeading takes a point and the display column under it.
    EXPECT_TRUE(Grid->CanClickHeading(MidX(5), 5, 5));
    Down(MidX(4), 5);
    ASSERT_EQ(Grid->MouseStatus(), msHeadingDown);
    EXPECT_TRUE(Grid->CanClickHeading(MidX(4), 5, 4));
    EXPECT_FALSE(Grid->CanClickHeading(MidX(5), 5, 5));
    Up(MidX(4), 5);
    EXPECT_TRUE(Grid->CanClickHeading(MidX(5), 5, 5));

    // With three columns, column 3 has a left edge, and every column number beyond it, near or
    // far, gives -1.
    Grid->SetGridColCount(3);
    EXPECT_GE(Grid->CalcColOffset(3), 0);
    EXPECT_EQ(Grid->CalcColOffset(4), -1);
    EXPECT_EQ(Grid->CalcColOffset(40), -1);
}

// Resizing every row (column) at once by one of them keeps that one where
// the mouse has it, not the current one.
TEST_F(GridMouse, ResizingAllRowsOrColumnsKeepsTheResizedOneInPlace) {
    Grid->SetGridRowCount(60);
    Grid->SetGridColCount(40);
    Grid->SetResizeRows(rrAll);
    Grid->SetResizeCols(rcAll);
    // The grid is scrolled to top row 10 and left column 10 with the current cell at (11, 12), so
    // the resized row 16 and column 13 are neither the top-left ones nor the current ones.
    Grid->SetTopRow(10);
    Grid->SetLeftCol(10);
    Grid->SetCurrentCell(11, 12);
    QWidget* W = Grid->Widget();
    // Between press and release there is one move with the left button held, which is enough for
    // the grid to carry out a resize.
    const auto Drag = [&](QPoint From, QPoint To) {
        SendMouse(W, QEvent::MouseButtonPress, From);
        SendMouse(W, QEvent::MouseMove, To, Qt::NoButton, Qt::LeftButton);
        SendMouse(W, QEvent::MouseButtonRelease, To);
    };
    const int Height = Grid->RowHeights(16);
    const int Top = Grid->CalcRowOffset(16);
    const int RowLine = Grid->CellRect(0, 16).Bottom;
    Drag(QPoint(5, RowLine), QPoint(5, RowLine + 12));
    ASSERT_EQ(Grid->RowHeights(16), Height + 12);
    // After every row takes the new height, the resized row must stay within half its new height
    // of where it was: a row 18 pixels high becomes 30 and may drift by up to 15 pixels.
    EXPECT_LE(std::abs(Grid->CalcRowOffset(16) - Top), (Height + 12) / 2);
    EXPECT_EQ(Grid->Row(), 12);

    const int Width = Grid->ColWidths(13);
    const int Left = Grid->CalcColOffset(13);
    const int ColLine = Grid->CellRect(13, 0).Right;
    Drag(QPoint(ColLine, 5), QPoint(ColLine + 30, 5));
    ASSERT_EQ(Grid->ColWidths(13), Width + 30);
    EXPECT_LE(std::abs(Grid->CalcColOffset(13) - Left), (Width + 30) / 2);
    EXPECT_EQ(Grid->Col(), 11);
}

// A press on a cell's button first makes the cell current as far as the
// grid allows it: not in a read-only frozen row, only the row in a
// read-only column; a move shows the editor on the new cell at once.
TEST_F(GridMouse, APressOnACellsButtonMovesThereAsFarAsAllowed) {
    Grid->SetGridMode(gmEdit);
    Grid->SetAlwaysDetectButton(true);
    // A frozen row that is not selectable and is made read-only, plus a read-only column 4,
    // together give the three ways a button press can move the current cell.
    Grid->SetFixedRowCount(1);
    Grid->SetSelectFixed(false);
    Grid->SetRowReadOnly(1, true);
    Grid->GetCol(Variant(4))->SetReadOnly(true);
    for (int C = 2; C <= 6; ++C)
        Grid->GetCol(Variant(C))->SetButtonType(btNormal);
    int Downs = 0;
    Grid->OnButtonDown = [&](TObject*, int, const Variant&) { ++Downs; };
    struct Case {
        const char* What;
        int Col;
        int Row;
        int ToCol;
        int ToRow;
        int Pressed; // OnButtonDown raised
    };
    const Case Cases[] = {
        {"a read-only frozen row", 3, 1, 2, 5, 0},
        {"a read-only column", 4, 7, 2, 7, 0},
        {"an editable cell", 5, 8, 5, 8, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // Each case starts from (2, 5) with no presses counted.
        Grid->SetCurrentCell(2, 5);
        Downs = 0;
        const TRect Cell = Grid->CellRect(C.Col, C.Row);
        // Three pixels in from the right and four down from the top lands on the cell's button.
        const QPoint At(Cell.Right - 3, Cell.Top + 4);
        SendMouse(Grid->Widget(), QEvent::MouseButtonPress, At);
        SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, At);
        EXPECT_EQ(Grid->Col(), C.ToCol);
        EXPECT_EQ(Grid->Row(), C.ToRow);
        EXPECT_EQ(Downs, C.Pressed);
        // The editor stands on the current cell.
        TgxCustomGridControl* Editor = Grid->GridControl();
        ASSERT_NE(Editor, nullptr);
        const TRect Now = Grid->CellRect(Grid->Col(), Grid->Row());
        EXPECT_TRUE(Editor->GetVisible());
        EXPECT_GE(Editor->GetTop(), Now.Top);
        EXPECT_LT(Editor->GetTop(), Now.Bottom);
    }
}

// Pressing the button of a cell inside a selected block shows the press at
// once, inverted, before the block goes and the cell becomes current.
TEST_F(GridMouse, APressOnASelectedCellsButtonFlashesItBeforeTheBlockGoes) {
    Grid->SetGridMode(gmEdit);
    // A colour selection gives the block a colour that the inverted press can be told apart from.
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clYellow);
    Grid->GetCol(Variant(5))->SetButtonType(btNormal);
    Grid->SetCurrentCell(2, 5);
    Grid->SelectCells(4, 7, 6, 9);
    // Painting now makes Before the selected cell as it was drawn before any press.
    Grid->Invalidate();
    Grid->Update();
    const TRect Cell = Grid->CellRect(5, 8);
    const int X = Cell.Right - 2;
    const int Y = Cell.Top + 1;
    // The sample is two pixels in from the right and one below the top, inside the button.
    const TColor Before = Grid->Canvas()->Pixels(X, Y);
    // What the cell shows when the going block comes to repaint it.
    TColor WhenRedrawn = clNone;
    bool Pressed = false;
    // The paint event passes data numbers, so display cell (5, 8) is mapped before comparing; only
    // the first repaint after the press is kept.
    Grid->OnPaintCell = [&](TObject*, int DataCol, int DataRow, TRect, TgxPaintCellState, bool&) {
        if (Pressed && WhenRedrawn == clNone && DataCol == Grid->GetDataCol(5) &&
            DataRow == Grid->GetDataRow(8))
            WhenRedrawn = Grid->Canvas()->Pixels(X, Y);
    };
    const QPoint At(Cell.Right - 3, Cell.Top + 4);
    Pressed = true;
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, At);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, At);
    // The pressed button shows as every bit of the cell's colour flipped, so the first repaint
    // after the press must show Before inverted. After the release the block is gone and the cell
    // is current.
    EXPECT_EQ(WhenRedrawn, Before ^ 0xFFFFFF);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Grid->Row(), 8);
}

TEST_F(GridMouse, ThePressDecidesTheGestureAndTheReleaseEndsIt) {
    Grid->SetCellButtonType(3, 4, btNormal);
    Grid->SetHeadingButton(hbCell);
    // A button on (3, 4) and clickable headings give the table a press for every gesture.
    const TRect Button = Grid->CellRect(3, 4);
    struct Case {
        const char* What;
        int X;
        int Y;
        TgxMouseStatus Held;
        bool Clicked;
    };
    const Case Cases[] = {
        {"a heading line", ColEdge(2), 5, msColResize, false},
        {"a row line in the row bar", 3, RowEdge(3), msRowResize, false},
        {"the heading's lower line", 3, RowEdge(0), msHeadingResize, false},
        {"the row bar's right line", ColEdge(0), 5, msRowBarResize, false},
        {"a clickable heading", MidX(4), 5, msHeadingDown, true},
        {"a cell's button", Button.Right - 2, Button.Top + 3, msButtonDown, false},
        {"the row bar of a data row", 5, MidY(6), msRowSelect, true},
    };
    for (const Case& C : Cases) {
        int Clicks = 0;
        // The handler and its counter are set anew for each case, so each case counts only its own
        // click.
        Grid->OnClick = [&](TObject*) { ++Clicks; };
        Statuses.clear();
        Down(C.X, C.Y);
        EXPECT_EQ(Grid->MouseStatus(), C.Held) << C.What;
        Up(C.X, C.Y);
        EXPECT_EQ(Grid->MouseStatus(), msNormal) << C.What;
        // Only a clickable heading and a data row's row bar raise OnClick; resizes and a button
        // press do not.
        EXPECT_EQ(Clicks, C.Clicked ? 1 : 0) << C.What;
        // Each change was reported once, with the new value.
        EXPECT_EQ(Statuses, (std::vector<TgxMouseStatus>{C.Held, msNormal})) << C.What;
    }
}

TEST_F(GridMouse, TheSizingLineIsDrawnOverWhatIsThereAndTakenAwayAgain) {
    // Painting first makes Before the drawn grid, not an unpainted one.
    Grid->Update();
    const int Edge = ColEdge(2);
    const int X = Edge + 20;
    const int Y = MidY(5);
    // Y lies in data row 5, so the sampled pixels are on the line's path below the heading, where
    // the press was made.
    const TColor Before = Grid->Canvas()->Pixels(X, Y);
    Down(Edge, 5);
    Move(X, 5);
    // A dotted line: one of two neighbouring pixels shows it.
    const bool Shown =
        Grid->Canvas()->Pixels(X, Y) != Before || Grid->Canvas()->Pixels(X, Y + 1) != Before;
    EXPECT_TRUE(Shown);
    // Cancelling must restore the pixels the line covered and end the resize; the release after it
    // only completes the press.
    Grid->CancelMouseAction();
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->Canvas()->Pixels(X, Y), Before);
    EXPECT_EQ(Grid->Canvas()->Pixels(X, Y + 1), Before);
    Up(X, 5);
}

TEST_F(GridMouse, ARightClickMovesTheCurrentCellOnlyToAnUnselectedCell) {
    // A right press and release at one client point, with MK_RBUTTON set while the button is down.
    const auto RightClick = [&](int X, int Y) {
        Grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, PointToLParam(X, Y));
        Grid->Perform(WM_RBUTTONUP, 0, PointToLParam(X, Y));
    };
    RightClick(MidX(4), MidY(5));
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Grid->Row(), 5);
    // On a heading the row stays, in the row bar the column stays.
    RightClick(MidX(2), 5);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 5);
    RightClick(5, MidY(3));
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 3);

    // Once row 7 is selected, a right click inside it keeps the current row at 3.
    Grid->SelectRows(7, 7, true);
    ASSERT_TRUE(Grid->IsCellSelected(3, 7));
    RightClick(MidX(3), MidY(7));
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(GridMouse, ASizingLineLeftOfTheColumnChangesNothingAndRowsResizeInTheRowBar) {
    const int Width = Grid->ColWidths(2);
    const int Left = Grid->CellRect(2, 0).Left;
    Down(ColEdge(2), 5);
    // The line is dropped five pixels left of the column's own left edge, and the width stays as
    // it was.
    Move(Left - 5, 5);
    Up(Left - 5, 5);
    EXPECT_EQ(Grid->ColWidths(2), Width);

    const int Height = Grid->RowHeights(3);
    // x = 3 is inside the row bar, where a row line is a resize zone.
    Down(3, RowEdge(3));
    EXPECT_EQ(Grid->MouseStatus(), msRowResize);
    Move(3, RowEdge(3) + 12);
    Up(3, RowEdge(3) + 12);
    EXPECT_EQ(Grid->RowHeights(3), Height + 12);
    // After the drag, the grid's RowHeights and the row's GetRowHeight agree on the new height.
    EXPECT_EQ(Grid->GetRowHeight(3), Height + 12);
}

TEST_F(GridMouse, ADoubleClickOnAColumnLineRestoresItsDefaultWidth) {
    const int Width = Grid->ColWidths(2);
    Down(ColEdge(2), 5);
    Move(ColEdge(2) + 20, 5);
    Up(ColEdge(2) + 20, 5);
    ASSERT_EQ(Grid->ColWidths(2), Width + 20);
    int DblClicks = 0;
    Grid->OnDblClickCell = [&](TObject*, int, const Variant&, TgxClickPosition) { ++DblClicks; };

    // Down, Up, the double-click message and a second Up is the order in which a real double-click
    // arrives. The width returns to the one the column started with, and no cell double-click is
    // reported.
    const int Edge = ColEdge(2);
    Down(Edge, 5);
    Up(Edge, 5);
    DoubleDown(Edge, 5);
    Up(Edge, 5);
    EXPECT_EQ(Grid->ColWidths(2), Width);
    EXPECT_EQ(DblClicks, 0);
}

// The row bar and the heading return to the size the program gave them
// last, not to one the user dragged.
TEST_F(GridMouse, ADoubleClickOnTheRowBarOrHeadingLineRestoresTheSizeLastSetByProgram) {
    Grid->SetRowBarWidth(30);
    Grid->SetHeadingHeight(24);
    // The program sets 30 and 24; the drags make them 50 and 34, and the double-clicks return the
    // program's values.
    int Bar = ColEdge(0);
    Down(Bar, 5);
    Move(Bar + 20, 5);
    Up(Bar + 20, 5);
    ASSERT_EQ(Grid->GetRowBarWidth(), 50);
    Bar = ColEdge(0);
    Down(Bar, 5);
    Up(Bar, 5);
    DoubleDown(Bar, 5);
    Up(Bar, 5);
    EXPECT_EQ(Grid->GetRowBarWidth(), 30);

    int Head = RowEdge(0);
    Down(3, Head);
    Move(3, Head + 10);
    Up(3, Head + 10);
    ASSERT_EQ(Grid->GetHeadingHeight(), 34);
    Head = RowEdge(0);
    Down(3, Head);
    Up(3, Head);
    DoubleDown(3, Head);
    Up(3, Head);
    EXPECT_EQ(Grid->GetHeadingHeight(), 24);
}

TEST_F(GridMouse, WithResizeAllEveryColumnTakesTheNewWidthAndADoubleClickTheDefault) {
    // With rcAll, a drag on column 2's line gives every checked column the old width plus 16. A
    // double-click on any line, here column 3's, then sets all of them to the default width.
    Grid->SetResizeCols(rcAll);
    const int Width = Grid->ColWidths(2);
    Down(ColEdge(2), 5);
    Move(ColEdge(2) + 16, 5);
    Up(ColEdge(2) + 16, 5);
    for (int C = 1; C <= 5; ++C)
        EXPECT_EQ(Grid->ColWidths(C), Width + 16) << C;

    const int Edge = ColEdge(3);
    Down(Edge, 5);
    Up(Edge, 5);
    DoubleDown(Edge, 5);
    Up(Edge, 5);
    for (int C = 1; C <= 5; ++C)
        EXPECT_EQ(Grid->ColWidths(C), Grid->DefaultColWidth()) << C;
}

TEST_F(GridMouse, ADoubleClickOnACellIsReportedOnceAndItsReleaseIsNoClick) {
    Grid->SetGridMode(gmBrowse);
    int Clicks = 0;
    int DblClicks = 0;
    std::vector<std::pair<int, int>> Cells;
    Grid->OnClick = [&](TObject*) { ++Clicks; };
    Grid->OnDblClick = [&](TObject*) { ++DblClicks; };
    // Reports the data column and row together with the click position, cpCell here.
    Grid->OnDblClickCell = [&](TObject*, int C, const Variant& R, TgxClickPosition Pos) {
        EXPECT_EQ(Pos, cpCell);
        Cells.emplace_back(C, R.AsInteger());
    };
    // Away from the current cell a double-click selects nothing, so its
    // release is no click.
    DoubleDown(MidX(3), MidY(4));
    Up(MidX(3), MidY(4));
    EXPECT_EQ(DblClicks, 1);
    EXPECT_EQ(Cells, (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_EQ(Clicks, 0);
}

TEST_F(GridMouse, ADragStartedFromASelectedCellEndsThePress) {
    Grid->SelectRows(4, 4, true);
    ASSERT_TRUE(Grid->IsCellSelected(3, 4));
    int MouseDowns = 0;
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++MouseDowns; };
    // Starting the drag from within the can-start-drag event, on a selected cell, ends the press
    // at once: no OnMouseDown is raised, the status goes back to normal and the selection is left
    // untouched.
    Grid->OnCanStartDrag = [&](TObject*, bool&) { Grid->BeginDrag(true); };
    Down(MidX(3), MidY(4));
    EXPECT_TRUE(Grid->Dragging());
    EXPECT_EQ(MouseDowns, 0);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_TRUE(Grid->IsCellSelected(3, 4)); // the selection is as it was
    // The drag is ended and the button released, so no drag or press is still open when the test
    // ends.
    Grid->EndDrag(false);
    Up(MidX(3), MidY(4));
}

TEST_F(GridMouse, AHeadingReleasedAwayFromItIsNoClick) {
    Grid->SetHeadingButton(hbCell);
    std::vector<std::string> Events;
    Grid->OnHeadingDown = [&](TObject*, int C) { Events.push_back("down " + std::to_string(C)); };
    Grid->OnHeadingUp = [&](TObject*, int C) { Events.push_back("up " + std::to_string(C)); };
    Grid->OnHeadingClick = [&](TObject*, int C) { Events.push_back("click " + std::to_string(C)); };

    // A press on heading 3 holds it down. Moving off it into a data cell lifts its pressed look,
    // and the release there raises OnHeadingUp but no click.
    Down(MidX(3), 5);
    EXPECT_EQ(Grid->MouseStatus(), msHeadingDown);
    EXPECT_TRUE(Grid->HeadingPressed());
    Move(MidX(3), MidY(4));
    EXPECT_FALSE(Grid->HeadingPressed());
    Up(MidX(3), MidY(4));
    EXPECT_EQ(Events, (std::vector<std::string>{"down 3", "up 3"}));

    Events.clear();
    Down(MidX(3), 5);
    // When the heading is pressed and released in the same place, the click follows the up.
    Up(MidX(3), 5);
    EXPECT_EQ(Events, (std::vector<std::string>{"down 3", "up 3", "click 3"}));
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

TEST_F(GridMouse, AClickOnACellReportsWhereItWentDownAndUp) {
    struct Click {
        int DownCol;
        int DownRow;
        int UpCol;
        int UpRow;
        TgxClickPosition DownPos;
        TgxClickPosition UpPos;
    };
    std::vector<Click> Clicks;
    Grid->OnClickCell = [&](TObject*, int DC, const Variant& DR, int UC, const Variant& UR,
                            TgxClickPosition DP, TgxClickPosition UP) {
        Clicks.push_back({DC, DR.AsInteger(), UC, UR.AsInteger(), DP, UP});
    };
    // Data column 2 is shown at display position 4, so a click at position 4 must report data
    // column 2.
    Grid->GridCols()->Item(2)->SetDisplayCol(4); // data column 2 shows at position 4
    Down(MidX(4), MidY(3));
    Up(MidX(4), MidY(3));
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0].DownCol, 2);
    EXPECT_EQ(Clicks[0].DownRow, 3);
    EXPECT_EQ(Clicks[0].DownPos, cpCell);
    EXPECT_EQ(Clicks[0].UpPos, cpCell);

    struct PosCase {
        int Col;
        int Row;
        TgxClickPosition Pos;
    };
    // ClickPos takes display numbers: -1 in either number is outside the grid, 0 for both is the
    // upper-left corner, column 0 is the row bar and row 0 is the heading.
    for (const PosCase& P :
         {PosCase{-1, 3, cpNone}, PosCase{2, -1, cpNone}, PosCase{0, 0, cpUpperLeft},
          PosCase{0, 3, cpRowBar}, PosCase{2, 0, cpHeading}, PosCase{2, 3, cpCell}})
        EXPECT_EQ(Grid->ClickPos(P.Col, P.Row), P.Pos) << P.Col << "," << P.Row;
}

TEST_F(GridMouse, TheCursorFollowsTheZoneUnderTheMouse) {
    struct Case {
        const char* What;
        int X;
        int Y;
        TCursor Cursor;
    };
    const Case Cases[] = {
        {"a heading line", ColEdge(2), 5, crHSplit},
        {"a row line in the row bar", 3, RowEdge(3), crVSplit},
        {"the row bar of a data row", 3, MidY(3), crGxHorArrowRight},
        {"a heading of a selectable column", MidX(3), 5, crGxVertArrowDown},
        {"the first pixels of a data cell", Grid->CellRect(3, 3).Left + 1, MidY(3), crGxArrowRev},
        {"inside a text cell of an editing grid", MidX(3), MidY(3), crIBeam},
        {"outside the client area", -5, MidY(3), crDefault},
    };
    for (const Case& C : Cases) {
        int Col = -1;
        int Row = -1;
        Grid->CellFromXY(C.X, C.Y, Col, Row);
        // ShapeCursor takes the point, then the row and the column, in that order, as CellFromXY
        // filled them in.
        EXPECT_EQ(Grid->ShapeCursor(C.X, C.Y, Row, Col), C.Cursor) << C.What;
    }
}

namespace {

// Whether the widget shows the cursor the grid's number names.
bool Shows(QWidget* W, TCursor Cursor) {
    // The grid's cursor number is turned into the QCursor the widget would show for it.
    const QCursor Want = ToQCursor(Cursor);
    const QCursor Has = W->cursor();
    if (Has.shape() != Want.shape()) return false;
    // Any two bitmap cursors share one shape, so only bitmap cursors are compared further, by hot
    // spot, pixmap and mask.
    if (Has.shape() != Qt::BitmapCursor) return true;
    return Has.hotSpot() == Want.hotSpot() && Has.pixmap().toImage() == Want.pixmap().toImage() &&
           Has.bitmap().toImage() == Want.bitmap().toImage();
}

} // namespace

// A frozen line that cannot be selected offers no selection under the
// mouse: the row bar's arrow and the range strip's arrow are for lines a
// press there would select.
TEST_F(GridMouse, FrozenLinesShowNoSelectionCursorsUnlessSelectable) {
    Grid->SetGridMode(gmEdit);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetCellSelectMode(cmRange);
    // A frozen row and a frozen column, with multi-row and range selection on, so every case has
    // something a press could select.
    Grid->SetFixedRowCount(1);
    Grid->SetFixedColCount(1);
    GridUnitStartup();
    // The mouse moves over the client area; the cursor is the window's.
    QWidget* Client = Grid->ClientWidget();
    QWidget* W = Grid->Widget();
    struct Case {
        const char* What;
        int Col;
        int Row;
        bool RowBar; // else the strip at the cell's left edge
        bool Selectable;
    };
    const Case Cases[] = {
        {"row bar of the frozen row", 0, 1, true, false},
        {"row bar of a free row", 0, 3, true, true},
        {"strip of a cell in the frozen row", 3, 1, false, false},
        {"strip of a cell in the frozen column", 1, 3, false, false},
        {"strip of a free cell", 3, 3, false, true},
    };
    for (bool SelectFixed : {false, true}) {
        Grid->SetSelectFixed(SelectFixed);
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(C.What) + (SelectFixed ? ", frozen selectable" : ""));
            const TRect Cell = Grid->CellRect(C.Col, C.Row);
            // The row bar is probed at its middle, and a cell's strip one pixel in from the cell's
            // left edge.
            const int X = C.RowBar ? (Cell.Left + Cell.Right) / 2 : Cell.Left + 1;
            // A move elsewhere first, so each case sets the cursor itself.
            SendMouse(Client, QEvent::MouseMove, QPoint(MidX(5), MidY(5)), Qt::NoButton);
            SendMouse(Client, QEvent::MouseMove, QPoint(X, (Cell.Top + Cell.Bottom) / 2),
                      Qt::NoButton);
            // The offered cursor is the row bar's arrow or the strip's arrow. It must show exactly
            // when the line can be selected: a free line always, a frozen one only with
            // SelectFixed on.
            const TCursor Offer = C.RowBar ? crGxHorArrowRight : crGxArrowRev;
            EXPECT_EQ(Shows(W, Offer), C.Selectable || SelectFixed);
        }
    }
}

// ---- deleting and moving ---------------------------------------------------------------------

TEST_F(GridMouse, DeletingColumnsKeepsTheCurrentCellOnItsColumn) {
    Grid->SetStoreData(true);
    // Row 1 holds c1 to c10, so the shift of the data after a delete can be read back.
    for (int C = 1; C <= 10; ++C)
        Grid->SetCellValue(C, 1, Variant(AnsiString("c" + std::to_string(C))));
    Grid->SetCurrentCell(5, 2);
    std::vector<int> Deleted;
    Grid->OnDeleteCol = [&](TObject*, int DataCol, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Deleted.push_back(DataCol);
    };
    Grid->DeleteCols(2, 3);
    // Columns are deleted from the highest to the lowest, 3 then 2, each reported as not done by
    // the user. The current column, data 5, becomes data 3, and c5 now sits in column 3.
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 8);
    EXPECT_EQ(Grid->GetDataCol(Grid->Col()), 3);
    EXPECT_EQ(Grid->GetCellValue(3, 1).AsString(), "c5");
    EXPECT_EQ(Grid->GetCellValue(2, 1).AsString(), "c4");
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Out of range: clamped, or nothing at all.
    Deleted.clear();
    // Eight columns remain, so 8 to 50 deletes only column 8, 20 to 30 lies wholly past the end,
    // and 3 to 2 is an empty range.
    Grid->DeleteCols(8, 50);
    Grid->DeleteCols(20, 30);
    Grid->DeleteCols(3, 2);
    EXPECT_EQ(Deleted, (std::vector<int>{8}));
    EXPECT_EQ(Grid->GetGridColCount(), 7);
}

// Columns and rows that go before, at or past the current cell: each move of
// the current data column or row is reported once, and the next move from
// there is reported against the new number.
TEST_F(GridMouse, TheCurrentCellReportsWhereDeletingHidingOrShrinkingMovesIt) {
    struct Report {
        char What;
        int Old;
        int New;
        // Defaulted equality lets whole lists of reports be compared with EXPECT_EQ.
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> Reports;
    Grid->OnColChanged = [&](TObject*, int Old, int New) { Reports.push_back({'c', Old, New}); };
    Grid->OnRowChanged = [&](TObject*, int Old, int New) { Reports.push_back({'r', Old, New}); };
    struct Case {
        const char* What;
        std::function<void()> Change;
        std::vector<Report> Expected;
        int DataCol; // where the current cell is afterwards
        int DataRow;
    };
    // Each case starts with the current cell at data (5, 2). For example, deleting columns 2 and 3
    // renumbers column 5 as 3, and the move from 5 to 3 is reported once.
    const Case Cases[] = {
        {"columns before it deleted", [&] { Grid->DeleteCols(2, 3); }, {{'c', 5, 3}}, 3, 2},
        // The column that takes its place has the same data number.
        {"the current column deleted", [&] { Grid->DeleteCols(5, 5); }, {}, 5, 2},
        {"columns after it deleted", [&] { Grid->DeleteCols(6, 8); }, {}, 5, 2},
        {"rows before it deleted", [&] { Grid->DeleteRows(1, 1); }, {{'r', 2, 1}}, 5, 1},
        {"the current column hidden",
         [&] { Grid->GetCol(Variant(5))->SetVisible(false); }, {{'c', 5, 6}}, 6, 2},
        {"the current row hidden", [&] { Grid->SetRowVisible(2, false); }, {{'r', 2, 3}}, 5, 3},
        {"the count shrunk past it", [&] { Grid->SetGridColCount(3); }, {{'c', 5, 3}}, 3, 2},
        {"the row count shrunk past it", [&] { Grid->SetGridRowCount(1); }, {{'r', 2, 1}}, 5, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // Every case starts from the same grid of 8 columns and 4 rows, with every column and row
        // shown and the current cell at (5, 2).
        Grid->SetGridColCount(8);
        Grid->SetGridRowCount(4);
        for (int Col = 1; Col <= 8; ++Col)
            Grid->GetCol(Variant(Col))->SetVisible(true);
        for (int Row = 1; Row <= 4; ++Row)
            Grid->SetRowVisible(Row, true);
        Grid->SetCurrentCell(5, 2);
        Reports.clear();
        C.Change();
        EXPECT_EQ(Reports, C.Expected);
        EXPECT_EQ(Grid->GetDataCol(Grid->Col()), C.DataCol);
        EXPECT_EQ(Grid->GetDataRow(Grid->Row()), C.DataRow);
        // Back to a cell from there is reported against the new position.
        Reports.clear();
        Grid->SetCurrentCell(1, 1);
        std::vector<Report> Back;
        // The move back to (1, 1) must be reported from the new numbers; a number that is already
        // 1 gives no report.
        if (C.DataCol != 1) Back.push_back({'c', C.DataCol, 1});
        if (C.DataRow != 1) Back.push_back({'r', C.DataRow, 1});
        EXPECT_EQ(Reports, Back);
        // Both counts go to 0, so the next case builds its grid anew.
        Grid->SetGridColCount(0);
        Grid->SetGridRowCount(0);
    }
}

TEST_F(GridMouse, DeletingTheLastRowsOfAnInsertingGridLeavesItsInsertionRow) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(5);
    std::vector<int> Deleted;
    Grid->OnDeleteRow = [&](TObject*, int DataRow, bool) { Deleted.push_back(DataRow); };
    // Rows are deleted from the last to the first, 5 then 4. RowCount is then the three data rows
    // plus two more, row 0 and the insertion row, which is still shown.
    Grid->DeleteRows(4, 5);
    EXPECT_EQ(Deleted, (std::vector<int>{5, 4}));
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->RowCount(), 3 + 2);
}

// A grid whose edit may be told to refuse ending.
class TRefusingGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // While Refuse is set, the base check is never asked and the edit may not end; otherwise the
    // base class decides.
    bool CheckEndEdit(int DataCol, int DataRow, bool ByUser) override {
        return !Refuse && TgxGrid::CheckEndEdit(DataCol, DataRow, ByUser);
    }
    bool Refuse = false;
};

TEST_F(GridMouse, AnEditThatWillNotEndKeepsItsColumnFromBeingDeleted) {
    auto* G = new TRefusingGrid(Form);
    G->SetParent(Form);
    G->SetGridColCount(6);
    G->SetGridRowCount(3);
    // The current cell is in column 3, so deleting columns 2 to 4 needs its edit to end. The
    // refusal keeps all six columns and raises no delete event.
    G->SetCurrentCell(3, 1);
    int Deleted = 0;
    G->OnDeleteCol = [&](TObject*, int, bool) { ++Deleted; };
    G->Refuse = true;
    G->DeleteCols(2, 4);
    EXPECT_EQ(G->GetGridColCount(), 6);
    EXPECT_EQ(Deleted, 0);
    // Columns away from the current one go without asking.
    G->DeleteCols(5, 6);
    EXPECT_EQ(G->GetGridColCount(), 4);
    EXPECT_EQ(Deleted, 2);
}

TEST_F(GridMouse, DeletingSelectedRowsLeavesTheInsertionRow) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(6);
    ASSERT_TRUE(Grid->InsertionRowShown());
    const int Insertion = Grid->RowCount() - 1;
    std::vector<int> Deleted;
    Grid->OnDeleteRow = [&](TObject*, int DataRow, bool) { Deleted.push_back(DataRow); };
    // The insertion row, at the last row index, is the only selected row, and deleting the
    // selected rows removes nothing.
    Grid->RowSelection().SetSelected(Insertion, true);
    Grid->DeleteSelectedRows();
    EXPECT_TRUE(Deleted.empty());
    EXPECT_EQ(Grid->GetGridRowCount(), 6);

    Grid->RowSelection().SetSelected(2, true);
    Grid->RowSelection().SetSelected(5, true);
    // Selected rows 2 and 5 are deleted from the last to the first, and the insertion row stays
    // after them.
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Deleted, (std::vector<int>{5, 2}));
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->RowCount(), 4 + 2);
}

TEST_F(GridMouse, MovingColumnsGathersTheSelectedOnesIntoOneBlock) {
    struct Case {
        const char* What;
        std::vector<int> Selected;
        int From;
        int To;
        std::vector<int> Order;
        int MovedTo;
        int Count;
    };
    // Worked case: columns 2 and 7 dropped on 5 leave 1, 3, 4, 5 in front, put the block 2, 7 at
    // positions 5 and 6, and report position 5 with a count of 2. When From equals To, nothing
    // moves and no event comes.
    const Case Cases[] = {
        {"2 and 7 onto 5", {2, 7}, 2, 5, {1, 3, 4, 5, 2, 7, 6, 8, 9, 10}, 5, 2},
        {"3 and 8 onto 2", {3, 8}, 8, 2, {1, 3, 8, 2, 4, 5, 6, 7, 9, 10}, 2, 2},
        {"4 with none selected onto 9", {}, 4, 9, {1, 2, 3, 5, 6, 7, 8, 9, 4, 10}, 9, 1},
        {"1, 5 and 9 onto 5", {1, 5, 9}, 5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -1, 0},
    };
    for (const Case& C : Cases) {
        // The handler is cleared before this pass replaces it, because the one set in the previous
        // pass captured the MovedTo and Count of a loop pass that has ended.
        Grid->OnColMoved = nullptr;
        // Each display position D shows data column D again.
        for (int D = 1; D <= 10; ++D) // back to the data order
            Grid->GridCols()->Item(D)->SetDisplayCol(D);
        Grid->ColSelection().Reset();
        for (int P : C.Selected)
            Grid->ColSelection().SetSelected(P, true);
        int MovedTo = -1;
        int Count = 0;
        Grid->OnColMoved = [&](TObject*, int To, int N, bool) {
            MovedTo = To;
            Count = N;
        };
        Grid->MoveColRange(C.From, C.To);
        EXPECT_EQ(DisplayOrder(), C.Order) << C.What;
        EXPECT_EQ(MovedTo, C.MovedTo) << C.What;
        EXPECT_EQ(Count, C.Count) << C.What;
        // After a move, the selection is the moved block, starting at the reported position.
        if (!C.Selected.empty() && C.From != C.To) {
            const int First = C.MovedTo;
            EXPECT_EQ(Grid->ColSelection().First(), First) << C.What;
            EXPECT_EQ(Grid->ColSelection().Last(), First + int(C.Selected.size()) - 1) << C.What;
        }
    }
}

TEST_F(GridMouse, AMovedColumnTakesItsWidthAlong) {
    Grid->GridCols()->Item(2)->SetWidth(100);
    Grid->MoveColRange(2, 6);
    // Data column 2 now shows at position 6 with its 100-pixel width, and position 2 shows data
    // column 3 with that column's own width.
    EXPECT_EQ(Grid->GetDataCol(6), 2);
    EXPECT_EQ(Grid->ColWidths(6), 100);
    EXPECT_EQ(Grid->ColWidths(2), Grid->GridCols()->Item(3)->Width());
}

TEST_F(GridMouse, MovingManySelectedColumnsGathersThemAllAtTheDrop) {
    // 150 selected columns, every second one from 11 to 309, dropped on
    // 300: those up to 300 end there, the five after it follow, and the
    // unselected ones keep their order around the block.
    Grid->SetGridColCount(400);
    std::vector<int> Left, Right, Plain;
    for (int C = 1; C <= 400; ++C) {
        // The selected columns are the odd ones from 11 to 309: the 145 up to 299 go into Left,
        // the 5 from 301 to 309 into Right, 150 in all.
        const bool Selected = C >= 11 && C <= 309 && C % 2 == 1;
        if (Selected) Grid->ColSelection().SetSelected(C, true);
        (Selected ? (C <= 300 ? Left : Right) : Plain).push_back(C);
    }
    ASSERT_EQ(Left.size() + Right.size(), 150u);
    std::vector<int> Expected;
    for (int C : Plain)
        if (C <= 300) Expected.push_back(C);
    Expected.insert(Expected.end(), Left.begin(), Left.end());
    Expected.insert(Expected.end(), Right.begin(), Right.end());
    for (int C : Plain)
        if (C > 300) Expected.push_back(C);

    Grid->MoveColRange(11, 300);
    EXPECT_EQ(DisplayOrder(), Expected);
    // The block starts 145 columns before the drop and ends 5 after it, so the first selected
    // position is 156 and the last is 305.
    EXPECT_EQ(Grid->ColSelection().First(), 300 - int(Left.size()) + 1);
    EXPECT_EQ(Grid->ColSelection().Last(), 300 + int(Right.size()));
}

TEST_F(GridMouse, DraggingTheSelectedHeadingsMovesTheBlock) {
    Grid->ColSelection().SetSelected(2, true);
    Grid->ColSelection().SetSelected(7, true);
    // The columns are marked selected both in the column selection and as selected cells before
    // the press, and a press on a selected heading must start a column move.
    Grid->SelectCols(2, 2, true);
    Grid->SelectCols(7, 7, true);
    ASSERT_TRUE(Grid->ColSelection().GetSelected(7));
    Down(MidX(2), 5);
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    Move(MidX(4), 5);
    Move(MidX(5), 5);
    Up(MidX(5), 5);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    // Dropped on position 5, the block lands with data column 2 at position 5 and data column 7
    // right after it.
    EXPECT_EQ(Grid->GetDataCol(5), 2);
    EXPECT_EQ(Grid->GetDataCol(6), 7);
}

TEST_F(GridMouse, ARefreshPutsColumnsBackInDataOrderAndScrollsHome) {
    Grid->SetGridRowCount(60);
    Grid->MoveColRange(2, 6);
    Grid->MoveColRange(9, 1);
    Grid->SetLeftCol(4);
    Grid->SetTopRow(6);
    // roCols with rpLeft restores the data order and scrolls back to column 1, but leaves the rows
    // at top row 6.
    Grid->RefreshData(roCols, rpLeft);
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Grid->LeftCol(), 1);
    EXPECT_EQ(Grid->TopRow(), 6); // only the columns were asked for
    // roNone with rpTopLeft moves no columns but scrolls the rows back to the top.
    Grid->RefreshData(roNone, rpTopLeft);
    EXPECT_EQ(Grid->TopRow(), 1);
}

// ---- cell buttons ------------------------------------------------------------------------------

class GridMouseButtons : public GridMouse {
protected:
    void SetUp() override {
        GridMouse::SetUp();
        // A vertical spin button with auto repeat on (3, 4) and a plain button on (2, 2). Every
        // spin repeat must come from the spin cell, and each one records its count and the half
        // that was pressed.
        Grid->SetCellButtonType(3, 4, btVertSpin);
        Grid->SetCellSpinOptions(3, 4, TgxSpinOptions{spoAutoRepeat});
        Grid->SetCellButtonType(2, 2, btNormal);
        Grid->OnSpinRepeat = [this](TObject*, int DataCol, const Variant& DataRow, int Count,
                                    TgxSpinButton Part) {
            EXPECT_EQ(DataCol, 3);
            EXPECT_EQ(DataRow.AsInteger(), 4);
            Repeats.push_back(Count);
            Parts.push_back(Part);
        };
    }
    // A point on the upper (increment) half of a cell's spin button.
    TPoint SpinUp(int C, int R) const {
        const TRect Cell = Grid->CellRect(C, R);
        // Two pixels in from the right and from the top lands on the button's upper half.
        return Point(Cell.Right - 2, Cell.Top + 2);
    }
    std::vector<int> Repeats;
    std::vector<TgxSpinButton> Parts;
};

TEST_F(GridMouseButtons, AHeldSpinButtonRepeatsAfterTheStartDelay) {
    std::vector<std::string> Events;
    Grid->OnSpinButtonDown = [&](TObject*, int, const Variant&, TgxSpinButton) {
        Events.push_back("down");
    };
    Grid->OnSpinButtonClick = [&](TObject*, int, const Variant&, TgxSpinButton) {
        Events.push_back("click");
    };
    Grid->OnSpinButtonUp = [&](TObject*, int, const Variant&, TgxSpinButton) {
        Events.push_back("up");
    };
    const TPoint P = SpinUp(3, 4);
    Down(P.X, P.Y);
    EXPECT_EQ(Grid->MouseStatus(), msButtonDown);
    EXPECT_EQ(Grid->PressedButtonCol(), 3);
    // The press itself steps once, count 1. The first repeat comes 500 ms later, not at 499, and
    // then one comes every 80 ms, so 160 ms more give counts 4 and 5.
    EXPECT_EQ(Repeats, (std::vector<int>{1}));
    Timers.Advance(499);
    EXPECT_EQ(Repeats, (std::vector<int>{1}));
    Timers.Advance(1);
    EXPECT_EQ(Repeats, (std::vector<int>{1, 2}));
    Timers.Advance(80);
    EXPECT_EQ(Repeats, (std::vector<int>{1, 2, 3}));
    Timers.Advance(80 * 2);
    EXPECT_EQ(Repeats, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Parts.front(), spbIncrement);

    Up(P.X, P.Y);
    // After the release, a full second passes with no further step, and the spin events ran down,
    // click, up.
    Timers.Advance(1000);
    EXPECT_EQ(Repeats.size(), 5u);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "click", "up"}));
}

TEST_F(GridMouseButtons, WithoutAutoRepeatAPressIsOneStepAndTheLowerHalfCountsDown) {
    Grid->SetCellSpinOptions(3, 4, TgxSpinOptions{});
    const TRect Cell = Grid->CellRect(3, 4);
    // SpinButtonHeight plus three below the cell's top lies in the lower half, the decrement part.
    const TPoint Lower = Point(Cell.Right - 2, Cell.Top + Grid->SpinButtonHeight() + 3);
    Down(Lower.X, Lower.Y);
    EXPECT_EQ(Grid->PressedSpinPart(), spbDecrement);
    // Without auto repeat, a full second held down adds no step to the single one from the press.
    Timers.Advance(1000);
    Up(Lower.X, Lower.Y);
    EXPECT_EQ(Repeats, (std::vector<int>{1}));
    EXPECT_EQ(Parts, (std::vector<TgxSpinButton>{spbDecrement}));
}

TEST_F(GridMouseButtons, LosingTheFocusStopsTheRepeatsAtTheNextTick) {
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    // An edit beside the grid, there to take the focus.
    Other->SetBounds(420, 10, 100, 20);
    const TPoint P = SpinUp(3, 4);
    Down(P.X, P.Y);
    Timers.Advance(500);
    ASSERT_EQ(Repeats, (std::vector<int>{1, 2}));
    // After the step at 500 ms the focus moves away. The next 400 ms, five repeat intervals, bring
    // no steps, the press is forgotten and no timer is left.
    Other->SetFocus();
    Timers.Advance(80 * 5);
    EXPECT_EQ(Repeats, (std::vector<int>{1, 2}));
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Timers.Count(), 0);
}

TEST_F(GridMouseButtons, DraggingOffAPressedButtonRaisesUpButNoClick) {
    std::vector<std::string> Events;
    Grid->OnButtonDown = [&](TObject*, int, const Variant&) { Events.push_back("down"); };
    Grid->OnButtonClick = [&](TObject*, int, const Variant&) { Events.push_back("click"); };
    Grid->OnButtonUp = [&](TObject*, int, const Variant&) { Events.push_back("up"); };
    const TRect Cell = Grid->CellRect(2, 2);
    const TPoint OnButton = Point(Cell.Right - 2, Cell.Top + 3);
    Down(OnButton.X, OnButton.Y);
    // Moving off the button releases its pressed state at once, so the release elsewhere raises up
    // without a click; pressing and releasing on the button raises all three events.
    Move(MidX(5), MidY(5));
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    Up(MidX(5), MidY(5));
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "up"}));

    Events.clear();
    Down(OnButton.X, OnButton.Y);
    Up(OnButton.X, OnButton.Y);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "click", "up"}));
}

TEST_F(GridMouseButtons, AButtonLitUnderTheMouseGoesFlatOnceTheMouseLeaves) {
    const TRect Cell = Grid->CellRect(2, 2);
    const TPoint P = Point(Cell.Right - 2, Cell.Top + 3);
    // Counted first because other timers may already be running; lighting a button must add
    // exactly one.
    const int OtherTimers = Timers.Count();
    // The cursor is the screen's: put back where it was afterwards, and the
    // moves that placing it queued are taken here, not by a later test.
    struct TKeepCursor {
        TPoint At = Mouse->CursorPos();
        ~TKeepCursor() {
            Mouse->SetCursorPos(At);
            Application->ProcessMessages();
        }
    } KeepCursor;
    Mouse->SetCursorPos(Grid->ClientToScreen(P));
    // A move with no button held lights the button under the mouse.
    Move(P.X, P.Y, 0);
    EXPECT_EQ(Grid->HotButtonCol(), 2);
    EXPECT_EQ(Timers.Count(), OtherTimers + 1);
    EXPECT_EQ(Grid->HotButtonRow(), 2);
    Timers.Advance(50);
    EXPECT_EQ(Grid->HotButtonCol(), 2); // still over it
    // Left without a move the grid sees: the hover timer notices.
    Mouse->SetCursorPos(Grid->ClientToScreen(Point(MidX(5), MidY(5))));
    // The cursor left the button without any message to the grid, so only the hover timer's next
    // tick notices. That tick puts the button out and removes its own timer.
    Timers.Advance(50);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    EXPECT_EQ(Timers.Count(), OtherTimers);

    // A read-only cell's button lights up only while ReadOnlyButton is on.
    Grid->SetAlwaysDetectButton(true);
    Grid->SetCellReadOnly(2, 2, roOn);
    Grid->SetReadOnlyButton(false);
    Mouse->SetCursorPos(Grid->ClientToScreen(P));
    Move(P.X, P.Y, 0);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    Grid->SetReadOnlyButton(true);
    // One pixel further, still on the button, now with ReadOnlyButton on.
    Move(P.X + 1, P.Y, 0);
    EXPECT_EQ(Grid->HotButtonCol(), 2);
}

TEST_F(GridMouseButtons, ALitOrPressedButtonWhoseCellGoesIsForgotten) {
    struct TKeepCursor {
        TPoint At = Mouse->CursorPos();
        ~TKeepCursor() {
            Mouse->SetCursorPos(At);
            Application->ProcessMessages();
        }
    } KeepCursor;
    Grid->SetCellButtonType(3, 2, btNormal);
    const TRect Cell = Grid->CellRect(3, 2);
    const TPoint Lit = Point(Cell.Right - 2, Cell.Top + 3);
    Mouse->SetCursorPos(Grid->ClientToScreen(Lit));
    Move(Lit.X, Lit.Y, 0);
    ASSERT_EQ(Grid->HotButtonCol(), 3);
    // Shrinking to two columns removes column 3, and the lit button is forgotten with it.
    Grid->SetGridColCount(2);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    EXPECT_EQ(Grid->HotButtonRow(), -1);

    Grid->SetGridColCount(10);
    Grid->SetCellButtonType(3, 4, btVertSpin);
    Grid->SetCellSpinOptions(3, 4, TgxSpinOptions{spoAutoRepeat});
    const TPoint P = SpinUp(3, 4);
    Down(P.X, P.Y);
    ASSERT_EQ(Grid->PressedButtonCol(), 3);
    // Recorded so that the check below counts only steps made after the cell's row is removed.
    const std::size_t Pressed = Repeats.size(); // the press itself steps once
    // Three rows leave no row 4, so the pressed spin button is forgotten, and 740 ms later still
    // no step has come.
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->PressedButtonRow(), -1);
    Timers.Advance(500 + 80 * 3);
    EXPECT_EQ(Repeats.size(), Pressed) << "the spin repeat stopped with its button";
    // The release completes the press for the grid.
    Up(P.X, P.Y);
}

TEST_F(GridMouseButtons, AButtonReactsOnlyWhereItMay) {
    const TRect Cell = Grid->CellRect(2, 2);
    const int Y = Cell.Top + 3;
    // A narrow column: the button starts 3 pixels from the cell's left edge.
    Grid->GridCols()->Item(2)->SetWidth(8);
    const TRect Narrow = Grid->CellRect(2, 2);
    EXPECT_FALSE(Grid->MouseOverButton(Narrow.Left + 3, Y, 2, 2));
    EXPECT_TRUE(Grid->MouseOverButton(Narrow.Left + 4, Y, 2, 2));
    Grid->GridCols()->Item(2)->SetWidth(64);
    const int X = Grid->CellRect(2, 2).Right - 2;
    EXPECT_TRUE(Grid->MouseOverButton(X, Y, 2, 2));
    EXPECT_FALSE(Grid->MouseOverButton(X, Y, 3, 2)); // no button there

    Grid->SetGridMode(gmBrowse);
    // In browse mode, buttons are not detected unless AlwaysDetectButton is on.
    EXPECT_FALSE(Grid->MouseOverButton(X, Y, 2, 2));
    Grid->SetAlwaysDetectButton(true);
    EXPECT_TRUE(Grid->MouseOverButton(X, Y, 2, 2));
    (void)Cell;
}

TEST_F(GridMouseButtons, AnIdleButtonsBackgroundFollowsTheInactiveState) {
    Grid->SetCurrentCell(2, 2);
    // With the current cell at (2, 2), the spin button at (3, 4) is idle. It has clBtnFace by
    // default and clNone once idle buttons show only their picture. The current cell's button
    // keeps clBtnFace until that cell is made read-only.
    EXPECT_EQ(Grid->ButtonColor(3, 4), clBtnFace);
    Grid->SetInactiveButtonState(ibsPicture);
    EXPECT_EQ(Grid->ButtonColor(3, 4), clNone);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clBtnFace);
    Grid->SetCellReadOnly(2, 2, roOn);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clNone);
}

} // namespace
