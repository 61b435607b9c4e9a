// Deleting data columns and rows, and moving display columns and rows, on a
// shown grid: what follows the deleted and moved columns, the events, and
// where the current cell ends up.
#include "ShownGridFixture.h"

#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "platform/gui/QtApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>
#include "GridEditFixture.h"
#include "grid/model/CellFacade.h"

using namespace grid;

namespace {

class DeleteMove : public ShownGridFixture {
protected:
    // A grid of Cols x Rows whose cell (c, r) holds "c.r".
    void ShowFilled(int Cols, int Rows) {
        ShowGrid(Cols, Rows);
        // Values go into the grid's own store so GetCellValue reads back what SetCellValue wrote,
        // and a deletion shows up as stored values shifting to new numbers.
        Grid->SetStoreData(true);
        for (int c = 1; c <= Cols; ++c)
            for (int r = 1; r <= Rows; ++r)
                Grid->SetCellValue(c, r, Variant(Text(c, r)));
    }
    // Builds the "c.r" text: column 12, row 3 gives "12.3", the two numbers turned to text by
    // std::to_string and joined with a dot.
    static AnsiString Text(int c, int r) {
        return AnsiString(std::to_string(c).c_str()) + "." + std::to_string(r).c_str();
    }
    // Reads a cell by data column and row and turns the stored variant back into text, for
    // comparing with Text.
    AnsiString Value(int c, int r) { return VarToStr(Grid->GetCellValue(c, r)); }
    // The data column shown at each display position 1 .. Cols.
    std::vector<int> ColOrder() const {
        std::vector<int> Order;
        // Element p - 1 holds the data column at display position p, so an unmoved grid yields 1,
        // 2, 3 ... and a changed order shows as a permutation.
        for (int p = 1; p <= Grid->GetGridColCount(); ++p) Order.push_back(Grid->GetDataCol(p));
        return Order;
    }
    // Same as ColOrder for rows: element p - 1 is the data row shown at display row p, up to
    // GetGridRowCount.
    std::vector<int> RowOrder() const {
        std::vector<int> Order;
        for (int p = 1; p <= Grid->GetGridRowCount(); ++p) Order.push_back(Grid->GetDataRow(p));
        return Order;
    }
    // Both delete events feed one list, so a test that deletes columns and then rows must clear
    // Deleted in between, as DeleteRangesAreClampedToTheGrid does.
    void RecordDeletes() {
        Grid->OnDeleteCol = [this](TObject*, int DataCol, bool ByUser) {
            Deleted.push_back(DataCol);
            // ByUserSeen only ever turns true; nothing in this fixture sets it back, so one user
            // deletion marks the whole test.
            ByUserSeen = ByUserSeen || ByUser;
        };
        Grid->OnDeleteRow = [this](TObject*, int DataRow, bool ByUser) {
            Deleted.push_back(DataRow);
            ByUserSeen = ByUserSeen || ByUser;
        };
    }
    std::vector<int> Deleted;
    bool ByUserSeen = false;
};

// Where the block of selected positions lands when the selection is dragged
// from From to To: the order of the other columns stays, the selected ones
// sit together in their former order.
std::vector<int> ExpectedBlockMove(std::vector<int> Order, const std::vector<int>& Selected,
                                   int From, int To) {
    // Block gathers the data columns at the selected positions and Rest all the others, each in
    // display order.
    std::vector<int> Block, Rest;
    for (int p = 1; p <= static_cast<int>(Order.size()); ++p) {
        bool Sel = false;
        for (int s : Selected) Sel = Sel || s == p;
        (Sel ? Block : Rest).push_back(Order[static_cast<std::size_t>(p - 1)]);
    }
    int Before = 0; // selected positions that end up left of To
    // Moving right, a selected position on To itself also counts, because the block then ends on
    // To; moving left only positions below To count. Selected {2, 7} dragged from 2 to 5 gives
    // Before 1, from position 2 alone.
    for (int s : Selected)
        if (To < From ? s < To : s <= To) ++Before;
    // Moving left, the first selected position at or past To lands on To; moving right, the last
    // one at or before To does. {2, 7} from 2 to 5: Start 5 - 1 + 1 = 5, order 1, 3, 4, 5, 2, 7,
    // 6, 8. {2, 7} from 7 to 3: Before 1, Start 2, order 1, 2, 7, 3, 4, 5, 6, 8.
    const int Start = To < From ? To - Before : To - Before + 1;
    // Start - 1 unselected columns go before the block and the rest after it; the iterator
    // arithmetic needs Start - 1 between 0 and Rest.size().
    std::vector<int> Result(Rest.begin(), Rest.begin() + (Start - 1));
    Result.insert(Result.end(), Block.begin(), Block.end());
    Result.insert(Result.end(), Rest.begin() + (Start - 1), Rest.end());
    return Result;
}

// Deleting data columns 2 and 3 of six while column 5 is current: the events name 3, then 2, none
// by user. The current cell follows its column to number 3, because two columns before it went.
TEST_F(DeleteMove, DeletingColumnsBeforeTheCurrentOneKeepsItsCellAndReportsBackwards) {
    ShowFilled(6, 3);
    Grid->SetCurrentCell(5, 2);
    RecordDeletes();
    Grid->DeleteCols(2, 3);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_FALSE(ByUserSeen);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    // The values renumber with their columns.
    EXPECT_EQ(Value(1, 1), "1.1");
    // Data column 2 now holds what was column 4, so each stored value moved down by the two
    // deleted columns.
    EXPECT_EQ(Value(2, 1), "4.1");
    EXPECT_EQ(Value(3, 3), "5.3");
    EXPECT_EQ(Value(4, 2), "6.2");
}

// Each From..To is clipped to 1..6. 0..2 deletes 1 and 2, and 5..99 deletes 5 and 6. 7..9 lies
// past the end, 3..2 is reversed and -3..0 lies before the start, so those three delete nothing
// and raise no event.
TEST_F(DeleteMove, DeleteRangesAreClampedToTheGrid) {
    struct Case {
        int From, To;
        std::vector<int> Reported;
    };
    const Case Cases[] = {
        {0, 2, {2, 1}}, {5, 99, {6, 5}}, {7, 9, {}}, {3, 2, {}}, {-3, 0, {}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.From) + ".." + std::to_string(C.To));
        // Every case starts on a fresh 6 x 6 grid and applies the same range first to columns,
        // then to rows.
        ShowFilled(6, 6);
        RecordDeletes();
        Grid->DeleteCols(C.From, C.To);
        EXPECT_EQ(Deleted, C.Reported);
        EXPECT_EQ(Grid->GetGridColCount(), 6 - static_cast<int>(C.Reported.size()));
        Deleted.clear();
        Grid->DeleteRows(C.From, C.To);
        EXPECT_EQ(Deleted, C.Reported);
        EXPECT_EQ(Grid->GetGridRowCount(), 6 - static_cast<int>(C.Reported.size()));
        Deleted.clear();
        // The form is freed and the pointer cleared before the next case shows a new grid.
        delete Form;
        Form = nullptr;
    }
}

