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
#include "ShownMouseFixture.h"
#include <tuple>
#include "grid/model/CurrentCell.h"
#include "platform/rtl/Clock.h"
#include "GridEditFixture.h"
#include "grid/model/GridMouseTypes.h"
#include "platform/gui/StdCtrls.h"
#include <QApplication>
#include <QWidget>

using namespace grid;

namespace {

class GridMouse : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(10, 20);
        Grid->SetFocus();
        Grid->OnMouseStatusChanged = [this](TObject*, TgxMouseStatus, TgxMouseStatus New) {
            Statuses.push_back(New);
        };
    }

    void Down(int X, int Y, unsigned Keys = 0) {
        Grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | Keys, PointToLParam(X, Y));
    }
    void DoubleDown(int X, int Y) {
        Grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(X, Y));
    }
    void Move(int X, int Y, unsigned Keys = MK_LBUTTON) {
        Grid->Perform(WM_MOUSEMOVE, Keys, PointToLParam(X, Y));
    }
    void Up(int X, int Y) { Grid->Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y)); }

    // The x of the grid line right of a display column, the y below a row.
    int ColEdge(int C) const { return Grid->CellRect(C, 1).Right; }
    int RowEdge(int R) const { return Grid->CellRect(1, R).Bottom; }
    int MidX(int C) const {
        const TRect R = Grid->CellRect(C, 1);
        return (R.Left + R.Right) / 2;
    }
    int MidY(int R) const {
        const TRect Rc = Grid->CellRect(1, R);
        return (Rc.Top + Rc.Bottom) / 2;
    }
    std::vector<int> DisplayOrder() const {
        std::vector<int> Order;
        for (int D = 1; D <= Grid->GetGridColCount(); ++D)
            Order.push_back(Grid->GetDataCol(D));
        return Order;
    }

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
        Grid->CellFromXY(C.X, C.Y, Col, Row);
        EXPECT_EQ(Grid->GetSizingState(C.X, C.Y, Row, Col), C.Status) << C.What;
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
    EXPECT_EQ(Grid->GetSizingState(E1, 5, 0, 1), msNormal);
    Grid->SetResizeCols(rcSingle);
    // Inside the data a column line is a zone only with ResizeColsInGrid.
    EXPECT_EQ(Grid->GetSizingState(E1, MidY(3), 3, 1), msNormal);
    Grid->SetResizeColsInGrid(true);
    EXPECT_EQ(Grid->GetSizingState(E1, MidY(3), 3, 1), msColResize);
}

// ---- the gestures of a press -------------------------------------------------------------------

TEST_F(GridMouse, DraggingAHeadingLineResizesTheColumnAndRaisesNoClick) {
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
    EXPECT_EQ(Resized, 2);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Statuses, (std::vector<TgxMouseStatus>{msColResize, msNormal}));
}

// While one heading is held down no other heading takes a click, and no
// column past the last has a left edge.
TEST_F(GridMouse, AHeldHeadingKeepsTheOthersFromBeingClicked) {
    Grid->SetHeadingButton(hbCell);
    EXPECT_TRUE(Grid->CanClickHeading(MidX(5), 5, 5));
    Down(MidX(4), 5);
    ASSERT_EQ(Grid->MouseStatus(), msHeadingDown);
    EXPECT_TRUE(Grid->CanClickHeading(MidX(4), 5, 4));
    EXPECT_FALSE(Grid->CanClickHeading(MidX(5), 5, 5));
    Up(MidX(4), 5);
    EXPECT_TRUE(Grid->CanClickHeading(MidX(5), 5, 5));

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
    Grid->SetTopRow(10);
    Grid->SetLeftCol(10);
    Grid->SetCurrentCell(11, 12);
    QWidget* W = Grid->Widget();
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
        Grid->SetCurrentCell(2, 5);
        Downs = 0;
        const TRect Cell = Grid->CellRect(C.Col, C.Row);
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
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clYellow);
    Grid->GetCol(Variant(5))->SetButtonType(btNormal);
    Grid->SetCurrentCell(2, 5);
    Grid->SelectCells(4, 7, 6, 9);
    Grid->Invalidate();
    Grid->Update();
    const TRect Cell = Grid->CellRect(5, 8);
    const int X = Cell.Right - 2;
    const int Y = Cell.Top + 1;
    const TColor Before = Grid->Canvas()->Pixels(X, Y);
    // What the cell shows when the going block comes to repaint it.
    TColor WhenRedrawn = clNone;
    bool Pressed = false;
    Grid->OnPaintCell = [&](TObject*, int DataCol, int DataRow, TRect, TgxPaintCellState, bool&) {
        if (Pressed && WhenRedrawn == clNone && DataCol == Grid->GetDataCol(5) &&
            DataRow == Grid->GetDataRow(8))
            WhenRedrawn = Grid->Canvas()->Pixels(X, Y);
    };
    const QPoint At(Cell.Right - 3, Cell.Top + 4);
    Pressed = true;
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, At);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, At);
    EXPECT_EQ(WhenRedrawn, Before ^ 0xFFFFFF);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Grid->Row(), 8);
}

TEST_F(GridMouse, ThePressDecidesTheGestureAndTheReleaseEndsIt) {
    Grid->SetCellButtonType(3, 4, btNormal);
    Grid->SetHeadingButton(hbCell);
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
        Grid->OnClick = [&](TObject*) { ++Clicks; };
        Statuses.clear();
        Down(C.X, C.Y);
        EXPECT_EQ(Grid->MouseStatus(), C.Held) << C.What;
        Up(C.X, C.Y);
        EXPECT_EQ(Grid->MouseStatus(), msNormal) << C.What;
        EXPECT_EQ(Clicks, C.Clicked ? 1 : 0) << C.What;
        // Each change was reported once, with the new value.
        EXPECT_EQ(Statuses, (std::vector<TgxMouseStatus>{C.Held, msNormal})) << C.What;
    }
}

TEST_F(GridMouse, TheSizingLineIsDrawnOverWhatIsThereAndTakenAwayAgain) {
    Grid->Update();
    const int Edge = ColEdge(2);
    const int X = Edge + 20;
    const int Y = MidY(5);
    const TColor Before = Grid->Canvas()->Pixels(X, Y);
    Down(Edge, 5);
    Move(X, 5);
    // A dotted line: one of two neighbouring pixels shows it.
    const bool Shown =
        Grid->Canvas()->Pixels(X, Y) != Before || Grid->Canvas()->Pixels(X, Y + 1) != Before;
    EXPECT_TRUE(Shown);
    Grid->CancelMouseAction();
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->Canvas()->Pixels(X, Y), Before);
    EXPECT_EQ(Grid->Canvas()->Pixels(X, Y + 1), Before);
    Up(X, 5);
}

TEST_F(GridMouse, ARightClickMovesTheCurrentCellOnlyToAnUnselectedCell) {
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

    Grid->SelectRows(7, 7, true);
    ASSERT_TRUE(Grid->IsCellSelected(3, 7));
    RightClick(MidX(3), MidY(7));
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(GridMouse, ASizingLineLeftOfTheColumnChangesNothingAndRowsResizeInTheRowBar) {
    const int Width = Grid->ColWidths(2);
    const int Left = Grid->CellRect(2, 0).Left;
    Down(ColEdge(2), 5);
    Move(Left - 5, 5);
    Up(Left - 5, 5);
    EXPECT_EQ(Grid->ColWidths(2), Width);

    const int Height = Grid->RowHeights(3);
    Down(3, RowEdge(3));
    EXPECT_EQ(Grid->MouseStatus(), msRowResize);
    Move(3, RowEdge(3) + 12);
    Up(3, RowEdge(3) + 12);
    EXPECT_EQ(Grid->RowHeights(3), Height + 12);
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
    Grid->OnCanStartDrag = [&](TObject*, bool&) { Grid->BeginDrag(true); };
    Down(MidX(3), MidY(4));
    EXPECT_TRUE(Grid->Dragging());
    EXPECT_EQ(MouseDowns, 0);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_TRUE(Grid->IsCellSelected(3, 4)); // the selection is as it was
    Grid->EndDrag(false);
    Up(MidX(3), MidY(4));
}

TEST_F(GridMouse, AHeadingReleasedAwayFromItIsNoClick) {
    Grid->SetHeadingButton(hbCell);
    std::vector<std::string> Events;
    Grid->OnHeadingDown = [&](TObject*, int C) { Events.push_back("down " + std::to_string(C)); };
    Grid->OnHeadingUp = [&](TObject*, int C) { Events.push_back("up " + std::to_string(C)); };
    Grid->OnHeadingClick = [&](TObject*, int C) { Events.push_back("click " + std::to_string(C)); };

    Down(MidX(3), 5);
    EXPECT_EQ(Grid->MouseStatus(), msHeadingDown);
    EXPECT_TRUE(Grid->HeadingPressed());
    Move(MidX(3), MidY(4));
    EXPECT_FALSE(Grid->HeadingPressed());
    Up(MidX(3), MidY(4));
    EXPECT_EQ(Events, (std::vector<std::string>{"down 3", "up 3"}));

    Events.clear();
    Down(MidX(3), 5);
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
        EXPECT_EQ(Grid->ShapeCursor(C.X, C.Y, Row, Col), C.Cursor) << C.What;
    }
}

