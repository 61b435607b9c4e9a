// The current cell and the searches that navigation asks for a target,
// through the grid's public calls and real keys on a shown grid.
#include "ShownGridFixture.h"

#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/GridControl.h"
#include "grid/model/InplaceControl.h"
#include "grid/model/Rows.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>
#include <QtWidgets/QApplication>

#include <string>
#include <utility>
#include <vector>
#include "GridEditFixture.h"
#include "platform/gui/tests/GuiTestSupport.h"

using namespace grid;

namespace {

// Fixture on a shown grid. As the tests below use it, the data cells are columns 1 to 5 and rows 1
// to 6, and column 0 and row 0 are never a search target. Display numbers equal data numbers until
// a test reorders columns.
class CurrentCellShown : public ShownGridFixture {
protected:
    // The grid takes the focus and pending events run before any key is sent, so Key reaches the
    // grid or its editor. The three handlers turn each change event into a string, kept in the
    // order raised, such as "col 2>4" or "cell 2,2>4,2".
    void SetUp() override {
        ShowGrid(5, 6);
        Grid->SetFocus();
        QCoreApplication::processEvents();
        Grid->OnColChanged = [this](TObject*, int OldCol, int NewCol) {
            Events.push_back("col " + std::to_string(OldCol) + ">" + std::to_string(NewCol));
        };
        Grid->OnRowChanged = [this](TObject*, int OldRow, int NewRow) {
            Events.push_back("row " + std::to_string(OldRow) + ">" + std::to_string(NewRow));
        };
        // The handler gets the old and new column before the old and new row, but writes each cell
        // as a column,row pair: a move from (2,2) to (4,2) reads "cell 2,2>4,2".
        Grid->OnCellChanged = [this](TObject*, int OldCol, int NewCol, int OldRow, int NewRow) {
            Events.push_back("cell " + std::to_string(OldCol) + "," + std::to_string(OldRow) + ">" +
                             std::to_string(NewCol) + "," + std::to_string(NewRow));
        };
    }
    // Both helpers take a data column number and change the column object itself, so the setting
    // follows the column wherever it is displayed.
    void ColReadOnly(int DataCol) { Grid->GridCols()->GetCol(DataCol)->SetReadOnly(true); }
    void ColHidden(int DataCol) { Grid->GridCols()->GetCol(DataCol)->SetVisible(false); }
    // Press and release go to whichever widget holds the focus, which may be the in-place editor
    // rather than the grid. They fall back to the grid widget when nothing has the focus. Events
    // then run, so the move is finished before the test reads the current cell.
    void Key(int K) {
        QWidget* Target = QApplication::focusWidget();
        QKeyEvent Down(QEvent::KeyPress, K, Qt::NoModifier);
        QKeyEvent Up(QEvent::KeyRelease, K, Qt::NoModifier);
        QApplication::sendEvent(Target ? Target : Grid->Widget(), &Down);
        QApplication::sendEvent(Target ? Target : Grid->Widget(), &Up);
        QCoreApplication::processEvents();
    }
    // The picture of a cell as the grid's kept image shows it now.
    QImage CellPicture(int DisplayCol, int DisplayRow) {
        QCoreApplication::processEvents();
        const QImage Img = Grid->Widget()->grab().toImage();
        // The grab includes the widget's frame and the client area does not. Half the difference
        // is the frame on one side, used as the offset both across and down: a grab 404 pixels
        // wide over a client 400 wide gives 2.
        const int Border = (Img.width() - Grid->ClientWidth()) / 2;
        const TRect R = Grid->CellRect(DisplayCol, DisplayRow);
        // CellRect is in client coordinates, so it is shifted by the frame before the cut; width
        // and height come from the rectangle's own edges.
        return Img.copy(Border + R.Left, Border + R.Top, R.Right - R.Left, R.Bottom - R.Top);
    }
    // Filled by the handlers set in SetUp; tests clear it just before the action whose events they
    // check.
    std::vector<std::string> Events;
};

TEST_F(CurrentCellShown, ColumnSearchesStopWhereTheFlagsAllow) {
    ColReadOnly(3);
    int C = -1;
    // From the last column there is nothing further right; the position
    // found lies beyond the column count.
    EXPECT_FALSE(Grid->GetNextCol(5, false, false, C));
    // The out value is written even when nothing is found; it is not left at -1.
    EXPECT_GT(C, 5);
    // The grid skips read-only columns by default: asked to skip, the
    // search walks past column 3 both ways.
    ASSERT_TRUE(Grid->SkipReadOnly());
    EXPECT_TRUE(Grid->GetNextCol(2, true, false, C));
    EXPECT_EQ(C, 4);
    EXPECT_TRUE(Grid->GetPrevCol(4, true, false, C));
    EXPECT_EQ(C, 2);
    // With the grid's own skipping off the forward search stops on the
    // read-only column, the backward one does not.
    Grid->SetSkipReadOnly(false);
    EXPECT_TRUE(Grid->GetNextCol(2, true, false, C));
    EXPECT_EQ(C, 3);
    EXPECT_TRUE(Grid->GetPrevCol(4, true, false, C));
    EXPECT_EQ(C, 2);
    // Hidden columns are never found; the backward start is capped.
    ColHidden(5);
    // The start 99 is lowered to the last column, 5, which is now hidden, so the search lands on
    // 4.
    EXPECT_TRUE(Grid->GetPrevCol(99, false, false, C));
    EXPECT_EQ(C, 4);
    // From column 1 nothing lies to the left, as column 0 is never a target of this search.
    EXPECT_FALSE(Grid->GetPrevCol(1, false, false, C));
}

// Row 3 is read-only and row 5 hidden. The second argument decides whether read-only rows are
// passed over; hidden rows are passed over whatever it says.
TEST_F(CurrentCellShown, RowSearchesSkipReadOnlyAndHiddenRows) {
    Grid->SetRowReadOnly(3, true);
    Grid->SetRowVisible(5, false);
    int R = -1;
    // From row 2 with skipping: row 3 is read-only, so the answer is 4.
    EXPECT_TRUE(Grid->GetNextRow(2, true, false, R));
    EXPECT_EQ(R, 4);
    EXPECT_TRUE(Grid->GetNextRow(2, false, false, R));
    EXPECT_EQ(R, 3);
    // The start 99 is lowered to the last row, 6, which is visible.
    EXPECT_TRUE(Grid->GetPrevRow(99, false, false, R));
    EXPECT_EQ(R, 6);
    // Back from 6: row 5 is hidden, so the answer is 4.
    EXPECT_TRUE(Grid->GetPrevRow(6, false, false, R));
    EXPECT_EQ(R, 4);
    // Back from 4 with skipping passes read-only row 3 and reaches 2.
    EXPECT_TRUE(Grid->GetPrevRow(4, true, false, R));
    EXPECT_EQ(R, 2);
    // Row 6 is the last row, so nothing follows it.
    EXPECT_FALSE(Grid->GetNextRow(6, false, false, R));
    // The grid's SkipReadOnly property plays no part for rows.
    Grid->SetSkipReadOnly(false);
    EXPECT_TRUE(Grid->GetNextRow(2, true, false, R));
    EXPECT_EQ(R, 4);
}

// Column 1 is hidden and column 5 read-only. The first argument of the extreme calls skips
// read-only columns: the rightmost column is 5 without it and 4 with it. Hidden column 1 is passed
// over either way, so the leftmost is 2.
TEST_F(CurrentCellShown, ExtremesOfTheGrid) {
    ColHidden(1);
    ColReadOnly(5);
    EXPECT_EQ(Grid->LeftMostCol(false, false), 2);
    EXPECT_EQ(Grid->RightMostCol(false, false), 5);
    EXPECT_EQ(Grid->RightMostCol(true, false), 4);
    EXPECT_EQ(Grid->TopMostRow(false, false), 1);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 6);
    EXPECT_EQ(Grid->LeftMostScrollCol(), 2);
    EXPECT_EQ(Grid->TopMostScrollRow(), 1);
    // The fixed count comes on top of row 0 in these numbers. With 2 fixed rows the first
    // scrollable row is 3, just as the second fixture below finds 2 for one fixed row.
    Grid->SetFixedRowCount(2);
    EXPECT_EQ(Grid->TopMostScrollRow(), 3);
    // With every data row hidden, both extremes fall back to 0.
    for (int R = 1; R <= 6; ++R) Grid->SetRowVisible(R, false);
    EXPECT_EQ(Grid->TopMostRow(false, false), 0);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 0);
    // Nothing to scroll to: the first row past the fixed area.
    EXPECT_EQ(Grid->TopMostScrollRow(), Grid->FixedRows());
    // In the insert mode the insertion row is the bottom when nothing else is.
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    // Six data rows put the insertion row one past them, at 7.
    EXPECT_EQ(Grid->BottomMostRow(false, false), 7);
}