TEST_F(DeleteMove, AVetoedEndOfEditOnTheCurrentColumnDeletesNothing) {
    ShowFilled(4, 3);
    Grid->SetFocus();
    Grid->SetCurrentCell(2, 2);
    // With the grid focused, typing x starts an edit on cell (2, 2). Deleting columns 1..2 takes
    // in the edited column, so the end-of-edit handler must be asked.
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(Grid->Widget(), &Press);
    QKeyEvent Release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(Grid->Widget(), &Release);
    ASSERT_TRUE(Grid->CellEditing());
    int Asked = 0;
    // Every request to end the edit is vetoed, and Asked counts the requests. Refused, the delete
    // must remove nothing, raise no event and leave "2.2" in the store.
    Grid->OnEndCellEdit = [&](TObject*, int, int, bool& Cancel) {
        ++Asked;
        Cancel = true;
    };
    RecordDeletes();
    Grid->DeleteCols(1, 2);
    EXPECT_GE(Asked, 1);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_TRUE(Deleted.empty());
    EXPECT_EQ(Value(2, 2), "2.2");
}

// Deleting column 2 of six shifts everything right of it one place left. Red from (4, 1) shows at
// (3, 1), and (4, 1) has no colour. Column 3's width 40 becomes column 2's. Hidden column 5
// becomes hidden column 4 with a shown width of 0, while the visible column 6, now 5, keeps a
// width.
TEST_F(DeleteMove, CellPropertiesAndWidthsFollowTheirColumn) {
    ShowFilled(6, 3);
    Grid->SetCellColor(4, 1, clRed);
    Grid->GetCol(Variant(3))->SetWidth(40);
    Grid->GetCol(Variant(5))->SetVisible(false);
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(Grid->GetCellColor(3, 1), clRed);
    EXPECT_EQ(Grid->GetCellColor(4, 1), clNone);
    // The column object's Width and the grid's ColWidths for position 2 both carry the 40, so the
    // column list and the size table agree.
    EXPECT_EQ(Grid->GetCol(Variant(2))->Width(), 40);
    EXPECT_EQ(Grid->ColWidths(2), 40);
    EXPECT_FALSE(Grid->GetCol(Variant(4))->Visible());
    EXPECT_EQ(Grid->ColWidths(4), 0);
    EXPECT_GT(Grid->ColWidths(5), 0);
}

// With rows 1 and 2 of six deleted, changed row 4 becomes row 2. Row 4 now holds old row 6, which
// was never marked. Current row 5 becomes 3, and the events name 2, then 1.
TEST_F(DeleteMove, DeletingRowsCarriesTheChangedMarksAndReportsEachRow) {
    ShowFilled(3, 6);
    Grid->SetRowChanged(4, true);
    Grid->SetCurrentCell(1, 5);
    RecordDeletes();
    Grid->DeleteRows(1, 2);
    EXPECT_EQ(Deleted, (std::vector<int>{2, 1}));
    EXPECT_FALSE(ByUserSeen);
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_TRUE(Grid->GetRowChanged(2));
    EXPECT_FALSE(Grid->GetRowChanged(4));
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    // Data row 1 now holds old row 3, so column 2 reads "2.3".
    EXPECT_EQ(Value(2, 1), "2.3");
}

// In edit-insert mode an insertion row shows after the data. Deleting data row 3 of three leaves
// two data rows and the insertion row still shown; data row 3 then reads as an empty string.
TEST_F(DeleteMove, DeletingTheLastRowOfAnInsertGridLeavesTheInsertionRow) {
    ShowFilled(3, 3);
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    ASSERT_TRUE(Grid->InsertionRowShown());
    Grid->DeleteRows(3, 3);
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    EXPECT_TRUE(Grid->InsertionRowShown());
    // After the delete RowCount is 4, two more than the GetGridRowCount of 2.
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ(Value(1, 3), "");
}

// Columns 2 and 4 are selected, with column 4 current. DeleteSelectedCols reports 4 before 2 and
// empties the selection. Position 2 then holds old column 3 and position 3 old column 5. The
// current cell is only checked to stay within the four columns left.
TEST_F(DeleteMove, DeletingSelectedColumnsMovesTheCurrentCellAndEndsTheSelection) {
    ShowFilled(6, 3);
    Grid->SetCurrentCell(4, 1);
    Grid->SelectCols(2, 2, true);
    // SelectCols picks column 2, and SetSelected adds column 4 straight to the column selection,
    // giving two separate selected positions.
    Grid->ColSelection().SetSelected(4, true);
    RecordDeletes();
    Grid->DeleteSelectedCols();
    EXPECT_EQ(Deleted, (std::vector<int>{4, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->ColSelection().Count(), 0);
    EXPECT_EQ(Value(2, 1), "3.1");
    EXPECT_EQ(Value(3, 1), "5.1");
    EXPECT_GE(Grid->GetCurrentDataCol(), 1);
    EXPECT_LE(Grid->GetCurrentDataCol(), 4);
}

// The insertion row's index is RowCount() - 1. With only that row selected, DeleteSelectedRows
// deletes and reports nothing.
TEST_F(DeleteMove, ASelectedInsertionRowIsNeverDeleted) {
    ShowFilled(3, 4);
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    ASSERT_TRUE(Grid->InsertionRowShown());
    const int InsertRow = Grid->RowCount() - 1;
    Grid->RowSelection().SetSelected(InsertRow, true);
    RecordDeletes();
    Grid->DeleteSelectedRows();
    EXPECT_TRUE(Deleted.empty());
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    // With data row 2 added to the selection, only row 2 is deleted and reported, and the
    // insertion row stays shown.
    Grid->RowSelection().SetSelected(2, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Deleted, (std::vector<int>{2}));
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
}

// Each case selects columns of a fresh 8-column grid, or none, and drags from From to To. With
// nothing selected, only the dragged column moves. The order must match ExpectedBlockMove. One
// OnColMoved must come, by user, naming the block's place and size. The selection must then cover
// just the moved block.
TEST_F(DeleteMove, ASelectedBlockLandsTogetherWhereItIsDropped) {
    struct Case {
        std::vector<int> Selected;
        int From, To;
    };
    // {1, 4, 8} from 4 to 6 counts 1 and 4 at or before 6, so Start is 6 - 2 + 1 = 5 and the order
    // is 2, 3, 5, 6, 1, 4, 8, 7. {3, 5} from 5 to 1 has Start 1: 3, 5, 1, 2, 4, 6, 7, 8.
    const Case Cases[] = {
        {{2, 7}, 2, 5}, {{2, 7}, 7, 3}, {{}, 2, 5}, {{}, 6, 2}, {{1, 4, 8}, 4, 6}, {{3, 5}, 5, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.From) + "->" + std::to_string(C.To));
        ShowGrid(8, 2);
        for (int s : C.Selected) Grid->ColSelection().SetSelected(s, true);
        std::vector<std::pair<int, int>> Moved;
        Grid->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
            EXPECT_TRUE(ByUser);
            Moved.emplace_back(To, Count);
        };
        // With no selection the block is the dragged column From alone.
        const std::vector<int> Sel =
            C.Selected.empty() ? std::vector<int>{C.From} : C.Selected;
        // Expected comes from the order shown before the move.
        const auto Expected = ExpectedBlockMove(ColOrder(), Sel, C.From, C.To);
        Grid->MoveColRange(C.From, C.To);
        EXPECT_EQ(ColOrder(), Expected);
        ASSERT_EQ(Moved.size(), 1U);
        const int Count = static_cast<int>(Sel.size());
        // First is the position where the first selected data column lands. ShowGrid starts in
        // data order, so before the move position and data column agree. {2, 7} from 7 to 3 gives
        // 1, 2, 7, 3 ..., so First is 2.
        int First = 0;
        for (int p = 1; p <= 8; ++p)
            if (Expected[static_cast<std::size_t>(p - 1)] == Sel.front()) First = p;
        // With a selection the event names First, the block's first position. With none it names
        // To, where the single column lands.
        EXPECT_EQ(Moved[0], std::make_pair(C.Selected.empty() ? C.To : First, Count));
        if (!C.Selected.empty()) {
            EXPECT_EQ(Grid->ColSelection().First(), First);
            EXPECT_EQ(Grid->ColSelection().Last(), First + Count - 1);
        }
        // Each column object's DisplayCol must match the grid's own mapping after the move.
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(Grid->GetCol(Variant(Grid->GetDataCol(p)))->DisplayCol(), p);
        delete Form;
        Form = nullptr;
    }
}