namespace {

// Whether the widget shows the cursor the grid's number names.
bool Shows(QWidget* W, TCursor Cursor) {
    const QCursor Want = ToQCursor(Cursor);
    const QCursor Has = W->cursor();
    if (Has.shape() != Want.shape()) return false;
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
            const int X = C.RowBar ? (Cell.Left + Cell.Right) / 2 : Cell.Left + 1;
            // A move elsewhere first, so each case sets the cursor itself.
            SendMouse(Client, QEvent::MouseMove, QPoint(MidX(5), MidY(5)), Qt::NoButton);
            SendMouse(Client, QEvent::MouseMove, QPoint(X, (Cell.Top + Cell.Bottom) / 2),
                      Qt::NoButton);
            const TCursor Offer = C.RowBar ? crGxHorArrowRight : crGxArrowRev;
            EXPECT_EQ(Shows(W, Offer), C.Selectable || SelectFixed);
        }
    }
}

// ---- deleting and moving ---------------------------------------------------------------------

TEST_F(GridMouse, DeletingColumnsKeepsTheCurrentCellOnItsColumn) {
    Grid->SetStoreData(true);
    for (int C = 1; C <= 10; ++C)
        Grid->SetCellValue(C, 1, Variant(AnsiString("c" + std::to_string(C))));
    Grid->SetCurrentCell(5, 2);
    std::vector<int> Deleted;
    Grid->OnDeleteCol = [&](TObject*, int DataCol, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Deleted.push_back(DataCol);
    };
    Grid->DeleteCols(2, 3);
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 8);
    EXPECT_EQ(Grid->GetDataCol(Grid->Col()), 3);
    EXPECT_EQ(Grid->GetCellValue(3, 1).AsString(), "c5");
    EXPECT_EQ(Grid->GetCellValue(2, 1).AsString(), "c4");
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // Out of range: clamped, or nothing at all.
    Deleted.clear();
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
        if (C.DataCol != 1) Back.push_back({'c', C.DataCol, 1});
        if (C.DataRow != 1) Back.push_back({'r', C.DataRow, 1});
        EXPECT_EQ(Reports, Back);
        Grid->SetGridColCount(0);
        Grid->SetGridRowCount(0);
    }
}

TEST_F(GridMouse, DeletingTheLastRowsOfAnInsertingGridLeavesItsInsertionRow) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(5);
    std::vector<int> Deleted;
    Grid->OnDeleteRow = [&](TObject*, int DataRow, bool) { Deleted.push_back(DataRow); };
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
    Grid->RowSelection().SetSelected(Insertion, true);
    Grid->DeleteSelectedRows();
    EXPECT_TRUE(Deleted.empty());
    EXPECT_EQ(Grid->GetGridRowCount(), 6);

    Grid->RowSelection().SetSelected(2, true);
    Grid->RowSelection().SetSelected(5, true);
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
    const Case Cases[] = {
        {"2 and 7 onto 5", {2, 7}, 2, 5, {1, 3, 4, 5, 2, 7, 6, 8, 9, 10}, 5, 2},
        {"3 and 8 onto 2", {3, 8}, 8, 2, {1, 3, 8, 2, 4, 5, 6, 7, 9, 10}, 2, 2},
        {"4 with none selected onto 9", {}, 4, 9, {1, 2, 3, 5, 6, 7, 8, 9, 4, 10}, 9, 1},
        {"1, 5 and 9 onto 5", {1, 5, 9}, 5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, -1, 0},
    };
    for (const Case& C : Cases) {
        Grid->OnColMoved = nullptr;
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
    EXPECT_EQ(Grid->ColSelection().First(), 300 - int(Left.size()) + 1);
    EXPECT_EQ(Grid->ColSelection().Last(), 300 + int(Right.size()));
}

TEST_F(GridMouse, DraggingTheSelectedHeadingsMovesTheBlock) {
    Grid->ColSelection().SetSelected(2, true);
    Grid->ColSelection().SetSelected(7, true);
    Grid->SelectCols(2, 2, true);
    Grid->SelectCols(7, 7, true);
    ASSERT_TRUE(Grid->ColSelection().GetSelected(7));
    Down(MidX(2), 5);
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    Move(MidX(4), 5);
    Move(MidX(5), 5);
    Up(MidX(5), 5);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->GetDataCol(5), 2);
    EXPECT_EQ(Grid->GetDataCol(6), 7);
}

TEST_F(GridMouse, ARefreshPutsColumnsBackInDataOrderAndScrollsHome) {
    Grid->SetGridRowCount(60);
    Grid->MoveColRange(2, 6);
    Grid->MoveColRange(9, 1);
    Grid->SetLeftCol(4);
    Grid->SetTopRow(6);
    Grid->RefreshData(roCols, rpLeft);
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Grid->LeftCol(), 1);
    EXPECT_EQ(Grid->TopRow(), 6); // only the columns were asked for
    Grid->RefreshData(roNone, rpTopLeft);
    EXPECT_EQ(Grid->TopRow(), 1);
}

// ---- cell buttons ------------------------------------------------------------------------------

class GridMouseButtons : public GridMouse {
protected:
    void SetUp() override {
        GridMouse::SetUp();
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
    Timers.Advance(1000);
    EXPECT_EQ(Repeats.size(), 5u);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "click", "up"}));
}

TEST_F(GridMouseButtons, WithoutAutoRepeatAPressIsOneStepAndTheLowerHalfCountsDown) {
    Grid->SetCellSpinOptions(3, 4, TgxSpinOptions{});
    const TRect Cell = Grid->CellRect(3, 4);
    const TPoint Lower = Point(Cell.Right - 2, Cell.Top + Grid->SpinButtonHeight() + 3);
    Down(Lower.X, Lower.Y);
    EXPECT_EQ(Grid->PressedSpinPart(), spbDecrement);
    Timers.Advance(1000);
    Up(Lower.X, Lower.Y);
    EXPECT_EQ(Repeats, (std::vector<int>{1}));
    EXPECT_EQ(Parts, (std::vector<TgxSpinButton>{spbDecrement}));
}

TEST_F(GridMouseButtons, LosingTheFocusStopsTheRepeatsAtTheNextTick) {
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(420, 10, 100, 20);
    const TPoint P = SpinUp(3, 4);
    Down(P.X, P.Y);
    Timers.Advance(500);
    ASSERT_EQ(Repeats, (std::vector<int>{1, 2}));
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
    Move(P.X, P.Y, 0);
    EXPECT_EQ(Grid->HotButtonCol(), 2);
    EXPECT_EQ(Timers.Count(), OtherTimers + 1);
    EXPECT_EQ(Grid->HotButtonRow(), 2);
    Timers.Advance(50);
    EXPECT_EQ(Grid->HotButtonCol(), 2); // still over it
    // Left without a move the grid sees: the hover timer notices.
    Mouse->SetCursorPos(Grid->ClientToScreen(Point(MidX(5), MidY(5))));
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
    Grid->SetGridColCount(2);
    EXPECT_EQ(Grid->HotButtonCol(), -1);
    EXPECT_EQ(Grid->HotButtonRow(), -1);

    Grid->SetGridColCount(10);
    Grid->SetCellButtonType(3, 4, btVertSpin);
    Grid->SetCellSpinOptions(3, 4, TgxSpinOptions{spoAutoRepeat});
    const TPoint P = SpinUp(3, 4);
    Down(P.X, P.Y);
    ASSERT_EQ(Grid->PressedButtonCol(), 3);
    const std::size_t Pressed = Repeats.size(); // the press itself steps once
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    EXPECT_EQ(Grid->PressedButtonRow(), -1);
    Timers.Advance(500 + 80 * 3);
    EXPECT_EQ(Repeats.size(), Pressed) << "the spin repeat stopped with its button";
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
    EXPECT_FALSE(Grid->MouseOverButton(X, Y, 2, 2));
    Grid->SetAlwaysDetectButton(true);
    EXPECT_TRUE(Grid->MouseOverButton(X, Y, 2, 2));
    (void)Cell;
}

