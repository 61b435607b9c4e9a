// Deleting and moving columns and rows through the public calls on a shown
// grid: what moves with them, which events run, and where the current cell
// and the selection end up.
#include "GridEditFixture.h"
#include "ShownGridFixture.h"

#include "grid/model/CellFacade.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"

#include <QApplication>

#include <functional>
#include <vector>

using namespace grid;

namespace {

class DeleteMoveProbe : public ShownGridFixture {
protected:
    // Each cell gets the value column times 100 plus row, so a value names where it started: 402
    // is column 4, row 2.
    void Fill(int Cols, int Rows) {
        ShowGrid(Cols, Rows);
        Grid->SetStoreData(true);
        for (int C = 1; C <= Cols; ++C)
            for (int R = 1; R <= Rows; ++R) Grid->SetCellValue(C, R, Variant(C * 100 + R));
    }
    // Reads by data column and data row, not by display position.
    int Value(int DataCol, int DataRow) { return Grid->GetCellValue(DataCol, DataRow).AsInteger(); }
    // The data column shown at each display position, 1-based.
    std::vector<int> Order() {
        std::vector<int> O;
        for (int D = 1; D <= Grid->GetGridColCount(); ++D) O.push_back(Grid->GetDataCol(D));
        return O;
    }
    // The data row shown at each display row, 1-based.
    std::vector<int> RowOrder() {
        std::vector<int> O;
        for (int D = 1; D <= Grid->GetGridRowCount(); ++D) O.push_back(Grid->GetDataRow(D));
        return O;
    }
};

TEST_F(DeleteMoveProbe, DeletingColumnsKeepsTheCurrentColumnAndRaisesEventsDownward) {
    Fill(6, 4);
    std::vector<int> Deleted;
    Grid->OnDeleteCol = [&](TObject*, int DataCol, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Deleted.push_back(DataCol);
    };
    Grid->SetCurrentCell(5, 2);
    // Columns 3 and 2 are reported from the highest down, not as user actions; the current column
    // 5 moves down by the two removed before it to 3.
    Grid->DeleteCols(2, 3);
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    EXPECT_EQ(Value(1, 1), 101);
    // Column 2 now holds the old column 4 and column 3 the old column 5.
    EXPECT_EQ(Value(2, 1), 401);
    EXPECT_EQ(Value(3, 2), 502);
    EXPECT_EQ(Value(4, 4), 604);
}

TEST_F(DeleteMoveProbe, ColumnSpanIsClampedOrIgnored) {
    struct Case { int From, To, Left; } Cases[] = {
        {7, 9, 5}, {-3, 0, 5}, {4, 2, 5}, {-1, 1, 4}, {5, 99, 4}};
    for (const Case& C : Cases) {
        Fill(5, 3);
        Grid->DeleteCols(C.From, C.To);
        EXPECT_EQ(Grid->GetGridColCount(), C.Left) << C.From << ".." << C.To;
        // Each case tears down its grid so the next Fill starts from a new one.
        TearDown();
    }
    Form = nullptr;
}

using DeleteEditProbe = GridEditFixture;

TEST_F(DeleteEditProbe, VetoedEditOfTheCurrentCellDeletesNothing) {
    using namespace grid;
    LogEvents();
    RefuseCell = true;
    GoTo(2, 2);
    Type("7");
    bool Raised = false;
    Grid->OnDeleteCol = [&](TObject*, int, bool) { Raised = true; };
    // The fixture grid has 4 columns and 5 rows; with the edit of the current cell refused,
    // neither delete happens, no event runs and the editor keeps its text.
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    Grid->OnDeleteRow = [&](TObject*, int, bool) { Raised = true; };
    Grid->DeleteRows(2, 2);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_FALSE(Raised);
    EXPECT_EQ(EditorText(), "7");
}

TEST_F(DeleteMoveProbe, DeletingRowsRenumbersValuesAndEvents) {
    Fill(3, 6);
    std::vector<int> Deleted;
    Grid->OnDeleteRow = [&](TObject*, int DataRow, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Deleted.push_back(DataRow);
    };
    Grid->SetCurrentCell(2, 5);
    // Rows 3 and 2 are reported from the highest down; the current row 5 becomes 3, and rows 2 and
    // 4 now hold the old rows 4 and 6.
    Grid->DeleteRows(2, 3);
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Value(1, 2), 104);
    EXPECT_EQ(Value(3, 4), 306);
}