// Dragging a column or row onto its own place raises no move event and leaves the order at 1..5.
TEST_F(DeleteMove, MovingToTheSamePlaceDoesNothing) {
    ShowGrid(5, 2);
    int Moves = 0;
    Grid->OnColMoved = [&](TObject*, int, int, bool) { ++Moves; };
    Grid->OnRowMoved = [&](TObject*, int, int, bool) { ++Moves; };
    Grid->MoveColRange(3, 3);
    Grid->MoveRowRange(1, 1);
    EXPECT_EQ(Moves, 0);
    EXPECT_EQ(ColOrder(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Sixty, then 150 columns, every second one from 10, are dragged from 10 to 330 in a 400-column
// grid with columns 11 and 300 hidden. With 150 the block reaches 308 and so carries hidden column
// 300; with 60 it ends at 128. The order must match ExpectedBlockMove in both cases.
TEST_F(DeleteMove, ALargeSelectionMovesAsASmallOneWouldAndKeepsTheVisibleList) {
    for (int Count : {60, 150}) {
        SCOPED_TRACE(Count);
        ShowGrid(400, 2);
        Grid->GetCol(Variant(11))->SetVisible(false);
        Grid->GetCol(Variant(300))->SetVisible(false);
        std::vector<int> Sel;
        for (int i = 0; i < Count; ++i) Sel.push_back(10 + 2 * i);
        for (int s : Sel) Grid->ColSelection().SetSelected(s, true);
        // All selected positions lie at or before 330, so Before equals Count and the block starts
        // at 330 - Count + 1: 271 for 60 columns, 181 for 150.
        const auto Expected = ExpectedBlockMove(ColOrder(), Sel, 10, 330);
        Grid->MoveColRange(10, 330);
        EXPECT_EQ(ColOrder(), Expected);
        // The visible list names exactly the display positions of the
        // columns not hidden, in order.
        std::vector<int> Shown;
        for (int p = 1; p <= 400; ++p)
            if (Grid->GetCol(Variant(Grid->GetDataCol(p)))->Visible()) Shown.push_back(p);
        // VisibleCols items start at index 1, hence GetItem(i + 1).
        ASSERT_EQ(Grid->VisibleCols().Count(), static_cast<int>(Shown.size()));
        for (int i = 0; i < static_cast<int>(Shown.size()); ++i)
            EXPECT_EQ(Grid->VisibleCols().GetItem(i + 1), Shown[static_cast<std::size_t>(i)]);
        delete Form;
        Form = nullptr;
    }
}

// Rows 2 and 7 dragged from 2 to 5 follow the column case {2, 7}. Before is 1, so the block starts
// at 5 and holds 2, then 7. The event reports (5, 2), and the selection covers 5 and 6.
TEST_F(DeleteMove, RowBlocksMoveLikeColumnBlocks) {
    ShowFilled(2, 8);
    Grid->RowSelection().SetSelected(2, true);
    Grid->RowSelection().SetSelected(7, true);
    std::vector<std::pair<int, int>> Moved;
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool) { Moved.emplace_back(To, Count); };
    Grid->MoveRowRange(2, 5);
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 3, 4, 5, 2, 7, 6, 8}));
    ASSERT_EQ(Moved.size(), 1U);
    EXPECT_EQ(Moved[0], std::make_pair(5, 2));
    EXPECT_EQ(Grid->RowSelection().First(), 5);
    EXPECT_EQ(Grid->RowSelection().Last(), 6);
}

// A 30 x 40 grid with one fixed column gets a column and a row moved and is scrolled. roCols puts
// only the columns back, and rpLeft scrolls to column 2, the first after the fixed one, leaving
// TopRow at 12. roBoth with rpTopLeft then restores the rows too and sets TopRow to 1.
TEST_F(DeleteMove, RefreshDataPutsTheOrderBackAndScrollsHome) {
    ShowGrid(30, 40);
    Grid->SetFixedColCount(1);
    Grid->MoveColRange(3, 6);
    Grid->MoveRowRange(2, 9);
    Grid->SetLeftCol(10);
    Grid->SetTopRow(12);
    Grid->RefreshData(TgxResetOrder::roCols, TgxResetPosition::rpLeft);
    std::vector<int> Identity;
    for (int c = 1; c <= 30; ++c) Identity.push_back(c);
    EXPECT_EQ(ColOrder(), Identity);
    // Data row 2 went to display 9, so while only columns are reset, display row 2 (index 1) shows
    // another row.
    EXPECT_NE(RowOrder()[1], 2);
    EXPECT_EQ(Grid->LeftCol(), 2);
    EXPECT_EQ(Grid->TopRow(), 12);
    Grid->RefreshData(TgxResetOrder::roBoth, TgxResetPosition::rpTopLeft);
    EXPECT_EQ(RowOrder()[1], 2);
    EXPECT_EQ(Grid->TopRow(), 1);
}

