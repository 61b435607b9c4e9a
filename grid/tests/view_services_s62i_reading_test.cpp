// Services of the grid view that the model and editing rely on, probed
// through a shown grid and its public calls.
#include "ShownGridFixture.h"
#include "grid/foundation/CellStore.h"
#include "grid/foundation/ImageList.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>

#include <array>
#include <string>
#include <functional>
#include <vector>

using namespace grid;

namespace {

// Probes the grid view's public services through a grid the fixture shows on screen: drop-down and
// skip answers, mode and state questions, selections, row and column moves, colour and picture
// lookups, geometry, nesting counters, the combo list and the data store. Most tests call ShowGrid
// with a column count and then a row count. They drive the grid through its setters and check the
// answers of its query calls, often from a table of cases whose description is streamed into each
// failure message. Settings stay on the shared Grid from case to case within a test, so each case
// sets every input it depends on before asking. Event tests assign a lambda to an On... member
// that records each call into a local container, then check the count and the values.
class ViewServicesTest : public ShownGridFixture {};

TEST_F(ViewServicesTest, CanDropDownFollowsButtonReadOnlyAndGridMode) {
    ShowGrid(3, 3);
    // Column 1 and column 2 of row 1 get combo buttons, and column 2 is also made read-only;
    // column 3 keeps no button type, which the last case relies on.
    Grid->SetCellButtonType(1, 1, btCombo);
    Grid->SetCellButtonType(2, 1, btCombo);
    Grid->SetCellReadOnly(2, 1, roOn);
    struct Case {
        const char* what;
        int col;
        TgxGridMode mode;
        // The set of button types the caller will accept; the cell's own type must be among them.
        std::initializer_list<TgxButtonType> allowed;
        bool expected;
    };
    const Case cases[] = {
        {"combo cell, edit mode", 1, gmEdit, {btCombo}, true},
        {"combo cell, insert mode", 1, gmEditInsert, {btCombo}, true},
        {"combo cell, type not asked for", 1, gmEdit, {btNormal}, false},
        {"read-only combo cell", 2, gmEdit, {btCombo}, false},
        {"list-box mode", 1, gmListBox, {btCombo}, false},
        {"browse mode", 1, gmBrowse, {btCombo}, false},
        {"date-time type without a definition", 3, gmEdit, {btDateTimeDropDown}, false},
    };
    // In these cases CanDropDown answers true only for a writable combo cell whose type is asked
    // for, in gmEdit or gmEditInsert; list-box and browse modes refuse.
    for (const Case& c : cases) {
        // The mode is set on every pass because the grid keeps whatever the previous case left.
        Grid->SetGridMode(c.mode);
        EXPECT_EQ(Grid->CanDropDown(c.col, 1, c.allowed), c.expected) << c.what;
    }
}

TEST_F(ViewServicesTest, SkipReadOnlyAnswersByOptionAndMode) {
    ShowGrid(3, 3);
    struct Case {
        bool skip;
        TgxGridMode mode;
        bool expected;
    };
    // The expected answers follow the skip option in edit and browse modes, but list-box mode
    // answers false even with the option on.
    const Case cases[] = {
        {true, gmEdit, true},    {true, gmBrowse, true}, {true, gmListBox, false},
        {false, gmEdit, false},  {false, gmListBox, false},
    };
    for (const Case& c : cases) {
        Grid->SetSkipReadOnly(c.skip);
        Grid->SetGridMode(c.mode);
        EXPECT_EQ(Grid->CanSkipReadOnly(), c.expected)
            << "skip " << c.skip << " mode " << static_cast<int>(c.mode);
    }
}

TEST_F(ViewServicesTest, OldEditModeNamesMapToEditModes) {
    struct Case {
        const char* text;
        TgxEditMode expected;
    };
    // Upper and lower case spell the same mode, and the empty text maps to emEdit, as the last
    // case shows.
    const Case cases[] = {
        {"emnone", emNone},   {"emeditinsert", emEditInsert}, {"embrowse", emBrowse},
        {"emedit", emEdit},   {"EMBROWSE", emBrowse},         {"", emEdit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TgxBaseGrid::EditModeStrValue(c.text), c.expected) << c.text;
}

TEST_F(ViewServicesTest, BaseGridCannotMakeACombo) {
    EnsureQtApplication();
    // A bare base grid with no parent, named so that its error messages carry the prefix checked
    // below.
    TgxBaseGrid base(nullptr);
    base.SetName("Base");
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { base.CreateCombo(); },
         "Cannot create combo box. Method CreateCombo has not been not implemented in derived "
         "class"},
        {[&] { base.CreateComboGrid(); },
         "Cannot create combo box. Method CreateComboGrid has not been not implemented in "
         "derived class"},
    };
    // Each call must throw; ADD_FAILURE is reached only if it returns normally.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Exception& e) {
            // The thrown message is the grid's name, a colon and a space, then the case's text.
            EXPECT_EQ(e.Message, AnsiString("Base: ") + c.message);
        }
    }
}