TEST_F(GridMouseButtons, AnIdleButtonsBackgroundFollowsTheInactiveState) {
    Grid->SetCurrentCell(2, 2);
    EXPECT_EQ(Grid->ButtonColor(3, 4), clBtnFace);
    Grid->SetInactiveButtonState(ibsPicture);
    EXPECT_EQ(Grid->ButtonColor(3, 4), clNone);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clBtnFace);
    Grid->SetCellReadOnly(2, 2, roOn);
    EXPECT_EQ(Grid->ButtonColor(2, 2), clNone);
}

} // namespace

// The grid's mouse gestures driven by real mouse events on a shown grid:
// where a press starts a resize, what a resize, a double-click on an edge
// and a cancel leave, the heading press, the right button, and the click
// events a release raises (or, after a resize or a double-click, doesn't).
namespace {

class MouseGestures : public ShownMouseFixture {
protected:
    void Show(int Cols, int Rows) {
        ShowFocused(Cols, Rows);
        Grid->OnMouseStatusChanged = [this](TObject*, TgxMouseStatus Old, TgxMouseStatus New) {
            Statuses.emplace_back(Old, New);
        };
        Grid->OnClick = [this](TObject*) { ++Clicks; };
        Grid->OnClickCell = [this](TObject*, int DC, const Variant& DR, int UC, const Variant& UR,
                                   TgxClickPosition DP, TgxClickPosition UP) {
            CellClicks.emplace_back(DC, DR.AsInteger(), UC, UR.AsInteger(), DP, UP);
        };
    }

