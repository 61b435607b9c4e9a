// What deletions and fixed-count changes leave of the current cell's edit:
// the status and reports after selected columns or rows go, the keys and the
// editor afterwards, and typed text kept when the fixed columns change, all
// through public calls and real key events.
#include "grid/tests/GridEditFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace grid;

namespace {

class GridDeleteEdit : public GridEditFixture {
protected:
    // 6 columns by 4 rows, each cell holding "column:row" as it was made.
    void Fill() {
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(4);
        for (int R = 1; R <= 4; ++R)
            for (int C = 1; C <= 6; ++C)
                Grid->SetCellValue(C, R, Variant(std::to_string(C) + ":" + std::to_string(R)));
    }
};

TEST_F(GridDeleteEdit, DeletingSelectedColumnsOrRowsHandsTheKeysBackToTheCurrentCell) {
    struct TCase {
        const char* Name;
        bool Cols;
        std::function<void(TgxGrid&)> Delete;
        std::string Shown; // the value of the cell that took the current cell's place
    };
    const std::vector<TCase> Cases{
        {"selected columns", true, [](TgxGrid& G) { G.DeleteSelectedCols(); }, "4:2"},
        {"columns over the selection", true, [](TgxGrid& G) { G.DeleteCols(3, 3); }, "4:2"},
        {"selected rows", false, [](TgxGrid& G) { G.DeleteSelectedRows(); }, "3:3"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Fill();
        GoTo(3, 2);
        if (Case.Cols)
            Grid->SelectCols(3, 3, true);
        else
            Grid->SelectRows(2, 2, true);
        ASSERT_EQ(Grid->GridStatus(), Case.Cols ? grColSelect : grRowSelect);
        std::vector<TgxSelectType> Selects;
        std::vector<std::pair<TgxGridStatus, TgxGridStatus>> Statuses;
        Grid->OnSelectChanged = [&](TObject*, TgxSelectType Type, bool) { Selects.push_back(Type); };
        Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus Old, TgxGridStatus New) {
            Statuses.emplace_back(Old, New);
        };

        Case.Delete(*Grid);
        QApplication::processEvents();

        EXPECT_EQ(Grid->GridStatus(), grNormal);
        EXPECT_EQ(Selects, std::vector<TgxSelectType>{Case.Cols ? stColSelect : stRowSelect});
        EXPECT_EQ(Statuses, (std::vector<std::pair<TgxGridStatus, TgxGridStatus>>{
                                {Case.Cols ? grColSelect : grRowSelect, grNormal}}));
        EXPECT_EQ(At(), std::make_pair(3, 2));
        EXPECT_TRUE(Grid->InEditMode());
        EXPECT_EQ(EditorText(), Case.Shown);

        // Typing goes to the current cell, Tab takes it on to the next one.
        Type("x");
        Press(Qt::Key_Tab);
        EXPECT_EQ(Stored(3, 2), "x");
        EXPECT_EQ(At(), std::make_pair(4, 2));
        Grid->OnSelectChanged = nullptr;
        Grid->OnGridStatusChanged = nullptr;
    }
}

// Columns or rows that go beside the cell being typed into renumber it but
// leave it current: the edit goes on where it was, caret included.
TEST_F(GridDeleteEdit, DeletingBesideTheEditedCellLetsTheEditGoOnWhereItWas) {
    struct TCase {
        const char* Name;
        std::function<void(TgxGrid&)> Delete;
        std::pair<int, int> Edited; // the edited cell's data numbers afterwards
    };
    const std::vector<TCase> Cases{
        {"the column before", [](TgxGrid& G) { G.DeleteCols(1, 1); }, {2, 2}},
        {"two columns before", [](TgxGrid& G) { G.DeleteCols(1, 2); }, {1, 2}},
        {"a column after", [](TgxGrid& G) { G.DeleteCols(5, 5); }, {3, 2}},
        {"the row above", [](TgxGrid& G) { G.DeleteRows(1, 1); }, {3, 1}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Fill();
        GoTo(1, 1);
        GoTo(3, 2);
        Type("ab");
        ASSERT_EQ(EditorText(), "ab");
        Case.Delete(*Grid);
        QApplication::processEvents();
        EXPECT_EQ(At(), Case.Edited);
        EXPECT_TRUE(Grid->CellEditing());
        Type("c");
        Press(Qt::Key_Return);
        EXPECT_EQ(Stored(Case.Edited.first, Case.Edited.second), "abc");
    }
}

// Columns or rows that go before the current cell, hidden or scrolled out
// of view, scroll the grid back to its first cell while the cell is
// renumbered: the in-place control shown again on the way takes the current
// cell's own value, never the one that went under its old number.
TEST_F(GridDeleteEdit, DeletingLinesBeforeTheCurrentCellKeepsItsValue) {
    struct TCase {
        const char* Name;
        bool Cols;
        std::function<void(TgxGrid&)> Delete;
    };
    const std::vector<TCase> Cases{
        {"hidden columns", true, [](TgxGrid& G) { G.DeleteCols(1, 2); }},
        {"hidden rows", false, [](TgxGrid& G) { G.DeleteRows(1, 2); }},
        {"selected columns", true,
         [](TgxGrid& G) {
             G.SelectCols(1, 2, true);
             G.DeleteSelectedCols();
         }},
        {"selected rows", false,
         [](TgxGrid& G) {
             G.SelectRows(1, 2, true);
             G.DeleteSelectedRows();
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Fill();
        // Two rows more, so that the current row's old number holds a row
        // afterwards.
        Grid->SetGridRowCount(6);
        for (int R = 5; R <= 6; ++R)
            for (int C = 1; C <= 6; ++C)
                Grid->SetCellValue(C, R, Variant(std::to_string(C) + ":" + std::to_string(R)));
        const bool Hide = std::string(Case.Name).starts_with("hidden");
        // Hidden, or scrolled out of a grid that shows all but two.
        const int Frame = Grid->Width() - Grid->ClientWidth();
        Grid->SetBounds(0, 0, Hide ? 420 : Frame + Grid->ColWidths(0) + 4 * Grid->DefaultColWidth() + 4,
                        Hide ? 300 : Frame + Grid->RowHeights(0) + 4 * Grid->DefaultRowHeight() + 4);
        for (int D : {1, 2})
            if (!Hide)
                continue;
            else if (Case.Cols)
                Grid->GridCols()->Item(D)->SetVisible(false);
            else
                Grid->SetRowVisible(D, false);
        // A typed value, and the move on that keeps the row's edit open.
        GoTo(3, 3);
        Type("x");
        Press(Case.Cols ? Qt::Key_Down : Qt::Key_Tab);
        if (Case.Cols)
            Grid->SetLeftCol(3);
        else
            Grid->SetTopRow(3);
        QApplication::processEvents();
        ASSERT_EQ(Case.Cols ? Grid->LeftCol() : Grid->TopRow(), 3);
        const std::pair<int, int> Was = At();
        const AnsiString Value = Grid->GetCellValue(Was.first, Was.second).AsString();
        Case.Delete(*Grid);
        QApplication::processEvents();
        const std::pair<int, int> Now = Case.Cols ? std::make_pair(Was.first - 2, Was.second)
                                                  : std::make_pair(Was.first, Was.second - 2);
        EXPECT_EQ(At(), Now);
        EXPECT_EQ(Grid->GetCellValue(Now.first, Now.second).AsString(), Value);
        EXPECT_EQ(EditorText(), Value);
        Grid->CheckEndEdit(-1, -1, false);
        EXPECT_EQ(Stored(Now.first, Now.second), Value);
        Grid->SetGridColCount(0);
        Grid->SetGridRowCount(0);
    }
}

TEST_F(GridDeleteEdit, TypedTextIsSavedWhenTheFixedColumnsChange) {
    LogEvents();
    GoTo(4, 5);
    Type("abc");
    ASSERT_EQ(EditorText(), "abc");
    Grid->SetFixedColCount(2);
    QApplication::processEvents();

    // Ended as leaving the cell and its row for the first scrollable cell,
    // where the base grid puts the current cell.
    EXPECT_EQ(Stored(4, 5), "abc");
    EXPECT_EQ(Log, (std::vector<std::string>{"start cell 4,5", "start row 5", "end cell 4,5",
                                             "end row 5"}));
    EXPECT_EQ(At(), std::make_pair(3, 1));

    // A refused end keeps the edit, the cell and the fixed count.
    GoTo(4, 4);
    Type("xyz");
    RefuseCell = true;
    Grid->SetFixedColCount(0);
    QApplication::processEvents();
    EXPECT_EQ(Grid->FixedColCount(), 2);
    EXPECT_EQ(At(), std::make_pair(4, 4));
    EXPECT_EQ(EditorText(), "xyz");
}

} // namespace