TEST_F(ViewServicesTest, TheGridsComboStartsWithItsListDefaults) {
    ShowGrid(2, 2);
    TgxCombo* combo = Grid->GetCombo();
    ASSERT_NE(combo, nullptr);
    // A second GetCombo call must return the same object, so the combo is not rebuilt on each
    // call.
    EXPECT_EQ(Grid->GetCombo(), combo) << "made once";
    TgxComboGrid* list = combo->GetGrid();
    ASSERT_NE(list, nullptr);
    // The drop-down list starts empty, with one column, four drop-down rows and column 1 used both
    // for the value and for display.
    EXPECT_EQ(list->GetGridRowCount(), 0);
    EXPECT_EQ(list->GetGridColCount(), 1);
    EXPECT_EQ(list->DropDownRows(), 4);
    EXPECT_EQ(list->DropDownCols(), 1);
    EXPECT_EQ(list->ValueCol(), 1);
    EXPECT_EQ(list->ComboDisplayCol(), 1);
    EXPECT_EQ(list->CompareType(), ctCaseInsensitive);
    EXPECT_FALSE(list->StoreData());
    EXPECT_EQ(list->GetParentGrid(), Grid);
    EXPECT_EQ(list->GetParentGridCombo(), combo);
    EXPECT_FALSE(Grid->ComboVisible());
    // TurnComboOff reports false when no combo was showing.
    EXPECT_FALSE(Grid->TurnComboOff(false, false)) << "nothing was open";
}

TEST_F(ViewServicesTest, PaintAndBulkCountersNest) {
    ShowGrid(2, 2);
    // An extra "on" never goes below zero: one "off" still turns painting off.
    Grid->SetEnablePaint(true);
    Grid->SetEnablePaint(false);
    EXPECT_FALSE(Grid->CanPaint());
    // Trace: after the first off the level is 1, a second off makes it 2, one on brings it back to
    // 1, so painting stays off until the next on.
    Grid->SetEnablePaint(false);
    Grid->SetEnablePaint(true);
    EXPECT_FALSE(Grid->CanPaint()) << "one level still held";
    Grid->SetEnablePaint(true);
    EXPECT_TRUE(Grid->CanPaint());

    // Fast assign nests the same way: two ons need two offs before GetFastAssign reads false.
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(false);
    EXPECT_TRUE(Grid->GetFastAssign());
    Grid->SetFastAssign(false);
    EXPECT_FALSE(Grid->GetFastAssign());
}

TEST_F(ViewServicesTest, CurrentDataRowFollowsTheDisplayMapAndIgnoresRowsOutside) {
    ShowGrid(3, 5);
    Grid->ChangeDisplayRow(5, 1); // data row 5 now shows first
    // SetCurrentCell takes display coordinates, so the current data row is whatever data row shows
    // at display row 3.
    Grid->SetCurrentCell(2, 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), Grid->GetDataRow(3));
    // SetCurrentDataRow looks up where data row 5 is shown (display row 1 after the swap) and
    // moves only the row.
    Grid->SetCurrentDataRow(5);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->Col(), 2) << "the column stays";
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
    // Values below 1 or above the five data rows are ignored: the current cell and its data row
    // stay unchanged.
    for (int outside : {-1, 6, 100}) {
        Grid->SetCurrentDataRow(outside);
        EXPECT_EQ(Grid->Row(), 1) << outside;
        EXPECT_EQ(Grid->GetCurrentDataRow(), 5) << outside;
    }
}