    std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>> Statuses;
    int Clicks = 0;
    std::vector<std::tuple<int, int, int, int, TgxClickPosition, TgxClickPosition>> CellClicks;
};

// A press near a grid line starts a resize only inside the line's zone:
// two pixels left to one right of a column line, two either side of a row line.
TEST_F(MouseGestures, PressStartsAResizeOnlyWithinTheEdgeZone) {
    Show(4, 6);
    const int HeadingY = Grid->CellRect(1, 0).Top + 5;
    const int RowBarX = Grid->CellRect(0, 1).Left + 5;
    struct Case {
        const char* Name;
        QPoint At;
        TgxMouseStatus Expected;
    };
    const Case Cases[] = {
        {"column line", QPoint(ColEdge(1), HeadingY), msColResize},
        {"1 right of column line", QPoint(ColEdge(1) + 1, HeadingY), msColResize},
        {"2 right of column line", QPoint(ColEdge(1) + 2, HeadingY), msColSelect},
        {"2 left of column line", QPoint(ColEdge(1) - 2, HeadingY), msColResize},
        {"3 left of column line", QPoint(ColEdge(1) - 3, HeadingY), msColSelect},
        {"2 below row line", QPoint(RowBarX, RowEdge(2) + 2), msRowResize},
        {"2 above row line", QPoint(RowBarX, RowEdge(2) - 2), msRowResize},
        {"3 below row line", QPoint(RowBarX, RowEdge(2) + 3), msRowSelect},
        {"heading's lower line", QPoint(RowBarX, RowEdge(0)), msHeadingResize},
        {"row bar's right line", QPoint(ColEdge(0), HeadingY), msRowBarResize},
    };
    for (const Case& C : Cases) {
        Press(C.At);
        EXPECT_EQ(Grid->MouseStatus(), C.Expected) << C.Name;
        Grid->CancelMouseAction();
        Release(C.At);
        EXPECT_EQ(Grid->MouseStatus(), msNormal) << C.Name;
        Grid->ResetSelection();
    }
}

// Dragging a column line sets the width where the line was let go, never
// below the column's left edge; no click follows a resize.
TEST_F(MouseGestures, DraggingAColumnLineResizesWithoutAClick) {
    Show(4, 6);
    const int Width = Grid->ColWidths(2);
    const int HeadingY = Grid->CellRect(2, 0).Top + 5;
    int Resized = 0;
    Grid->OnColResized = [&](TObject*, int) { ++Resized; };
    Press(QPoint(ColEdge(2), HeadingY));
    Move(QPoint(ColEdge(2) + 20, HeadingY));
    Release(QPoint(ColEdge(2) + 20, HeadingY));
    EXPECT_EQ(Grid->ColWidths(2), Width + 20);
    EXPECT_EQ(Resized, 1);
    EXPECT_EQ(Clicks, 0);
    EXPECT_TRUE(CellClicks.empty());

    const int Now = Grid->ColWidths(2);
    const int Left = Grid->CellRect(2, 0).Left;
    Press(QPoint(ColEdge(2), HeadingY));
    Move(QPoint(Left - 5, HeadingY));
    Release(QPoint(Left - 5, HeadingY));
    EXPECT_EQ(Grid->ColWidths(2), Now);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

// Cancelling a resize half-way changes nothing.
TEST_F(MouseGestures, CancelledResizeChangesNothing) {
    Show(4, 6);
    const int Width = Grid->ColWidths(1);
    const int HeadingY = Grid->CellRect(1, 0).Top + 5;
    Press(QPoint(ColEdge(1), HeadingY));
    Move(QPoint(ColEdge(1) + 30, HeadingY));
    Grid->CancelMouseAction();
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    Release(QPoint(ColEdge(1) + 30, HeadingY));
    EXPECT_EQ(Grid->ColWidths(1), Width);
}

// A double-click on a column line puts the column back to its default
// width; with every column resized together, all columns.
TEST_F(MouseGestures, DoubleClickOnAColumnLineRestoresTheDefaultWidth) {
    for (TgxResizeCols Mode : {rcSingle, rcAll}) {
        Show(4, 6);
        Grid->SetResizeCols(Mode);
        const int Default = Grid->ColWidths(3);
        const int HeadingY = Grid->CellRect(1, 0).Top + 5;
        // The user widens column 1 (a drag with every column sized together
        // would make its width the default), and column 2 is widened by code.
        if (Mode == rcSingle) {
            Press(QPoint(ColEdge(1), HeadingY));
            Move(QPoint(ColEdge(1) + 25, HeadingY));
            Release(QPoint(ColEdge(1) + 25, HeadingY));
        } else {
            Grid->GetCol(Variant(1))->SetWidth(Default + 25);
        }
        Grid->GetCol(Variant(2))->SetWidth(Default + 35);
        ASSERT_EQ(Grid->ColWidths(1), Default + 25);
        DoubleClick(QPoint(ColEdge(1), HeadingY));
        EXPECT_EQ(Grid->ColWidths(1), Default) << static_cast<int>(Mode);
        EXPECT_EQ(Grid->ColWidths(2), Mode == rcAll ? Default : Default + 35)
            << static_cast<int>(Mode);
        EXPECT_EQ(Clicks, 0);
        EXPECT_TRUE(CellClicks.empty());
        delete Form;
        Form = nullptr;
        Statuses.clear();
    }
}

// A pressed heading let go outside it reports the release but no click.
// The right button moves the current cell to an unselected cell only.
TEST_F(MouseGestures, RightClickMovesTheCurrentCellOnlyToAnUnselectedCell) {
    Show(4, 6);
    Press(CellMid(3, 4), Qt::RightButton);
    Release(CellMid(3, 4), Qt::RightButton);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 4);
    // Select row 2 through its row bar, then right-click inside it.
    Press(CellMid(0, 2));
    Release(CellMid(0, 2));
    ASSERT_TRUE(Grid->GetRowSelected(2));
    const int Col = Grid->GetCurrentDataCol();
    Press(CellMid(1, 2), Qt::RightButton);
    Release(CellMid(1, 2), Qt::RightButton);
    EXPECT_EQ(Grid->GetCurrentDataCol(), Col);
    EXPECT_TRUE(Grid->GetRowSelected(2));
}

// A release raises OnClick and OnClickCell with the data cells and the
// kinds of place pressed and let go.
TEST_F(MouseGestures, ReleaseRaisesTheCellClickWithPlaces) {
    Show(4, 6);
    struct Case {
        QPoint Down;
        QPoint Up;
        std::tuple<int, int, int, int, TgxClickPosition, TgxClickPosition> Expected;
    };
    const std::vector<Case> Cases = {
        {CellMid(2, 3), CellMid(2, 3), {2, 3, 2, 3, cpCell, cpCell}},
        {CellMid(0, 3), CellMid(0, 3), {0, 3, 0, 3, cpRowBar, cpRowBar}},
        {CellMid(2, 0), CellMid(2, 0), {2, 0, 2, 0, cpHeading, cpHeading}},
        {CellMid(0, 0), CellMid(0, 0), {0, 0, 0, 0, cpUpperLeft, cpUpperLeft}},
    };
    for (const Case& C : Cases) {
        CellClicks.clear();
        Clicks = 0;
        Press(C.Down);
        Release(C.Up);
        EXPECT_EQ(Clicks, 1);
        ASSERT_EQ(CellClicks.size(), 1u);
        EXPECT_EQ(CellClicks[0], C.Expected);
    }
}

// A double-click raises the cell's double-click with its place, and the
// release after a double-click that selected nothing raises no click.
TEST_F(MouseGestures, DoubleClickAndNoClickAfterIt) {
    Show(4, 6);
    std::vector<std::tuple<int, int, TgxClickPosition>> Dbl;
    Grid->OnDblClickCell = [&](TObject*, int C, const Variant& R, TgxClickPosition P) {
        Dbl.emplace_back(C, R.AsInteger(), P);
    };
    const QPoint P = CellMid(0, 2);
    Press(P);
    Release(P);
    Clicks = 0;
    CellClicks.clear();
    SendMouse(W, QEvent::MouseButtonDblClick, At(P));
    Release(P);
    EXPECT_EQ(Dbl, (std::vector<std::tuple<int, int, TgxClickPosition>>{{0, 2, cpRowBar}}));
    EXPECT_EQ(Clicks, 0);
    EXPECT_TRUE(CellClicks.empty());
}

// Each status change is reported once, old and new.
TEST_F(MouseGestures, StatusChangesReportedOnceEach) {
    Show(4, 6);
    Press(CellMid(0, 2));
    Move(CellMid(0, 4));
    Release(CellMid(0, 4));
    EXPECT_EQ(Statuses, (std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>>{
                            {msNormal, msRowSelect}, {msRowSelect, msNormal}}));
}

// A press within the first three pixels of a data cell starts a range.
TEST_F(MouseGestures, PressAtACellsLeftEdgeStartsARange) {
    Show(4, 6);
    const TRect R = Grid->CellRect(2, 3);
    Press(QPoint(R.Left + 1, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(Grid->MouseStatus(), msCellSelect);
    Move(CellMid(3, 5));
    Release(CellMid(3, 5));
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    const TRect Range = Grid->SelectedRange();
    EXPECT_EQ(std::make_tuple(Range.Left, Range.Top, Range.Right, Range.Bottom),
              std::make_tuple(2, 3, 3, 5));
}

// A drag started from a selected cell ends the press: no selection change,
// no mouse-down event.
TEST_F(MouseGestures, DragStartedByTheApplicationEndsThePress) {
    Show(4, 6);
    Press(CellMid(0, 3));
    Release(CellMid(0, 3));
    ASSERT_TRUE(Grid->GetRowSelected(3));
    int Downs = 0;
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
    Grid->OnCanStartDrag = [this](TObject*, bool& CanDrag) {
        CanDrag = true;
        Grid->BeginDrag(true);
    };
    Press(CellMid(2, 3));
    EXPECT_EQ(Downs, 0);
    EXPECT_TRUE(Grid->GetRowSelected(3));
    Release(CellMid(2, 3));
    Grid->EndDrag(false);
}

// The exit handler of the edit the operator leaves raises: the click on a
// cell takes neither the focus nor the current cell, and the error is shown.
TEST_F(MouseGestures, AClickAnExitHandlerRefusesLeavesTheFocusAndTheCurrentCell) {
    Show(4, 6);
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(420, 10, 100, 24);
    Edit->SetFocus();
    const int Col = Grid->Col();
    const int Row = Grid->Row();
    std::vector<AnsiString> Errors;
    Application->OnException = [&](TObject*, const Exception& E) { Errors.push_back(E.Message); };
    Edit->OnExit = [](TObject*) { throw Exception("Finish the entry first"); };
    Press(CellMid(3, 4));
    Release(CellMid(3, 4));
    Application->OnException = nullptr;
    Edit->OnExit = nullptr;
    EXPECT_EQ(Errors, std::vector<AnsiString>{"Finish the entry first"});
    EXPECT_EQ(Form->ActiveControl(), Edit);
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Grid->Col(), Col);
    EXPECT_EQ(Grid->Row(), Row);
}

} // namespace

#include "grid/view/GridResources.h"
#include "platform/gui/QtApp.h"

#include <QCursor>

namespace {

bool SameCursor(const QCursor& A, const QCursor& B) {
    if (A.shape() != B.shape()) return false;
    if (A.shape() != Qt::BitmapCursor) return true;
    return A.hotSpot() == B.hotSpot() && A.pixmap().toImage() == B.pixmap().toImage();
}

// The pointer's shape follows what a press there would do.
TEST_F(MouseGestures, CursorShowsWhatAPressWouldDo) {
    Show(4, 6);
    const int HeadingY = Grid->CellRect(1, 0).Top + 5;
    const TRect Cell = Grid->CellRect(2, 3);
    struct Case {
        const char* Name;
        QPoint P;
        TCursor Expected;
    };
    const Case Cases[] = {
        {"column line", QPoint(ColEdge(1), HeadingY), crHSplit},
        {"row line in the row bar", QPoint(5, RowEdge(2)), crVSplit},
        {"row bar of a data row", CellMid(0, 3), crGxHorArrowRight},
        {"heading", CellMid(2, 0), crGxVertArrowDown},
        {"first pixels of a cell", QPoint(Cell.Left + 1, (Cell.Top + Cell.Bottom) / 2),
         crGxArrowRev},
        {"text cell being edited", CellMid(2, 3), crIBeam},
        {"empty area below the rows", QPoint(CellMid(2, 3).x(), 290), crDefault},
    };
    for (const Case& C : Cases) {
        QCursor::setPos(W->mapToGlobal(At(C.P)));
        Move(C.P, Qt::NoButton);
        EXPECT_TRUE(SameCursor(W->cursor(), ToQCursor(C.Expected))) << C.Name;
    }
}

// A row line dragged in the row bar sets the height of every row (rows
// are sized together by default); the heading's line sets the heading.
TEST_F(MouseGestures, DraggingRowLinesSizesRowsAndHeading) {
    Show(4, 6);
    const int Height = Grid->RowHeights(2);
    Press(QPoint(5, RowEdge(2)));
    Move(QPoint(5, RowEdge(2) + 10));
    Release(QPoint(5, RowEdge(2) + 10));
    EXPECT_EQ(Grid->RowHeights(2), Height + 10);
    EXPECT_EQ(Grid->RowHeights(5), Height + 10);
    const int Heading = Grid->RowHeights(0);
    Press(QPoint(5, RowEdge(0)));
    Move(QPoint(5, RowEdge(0) + 6));
    Release(QPoint(5, RowEdge(0) + 6));
    EXPECT_EQ(Grid->RowHeights(0), Heading + 6);
    EXPECT_EQ(Grid->RowHeights(2), Height + 10);
    EXPECT_EQ(Clicks, 0);
}

// A handler that fails inside a gesture's end still leaves the mouse idle.
TEST_F(MouseGestures, FailingResizeHandlerStillEndsTheGesture) {
    Show(4, 6);
    Grid->OnColResized = [](TObject*, int) { throw Exception("refused"); };
    const int HeadingY = Grid->CellRect(1, 0).Top + 5;
    Press(QPoint(ColEdge(1), HeadingY));
    Move(QPoint(ColEdge(1) + 10, HeadingY));
    try {
        Release(QPoint(ColEdge(1) + 10, HeadingY));
    } catch (const Exception&) {
    }
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    Grid->OnColResized = nullptr;
    Press(CellMid(0, 3));
    EXPECT_EQ(Grid->MouseStatus(), msRowSelect);
    Release(CellMid(0, 3));
}

} // namespace

namespace {

// A press in the upper-left corner selects every row, passing through the
// all-rows status and back before the press returns.
TEST_F(MouseGestures, CornerPressSelectsAllRowsAndReturnsToNormal) {
    Show(4, 6);
    Press(CellMid(0, 0));
    EXPECT_EQ(Statuses, (std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>>{
                            {msNormal, msAllRowSelect}, {msAllRowSelect, msNormal}}));
    Release(CellMid(0, 0));
    for (int Row = 1; Row <= 6; ++Row) EXPECT_TRUE(Grid->GetRowSelected(Row)) << Row;
}

// Whether a held heading is drawn as a button: the grid's button setting
// with the column following the grid, or the column's own button.
TEST_F(MouseGestures, HeldHeadingIsAButtonByGridAndColumnSetting) {
    struct Case {
        TgxHeadingButton GridSetting;
        TgxColHeadingButton ColSetting;
        bool Expected;
    };
    const Case Cases[] = {
        {hbCell, cbGrid, false},
        {hbButton, cbGrid, true},
        {hbCell, cbButton, true},
        {hbButton, cbCell, false},
    };
    for (const Case& C : Cases) {
        Show(4, 6);
        Grid->SetHeadingButton(C.GridSetting);
        Grid->GetCol(Variant(2))->SetHeadingButton(C.ColSetting);
        const TRect R = Grid->CellRect(2, 0);
        // The right end of the heading, where a heading button sits.
        const QPoint P(R.Right - 4, (R.Top + R.Bottom) / 2);
        Press(P);
        EXPECT_EQ(Grid->MouseStatus(), msHeadingDown)
            << static_cast<int>(C.GridSetting) << "/" << static_cast<int>(C.ColSetting);
        EXPECT_EQ(Grid->HeadingIsButton(), C.Expected)
            << static_cast<int>(C.GridSetting) << "/" << static_cast<int>(C.ColSetting);
        Release(P);
        delete Form;
        Form = nullptr;
    }
}

} // namespace

namespace {

// A grid whose cell edit may not end keeps the focus: a press on another
// grid then does nothing there but report the press, and the editing grid
// reports neither an exit nor an entry. Once the edit may end, the press
// takes the focus away.
TEST_F(MouseGestures, RefusedExitKeepsTheFocusAndThePressDoesNothingElse) {
    Show(4, 6);
    int Exits = 0;
    int Enters = 0;
    Grid->OnExit = [&](TObject*) { ++Exits; };
    Grid->OnEnter = [&](TObject*) { ++Enters; };
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    Grid->SetCurrentDataCol(2);
    Grid->SetCurrentDataRow(2);
    TypeText(Grid->Widget(), "abc");
    if (!Grid->CellEditing() && QApplication::focusWidget())
        TypeText(QApplication::focusWidget(), "abc");
    ASSERT_TRUE(Grid->CellEditing());

    auto* Other = new TgxGrid(Form);
    Other->SetParent(Form);
    Other->SetBounds(405, 0, 190, 200);
    QApplication::processEvents();
    int Downs = 0;
    std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>> OtherStatuses;
    Other->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
    Other->OnMouseStatusChanged = [&](TObject*, TgxMouseStatus O, TgxMouseStatus N) {
        OtherStatuses.emplace_back(O, N);
    };
    const TRect Bar = Other->CellRect(0, 3);
    const QPoint P((Bar.Left + Bar.Right) / 2 + Other->WindowFrameWidth(),
                   (Bar.Top + Bar.Bottom) / 2 + Other->WindowFrameWidth());
    SendMouse(Other->Widget(), QEvent::MouseButtonPress, P);
    SendMouse(Other->Widget(), QEvent::MouseButtonRelease, P);
    EXPECT_EQ(Downs, 1);
    EXPECT_TRUE(OtherStatuses.empty());
    EXPECT_FALSE(Other->GetRowSelected(3));
    EXPECT_TRUE(Grid->IsFocused());
    EXPECT_EQ(Exits, 0);
    EXPECT_EQ(Enters, 0);
    EXPECT_TRUE(Grid->CellEditing());

    // Without the focus check the press goes on all the same.
    Other->SetCheckMouseFocus(false);
    SendMouse(Other->Widget(), QEvent::MouseButtonPress, P);
    SendMouse(Other->Widget(), QEvent::MouseButtonRelease, P);
    EXPECT_TRUE(Other->GetRowSelected(3));
    EXPECT_TRUE(Grid->IsFocused());
    Other->SetCheckMouseFocus(true);
    Other->ResetSelection();

    Grid->OnEndCellEdit = nullptr;
    SendMouse(Other->Widget(), QEvent::MouseButtonPress, P);
    SendMouse(Other->Widget(), QEvent::MouseButtonRelease, P);
    EXPECT_FALSE(Grid->IsFocused());
    EXPECT_TRUE(Other->IsFocused());
    EXPECT_EQ(Exits, 1);
    EXPECT_TRUE(Other->GetRowSelected(3));
}

} // namespace

namespace {

// A cell button clicks when let go over it; let go elsewhere it only
// comes up. Either way the button's up event follows.
TEST_F(MouseGestures, CellButtonClicksOnlyWhenReleasedOverIt) {
    Show(4, 6);
    Grid->GetCol(Variant(2))->SetButtonType(btNormal);
    Grid->SetCurrentDataCol(2);
    Grid->SetCurrentDataRow(3);
    std::vector<std::string> Events;
    Grid->OnButtonDown = [&](TObject*, int, const Variant&) { Events.push_back("down"); };
    Grid->OnButtonClick = [&](TObject*, int C, const Variant& R) {
        Events.push_back("click" + std::to_string(C) + "," + std::to_string(R.AsInteger()));
    };
    Grid->OnButtonUp = [&](TObject*, int, const Variant&) { Events.push_back("up"); };
    const TRect R = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(3));
    const QPoint OnButton(R.Right - 4, (R.Top + R.Bottom) / 2);
    Press(OnButton);
    ASSERT_EQ(Grid->MouseStatus(), msButtonDown);
    Release(OnButton);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "click2,3", "up"}));
    Events.clear();
    Press(OnButton);
    Move(CellMid(1, 1));
    Release(CellMid(1, 1));
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(Clicks, 0);
}

