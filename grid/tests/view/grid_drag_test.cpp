// Dragging with the left button held, by real mouse events on a shown
// grid: row, column and range selections that follow the mouse, moving
// selected columns and rows, cancelled drags, and the grid scrolling by
// itself while the mouse is held outside it (on a clock the test drives).
#include "ShownMouseFixture.h"
#include "grid/model/Columns.h"

#include "platform/rtl/Clock.h"

#include <QApplication>
#include <QWidget>

#include <vector>

using namespace grid;

namespace {

// A clock that moves on by a step every time it is read, as time passes
// while a loop waits; the test reads where it stands without moving it.
class SteppingClock : public IClock {
public:
    explicit SteppingClock(std::uint32_t Step) : FStep(Step) {}
    TDateTime Now() override { return 0.0; }
    std::uint32_t TickCount() override { return FTicks += FStep; }
    std::uint32_t Ticks() const { return FTicks; }

private:
    std::uint32_t FStep;
    std::uint32_t FTicks = 1000;
};

class GridDrag : public ShownMouseFixture {
protected:
    void Show(int Cols, int Rows) { ShowFocused(Cols, Rows); }
    std::vector<int> SelectedRows() const {
        std::vector<int> Rows;
        for (int R = 1; R <= Grid->GetGridRowCount(); ++R)
            if (Grid->GetRowSelected(R)) Rows.push_back(R);
        return Rows;
    }
    std::vector<int> SelectedCols() {
        std::vector<int> Cols;
        for (int C = 1; C <= Grid->GetGridColCount(); ++C)
            if (Grid->ColSelection().GetSelected(C)) Cols.push_back(C);
        return Cols;
    }
    static std::vector<int> Span(int From, int To) {
        std::vector<int> V;
        for (int I = From; I <= To; ++I) V.push_back(I);
        return V;
    }
};

// A row drag selects from the anchor row to the row under the mouse,
// following the mouse both ways and across the anchor.
TEST_F(GridDrag, RowDragFollowsTheMouseBothWays) {
    Show(3, 10);
    Press(CellMid(0, 4));
    Move(CellMid(0, 7));
    EXPECT_EQ(SelectedRows(), Span(4, 7));
    Move(CellMid(0, 5));
    EXPECT_EQ(SelectedRows(), Span(4, 5));
    Move(CellMid(0, 2));
    EXPECT_EQ(SelectedRows(), Span(2, 4));
    Release(CellMid(0, 2));
    EXPECT_EQ(SelectedRows(), Span(2, 4));
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
}

// With one selected row at a time the selection and the current row follow
// the mouse.
TEST_F(GridDrag, SingleRowDragMovesTheSelectedRow) {
    Show(3, 10);
    Grid->SetRowSelectMode(rsSingle);
    Press(CellMid(0, 3));
    Move(CellMid(0, 6));
    Release(CellMid(0, 6));
    EXPECT_EQ(SelectedRows(), std::vector<int>{6});
    EXPECT_EQ(Grid->GetCurrentDataRow(), 6);
}

// A column drag selects the columns from the anchor to the mouse.
TEST_F(GridDrag, ColumnDragFollowsTheMouse) {
    Show(5, 4);
    Press(CellMid(2, 0));
    Move(CellMid(4, 0));
    EXPECT_EQ(SelectedCols(), Span(2, 4));
    Move(CellMid(1, 0));
    EXPECT_EQ(SelectedCols(), Span(1, 2));
    Release(CellMid(1, 0));
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
}

// A cancelled row drag takes back what the drag added.
TEST_F(GridDrag, CancelledRowDragTakesTheDragBack) {
    Show(3, 10);
    Press(CellMid(0, 3));
    Move(CellMid(0, 7));
    Grid->CancelMouseAction();
    Release(CellMid(0, 7));
    for (int Row = 4; Row <= 7; ++Row) EXPECT_FALSE(Grid->GetRowSelected(Row)) << Row;
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

// Selected columns dragged by their heading move to where they are let go;
// let go inside themselves, nothing moves.
TEST_F(GridDrag, MovingSelectedColumns) {
    Show(5, 4);
    Press(CellMid(1, 0));
    Move(CellMid(2, 0));
    Release(CellMid(2, 0));
    ASSERT_EQ(SelectedCols(), Span(1, 2));
    int Moved = 0;
    Grid->OnColMoved = [&](TObject*, int, int, bool) { ++Moved; };
    // Inside itself: nothing changes.
    Press(CellMid(1, 0));
    EXPECT_EQ(Grid->MouseStatus(), msColMove);
    Move(CellMid(2, 0));
    Release(CellMid(2, 0));
    EXPECT_EQ(Moved, 0);
    EXPECT_EQ(Grid->GetDataCol(1), 1);
    EXPECT_EQ(Grid->GetDataCol(2), 2);
    // To column 4: data columns 1 and 2 now stand after data column 3.
    Press(CellMid(1, 0));
    Move(CellMid(4, 0));
    Release(CellMid(4, 0));
    EXPECT_EQ(Moved, 1);
    EXPECT_EQ(Grid->GetDataCol(1), 3);
    EXPECT_NE(Grid->GetDisplayCol(1), 1);
    EXPECT_EQ(Grid->GetDisplayCol(1) + 1, Grid->GetDisplayCol(2));
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

// Selected rows dragged by their row bar move; the current cell stays on
// its data row.
TEST_F(GridDrag, MovingSelectedRowsKeepsTheCurrentDataRow) {
    Show(3, 8);
    Press(CellMid(0, 2));
    Move(CellMid(0, 3));
    Release(CellMid(0, 3));
    ASSERT_EQ(SelectedRows(), Span(2, 3));
    const int CurrentData = Grid->GetCurrentDataRow();
    int Moved = 0;
    Grid->OnRowMoved = [&](TObject*, int, int, bool) { ++Moved; };
    Press(CellMid(0, 2));
    EXPECT_EQ(Grid->MouseStatus(), msRowMove);
    Move(CellMid(0, 6));
    Release(CellMid(0, 6));
    EXPECT_EQ(Moved, 1);
    EXPECT_NE(Grid->GetDisplayRow(2), 2);
    EXPECT_EQ(Grid->GetDisplayRow(2) + 1, Grid->GetDisplayRow(3));
    EXPECT_EQ(Grid->GetCurrentDataRow(), CurrentData);
}

// Held below the grid in a row drag at high speed, the grid scrolls to its
// last row and the selection runs to it.
TEST_F(GridDrag, RowDragHeldBelowScrollsToTheEnd) {
    Show(3, 60);
    Grid->SetScrollSpeed(spHigh);
    Press(CellMid(0, 3));
    Move(QPoint(5, Grid->ClientHeight() + 20));
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(SelectedRows(), Span(3, 60));
    Release(QPoint(5, Grid->ClientHeight() + 20));
    EXPECT_EQ(SelectedRows(), Span(3, 60));
}

// At low speed the grid scrolls one row per 200 ms, extending the
// selection by that row each time.
TEST_F(GridDrag, RowDragAtLowSpeedScrollsARowPerStep) {
    Show(3, 40);
    Grid->SetScrollSpeed(spLow);
    SteppingClock Steps(10);
    ScopedClock Use(Steps);
    std::vector<std::pair<std::uint32_t, int>> Scrolls; // tick, last selected row
    Grid->OnTopLeftChanged = [&](TObject*, int, int, int, int, bool) {
        Scrolls.emplace_back(Steps.Ticks(), SelectedRows().back());
    };
    Press(CellMid(0, 3));
    Move(QPoint(5, Grid->ClientHeight() + 4));
    Release(QPoint(5, Grid->ClientHeight() + 4));
    ASSERT_GE(Scrolls.size(), 3u);
    for (std::size_t I = 1; I < Scrolls.size(); ++I) {
        const std::uint32_t Gap = Scrolls[I].first - Scrolls[I - 1].first;
        EXPECT_GE(Gap, 200u) << I;
        EXPECT_LT(Gap, 260u) << I;
        EXPECT_EQ(Scrolls[I].second, Scrolls[I - 1].second + 1) << I;
    }
}

// A range that began in a fixed column does not scroll left.
TEST_F(GridDrag, RangeFromAFixedColumnDoesNotScrollLeft) {
    Show(12, 6);
    Grid->SetScrollSpeed(spHigh);
    Grid->SetFixedColCount(1);
    Grid->SetLeftCol(Grid->FixedCols() + 3);
    const int Left = Grid->LeftCol();
    const TRect Fixed = Grid->CellRect(1, 2);
    Press(QPoint(Fixed.Left + 1, (Fixed.Top + Fixed.Bottom) / 2));
    ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
    Move(QPoint(Fixed.Left + 1, CellMid(1, 4).y()));
    Move(QPoint(Grid->FixedWidth() - 2, CellMid(1, 4).y()));
    EXPECT_EQ(Grid->LeftCol(), Left);
    Release(QPoint(Grid->FixedWidth() - 2, CellMid(1, 4).y()));
}

} // namespace

#include <QMouseEvent>

#include <functional>

namespace {

// A clock that runs an action once, when it has been read a given number
// of times: the user does something while the grid waits.
class ActingClock : public IClock {
public:
    ActingClock(int Reads, std::function<void()> Action) : FReads(Reads), FAction(std::move(Action)) {}
    TDateTime Now() override { return 0.0; }
    std::uint32_t TickCount() override {
        if (--FReads == 0) FAction();
        return FTicks += 10;
    }

private:
    int FReads;
    std::function<void()> FAction;
    std::uint32_t FTicks = 1000;
};

// Moving the mouse while the grid scrolls by itself ends the scrolling at
// once; the move is then handled as any other.
TEST_F(GridDrag, MouseMovedDuringAutoScrollEndsIt) {
    Show(3, 60);
    Grid->SetScrollSpeed(spLow);
    const QPoint Back = CellMid(0, 6);
    ActingClock Acts(100, [&] {
        const QPoint P = At(Back);
        QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseMove, QPointF(P),
                                                       QPointF(W->mapToGlobal(P)), Qt::NoButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    });
    ScopedClock Use(Acts);
    Press(CellMid(0, 3));
    Move(QPoint(5, Grid->ClientHeight() + 4));
    const int Top = Grid->TopRow();
    EXPECT_GT(Top, 1);
    EXPECT_LT(Top, Grid->GetMaxTopRow());
    QApplication::processEvents();
    EXPECT_EQ(Grid->TopRow(), Top);
    // The selection now runs to the row under the mouse where it went.
    int C = -1;
    int R = -1;
    Grid->CellFromXY(Back.x(), Back.y(), C, R);
    EXPECT_EQ(SelectedRows().back(), Grid->GetDataRow(R));
    Release(Back);
}

// A column drag held right of the grid scrolls to the last column.
TEST_F(GridDrag, ColumnDragHeldRightScrollsToTheLastColumn) {
    Show(20, 4);
    Grid->SetScrollSpeed(spHigh);
    Press(CellMid(2, 0));
    Move(QPoint(Grid->ClientWidth() + 10, CellMid(2, 0).y()));
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
    Release(QPoint(Grid->ClientWidth() + 10, CellMid(2, 0).y()));
    EXPECT_EQ(SelectedCols(), Span(2, 20));
}

// A range held past a corner of the data area scrolls both ways at once
// and runs to that corner.
TEST_F(GridDrag, RangeHeldPastACornerRunsToIt) {
    for (const bool BelowRight : {true, false}) {
        Show(20, 60);
        Grid->SetScrollSpeed(spHigh);
        if (!BelowRight) Grid->SetTopLeft(12, 40);
        const int AnchorCol = Grid->LeftCol() + 1;
        const int AnchorRow = Grid->TopRow() + 2;
        const TRect Cell = Grid->CellRect(AnchorCol, AnchorRow);
        Press(QPoint(Cell.Left + 1, (Cell.Top + Cell.Bottom) / 2));
        ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
        const QPoint Out = BelowRight
                               ? QPoint(Grid->ClientWidth() + 10, Grid->ClientHeight() + 10)
                               : QPoint(Grid->FixedWidth() - 3, Grid->FixedHeight() - 3);
        Move(Out);
        Release(Out);
        EXPECT_EQ(Grid->LeftCol(), BelowRight ? Grid->GetMaxLeftCol() : Grid->FixedCols())
            << BelowRight;
        EXPECT_EQ(Grid->TopRow(), BelowRight ? Grid->GetMaxTopRow() : Grid->FixedRows())
            << BelowRight;
        const TRect Range = Grid->SelectedRange();
        EXPECT_EQ(std::make_tuple(Range.Left, Range.Top, Range.Right, Range.Bottom),
                  BelowRight ? std::make_tuple(AnchorCol, AnchorRow, 20, 60)
                             : std::make_tuple(1, 1, AnchorCol, AnchorRow))
            << BelowRight;
        delete Form;
        Form = nullptr;
    }
}

// A row move held below the grid carries the rows to the end.
TEST_F(GridDrag, RowMoveHeldBelowCarriesTheRowsToTheEnd) {
    Show(3, 60);
    Grid->SetScrollSpeed(spHigh);
    Press(CellMid(0, 2));
    Release(CellMid(0, 2));
    ASSERT_EQ(SelectedRows(), std::vector<int>{2});
    Press(CellMid(0, 2));
    ASSERT_EQ(Grid->MouseStatus(), msRowMove);
    const QPoint Out(5, Grid->ClientHeight() + 10);
    Move(Out);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    Release(Out);
    EXPECT_GE(Grid->GetDisplayRow(2), 59);
}

// With the scroll hold set (a list that just dropped down), a move outside
// scrolls nothing; the first move back inside lets it go.
TEST_F(GridDrag, ScrollHoldKeepsTheGridStillUntilTheMouseComesBack) {
    Show(3, 60);
    Grid->SetScrollSpeed(spHigh);
    Press(CellMid(0, 3));
    Grid->SetScrollHold(true);
    Move(QPoint(5, Grid->ClientHeight() + 10));
    EXPECT_EQ(Grid->TopRow(), 1);
    Move(CellMid(0, 5));
    Move(QPoint(5, Grid->ClientHeight() + 10));
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    Release(QPoint(5, Grid->ClientHeight() + 10));
}

// Rows resized all together keep the resized row where it was on screen.
TEST_F(GridDrag, ResizingAllRowsKeepsTheResizedRowInPlace) {
    Show(3, 60);
    Grid->SetTopRow(10);
    const int Row = 15;
    const int Before = Grid->CalcRowOffset(Row);
    const int Edge = Grid->CellRect(0, Row).Bottom;
    Press(QPoint(5, Edge));
    ASSERT_EQ(Grid->MouseStatus(), msRowResize);
    Move(QPoint(5, Edge + 8));
    Release(QPoint(5, Edge + 8));
    const int After = Grid->CalcRowOffset(Row);
    ASSERT_GE(After, 0);
    EXPECT_LE(std::abs(After - Before), Grid->RowHeights(Row) / 2 + 1);
    EXPECT_GT(Grid->TopRow(), 10);
}

} // namespace

#include <QKeyEvent>

namespace {

// Escape pressed while the grid scrolls by itself ends the scrolling; the
// key itself is still handled afterwards.
TEST_F(GridDrag, EscapeEndsAutoScrollAndIsStillHandled) {
    Show(3, 60);
    Grid->SetScrollSpeed(spLow);
    std::vector<Word> Keys;
    Grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { Keys.push_back(Key); };
    ActingClock Acts(100, [&] {
        QCoreApplication::postEvent(W, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                     Qt::NoModifier));
    });
    ScopedClock Use(Acts);
    Press(CellMid(0, 3));
    Move(QPoint(5, Grid->ClientHeight() + 4));
    const int Top = Grid->TopRow();
    EXPECT_GT(Top, 1);
    EXPECT_LT(Top, Grid->GetMaxTopRow());
    EXPECT_TRUE(Keys.empty());
    QApplication::processEvents();
    EXPECT_EQ(Keys, std::vector<Word>{VK_ESCAPE});
    Release(QPoint(5, Grid->ClientHeight() + 4));
}

// A column dropped right of the last column's left edge goes after it, and
// becomes the current column; the moved columns stay selected.
TEST_F(GridDrag, ColumnDroppedPastTheLastGoesAfterIt) {
    Show(5, 4);
    Press(CellMid(1, 0));
    Release(CellMid(1, 0));
    Press(CellMid(1, 0));
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    const TRect Last = Grid->CellRect(5, 0);
    const QPoint Drop(Last.Right - 5, (Last.Top + Last.Bottom) / 2);
    Move(Drop);
    Release(Drop);
    EXPECT_EQ(Grid->GetDisplayCol(1), 5);
    EXPECT_EQ(Grid->GetDataCol(1), 2);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
}

// A cancelled range drag leaves no range behind.
TEST_F(GridDrag, CancelledRangeDragLeavesNoRange) {
    Show(5, 8);
    const TRect Cell = Grid->CellRect(2, 2);
    Press(QPoint(Cell.Left + 1, (Cell.Top + Cell.Bottom) / 2));
    Move(CellMid(4, 5));
    ASSERT_EQ(Grid->GridStatus(), grCellSelect);
    Grid->CancelMouseAction();
    Release(CellMid(4, 5));
    const TRect Range = Grid->SelectedRange();
    EXPECT_EQ(std::make_tuple(Range.Left, Range.Top, Range.Right, Range.Bottom),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// A finished row drag reports the selection change once, as the user's.
TEST_F(GridDrag, FinishedRowDragReportsTheSelectionOnce) {
    Show(3, 10);
    Press(CellMid(0, 2));
    std::vector<std::pair<TgxSelectType, bool>> Reports;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType T, bool ByUser) {
        Reports.emplace_back(T, ByUser);
    };
    Move(CellMid(0, 4));
    Move(CellMid(0, 6));
    Reports.clear();
    Release(CellMid(0, 6));
    EXPECT_EQ(Reports, (std::vector<std::pair<TgxSelectType, bool>>{{stRowSelect, true}}));
}

} // namespace

namespace {

// With one selected row at a time, a drag held below the grid carries the
// current row down with the scrolling, one row per step, to the last row.
TEST_F(GridDrag, SingleRowDragHeldBelowCarriesTheCurrentRow) {
    Show(3, 50);
    Grid->SetRowSelectMode(rsSingle);
    Grid->SetScrollSpeed(spHigh);
    Press(CellMid(0, 3));
    const QPoint Out(5, Grid->ClientHeight() + 10);
    Move(Out);
    Release(Out);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(Grid->GetCurrentDataRow(), 50);
    EXPECT_EQ(SelectedRows(), std::vector<int>{50});
}

// A column move held right of the grid carries the column to the end.
TEST_F(GridDrag, ColumnMoveHeldRightCarriesTheColumnToTheEnd) {
    Show(20, 4);
    Grid->SetScrollSpeed(spHigh);
    Press(CellMid(2, 0));
    Release(CellMid(2, 0));
    Press(CellMid(2, 0));
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    const QPoint Out(Grid->ClientWidth() + 10, CellMid(2, 0).y());
    Move(Out);
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
    Release(Out);
    EXPECT_GE(Grid->GetDisplayCol(2), 19);
}

// Columns resized all together keep the resized column where it was.
TEST_F(GridDrag, ResizingAllColumnsKeepsTheResizedColumnInPlace) {
    Show(30, 4);
    Grid->SetResizeCols(rcAll);
    Grid->SetLeftCol(8);
    const int Col = 10;
    const int Before = Grid->CalcColOffset(Col);
    ASSERT_GE(Before, 0);
    const TRect Head = Grid->CellRect(Col, 0);
    Press(QPoint(Head.Right, (Head.Top + Head.Bottom) / 2));
    ASSERT_EQ(Grid->MouseStatus(), msColResize);
    Move(QPoint(Head.Right + 30, (Head.Top + Head.Bottom) / 2));
    Release(QPoint(Head.Right + 30, (Head.Top + Head.Bottom) / 2));
    EXPECT_EQ(Grid->ColWidths(3), Grid->ColWidths(Col));
    const int After = Grid->CalcColOffset(Col);
    ASSERT_GE(After, 0);
    EXPECT_LE(std::abs(After - Before), Grid->ColWidths(Col) / 2 + 1);
}

} // namespace

namespace {

// Frozen rows that may not be selected stop a row drag at the first row
// that may.
TEST_F(GridDrag, RowDragStopsAtTheFirstSelectableRow) {
    Show(3, 10);
    Grid->SetFixedRowCount(2);
    Grid->SetSelectFixed(false);
    Press(CellMid(0, 5));
    Move(CellMid(0, 1));
    Release(CellMid(0, 1));
    const int First = Grid->FixedRows();
    std::vector<int> Expected;
    for (int D = First; D <= 5; ++D) Expected.push_back(Grid->GetDataRow(D));
    EXPECT_EQ(SelectedRows(), Expected);
}

} // namespace

namespace {

// A move of one pixel further out ends one scrolling loop; the move then
// starts the next, which goes on to the end.
TEST_F(GridDrag, OnePixelMoveEndsTheLoopAndTheNextMoveGoesOn) {
    Show(3, 60);
    Grid->SetScrollSpeed(spLow);
    const QPoint Out(5, Grid->ClientHeight() + 4);
    const QPoint Further = Out + QPoint(0, 1);
    ActingClock Acts(100, [&] {
        const QPoint P = At(Further);
        QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseMove, QPointF(P),
                                                       QPointF(W->mapToGlobal(P)), Qt::NoButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    });
    ScopedClock Use(Acts);
    Press(CellMid(0, 3));
    Move(Out);
    EXPECT_LT(Grid->TopRow(), Grid->GetMaxTopRow());
    QApplication::processEvents();
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(SelectedRows().back(), 60);
    Release(Further);
}

} // namespace

// Dragging with the left button held on a shown grid: row, column and range
// selection by drag, moving columns, and the auto-scroll while the mouse is
// held still outside the data area (run on a clock that moves on by itself,
// never on real time).
namespace {

// A tick count that moves on with every reading, as a busy wait would see
// real time pass; once At milliseconds have gone by, Then runs once.
class TriggeringClock : public IClock {
public:
    TDateTime Now() override { return 0.0; }
    std::uint32_t TickCount() override {
        Ticks += 10;
        if (Then && Ticks >= At) {
            auto F = std::move(Then);
            Then = nullptr;
            F();
        }
        return Ticks;
    }
    std::uint32_t Ticks = 1000;
    std::uint32_t At = 0;
    std::function<void()> Then;
};

class DragScroll : public ShownMouseFixture {
protected:
    void SetUp() override { ShowFocused(12, 40); }
    std::vector<int> SelectedRows() const {
        std::vector<int> R;
        for (int Row = 1; Row < Grid->RowCount(); ++Row)
            if (Grid->IsCellSelected(1, Row)) R.push_back(Row);
        return R;
    }
    static std::vector<int> Span(int From, int To) {
        std::vector<int> R;
        for (int I = From; I <= To; ++I) R.push_back(I);
        return R;
    }
    // A mouse move queued for the grid, as the window system would deliver
    // it when the hand moves again.
    void QueueMove(QPoint P) {
        const QPoint A = At(P);
        QCoreApplication::postEvent(W, new QMouseEvent(QEvent::MouseMove, QPointF(A),
                                                       QPointF(W->mapToGlobal(A)), Qt::NoButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    }
    int RowBarX() const { return 4; }
};

TEST_F(DragScroll, RowDragGrowsShrinksAndCrossesTheAnchor) {
    Grid->SetRowSelectMode(rsMulti);
    struct Case {
        std::vector<int> Path;
        std::vector<int> Expected;
    } const Cases[] = {
        {{8}, Span(5, 8)},
        {{8, 6}, Span(5, 6)},
        {{8, 3}, Span(3, 5)},
        {{3, 7}, Span(5, 7)},
        {{5}, Span(5, 5)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(::testing::PrintToString(C.Path));
        Press(CellMid(1, 1)); // back to no selection
        Release(CellMid(1, 1));
        Press(QPoint(RowBarX(), CellMid(1, 5).y()));
        ASSERT_EQ(Grid->MouseStatus(), msRowSelect);
        for (int R : C.Path) Move(QPoint(RowBarX(), CellMid(1, R).y()));
        EXPECT_EQ(SelectedRows(), C.Expected);
        Release(QPoint(RowBarX(), CellMid(1, C.Path.back()).y()));
        EXPECT_EQ(SelectedRows(), C.Expected);
        EXPECT_EQ(Grid->MouseStatus(), msNormal);
        EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    }
}

TEST_F(DragScroll, SingleRowDragLetsTheSelectedRowFollowTheMouse) {
    Grid->SetRowSelectMode(rsSingle);
    Press(QPoint(RowBarX(), CellMid(1, 4).y()));
    Move(QPoint(RowBarX(), CellMid(1, 7).y()));
    EXPECT_EQ(SelectedRows(), std::vector<int>{7});
    EXPECT_EQ(Grid->Row(), 7);
    Move(QPoint(RowBarX(), CellMid(1, 2).y()));
    Release(QPoint(RowBarX(), CellMid(1, 2).y()));
    EXPECT_EQ(SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(Grid->Row(), 2);
}

TEST_F(DragScroll, EscapeUndoesARowDrag) {
    Grid->SetRowSelectMode(rsMulti);
    Press(QPoint(RowBarX(), CellMid(1, 3).y()));
    Move(QPoint(RowBarX(), CellMid(1, 7).y()));
    TypeKey(W, Qt::Key_Escape);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
    Release(QPoint(RowBarX(), CellMid(1, 7).y()));
    for (int R = 4; R <= 7; ++R) EXPECT_FALSE(Grid->IsCellSelected(1, R)) << R;
}

TEST_F(DragScroll, RangeDragSelectsTheBlockFromTheAnchor) {
    Grid->SetCellSelectMode(cmRange);
    const TRect R = Grid->CellRect(2, 3);
    Press(QPoint(R.Left + 1, CellMid(2, 3).y()));
    ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
    Move(CellMid(4, 6));
    Move(CellMid(3, 5));
    Release(CellMid(3, 5));
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    for (int C = 1; C <= 5; ++C)
        for (int Row = 2; Row <= 7; ++Row)
            EXPECT_EQ(Grid->IsCellSelected(C, Row), C >= 2 && C <= 3 && Row >= 3 && Row <= 5)
                << C << "," << Row;
}

TEST_F(DragScroll, HeldStillBelowTheGridScrollsOneRowPerSlowStep) {
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetScrollSpeed(spLow);
    TriggeringClock Ticks;
    ScopedClock Guard(Ticks);
    Press(QPoint(RowBarX(), CellMid(1, 2).y()));
    const int Top = Grid->TopRow();
    const QPoint Below(RowBarX(), Grid->ClientHeight() + 4);
    // After a little over a second the hand moves again.
    Ticks.At = Ticks.Ticks + 1090;
    Ticks.Then = [&] { QueueMove(QPoint(RowBarX(), CellMid(1, 3).y())); };
    Move(Below);
    EXPECT_EQ(Grid->TopRow(), Top + 5);
    // The selection runs from the anchor to the last row on screen.
    const int Last = SelectedRows().back();
    EXPECT_EQ(SelectedRows(), Span(2, Last));
    EXPECT_GE(Last, Grid->TopRow() + Grid->VisibleRowCount() - 1);
    EXPECT_FALSE(Grid->IsCellSelected(1, Last + 1));
    QApplication::processEvents();
    Release(QPoint(RowBarX(), CellMid(1, 3).y()));
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

TEST_F(DragScroll, FastAutoScrollStopsAtTheLastRow) {
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetScrollSpeed(spHigh);
    TriggeringClock Ticks;
    ScopedClock Guard(Ticks);
    Press(QPoint(RowBarX(), CellMid(1, 2).y()));
    Move(QPoint(RowBarX(), Grid->ClientHeight() + 40));
    EXPECT_EQ(SelectedRows(), Span(2, Grid->RowCount() - 1));
    Release(QPoint(RowBarX(), Grid->ClientHeight() + 40));
    EXPECT_EQ(SelectedRows(), Span(2, Grid->RowCount() - 1));
    // The last row is fully in view.
    const TRect Last = Grid->CellRect(1, Grid->RowCount() - 1);
    EXPECT_GT(Last.Bottom, Last.Top);
    EXPECT_LE(Last.Bottom, Grid->ClientHeight());
}

TEST_F(DragScroll, RangeDragRightOfTheGridScrollsColumnsAndExtendsTheBlock) {
    Grid->SetCellSelectMode(cmRange);
    Grid->SetScrollSpeed(spHigh);
    TriggeringClock Ticks;
    ScopedClock Guard(Ticks);
    const TRect R = Grid->CellRect(1, 2);
    Press(QPoint(R.Left + 1, CellMid(1, 2).y()));
    Move(QPoint(Grid->ClientWidth() + 30, CellMid(1, 4).y()));
    EXPECT_GT(Grid->LeftCol(), 1);
    Release(QPoint(Grid->ClientWidth() + 30, CellMid(1, 4).y()));
    const int LastCol = Grid->ColCount() - 1;
    EXPECT_TRUE(Grid->IsCellSelected(LastCol, 4));
    EXPECT_TRUE(Grid->IsCellSelected(1, 2));
    EXPECT_FALSE(Grid->IsCellSelected(LastCol, 5));
}

TEST_F(DragScroll, ColumnMoveDropsOutsideTheRangeOnly) {
    Grid->SetColSelectMode(csMulti);
    Grid->SetColMoving(true);
    Grid->SetHeadingButton(hbNone);
    auto Order = [&] {
        std::vector<int> O;
        for (int C = 1; C < Grid->ColCount(); ++C) O.push_back(Grid->GetDataCol(C));
        return O;
    };
    const int H = CellMid(1, 0).y();
    Press(QPoint(CellMid(2, 0).x(), H));
    ASSERT_EQ(Grid->MouseStatus(), msColSelect);
    Move(QPoint(CellMid(3, 0).x(), H));
    Release(QPoint(CellMid(3, 0).x(), H));
    ASSERT_TRUE(Grid->ColRangeSelected(2, 3));
    const std::vector<int> Before = Order();

    // Dropped inside itself: nothing moves.
    Press(QPoint(CellMid(2, 0).x(), H));
    ASSERT_EQ(Grid->MouseStatus(), msColMove);
    Move(QPoint(CellMid(3, 0).x(), H));
    Release(QPoint(CellMid(3, 0).x(), H));
    EXPECT_EQ(Order(), Before);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);

    // Dropped on column 5: the two columns go there.
    int Clicks = 0;
    Grid->OnClick = [&](TObject*) { ++Clicks; };
    Press(QPoint(CellMid(2, 0).x(), H));
    Move(QPoint(CellMid(4, 0).x(), H));
    Move(QPoint(CellMid(5, 0).x(), H));
    Release(QPoint(CellMid(5, 0).x(), H));
    // The two columns end at the drop place, which becomes the current column.
    std::vector<int> After = Before;
    After.erase(After.begin() + 1, After.begin() + 3);
    After.insert(After.begin() + 3, {Before[1], Before[2]});
    EXPECT_EQ(Order(), After);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
}

TEST_F(DragScroll, RangeDragIntoTheFrozenColumnsScrollsLeftOnlyWhenBegunOutsideThem) {
    Grid->SetCellSelectMode(cmRange);
    Grid->SetScrollSpeed(spHigh);
    Grid->SetFixedColCount(1);
    TriggeringClock Ticks;
    ScopedClock Guard(Ticks);
    struct Case {
        bool InFrozen;
        bool Scrolls;
    } const Cases[] = {{true, false}, {false, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.InFrozen);
        Grid->SetLeftCol(5);
        ASSERT_EQ(Grid->LeftCol(), 5);
        const int StartCol = C.InFrozen ? 1 : 6;
        const TRect R = Grid->CellRect(StartCol, 2);
        Press(QPoint(R.Left + 1, CellMid(StartCol, 2).y()));
        ASSERT_EQ(Grid->MouseStatus(), msCellSelect);
        const TRect Frozen = Grid->CellRect(1, 2);
        Move(QPoint(Frozen.Left + 2, CellMid(1, 3).y()));
        Release(QPoint(Frozen.Left + 2, CellMid(1, 3).y()));
        if (C.Scrolls)
            EXPECT_LT(Grid->LeftCol(), 5);
        else
            EXPECT_EQ(Grid->LeftCol(), 5);
    }
}

} // namespace