TEST_F(ViewServicesTest, ModeQuestions) {
    ShowGrid(3, 3);
    struct Case {
        TgxGridMode mode;
        TgxRowSelectMode rowSelect;
        bool editMode, editState, gridState, rowSelectMode, focusRect;
    };
    // Only gmEdit and gmEditInsert count as edit mode, and list-box mode has no grid state and no
    // focus rectangle; in this table InRowSelectMode is true only for rsSingle in list-box mode.
    const Case cases[] = {
        {gmEdit, rsNone, true, true, true, false, true},
        {gmEditInsert, rsNone, true, true, true, false, true},
        {gmBrowse, rsNone, false, false, true, false, true},
        {gmListBox, rsSingle, false, false, false, true, false},
        {gmListBox, rsMulti, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Grid->SetGridMode(c.mode);
        Grid->SetRowSelectMode(c.rowSelect);
        const int mode = static_cast<int>(c.mode);
        EXPECT_EQ(Grid->InEditMode(), c.editMode) << mode;
        EXPECT_EQ(Grid->InEditState(), c.editState) << mode;
        EXPECT_EQ(Grid->InGridState(), c.gridState) << mode;
        EXPECT_EQ(Grid->InRowSelectMode(), c.rowSelectMode) << mode;
        EXPECT_EQ(Grid->FocusRectActive(), c.focusRect) << mode;
    }
    // Without data rows there is no edit or grid state.
    Grid->SetRowSelectMode(rsNone);
    Grid->SetGridMode(gmEdit);
    // With zero rows the mode still reads as edit, but neither state holds.
    Grid->SetGridRowCount(0);
    EXPECT_TRUE(Grid->InEditMode());
    EXPECT_FALSE(Grid->InEditState());
    EXPECT_FALSE(Grid->InGridState());
}

TEST_F(ViewServicesTest, ASelectionEndsEditAndGridStateAndIsReportedOnce) {
    ShowGrid(3, 3);
    Grid->SetColSelectMode(csMulti);
    std::vector<std::pair<TgxGridStatus, TgxGridStatus>> reports;
    // The handler receives the old and the new status, so each recorded pair is one transition.
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus o, TgxGridStatus n) {
        reports.emplace_back(o, n);
    };
    // Selecting columns switches the status to grColSelect, which turns off edit mode, grid state
    // and the focus rectangle, and reports the change exactly once.
    Grid->SelectCols(2, 3, true);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    EXPECT_FALSE(Grid->InEditMode());
    EXPECT_FALSE(Grid->InGridState());
    EXPECT_FALSE(Grid->FocusRectActive());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, grNormal);
    EXPECT_EQ(reports[0].second, grColSelect);
    // Clamped to the data columns; unselecting everything ends the state.
    Grid->SelectCols(-5, 50, false);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 3), 0);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].second, grNormal);
    Grid->SelectCols(1, 3, false); // nothing selected: nothing happens
    // With nothing selected, neither call raises a status report, and edit mode is back once the
    // selection is gone.
    Grid->DeleteColSelection(1, 3);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_TRUE(Grid->InEditMode());
}

TEST_F(ViewServicesTest, ColumnsAreSelectedOnlyInColumnSelectMode) {
    ShowGrid(3, 3);
    Grid->SetColSelectMode(csNone);
    // With csNone the request is ignored, so the status and the selected count are unchanged.
    Grid->SelectCols(1, 2, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 3), 0);
    Grid->SetColSelectMode(csMulti);
    Grid->SelectCols(0, 9, true); // clamped
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 3), 3);
}

TEST_F(ViewServicesTest, InsertRowIsTheLastBaseRowInInsertMode) {
    ShowGrid(2, 3);
    Grid->SetGridMode(gmEditInsert);
    // The insert row is the highest row index, and only in gmEditInsert; in gmEdit that same index
    // is an ordinary row.
    const int last = Grid->RowCount() - 1;
    EXPECT_TRUE(Grid->IsInsertRow(last));
    EXPECT_FALSE(Grid->IsInsertRow(last - 1));
    Grid->SetGridMode(gmEdit);
    EXPECT_FALSE(Grid->IsInsertRow(Grid->RowCount() - 1));
}