TEST_F(DeleteMoveProbe, DeletingTheLastRowOfAnInsertGridShowsTheInsertionRow) {
    Fill(3, 4);
    Grid->SetGridMode(gmEditInsert);
    // Deleting the last data row, and then all of them, leaves the insertion row shown.
    Grid->DeleteRows(4, 4);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    Grid->DeleteRows(1, 3);
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    EXPECT_TRUE(Grid->InsertionRowShown());
}

TEST_F(DeleteMoveProbe, DeletingSelectedColumnsAndRows) {
    Fill(6, 6);
    Grid->SetColSelectMode(csMulti);
    Grid->SetRowSelectMode(rsMulti);
    std::vector<int> Deleted;
    Grid->OnDeleteCol = [&](TObject*, int DataCol, bool) { Deleted.push_back(DataCol); };
    Grid->SetCurrentCell(4, 1);
    Grid->SelectCols(2, 2, true);
    Grid->SelectCols(4, 4, true);
    Grid->DeleteSelectedCols();
    // The selected columns 4 and 2 are reported from the highest down; the old columns 3 and 5 now
    // stand at 2 and 3.
    EXPECT_EQ(Deleted, (std::vector<int>{4, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Value(2, 1), 301);
    EXPECT_EQ(Value(3, 1), 501);
    // The selection is cleared, the status is normal and the current column, one of those deleted,
    // is somewhere on the grid.
    EXPECT_TRUE(Grid->ColRangeUnselected(1, 4));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_GE(Grid->GetCurrentDataCol(), 1);
    EXPECT_LE(Grid->GetCurrentDataCol(), 4);

    Grid->SetCurrentCell(1, 3);
    Grid->SelectRows(3, 4, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    // Rows 3 and 4 go, so row 3 holds the old row 5 and the current row stays at 3.
    EXPECT_EQ(Value(1, 3), 105);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_TRUE(Grid->RowRangeUnselected(1, 4));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

TEST_F(DeleteMoveProbe, NothingSelectedDeletesNothing) {
    Fill(4, 4);
    Grid->DeleteSelectedCols();
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
}

TEST_F(DeleteMoveProbe, MovingSelectedColumnsGathersThemIntoABlock) {
    Fill(8, 3);
    Grid->SetColSelectMode(csMulti);
    int MovedTo = 0, MovedCount = 0;
    bool MovedByUser = false;
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        MovedTo = To;
        MovedCount = Count;
        MovedByUser = ByUser;
    };
    Grid->SelectCols(2, 2, true);
    Grid->SelectCols(7, 7, true);
    Grid->MoveColRange(2, 5);
    // Column 2 is dragged to 5 and the other selected column 7 is packed right after it, at 6; the
    // rest keep their order.
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 5, 2, 7, 6, 8}));
    EXPECT_EQ(MovedTo, 5);
    EXPECT_EQ(MovedCount, 2);
    // The move event reports the block's first position and size, and marks it as a user move
    // although it came from the program.
    EXPECT_TRUE(MovedByUser);
    EXPECT_TRUE(Grid->ColRangeSelected(5, 6));
    EXPECT_TRUE(Grid->ColRangeUnselected(1, 4));
    EXPECT_TRUE(Grid->ColRangeUnselected(7, 8));
    // The column object for data column 2 reports its new display position.
    EXPECT_EQ(Grid->GridCols()->GetCol(2)->DisplayCol(), 5);
}