// The current cell follows its line when lines move and when they are put
// back in data order: no block of cells is selected by it, and the focus
// frame stays.
TEST_F(DeleteMove, TheCurrentCellMovedWithItsLineSelectsNoCells) {
    // Each case builds a fresh 5 x 8 browse grid with (1, 1) current. It reorders lines with
    // SetDisplayRownr or SetDisplayColnr, then calls RefreshData with rpNone.
    const struct {
        const char* Name;
        std::function<void()> Move;
    } Cases[] = {
        {"its row put back in order",
         [this] {
             // Data row 2 is placed at display row 4 before cell (1, 4) is made current and the
             // rows go back to data order.
             Grid->SetDisplayRownr(2, 4);
             Grid->SetCurrentCell(1, 4);
             Grid->RefreshData(roRows, rpNone);
         }},
        {"its column put back in order",
         [this] {
             Grid->SetDisplayColnr(2, 4);
             Grid->SetCurrentCell(4, 2);
             Grid->RefreshData(roCols, rpNone);
         }},
        {"its row moved, then the columns put back in order",
         [this] {
             // Here the cell is made current first and its row moved after. The cell must follow
             // the move and then live through a reset of the other direction.
             Grid->SetCurrentCell(1, 2);
             Grid->SetDisplayRownr(2, 4);
             Grid->RefreshData(roCols, rpNone);
         }},
        {"its column moved, then the rows put back in order",
         [this] {
             Grid->SetCurrentCell(2, 1);
             Grid->SetDisplayColnr(2, 4);
             Grid->RefreshData(roRows, rpNone);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ShowGrid(5, 8);
        Grid->SetGridMode(gmBrowse);
        Grid->SetCurrentCell(1, 1);
        C.Move();
        // The test takes status grNormal and a SelectedRange left edge of 0 as no block of cells
        // selected.
        EXPECT_EQ(Grid->GridStatus(), grNormal);
        EXPECT_EQ(Grid->SelectedRange().Left, 0);
        delete Form;
        Form = nullptr;
    }
}

// Positions 2, 4, 5 and 9 are selected. With A above B, DiffSelectedCols(A, B) counts selected
// positions p with B < p <= A: (6, 3) counts 4 and 5, (9, 4) counts 5 and 9, (3, 2) counts none.
// With A below B the count comes back negative: (1, 6) gives -3 from 2, 4 and 5. Rows behave the
// same.
TEST_F(DeleteMove, DiffSelectedCountsTheSelectionBetweenTwoPlaces) {
    ShowGrid(10, 10);
    for (int p : {2, 4, 5, 9}) {
        Grid->ColSelection().SetSelected(p, true);
        Grid->RowSelection().SetSelected(p, true);
    }
    const int Cases[][3] = {{6, 3, 2}, {9, 4, 2}, {1, 6, -3}, {4, 4, 0}, {3, 2, 0}};
    for (const auto& C : Cases) {
        EXPECT_EQ(Grid->DiffSelectedCols(C[0], C[1]), C[2]) << C[0] << "," << C[1];
        EXPECT_EQ(Grid->DiffSelectedRows(C[0], C[1]), C[2]) << C[0] << "," << C[1];
    }
}

TEST_F(DeleteMove, ADeletedCurrentColumnHandsTheCellToTheColumnNowInItsPlace) {
    ShowFilled(6, 3);
    Grid->SetCurrentCell(3, 2);
    Grid->DeleteCols(3, 4);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    EXPECT_EQ(VarToStr(Grid->GetCellValue(Grid->GetCurrentDataCol(), 2)), "5.2");
    // The last columns: the cell goes to the one left of them.
    Grid->SetCurrentCell(4, 1);
    Grid->DeleteCols(3, 4);
    EXPECT_EQ(Grid->GetGridColCount(), 2);
    EXPECT_GE(Grid->GetCurrentDataCol(), 1);
    EXPECT_LE(Grid->GetCurrentDataCol(), 2);
}

// Columns 3 and 6 of eight are hidden, and deleting column 2 shifts them to 2 and 5. The positions
// VisibleCols lists must equal the shown ones: 1, 3, 4, 6 and 7.
TEST_F(DeleteMove, DeletingAColumnWithHiddenOnesKeepsTheVisibleListTrue) {
    ShowFilled(8, 2);
    Grid->GetCol(Variant(3))->SetVisible(false);
    Grid->GetCol(Variant(6))->SetVisible(false);
    Grid->DeleteCols(2, 2);
    Grid->DeleteSelectedCols(); // nothing selected: nothing happens
    ASSERT_EQ(Grid->GetGridColCount(), 7);
    std::vector<int> Shown, Listed;
    for (int p = 1; p <= 7; ++p)
        if (Grid->GetCol(Variant(Grid->GetDataCol(p)))->Visible()) Shown.push_back(p);
    for (int i = 1; i <= Grid->VisibleCols().Count(); ++i)
        Listed.push_back(Grid->VisibleCols().GetItem(i));
    EXPECT_EQ(Listed, Shown);
    EXPECT_EQ(Shown, (std::vector<int>{1, 3, 4, 6, 7}));
}

// In edit-insert mode, deleting the selected current row 3 of five moves the cell to the row now
// at 3, old row 4, which holds "1.4".
TEST_F(DeleteMove, ADeletedSelectedCurrentRowMovesToTheRowTakingItsPlace) {
    ShowFilled(3, 5);
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    Grid->SetCurrentCell(1, 3);
    Grid->RowSelection().SetSelected(3, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Value(1, 3), "1.4");
    // The last data row: the row taking its place is the insertion row, so
    // the cell goes one higher.
    Grid->SetCurrentCell(1, 4);
    Grid->RowSelection().SetSelected(4, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
}

// Pressing Down from the last data row enters the insertion row at display row 5. Rows 1 and 2 are
// then deleted, either by number or through the selection. The cell must stay on the insertion
// row, and that row must stay last: RowCount becomes Rows - 1, and Row becomes RowCount - 1.
TEST_F(DeleteMove, AnEnteredInsertionRowStaysTheLastRowWhenOthersGo) {
    for (bool BySelection : {false, true}) {
        SCOPED_TRACE(BySelection ? "selected rows" : "rows by number");
        ShowFilled(3, 4);
        Grid->SetGridMode(TgxGridMode::gmEditInsert);
        Grid->SetFocus();
        Grid->SetCurrentCell(1, 4);
        QKeyEvent Down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(Grid->Widget(), &Down);
        ASSERT_EQ(Grid->Row(), 5);
        ASSERT_TRUE(Grid->HoldsInsertRow(Grid->Row()));
        // Entered, the insertion row became the grid's last data row; no
        // fresh one shows below it while nothing is typed.
        const int Rows = Grid->GetGridRowCount();
        if (BySelection) {
            Grid->RowSelection().SetSelected(1, true);
            Grid->RowSelection().SetSelected(2, true);
            Grid->DeleteSelectedRows();
        } else {
            Grid->DeleteRows(1, 2);
        }
        EXPECT_EQ(Grid->GetGridRowCount(), Rows - 2);
        EXPECT_EQ(Grid->RowCount(), Rows - 2 + 1);
        EXPECT_TRUE(Grid->HoldsInsertRow(Grid->Row()));
        EXPECT_EQ(Grid->Row(), Grid->RowCount() - 1);
        delete Form;
        Form = nullptr;
    }
}

// Data row 2 and the insertion row are selected. Dragging from 2 to 4 moves only row 2, giving 1,
// 3, 4, 2, 5. The insertion row leaves the selection, so one selected row remains.
TEST_F(DeleteMove, MovingRowsOfAnInsertGridLeavesTheInsertionRowUnselected) {
    ShowFilled(2, 5);
    Grid->SetGridMode(TgxGridMode::gmEditInsert);
    const int InsertRow = Grid->RowCount() - 1;
    Grid->RowSelection().SetSelected(2, true);
    Grid->RowSelection().SetSelected(InsertRow, true);
    Grid->MoveRowRange(2, 4);
    EXPECT_FALSE(Grid->RowSelection().GetSelected(InsertRow));
    EXPECT_EQ(RowOrder(), (std::vector<int>{1, 3, 4, 2, 5}));
    EXPECT_EQ(Grid->RowSelection().Count(), 1);
}

// Typing x on (2, 2) puts a value in the current cell's buffer. RefreshData, even with roNone and
// rpNone, must drop it while the stored "2.2" stays.
TEST_F(DeleteMove, RefreshDataClearsTheEditBuffer) {
    ShowFilled(3, 3);
    Grid->SetFocus();
    Grid->SetCurrentCell(2, 2);
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(Grid->Widget(), &Press);
    ASSERT_TRUE(Grid->CurrentCell()->ValueSet(2, 2));
    Grid->RefreshData(TgxResetOrder::roNone, TgxResetPosition::rpNone);
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(2, 2));
    EXPECT_EQ(Value(2, 2), "2.2");
}

// The four cases share one grid, each working on what the last one left. Update flushes any
// pending repaint first. After the change, the pending area must start at or before the first
// changed cell, measured before the change. It must also reach the right edge of the last column
// and the bottom of the last row.
TEST_F(DeleteMove, DeletingAndMovingRepaintFromTheFirstChangedColumnOn) {
    ShowFilled(5, 5);
    struct Case {
        const char* Name;
        std::function<void()> Change;
        int FirstCol, FirstRow;
    };
    const Case Cases[] = {
        {"delete column 3", [&] { Grid->DeleteCols(3, 3); }, 3, 1},
        {"delete row 2", [&] { Grid->DeleteRows(2, 2); }, 1, 2},
        {"move column 1 to 2", [&] { Grid->MoveColRange(1, 2); }, 1, 1},
        {"move row 3 to 1", [&] { Grid->MoveRowRange(3, 1); }, 1, 1},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Grid->Update();
        TRect Pending;
        // UpdateAreaBounds returns false while no area waits to be painted, and true with Pending
        // set once one does.
        ASSERT_FALSE(Grid->UpdateAreaBounds(Pending));
        const TRect From = Grid->CellRect(C.FirstCol, C.FirstRow);
        C.Change();
        ASSERT_TRUE(Grid->UpdateAreaBounds(Pending));
        EXPECT_LE(Pending.Left, From.Left);
        EXPECT_LE(Pending.Top, From.Top);
        EXPECT_GE(Pending.Right, Grid->CellRect(Grid->GetGridColCount(), 1).Right);
        EXPECT_GE(Pending.Bottom, Grid->CellRect(1, Grid->GetGridRowCount()).Bottom);
    }
}

// Deleting column 2 carries selected column 5 to 4. Deleting rows 1 and 2 carries selected row 6
// to 4, with no other row selected.
TEST_F(DeleteMove, SelectionsAndFontListsRenumberAndSizesTravelWithMoves) {
    ShowFilled(6, 6);
    // A deletion takes the later selected positions along.
    Grid->ColSelection().SetSelected(5, true);
    Grid->DeleteCols(2, 2);
    EXPECT_TRUE(Grid->ColSelection().GetSelected(4));
    EXPECT_FALSE(Grid->ColSelection().GetSelected(5));
    Grid->ColSelection().Reset();
    Grid->RowSelection().SetSelected(6, true);
    Grid->DeleteRows(1, 2);
    EXPECT_TRUE(Grid->RowSelection().GetSelected(4));
    EXPECT_EQ(Grid->RowSelection().Count(), 1);
    Grid->RowSelection().Reset();
    // The columns whose fonts follow the grid are kept by number.
    Grid->GetCol(Variant(4))->SetAutoCreateFont(true);
    // After column 1 goes, AutoFontCols must list only 3, and column 3's flag must read true. Its
    // items are read from index 0, unlike VisibleCols.
    Grid->DeleteCols(1, 1);
    std::vector<int> AutoFonts;
    for (int i = 0; i < Grid->AutoFontCols()->Count(); ++i)
        AutoFonts.push_back(Grid->AutoFontCols()->GetItem(i));
    EXPECT_EQ(AutoFonts, (std::vector<int>{3}));
    EXPECT_TRUE(Grid->GetCol(Variant(3))->AutoCreateFont());
    // A moved column (row) keeps its size at its new place.
    Grid->GetCol(Variant(1))->SetWidth(41);
    Grid->SetRowHeight(1, 29);
    Grid->MoveColRange(1, 3);
    Grid->MoveRowRange(1, 3);
    // Column 1's width 41 and row 1's height 29 show at place 3 after the moves, while place 1 now
    // shows another line's size.
    EXPECT_EQ(Grid->ColWidths(3), 41);
    EXPECT_EQ(Grid->RowHeights(3), 29);
    EXPECT_NE(Grid->ColWidths(1), 41);
    EXPECT_NE(Grid->RowHeights(1), 29);
}

// Selecting columns 2 and 3 puts the grid in grColSelect. Deleting them must raise OnSelectChanged
// exactly once, as stColSelect and not by user, and OnGridStatusChanged exactly once, to grNormal.
TEST_F(DeleteMove, DeletingTheSelectedColumnsReportsTheSelectionAndStatusOnce) {
    ShowFilled(6, 3);
    Grid->SelectCols(2, 3, true);
    ASSERT_EQ(Grid->GridStatus(), TgxGridStatus::grColSelect);
    std::vector<std::pair<TgxSelectType, bool>> Selects;
    std::vector<TgxGridStatus> Statuses;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType Type, bool ByUser) {
        Selects.emplace_back(Type, ByUser);
    };
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus, TgxGridStatus New) {
        Statuses.push_back(New);
    };
    Grid->DeleteSelectedCols();
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GridStatus(), TgxGridStatus::grNormal);
    EXPECT_EQ(Selects, (std::vector<std::pair<TgxSelectType, bool>>{{stColSelect, false}}));
    EXPECT_EQ(Statuses, (std::vector<TgxGridStatus>{TgxGridStatus::grNormal}));
}