TEST_F(ViewServicesTest, AcceleratorFindsTheHeadingsColumn) {
    ShowGrid(3, 2);
    // The character after '&' is the heading's accelerator.
    Grid->GetCol(2)->SetHeading("&Name");
    Grid->GetCol(3)->SetHeading("Ci&ty");
    // Matching ignores case: "n" finds "&Name" in column 2 and "T" finds "Ci&ty" in column 3; a
    // letter with no heading gives a value of zero or less.
    EXPECT_EQ(Grid->GetAccelHeading("n"), 2);
    EXPECT_EQ(Grid->GetAccelHeading("T"), 3);
    EXPECT_LE(Grid->GetAccelHeading("q"), 0);
}

TEST_F(ViewServicesTest, PictureOptionsAreDefaultOnHeadingsAndFollowOverlap) {
    ShowGrid(3, 3);
    // Column 2 stretches its picture and row 2 turns stretching off, so cell (2,2) is the place
    // where the two levels conflict.
    Grid->GetCol(2)->SetStretchPicture(dopOn);
    Grid->SetRowPicture(2, 1, dopOff);
    struct Case {
        TgxDrawOverlap overlap;
        int col, row;
        TgxDrawOption expected;
    };
    // The draw overlap decides which level wins at (2,2). Heading cells in row 0 or column 0 stay
    // dopDefault even where their column or row sets an option, and (1,2) gets the row's setting
    // because column 1 has none.
    const Case cases[] = {
        {doDrawColOnTop, 2, 2, dopOn},    {doDrawRowOnTop, 2, 2, dopOff},
        {doDrawColOnTop, 2, 0, dopDefault}, {doDrawRowOnTop, 0, 2, dopDefault},
        {doDrawColOnTop, 1, 1, dopDefault}, {doDrawColOnTop, 1, 2, dopOff},
    };
    for (const Case& c : cases) {
        Grid->SetDrawOverlap(c.overlap);
        EXPECT_EQ(Grid->GiveCellStretchPicture(c.col, c.row), c.expected)
            << c.col << "," << c.row << " overlap " << static_cast<int>(c.overlap);
    }
    // The cell's own option is consulted before its column and row, so (1,1) reads dopOn.
    Grid->SetCellPicture(2, 2, 1, dopDefault);
    Grid->SetCellPicture(1, 1, 1, dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(1, 1), dopOn) << "the cell's own first";
}

TEST_F(ViewServicesTest, CellRectAndCellFromXYAgree) {
    ShowGrid(4, 6);
    for (int col = 1; col <= 4; ++col)
        for (int row = 1; row <= 6; ++row) {
            const TRect r = Grid->CellRect(col, row);
            int c = -1, rw = -1;
            // Hitting the centre of every cell's rectangle must map back to that same cell, which
            // ties CellRect and CellFromXY together.
            ASSERT_TRUE(Grid->CellFromXY((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, c, rw));
            EXPECT_EQ(c, col);
            EXPECT_EQ(rw, row);
        }
    // A point at a column's right edge is a sizing point.
    const TRect r = Grid->CellRect(2, 0);
    // At the right edge of column 2's heading the state is column resizing; at the heading's
    // centre it is normal.
    EXPECT_EQ(Grid->GetSizingState(r.Right, (r.Top + r.Bottom) / 2, 0, 2), msColResize);
    EXPECT_EQ(Grid->GetSizingState((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 0, 2),
              msNormal);
}

TEST_F(ViewServicesTest, AllColumnsAndRowsTakeOneSize) {
    ShowGrid(4, 4);
    Grid->GetCol(2)->SetWidth(120);
    // The custom width of 120 given to column 2 is overridden along with all the others.
    Grid->ChangeAllColWidths(50, false);
    Grid->ChangeAllRowHeights(30, false);
    // The bulk resize must leave painting enabled again afterwards.
    EXPECT_TRUE(Grid->CanPaint()) << "painting is back on";
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Grid->GetCol(i)->Width(), 50) << i;
        EXPECT_EQ(Grid->GetRowHeight(i), 30) << i;
    }
}