TEST_F(DeleteMoveProbe, MovingOneColumnTakesItsWidth) {
    Fill(5, 3);
    Grid->GridCols()->GetCol(2)->SetWidth(40);
    Grid->GridCols()->GetCol(4)->SetWidth(90);
    int MovedTo = 0, MovedCount = 0;
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool) { MovedTo = To, MovedCount = Count; };
    // Only the dragged column moves, since none is selected; its width goes with it.
    Grid->MoveColRange(2, 4);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 2, 5}));
    EXPECT_EQ(MovedTo, 4);
    EXPECT_EQ(MovedCount, 1);
    // Display column 3 now shows data column 4, width 90, and display column 4 shows data column
    // 2, width 40.
    EXPECT_EQ(Grid->CellRect(3, 1).Width() - Grid->CellRect(4, 1).Width(), 90 - 40);
    // A move onto its own position changes nothing.
    Grid->MoveColRange(3, 3);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 2, 5}));
    // Refreshing the columns puts them back in data order.
    Grid->RefreshData(roCols, rpLeft);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DeleteMoveProbe, ManySelectedColumnsMoveLikeOneByOne) {
    Fill(320, 2);
    Grid->SetColSelectMode(csMulti);
    std::vector<int> Rest;
    std::vector<int> Sel;
    for (int C = 1; C <= 320; ++C) {
        // Every even column up to 300 is selected, 150 of them; all the others are kept, in order,
        // as the unselected rest.
        if (C % 2 == 0 && C <= 300) {
            Grid->SelectCols(C, C, true);
            Sel.push_back(C);
        } else {
            Rest.push_back(C);
        }
    }
    ASSERT_EQ(Sel.size(), 150u);
    // Dragging column 100 (selected) left onto 41: the first selected column
    // at or right of 41 lands on 41, those left of it packed before it.
    Grid->MoveColRange(100, 41);
    // Selected columns before 41: 2..40 step 2 = 20 of them, packed at 21..40.
    int BlockStart = 41 - 20;
    std::vector<int> Result;
    int RestIdx = 0;
    // Expected order: the selected columns, in order, fill positions 21 to 170 and the unselected
    // ones fill the rest in their own order.
    for (int D = 1; D <= 320; ++D) {
        if (D >= BlockStart && D < BlockStart + 150)
            Result.push_back(Sel[D - BlockStart]);
        else
            Result.push_back(Rest[RestIdx++]);
    }
    EXPECT_EQ(Order(), Result);
    EXPECT_TRUE(Grid->ColRangeSelected(BlockStart, BlockStart + 149));
    EXPECT_EQ(Grid->DiffSelectedCols(BlockStart + 150, BlockStart), 149);
}

TEST_F(DeleteMoveProbe, MovingRowsRaisesRowMovedAndKeepsTheCurrentRecord) {
    Fill(3, 8);
    Grid->SetRowSelectMode(rsMulti);
    int MovedTo = 0, MovedCount = 0;
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool) { MovedTo = To, MovedCount = Count; };
    Grid->SetCurrentCell(1, 6);
    // Data row 6 moves to display row 2 and stays current, as the current record moves with its
    // row.
    Grid->MoveRowRange(6, 2);
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 6, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(MovedTo, 2);
    EXPECT_EQ(MovedCount, 1);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 6);
    Grid->SelectRows(3, 3, true);
    Grid->SelectRows(8, 8, true);
    Grid->MoveRowRange(8, 5);
    // Upward: the first selected row at or below 5 lands on 5, the one
    // above is packed right before it.
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 6, 3, 2, 8, 4, 5, 7}));
    // The event reports the block's first row, 4, and not the 5 passed in.
    EXPECT_EQ(MovedTo, 4);
    EXPECT_EQ(MovedCount, 2);
    EXPECT_TRUE(Grid->RowRangeSelected(4, 5));
}

}  // namespace