// Typing x on (4, 2) fills the edit buffer for that cell. Deleting column 2 rekeys the buffer to
// (3, 2), still holding "4.2", and the current column becomes 3.
TEST_F(DeleteMove, TheEditedCellsBufferFollowsItsColumnOrGoesWithIt) {
    ShowFilled(5, 3);
    Grid->SetFocus();
    Grid->SetCurrentCell(4, 2);
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(Grid->Widget(), &Press);
    ASSERT_TRUE(Grid->CurrentCell()->ValueSet(4, 2));
    Grid->DeleteCols(2, 2);
    EXPECT_TRUE(Grid->CurrentCell()->ValueSet(3, 2));
    EXPECT_EQ(VarToStr(Grid->CurrentCell()->BufferValue()), "4.2");
    EXPECT_FALSE(Grid->CurrentCell()->ValueSet(4, 2));
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    // Deleting the selected columns asks no one: what the editor held goes
    // with its column and lands nowhere else.
    Grid->ColSelection().SetSelected(Grid->Col(), true);
    // Once the current column is deleted, the buffer no longer holds "4.2". After Down moves to
    // row 3, row 2 of each remaining column still holds its own value.
    Grid->DeleteSelectedCols();
    EXPECT_EQ(Grid->GetGridColCount(), 3);
    EXPECT_NE(VarToStr(Grid->CurrentCell()->BufferValue()), "4.2");
    QKeyEvent Down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(Grid->Widget(), &Down);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Value(1, 2), "1.2");
    EXPECT_EQ(Value(2, 2), "3.2");
    EXPECT_EQ(Value(3, 2), "5.2");
}

} // namespace