TEST_F(ViewServicesTest, NextColumnAndRowSkipHiddenOnesAndEndAtTheEdge) {
    ShowGrid(4, 4);
    Grid->GetCol(3)->SetVisible(false);
    Grid->SetRowVisible(2, false);
    int next = -1;
    // Hidden column 3 is skipped, so the column after 2 is 4; past the last column the call
    // returns false. Rows behave the same around hidden row 2.
    EXPECT_TRUE(Grid->GetNextCol(2, false, false, next));
    EXPECT_EQ(next, 4);
    EXPECT_FALSE(Grid->GetNextCol(4, false, false, next));
    EXPECT_TRUE(Grid->GetNextRow(1, false, false, next));
    EXPECT_EQ(next, 3);
    EXPECT_FALSE(Grid->GetNextRow(4, false, false, next));
}

TEST_F(ViewServicesTest, WithoutAWindowNothingIsVisible) {
    EnsureQtApplication();
    // A grid with no parent window is never shown, so it has no visible columns or rows and no
    // largest top row.
    TgxGrid grid(nullptr);
    EXPECT_EQ(grid.MaxVisibleCol(), 0);
    EXPECT_EQ(grid.MaxVisibleRow(), 0);
    EXPECT_EQ(grid.GetMaxTopRow(), 0);
}

TEST_F(ViewServicesTest, MaxTopRowStillFillsTheClientHeight) {
    ShowGrid(2, 40);
    const int maxTop = Grid->GetMaxTopRow();
    // With 40 rows the largest top row is above 1, so not every row fits on screen at once.
    ASSERT_GT(maxTop, 1);
    // Asking for row 40 as the top row is held to the largest top row, which still fills the
    // client height and leaves row 40 visible.
    Grid->SetTopLeft(1, 40);
    EXPECT_EQ(Grid->TopRow(), maxTop) << "held to the largest top row";
    EXPECT_EQ(Grid->MaxVisibleRow(), 40) << "the last row shows";
    Grid->SetTopLeft(1, maxTop + 1);
    EXPECT_EQ(Grid->TopRow(), maxTop);
}

TEST_F(ViewServicesTest, AnEmptyValueLeavesTheCurrentCellAlone) {
    ShowGrid(2, 2);
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, "kept");
    Grid->SetCurrentCell(1, 1);
    // An empty Variant neither changes the stored value nor starts editing the cell.
    Grid->SetCurrentValue(Variant(), false, false);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "kept");
    EXPECT_FALSE(Grid->CellEditing());
}

TEST_F(ViewServicesTest, CompareEventsLeaveTheResultWhenUnassigned) {
    ShowGrid(2, 2);
    int result = 7;
    // With no handler assigned, both compare calls leave the caller's result at 7.
    Grid->DoComboCompareValue("a", "b", result);
    EXPECT_EQ(result, 7);
    Grid->DoComboLCompareValue("a", "b", 1, result);
    EXPECT_EQ(result, 7);
    Grid->OnComboCompareValue = [](TObject*, const AnsiString&, const AnsiString&, int& r) {
        r = -3;
    };
    // Once OnComboCompareValue is assigned, its result is the one passed back.
    Grid->DoComboCompareValue("a", "b", result);
    EXPECT_EQ(result, -3);
}

TEST_F(ViewServicesTest, KeyMovesReportTheChangedCellOnce) {
    ShowGrid(3, 3);
    Grid->SetFocus();
    Grid->SetCurrentCell(1, 1);
    // Settle processes the pending focus and cell events before the handler is attached, so they
    // are not counted.
    Settle();
    std::vector<std::array<int, 4>> changes;
    // Each record holds the old column, the new column, the old row and the new row, in that
    // order.
    Grid->OnCellChanged = [&](TObject*, int oc, int nc, int orw, int nr) {
        changes.push_back({oc, nc, orw, nr});
    };
    for (int key : {Qt::Key_Down, Qt::Key_Right}) {
        // Keys go to whichever widget holds focus, since an editor may have it, and fall back to
        // the grid's own widget.
        QWidget* target = QApplication::focusWidget();
        TypeKey(target ? target : Grid->Widget(), key, {}, Qt::NoModifier);
    }
    Settle();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0][1], 1);
    EXPECT_EQ(changes[0][3], 2);
    // Down moves from (1,1) to row 2; Right then moves from column 1 to column 2 on row 2.
    EXPECT_EQ(changes[1], (std::array<int, 4>{1, 2, 2, 2}));
}

} // namespace