// Column 2 is hidden and only cell (4,1) is read-only.
TEST_F(CurrentCellShown, CellSearchesInReadingOrder) {
    ColHidden(2);
    Grid->SetCellReadOnly(4, 1, TgxReadOnly::roOn);
    int C = -1, R = -1;
    struct Case {
        const char* What;
        int Col, Row;
        bool Next, Editable;
        bool Found;
        int WantCol, WantRow;
    };
    // Each case starts a search at Col, Row, forward when Next is set, and passes Editable on.
    // Forward, the walk goes right along a row and then to column 1 of the next, so (5,1) leads to
    // (1,2). Backward mirrors this, so (1,2) leads to (5,1).
    const Case Cases[] = {
        {"from the top", 0, 0, true, false, true, 1, 1},
        {"over a hidden column", 1, 1, true, false, true, 3, 1},
        {"to the next row", 5, 1, true, false, true, 1, 2},
        {"editable only skips read-only", 3, 1, true, true, true, 5, 1},
        {"read-only cell found otherwise", 3, 1, true, false, true, 4, 1},
        {"past the end", 5, 6, true, false, false, 0, 0},
        {"row beyond the grid", 1, 8, true, false, false, 0, 0},
        {"back over a hidden column", 3, 2, false, false, true, 1, 2},
        {"back to the previous row", 1, 2, false, false, true, 5, 1},
        {"back, editable only", 5, 1, false, true, true, 3, 1},
        {"back before the start", 1, 1, false, false, false, 0, 0},
        {"column beyond the grid", 7, 2, false, false, false, 0, 0},
    };
    for (const Case& T : Cases) {
        SCOPED_TRACE(T.What);
        const bool Found = T.Next ? Grid->GetNextCell(T.Col, T.Row, T.Editable, C, R)
                                  : Grid->GetPrevCell(T.Col, T.Row, T.Editable, C, R);
        EXPECT_EQ(Found, T.Found);
        // A failed search may still write C and R, so they are compared only when a cell is found.
        if (T.Found) {
            EXPECT_EQ(C, T.WantCol);
            EXPECT_EQ(R, T.WantRow);
        }
    }
    // Down and up keep the column and move one row: (3,2) gives (3,3), and (4,3) gives (4,2). The
    // read-only cell (4,1) lies beyond that.
    EXPECT_TRUE(Grid->GetNextDownCell(3, 2, false, C, R));
    EXPECT_EQ(C, 3);
    EXPECT_EQ(R, 3);
    EXPECT_TRUE(Grid->GetNextUpCell(4, 3, false, C, R));
    EXPECT_EQ(C, 4);
    EXPECT_EQ(R, 2);
    // Row 6 is the last row, so there is no cell below (3,6).
    EXPECT_FALSE(Grid->GetNextDownCell(3, 6, false, C, R));
}