// Deleting and moving columns and rows through the public calls on a shown
// grid: what moves with them, which events run, and where the current cell
// and the selection end up.
namespace {

// Same as DeleteMove but with integer values C * 100 + R: cell (4, 2) holds 402, so each value
// read back names its first column and row.
class DeleteMoveCurrent : public ShownGridFixture {
protected:
    void Fill(int Cols, int Rows) {
        ShowGrid(Cols, Rows);
        Grid->SetStoreData(true);
        for (int C = 1; C <= Cols; ++C)
            for (int R = 1; R <= Rows; ++R) Grid->SetCellValue(C, R, Variant(C * 100 + R));
    }
    // AsInteger reads the stored variant back as a number.
    int Value(int DataCol, int DataRow) { return Grid->GetCellValue(DataCol, DataRow).AsInteger(); }
    // The data column shown at each display position, 1-based.
    std::vector<int> Order() {
        std::vector<int> O;
        for (int D = 1; D <= Grid->GetGridColCount(); ++D) O.push_back(Grid->GetDataCol(D));
        return O;
    }
    std::vector<int> RowOrder() {
        std::vector<int> O;
        for (int D = 1; D <= Grid->GetGridRowCount(); ++D) O.push_back(Grid->GetDataRow(D));
        return O;
    }
};

// Deleting columns 2..3 of six reports 3, then 2, never by user. Current column 5 becomes 3, and
// data column 2 now reads 401 from old column 4.
TEST_F(DeleteMoveCurrent, DeletingColumnsKeepsTheCurrentColumnAndRaisesEventsDownward) {
    Fill(6, 4);
    std::vector<int> Deleted;
    Grid->OnDeleteCol = [&](TObject*, int DataCol, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Deleted.push_back(DataCol);
    };
    Grid->SetCurrentCell(5, 2);
    Grid->DeleteCols(2, 3);
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    EXPECT_EQ(Value(1, 1), 101);
    EXPECT_EQ(Value(2, 1), 401);
    EXPECT_EQ(Value(3, 2), 502);
    EXPECT_EQ(Value(4, 4), 604);
}

// On five columns, 7..9, -3..0 and the reversed 4..2 delete nothing. -1..1 is clipped to column 1
// and 5..99 to column 5, each leaving four.
TEST_F(DeleteMoveCurrent, ColumnSpanIsClampedOrIgnored) {
    struct Case { int From, To, Left; } Cases[] = {
        {7, 9, 5}, {-3, 0, 5}, {4, 2, 5}, {-1, 1, 4}, {5, 99, 4}};
    for (const Case& C : Cases) {
        Fill(5, 3);
        Grid->DeleteCols(C.From, C.To);
        EXPECT_EQ(Grid->GetGridColCount(), C.Left) << C.From << ".." << C.To;
        // TearDown runs after each case, before the next Fill shows a new grid.
        TearDown();
    }
    Form = nullptr;
}

using DeleteDuringEdit = GridEditFixture;

// With RefuseCell set and 7 typed into (2, 2), deleting column 2 or row 2 deletes nothing and
// raises no event. The fixture's grid keeps four columns and five rows, and the editor still reads
// "7".
TEST_F(DeleteDuringEdit, VetoedEditOfTheCurrentCellDeletesNothing) {
    using namespace grid;
    LogEvents();
    RefuseCell = true;
    GoTo(2, 2);
    Type("7");
    bool Raised = false;
    Grid->OnDeleteCol = [&](TObject*, int, bool) { Raised = true; };
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    Grid->OnDeleteRow = [&](TObject*, int, bool) { Raised = true; };
    Grid->DeleteRows(2, 2);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    EXPECT_FALSE(Raised);
    EXPECT_EQ(EditorText(), "7");
}

// Deleting rows 2..3 of six reports 3, then 2, and current row 5 becomes 3. Row 2 now holds old
// row 4 (104), and row 4 holds old row 6 (306).
TEST_F(DeleteMoveCurrent, DeletingRowsRenumbersValuesAndEvents) {
    Fill(3, 6);
    std::vector<int> Deleted;
    Grid->OnDeleteRow = [&](TObject*, int DataRow, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Deleted.push_back(DataRow);
    };
    Grid->SetCurrentCell(2, 5);
    Grid->DeleteRows(2, 3);
    EXPECT_EQ(Deleted, (std::vector<int>{3, 2}));
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_EQ(Value(1, 2), 104);
    EXPECT_EQ(Value(3, 4), 306);
}

// Deleting the last data row, then the three that remain, leaves zero data rows, with the
// insertion row shown after each step.
TEST_F(DeleteMoveCurrent, DeletingTheLastRowOfAnInsertGridShowsTheInsertionRow) {
    Fill(3, 4);
    Grid->SetGridMode(gmEditInsert);
    Grid->DeleteRows(4, 4);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    Grid->DeleteRows(1, 3);
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    EXPECT_TRUE(Grid->InsertionRowShown());
}

// Two SelectCols calls in multi-select mode pick columns 2 and 4. Deleting them reports 4, then 2,
// and shifts old 3 and 5 to 2 and 3. It also clears every selection and returns the status to
// grNormal.
TEST_F(DeleteMoveCurrent, DeletingSelectedColumnsAndRows) {
    Fill(6, 6);
    Grid->SetColSelectMode(csMulti);
    Grid->SetRowSelectMode(rsMulti);
    std::vector<int> Deleted;
    Grid->OnDeleteCol = [&](TObject*, int DataCol, bool) { Deleted.push_back(DataCol); };
    Grid->SetCurrentCell(4, 1);
    Grid->SelectCols(2, 2, true);
    Grid->SelectCols(4, 4, true);
    Grid->DeleteSelectedCols();
    EXPECT_EQ(Deleted, (std::vector<int>{4, 2}));
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Value(2, 1), 301);
    EXPECT_EQ(Value(3, 1), 501);
    EXPECT_TRUE(Grid->ColRangeUnselected(1, 4));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_GE(Grid->GetCurrentDataCol(), 1);
    EXPECT_LE(Grid->GetCurrentDataCol(), 4);