namespace {

// A cell with properties is listed under its data column and data row; the
// lists give their sets back once the last such cell is gone.
TEST_F(ViewServicesTest, CellsWithPropertiesAreListedPerColumnAndRow) {
    ShowGrid(4, 4);
    // Guards against an index past the list's end and an item with no set before checking the key.
    auto listed = [&](TgxIntegerSetList* list, int index, int key) {
        if (index >= list->Count()) return false;
        TgxIntegerSet* set = list->GetItem(index);
        return set != nullptr && set->Get(key) != nullptr;
    };
    // Cells (2,3) and (2,4) put keys 3 and 4 into column 2's set, and key 2 into the sets of rows
    // 3 and 4.
    Grid->SetCellColor(2, 3, clRed);
    Grid->SetCellColor(2, 4, clBlue);
    EXPECT_TRUE(listed(Grid->ColCellProps(), 2, 3));
    EXPECT_TRUE(listed(Grid->ColCellProps(), 2, 4));
    EXPECT_TRUE(listed(Grid->RowCellProps(), 3, 2));
    EXPECT_TRUE(listed(Grid->RowCellProps(), 4, 2));
    // Resetting every property removes both cells from the column and row lists.
    Grid->ResetCellProperties(AllProperties());
    EXPECT_FALSE(listed(Grid->ColCellProps(), 2, 3));
    EXPECT_FALSE(listed(Grid->RowCellProps(), 3, 2));
    EXPECT_EQ(Grid->ColCellProps()->GetItem(2), nullptr) << "an emptied set is freed";
    EXPECT_EQ(Grid->RowCellProps()->GetItem(3), nullptr);
}

TEST_F(ViewServicesTest, AMovedRowTakesItsHeightSelectionAndTheCurrentCellAlong) {
    ShowGrid(3, 6);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetRowHeight(2, 40);
    Grid->SetCurrentCell(2, 2);
    Grid->SelectRows(2, 2, true);
    std::vector<std::array<int, 3>> moves;
    Grid->OnRowMoved = [&](TObject*, int to, int count, bool byUser) {
        moves.push_back({to, count, byUser ? 1 : 0});
    };
    // Display row 2 moves to display row 5; the rows shown at 3 to 5 each move up one place.
    Grid->MoveRowRange(2, 5);
    EXPECT_EQ(Grid->GetDataRow(5), 2);
    EXPECT_EQ(Grid->GetDisplayRow(2), 5);
    EXPECT_EQ(Grid->GetDataRow(2), 3) << "the rows between move up";
    // RowHeights is indexed by display row and GetRowHeight by data row, so the 40-pixel height of
    // data row 2 now appears at display row 5.
    EXPECT_EQ(Grid->RowHeights(5), Grid->GetRowHeight(2)) << "the height went along";
    EXPECT_NE(Grid->RowHeights(2), Grid->RowHeights(5));
    // The selection stays with data row 2, and only one row is selected after the move.
    EXPECT_TRUE(Grid->GetRowSelected(2));
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 6), 1);
    EXPECT_EQ(Grid->Row(), 5) << "the current cell stays on its data row";
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    ASSERT_EQ(moves.size(), 1u);
    // One move event, carrying a count of one row.
    EXPECT_EQ(moves[0][1], 1);
}

TEST_F(ViewServicesTest, AMovedColumnTakesItsWidthSelectionAndTheCurrentCellAlong) {
    ShowGrid(5, 3);
    Grid->SetColSelectMode(csMulti);
    Grid->GetCol(2)->SetWidth(110);
    Grid->SetCurrentCell(2, 1);
    Grid->SelectCols(2, 2, true);
    int moved = 0;
    Grid->OnColMoved = [&](TObject*, int, int, bool) { ++moved; };
    // Display column 2 moves to display column 4; columns 3 and 4 shift left by one place.
    Grid->MoveColRange(2, 4);
    EXPECT_EQ(Grid->GetDataCol(4), 2);
    EXPECT_EQ(Grid->GetDisplayCol(2), 4);
    EXPECT_EQ(Grid->ColWidths(4), Grid->ColWidths(Grid->GetDisplayCol(2)));
    // The 110-pixel width went with the moved column, so display column 4 is now wider than what
    // shows at 2.
    EXPECT_GT(Grid->ColWidths(4), Grid->ColWidths(2));
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 5), 1);
    // NumberOfColsSelected counts by display position: the one selected column is found at display
    // column 4.
    EXPECT_EQ(Grid->NumberOfColsSelected(4, 4), 1);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 2) << "the current cell stays on its data column";
    EXPECT_EQ(moved, 1);
}

