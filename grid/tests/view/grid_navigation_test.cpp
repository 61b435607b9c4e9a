// Moving the current cell: the reading-order searches, moving off a column
// or row that went out of use, and making a data cell current.
#include "GridModelFixture.h"
#include "grid/model/Columns.h"

#include <vector>
#include "grid/tests/GridEditFixture.h"
#include <functional>

using namespace grid;

namespace {

// Six columns and five rows on the model fixture. Hide and ReadOnly take a display column and turn
// it into its data column before changing the column object, so the flag lands on the column at
// that display position.
class GridNavigation : public GridModelTest {
protected:
    void SetUp() override {
        GridModelTest::SetUp();
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(5);
    }
    void Hide(int DisplayCol) { Grid->GetCol(Grid->GetDataCol(DisplayCol))->SetVisible(false); }
    void ReadOnly(int DisplayCol) {
        Grid->GetCol(Grid->GetDataCol(DisplayCol))->SetReadOnly(true);
    }
};

// Hidden and ReadOnly list display columns to flag. From is the display column asked for, and
// Expected is where the grid should end, with 0 for nowhere.
struct TMoveCase {
    const char* Name;
    std::vector<int> Hidden;
    std::vector<int> ReadOnly;
    int From;
    bool SkipReadOnly;
    int Expected;
};

} // namespace

// With 3 hidden, from 3 goes right to 4. With 3 to 6 hidden, from 4 finds nothing to the right and
// falls back left, past hidden 3, to 2. With 1 to 3 hidden and 4 to 6 read-only and skipped, no
// side has a target, so the leftmost shown column, 4, is taken.
TEST_F(GridNavigation, MoveToNewColTriesRightThenLeftThenTheLeftmost) {
    const TMoveCase Cases[] = {
        {"the column itself", {}, {}, 3, true, 3},
        {"hidden: the next one right", {3}, {}, 3, true, 4},
        {"hidden to the end: the next one left", {3, 4, 5, 6}, {}, 4, true, 2},
        {"read-only and skipped", {}, {3}, 3, true, 4},
        {"read-only, not skipped", {}, {3}, 3, false, 3},
        {"beyond the last column: the last", {}, {}, 7, true, 6},
        {"only read-only ones left: the leftmost", {1, 2, 3}, {4, 5, 6}, 2, true, 4},
        {"every column hidden", {1, 2, 3, 4, 5, 6}, {}, 3, true, 0},
    };
    for (const TMoveCase& Case : Cases) {
        // Run again for every case, before that case's flags are set.
        SetUp();
        for (int C : Case.ReadOnly)
            ReadOnly(C);
        for (int C : Case.Hidden)
            Hide(C);
        Grid->MoveToNewCol(Case.From, false, Case.SkipReadOnly, false);
        EXPECT_EQ(Grid->Col(), Case.Expected) << Case.Name;
        // The remembered data column must follow the move, even for the 0 of the all-hidden case.
        EXPECT_EQ(Grid->PositionedDataCol(), Grid->GetDataCol(Case.Expected)) << Case.Name;
    }
}

// Three data rows in insert mode leave display row 4 as the insertion row. With row 3 hidden, a
// move to 3 has only that insertion row at or below it, so it goes up to 2. The move to 1 then
// records 2 as where it came from.
TEST_F(GridNavigation, MoveToNewRowNeverLandsOnTheInsertionRow) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(3);
    ASSERT_TRUE(Grid->IsInsertRow(4));
    Grid->SetRowVisible(Grid->GetDataRow(3), false);
    Grid->MoveToNewRow(3, false, false, false);
    EXPECT_EQ(Grid->Row(), 2) << "the last data row that shows";
    Grid->MoveToNewRow(1, false, false, false);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->PrevDisplayRow(), 2);
}