// PositionCell sets Col and Row to 4 and 5 without raising any of the three events. The cell it
// left, (2,3), stays readable as the previous display position. Data numbers equal display numbers
// because nothing has been reordered.
TEST_F(CurrentCellShown, PositioningKeepsThePreviousCellAndRaisesNothing) {
    Grid->SetCurrentCell(2, 3);
    Events.clear();
    Grid->PositionCell(4, 5);
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Grid->Row(), 5);
    EXPECT_EQ(Grid->PrevDisplayCol(), 2);
    EXPECT_EQ(Grid->PrevDisplayRow(), 3);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 4);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
    EXPECT_TRUE(Events.empty());
}

// The buffer holds a typed value for one cell: ValueSet(2,2) answers true only after both its
// column and row are set to 2. Moving the current position to (3,2) empties it, so neither the old
// cell nor the new one reports a value.
TEST_F(CurrentCellShown, ANewPositionDropsTheEditBuffer) {
    Grid->SetCurrentCell(2, 2);
    Grid->CurrentCell()->SetBuffer(Variant(AnsiString("typed")), false);
    Grid->CurrentCell()->SetBufferCol(2);
    Grid->CurrentCell()->SetBufferRow(2);
    ASSERT_TRUE(Grid->CurrentCell()->ValueSet(2, 2));
    Grid->SetCurrentPosition(3, 2, true, true);
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(2, 2));
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(3, 2));
}

// Column 3 is read-only, so a move to it from column 2 goes on to 4. It raises the column event,
// then the cell event, and no row event because the row does not change.
TEST_F(CurrentCellShown, MovesLandOnTheNextGoodColumnOrRow) {
    ColReadOnly(3);
    Grid->SetCurrentCell(2, 2);
    Events.clear();
    Grid->MoveToNewCol(3, true, true, false);
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Events, (std::vector<std::string>{"col 2>4", "cell 2,2>4,2"}));
    // Beyond the last good column the move goes left.
    ColReadOnly(5);
    Grid->MoveToNewCol(5, true, true, false);
    EXPECT_EQ(Grid->Col(), 4);
    // The same cell again raises nothing.
    Events.clear();
    Grid->MoveToNewCol(4, true, true, false);
    EXPECT_TRUE(Events.empty());
    // A row beyond the rows is the last row.
    Grid->MoveToNewRow(40, true, false, false);
    EXPECT_EQ(Grid->Row(), 6);
}