TEST_F(ViewServicesTest, DeletingSelectionsWithoutKindsClearsEveryKind) {
    ShowGrid(4, 4);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SelectRows(1, 2, true);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    // An empty set of kinds clears selections of every kind, returns the status to grNormal and
    // re-enables painting.
    Grid->DeleteSelections({}, true);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 4), 0);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_TRUE(Grid->CanPaint()) << "painting is back on";
    Grid->SetColSelectMode(csMulti);
    Grid->SelectCols(1, 2, true);
    // Naming only grRowSelect leaves the column selection in place.
    Grid->DeleteSelections({grRowSelect}, true);
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 4), 2) << "another kind stays";
}

TEST_F(ViewServicesTest, AHiddenColumnOrRowKeepsNoWidth) {
    ShowGrid(3, 3);
    Grid->GetCol(2)->SetVisible(false);
    Grid->SetRowVisible(2, false);
    // Sizes given while hidden do not show: ColWidths and RowHeights read 0 until the column or
    // row is visible again.
    Grid->GetCol(2)->SetWidth(80);
    Grid->SetRowHeight(2, 35);
    EXPECT_EQ(Grid->ColWidths(Grid->GetDisplayCol(2)), 0);
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(2)), 0);
    Grid->GetCol(2)->SetVisible(true);
    Grid->SetRowVisible(2, true);
    EXPECT_GT(Grid->ColWidths(Grid->GetDisplayCol(2)), 0);
    EXPECT_GT(Grid->RowHeights(Grid->GetDisplayRow(2)), 0);
}

TEST_F(ViewServicesTest, OnlyAComboListHasAParentGrid) {
    ShowGrid(2, 2);
    // The main grid has no parent grid, and with no image list assigned any picture lookup gives
    // null.
    EXPECT_EQ(Grid->GetParentGrid(), nullptr);
    TgxComboGrid* list = Grid->GetCombo()->GetGrid();
    EXPECT_EQ(list->GetParentGrid(), Grid);
    EXPECT_EQ(Grid->ImageListPicture(Variant(AnsiString("star"))), nullptr) << "no image list";

    // The image list is owned by the form, but it is deleted by hand below to check that the grid
    // lets go of it.
    auto* images = new TgxImageList(Form);
    TgxImage* star = images->Images()->Add();
    star->SetRefName("star");
    Grid->SetImageList(images);
    // The combo's list reads its grid's image list, and pictures are found by their reference
    // name.
    EXPECT_EQ(list->ImageList(), images) << "a list uses its grid's images";
    EXPECT_EQ(Grid->ImageListPicture(Variant(AnsiString("star"))), star);
    EXPECT_EQ(list->ImageListPicture(Variant(AnsiString("star"))), star);
    EXPECT_EQ(Grid->ImageListPicture(Variant(AnsiString("moon"))), nullptr);
    // After the list is freed, both the grid and its combo list report no image list.
    delete images;
    EXPECT_EQ(Grid->ImageList(), nullptr) << "a freed image list is let go";
    EXPECT_EQ(list->ImageList(), nullptr);
    Settle(); // repaints without the list
}

} // namespace