// Column 2 is hidden, column 4 read-only and row 3 hidden. For example, the next cell after (6, 2)
// is in hidden row 3, so the search wraps to (1, 4). Going back from (5, 1) with only editable
// cells, the search passes read-only 4 and finds 3.
TEST_F(GridNavigation, ReadingOrderSearches) {
    Hide(2);
    ReadOnly(4);
    Grid->SetRowVisible(Grid->GetDataRow(3), false);
    struct TCase {
        const char* Name;
        bool Next;
        int Col, Row;
        bool EditableOnly;
        bool Found;
        int NewCol, NewRow;
    };
    const TCase Cases[] = {
        {"row 0 starts at the top", true, 5, 0, false, true, 1, 1},
        {"skips a hidden column", true, 1, 1, false, true, 3, 1},
        {"a read-only column counts", true, 3, 1, false, true, 4, 1},
        {"editable only passes it", true, 3, 1, true, true, 5, 1},
        {"wraps past a hidden row", true, 6, 2, false, true, 1, 4},
        {"nothing after the last cell", true, 6, 5, false, false, 0, 0},
        {"below the grid is invalid", true, 1, 6, false, false, 0, 0},
        {"back past a hidden column", false, 3, 1, false, true, 1, 1},
        {"back wraps past a hidden row", false, 1, 4, false, true, 6, 2},
        {"back, editable only", false, 5, 1, true, true, 3, 1},
        {"nothing before the first cell", false, 1, 1, false, false, 0, 0},
    };
    for (const TCase& Case : Cases) {
        int C = 0;
        int R = 0;
        const bool Found = Case.Next ? Grid->GetNextCell(Case.Col, Case.Row, Case.EditableOnly, C, R)
                                     : Grid->GetPrevCell(Case.Col, Case.Row, Case.EditableOnly, C, R);
        EXPECT_EQ(Found, Case.Found) << Case.Name;
        // Coordinates are compared only when both the grid and the case report a find; a wrong
        // Found has already been reported.
        if (Found && Case.Found) {
            EXPECT_EQ(C, Case.NewCol) << Case.Name;
            EXPECT_EQ(R, Case.NewRow) << Case.Name;
        }
    }
}

// With row 3 hidden, column 4 goes down from row 2 to 4 and up from 4 to 2. Nothing is found below
// the last row or above the first.
TEST_F(GridNavigation, UpAndDownInOneColumnSkipHiddenRows) {
    Grid->SetRowVisible(Grid->GetDataRow(3), false);
    int C = 0;
    int R = 0;
    ASSERT_TRUE(Grid->GetNextDownCell(4, 2, false, C, R));
    EXPECT_EQ(C, 4);
    EXPECT_EQ(R, 4);
    ASSERT_TRUE(Grid->GetNextUpCell(4, 4, false, C, R));
    EXPECT_EQ(C, 4);
    EXPECT_EQ(R, 2);
    EXPECT_FALSE(Grid->GetNextDownCell(4, 5, false, C, R));
    EXPECT_FALSE(Grid->GetNextUpCell(4, 1, false, C, R));
}

// Two frozen columns and one frozen row put the first scrolling column at 3 and row at 2. Hiding
// column 3 moves it to 4.
TEST_F(GridNavigation, TheFirstScrollingColumnAndRowComeAfterTheFrozenOnes) {
    Grid->SetFixedColCount(2);
    Grid->SetFixedRowCount(1);
    EXPECT_EQ(Grid->LeftMostScrollCol(), 3);
    EXPECT_EQ(Grid->TopMostScrollRow(), 2);
    Hide(3);
    EXPECT_EQ(Grid->LeftMostScrollCol(), 4);
    // A frozen column is a target unless navigation selects whole rows.
    EXPECT_EQ(Grid->LeftMostCol(false, false), 1);
    Grid->SetSelectFixed(false);
    Grid->SetGridMode(gmListBox);
    EXPECT_EQ(Grid->LeftMostCol(false, true), 4);
}