// The arrows skip as the searches do: Right from 2 passes read-only column 3 to reach 4, and Left
// goes back over it to 2.
TEST_F(CurrentCellShown, TheRightArrowSkipsReadOnlyColumns) {
    ColReadOnly(3);
    Grid->SetCurrentCell(2, 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(Grid->Col(), 4);
    Key(Qt::Key_Left);
    EXPECT_EQ(Grid->Col(), 2);
}

// With all five data columns hidden there is nowhere to move, and Col falls to 0.
TEST_F(CurrentCellShown, EveryColumnHiddenLeavesNoCurrentColumn) {
    Grid->SetCurrentCell(3, 2);
    for (int C = 1; C <= 5; ++C) ColHidden(C);
    Grid->MoveToNewCol(3, true, false, false);
    EXPECT_EQ(Grid->Col(), 0);
}

// CheckRowColPos re-checks the position after the column is hidden. It moves the cell on to the
// next visible column, 4, and keeps row 2.
TEST_F(CurrentCellShown, HidingTheCurrentColumnMovesTheCellOn) {
    Grid->SetCurrentCell(3, 2);
    ColHidden(3);
    Grid->CheckRowColPos();
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Grid->Row(), 2);
}

// Row 7 is the insertion row, and a move to it lands on 6, the last data row. Once row 6 is
// read-only and skipping is asked for, the move lands on 5.
TEST_F(CurrentCellShown, InsertModeMovesLandOnTheLastDataRow) {
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    ASSERT_TRUE(Grid->InsertionRowShown());
    Grid->SetCurrentCell(1, 2);
    Grid->MoveToNewRow(7, true, false, false);
    EXPECT_EQ(Grid->Row(), 6);
    Grid->SetRowReadOnly(6, true);
    Grid->MoveToNewRow(6, true, true, false);
    EXPECT_EQ(Grid->Row(), 5);
}

// SetNewCurrentCell takes data numbers, so asking for the cell that is already current raises
// nothing.
TEST_F(CurrentCellShown, SetNewCurrentCellReportsOnlyARealChange) {
    Grid->SetCurrentCell(2, 2);
    Events.clear();
    const int Left = Grid->LeftCol(), Top = Grid->TopRow();
    Grid->SetNewCurrentCell(2, 2);
    EXPECT_TRUE(Events.empty());
    // Column 2 moves away: data column 3 now stands at the current place.
    Grid->ChangeDisplayCol(2, 3);
    ASSERT_EQ(Grid->GetDataCol(2), 3);
    // Data column 3 already stands at display column 2. Col stays 2 and the view does not scroll,
    // yet the data column has changed, and both events report it in data numbers.
    Grid->SetNewCurrentCell(3, 2);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Events, (std::vector<std::string>{"col 2>3", "cell 2,2>3,2"}));
    EXPECT_EQ(Grid->LeftCol(), Left);
    EXPECT_EQ(Grid->TopRow(), Top);
    // A real move of the cell.
    Events.clear();
    Grid->SetNewCurrentCell(4, 5);
    EXPECT_EQ(Grid->Col(), 4);
    EXPECT_EQ(Grid->Row(), 5);
    // A move to another column and another row raises the column, row and cell events: three in
    // all.
    EXPECT_EQ(Events.size(), 3U);
}

// Two fixed columns, with SelectFixed off. Only list-box mode with single row select counts as
// row-select mode. There, the search from column 0 and the leftmost column both pass over column
// 1; in the other two cases column 1 is found.
TEST_F(CurrentCellShown, FixedColumnsAreNoTargetInRowSelectNavigation) {
    Grid->SetFixedColCount(2);
    Grid->SetSelectFixed(false);
    int C = -1;
    struct Case {
        TgxGridMode Mode;
        TgxRowSelectMode Rows;
        bool FixedFound;
    };
    const Case Cases[] = {
        {TgxGridMode::gmListBox, TgxRowSelectMode::rsSingle, false},
        {TgxGridMode::gmListBox, TgxRowSelectMode::rsMulti, false},
        {TgxGridMode::gmEdit, TgxRowSelectMode::rsMulti, true},
    };
    for (const Case& T : Cases) {
        Grid->SetGridMode(T.Mode);
        Grid->SetRowSelectMode(T.Rows);
        SCOPED_TRACE(static_cast<int>(T.Mode));
        EXPECT_EQ(Grid->InRowSelectMode(), T.Mode == TgxGridMode::gmListBox &&
                                               T.Rows == TgxRowSelectMode::rsSingle);
        // The row-select state is passed as the third argument, so the search is asked the way
        // navigation in that mode asks it.
        ASSERT_TRUE(Grid->GetNextCol(0, false, Grid->InRowSelectMode(), C));
        EXPECT_EQ(C == 1, T.FixedFound);
        EXPECT_EQ(Grid->LeftMostCol(false, Grid->InRowSelectMode()) == 1, T.FixedFound);
    }
}