// A double-click on the heading's lower line puts back the default
// heading height; on a row line with rows sized one by one, the row's
// height before the user's change.
TEST_F(MouseGestures, DoubleClickOnRowLinesRestoresHeights) {
    Show(4, 6);
    const int Heading = Grid->RowHeights(0);
    Press(QPoint(5, RowEdge(0)));
    Move(QPoint(5, RowEdge(0) + 7));
    Release(QPoint(5, RowEdge(0) + 7));
    ASSERT_EQ(Grid->RowHeights(0), Heading + 7);
    DoubleClick(QPoint(5, RowEdge(0)));
    EXPECT_EQ(Grid->RowHeights(0), Heading);

    Grid->SetResizeRows(rrSingle);
    std::vector<int> Resized;
    Grid->OnRowResized = [&](TObject*, int DataRow) { Resized.push_back(DataRow); };
    const int Height = Grid->RowHeights(2);
    Press(QPoint(5, RowEdge(2)));
    Move(QPoint(5, RowEdge(2) + 9));
    Release(QPoint(5, RowEdge(2) + 9));
    ASSERT_EQ(Grid->RowHeights(2), Height + 9);
    EXPECT_EQ(Resized, std::vector<int>{2});
    ASSERT_EQ(Grid->RowHeights(3), Height);
    DoubleClick(QPoint(5, RowEdge(2)));
    EXPECT_EQ(Grid->RowHeights(2), Height);
    EXPECT_EQ(Clicks, 0);
}

} // namespace

namespace {

// The control's own mouse events come with each press, move and release.
TEST_F(MouseGestures, ControlMouseEventsComeWithEveryStep) {
    Show(4, 6);
    std::vector<std::string> Events;
    Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        Events.push_back("down");
    };
    Grid->OnMouseMove = [&](TObject*, TShiftState, int, int) { Events.push_back("move"); };
    Grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { Events.push_back("up"); };
    Press(CellMid(0, 2));
    Move(CellMid(0, 3));
    Release(CellMid(0, 3));
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "move", "up"}));
}