    // With selected rows 3..4 deleted and row 3 current, the cell goes to the row now at 3, old
    // row 5 (105).
    Grid->SetCurrentCell(1, 3);
    Grid->SelectRows(3, 4, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
    EXPECT_EQ(Value(1, 3), 105);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3);
    EXPECT_TRUE(Grid->RowRangeUnselected(1, 4));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// DeleteSelectedCols and DeleteSelectedRows with nothing selected leave both counts at four.
TEST_F(DeleteMoveCurrent, NothingSelectedDeletesNothing) {
    Fill(4, 4);
    Grid->DeleteSelectedCols();
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
}

// Same block as the {2, 7} case: the order becomes 1, 3, 4, 5, 2, 7, 6, 8. The event reports 5 and
// 2, by user; only 5..6 stay selected, and data column 2's DisplayCol is 5.
TEST_F(DeleteMoveCurrent, MovingSelectedColumnsGathersThemIntoABlock) {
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
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 5, 2, 7, 6, 8}));
    EXPECT_EQ(MovedTo, 5);
    EXPECT_EQ(MovedCount, 2);
    EXPECT_TRUE(MovedByUser);
    EXPECT_TRUE(Grid->ColRangeSelected(5, 6));
    EXPECT_TRUE(Grid->ColRangeUnselected(1, 4));
    EXPECT_TRUE(Grid->ColRangeUnselected(7, 8));
    EXPECT_EQ(Grid->GridCols()->GetCol(2)->DisplayCol(), 5);
}

// Dragging column 2 (width 40) from 2 to 4 gives 1, 3, 4, 2, 5. Display 3 shows column 4 (90) and
// display 4 shows column 2 (40), so their cells differ by 50. Moving 3 onto 3 changes nothing, and
// roCols restores 1..5.
TEST_F(DeleteMoveCurrent, MovingOneColumnTakesItsWidth) {
    Fill(5, 3);
    Grid->GridCols()->GetCol(2)->SetWidth(40);
    Grid->GridCols()->GetCol(4)->SetWidth(90);
    int MovedTo = 0, MovedCount = 0;
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool) { MovedTo = To, MovedCount = Count; };
    Grid->MoveColRange(2, 4);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 2, 5}));
    EXPECT_EQ(MovedTo, 4);
    EXPECT_EQ(MovedCount, 1);
    EXPECT_EQ(Grid->CellRect(3, 1).Width() - Grid->CellRect(4, 1).Width(), 90 - 40);
    Grid->MoveColRange(3, 3);
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 2, 5}));
    Grid->RefreshData(roCols, rpLeft);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// Columns 2..300 step 2 are selected, 150 in all, and dragged from 100 to 41. The 170 others keep
// their order around the block.
TEST_F(DeleteMoveCurrent, ManySelectedColumnsMoveLikeOneByOne) {
    Fill(320, 2);
    Grid->SetColSelectMode(csMulti);
    std::vector<int> Rest;
    std::vector<int> Sel;
    for (int C = 1; C <= 320; ++C) {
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
    // Positions BlockStart .. BlockStart + 149, that is 21..170, take the selected columns in
    // order; every other position takes the next unselected one.
    std::vector<int> Result;
    int RestIdx = 0;
    for (int D = 1; D <= 320; ++D) {
        if (D >= BlockStart && D < BlockStart + 150)
            Result.push_back(Sel[D - BlockStart]);
        else
            Result.push_back(Rest[RestIdx++]);
    }
    EXPECT_EQ(Order(), Result);
    EXPECT_TRUE(Grid->ColRangeSelected(BlockStart, BlockStart + 149));
    // The block fills BlockStart .. BlockStart + 149, so the selected positions above BlockStart
    // and up to BlockStart + 150 number 149.
    EXPECT_EQ(Grid->DiffSelectedCols(BlockStart + 150, BlockStart), 149);
}

// Dragging current row 6 from 6 to 2 gives 1, 6, 2, 3, 4, 5, 7, 8, and row 6 stays current.
// Display rows 3 and 8, which are data rows 2 and 8, are then selected and dragged from 8 to 5.
TEST_F(DeleteMoveCurrent, MovingRowsRaisesRowMovedAndKeepsTheCurrentRecord) {
    Fill(3, 8);
    Grid->SetRowSelectMode(rsMulti);
    int MovedTo = 0, MovedCount = 0;
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool) { MovedTo = To, MovedCount = Count; };
    Grid->SetCurrentCell(1, 6);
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
    // The event names 4, where the block starts, not the drop place 5.
    EXPECT_EQ(MovedTo, 4);
    EXPECT_EQ(MovedCount, 2);
    EXPECT_TRUE(Grid->RowRangeSelected(4, 5));
}

}  // namespace

namespace {

// One grid goes through the steps in turn. After each step, a screenshot taken once pending events
// have run must equal one taken after a forced full repaint, so the partial repaint left nothing
// stale.
TEST_F(DeleteMoveCurrent, ScreenAfterDeletingAndMovingMatchesAFullRepaint) {
    Fill(6, 8);
    Grid->SetColSelectMode(csMulti);
    Grid->SetRowSelectMode(rsMulti);
    // processEvents lets queued paints run before grab copies the widget.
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
        S.Do(Grid);
        QImage Now = Shot();
        Grid->Invalidate();
        Grid->Update();
        EXPECT_TRUE(Now == Shot()) << S.What;
    }
}

// With column 2 deleted, old column 3's width 90 moves to 2 and old column 4's 40 moves to 3.
// Hidden column 5 becomes hidden 4, drawn 0 wide.
TEST_F(DeleteMoveCurrent, DeletedColumnTakesItsWidthAlong) {
    Fill(5, 3);
    Grid->GridCols()->GetCol(3)->SetWidth(90);
    Grid->GridCols()->GetCol(4)->SetWidth(40);
    Grid->GridCols()->GetCol(5)->SetVisible(false);
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(Grid->CellRect(2, 1).Width() - Grid->CellRect(3, 1).Width(), 90 - 40);
    EXPECT_FALSE(Grid->GridCols()->GetCol(4)->Visible());
    EXPECT_EQ(Grid->CellRect(4, 1).Width(), 0);
}