namespace {

TEST_F(DeleteMoveProbe, ScreenAfterDeletingAndMovingMatchesAFullRepaint) {
    Fill(6, 8);
    Grid->SetColSelectMode(csMulti);
    Grid->SetRowSelectMode(rsMulti);
    // Pending events are run so the grab shows what was painted last.
    auto Shot = [&] {
        QApplication::processEvents();
        return Grid->Widget()->grab().toImage();
    };
    struct Step { const char* What; std::function<void(grid::TgxGrid*)> Do; } Steps[] = {
        {"delete col 2", [](grid::TgxGrid* G) { G->DeleteCols(2, 2); }},
        {"delete rows 3..4", [](grid::TgxGrid* G) { G->DeleteRows(3, 4); }},
        {"move col 1 to 3", [](grid::TgxGrid* G) { G->MoveColRange(1, 3); }},
        {"move row 5 to 1", [](grid::TgxGrid* G) { G->MoveRowRange(5, 1); }},
        {"delete selected cols", [](grid::TgxGrid* G) { G->SelectCols(2, 2, true); G->DeleteSelectedCols(); }},
        {"delete selected rows", [](grid::TgxGrid* G) { G->SelectRows(2, 2, true); G->DeleteSelectedRows(); }},
    };
    for (const Step& S : Steps) {
        // The steps run in order on one grid, each starting from the last one's result; the screen
        // after each must equal a full repaint.
        S.Do(Grid);
        QImage Now = Shot();
        Grid->Invalidate();
        Grid->Update();
        EXPECT_TRUE(Now == Shot()) << S.What;
    }
}

TEST_F(DeleteMoveProbe, DeletedColumnTakesItsWidthAlong) {
    Fill(5, 3);
    Grid->GridCols()->GetCol(3)->SetWidth(90);
    Grid->GridCols()->GetCol(4)->SetWidth(40);
    Grid->GridCols()->GetCol(5)->SetVisible(false);
    // After column 2 goes, display columns 2 and 3 show the widths 90 and 40, and the hidden old
    // column 5, now 4, stays hidden with zero width.
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(Grid->CellRect(2, 1).Width() - Grid->CellRect(3, 1).Width(), 90 - 40);
    EXPECT_FALSE(Grid->GridCols()->GetCol(4)->Visible());
    EXPECT_EQ(Grid->CellRect(4, 1).Width(), 0);
}

TEST_F(DeleteMoveProbe, SelectedInsertionRowIsNotDeleted) {
    Fill(3, 4);
    Grid->SetGridMode(gmEditInsert);
    Grid->SetRowSelectMode(rsMulti);
    ASSERT_TRUE(Grid->InsertionRowShown());
    Grid->SetCurrentCell(1, 4);
    Grid->SelectRows(4, 5, true);
    // Of the selected rows 4 and 5, only data row 4 is deleted; the insertion row stays and the
    // current row goes to 3.
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3) << "one higher than the insertion row";
    Grid->SelectRows(4, 4, true);
    // Row 4 is now the insertion row; selecting and deleting it alone deletes nothing.
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
}

}  // namespace

namespace {

TEST_F(DeleteMoveProbe, CellPropertiesAndChangedRowsFollowTheDeletion) {
    Fill(5, 6);
    grid::TgxCell(Grid, 4, 2).SetColor(clRed);
    grid::TgxCell(Grid, 2, 5).SetColor(clBlue);
    Grid->SetRowChanged(5, true);
    // After column 2 goes, the red color moves from column 4 to 3 and the blue goes with the
    // deleted column.
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(grid::TgxCell(Grid, 3, 2).Color(), clRed);
    EXPECT_NE(grid::TgxCell(Grid, 4, 2).Color(), clRed);
    EXPECT_NE(grid::TgxCell(Grid, 2, 5).Color(), clBlue) << "the deleted column's cells went";
    // After row 1 goes, the red moves to row 1 and the changed flag of row 5 moves to row 4.
    Grid->DeleteRows(1, 1);
    EXPECT_EQ(grid::TgxCell(Grid, 3, 1).Color(), clRed);
    EXPECT_TRUE(Grid->GetRowChanged(4));
    EXPECT_FALSE(Grid->GetRowChanged(5));
    QApplication::processEvents();
    QImage Img = Grid->Widget()->grab().toImage();
    TRect R = Grid->CellRect(3, 1);
    // A point just inside the cell's lower left corner is painted red, so the moved color is also
    // drawn.
    EXPECT_EQ(QColor(Img.pixel(R.Left + 2, R.Bottom - 2)), QColor(Qt::red));
}

TEST_F(DeleteMoveProbe, MovingKeepsTheCurrentColumnAndRefreshDataPutsItBack) {
    Fill(6, 40);
    Grid->SetCurrentCell(3, 2);
    // The current cell stays on data column 3 as it is moved to 5, and then to 6 when column 6
    // moves in front of it.
    Grid->MoveColRange(3, 5);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetDisplayCol(3), 5);
    Grid->MoveColRange(6, 2);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetDisplayCol(3), 6);
    Grid->MoveRowRange(2, 7);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    Grid->SetTopRow(20);
    // Refreshing both puts rows and columns back in data order and the top row back to 1, the
    // scroll to 20 notwithstanding.
    Grid->RefreshData(roBoth, rpTop);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RowOrder()[6], 7);
    EXPECT_EQ(Grid->TopRow(), 1);
}

}  // namespace