// With Shift held a clickable heading selects its column instead; a double
// press on it away from its lines is pressed again as a single one.
TEST_F(MouseGestures, ClickableHeadingWithShiftSelectsAndDoublePressPressesAgain) {
    Show(4, 6);
    Grid->SetHeadingButton(hbCell);
    int Downs = 0;
    Grid->OnHeadingDown = [&](TObject*, int) { ++Downs; };
    const QPoint P = At(CellMid(2, 0));
    QMouseEvent ShiftPress(QEvent::MouseButtonPress, QPointF(P), QPointF(W->mapToGlobal(P)),
                           Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(W, &ShiftPress);
    EXPECT_EQ(Grid->MouseStatus(), msColSelect);
    QMouseEvent ShiftRelease(QEvent::MouseButtonRelease, QPointF(P), QPointF(W->mapToGlobal(P)),
                             Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(W, &ShiftRelease);
    TypeKey(W, 0); // lets go of Shift as the platform sees it
    EXPECT_EQ(Downs, 0);
    EXPECT_TRUE(Grid->ColSelection().GetSelected(2));
    Grid->ResetSelection();
    DoubleClick(CellMid(3, 0));
    EXPECT_EQ(Downs, 2);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

} // namespace

// The mouse gesture machine driven by real mouse input on a shown grid:
// where a press starts a resize, how a resize ends, the heading press and
// release, which releases raise clicks and the right button's current cell.
namespace {

class MouseMachine : public ShownMouseFixture {
protected:
    void SetUp() override {
        ShowFocused(6, 20);
        Grid->OnMouseStatusChanged = [this](TObject*, TgxMouseStatus Old, TgxMouseStatus New) {
            Changes.emplace_back(Old, New);
        };
    }
    // The last pixel of a display column (its grid line), of a display row.
    int ColLine(int DisplayCol) const {
        int X = -1;
        for (int C = 0; C <= DisplayCol; ++C)
            if (C == 0 || C >= Grid->LeftCol()) X += Grid->ColWidths(C);
        return X;
    }
    int RowLine(int DisplayRow) const {
        int Y = -1;
        for (int R = 0; R <= DisplayRow; ++R)
            if (R == 0 || R >= Grid->TopRow()) Y += Grid->RowHeights(R);
        return Y;
    }
    std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>> Changes;
};

TEST_F(MouseMachine, PressNearAGridLineStartsAResizeOnlyWithinItsZone) {
    struct Case {
        bool Col;
        int Index;
        int Offset;
        TgxMouseStatus Expected;
    } const Cases[] = {
        {true, 2, 1, msColResize},     {true, 2, -2, msColResize}, {true, 2, 2, msNormal},
        {true, 2, -3, msNormal},       {false, 3, 2, msRowResize}, {false, 3, -2, msRowResize},
        {false, 3, 3, msNormal},       {true, 0, 0, msRowBarResize},
        {false, 0, 0, msHeadingResize},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Col) + " " + std::to_string(C.Index) + " " +
                     std::to_string(C.Offset));
        // Column edges are taken in the heading row, row edges in the row bar.
        const QPoint P = C.Col ? QPoint(ColLine(C.Index) + C.Offset, RowLine(0) - 5)
                               : QPoint(5, RowLine(C.Index) + C.Offset);
        Press(P);
        TgxMouseStatus Seen = Grid->MouseStatus();
        Release(P);
        // A press that is no resize may end in another gesture (a heading or
        // row-bar selection); only the resize statuses count here.
        if (Seen < msRowResize || Seen > msRowBarResize) Seen = msNormal;
        EXPECT_EQ(Seen, C.Expected);
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
    }
}

TEST_F(MouseMachine, DraggingAColumnEdgeSetsTheWidthAndRaisesNoClick) {
    int Clicks = 0, CellClicks = 0;
    Grid->OnClick = [&](TObject*) { ++Clicks; };
    Grid->OnClickCell = [&](TObject*, int, const Variant&, int, const Variant&, TgxClickPosition,
                            TgxClickPosition) { ++CellClicks; };
    const int Before = Grid->ColWidths(2);
    const QPoint Edge(ColLine(2), RowLine(0) - 5);
    Press(Edge);
    ASSERT_EQ(Grid->MouseStatus(), msColResize);
    Move(Edge + QPoint(20, 0));
    Release(Edge + QPoint(20, 0));
    EXPECT_EQ(Grid->ColWidths(2), Before + 20);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(CellClicks, 0);
    // Status reported once per change, in order.
    ASSERT_GE(Changes.size(), 2u);
    EXPECT_EQ(Changes.front(), std::make_pair(msNormal, msColResize));
    EXPECT_EQ(Changes.back(), std::make_pair(msColResize, msNormal));
    for (std::size_t I = 1; I < Changes.size(); ++I)
        EXPECT_EQ(Changes[I - 1].second, Changes[I].first);

    // Dragged left of the column's own left edge: the width stays.
    const int Now = Grid->ColWidths(2);
    const QPoint Edge2(ColLine(2), RowLine(0) - 5);
    Press(Edge2);
    Move(QPoint(ColLine(1) - 10, RowLine(0) - 5));
    Release(QPoint(ColLine(1) - 10, RowLine(0) - 5));
    EXPECT_EQ(Grid->ColWidths(2), Now);
    EXPECT_GE(Grid->ColWidths(2), 1);
}

TEST_F(MouseMachine, DoubleClickOnAColumnEdgeRestoresTheDefaultWidth) {
    for (TgxResizeCols Mode : {rcSingle, rcAll}) {
        SCOPED_TRACE(static_cast<int>(Mode));
        Grid->SetResizeCols(Mode);
        // The widths the program gives the columns are their own default widths.
        Grid->GetCol(1)->SetWidth(30);
        Grid->GetCol(2)->SetWidth(120);
        Grid->GetCol(3)->SetWidth(90);
        if (Mode == rcSingle) {
            // A width dragged by hand is not.
            const QPoint Edge(ColLine(2), RowLine(0) - 5);
            Press(Edge);
            Move(Edge + QPoint(30, 0));
            Release(Edge + QPoint(30, 0));
            ASSERT_EQ(Grid->ColWidths(2), 150);
        }
        int Clicks = 0, DblClicks = 0;
        Grid->OnClick = [&](TObject*) { ++Clicks; };
        Grid->OnDblClick = [&](TObject*) { ++DblClicks; };
        DoubleClick(QPoint(ColLine(2), RowLine(0) - 5));
        if (Mode == rcAll) {
            for (int C = 1; C <= 3; ++C) EXPECT_EQ(Grid->ColWidths(C), Grid->DefaultColWidth());
        } else {
            EXPECT_EQ(Grid->ColWidths(1), 30);
            EXPECT_EQ(Grid->ColWidths(2), 120);
            EXPECT_EQ(Grid->ColWidths(3), 90);
        }
        EXPECT_EQ(DblClicks, 0);
        EXPECT_EQ(Clicks, 0);
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
    }
}

TEST_F(MouseMachine, DraggingARowEdgeSetsTheHeight) {
    const int Before = Grid->RowHeights(3);
    const QPoint Edge(5, RowLine(3));
    Press(Edge);
    ASSERT_EQ(Grid->MouseStatus(), msRowResize);
    Move(Edge + QPoint(0, 9));
    Release(Edge + QPoint(0, 9));
    EXPECT_EQ(Grid->RowHeights(3), Before + 9);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

TEST_F(MouseMachine, EscapeDuringAResizeKeepsTheWidth) {
    const int Before = Grid->ColWidths(2);
    const QPoint Edge(ColLine(2), RowLine(0) - 5);
    Press(Edge);
    Move(Edge + QPoint(25, 0));
    TypeKey(W, Qt::Key_Escape);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    Release(Edge + QPoint(25, 0));
    EXPECT_EQ(Grid->ColWidths(2), Before);
}

TEST_F(MouseMachine, HeadingReleasedOutsideRaisesUpButNoClick) {
    Grid->SetHeadingButton(hbCell); // the whole heading cell is a button
    std::vector<std::string> Seen;
    Grid->OnHeadingDown = [&](TObject*, int C) { Seen.push_back("down" + std::to_string(C)); };
    Grid->OnHeadingUp = [&](TObject*, int C) { Seen.push_back("up" + std::to_string(C)); };
    Grid->OnHeadingClick = [&](TObject*, int C) { Seen.push_back("click" + std::to_string(C)); };
    const QPoint H = CellMid(2, 0);
    Press(H);
    EXPECT_EQ(Grid->MouseStatus(), msHeadingDown);
    EXPECT_TRUE(Grid->HeadingPressed());
    Move(CellMid(2, 3));
    EXPECT_FALSE(Grid->HeadingPressed());
    Release(CellMid(2, 3));
    EXPECT_EQ(Seen, (std::vector<std::string>{"down2", "up2"}));
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->HeadingDownCol(), -1);

    // Back over it before the release: a click.
    Seen.clear();
    Press(H);
    Move(CellMid(2, 3));
    Move(H);
    EXPECT_TRUE(Grid->HeadingPressed());
    Release(H);
    EXPECT_EQ(Seen, (std::vector<std::string>{"down2", "up2", "click2"}));
}

TEST_F(MouseMachine, ClickOnACellRaisesClickAndClickCellWithBothPositions) {
    std::vector<std::tuple<int, int, int, int, TgxClickPosition, TgxClickPosition>> Cells;
    int Clicks = 0;
    Grid->OnClick = [&](TObject*) { ++Clicks; };
    Grid->OnClickCell = [&](TObject*, int DC, const Variant& DR, int UC, const Variant& UR,
                            TgxClickPosition DP, TgxClickPosition UP) {
        Cells.emplace_back(DC, DR.AsInteger(), UC, UR.AsInteger(), DP, UP);
    };
    Press(CellMid(2, 3));
    Release(CellMid(2, 3));
    EXPECT_EQ(Clicks, 1);
    ASSERT_EQ(Cells.size(), 1u);
    EXPECT_EQ(Cells[0], std::make_tuple(2, 3, 2, 3, cpCell, cpCell));
    EXPECT_EQ(Grid->MouseDownCol(), 2);
    EXPECT_EQ(Grid->MouseDownRow(), 3);
    EXPECT_EQ(Grid->MouseUpCol(), 2);
    EXPECT_EQ(Grid->MouseUpRow(), 3);

    // A double-click while browsing (no in-place control takes it) is
    // reported once, as a double-click of the cell.
    Grid->SetGridMode(gmBrowse);
    Cells.clear();
    int DblCells = 0, DblClicks = 0;
    Grid->OnDblClick = [&](TObject*) { ++DblClicks; };
    Grid->OnDblClickCell = [&](TObject*, int, const Variant&, TgxClickPosition P) {
        ++DblCells;
        EXPECT_EQ(P, cpCell);
    };
    DoubleClick(CellMid(3, 4));
    EXPECT_EQ(DblCells, 1);
    EXPECT_EQ(DblClicks, 1);
}

TEST_F(MouseMachine, RightPressMovesTheCurrentCellOnlyToAnUnselectedCell) {
    Grid->SetCurrentCell(1, 1);
    Press(CellMid(3, 5), Qt::RightButton);
    Release(CellMid(3, 5), Qt::RightButton);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 5);

    // Heading keeps the row, row bar keeps the column.
    Press(CellMid(2, 0), Qt::RightButton);
    Release(CellMid(2, 0), Qt::RightButton);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 5);
    Press(CellMid(0, 7), Qt::RightButton);
    Release(CellMid(0, 7), Qt::RightButton);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 7);

    // Onto a selected cell: the current cell stays.
    Grid->SetRowSelectMode(rsMulti);
    Press(CellMid(0, 9));
    Release(CellMid(0, 9));
    const int Col = Grid->Col(), Row = Grid->Row();
    ASSERT_TRUE(Grid->IsCellSelected(4, 9));
    Grid->SetCurrentCell(1, 2);
    Press(CellMid(4, 9), Qt::RightButton);
    Release(CellMid(4, 9), Qt::RightButton);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 2);
    (void)Col;
    (void)Row;
}

} // namespace