// SetTopLeft takes the left column, then the top row. The value 1000 is beyond 50 columns and
// beyond 200 rows, and each is lowered to the largest value the grid allows.
TEST_F(CurrentCellShown, MoveTopLeftClampsToTheLastFillingCell) {
    Grid->SetGridRowCount(200);
    Grid->SetGridColCount(50);
    Grid->SetTopLeft(1000, 1000);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
    // A hidden top row is replaced by the nearest visible one.
    Grid->SetRowVisible(10, false);
    // Row 10 is hidden, so the top row becomes another row whose data row is visible.
    Grid->SetTopLeft(1, 10);
    EXPECT_NE(Grid->TopRow(), 10);
    EXPECT_TRUE(Grid->IsRowVisible(Grid->GetDataRow(Grid->TopRow())));
}

// With 200 rows the grid can scroll to top row 3. The editor is shown over (2,5) before the
// scroll.
TEST_F(CurrentCellShown, ScrollingKeepsTheEditorAsItWas) {
    Grid->SetGridRowCount(200);
    Grid->SetCurrentCell(2, 5);
    QCoreApplication::processEvents();
    ASSERT_TRUE(Grid->GridControl()->GetVisible());
    Grid->SetTopLeft(1, 3);
    EXPECT_EQ(Grid->TopRow(), 3);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
    // Placed over the current cell at its new place on screen.
    const TRect Cell = Grid->CellRect(2, 5);
    const QRect Editor = Grid->GridControl()->Control()->Widget()->geometry();
    EXPECT_TRUE(Editor.intersects(QRect(Cell.Left, Cell.Top, Cell.Right - Cell.Left,
                                        Cell.Bottom - Cell.Top)));
    // An editor that was hidden stays hidden.
    Grid->SetAlwaysShowEditor(false);
    Grid->HideEditor();
    QCoreApplication::processEvents();
    ASSERT_FALSE(Grid->GridControl()->GetVisible());
    Grid->SetTopLeft(1, 2);
    EXPECT_EQ(Grid->TopRow(), 2);
    EXPECT_FALSE(Grid->GridControl()->GetVisible());
}

// A row bar is the picture of column 0 in a row. Each case puts the current cell on row 2, takes
// the marked bar of row 2 and the plain bar of row 3, moves to row 3 one of three ways, and
// expects the two pictures to have swapped rows.
TEST_F(CurrentCellShown, TheRowMarkFollowsTheCurrentRow) {
    auto RowBar = [this](int DisplayRow) { return CellPicture(0, DisplayRow); };
    enum Move { ByKey, ByNewCell, ByNewRow };
    const std::pair<const char*, Move> Cases[] = {
        {"down arrow", ByKey}, {"new current cell", ByNewCell}, {"move to new row", ByNewRow}};
    for (const auto& [What, How] : Cases) {
        SCOPED_TRACE(What);
        Grid->SetCurrentCell(1, 2);
        // The pictures are taken before the move and compared after it, so the test relies on the
        // bars of rows 2 and 3 drawing alike apart from the mark.
        const QImage Marked = RowBar(2), Plain = RowBar(3);
        ASSERT_NE(Marked, Plain);
        if (How == ByKey) Key(Qt::Key_Down);
        if (How == ByNewCell) Grid->SetNewCurrentCell(1, 3);
        if (How == ByNewRow) Grid->MoveToNewRow(3, true, false, false);
        ASSERT_EQ(Grid->Row(), 3);
        EXPECT_EQ(RowBar(3), Marked);
        EXPECT_EQ(RowBar(2), Plain);
    }
}

// In insert mode the insertion row is the last display row, RowCount() - 1, and DrawInsert changes
// the picture of its row bar.
TEST_F(CurrentCellShown, TheInsertionMarkGoesIntoTheLastRowBar) {
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    Grid->SetCurrentCell(1, 1);
    const int Last = Grid->RowCount() - 1;
    auto RowBar = [this, Last] { return CellPicture(0, Last); };
    const QImage Before = RowBar();
    Grid->DrawInsert();
    EXPECT_NE(RowBar(), Before);
}

// SetUp gave the grid the focus. The focused widget may be the grid itself or a child of it, such
// as the in-place editor.
TEST_F(CurrentCellShown, IsFocusedFollowsTheGrid) {
    EXPECT_TRUE(Grid->IsFocused());
    // Focus in the in-place editor still counts as the grid's.
    QWidget* Focused = QApplication::focusWidget();
    ASSERT_NE(Focused, nullptr);
    EXPECT_TRUE(Focused == Grid->Widget() || Grid->Widget()->isAncestorOf(Focused));
}

} // namespace

// Where the current cell may go: the searches for the next and previous
// column, row and cell, the extremes, the re-validating moves and the
// current cell given in data numbers, on a shown grid.
using namespace grid;