// The call takes data coordinates; Col and Row report display ones. The start at (1, 1) becomes
// the previous position. Moving data column 5 to display 2 gives the order 1, 5, 2, 3, 4, 6, so
// data column 4 sits at display 5.
TEST_F(GridNavigation, SetNewCurrentCellFollowsTheDataCellAndNotesWhereItCameFrom) {
    Grid->SetNewCurrentCell(4, 3);
    EXPECT_EQ(Grid->Col(), Grid->GetDisplayCol(4));
    EXPECT_EQ(Grid->Row(), Grid->GetDisplayRow(3));
    EXPECT_EQ(Grid->PrevDisplayCol(), 1);
    EXPECT_EQ(Grid->PrevDisplayRow(), 1);

    // Asking for the current cell again changes nothing, also not the
    // position it came from.
    Grid->SetNewCurrentCell(4, 3);
    EXPECT_EQ(Grid->PrevDisplayCol(), 1);

    // A column moved in front of it: the cell keeps its data column.
    Grid->GetCol(5)->SetDisplayCol(2);
    Grid->SetNewCurrentCell(4, 3);
    EXPECT_EQ(Grid->Col(), 5);
    EXPECT_EQ(Grid->GetDataCol(Grid->Col()), 4);
}

// Each call is stored as old column, new column, old row and new row, so index 1 is the new column
// and index 3 the new row. Asking for (1, 1) again reports nothing, (3, 2) reports one cell and
// one column change, and (4, 2) adds one of each.
TEST_F(GridNavigation, SetNewCurrentCellReportsOnlyAChangedCell) {
    std::vector<std::vector<int>> Changes;
    Grid->OnCellChanged = [&](TObject*, int OldCol, int NewCol, int OldRow, int NewRow) {
        Changes.push_back({OldCol, NewCol, OldRow, NewRow});
    };
    int ColChanges = 0;
    Grid->OnColChanged = [&](TObject*, int, int) { ++ColChanges; };
    Grid->SetNewCurrentCell(1, 1);
    EXPECT_TRUE(Changes.empty()) << "the current cell asked again";
    Grid->SetNewCurrentCell(3, 2);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0][1], 3);
    EXPECT_EQ(Changes[0][3], 2);
    EXPECT_EQ(ColChanges, 1);
    // A move within the row reports the column only once more.
    Grid->SetNewCurrentCell(4, 2);
    EXPECT_EQ(Changes.size(), 2u);
    EXPECT_EQ(ColChanges, 2);
}

// The current cell moved by program, through each public setter, while the
// in-place editor shows: the old cell's edit ends as leaving the cell would,
// and the editor comes back over the new cell holding that cell's value.
namespace {

class ProgramMoves : public GridEditFixture {
protected:
    // Writes c<column>r<row> into columns 1 to 4 of every row, so texts name their cell.
    void Fill() {
        for (int C = 1; C <= 4; ++C)
            for (int R = 1; R <= Grid->GetGridRowCount(); ++R)
                Grid->SetCellValue(C, R, Variant(Name(C, R)));
    }
    static AnsiString Name(int C, int R) {
        return AnsiString("c") + std::to_string(C).c_str() + "r" + std::to_string(R).c_str();
    }
    // True only when the in-place control exists, is visible and lies wholly inside a non-empty
    // cell rectangle.
    bool EditorOver(int DisplayCol, int DisplayRow) {
        TgxCustomGridControl* E = Grid->GridControl();
        if (!E || !E->GetVisible()) return false;
        const TRect Cell = Grid->CellRect(DisplayCol, DisplayRow);
        return Cell.Right > Cell.Left && E->GetLeft() >= Cell.Left && E->GetTop() >= Cell.Top &&
               E->GetLeft() + E->GetWidth() <= Cell.Right &&
               E->GetTop() + E->GetHeight() <= Cell.Bottom;
    }

    struct TSetter {
        const char* Name;
        std::function<void(TgxGrid&, int, int)> Move;
        // False only for SetCurrentCell; the test then calls PutCellInView itself.
        bool Scrolls = true; // puts the new cell in view
    };
    static std::vector<TSetter> Setters() {
        return {
            {"SetCol then SetRow",
             [](TgxGrid& G, int C, int R) {
                 G.SetCol(C);
                 G.SetRow(R);
             }},
            {"SetRow then SetCol",
             [](TgxGrid& G, int C, int R) {
                 G.SetRow(R);
                 G.SetCol(C);
             }},
            {"SetCurrentCell", [](TgxGrid& G, int C, int R) { G.SetCurrentCell(C, R); }, false},
            {"FocusCell", [](TgxGrid& G, int C, int R) { G.FocusCell(C, R, true); }},
            {"MoveCurrent", [](TgxGrid& G, int C, int R) { G.MoveCurrent(C, R, true, true); }},
            {"MoveColRow", [](TgxGrid& G, int C, int R) { G.MoveColRow(C, R, true, true); }},
            {"MoveAnchor", [](TgxGrid& G, int C, int R) { G.MoveAnchor(TGridCoord{C, R}); }},
            {"SetSelection",
             [](TgxGrid& G, int C, int R) { G.SetSelection(TGridRect{C, R, C, R}); }},
        };
    }
};

} // namespace