// A press on the current cell that shows its editor lands in the editor:
// the caret goes where the user clicked, the editor takes the focus and,
// while the button is held, the mouse.
namespace {

class MouseToControl : public ShownMouseFixture {
protected:
    void SetUp() override {
        ShowFocused(3, 3);
        Grid->SetStoreData(true);
        Grid->SetGridMode(gmEdit);
        Grid->SetAlwaysShowEditor(false);
        Grid->SetColWidths(1, 220);
        Grid->SetCellValue(1, 1, Variant(AnsiString(Text)));
        Grid->SetCol(1);
        Grid->SetRow(1);
        Grid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
            Downs.push_back(TPoint{X, Y});
        };
        QApplication::processEvents();
    }
    // A point on the text of the current cell, about a third into it.
    QPoint OnText() const {
        const TRect R = Grid->CellRect(1, 1);
        return QPoint(R.Left + 40, (R.Top + R.Bottom) / 2);
    }
    TgxGridControl* Editor() const {
        return Grid->GridControl() ? Grid->GridControl()->Control() : nullptr;
    }
    // Where a press straight on the shown editor at the same place puts
    // the caret (long enough after the last press to make no double click).
    int CaretOfDirectPress(QPoint GridPoint) {
        Ticks.Advance(5000);
        QWidget* E = Editor()->Widget();
        const QPoint P = E->mapFromGlobal(W->mapToGlobal(At(GridPoint)));
        SendMouse(E, QEvent::MouseButtonPress, P);
        SendMouse(E, QEvent::MouseButtonRelease, P);
        return Grid->GridControl()->GetSelStart();
    }

    ManualClock Ticks{0.0, 100000};
    ScopedClock UseTicks{Ticks};
    static constexpr const char* Text = "abcdefghijklmnopqrstuvwxyz";
    std::vector<TPoint> Downs;
};

TEST_F(MouseToControl, APressOnTheCurrentCellPutsTheCaretWhereItLanded) {
    struct Case {
        const char* Name;
        bool Double;
    };
    const Case Cases[] = {{"single press", false}, {"double click", true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->HideEditor();
        Downs.clear();
        ASSERT_FALSE(Grid->EditorShown());
        const QPoint P = OnText();
        if (C.Double) {
            DoubleClick(P);
        } else {
            Press(P);
            ASSERT_TRUE(Grid->EditorShown());
            ASSERT_NE(Editor(), nullptr);
            // The editor holds the mouse while the button is down.
            EXPECT_TRUE(Editor()->MouseCapture());
            EXPECT_FALSE(Grid->MouseCapture());
            Release(P);
        }
        ASSERT_TRUE(Grid->EditorShown());
        EXPECT_TRUE(Editor()->Focused());
        EXPECT_FALSE(Editor()->MouseCapture());
        const int Caret = Grid->GridControl()->GetSelStart();
        EXPECT_GT(Caret, 0);
        EXPECT_LT(Caret, static_cast<int>(std::string(Text).size()));
        EXPECT_EQ(Grid->GridControl()->GetSelLength(), 0);
        // The application hears of the press once, in the grid's coordinates.
        ASSERT_EQ(Downs.size(), 1u);
        EXPECT_EQ(Downs.front().X, P.x());
        EXPECT_EQ(Downs.front().Y, P.y());
        EXPECT_EQ(Caret, CaretOfDirectPress(P));
    }
}

// A press on the heading of the current column is no press in the editor:
// the application hears of it where it was.
TEST_F(MouseToControl, APressOnTheCurrentColumnsHeadingStaysTheGrids) {
    // Columns that cannot be selected take a heading press as one on the
    // column's cell in the current row.
    Grid->SetColSelectMode(csNone);
    Grid->SetColMoving(false);
    const QPoint P = CellMid(1, 0);
    Press(P);
    Release(P);
    ASSERT_EQ(Downs.size(), 1u);
    EXPECT_EQ(Downs.front().X, P.x());
    EXPECT_EQ(Downs.front().Y, P.y());
}

// A check box changes with the press that opens it, and only once.
TEST_F(MouseToControl, APressOnTheCurrentCheckBoxTogglesItOnce) {
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->SetCellValue(2, 1, Variant(false));
    Grid->SetCol(2);
    QApplication::processEvents();
    ASSERT_FALSE(Grid->EditorShown());
    const QPoint P = CellMid(2, 1);
    Press(P);
    Release(P);
    ASSERT_TRUE(Grid->EditorShown());
    EXPECT_TRUE(Grid->CurrentCell()->GetValue().AsBoolean());
}

} // namespace

// A left press on the current cell while its editor shows goes on to the
// editor: the caret lands where the mouse was pressed, the editor keeps the
// mouse until the release, and the application sees each press once.
namespace {

// Run with the editor always shown over the current cell and with the
// editor shown only once the current cell is clicked.
class MouseToEditor : public GridEditFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GridEditFixture::SetUp();
        Grid->SetAlwaysShowEditor(GetParam());
        Grid->SetDefaultColWidth(160);
        Grid->SetCellValue(1, 1, Variant(AnsiString("abcdefghijklmnop")));
        Grid->SetCellValue(1, 2, Variant(AnsiString("second row text")));
        GoTo(1, 1);
        W = Grid->Widget();
        Grid->OnMouseDown = [this](TObject*, TMouseButton, TShiftState S, int, int) {
            Events.push_back(S.Contains(ssDouble) ? "double down" : "down");
        };
        Grid->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
            Events.push_back("up");
        };
        QApplication::processEvents();
    }
    QPoint ToWidget(int X, int Y) const {
        const int F = Grid->WindowFrameWidth();
        return QPoint(X + F, Y + F);
    }
    // A point in a display cell, Fraction of the way across it.
    QPoint InCell(int DisplayCol, int DisplayRow, double Fraction) const {
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        return QPoint(R.Left + static_cast<int>((R.Right - R.Left) * Fraction),
                      (R.Top + R.Bottom) / 2);
    }
    // The mouse goes where the operator's would: a press to the window
    // under it (the editor when it covers the point), the moves and the
    // release after it to the window that took the press.
    void Mouse(QEvent::Type T, QPoint P, Qt::MouseButtons Held = Qt::NoButton) {
        const QPoint InGrid = ToWidget(P.x(), P.y());
        if (T == QEvent::MouseButtonPress || T == QEvent::MouseButtonDblClick) {
            QWidget* Under = W->childAt(InGrid);
            Pressed = Under ? Under : W;
        }
        QWidget* Target = Pressed ? Pressed : W;
        SendMouse(Target, T, Target->mapFrom(W, InGrid),
                  T == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Held);
        QApplication::processEvents();
    }
    TgxCustomGridControl* Ctl() const { return Grid->GridControl(); }
    bool EditorHasFocus() const {
        return Ctl() && Ctl()->Control() &&
               QApplication::focusWidget() == Ctl()->Control()->Widget();
    }

    QWidget* W = nullptr;
    QWidget* Pressed = nullptr;
    std::vector<std::string> Events;
};