namespace {

TEST_F(ViewServicesTest, CellColourComesFromTheFirstLevelThatSetsOne) {
    ShowGrid(3, 3);
    // Row 2 is blue, column 2 lime, cell (3,3) red; column 3's heading is yellow and the grid's
    // heading colour is silver.
    Grid->SetRowColor(2, clBlue);
    Grid->GetCol(2)->SetColor(clLime);
    Grid->SetCellColor(3, 3, clRed);
    Grid->GetCol(3)->SetHeadingColor(clYellow);
    Grid->SetHeadingColor(clSilver);
    struct Case {
        const char* what;
        TgxDrawOverlap overlap;
        TColor gridColor;
        int col, row;
        bool is3D;
        TColor expected;
    };
    // The cell's own colour comes first, then the column or the row by draw overlap, then the grid
    // colour. clWindow becomes clBtnFace for a raised cell, but a colour of the grid's own is
    // kept. Headings use the column's heading colour, else the grid's heading colour, and the row
    // bar at column 0 uses the grid's too.
    const Case cases[] = {
        {"cell's own", doDrawColOnTop, clWindow, 3, 3, false, clRed},
        {"column over row", doDrawColOnTop, clWindow, 2, 2, false, clLime},
        {"row over column", doDrawRowOnTop, clWindow, 2, 2, false, clBlue},
        {"grid window colour", doDrawColOnTop, clWindow, 1, 1, false, clWindow},
        {"grid window colour, raised", doDrawColOnTop, clWindow, 1, 1, true, clBtnFace},
        {"grid colour of its own", doDrawColOnTop, clAqua, 1, 1, true, clAqua},
        {"column heading", doDrawColOnTop, clWindow, 3, 0, false, clYellow},
        {"heading without its own", doDrawColOnTop, clWindow, 1, 0, false, clSilver},
        {"row bar", doDrawColOnTop, clWindow, 0, 2, false, clSilver},
    };
    for (const Case& c : cases) {
        Grid->SetDrawOverlap(c.overlap);
        Grid->SetColor(c.gridColor);
        EXPECT_EQ(Grid->GiveCellColor(c.col, c.row, c.is3D), c.expected) << c.what;
    }
}

TEST_F(ViewServicesTest, HidingTheCurrentColumnOrRowMovesTheCurrentCell) {
    ShowGrid(4, 4);
    Grid->SetCurrentCell(2, 2);
    // Hiding the current column moves the current cell to a visible one; hiding row 2 does the
    // same for rows.
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_NE(Grid->GetCurrentDataCol(), 2);
    EXPECT_TRUE(Grid->GetCol(Grid->GetCurrentDataCol())->Visible());
    Grid->SetRowVisible(2, false);
    EXPECT_NE(Grid->GetCurrentDataRow(), 2);
    EXPECT_TRUE(Grid->GetRowVisible(Grid->GetCurrentDataRow()));
    // Fewer rows and columns keep the current cell inside the grid.
    Grid->SetCurrentCell(4, 4);
    // Shrinking the counts below the current cell at (4,4) brings Col and Row back within the
    // remaining range.
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(3);
    EXPECT_GE(Grid->Col(), 1);
    EXPECT_LE(Grid->Col(), 2);
    EXPECT_GE(Grid->Row(), 1);
    EXPECT_LE(Grid->Row(), 3);
}

} // namespace

namespace {

// The store allocates by the grid's counts, with at most 256 columns at a
// time once there are more than 256 rows.
TEST_F(ViewServicesTest, TheStoreAllocatesByTheGridsCounts) {
    ShowGrid(2, 2);
    Grid->SetStoreData(true);
    struct Case {
        int cols, rows;
        int colAlloc, rowAlloc;
    };
    // 300 by 10 allocates all 300 columns; 300 by 400 holds columns to 256; 20 by 400 allocates
    // the 20 columns there are.
    const Case cases[] = {{300, 10, 300, 10}, {300, 400, 256, 400}, {20, 400, 20, 400}};
    for (const Case& c : cases) {
        Grid->SetGridColCount(c.cols);
        Grid->SetGridRowCount(c.rows);
        ASSERT_NE(Grid->DataStore(), nullptr);
        EXPECT_EQ(Grid->DataStore()->ColAllocSize(), c.colAlloc) << c.cols << "x" << c.rows;
        EXPECT_EQ(Grid->DataStore()->RowAllocSize(), c.rowAlloc) << c.cols << "x" << c.rows;
    }
    // Turning storage off frees the store, so DataStore returns null.
    Grid->SetStoreData(false);
    EXPECT_EQ(Grid->DataStore(), nullptr);
}

} // namespace