// Two targets: a cell in view, and one below a short window that needs a
// scroll. The move by cell numbers leaves the view to the program. After the
// move the user edits on with real keys.
TEST_F(ProgramMoves, EverySetterEndsTheOldCellAndLoadsTheEditorWithTheNewCell) {
    // Row 2 is in view in the 300-high grid; row 4 lies below the 50-high one. Each round starts
    // an edit at (1, 1) ending in '?'. The log must then hold only that cell's and row's start and
    // end.
    for (const int TargetRow : {2, 4}) {
        for (const TSetter& S : Setters()) {
            SCOPED_TRACE(std::string(S.Name) + " to row " + std::to_string(TargetRow));
            Grid->SetBounds(0, 0, 420, TargetRow == 2 ? 300 : 50);
            Fill();
            Grid->SetTopRow(Grid->FixedRows());
            GoTo(1, 1);
            ASSERT_TRUE(EditorOver(1, 1));
            LogEvents();
            Press(Qt::Key_End);
            Type("?");
            S.Move(*Grid, Grid->GetDisplayCol(2), Grid->GetDisplayRow(TargetRow));
            QApplication::processEvents();
            EXPECT_EQ(At(), std::make_pair(2, TargetRow));
            EXPECT_EQ(Log, (std::vector<std::string>{"start cell 1,1", "start row 1",
                                                     "end cell 1,1", "end row 1"}));
            EXPECT_EQ(Stored(1, 1), "c1r1?");
            EXPECT_EQ(EditorText(), Name(2, TargetRow));
            EXPECT_FALSE(EditorOver(1, 1));
            if (!S.Scrolls) Grid->PutCellInView(2, TargetRow);
            EXPECT_TRUE(EditorOver(Grid->Col(), Grid->Row()));
            Press(Qt::Key_End);
            Type("!");
            Press(Qt::Key_Down);
            EXPECT_EQ(Stored(1, 1), "c1r1?");
            EXPECT_EQ(Stored(2, TargetRow), Name(2, TargetRow) + "!");
            // The four edit handlers are cleared along with the log, so the next round's LogEvents
            // starts from nothing.
            Grid->OnStartCellEdit = nullptr;
            Grid->OnEndCellEdit = nullptr;
            Grid->OnStartRowEdit = nullptr;
            Grid->OnEndRowEdit = nullptr;
            Log.clear();
        }
    }
}

// An edit that refuses to end keeps the current cell, the typed text and
// the editor where they are.
TEST_F(ProgramMoves, ARefusedEndKeepsTheCurrentCellAndItsEdit) {
    // With RefuseCell set, each setter must leave (1, 1) current and still editing "c1r1?". Once
    // the refusal is lifted, two Escapes bring the stored value back to "c1r1".
    for (const TSetter& S : Setters()) {
        SCOPED_TRACE(S.Name);
        Fill();
        GoTo(1, 1);
        LogEvents();
        Press(Qt::Key_End);
        Type("?");
        RefuseCell = true;
        S.Move(*Grid, Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
        QApplication::processEvents();
        EXPECT_EQ(At(), std::make_pair(1, 1));
        EXPECT_EQ(EditorText(), "c1r1?");
        EXPECT_TRUE(EditorOver(Grid->Col(), Grid->Row()));
        EXPECT_TRUE(Grid->CellEditing());
        EXPECT_EQ(Stored(1, 1), "c1r1?");
        RefuseCell = false;
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        EXPECT_EQ(Stored(1, 1), "c1r1");
        Log.clear();
    }
}