// A single click at different places across the current cell.
TEST_P(MouseToEditor, ClickOnCurrentCellPutsTheCaretUnderTheMouse) {
    const int Len = 16;
    int Last = -1;
    for (double Fraction : {0.15, 0.3, 0.5, 0.95}) {
        SCOPED_TRACE(Fraction);
        Events.clear();
        const QPoint P = InCell(1, 1, Fraction);
        Mouse(QEvent::MouseButtonPress, P);
        EXPECT_TRUE(Ctl()->GetMouseCapture()) << "the editor holds the mouse until the release";
        Mouse(QEvent::MouseButtonRelease, P);
        EXPECT_FALSE(Ctl()->GetMouseCapture());
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
        EXPECT_TRUE(EditorHasFocus());
        EXPECT_EQ(Ctl()->GetSelLength(), 0);
        const int Caret = Ctl()->GetSelStart();
        EXPECT_GT(Caret, Last) << "the caret follows the mouse";
        EXPECT_LE(Caret, Len);
        Last = Caret;
        EXPECT_EQ(Events, (std::vector<std::string>{"down", "up"}));
        EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
        EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
        EXPECT_EQ(EditorText(), "abcdefghijklmnop");
    }
    EXPECT_EQ(Last, Len);
}

// Pressing and dragging inside the current cell selects text in the editor.
TEST_P(MouseToEditor, DragOnCurrentCellSelectsTextInTheEditor) {
    const QPoint From = InCell(1, 1, 0.1);
    const QPoint To = InCell(1, 1, 0.95);
    Mouse(QEvent::MouseButtonPress, From);
    const int Anchor = Ctl()->GetSelStart();
    Mouse(QEvent::MouseMove, InCell(1, 1, 0.5), Qt::LeftButton);
    Mouse(QEvent::MouseMove, To, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, To);
    EXPECT_EQ(Ctl()->GetSelStart(), Anchor);
    EXPECT_EQ(Ctl()->GetSelStart() + Ctl()->GetSelLength(), 16);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1) << "the drag stays in the editor";
    EXPECT_EQ(EditorText(), "abcdefghijklmnop");
}

// A click on another cell moves there and selects the whole text.
TEST_P(MouseToEditor, ClickOnAnotherCellSelectsItsWholeText) {
    const QPoint P = InCell(1, 2, 0.5);
    Mouse(QEvent::MouseButtonPress, P);
    Mouse(QEvent::MouseButtonRelease, P);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    ASSERT_TRUE(Ctl());
    EXPECT_EQ(Ctl()->GetVisible(), GetParam()) << "a hidden editor waits for a click on its cell";
    if (GetParam()) {
        EXPECT_EQ(EditorText(), "second row text");
        EXPECT_EQ(Ctl()->GetSelStart(), 0);
        EXPECT_EQ(Ctl()->GetSelLength(), 15);
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(Ctl()->GetMouseCapture());
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

// A double click on the current cell reaches the editor as a double click
// and leaves no capture behind.
TEST_P(MouseToEditor, DoubleClickOnCurrentCellGoesToTheEditor) {
    int Dbl = 0;
    Grid->OnDblClick = [&](TObject*) { ++Dbl; };
    const QPoint P = InCell(1, 1, 0.5);
    Mouse(QEvent::MouseButtonPress, P);
    Mouse(QEvent::MouseButtonRelease, P);
    Mouse(QEvent::MouseButtonDblClick, P);
    Mouse(QEvent::MouseButtonRelease, P);
    EXPECT_FALSE(Ctl()->GetMouseCapture());
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_TRUE(EditorHasFocus());
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
    EXPECT_EQ(EditorText(), "abcdefghijklmnop");
    EXPECT_EQ(Dbl, 1);
    // Each press and release is seen once by the application.
    EXPECT_EQ(Events.size(), 4u) << ::testing::PrintToString(Events);
}

// A double click that reaches the grid itself while the editor shows on the
// current cell (the editor does not cover the whole cell) is handed to the
// editor as a plain press that the application does not hear again; the
// editor then holds the mouse, so the release and its click are the
// editor's, and no capture is left behind.
TEST_P(MouseToEditor, DoubleClickReachingTheGridGoesToTheEditor) {
    int Clicks = 0;
    Grid->OnClick = [&](TObject*) { ++Clicks; };
    const QPoint P = InCell(1, 1, 0.5);
    Mouse(QEvent::MouseButtonPress, P);
    Mouse(QEvent::MouseButtonRelease, P);
    ASSERT_TRUE(Ctl()->GetVisible());
    const int Caret = Ctl()->GetSelStart();
    Clicks = 0;
    Events.clear();
    Pressed = W;
    SendMouse(W, QEvent::MouseButtonDblClick, ToWidget(P.x(), P.y()));
    QApplication::processEvents();
    Mouse(QEvent::MouseButtonRelease, P);
    EXPECT_EQ(Clicks, 1) << "the editor's click, not a second one of the grid";
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_TRUE(EditorHasFocus());
    EXPECT_EQ(Grid->GetCurrentDataRow(), 1);
    EXPECT_EQ(EditorText(), "abcdefghijklmnop");
    EXPECT_EQ(Ctl()->GetSelStart(), Caret) << "the caret stays where both presses landed";
    EXPECT_EQ(Events, std::vector<std::string>{"up"})
        << "the press handed on for a double click is not reported as a new press";
}

// A click on the current cell while another control has the keyboard
// brings the keyboard back to the cell's editor, the caret under the mouse.
TEST_P(MouseToEditor, ClickFromAnotherControlFocusesTheEditorAtTheMouse) {
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(450, 10, 100, 24);
    Other->SetFocus();
    QApplication::processEvents();
    ASSERT_FALSE(EditorHasFocus());
    const QPoint P = InCell(1, 1, 0.5);
    Mouse(QEvent::MouseButtonPress, P);
    Mouse(QEvent::MouseButtonRelease, P);
    ASSERT_TRUE(Ctl()->GetVisible());
    EXPECT_TRUE(EditorHasFocus());
    EXPECT_EQ(Ctl()->GetSelLength(), 0) << "the caret, not a selection";
    EXPECT_GT(Ctl()->GetSelStart(), 0);
    EXPECT_LT(Ctl()->GetSelStart(), 16);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "up"}));
}

// A right press on the current cell is the grid's: it neither opens a
// hidden editor nor moves the caret of a shown one.
TEST_P(MouseToEditor, RightPressOnCurrentCellStaysWithTheGrid) {
    const bool WasShown = Ctl()->GetVisible();
    const int Caret = Ctl()->GetSelStart();
    const int Sel = Ctl()->GetSelLength();
    const QPoint P = ToWidget(InCell(1, 1, 0.5).x(), InCell(1, 1, 0.5).y());
    SendMouse(W, QEvent::MouseButtonPress, P, Qt::RightButton);
    SendMouse(W, QEvent::MouseButtonRelease, P, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_EQ(Ctl()->GetVisible(), WasShown);
    EXPECT_EQ(Ctl()->GetSelStart(), Caret);
    EXPECT_EQ(Ctl()->GetSelLength(), Sel);
    EXPECT_EQ(Events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

INSTANTIATE_TEST_SUITE_P(EditorShown, MouseToEditor, ::testing::Bool(),
                         [](const auto& I) { return I.param ? "Always" : "OnClick"; });

// A press that takes the focus to the grid runs the focus handlers of the
// control it leaves and of the grid: one that fails is shown once, never
// dropped, and the press leaves the mouse free.
class FocusByPress : public ShownMouseFixture {};

TEST_F(FocusByPress, AFailingFocusHandlerIsShown) {
    const std::vector<std::pair<const char*, bool>> Cases = {
        {"the edit's OnExit", false},
        {"the grid's OnEnter", true},
    };
    std::vector<AnsiString> Shown;
    Application->OnException = [&Shown](TObject*, const Exception& E) { Shown.push_back(E.Message); };
    for (const auto& [Name, OnGrid] : Cases) {
        ShowFocused(4, 6);
        auto* Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(420, 10, 100, 24);
        Edit->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(Edit->Focused()) << Name;
        if (OnGrid)
            Grid->OnEnter = [](TObject*) { throw Exception("focus handler failed"); };
        else
            Edit->OnExit = [](TObject*) { throw Exception("focus handler failed"); };
        Shown.clear();
        Press(CellMid(2, 3));
        Release(CellMid(2, 3));
        QApplication::processEvents();
        EXPECT_EQ(Shown, std::vector<AnsiString>{"focus handler failed"}) << Name;
        EXPECT_EQ(GetCaptureControl(), nullptr) << Name;
        EXPECT_EQ(Grid->MouseStatus(), msNormal) << Name;
        Edit->OnExit = nullptr;
        Grid->OnEnter = nullptr;
        delete Form;
        Form = nullptr;
    }
    Application->OnException = nullptr;
}

} // namespace