// Display rows 4..5 take in data row 4 and the insertion row after it. Only row 4 goes; the
// insertion row stays, and the cell moves up to row 3. Selecting row 4, now the insertion row,
// then deletes nothing.
TEST_F(DeleteMoveCurrent, SelectedInsertionRowIsNotDeleted) {
    Fill(3, 4);
    Grid->SetGridMode(gmEditInsert);
    Grid->SetRowSelectMode(rsMulti);
    ASSERT_TRUE(Grid->InsertionRowShown());
    Grid->SetCurrentCell(1, 4);
    Grid->SelectRows(4, 5, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->GetCurrentDataRow(), 3) << "one higher than the insertion row";
    Grid->SelectRows(4, 4, true);
    Grid->DeleteSelectedRows();
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
}

}  // namespace

namespace {

// Red (4, 2) becomes (3, 2) after column 2 goes, and blue (2, 5) goes with its column. After row 1
// goes, red sits at (3, 1), and changed row 5 becomes 4.
TEST_F(DeleteMoveCurrent, CellPropertiesAndChangedRowsFollowTheDeletion) {
    Fill(5, 6);
    grid::TgxCell(Grid, 4, 2).SetColor(clRed);
    grid::TgxCell(Grid, 2, 5).SetColor(clBlue);
    Grid->SetRowChanged(5, true);
    Grid->DeleteCols(2, 2);
    EXPECT_EQ(grid::TgxCell(Grid, 3, 2).Color(), clRed);
    EXPECT_NE(grid::TgxCell(Grid, 4, 2).Color(), clRed);
    EXPECT_NE(grid::TgxCell(Grid, 2, 5).Color(), clBlue) << "the deleted column's cells went";
    Grid->DeleteRows(1, 1);
    EXPECT_EQ(grid::TgxCell(Grid, 3, 1).Color(), clRed);
    EXPECT_TRUE(Grid->GetRowChanged(4));
    EXPECT_FALSE(Grid->GetRowChanged(5));
    QApplication::processEvents();
    QImage Img = Grid->Widget()->grab().toImage();
    // The pixel two in from the cell's left and bottom edges must be red, so the moved colour is
    // also painted.
    TRect R = Grid->CellRect(3, 1);
    EXPECT_EQ(QColor(Img.pixel(R.Left + 2, R.Bottom - 2)), QColor(Qt::red));
}

// Current column 3 dragged from 3 to 5 stays current. Moving 6 to 2 gives 1, 6, 2, 4, 5, 3 and
// pushes it to 6. roBoth with rpTop then restores both orders, and TopRow goes from 20 back to 1.
TEST_F(DeleteMoveCurrent, MovingKeepsTheCurrentColumnAndRefreshDataPutsItBack) {
    Fill(6, 40);
    Grid->SetCurrentCell(3, 2);
    Grid->MoveColRange(3, 5);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetDisplayCol(3), 5);
    Grid->MoveColRange(6, 2);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 3);
    EXPECT_EQ(Grid->GetDisplayCol(3), 6);
    Grid->MoveRowRange(2, 7);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    Grid->SetTopRow(20);
    Grid->RefreshData(roBoth, rpTop);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RowOrder()[6], 7);
    EXPECT_EQ(Grid->TopRow(), 1);
}

}  // namespace

namespace {

// SetCurrentCell(2, 5) on four data rows enters the insertion row. Deleting row 1 takes one off
// the count, leaves the cell on the insertion row, now at display 4, and makes row 1 hold 102.
TEST_F(DeleteMoveCurrent, CurrentInsertionRowStaysTheInsertionRow) {
    Fill(3, 4);
    Grid->SetGridMode(gmEditInsert);
    ASSERT_TRUE(Grid->InsertionRowShown());
    Grid->SetCurrentCell(2, 5);
    ASSERT_TRUE(Grid->HoldsInsertRow(5));
    // The entered insertion row counts among the rows until it is left.
    const int Rows = Grid->GetGridRowCount();
    Grid->DeleteRows(1, 1);
    EXPECT_EQ(Grid->GetGridRowCount(), Rows - 1);
    int Row = Grid->GetDisplayRow(Grid->GetCurrentDataRow());
    EXPECT_EQ(Row, 4);
    EXPECT_TRUE(Grid->HoldsInsertRow(Row));
    EXPECT_EQ(Value(1, 1), 102);

    // With rows 1..4 selected, the insertion row among them, dragging from 1 to 3 keeps the
    // insertion row at 4 and the count unchanged.
    Grid->SetRowSelectMode(rsMulti);
    Grid->SelectRows(1, 4, true);
    Grid->MoveRowRange(1, 3);
    EXPECT_TRUE(Grid->HoldsInsertRow(4));
    EXPECT_EQ(Grid->GetGridRowCount(), Rows - 1);
}

}  // namespace

namespace {

// A deleted row takes its own settings along: a row added later in its
// place starts shown, also in a grid with an insertion row.
TEST_F(DeleteMoveCurrent, ARowAddedAfterADeletedHiddenRowShows) {
    // In plain edit and in edit-insert mode: rows 6 and 7, with 7 hidden, are deleted from eight
    // and the count raised back to seven. Rows 6 and 7 must both be visible, and row 7 must have a
    // positive height.
    for (TgxGridMode Mode : {gmEdit, gmEditInsert}) {
        SCOPED_TRACE(static_cast<int>(Mode));
        Fill(3, 8);
        Grid->SetGridMode(Mode);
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

// The edit fixture under its own name, for the RefreshData row cases.
class RefreshDataRows : public GridEditFixture {};

// Rows back in data order with three fixed data rows and the rows moved
// before: the current cell stays on its data row, inside the grid, for
// each row it may stand on.
TEST_F(RefreshDataRows, TheCurrentRowStaysOnItsDataRowInsideTheGrid) {
    // One column and five data rows.
    Grid->SetGridColCount(1);
    Grid->SetGridRowCount(5);
    // Each entry lists (data row, display place) moves, applied in order: the third places row 4
    // at 2, then row 5 at 3.
    const std::vector<std::pair<int, int>> Moves[] = {
        {{5, 1}}, {{1, 5}}, {{4, 2}, {5, 3}}, {{2, 5}, {1, 4}, {3, 1}}};
    for (const auto& Steps : Moves) {
        for (int Current = 1; Current <= 5; ++Current) {
            SCOPED_TRACE("current data row " + std::to_string(Current) + ", first move " +
                         std::to_string(Steps.front().first) + ">" +
                         std::to_string(Steps.front().second));
            // Each round first puts the rows back in data order at the top, then sets the fixed
            // rows back to three, so every round starts from the same layout.
            Grid->RefreshData(roRows, rpTop);
            Grid->SetFixedRowCount(0);
            Grid->SetFixedRowCount(3);
            for (auto [Data, Place] : Steps)
                Grid->SetDisplayRownr(Data, Place);
            // The cell goes to data row Current, steps down and back up, and is set there once
            // more before the rows go back in data order.
            GoTo(1, Current);
            Press(Qt::Key_Down);
            Press(Qt::Key_Up);
            GoTo(1, Current);
            Grid->RefreshData(roRows, rpTop);
            QApplication::processEvents();
            // The current row must stay within 1 .. RowCount - 1 and still show data row Current,
            // and TopRow must lie from FixedRows up to RowCount - 1.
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