namespace {

TEST_F(DeleteMoveProbe, CurrentInsertionRowStaysTheInsertionRow) {
    Fill(3, 4);
    Grid->SetGridMode(gmEditInsert);
    ASSERT_TRUE(Grid->InsertionRowShown());
    // Entering row 5, one past the four data rows, makes it the current insertion row.
    Grid->SetCurrentCell(2, 5);
    ASSERT_TRUE(Grid->HoldsInsertRow(5));
    // The entered insertion row counts among the rows until it is left.
    const int Rows = Grid->GetGridRowCount();
    Grid->DeleteRows(1, 1);
    EXPECT_EQ(Grid->GetGridRowCount(), Rows - 1);
    int Row = Grid->GetDisplayRow(Grid->GetCurrentDataRow());
    // After row 1 goes, the current insertion row is at display row 4 and row 1 holds the old row
    // 2.
    EXPECT_EQ(Row, 4);
    EXPECT_TRUE(Grid->HoldsInsertRow(Row));
    EXPECT_EQ(Value(1, 1), 102);

    Grid->SetRowSelectMode(rsMulti);
    Grid->SelectRows(1, 4, true);
    // Moving the selected rows 1 to 4, the insertion row among them, leaves it at row 4 and the
    // count unchanged.
    Grid->MoveRowRange(1, 3);
    EXPECT_TRUE(Grid->HoldsInsertRow(4));
    EXPECT_EQ(Grid->GetGridRowCount(), Rows - 1);
}

}  // namespace

namespace {

// A deleted row takes its own settings along: a row added later in its
// place starts shown, also in a grid with an insertion row.
TEST_F(DeleteMoveProbe, ARowAddedAfterADeletedHiddenRowShows) {
    for (TgxGridMode Mode : {gmEdit, gmEditInsert}) {
        SCOPED_TRACE(static_cast<int>(Mode));
        Fill(3, 8);
        Grid->SetGridMode(Mode);
        // Hiding row 7, deleting rows 6 and 7 and adding two rows back must give two shown rows
        // with a height.
        Grid->SetRowVisible(7, false);
        Grid->DeleteRows(6, 7);
        Grid->SetGridRowCount(7);
        EXPECT_TRUE(Grid->IsRowVisible(6));
        EXPECT_TRUE(Grid->IsRowVisible(7));
        EXPECT_GT(Grid->RowHeights(Grid->GetDisplayRow(7)), 0);
        delete Form;
        Form = nullptr;
    }
}

} // namespace

namespace {

class RefreshDataRows : public GridEditFixture {};

// Rows back in data order with three fixed data rows and the rows moved
// before: the current cell stays on its data row, inside the grid, for
// each row it may stand on.
TEST_F(RefreshDataRows, TheCurrentRowStaysOnItsDataRowInsideTheGrid) {
    // One column and five rows, all moved and refreshed in each pass.
    Grid->SetGridColCount(1);
    Grid->SetGridRowCount(5);
    // Each list holds pairs of data row and display place, applied in order.
    const std::vector<std::pair<int, int>> Moves[] = {
        {{5, 1}}, {{1, 5}}, {{4, 2}, {5, 3}}, {{2, 5}, {1, 4}, {3, 1}}};
    for (const auto& Steps : Moves) {
        for (int Current = 1; Current <= 5; ++Current) {
            SCOPED_TRACE("current data row " + std::to_string(Current) + ", first move " +
                         std::to_string(Steps.front().first) + ">" +
                         std::to_string(Steps.front().second));
            // Each pass starts from data order with three fixed rows.
            Grid->RefreshData(roRows, rpTop);
            Grid->SetFixedRowCount(0);
            Grid->SetFixedRowCount(3);
            for (auto [Data, Place] : Steps)
                Grid->SetDisplayRownr(Data, Place);
            GoTo(1, Current);
            // A key move down and back up runs before the last GoTo, so the refresh starts from a
            // cell also reached by keyboard.
            Press(Qt::Key_Down);
            Press(Qt::Key_Up);
            GoTo(1, Current);
            Grid->RefreshData(roRows, rpTop);
            QApplication::processEvents();
            // After the refresh the current cell is on a grid row, on its own data row, and the
            // top row is not among the fixed rows.
            EXPECT_GE(Grid->Row(), 1);
            EXPECT_LT(Grid->Row(), Grid->RowCount());
            EXPECT_EQ(Grid->GetCurrentDataRow(), Current);
            EXPECT_EQ(Grid->GetDataRow(Grid->Row()), Current);
            EXPECT_GE(Grid->TopRow(), Grid->FixedRows());
            EXPECT_LT(Grid->TopRow(), Grid->RowCount());
        }
    }
}

} // namespace