namespace {

// As the tests below use this fixture, the grid has data columns 1 to 4 and rows 1 to 5. Cell
// builds a plain pair to compare with At(), and it hides the fixture's own Cell.
class CurrentCellTest : public GridEditFixture {
protected:
    std::pair<int, int> Cell(int C, int R) const { return {C, R}; }
};

TEST_F(CurrentCellTest, ColumnSearchesStopAtTheEdgesAndReadOnlyColumns) {
    int To = 0;
    // Column 4 is the last column, so nothing follows it, and the out value lands past it.
    EXPECT_FALSE(Grid->GetNextCol(4, false, false, To));
    EXPECT_GT(To, 4);
    EXPECT_TRUE(Grid->GetNextCol(0, false, false, To));
    EXPECT_EQ(To, 1);
    EXPECT_FALSE(Grid->GetPrevCol(1, false, false, To));
    Grid->GetCol(2)->SetReadOnly(true);
    // Skipping asked for while the grid's own switch is off: the next-column
    // search still stops on the read-only column, the previous one skips it.
    Grid->SetSkipReadOnly(false);
    EXPECT_TRUE(Grid->GetNextCol(1, true, false, To));
    EXPECT_EQ(To, 2);
    EXPECT_TRUE(Grid->GetPrevCol(3, true, false, To));
    EXPECT_EQ(To, 1);
    // With the grid's switch on, the forward search also passes read-only column 2 and reaches 3.
    Grid->SetSkipReadOnly(true);
    EXPECT_TRUE(Grid->GetNextCol(1, true, false, To));
    EXPECT_EQ(To, 3);
    // CanSkipReadOnly holds in the grid's starting mode and turns false in list-box mode.
    EXPECT_FALSE(Grid->CanSkipReadOnly() && Grid->GridMode() == gmListBox);
    EXPECT_TRUE(Grid->CanSkipReadOnly());
    Grid->SetGridMode(gmListBox);
    EXPECT_FALSE(Grid->CanSkipReadOnly());
}

// Row 2 is hidden and row 3 read-only. From 1 the next row is 4 with skipping and 3 without; back
// from 4 with skipping gives 1. Row 5 is the last, and hiding it makes 4 the bottom.
TEST_F(CurrentCellTest, RowSearchesSkipHiddenAndReadOnlyRows) {
    Grid->SetRowVisible(2, false);
    Grid->SetRowReadOnly(3, true);
    int To = 0;
    EXPECT_TRUE(Grid->GetNextRow(1, true, false, To));
    EXPECT_EQ(To, 4);
    EXPECT_TRUE(Grid->GetNextRow(1, false, false, To));
    EXPECT_EQ(To, 3);
    EXPECT_TRUE(Grid->GetPrevRow(4, true, false, To));
    EXPECT_EQ(To, 1);
    EXPECT_FALSE(Grid->GetNextRow(5, false, false, To));
    EXPECT_EQ(Grid->TopMostRow(false, false), 1);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 5);
    Grid->SetRowVisible(5, false);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 4);
}

// With four columns, the walk from (4,1) wraps to (1,2), and back from (1,2) it returns to (4,1).
// (4,5) is the last cell and (1,1) the first.
TEST_F(CurrentCellTest, CellSearchesWalkInReadingOrder) {
    int C = 0, R = 0;
    ASSERT_TRUE(Grid->GetNextCell(4, 1, false, C, R));
    EXPECT_EQ(std::make_pair(C, R), Cell(1, 2));
    ASSERT_TRUE(Grid->GetNextCell(0, 0, false, C, R));
    EXPECT_EQ(std::make_pair(C, R), Cell(1, 1));
    EXPECT_FALSE(Grid->GetNextCell(4, 5, false, C, R));
    ASSERT_TRUE(Grid->GetPrevCell(1, 2, false, C, R));
    EXPECT_EQ(std::make_pair(C, R), Cell(4, 1));
    EXPECT_FALSE(Grid->GetPrevCell(1, 1, false, C, R));
    ASSERT_TRUE(Grid->GetNextDownCell(3, 2, false, C, R));
    EXPECT_EQ(std::make_pair(C, R), Cell(3, 3));
    ASSERT_TRUE(Grid->GetNextUpCell(3, 2, false, C, R));
    EXPECT_EQ(std::make_pair(C, R), Cell(3, 1));
    // Editable only: a read-only cell is walked past.
    Grid->SetCellReadOnly(2, 1, roOn);
    ASSERT_TRUE(Grid->GetNextCell(1, 1, true, C, R));
    EXPECT_EQ(std::make_pair(C, R), Cell(3, 1));
}

// Without fixed columns or rows the extremes are 1 and 4, and the first scrollable column and row
// are 1. One fixed column and one fixed row move both to 2.
TEST_F(CurrentCellTest, ExtremesOfTheScrollableArea) {
    EXPECT_EQ(Grid->LeftMostCol(false, false), 1);
    EXPECT_EQ(Grid->RightMostCol(false, false), 4);
    EXPECT_EQ(Grid->LeftMostScrollCol(), 1);
    EXPECT_EQ(Grid->TopMostScrollRow(), 1);
    Grid->SetFixedColCount(1);
    Grid->SetFixedRowCount(1);
    EXPECT_EQ(Grid->LeftMostScrollCol(), 2);
    EXPECT_EQ(Grid->TopMostScrollRow(), 2);
    // With row 1 fixed and rows 2 to 5 hidden, no scrollable row is visible, and the answer falls
    // back to FixedRows().
    for (int R = 2; R <= 5; ++R)
        Grid->SetRowVisible(R, false);
    EXPECT_EQ(Grid->TopMostScrollRow(), Grid->FixedRows());
}

// Hiding current column 2 moves the cell to column 3, and hiding current row 2 moves it to row 3.
// Tab from (1,1) and Down from (3,1) then pass over the hidden column and row.
TEST_F(CurrentCellTest, HiddenColumnsAndRowsAreNeverCurrent) {
    GoTo(2, 2);
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_EQ(At().first, 3);
    Grid->SetRowVisible(2, false);
    EXPECT_EQ(At().second, 3);
    GoTo(1, 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(At(), Cell(3, 1));
    Press(Qt::Key_Down);
    EXPECT_EQ(At(), Cell(3, 3));
}

// A program move of the current cell into a hidden column or row keeps the
// current cell where it is, and what the user types next is stored there.
TEST_F(CurrentCellTest, AMoveToAHiddenCellKeepsTheCurrentCell) {
    Grid->GetCol(2)->SetVisible(false);
    Grid->SetRowVisible(4, false);
    // The three targets fall in a hidden column, in a hidden row, and in both.
    const std::pair<int, int> Targets[] = {{2, 2}, {3, 4}, {2, 4}};
    for (const auto& [C, R] : Targets) {
        // The qualified name reaches the base fixture's Cell, which this fixture's Cell hides.
        SCOPED_TRACE(GridEditFixture::Cell(C, R));
        GoTo(3, 3);
        Grid->CurrentCell()->MoveTo(C, R);
        QApplication::processEvents();
        // Typing and Return store "z" in (3,3), the cell that was kept, while the target stays
        // empty. The value is cleared at the end of each round so the next round starts empty.
        EXPECT_EQ(At(), Cell(3, 3));
        Type("z");
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(3, 3), "z");
        EXPECT_EQ(Stored(C, R), "");
        Grid->SetCellValue(3, 3, Variant());
    }
}

TEST_F(CurrentCellTest, WithEveryColumnHiddenTheCurrentColumnIsZero) {
    for (int C = 1; C <= 4; ++C)
        Grid->GetCol(C)->SetVisible(false);
    // With all four columns hidden, both the display and the data column are 0.
    EXPECT_EQ(Grid->Col(), 0);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 0);
    // And the first column shown again becomes current.
    Grid->GetCol(3)->SetVisible(true);
    EXPECT_EQ(At().first, 3);
}

// Insert mode, with the current cell on data row 5, the last one, now read-only. Turning
// SkipReadOnly off and on again makes the grid re-check the current cell.
TEST_F(CurrentCellTest, TheInsertionRowIsNeverTheTargetOfARevalidation) {
    Grid->SetGridMode(gmEditInsert);
    GoTo(1, 5);
    Grid->SetRowReadOnly(5, true);
    Grid->SetSkipReadOnly(false);
    Grid->SetSkipReadOnly(true);
    // The next good row after 5 is the insertion row: the move lands on the
    // last good data row instead.
    EXPECT_EQ(At().second, 4);
    // The insertion row is not counted in the grid row count. BottomMostRow without skipping still
    // answers data row 5, though it is read-only.
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 5);
}

// With all five data rows hidden, the bottom becomes insertion row 6.
TEST_F(CurrentCellTest, BottomMostRowIsTheInsertionRowWhenNoDataRowIsLeft) {
    Grid->SetGridMode(gmEditInsert);
    for (int R = 1; R <= 5; ++R)
        Grid->SetRowVisible(R, false);
    EXPECT_EQ(Grid->BottomMostRow(false, false), 6);
}

TEST_F(CurrentCellTest, SettingTheCurrentDataCellReportsOnlyRealChanges) {
    std::vector<std::string> Events;
    // The handlers capture Events by reference; the cell event only records that it came.
    Grid->OnColChanged = [&](TObject*, int Old, int New) {
        Events.push_back("col " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Grid->OnRowChanged = [&](TObject*, int Old, int New) {
        Events.push_back("row " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Grid->OnCellChanged = [&](TObject*, int, int, int, int) { Events.push_back("cell"); };
    GoTo(2, 2);
    Events.clear();
    Grid->SetNewCurrentCell(2, 2);
    EXPECT_TRUE(Events.empty());
    const int Top = Grid->TopRow(), Left = Grid->LeftCol();
    // Another data column comes to the current display position.
    Grid->SetDisplayColnr(3, 2);
    Events.clear();
    // Asking for the data column now at the current display column moves nothing on screen: the
    // top row and left column stay.
    Grid->SetNewCurrentCell(Grid->GetDataCol(Grid->Col()), 2);
    EXPECT_EQ(Grid->TopRow(), Top);
    EXPECT_EQ(Grid->LeftCol(), Left);
    EXPECT_EQ(Grid->GetCurrentDataCol(), Grid->GetDataCol(Grid->Col()));
    // A move to (4,3) ends with the cell event, raised after any column or row event.
    Grid->SetNewCurrentCell(4, 3);
    EXPECT_EQ(At(), Cell(4, 3));
    EXPECT_EQ(Events.back(), "cell");
}

TEST_F(CurrentCellTest, CurrentPositionInDataNumbers) {
    GoTo(3, 4);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 4);
    // Setting only the data row keeps the data column, and setting only the data column keeps the
    // row.
    Grid->SetCurrentDataRow(2);
    EXPECT_EQ(At(), Cell(3, 2));
    Grid->SetCurrentDataCol(1);
    EXPECT_EQ(At(), Cell(1, 2));
    // Out of range: ignored.
    Grid->SetCurrentDataRow(99);
    Grid->SetCurrentDataRow(-1);
    Grid->SetCurrentDataCol(99);
    EXPECT_EQ(At(), Cell(1, 2));
    // With the rows in another order the data numbers follow the rows.
    Grid->SetDisplayRownr(5, 1);
    Grid->SetCurrentDataRow(5);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
}

// One fixed column, SelectFixed off, list-box mode with single row select. Column 1 is fixed and
// never a target: the search forward from 0 finds 2, the leftmost column is 2 with or without the
// row-select argument, and Ctrl+Home does not land on column 1.
TEST_F(CurrentCellTest, AFixedColumnIsNoTargetWhileFixedCellsCannotBeSelected) {
    Grid->SetFixedColCount(1);
    Grid->SetSelectFixed(false);
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    int To = 0;
    EXPECT_TRUE(Grid->GetNextCol(0, false, true, To));
    EXPECT_EQ(To, 2);
    EXPECT_EQ(Grid->LeftMostCol(false, true), 2);
    EXPECT_EQ(Grid->LeftMostCol(false, false), 2);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_NE(At().first, 1);
}

TEST_F(CurrentCellTest, TheTopLeftCellIsKeptWithinTheGrid) {
    Grid->SetGridRowCount(60);
    Grid->SetGridColCount(12);
    // Both values are clamped: column 50 lies past 12 columns, and row 1000 past 60 rows.
    Grid->SetTopLeft(50, 1000);
    EXPECT_EQ(Grid->TopRow(), Grid->GetMaxTopRow());
    EXPECT_EQ(Grid->LeftCol(), Grid->GetMaxLeftCol());
    // With row 1 hidden, a top row of 1 becomes 2.
    Grid->SetRowVisible(1, false);
    Grid->SetTopLeft(1, 1);
    EXPECT_EQ(Grid->TopRow(), 2);
}

} // namespace


namespace {

// Column 2 gets a button. The point lies 4 pixels inside the current cell's right edge, halfway
// down. A full click first proves the point hits the button. Then a press alone leaves
// PressedButtonCol at 2, scrolling to row 20 resets it to -1, and the release that follows raises
// no click.
TEST_F(CurrentCellTest, ScrollingReleasesAPressedCellButton) {
    Grid->SetGridRowCount(60);
    Grid->GetCol(2)->SetButtonType(btNormal);
    GoTo(2, 2);
    const TRect R = Grid->CellRect(Grid->Col(), Grid->Row());
    const QPoint On(R.Right - 4, (R.Top + R.Bottom) / 2);
    int Clicks = 0;
    Grid->OnButtonClick = [&](TObject*, int, const Variant&) { ++Clicks; };
    ClickAt(Grid->Widget(), On);
    ASSERT_EQ(Clicks, 1);
    Clicks = 0;
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, On);
    ASSERT_EQ(Grid->PressedButtonCol(), 2);
    Grid->SetTopLeft(Grid->LeftCol(), 20);
    EXPECT_EQ(Grid->TopRow(), 20);
    EXPECT_EQ(Grid->PressedButtonCol(), -1);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, On);
    EXPECT_EQ(Clicks, 0);
}

// With "ab" typed in cell (2,2), turning AlwaysShowEditor off stores false. It neither ends the
// edit nor hides the editor, and the typed text stays.
TEST_F(CurrentCellTest, AlwaysShowEditorIsOnlyStoredWhileACellIsEdited) {
    GoTo(2, 2);
    Type("ab");
    Grid->SetAlwaysShowEditor(false);
    EXPECT_FALSE(Grid->AlwaysShowEditor());
    EXPECT_TRUE(Grid->CellEditing());
    EXPECT_EQ(EditorText(), "ab");
    ASSERT_NE(Grid->GridControl(), nullptr);
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
}

} // namespace
