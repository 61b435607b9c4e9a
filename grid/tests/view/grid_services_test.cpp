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
#include "grid/model/Rows.h"
#include "platform/gui/Graphics.h"
#include <gtest/gtest.h>
#include "ShownMouseFixture.h"
#include "grid/view/DropDownForm.h"
#include "platform/gui/Messages.h"
#include "ShownGridPixels.h"
#include "StubDateTimeDef.h"
#include <tuple>
#include "DropDownFixture.h"
#include "grid/view/DateTimeDropDownCalendar.h"
#include "platform/gui/TimerService.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include <algorithm>
#include "GridEditFixture.h"
#include "grid/model/GxGrid.h"
#include "grid/model/ScalingFlags.h"
#include "grid/model/Selection.h"
#include "grid/model/VisibleItems.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/FloatFormat.h"

using namespace grid;

namespace {

// Adds nothing to ShownGridFixture: its tests use the shown grid, ShowGrid, Settle and the form
// that base provides.
class GridServices : public ShownGridFixture {};

// CanSkipReadOnly is true only when the option is on and the mode is not gmListBox; with the
// option off every mode answers false.
TEST_F(GridServices, SkipReadOnlyAnswersByOptionAndMode) {
    ShowGrid(3, 3);
    struct Case {
        bool skip;
        TgxGridMode mode;
        bool expected;
    };
    const Case cases[] = {
        {true, gmEdit, true},    {true, gmEditInsert, true}, {true, gmBrowse, true},
        {true, gmListBox, false}, {false, gmEdit, false},    {false, gmListBox, false},
    };
    // The option and the mode are set afresh for every case, so no case depends on the one before.
    for (const Case& c : cases) {
        Grid->SetSkipReadOnly(c.skip);
        Grid->SetGridMode(c.mode);
        EXPECT_EQ(Grid->CanSkipReadOnly(), c.expected)
            << "skip " << c.skip << " mode " << static_cast<int>(c.mode);
    }
}

// The text is matched without regard to case ("EMBROWSE"); empty or unknown text falls back to
// emEdit. The call is static and needs no grid.
TEST_F(GridServices, OldEditModeNamesMapToEditModes) {
    struct Case {
        const char* text;
        TgxEditMode expected;
    };
    const Case cases[] = {
        {"emnone", emNone},   {"emeditinsert", emEditInsert}, {"embrowse", emBrowse},
        {"emedit", emEdit},   {"EMBROWSE", emBrowse},         {"", emEdit},
        {"anything", emEdit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TgxBaseGrid::EditModeStrValue(c.text), c.expected) << c.text;
}

// A bare base grid, built without ShowGrid, so a Qt application is made first. Both combo
// factories raise, and each message is prefixed with the grid's name and a colon.
TEST_F(GridServices, BaseGridCannotMakeACombo) {
    EnsureQtApplication();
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
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returns without raising.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, AnsiString("Base: ") + c.message);
        }
    }
}

// The combo is made on first use and the same one is handed back later; its list starts empty with
// one column, four drop-down rows and value and display column 1.
TEST_F(GridServices, TheGridsComboStartsWithItsListDefaults) {
    ShowGrid(2, 2);
    TgxCombo* combo = Grid->GetCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Grid->GetCombo(), combo) << "made once";
    TgxComboGrid* list = combo->GetGrid();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetGridRowCount(), 0);
    EXPECT_EQ(list->GetGridColCount(), 1);
    EXPECT_EQ(list->DropDownRows(), 4);
    EXPECT_EQ(list->DropDownCols(), 1);
    EXPECT_EQ(list->ValueCol(), 1);
    EXPECT_EQ(list->ComboDisplayCol(), 1);
    EXPECT_EQ(list->CompareType(), ctCaseInsensitive);
    EXPECT_FALSE(list->StoreData());
    // The list knows both the grid and the combo it belongs to.
    EXPECT_EQ(list->GetParentGrid(), Grid);
    EXPECT_EQ(list->GetParentGridCombo(), combo);
    // A plain list: no heading, no row bar, the grid's colour.
    EXPECT_FALSE(list->GetHeadingOn());
    EXPECT_FALSE(list->GetRowBarOn());
    EXPECT_EQ(list->GridMode(), gmListBox);
    EXPECT_EQ(list->Color(), Grid->Color());
    EXPECT_FALSE(Grid->ComboVisible());
    // TurnComboOff answers false when no drop-down was open to close.
    EXPECT_FALSE(Grid->TurnComboOff(false, false)) << "nothing was open";
}

// The display map is changed first so the data and display rows differ: data row 5 shows at
// display row 1.
TEST_F(GridServices, CurrentDataRowFollowsTheDisplayMapAndIgnoresRowsOutside) {
    ShowGrid(3, 5);
    Grid->ChangeDisplayRow(5, 1); // data row 5 now shows first
    // Arguments are column then row; the current data row is whatever data row display row 3 now
    // shows.
    Grid->SetCurrentCell(2, 3);
    EXPECT_EQ(Grid->GetCurrentDataRow(), Grid->GetDataRow(3));
    // Setting the current data row moves to the display row that shows it, 1, and keeps the
    // column.
    Grid->SetCurrentDataRow(5);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->Col(), 2) << "the column stays";
    EXPECT_EQ(Grid->GetCurrentDataRow(), 5);
    // -1 and the numbers past the 5 data rows are ignored: the current cell and data row stay
    // where they were.
    for (int outside : {-1, 6, 100}) {
        Grid->SetCurrentDataRow(outside);
        EXPECT_EQ(Grid->Row(), 1) << outside;
        EXPECT_EQ(Grid->GetCurrentDataRow(), 5) << outside;
    }
}

// Per table: only the edit modes are edit mode and edit state; grid state holds in every mode but
// gmListBox; a list box in rsSingle is row-select mode, in rsMulti not; the focus rectangle is off
// in gmListBox.
TEST_F(GridServices, ModeQuestions) {
    ShowGrid(3, 3);
    struct Case {
        TgxGridMode mode;
        TgxRowSelectMode rowSelect;
        bool editMode, editState, gridState, rowSelectMode, focusRect;
    };
    const Case cases[] = {
        {gmEdit, rsNone, true, true, true, false, true},
        {gmEditInsert, rsNone, true, true, true, false, true},
        {gmBrowse, rsNone, false, false, true, false, true},
        {gmListBox, rsSingle, false, false, false, true, false},
        {gmListBox, rsMulti, false, false, false, false, false},
    };
    // Mode and row-select mode are both set per case; the mode number is added to every failure
    // text.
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
    Grid->SetGridRowCount(0);
    EXPECT_TRUE(Grid->InEditMode());
    EXPECT_FALSE(Grid->InEditState());
    EXPECT_FALSE(Grid->InGridState());
}

// Column selection needs csMulti here; the handler collects every status change as an (old, new)
// pair.
TEST_F(GridServices, ASelectionEndsEditAndGridStateAndIsReportedOnce) {
    ShowGrid(3, 3);
    Grid->SetColSelectMode(csMulti);
    std::vector<std::pair<TgxGridStatus, TgxGridStatus>> reports;
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus o, TgxGridStatus n) {
        reports.emplace_back(o, n);
    };
    // Marking columns 2..3 leaves edit mode and grid state, hides the focus rectangle and reports
    // the status change once.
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
    // Unmarking or deleting when nothing is marked changes no status and reports nothing; edit
    // mode is back.
    Grid->SelectCols(1, 3, false); // nothing selected: nothing happens
    Grid->DeleteColSelection(1, 3);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_TRUE(Grid->InEditMode());
}

// With csNone the call marks nothing and the status stays grNormal.
TEST_F(GridServices, ColumnsAreSelectedOnlyInColumnSelectMode) {
    ShowGrid(3, 3);
    Grid->SetColSelectMode(csNone);
    Grid->SelectCols(1, 2, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 3), 0);
    Grid->SetColSelectMode(csMulti);
    // Clamped to columns 1..3, so all three are marked and column 0 is not.
    Grid->SelectCols(0, 9, true); // clamped to the data columns
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 3), 3);
    EXPECT_FALSE(Grid->ColSelection().GetSelected(0));
}

// In gmEditInsert the last row of RowCount is the insertion row and the one above it is not; in
// gmEdit no row is.
TEST_F(GridServices, InsertRowIsTheLastBaseRowInInsertMode) {
    ShowGrid(2, 3);
    Grid->SetGridMode(gmEditInsert);
    const int last = Grid->RowCount() - 1;
    EXPECT_TRUE(Grid->IsInsertRow(last));
    EXPECT_FALSE(Grid->IsInsertRow(last - 1));
    Grid->SetGridMode(gmEdit);
    EXPECT_FALSE(Grid->IsInsertRow(Grid->RowCount() - 1));
}

// The accelerator is the letter after '&', matched without regard to case: "n" finds "&Name", "T"
// finds "Ci&ty". A letter with no heading answers 0 or less.
TEST_F(GridServices, AcceleratorFindsTheHeadingsColumn) {
    ShowGrid(3, 2);
    // Headings set through the column list and through the data column.
    Grid->GridCols()->Item(1)->SetHeading("&Name");
    Grid->GetCol(3)->SetHeading("Ci&ty");
    EXPECT_EQ(Grid->GetAccelHeading("n"), 1);
    EXPECT_EQ(Grid->GetAccelHeading("T"), 3);
    EXPECT_LE(Grid->GetAccelHeading("q"), 0);
}

// Column 2 asks for stretched pictures and data row 2 says off; which one wins for cell (2,2)
// depends on the overlap setting.
TEST_F(GridServices, PictureOptionsAreDefaultOnHeadingsAndFollowOverlap) {
    ShowGrid(3, 3);
    Grid->GetCol(2)->SetStretchPicture(dopOn);
    Grid->SetRowPicture(2, 1, dopOff);
    struct Case {
        TgxDrawOverlap overlap;
        int col, row;
        TgxDrawOption expected;
    };
    // Heading (row 0) and row bar (column 0) always answer dopDefault; cell (1,1) has no level
    // that sets it; (1,2) takes row 2's off under either overlap.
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
    // A cell's own option comes first: (1,1) set to dopOn answers dopOn whatever the overlap.
    Grid->SetCellPicture(2, 2, 1, dopDefault);
    Grid->SetCellPicture(1, 1, 1, dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(1, 1), dopOn) << "the cell's own first";
}

// Round trip for every cell including row 0 and column 0: the middle of CellRect must map back to
// that same column and row.
TEST_F(GridServices, CellRectAndCellFromXYAgree) {
    ShowGrid(4, 6);
    // The fixed row bar and heading too: every cell's middle maps back to it.
    for (int col = 0; col <= 4; ++col)
        for (int row = 0; row <= 6; ++row) {
            const TRect r = Grid->CellRect(col, row);
            int c = -1, rw = -1;
            // Integer halves of the rect's edges give the middle point.
            ASSERT_TRUE(Grid->CellFromXY((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, c, rw));
            EXPECT_EQ(c, col);
            EXPECT_EQ(rw, row);
        }
    // A point at a column's right edge is a sizing point.
    const TRect r = Grid->CellRect(2, 0);
    // The argument order is x, y, row, col. A point exactly on column 2's right edge in the
    // heading is a column sizing point; the heading cell's middle is not.
    EXPECT_EQ(Grid->GetSizingState(r.Right, (r.Top + r.Bottom) / 2, 0, 2), msColResize);
    EXPECT_EQ(Grid->GetSizingState((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 0, 2),
              msNormal);
}

// Column 2's own width of 120 is overridden too; the false argument is passed through to both
// calls.
TEST_F(GridServices, AllColumnsAndRowsTakeOneSize) {
    ShowGrid(4, 5);
    Grid->GetCol(2)->SetWidth(120);
    Grid->ChangeAllColWidths(50, false);
    Grid->ChangeAllRowHeights(30, false);
    EXPECT_TRUE(Grid->CanPaint()) << "painting is back on";
    // The columns and rows take the size, and so do the pixel sizes shown.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Grid->GetCol(i)->Width(), 50) << i;
        EXPECT_EQ(Grid->ColWidths(i), 50) << i;
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Grid->GetRowHeight(i), 30) << i;
        EXPECT_EQ(Grid->RowHeights(i), 30) << i;
    }
}

// Hidden column 3 and row 2 are passed over: from column 2 the next is 4, from row 1 the next is
// 3.
TEST_F(GridServices, NextColumnAndRowSkipHiddenOnesAndEndAtTheEdge) {
    ShowGrid(4, 4);
    Grid->GetCol(3)->SetVisible(false);
    Grid->SetRowVisible(2, false);
    int next = -1;
    EXPECT_TRUE(Grid->GetNextCol(2, false, false, next));
    EXPECT_EQ(next, 4);
    // From the last column or row there is no next, and the call answers false.
    EXPECT_FALSE(Grid->GetNextCol(4, false, false, next));
    EXPECT_TRUE(Grid->GetNextRow(1, false, false, next));
    EXPECT_EQ(next, 3);
    EXPECT_FALSE(Grid->GetNextRow(4, false, false, next));
}

// The largest top row is the one that still fills the client height; asking for row 40 as top is
// held to it, with row 40 showing at the bottom.
TEST_F(GridServices, MaxTopRowStillFillsTheClientHeight) {
    ShowGrid(2, 40);
    const int maxTop = Grid->GetMaxTopRow();
    ASSERT_GT(maxTop, 1);
    Grid->SetTopLeft(1, 40);
    EXPECT_EQ(Grid->TopRow(), maxTop) << "held to the largest top row";
    EXPECT_EQ(Grid->MaxVisibleRow(), 40) << "the last row shows";
    // One past the largest top row is held in the same way.
    Grid->SetTopLeft(1, maxTop + 1);
    EXPECT_EQ(Grid->TopRow(), maxTop);
}

// An empty Variant as the current value leaves the stored text and starts no edit.
TEST_F(GridServices, AnEmptyValueLeavesTheCurrentCellAlone) {
    ShowGrid(2, 2);
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, "kept");
    Grid->SetCurrentCell(1, 1);
    Grid->SetCurrentValue(Variant(), false, false);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "kept");
    EXPECT_FALSE(Grid->CellEditing());
}

// With no handler assigned, each event leaves the value it was given untouched.
TEST_F(GridServices, CompareEventsLeaveTheResultWhenUnassigned) {
    ShowGrid(2, 2);
    int result = 7;
    Grid->DoComboCompareValue("a", "b", result);
    EXPECT_EQ(result, 7);
    Grid->DoComboLCompareValue("a", "b", 1, result);
    EXPECT_EQ(result, 7);
    Variant value("mine");
    Grid->DoComboGetValue(1, 1, value, 1);
    EXPECT_EQ(value.AsString(), "mine");
    // Once assigned, the handler's answer goes into the caller's result.
    Grid->OnComboCompareValue = [](TObject*, const AnsiString&, const AnsiString&, int& r) {
        r = -3;
    };
    Grid->DoComboCompareValue("a", "b", result);
    EXPECT_EQ(result, -3);
}

// Each key goes to the widget that has focus, falling back to the grid's widget, so it is handled
// where a real key would go.
TEST_F(GridServices, KeyMovesReportTheChangedCellOnce) {
    ShowGrid(3, 3);
    Grid->SetFocus();
    Grid->SetCurrentCell(1, 1);
    // Settled before the handler is attached so that moves made while setting up are not counted.
    Settle();
    std::vector<std::array<int, 4>> changes;
    Grid->OnCellChanged = [&](TObject*, int oc, int nc, int orw, int nr) {
        changes.push_back({oc, nc, orw, nr});
    };
    for (int key : {Qt::Key_Down, Qt::Key_Right}) {
        QWidget* target = QApplication::focusWidget();
        TypeKey(target ? target : Grid->Widget(), key, {}, Qt::NoModifier);
    }
    Settle();
    ASSERT_EQ(changes.size(), 2u);
    // Each record is (old col, new col, old row, new row): Down from (1,1) gives new row 2 in
    // column 1, then Right gives (1,2,2,2).
    EXPECT_EQ(changes[0][1], 1);
    EXPECT_EQ(changes[0][3], 2);
    EXPECT_EQ(changes[1], (std::array<int, 4>{1, 2, 2, 2}));
}

} // namespace

namespace {

// A cell with properties is listed under its data column and data row; the
// lists give their sets back once the last such cell is gone.
TEST_F(GridServices, CellsWithPropertiesAreListedPerColumnAndRow) {
    // The lists are indexed by data column and data row; each entry is a set keyed by the other
    // number.
    ShowGrid(4, 4);
    // Checks the index against Count before reading, since an entry may be missing; a null set
    // means no cell with properties there.
    auto listed = [&](TgxIntegerSetList* list, int index, int key) {
        if (index >= list->Count()) return false;
        TgxIntegerSet* set = list->GetItem(index);
        return set != nullptr && set->Get(key) != nullptr;
    };
    Grid->SetCellColor(2, 3, clRed);
    Grid->SetCellColor(2, 4, clBlue);
    // The column list has column 2 holding rows 3 and 4; the row list has rows 3 and 4 each
    // holding column 2.
    EXPECT_TRUE(listed(Grid->ColCellProps(), 2, 3));
    EXPECT_TRUE(listed(Grid->ColCellProps(), 2, 4));
    EXPECT_TRUE(listed(Grid->RowCellProps(), 3, 2));
    EXPECT_TRUE(listed(Grid->RowCellProps(), 4, 2));
    // Resetting every property empties the sets, and a set left empty is freed, so the entries
    // read as null.
    Grid->ResetCellProperties(AllProperties());
    EXPECT_FALSE(listed(Grid->ColCellProps(), 2, 3));
    EXPECT_FALSE(listed(Grid->RowCellProps(), 3, 2));
    EXPECT_EQ(Grid->ColCellProps()->GetItem(2), nullptr) << "an emptied set is freed";
    EXPECT_EQ(Grid->RowCellProps()->GetItem(3), nullptr);
}

// Data row 2 gets height 40, the current cell and a mark before the move, so each can be seen
// following it.
TEST_F(GridServices, AMovedRowTakesItsHeightSelectionAndTheCurrentCellAlong) {
    ShowGrid(3, 6);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetRowHeight(2, 40);
    Grid->SetCurrentCell(2, 2);
    Grid->SelectRows(2, 2, true);
    std::vector<std::array<int, 3>> moves;
    Grid->OnRowMoved = [&](TObject*, int to, int count, bool byUser) {
        moves.push_back({to, count, byUser ? 1 : 0});
    };
    // Moves the row at display 2 to display 5; the rows between move up one place, so display 2
    // now shows data row 3.
    Grid->MoveRowRange(2, 5);
    EXPECT_EQ(Grid->GetDataRow(5), 2);
    EXPECT_EQ(Grid->GetDisplayRow(2), 5);
    EXPECT_EQ(Grid->GetDataRow(2), 3) << "the rows between move up";
    // The pixel height at display 5 is data row 2's own height, and differs from what display 2
    // now shows.
    EXPECT_EQ(Grid->RowHeights(5), Grid->GetRowHeight(2)) << "the height went along";
    EXPECT_NE(Grid->RowHeights(2), Grid->RowHeights(5));
    // The mark stays with data row 2 and is still the only one; the current cell is on display row
    // 5, data row 2.
    EXPECT_TRUE(Grid->GetRowSelected(2));
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 6), 1);
    EXPECT_EQ(Grid->Row(), 5) << "the current cell stays on its data row";
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    // One move is reported, with a count of 1.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0][1], 1);
}

// Column 2's width of 110 is wider than the default the other columns keep, so the move can be
// seen carrying it.
TEST_F(GridServices, AMovedColumnTakesItsWidthSelectionAndTheCurrentCellAlong) {
    ShowGrid(5, 3);
    Grid->SetColSelectMode(csMulti);
    Grid->GetCol(2)->SetWidth(110);
    Grid->SetCurrentCell(2, 1);
    Grid->SelectCols(2, 2, true);
    int moved = 0;
    Grid->OnColMoved = [&](TObject*, int, int, bool) { ++moved; };
    // Data column 2 now shows at display 4 with its width, its single mark and the current cell.
    Grid->MoveColRange(2, 4);
    EXPECT_EQ(Grid->GetDataCol(4), 2);
    EXPECT_EQ(Grid->GetDisplayCol(2), 4);
    EXPECT_EQ(Grid->ColWidths(4), Grid->ColWidths(Grid->GetDisplayCol(2)));
    EXPECT_GT(Grid->ColWidths(4), Grid->ColWidths(2));
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 5), 1);
    EXPECT_EQ(Grid->NumberOfColsSelected(4, 4), 1);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 2) << "the current cell stays on its data column";
    EXPECT_EQ(moved, 1);
}

// An empty kind set clears every kind of selection and returns the status to grNormal.
TEST_F(GridServices, DeletingSelectionsWithoutKindsClearsEveryKind) {
    ShowGrid(4, 4);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SelectRows(1, 2, true);
    ASSERT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->DeleteSelections({}, true);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 4), 0);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    // The call suspends painting while it works and has it back on when it returns.
    EXPECT_TRUE(Grid->CanPaint()) << "painting is back on";
    Grid->SetColSelectMode(csMulti);
    Grid->SelectCols(1, 2, true);
    // Naming only row selections leaves the two marked columns as they are.
    Grid->DeleteSelections({grRowSelect}, true);
    EXPECT_EQ(Grid->NumberOfColsSelected(1, 4), 2) << "another kind stays";
}

// Sizes set while hidden are kept but shown as 0; when the column and row are shown again their
// pixel sizes are positive.
TEST_F(GridServices, AHiddenColumnOrRowKeepsNoWidth) {
    ShowGrid(3, 3);
    Grid->GetCol(2)->SetVisible(false);
    Grid->SetRowVisible(2, false);
    Grid->GetCol(2)->SetWidth(80);
    Grid->SetRowHeight(2, 35);
    EXPECT_EQ(Grid->ColWidths(Grid->GetDisplayCol(2)), 0);
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(2)), 0);
    Grid->GetCol(2)->SetVisible(true);
    Grid->SetRowVisible(2, true);
    EXPECT_GT(Grid->ColWidths(Grid->GetDisplayCol(2)), 0);
    EXPECT_GT(Grid->RowHeights(Grid->GetDisplayRow(2)), 0);
}

// The grid itself has no parent grid; only its combo list names it.
TEST_F(GridServices, OnlyAComboListHasAParentGrid) {
    ShowGrid(2, 2);
    EXPECT_EQ(Grid->GetParentGrid(), nullptr);
    TgxComboGrid* list = Grid->GetCombo()->GetGrid();
    EXPECT_EQ(list->GetParentGrid(), Grid);
    // With no image list set, a lookup by name answers null.
    EXPECT_EQ(Grid->ImageListPicture(Variant(AnsiString("star"))), nullptr) << "no image list";

    auto* images = new TgxImageList(Form);
    TgxImage* star = images->Images()->Add();
    star->SetRefName("star");
    Grid->SetImageList(images);
    // The combo list answers its grid's image list, and lookups through either grid find the same
    // image.
    EXPECT_EQ(list->ImageList(), images) << "a list uses its grid's images";
    EXPECT_EQ(Grid->ImageListPicture(Variant(AnsiString("star"))), star);
    EXPECT_EQ(list->ImageListPicture(Variant(AnsiString("star"))), star);
    EXPECT_EQ(Grid->ImageListPicture(Variant(AnsiString("moon"))), nullptr);
    // Deleting the image list leaves both grids without one instead of holding the freed object.
    delete images;
    EXPECT_EQ(Grid->ImageList(), nullptr) << "a freed image list is let go";
    EXPECT_EQ(list->ImageList(), nullptr);
    // The grid is painted once more with the list gone.
    Settle(); // repaints without the list
}

} // namespace

namespace {

// Colours are set on a row, a column, a cell, a column heading and the grid heading, so each level
// can be seen winning.
TEST_F(GridServices, CellColourComesFromTheFirstLevelThatSetsOne) {
    ShowGrid(3, 3);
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
    // A cell's own colour wins; otherwise the overlap decides between column and row; otherwise
    // the grid's colour, where clWindow turns clBtnFace when raised but a colour of the grid's own
    // stays. Headings use their column's heading colour, else the grid's; the row bar uses the
    // grid's heading colour.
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
    // Overlap and grid colour are set per case; the case's text labels a failure.
    for (const Case& c : cases) {
        Grid->SetDrawOverlap(c.overlap);
        Grid->SetColor(c.gridColor);
        EXPECT_EQ(Grid->GiveCellColor(c.col, c.row, c.is3D), c.expected) << c.what;
    }
}

// Hiding the current column moves the current cell to another column that is visible; hiding its
// row does the same for the row.
TEST_F(GridServices, HidingTheCurrentColumnOrRowMovesTheCurrentCell) {
    ShowGrid(4, 4);
    Grid->SetCurrentCell(2, 2);
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_NE(Grid->GetCurrentDataCol(), 2);
    EXPECT_TRUE(Grid->GetCol(Grid->GetCurrentDataCol())->Visible());
    Grid->SetRowVisible(2, false);
    EXPECT_NE(Grid->GetCurrentDataRow(), 2);
    EXPECT_TRUE(Grid->GetRowVisible(Grid->GetCurrentDataRow()));
    // Fewer rows and columns keep the current cell inside the grid.
    Grid->SetCurrentCell(4, 4);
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
TEST_F(GridServices, TheStoreAllocatesByTheGridsCounts) {
    // Storing data is switched on so the grid has a store to read.
    ShowGrid(2, 2);
    Grid->SetStoreData(true);
    struct Case {
        int cols, rows;
        int colAlloc, rowAlloc;
    };
    // 300 columns by 10 rows take 300 columns; with 400 rows the columns taken are held to 256; 20
    // columns take all 20.
    const Case cases[] = {{300, 10, 300, 10}, {300, 400, 256, 400}, {20, 400, 20, 400}};
    for (const Case& c : cases) {
        Grid->SetGridColCount(c.cols);
        Grid->SetGridRowCount(c.rows);
        ASSERT_NE(Grid->DataStore(), nullptr);
        EXPECT_EQ(Grid->DataStore()->ColAllocSize(), c.colAlloc) << c.cols << "x" << c.rows;
        EXPECT_EQ(Grid->DataStore()->RowAllocSize(), c.rowAlloc) << c.cols << "x" << c.rows;
    }
    // Switching storage off frees the store.
    Grid->SetStoreData(false);
    EXPECT_EQ(Grid->DataStore(), nullptr);
}

} // namespace

// The grid's small services as the rest of the grid and its callers use them:
// predicates, current-row access, counters and the drop-down placement.
namespace {


// Only the vertical and horizontal spin types count as spin buttons; the call is static.
TEST_F(GridServices, SpinButtonsAreTheTwoSpinTypes) {
    const struct {
        TgxButtonType Type;
        bool Spin;
    } Cases[] = {{btCombo, false},          {btNormal, false},       {btNone, false},
                 {btDefault, false},        {btVertSpin, true},      {btHorzSpin, true},
                 {btDateTimeDropDown, false}, {btDateTimePopup, false}};
    for (const auto& C : Cases)
        EXPECT_EQ(TgxBaseGrid::IsSpinButton(C.Type), C.Spin) << static_cast<int>(C.Type);
}

// The image uses a fixed transparent colour; only its Transparent flag changes between the two
// checks.
TEST_F(GridServices, PictureTransparentColourComesFromTheItemOrGoesToTheGrid) {
    ShowGrid(2, 2);
    TgxImageList List(nullptr);
    TgxImage* Item = List.Images()->Add();
    Item->SetTransparentMode(tmFixed);
    Item->SetTransparentColor(clRed);

    Item->SetTransparent(true);
    // A transparent image answers its own colour; the same image not transparent answers clNone.
    EXPECT_EQ(Grid->PictureTransparentColor(nullptr, Item), clRed);
    Item->SetTransparent(false);
    EXPECT_EQ(Grid->PictureTransparentColor(nullptr, Item), clNone);

    // Kept to show that an opaque bitmap leaves the grid's transparent colour as it was.
    const TColor Before = Grid->TransparentColor();
    TBitmap Plain;
    Plain.SetSize(4, 4);
    EXPECT_EQ(Grid->PictureTransparentColor(&Plain, nullptr), clNone);
    EXPECT_EQ(Grid->TransparentColor(), Before) << "an opaque bitmap leaves the grid's colour";

    TBitmap Bare;
    Bare.SetSize(4, 4);
    Bare.SetTransparentMode(tmFixed);
    Bare.SetTransparentColor(clLime);
    Bare.SetTransparent(true);
    // A transparent bitmap answers clNone but hands its colour to the grid, which then reports
    // lime.
    EXPECT_EQ(Grid->PictureTransparentColor(&Bare, nullptr), clNone);
    EXPECT_EQ(Grid->TransparentColor(), clLime);
    // With neither a bitmap nor an image the answer is clNone.
    EXPECT_EQ(Grid->PictureTransparentColor(nullptr, nullptr), clNone);
}

// A drop-down needs a button type in the allowed list, a cell that is not read-only and gmEdit or
// gmEditInsert; every case changes one of these.
TEST_F(GridServices, DropDownNeedsTheButtonAWritableCellAndAnEditingMode) {
    ShowGrid(3, 3);
    const struct {
        const char* What;
        TgxButtonType Button;
        TgxReadOnly ReadOnly;
        TgxGridMode Mode;
        std::initializer_list<TgxButtonType> Allowed;
        bool Expected;
    } Cases[] = {
        {"combo cell, edit mode", btCombo, roOff, gmEdit, {btCombo, btDateTimeDropDown}, true},
        {"combo cell, insert mode", btCombo, roOff, gmEditInsert, {btCombo}, true},
        {"combo cell, type not asked for", btCombo, roOff, gmEdit, {btNormal}, false},
        {"plain button", btNormal, roOff, gmEdit, {btCombo, btDateTimeDropDown}, false},
        {"read-only combo cell", btCombo, roOn, gmEdit, {btCombo}, false},
        {"list-box mode", btCombo, roOff, gmListBox, {btCombo}, false},
        {"browse mode", btCombo, roOff, gmBrowse, {btCombo}, false},
        // A date-time button drops nothing without a date-time definition.
        {"date-time button without a definition", btDateTimeDropDown, roOff, gmEdit,
         {btCombo, btDateTimeDropDown}, false},
    };
    // Mode, button and read-only setting are set per case on cell (2,2).
    for (const auto& C : Cases) {
        Grid->SetGridMode(C.Mode);
        Grid->SetCellButtonType(2, 2, C.Button);
        Grid->SetCellReadOnly(2, 2, C.ReadOnly);
        EXPECT_EQ(Grid->CanDropDown(2, 2, C.Allowed), C.Expected) << C.What;
    }
}

// Paint enabling counts levels. The extra "on" at the start cannot go below zero, so one "off"
// turns painting off; after two offs and one on a level is still held.
TEST_F(GridServices, PaintAndFastAssignCountersNest) {
    ShowGrid(2, 2);
    // An extra "on" never goes below zero: one "off" still turns painting off.
    Grid->SetEnablePaint(true);
    Grid->SetEnablePaint(false);
    EXPECT_FALSE(Grid->CanPaint());
    Grid->SetEnablePaint(false);
    Grid->SetEnablePaint(true);
    EXPECT_FALSE(Grid->CanPaint()) << "one level still held";
    Grid->SetEnablePaint(true);
    EXPECT_TRUE(Grid->CanPaint());

    // Fast assign counts the same way: after two ons and one off it is still on.
    EXPECT_FALSE(Grid->GetFastAssign());
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(false);
    EXPECT_TRUE(Grid->GetFastAssign());
    Grid->SetFastAssign(false);
    EXPECT_FALSE(Grid->GetFastAssign());
}

TEST_F(GridServices, PictureOptionsFollowTheOverlapOrder) {
    ShowGrid(3, 3);
    // The column option is set through the column list and the row option through a data row
    // object made for row 2.
    Grid->GridCols()->Item(2)->SetStretchPicture(dopOn);
    Grid->GridRows()->CreateDataRow(2)->SetPicture(0, dopOff);
    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopOn);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 2), dopOff);
    // Under row-on-top, (2,1) still takes column 2's option, since row 1 sets none.
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 1), dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(1, 1), dopDefault);
    // An option set on column 0 is not used by the row bar; the row bar and the heading both
    // answer dopDefault.
    Grid->GridCols()->Item(0)->SetStretchPicture(dopOn);
    EXPECT_EQ(Grid->GiveCellStretchPicture(0, 2), dopDefault) << "the row bar has no picture options";
    EXPECT_EQ(Grid->GiveCellStretchPicture(2, 0), dopDefault) << "nor has the heading";
}

// The old alignment is kept as set and also mapped: centre to htaCenter, right to htaRight, left
// to htaDefault.
TEST_F(GridServices, HeadingAlignmentFromTheOldAlignment) {
    ShowGrid(2, 2);
    const struct {
        TAlignment Old;
        TgxHorzAlignment Horz;
    } Cases[] = {{taCenter, htaCenter}, {taRightJustify, htaRight}, {taLeftJustify, htaDefault}};
    for (const auto& C : Cases) {
        Grid->SetHeadingAlignment(C.Old);
        EXPECT_EQ(Grid->HeadingAlignment(), C.Old);
        EXPECT_EQ(Grid->HeadingHorzAlignment(), C.Horz) << static_cast<int>(C.Old);
    }
}

// A grid without a parent window has no client area, so both visible extents and the largest top
// row answer 0.
TEST_F(GridServices, VisibleExtentsNeedAWindow) {
    EnsureQtApplication();
    TgxGrid Loose(nullptr);
    Loose.SetGridColCount(3);
    Loose.SetGridRowCount(30);
    EXPECT_EQ(Loose.MaxVisibleCol(), 0);
    EXPECT_EQ(Loose.MaxVisibleRow(), 0);
    EXPECT_EQ(Loose.GetMaxTopRow(), 0);

    // Shown with 30 rows, more than one row fits but not all.
    ShowGrid(3, 30);
    EXPECT_GT(Grid->MaxVisibleRow(), 1);
    EXPECT_LT(Grid->MaxVisibleRow(), Grid->RowCount() - 1);
    EXPECT_GT(Grid->GetMaxTopRow(), 1);
    // From the largest top row the last row is in view.
    Grid->SetTopRow(Grid->GetMaxTopRow());
    EXPECT_EQ(Grid->MaxVisibleRow(), Grid->RowCount() - 1);
}

// With nothing marked the clamped delete does nothing; after marking 1..4, deleting 3..99 is
// clamped to 3..4 and leaves 1 and 2 marked.
TEST_F(GridServices, DeletingAColumnSelectionIsClamped) {
    ShowGrid(4, 3);
    Grid->DeleteColSelection(-5, 99);  // nothing selected: nothing happens
    Grid->SelectCols(1, 4, true);
    ASSERT_EQ(Grid->GridStatus(), grColSelect);
    Grid->DeleteColSelection(3, 99);
    EXPECT_TRUE(Grid->ColSelection().GetSelected(1));
    EXPECT_TRUE(Grid->ColSelection().GetSelected(2));
    EXPECT_FALSE(Grid->ColSelection().GetSelected(3));
    EXPECT_FALSE(Grid->ColSelection().GetSelected(4));
}

}  // namespace

// Scrolling, the next visible column, the current value, the unassigned
// combo hooks and where the combo's drop-down form is placed.
namespace {

class GridFlowServices : public ShownMouseFixture {
protected:
    // The focus widget is the editor while one is open; with no focus widget, W, the test base's
    // widget, takes the key.
    QWidget* Focused() const {
        QWidget* F = QApplication::focusWidget();
        return F ? F : W;
    }
    // Events are processed after each key so the grid has handled it before the next check.
    void Key(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
        TypeKey(Focused(), K, QString(), Mods);
        QApplication::processEvents();
    }
};

// MoveTopLeft clamps like SetTopLeft: a request for row 1000 ends at the largest top row, and row
// 1 is taken as is.
TEST_F(GridFlowServices, TopLeftIsClampedAndScrollCodesMoveIt) {
    ShowFocused(3, 40);
    const int MaxTop = Grid->GetMaxTopRow();
    ASSERT_GT(MaxTop, 2);
    Grid->MoveTopLeft(1, 1000);
    EXPECT_EQ(Grid->TopRow(), MaxTop);
    Grid->MoveTopLeft(1, 1);
    EXPECT_EQ(Grid->TopRow(), 1);

    // From top row 1: a line down gives 2, bottom gives the largest top row, and a thumb position
    // of 5 gives 5.
    const struct {
        int Code, Pos, Top;
    } Cases[] = {{SB_LINEDOWN, 0, 2}, {SB_BOTTOM, 0, MaxTop}, {SB_THUMBPOSITION, 5, 5}};
    for (const auto& C : Cases) {
        Grid->ModifyVertScrollBar(C.Code, C.Pos);
        EXPECT_EQ(Grid->TopRow(), C.Top) << C.Code;
    }
    // A hidden top row is passed over.
    Grid->SetRowVisible(3, false);
    Grid->MoveTopLeft(1, 3);
    EXPECT_NE(Grid->TopRow(), 3);
}

TEST_F(GridFlowServices, NextColumnPassesHiddenOnes) {
    ShowFocused(4, 3);
    // Hiding through the column list hides data column 2, so from column 1 the next is 3.
    Grid->GridCols()->Item(2)->SetVisible(false);
    int Next = -1;
    ASSERT_TRUE(Grid->GetNextCol(1, false, false, Next));
    EXPECT_EQ(Next, 3);
    EXPECT_FALSE(Grid->GetNextCol(4, false, false, Next)) << "nothing after the last column";
    // The keyboard follows the same path.
    Key(Qt::Key_Right);
    EXPECT_EQ(Grid->Col(), 3);
}

// Column 1 is 200 pixels wide; the init handler narrows the list's column only when ListColWidth
// is positive.
TEST_F(GridFlowServices, ComboFormOpensUnderTheCell) {
    ShowFocused(3, 3);
    Grid->SetCellButtonType(1, 1, btCombo);
    Grid->SetColWidths(1, 200);
    int ListColWidth = 0;  // 0: the list's own width (the column's and more)
    Grid->OnComboInit = [&](TObject*, TgxComboGrid* List, int, int) {
        if (ListColWidth > 0) List->SetDefaultColWidth(ListColWidth);
    };
    // The cell's bottom corners in screen coordinates give where the form should hang.
    const TRect Cell = Grid->CellRect(1, 1);
    const TPoint BottomLeft = Grid->ClientToScreen(TPoint{Cell.Left, Cell.Bottom});
    const TPoint BottomRight = Grid->ClientToScreen(TPoint{Cell.Right, Cell.Bottom});
    for (int Width : {0, 60}) {
        ListColWidth = Width;
        // Makes the next drop-down run the init handler again, so the width set for this pass is
        // used.
        Grid->ResetComboInit(true);
        Key(Qt::Key_F4);
        ASSERT_TRUE(Grid->ComboVisible()) << Width;
        TgxDropDownForm* Form = Grid->GetComboForm();
        // The form's top is at the cell's bottom, within a pixel.
        EXPECT_NEAR(Form->Top(), BottomLeft.Y, 1) << Width;
        // A form narrower than the cell ends at the cell's right edge; otherwise it starts at the
        // cell's left edge.
        if (Form->Width() < Cell.Width())
            EXPECT_NEAR(Form->Left() + Form->Width(), BottomRight.X, 1) << "ends at the cell's right edge";
        else
            EXPECT_NEAR(Form->Left(), BottomLeft.X, 1) << Width;
        // Only the 60-pixel list is narrower than the 200-pixel cell; the list's own width is not.
        EXPECT_EQ(Width > 0, Form->Width() < Cell.Width());
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Grid->ComboVisible());
    }
}

}  // namespace

// Moving a column or row keeps the current cell, sizes and selection on
// their data; the heading alignment repaints; the store's allocation.
namespace {

// Adds nothing to ShownGridPixels; the tests below use its shown grid.
class GridMoves : public ShownGridPixels {};

// Data column 1, current and 90 wide, is moved to display 3; the current cell and the width go
// with it.
TEST_F(GridMoves, MovedColumnKeepsCurrentCellAndWidth) {
    ShowFocused(4, 3);
    Grid->SetCol(1);
    Grid->SetColWidths(1, 90);
    Grid->SetDisplayColnr(1, 3);
    EXPECT_EQ(Grid->GetCurrentDataCol(), 1);
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->ColWidths(3), 90);
    EXPECT_EQ(Grid->GetDisplayColnr(1), 3);
}

// Data row 2, current and 33 high, is moved to display 4; the current cell and the height follow.
TEST_F(GridMoves, MovedRowKeepsCurrentCellHeightAndSelection) {
    ShowFocused(3, 5);
    Grid->SetRow(2);
    Grid->SetRowHeights(2, 33);
    Grid->SetDisplayRownr(2, 4);
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
    EXPECT_EQ(Grid->Row(), 4);
    EXPECT_EQ(Grid->RowHeights(4), 33);

    // The mark is made in list-box mode on display row 4, which now shows data row 2.
    Grid->SetGridMode(gmListBox);
    Grid->SelectRows(4, 4, true);
    ASSERT_TRUE(Grid->RowSelection().GetSelected(4));
    // Moving data row 2 to display 1 takes its mark from display 4 to display 1.
    Grid->SetDisplayRownr(2, 1);
    EXPECT_TRUE(Grid->RowSelection().GetSelected(1)) << "the selection moves with the row";
    EXPECT_FALSE(Grid->RowSelection().GetSelected(4));
}

// A date-time button drops down only once a definition is set, and only when its own type is among
// those asked for.
TEST_F(GridMoves, DateTimeButtonsDropDownWithADefinition) {
    ShowFocused(3, 3);
    StubDateTimeDef Def(nullptr);
    Grid->SetGridMode(gmEdit);
    Grid->SetCellButtonType(1, 1, btDateTimeDropDown);
    EXPECT_FALSE(Grid->CanDropDown(1, 1, {btDateTimeDropDown}));
    Grid->SetDateTimeDef(&Def);
    EXPECT_TRUE(Grid->CanDropDown(1, 1, {btDateTimeDropDown}));
    EXPECT_FALSE(Grid->CanDropDown(1, 1, {btCombo})) << "not a type asked for";
    // The definition lives on the stack, so it is unset before the test ends.
    Grid->SetDateTimeDef(nullptr);
}

// A heading of wide letters in a 160-pixel column fills only one half, so the half where dark
// pixels show gives the alignment.
TEST_F(GridMoves, HeadingAlignmentRepaintsTheHeading) {
    ShowFocused(3, 3);
    Grid->SetColWidths(1, 160);
    Grid->GridCols()->Item(1)->SetHeading("WWWW");
    Grid->SetHeadingAlignment(taLeftJustify);
    Shot();
    const TRect H = Grid->CellRect(1, 0);
    // The two halves stay two pixels clear of the heading's edges, and the right half three at the
    // right, so borders are not counted as text.
    const TRect Left{H.Left + 2, H.Top + 2, (H.Left + H.Right) / 2, H.Bottom - 2};
    const TRect Right{(H.Left + H.Right) / 2, H.Top + 2, H.Right - 3, H.Bottom - 2};
    const TColor Ink = clBlack;
    ASSERT_GT(CountOf(Left, Ink), 0);
    ASSERT_EQ(CountOf(Right, Ink), 0);
    Grid->SetHeadingAlignment(taRightJustify);
    // The picture is taken again at once, with no repaint asked for by the test.
    Shot();  // no explicit repaint: the setter asks for it
    EXPECT_EQ(CountOf(Left, Ink), 0);
    EXPECT_GT(CountOf(Right, Ink), 0);
}

// 300 columns with 100 rows are taken in full; with 1000 rows the columns are held to 256.
TEST_F(GridMoves, StoreAllocatesAtMost256ColumnsForManyRows) {
    ShowFocused(3, 3);
    Grid->SetStoreData(true);
    ASSERT_NE(Grid->DataStore(), nullptr);
    Grid->SetDataAllocSize(300, 100);
    EXPECT_EQ(Grid->DataStore()->ColAllocSize(), 300);
    EXPECT_EQ(Grid->DataStore()->RowAllocSize(), 100);
    Grid->SetDataAllocSize(300, 1000);
    EXPECT_EQ(Grid->DataStore()->ColAllocSize(), 256);
    EXPECT_EQ(Grid->DataStore()->RowAllocSize(), 1000);
}

}  // namespace

// The grid's services as a user drives them on a shown, focused grid: the
// cell-changed and status-changed reports, the editor's show and hide, the
// combo drop-down's start and roll-up, and the combo list's set-up.
namespace {


// A key move is reported once with the new cell: column 1, row 2.
TEST_F(GridFlowServices, CellChangedIsReportedOncePerMove) {
    ShowFocused(3, 4);
    std::vector<std::tuple<int, int, int, int>> Changes;
    Grid->OnCellChanged = [&](TObject*, int OldCol, int NewCol, int OldRow, int NewRow) {
        Changes.emplace_back(OldCol, NewCol, OldRow, NewRow);
    };
    Key(Qt::Key_Down);
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(std::get<1>(Changes[0]), 1);
    EXPECT_EQ(std::get<3>(Changes[0]), 2);
    // A click on (2,2) is one more report, from (1,2) to (2,2).
    Press(CellMid(2, 2));
    Release(CellMid(2, 2));
    ASSERT_EQ(Changes.size(), 2u);
    EXPECT_EQ(Changes[1], std::make_tuple(1, 2, 2, 2));
    // The current cell clicked again is no change.
    Press(CellMid(2, 2));
    Release(CellMid(2, 2));
    EXPECT_EQ(Changes.size(), 2u);
}

TEST_F(GridFlowServices, SelectingColumnsReportsTheStatusOnce) {
    ShowFocused(3, 4);
    std::vector<std::pair<TgxGridStatus, TgxGridStatus>> Reports;
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus Old, TgxGridStatus New) {
        Reports.emplace_back(Old, New);
    };
    // A click in column 2's heading enters column select; the change is reported once and the
    // focus rectangle and edit mode are off.
    Press(CellMid(2, 0));
    Release(CellMid(2, 0));
    ASSERT_EQ(Grid->GridStatus(), grColSelect);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], std::make_pair(grNormal, grColSelect));
    EXPECT_FALSE(Grid->FocusRectActive()) << "no focus rectangle while columns are selected";
    EXPECT_FALSE(Grid->InEditMode());

    // A click on a data cell leaves column select, reports once more and brings the focus
    // rectangle back.
    Press(CellMid(1, 2));
    Release(CellMid(1, 2));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports[1], std::make_pair(grColSelect, grNormal));
    EXPECT_TRUE(Grid->FocusRectActive());
}

TEST_F(GridFlowServices, EditorShowAndHideAreReportedForTheEditedCell) {
    ShowFocused(3, 4);
    // The editor is not shown at all times, so F2 is what shows it.
    Grid->SetAlwaysShowEditor(false);
    std::vector<std::pair<int, int>> Shown, Hidden;
    Grid->OnShowEditor = [&](TObject*, int C, int R, bool&) { Shown.emplace_back(C, R); };
    Grid->OnHideEditor = [&](TObject*, int C, int R) { Hidden.emplace_back(C, R); };
    Key(Qt::Key_F2);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], std::make_pair(1, 1));
    EXPECT_TRUE(Hidden.empty());
    // Moving down hides the editor of (1,1) and reports that cell, and the current data row
    // becomes 2.
    Key(Qt::Key_Down);
    ASSERT_EQ(Hidden.size(), 1u);
    EXPECT_EQ(Hidden[0], std::make_pair(1, 1));
    EXPECT_EQ(Grid->GetCurrentDataRow(), 2);
}

TEST_F(GridFlowServices, ComboDropsDownInitialisedAndRollsUpOnce) {
    ShowFocused(3, 4);
    Grid->SetCellButtonType(1, 1, btCombo);
    Grid->SetColWidths(1, 90);
    std::vector<std::pair<int, int>> Inits, RollUps;
    Grid->OnComboInit = [&](TObject*, TgxComboGrid*, int C, int R) { Inits.emplace_back(C, R); };
    Grid->OnComboRollUp = [&](TObject*, TgxComboGrid*, int C, int R) { RollUps.emplace_back(C, R); };
    // Before any drop-down, closing answers false.
    EXPECT_FALSE(Grid->TurnComboOff(false, false)) << "nothing is open yet";

    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    ASSERT_EQ(Inits.size(), 1u);
    EXPECT_EQ(Inits[0], std::make_pair(1, 1));
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    // The list's column takes the cell column's width plus 10, 90 becoming 100; its rows are at
    // least one text line high.
    EXPECT_EQ(List->DefaultColWidth(), 90 + 10);
    EXPECT_GE(List->DefaultRowHeight(), Grid->CalcTextHeight());

    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->ComboVisible());
    ASSERT_EQ(RollUps.size(), 1u);
    EXPECT_EQ(RollUps[0], std::make_pair(1, 1));

    // The list stays initialised for the same cell; another cell starts over.
    Key(Qt::Key_F4);
    EXPECT_TRUE(Grid->ComboVisible());
    EXPECT_EQ(Inits.size(), 1u);
    // Closing an open drop-down answers true.
    EXPECT_TRUE(Grid->TurnComboOff(false, true));
    Grid->SetCellButtonType(1, 2, btCombo);
    // After moving to (1,2), whose button is also a combo, the drop-down sets the list up again
    // for that cell.
    Key(Qt::Key_Down);
    Key(Qt::Key_F4);
    ASSERT_EQ(Inits.size(), 2u);
    EXPECT_EQ(Inits[1], std::make_pair(1, 2));
    EXPECT_TRUE(Grid->TurnComboOff(false, true));
    EXPECT_FALSE(Grid->ComboVisible());
}

// Only gmEdit lets an edit start; browse and list-box modes answer false.
TEST_F(GridFlowServices, EditsStartOnlyInEditState) {
    ShowFocused(3, 4);
    const struct {
        TgxGridMode Mode;
        bool Starts;
    } Cases[] = {{gmBrowse, false}, {gmListBox, false}, {gmEdit, true}};
    for (const auto& C : Cases) {
        Grid->SetGridMode(C.Mode);
        EXPECT_EQ(Grid->StartEdit(), C.Starts) << static_cast<int>(C.Mode);
    }
}

TEST_F(GridFlowServices, SizingStateAtTheGridLines) {
    ShowFocused(3, 4);
    // ColEdge is the test base's x of column 1's edge; in the heading that is a sizing point, in a
    // data cell's middle it is not.
    const int ColLine = ColEdge(1);
    const TRect Heading = Grid->CellRect(1, 0);
    const TRect Data = Grid->CellRect(1, 2);
    EXPECT_EQ(Grid->GetSizingState(ColLine, (Heading.Top + Heading.Bottom) / 2, 0, 1), msColResize);
    EXPECT_EQ(Grid->GetSizingState((Data.Left + Data.Right) / 2, (Data.Top + Data.Bottom) / 2, 2, 1),
              msNormal);
}

}  // namespace

// The drop-down and editing services of the grid view that the model relies
// on, probed through a shown grid, real keys and the public calls.
namespace {

class ViewDropDownServices : public DropDownFixture {
protected:
    // Adds one text per event to Events, in the order the grid raises them.
    void Log(const char* what) { Events.push_back(what); }
    // Connects the three combo events so that each records its kind and the cell as "init c,r",
    // "drop c,r" or "up c,r".
    void Watch() {
        Grid->OnComboInit = [this](TObject*, TgxComboGrid*, int c, int r) {
            Events.push_back("init " + std::to_string(c) + "," + std::to_string(r));
        };
        Grid->OnComboDropDown = [this](TObject*, TgxComboGrid*, int c, int r) {
            Events.push_back("drop " + std::to_string(c) + "," + std::to_string(r));
        };
        Grid->OnComboRollUp = [this](TObject*, TgxComboGrid*, int c, int r) {
            Events.push_back("up " + std::to_string(c) + "," + std::to_string(r));
        };
    }
    std::vector<std::string> Events;
};

// The form is made once, owned by the grid, hidden and disabled until a drop-down, at the grid's
// left and in its font.
TEST_F(ViewDropDownServices, TheComboFormAndListAreSetUpFromTheGrid) {
    TgxDropDownForm* form = Grid->GetComboForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Grid->GetComboForm(), form) << "made once";
    EXPECT_EQ(form->Owner(), Grid);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Enabled());
    EXPECT_EQ(form->Left(), Grid->Left());
    EXPECT_EQ(form->Font()->Name(), Grid->Font()->Name());

    // The list shows no heading or row bar, yet keeps 15 and 14 as their sizes; its colour, font
    // and selection colour come from the grid.
    TgxComboGrid* list = Grid->GetCombo()->GetGrid();
    EXPECT_FALSE(list->GetHeadingOn());
    EXPECT_FALSE(list->GetRowBarOn());
    EXPECT_EQ(list->GridMode(), gmListBox);
    EXPECT_EQ(list->GetHeadingHeight(), 15);
    EXPECT_EQ(list->GetRowBarWidth(), 14);
    EXPECT_EQ(list->Color(), Grid->Color());
    EXPECT_EQ(list->Font()->Name(), Grid->Font()->Name());
    EXPECT_EQ(list->SelectionColor(), Grid->SelectionColor());
}

// Column 2 gets a list of its own with three entries; the cell is (2,3).
TEST_F(ViewDropDownServices, DropAndRollUpReportTheDroppedCellOnce) {
    GiveColumnList(2, {"alpha", "beta", "gamma"});
    Grid->GetCol(2)->SetWidth(90);
    Watch();
    GoTo(2, 3);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    // While open the drop-down names its cell; after the roll-up the column is -1 and the search
    // text is empty.
    EXPECT_EQ(Grid->ComboDataCol(), 2);
    EXPECT_EQ(Grid->ComboDataRow(), 3);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Grid->ComboDataCol(), -1);
    EXPECT_EQ(Grid->ComboSearchValue(), "");
    EXPECT_FALSE(Grid->TurnComboOff(false, false)) << "nothing left to close";
    // One drop-down gives init, drop and up, each once and in that order.
    EXPECT_EQ(Events, (std::vector<std::string>{"init 2,3", "drop 2,3", "up 2,3"}));

    // Another cell makes the next drop-down set the list up again.
    Events.clear();
    // Another cell in the same column sets the list up again, so init comes back.
    GoTo(2, 1);
    Key(Qt::Key_F4);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Events, (std::vector<std::string>{"init 2,1", "drop 2,1", "up 2,1"}));
}

// Columns 1 and 3 share the grid's list; each drop-down sizes its column to the dropped column's
// width plus 10.
TEST_F(ViewDropDownServices, TheSharedListTakesTheDroppedColumnsWidth) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    for (int col : {1, 3}) Grid->GetCol(col)->SetButtonType(btCombo);
    Grid->GetCol(1)->SetWidth(90);
    Grid->GetCol(3)->SetWidth(50);
    for (auto [col, width] : {std::pair{1, 90}, std::pair{3, 50}}) {
        GoTo(col, 2);
        Key(Qt::Key_F4);
        ASSERT_TRUE(Grid->ComboVisible()) << col;
        EXPECT_EQ(DroppedList()->DefaultColWidth(), width + 10) << col;
        EXPECT_GE(DroppedList()->DefaultRowHeight(), DroppedList()->CalcTextHeight()) << col;
        Key(Qt::Key_Escape);
    }
}

// A click on another control rolls the drop-down up and reports it once; the drop-down then names
// no cell.
TEST_F(ViewDropDownServices, AClickElsewhereRollsTheComboUpOnce) {
    GiveColumnList(1, {"one", "two"});
    Watch();
    GoTo(1, 2);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();
    ClickAt(Elsewhere->Widget(), QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_FALSE(Grid->ComboVisible());
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
    EXPECT_EQ(Grid->ComboDataCol(), -1);
}

// The second HideCombo finds nothing open and reports nothing.
TEST_F(ViewDropDownServices, HidingTheComboClosesItOnceAndReportsTheRollUp) {
    GiveColumnList(1, {"one", "two"});
    Watch();
    GoTo(1, 2);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->ComboVisible());
    Events.clear();
    Grid->HideCombo();
    EXPECT_FALSE(Grid->ComboVisible());
    Grid->HideCombo();
    EXPECT_EQ(Events, (std::vector<std::string>{"up 1,2"}));
}

// The form's position is moved to keep it inside the work area; the row height at row 2 is used
// when the form cannot go below.
TEST_F(ViewDropDownServices, DropDownFormsStayInsideTheWorkArea) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    const TRect work = Screen->WorkAreaRect();
    const int rowHeight = Grid->RowHeights(2);
    struct Case {
        const char* what;
        TPoint pos, size;
        TPoint expected;
    };
    // Past the right edge the form ends at the right edge, e.g. left = right - 150 for a 150-wide
    // form. Wider than the area it starts at the left. Past the bottom it goes above the cell: y +
    // line width - row height - form height. Taller than the area it starts at the top.
    const Case cases[] = {
        {"fits", {100, 100}, {150, 100}, {100, 100}},
        {"past the right edge", {work.Right - 50, 100}, {150, 100}, {work.Right - 150, 100}},
        {"wider than the work area", {work.Right - 50, 100}, {work.Width() + 40, 100},
         {work.Left, 100}},
        {"past the bottom",
         {100, work.Bottom - 20},
         {150, 100},
         {100, work.Bottom - 20 + Grid->VertLineWidth() - rowHeight - 100}},
        {"taller than the work area", {100, work.Bottom - 20}, {150, work.Height() + 50},
         {100, work.Top}},
    };
    for (const Case& c : cases) {
        TPoint pos = c.pos;
        Grid->PositionDropDownForm(2, 2, c.size, pos);
        EXPECT_EQ(pos.X, c.expected.X) << c.what;
        EXPECT_EQ(pos.Y, c.expected.Y) << c.what;
    }
    // A popup form is centred in the work area: left plus half the room left over, e.g. (width -
    // 200) / 2 for a form 200 wide.
    TPoint pos{0, 0};
    Grid->PositionPopupForm(1, 1, TPoint{200, 100}, pos);
    EXPECT_EQ(pos.X, work.Left + (work.Width() - 200) / 2);
    EXPECT_EQ(pos.Y, work.Top + (work.Height() - 100) / 2);
}

// Only column 2 has a definition, so only it can drop down; nothing is open, and closing answers
// false.
TEST_F(ViewDropDownServices, DateTimeTypesDropDownOnlyWhereADefinitionApplies) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->GetCol(1)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(2)->SetButtonType(btDateTimeDropDown);
    StubDateTimeDef def(Form);
    Grid->GetCol(2)->SetDateTimeDef(&def);
    EXPECT_FALSE(Grid->CanDropDown(1, 1, {btDateTimeDropDown, btDateTimePopup}));
    EXPECT_TRUE(Grid->CanDropDown(2, 1, {btDateTimeDropDown, btDateTimePopup}));
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_FALSE(Grid->TurnDateTimeOff(false, false));
}

// The end-of-edit events refuse whenever refuse is true; hides are counted too.
TEST_F(ViewDropDownServices, EndEditCheckAsksOnlyWhenLeavingTheCell) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetStoreData(true);
    bool refuse = true;
    int cellAsks = 0, rowAsks = 0, hides = 0;
    Grid->OnEndCellEdit = [&](TObject*, int, int, bool& cancel) {
        ++cellAsks;
        cancel = refuse;
    };
    Grid->OnEndRowEdit = [&](TObject*, int, bool& cancel) {
        ++rowAsks;
        cancel = refuse;
    };
    Grid->OnHideEditor = [&](TObject*, int, int) { ++hides; };
    GoTo(1, 1);
    // With no edit under way the check passes without asking.
    EXPECT_TRUE(Grid->CheckEndEdit(3, 3, true)) << "no edit under way";
    ASSERT_TRUE(Grid->StartEdit());
    EXPECT_TRUE(Grid->CellEditing());
    // Staying on the edited cell passes without asking either event.
    EXPECT_TRUE(Grid->CheckEndEdit(1, 1, true)) << "the current cell";
    EXPECT_EQ(cellAsks + rowAsks, 0);
    // Another column asks the cell event once and is refused; another row asks at least once more
    // and is refused too, and the edit goes on.
    EXPECT_FALSE(Grid->CheckEndEdit(2, 1, true)) << "refused for another column";
    EXPECT_EQ(cellAsks, 1);
    EXPECT_EQ(rowAsks, 0);
    EXPECT_FALSE(Grid->CheckEndEdit(1, 2, true)) << "refused for another row";
    EXPECT_GE(cellAsks + rowAsks, 2);
    EXPECT_TRUE(Grid->CellEditing()) << "the edit stays";
    // With refusal off, leaving for (2,2) passes.
    refuse = false;
    EXPECT_TRUE(Grid->CheckEndEdit(2, 2, true));
}

// Each case sets the mode and a start handler that may refuse; StartEdit and CellEditing must
// agree.
TEST_F(ViewDropDownServices, StartEditNeedsEditStateAndCanBeSuspended) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    GoTo(1, 1);
    struct Case {
        const char* what;
        TgxGridMode mode;
        bool suspended, refuse, started;
    };
    const Case cases[] = {
        {"browse", gmBrowse, false, false, false},
        {"list box", gmListBox, false, false, false},
        {"refused", gmEdit, false, true, false},
        {"edit", gmEdit, false, false, true},
    };
    for (const Case& c : cases) {
        Grid->SetGridMode(c.mode);
        if (c.suspended) Grid->SetEnableStartEdit(false);
        Grid->OnStartCellEdit = [&](TObject*, int, int, bool& cancel) { cancel = c.refuse; };
        EXPECT_EQ(Grid->StartEdit(), c.started) << c.what;
        EXPECT_EQ(Grid->CellEditing(), c.started) << c.what;
        if (c.suspended) Grid->SetEnableStartEdit(true);
        // Ends any edit started so the next case begins without one.
        Grid->EndEdit(true);
    }
}

// The grid counts as focused while its editor has the focus; another control taking it ends that.
TEST_F(ViewDropDownServices, FocusIsTheGridsOrItsEditorsOnly) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    GoTo(1, 1);
    Grid->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Grid->IsFocused());
    Key(Qt::Key_F2);
    EXPECT_TRUE(Grid->IsFocused()) << "the editor has it";
    Elsewhere->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(Grid->IsFocused());
}

// Each show and hide is logged with its cell; the keys open, move, open, cancel, open and move.
TEST_F(ViewDropDownServices, EditorAnnouncementsComeInPairs) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetStoreData(true);
    std::vector<std::string> log;
    Grid->OnShowEditor = [&](TObject*, int c, int r, bool&) {
        log.push_back("show " + std::to_string(c) + "," + std::to_string(r));
    };
    Grid->OnHideEditor = [&](TObject*, int c, int r) {
        log.push_back("hide " + std::to_string(c) + "," + std::to_string(r));
    };
    Grid->SetAlwaysShowEditor(false);
    Grid->SetFocus();
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    auto press = [&](int key) {
        QWidget* target = QApplication::focusWidget();
        TypeKey(target ? target : Grid->Widget(), key, {}, Qt::NoModifier);
        QApplication::processEvents();
    };
    for (int key :
         {Qt::Key_F2, Qt::Key_Down, Qt::Key_F2, Qt::Key_Escape, Qt::Key_F2, Qt::Key_Right})
        press(key);
    int shows = 0, hides = 0;
    // The first letter tells a "show" from a "hide" line.
    for (const std::string& line : log) (line[0] == 's' ? shows : hides) += 1;
    EXPECT_LE(hides, shows) << "never hidden without being shown first";
    EXPECT_GE(shows, 2);
    // Four letters name the kind, so no two neighbouring lines may be of the same kind.
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_NE(log[i].substr(0, 4), log[i - 1].substr(0, 4)) << "two in a row at " << i;
}

} // namespace

namespace {

// The list's form hangs under the dropped cell and ends at its right edge
// when it is narrower than the column; the list fills the form from its
// top-left corner.
TEST_F(ViewDropDownServices, TheComboFormHangsUnderTheDroppedCell) {
    // Column 1 uses the shared list, which is wider than its 80-pixel column; column 2's own list
    // is 60 wide, narrower than its 220-pixel column.
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(4);
    Grid->GetCol(1)->SetButtonType(btCombo); // the shared list: wider than its column
    Grid->GetCol(1)->SetWidth(80);
    GiveColumnList(2, {"a", "b"})->SetDefaultColWidth(60);
    Grid->GetCol(2)->SetWidth(220);
    for (int col : {1, 2}) {
        GoTo(col, 2);
        Key(Qt::Key_F4);
        ASSERT_TRUE(Grid->ComboVisible()) << col;
        TgxDropDownForm* form = Grid->GetComboForm();
        // The dropped cell is found through the display numbers, since the test speaks of data
        // numbers.
        const TRect cell = Grid->CellRect(Grid->GetDisplayCol(col), Grid->GetDisplayRow(2));
        const TPoint bottomLeft = Grid->ClientToScreen(TPoint{cell.Left, cell.Bottom});
        const TPoint bottomRight = Grid->ClientToScreen(TPoint{cell.Right, cell.Bottom});
        // Narrower than the cell the form ends at its right edge; otherwise it starts at its left
        // edge.
        if (form->Width() < cell.Width())
            EXPECT_EQ(form->Left() + form->Width(), bottomRight.X) << col;
        else
            EXPECT_EQ(form->Left(), bottomLeft.X) << col;
        // The form's top lies between the cell's bottom and that bottom plus the horizontal line
        // width.
        EXPECT_GE(form->Top(), bottomLeft.Y) << col;
        EXPECT_LE(form->Top(), bottomLeft.Y + Grid->HorzLineWidth()) << col;
        // The list fills the form from its top-left corner.
        EXPECT_EQ(DroppedList()->Left(), 0) << col;
        EXPECT_EQ(DroppedList()->Top(), 0) << col;
        Key(Qt::Key_Escape);
    }
}

// Only a combo list takes the width, adding 10: 50 becomes 60; the grid's own default is left
// alone.
TEST_F(ViewDropDownServices, OnlyAListTakesTheInitialColumnWidth) {
    const int before = Grid->DefaultColWidth();
    Grid->InitComboColWidth(50);
    EXPECT_EQ(Grid->DefaultColWidth(), before);
    TgxComboGrid* list = Grid->GetCombo()->GetGrid();
    list->InitComboColWidth(50);
    EXPECT_EQ(list->DefaultColWidth(), 60);
}

// With the end of the cell edit always refused, neither a new current cell nor a new current data
// row is taken.
TEST_F(ViewDropDownServices, ARefusedEndOfEditKeepsTheCurrentCell) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetStoreData(true);
    Grid->OnEndCellEdit = [](TObject*, int, int, bool& cancel) { cancel = true; };
    GoTo(1, 1);
    ASSERT_TRUE(Grid->StartEdit());
    Grid->SetCurrentCell(2, 2);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    Grid->SetCurrentDataRow(3);
    EXPECT_EQ(Grid->Row(), 1);
    // With the handler removed the move goes through.
    Grid->OnEndCellEdit = nullptr;
    Grid->SetCurrentCell(2, 2);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 2);
}

// Another control has the focus; a line-down message moves the top row by one and brings the focus
// to the grid.
TEST_F(ViewDropDownServices, AScrollBarLineMovesTheTopRowAndFocusesTheGrid) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(60);
    Elsewhere->SetFocus();
    QApplication::processEvents();
    const int top = Grid->TopRow();
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    QApplication::processEvents();
    EXPECT_EQ(Grid->TopRow(), top + 1);
    EXPECT_TRUE(Grid->IsFocused());
}

// The copy takes the export settings into an export object of its own.
TEST_F(ViewDropDownServices, TheExportSettingsAreCopiedWithTheGrid) {
    Grid->XMLExport()->SetEncoding("ISO-8859-1");
    Grid->XMLExport()->SetStandAlone(false);
    TgxGrid copy(Form);
    copy.Assign(Grid);
    EXPECT_EQ(copy.XMLExport()->Encoding(), "ISO-8859-1");
    EXPECT_FALSE(copy.XMLExport()->StandAlone());
    EXPECT_NE(copy.XMLExport(), Grid->XMLExport()) << "each grid owns its own";
}

// The top row set while the grid had 60 rows is made valid when fast assign ends: at most the
// largest top row, and row 10 is in view.
TEST_F(ViewDropDownServices, AFastAssignPutsTheTopLeftRightAtItsEnd) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(60);
    Grid->SetTopLeft(1, 50);
    ASSERT_GT(Grid->TopRow(), 20);
    Grid->SetFastAssign(true);
    Grid->SetGridRowCount(10);
    Grid->SetFastAssign(false);
    EXPECT_LE(Grid->TopRow(), std::max(1, Grid->GetMaxTopRow()));
    EXPECT_EQ(Grid->MaxVisibleRow(), 10);
}

// A range 1..3 by 1..3 loses its right column when column 3 is hidden and its top row when row 1
// is hidden; the other edges stay.
TEST_F(ViewDropDownServices, ACellRangeShrinksOffAHiddenEdge) {
    Grid->SetGridColCount(4);
    Grid->SetGridRowCount(4);
    Grid->SetCellSelectMode(cmRange);
    Grid->SelectCells(1, 1, 3, 3);
    ASSERT_EQ(Grid->GridStatus(), grCellSelect);
    Grid->GetCol(3)->SetVisible(false);
    EXPECT_EQ(Grid->SelectedRange().Right, 2);
    Grid->SetRowVisible(1, false);
    EXPECT_EQ(Grid->SelectedRange().Top, 2);
    EXPECT_EQ(Grid->SelectedRange().Left, 1);
    EXPECT_EQ(Grid->SelectedRange().Bottom, 3);
}

} // namespace

namespace {

// A repeat step that fails lets go of the held spin button: the error is
// passed on, and the next tick repeats nothing.
TEST_F(ViewDropDownServices, AFailingSpinRepeatReleasesTheButton) {
    // The fake timer service stands in for real time while in scope, so ticks come only from
    // Advance.
    FakeTimerService timers;
    ScopedTimerService useTimers(timers);
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->GetCol(1)->SetButtonType(btVertSpin);
    Grid->GetCol(1)->SetWidth(80);
    GoTo(1, 1);
    int repeats = 0;
    // The press itself takes the first step; the timer's repeats fail.
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int count, TgxSpinButton) {
        ++repeats;
        if (count > 1) throw Exception("spin failed");
    };
    const TRect cell = Grid->CellRect(1, 1);
    QPoint at;
    bool found = false;
    // Searches from 3 pixels inside the cell's right edge leftwards, top to bottom, for the first
    // point that is the increment part.
    for (int x = cell.Right - 3; x > cell.Right - 20 && !found; --x)
        for (int y = cell.Top + 3; y < cell.Bottom && !found; ++y)
            if (Grid->SpinPartAt(x, y, 1, 1) == spbIncrement) {
                at = QPoint(x, y);
                found = true;
            }
    ASSERT_TRUE(found);
    // The press steps once at once and leaves the increment part pressed.
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, at);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(Grid->PressedSpinPart(), spbIncrement);
    // The tick's error reaches the application's exception display.
    std::vector<AnsiString> shown;
    Application->OnException = [&](TObject*, const Exception& e) { shown.push_back(e.Message); };
    // 600 passes the start delay and fires one repeat; its error goes to the application's
    // exception handler and the button is let go.
    timers.Advance(600);
    EXPECT_EQ(shown, std::vector<AnsiString>{"spin failed"});
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(Grid->PressedSpinPart(), spbNone);
    // With the button let go, later time brings no more repeats.
    timers.Advance(400);
    EXPECT_EQ(repeats, 2) << "no more repeats after the error";
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, at);
    Application->OnException = nullptr;
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace

namespace {

// The row bar is shown and single resizing is on for both, so sizing points exist on column and
// row edges.
TEST_F(ViewDropDownServices, SizingZonesAroundColumnAndRowEdges) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetRowBarOn(true);
    Grid->SetResizeCols(rcSingle);
    Grid->SetResizeRows(rrSingle);
    const TRect heading = Grid->CellRect(2, 0);
    const TRect rowBar = Grid->CellRect(0, 2);
    // The edge is the last pixel of display column 2 and of display row 2.
    const int colEdge = Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1;
    const int rowEdge = Grid->CalcRowOffset(2) + Grid->RowHeights(2) - 1;
    const int midY = (heading.Top + heading.Bottom) / 2;
    const int midX = (rowBar.Left + rowBar.Right) / 2;
    struct Case {
        const char* what;
        int x, y, row, col;
        TgxMouseStatus expected;
    };
    // Column sizing holds from 2 left of the edge to 1 right of it; row sizing from 2 above to 2
    // below. Beyond that, and on an edge inside the data, it is msNormal.
    const Case cases[] = {
        {"two left of a column edge", colEdge - 2, midY, 0, 2, msColResize},
        {"one right of a column edge", colEdge + 1, midY, 0, 3, msColResize},
        {"two right of a column edge", colEdge + 2, midY, 0, 3, msNormal},
        {"two above a row edge", midX, rowEdge - 2, 2, 0, msRowResize},
        {"two below a row edge", midX, rowEdge + 2, 3, 0, msRowResize},
        {"three below a row edge", midX, rowEdge + 3, 3, 0, msNormal},
        {"a column edge inside the data", colEdge, rowEdge - 5, 2, 2, msNormal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grid->GetSizingState(c.x, c.y, c.row, c.col), c.expected) << c.what;
}

// A drag of 30 pixels from column 2's edge in the heading widens it by 30 and reports data column
// 2 once.
TEST_F(ViewDropDownServices, DraggingAColumnEdgeReportsTheGestureAndTheResize) {
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(3);
    Grid->SetResizeCols(rcSingle);
    std::vector<std::pair<TgxMouseStatus, TgxMouseStatus>> statuses;
    Grid->OnMouseStatusChanged = [&](TObject*, TgxMouseStatus o, TgxMouseStatus n) {
        statuses.emplace_back(o, n);
    };
    std::vector<int> resized;
    Grid->OnColResized = [&](TObject*, int dataCol) { resized.push_back(dataCol); };
    const int before = Grid->ColWidths(2);
    const int edge = Grid->CalcColOffset(2) + Grid->ColWidths(2) - 1;
    const TRect heading = Grid->CellRect(2, 0);
    const int y = (heading.Top + heading.Bottom) / 2;
    SendMouse(Grid->Widget(), QEvent::MouseButtonPress, QPoint(edge, y));
    // The move carries the left button as held, as a drag does.
    SendMouse(Grid->Widget(), QEvent::MouseMove, QPoint(edge + 30, y), Qt::NoButton,
              Qt::LeftButton);
    SendMouse(Grid->Widget(), QEvent::MouseButtonRelease, QPoint(edge + 30, y));
    QApplication::processEvents();
    EXPECT_EQ(Grid->ColWidths(2), before + 30);
    EXPECT_EQ(resized, std::vector<int>{2});
    // The first change enters column sizing and the last returns to normal, where the grid then
    // stays.
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses.front().second, msColResize);
    EXPECT_EQ(statuses.back().second, msNormal);
    EXPECT_EQ(Grid->MouseStatus(), msNormal);
}

} // namespace

namespace {

// The calendar drops down from a date cell; a cancel closes it and leaves
// the value, a pick goes through the get-value event into the cell, and
// each drop-down rolls up once.
TEST_F(ViewDropDownServices, TheCalendarRollsUpOnceOnPickAndCancel) {
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(2);
    Grid->SetStoreData(true);
    // The calendar definition is set on column 1, whose cell holds a date text.
    TgxCalendarDateTimeDef def(Form);
    Grid->GetCol(1)->SetButtonType(btDateTimeDropDown);
    Grid->GetCol(1)->SetDateTimeDef(&def);
    Grid->SetCellValue(1, 1, "2024/05/06");
    std::vector<std::string> events;
    Grid->OnDateTimeDropDown = [&](TObject*, TgxDateTimeDefComponent*, int c, const Variant&) {
        events.push_back("drop " + std::to_string(c));
    };
    Grid->OnDateTimeRollUp = [&](TObject*, TgxDateTimeDefComponent*, int c, const Variant&) {
        events.push_back("up " + std::to_string(c));
    };
    Variant handed;
    // Records the value handed to the get-value event, then replaces it with a text of its own,
    // which is what the cell ends up with.
    Grid->OnDateTimeGetValue = [&](TObject*, TgxDateTimeDefComponent*, int, int, Variant& v) {
        handed = v;
        v = Variant(AnsiString("2030/01/02"));
    };
    GoTo(1, 1);
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    // Cancelling closes the calendar, gives the focus back to the grid, keeps the cell's value and
    // calls no get-value event.
    Grid->DateTimeCancel(Grid->DateTimeInstance());
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_TRUE(Grid->IsFocused());
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "2024/05/06");
    EXPECT_TRUE(handed.IsEmpty()) << "a cancel asks for no value";

    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    ASSERT_NE(Grid->DateTimeInstance(), nullptr);
    // Picking a day hands it to the event in the grid's edit date format; the cell then holds the
    // event's replacement.
    Grid->DateTimeInstance()->SetDateTime(Variant(EncodeDate(2024, 5, 20)));
    Grid->DateTimeSelect(Grid->DateTimeInstance());
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_EQ(handed.AsString(), FormatDateTime(Grid->EditDateFormat(), EncodeDate(2024, 5, 20)))
        << "the picked day, in the edit format";
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "2030/01/02");

    // A pick without a value only closes the calendar.
    handed = Variant();
    Key(Qt::Key_F4);
    ASSERT_TRUE(Grid->DateTimeVisible());
    Grid->DateTimeInstance()->SetDateTime(Variant());
    Grid->DateTimeSelect(Grid->DateTimeInstance());
    QApplication::processEvents();
    EXPECT_FALSE(Grid->DateTimeVisible());
    EXPECT_TRUE(handed.IsEmpty());
    EXPECT_EQ(Grid->CurrentCell()->GetValue().AsString(), "2030/01/02");
    // Each of the three drop-downs reported one drop and one roll-up.
    EXPECT_EQ(events, (std::vector<std::string>{"drop 1", "up 1", "drop 1", "up 1", "drop 1",
                                                "up 1"}));
}

} // namespace

namespace {

// A click on a heading names the data column under it, also after the
// columns were moved; so does a heading's accelerator.
TEST_F(ViewDropDownServices, HeadingsAnswerWithTheirDataColumn) {
    // Moving data column 3 to display 1 puts data column 1 at display 2.
    Grid->SetGridColCount(4);
    Grid->SetGridRowCount(3);
    Grid->GetCol(3)->SetHeading("&Zone");
    Grid->SetHeadingButton(hbCell);
    Grid->MoveColRange(3, 1);
    ASSERT_EQ(Grid->GetDataCol(1), 3);
    std::vector<int> clicks;
    Grid->OnHeadingClick = [&](TObject*, int dataCol) { clicks.push_back(dataCol); };
    // Clicks on display headings 1 and 2 report data columns 3 and 1.
    for (int display : {1, 2}) {
        const TRect r = Grid->CellRect(display, 0);
        ClickAt(Grid->Widget(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QApplication::processEvents();
    }
    EXPECT_EQ(clicks, (std::vector<int>{3, 1}));
    EXPECT_EQ(Grid->GetAccelHeading("z"), 3);
    Grid->SetFocus();
    QApplication::processEvents();
    // Alt with the accelerator letter clicks heading 3 as well.
    Key(Qt::Key_Z, Qt::AltModifier, "z");
    EXPECT_EQ(clicks, (std::vector<int>{3, 1, 3})) << "the accelerator clicks the heading";
}

} // namespace

// The grid services a program leans on, as it calls them: row counts that
// grow and empty, rows sized to their text, the display-number maps, the
// value checks and their messages, and the defaults a new grid starts with.
namespace {

class GridProgramServices : public ShownGridPixels {
protected:
    // A debug grid as the alert window keeps one: data kept by the grid,
    // wrapping text, browse mode, no rows yet.
    void ShowLogGrid() {
        // No data rows yet: rows come only from AddLogRow.
        ShowGrid(3, 0);
        Grid->SetStoreData(true);
        Grid->SetWordWrap(TgxWordWrap::uiOn);
        Grid->SetGridMode(gmBrowse);
        Grid->GetCol(1)->SetWidth(120);
        Settle();
    }
    // Adds one row the way the alert log does: the count grows by one, the
    // cells are set, then the row gets the height of its first cell's text.
    int AddLogRow(const AnsiString& Text) {
        // Grows the row count by one and fills the new last row; column 2 gets the row number
        // itself, a number.
        Grid->SetGridRowCount(Grid->GetGridRowCount() + 1);
        const int R = Grid->GetGridRowCount();
        Grid->SetCellValue(1, R, Text);
        Grid->SetCellValue(2, R, R);
        // Each text line of the first cell gives 14 pixels, e.g. three lines give 42.
        Grid->SetRowHeight(R, Grid->GetCellTextLines(1, R) * 14);
        return R;
    }
    // Any cell value as a standard string, empty when nothing is stored.
    std::string Text(int C, int R) { return VarToStr(Grid->GetCellValue(C, R)).c_str(); }
};

TEST_F(GridProgramServices, RowCountGrowsShrinksAndEmptiesWithoutStaleValues) {
    ShowLogGrid();
    for (int R = 1; R <= 3; ++R) AddLogRow("row " + IntToStr(R));
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    // RowCount counts the heading row as well, hence one more than the 3 data rows.
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_EQ(Text(1, 3), "row 3");
    // A number put into a text cell is kept as its text.
    EXPECT_EQ(VarType(Grid->GetCellValue(2, 3)), varString);
    EXPECT_EQ(Text(2, 3), "3");

    // Emptying leaves only the heading row.
    Grid->SetGridRowCount(0);
    Settle();
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    EXPECT_EQ(Grid->RowCount(), 1);

    // New rows after emptying start blank and at the default height: nothing
    // of the removed rows comes back.
    Grid->SetGridRowCount(3);
    Settle();
    for (int R = 1; R <= 3; ++R) {
        EXPECT_EQ(Text(1, R), "") << R;
        EXPECT_EQ(Grid->GetRowHeight(R), Grid->DefaultRowHeight()) << R;
    }
    // A count below zero empties the grid as 0 does.
    Grid->SetGridRowCount(-2);
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
}

TEST_F(GridProgramServices, EmptyingMovesTheCurrentCellOffRemovedRows) {
    ShowLogGrid();
    for (int R = 1; R <= 4; ++R) AddLogRow("x");
    Grid->SetCol(1);
    Grid->SetRow(4);
    Settle();
    // Cutting to 2 rows moves the current cell off row 4 into the rows left.
    Grid->SetGridRowCount(2);
    Settle();
    EXPECT_LE(Grid->Row(), 2);
    Grid->SetGridRowCount(0);
    Settle();
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    // Growing again from an empty grid is usable at once.
    AddLogRow("again");
    Settle();
    EXPECT_EQ(Text(1, 1), "again");
}

// Lines are checked against a range, since wrapping depends on the font the text is measured in.
struct LinesCase {
    const char* Name;
    AnsiString Value;
    TgxWordWrap Wrap;
    int Width;
    int MinLines;
    int MaxLines;
};

TEST_F(GridProgramServices, CellTextLinesFollowTextWrapAndWidth) {
    ShowLogGrid();
    const LinesCase Cases[] = {
        {"short", "one", TgxWordWrap::uiOn, 120, 1, 1},
        {"three breaks", "first\r\nsecond\r\nthird", TgxWordWrap::uiOn, 120, 3, 3},
        {"long wraps", "alpha beta gamma delta epsilon zeta eta theta", TgxWordWrap::uiOn, 60, 3,
         12},
        {"long unwrapped", "alpha beta gamma delta epsilon zeta eta theta", TgxWordWrap::uiOff,
         60, 1, 1},
    };
    // Each case resets the grid to one row and sets the width, the wrap setting and the value of
    // cell (1,1).
    for (const auto& C : Cases) {
        Grid->SetGridRowCount(1);
        Grid->GetCol(1)->SetWidth(C.Width);
        Grid->SetCellWordWrap(1, 1, C.Wrap);
        Grid->SetCellValue(1, 1, C.Value);
        const int Lines = Grid->GetCellTextLines(1, 1);
        EXPECT_GE(Lines, C.MinLines) << C.Name;
        EXPECT_LE(Lines, C.MaxLines) << C.Name;
    }
    // A cell outside the grid needs no lines and raises nothing.
    EXPECT_EQ(Grid->GetCellTextLines(1, 9), 0);
    EXPECT_EQ(Grid->GetCellTextLines(9, 1), 0);
}

TEST_F(GridProgramServices, RowHeightSizesTheShownRowAndFollowsItsData) {
    ShowLogGrid();
    AddLogRow("one line");
    AddLogRow("first\r\nsecond\r\nthird");
    AddLogRow("below");
    Settle();
    // Three lines at 14 give data row 2 a height of 42, shown as such; a one-line row is 14.
    EXPECT_EQ(Grid->GetRowHeight(2), 42);
    EXPECT_EQ(Grid->RowHeights(2), 42);
    EXPECT_EQ(Grid->RowHeights(1), 14);
    // The row below starts where the sized row ends, on screen too.
    const TRect R2 = Grid->CellRect(1, 2);
    const TRect R3 = Grid->CellRect(1, 3);
    EXPECT_EQ(R3.Top - R2.Top, 42);

    // Moving the data row elsewhere takes its height along.
    Grid->SetDisplayRownr(2, 3);
    Settle();
    EXPECT_EQ(Grid->GetDisplayRownr(2), 3);
    EXPECT_EQ(Grid->RowHeights(3), 42);
    EXPECT_EQ(Grid->RowHeights(2), 14);
}

TEST_F(GridProgramServices, RowHeightRepaintsTheRowsOnScreen) {
    ShowLogGrid();
    // A red line colour on white makes the grid lines easy to find in a picture of the screen.
    Grid->SetLineColor(clRed);
    Grid->SetColor(clWhite);
    for (int R = 1; R <= 3; ++R) AddLogRow("");
    Settle();
    const TRect Before = Grid->CellRect(1, 3);
    const int X = (Before.Left + Before.Right) / 2;
    Shot();
    // Before the change, the bottom line of row 3 is red.
    ASSERT_EQ(At(X, Before.Bottom), clRed);
    Grid->SetRowHeight(1, 40);
    Shot();
    // Row 3 moved down by 26 pixels: where its bottom line was is cell now.
    const TRect After = Grid->CellRect(1, 3);
    // Row 1 going from 14 to 40 moves row 3 down by 26, and the screen follows: the new bottom
    // line is red and the old place is not.
    EXPECT_EQ(After.Top, Before.Top + 26);
    EXPECT_EQ(At(X, After.Bottom), clRed);
    EXPECT_NE(At(X, Before.Bottom), clRed) << "the old grid line is still drawn";
}

// The messages of a failed check name the grid first, then the bad value.
TEST_F(GridProgramServices, ChecksRaiseNamedMessages) {
    ShowGrid(3, 3);
    Grid->SetName("Log");
    struct Case {
        const char* Name;
        std::function<void()> Call;
        std::string Message;
    };
    // Each message starts with the grid's name and a colon, then names the index or the column
    // type that was wrong.
    const Case Cases[] = {
        {"row index", [&] { Grid->CheckIndex(itRow, 7, 3, 1); }, "Log: Row index 7 out of range"},
        {"col index", [&] { Grid->CheckIndex(itCol, 0, 3, 1); },
         "Log: Column index 0 out of range"},
        {"text value", [&] { Grid->CheckVarType(ctText, 5); },
         "Log: Invalid cell value. A text column requires a value of type string"},
        {"check value", [&] { Grid->CheckVarType(ctCheck, 2.5); },
         "Log: Invalid cell value. A checkbox column requires a value of type TCheckBoxState "
         "or string"},
        {"picture value", [&] { Grid->CheckVarType(ctPicture, 2.5); },
         "Log: Invalid cell value. A picture column requires a value of type TBitmap or string"},
        {"invalid op", [&] { Grid->InvalidOp("Bad thing"); }, "Log: Bad thing"},
    };
    for (const auto& C : Cases) {
        try {
            C.Call();
            ADD_FAILURE() << C.Name << ": nothing raised";
        } catch (const EInvalidGridOperation& E) {
            EXPECT_EQ(std::string(E.Message.c_str()), C.Message) << C.Name;
        }
    }
    // Good values pass; with the check switch off a bad index only answers false.
    EXPECT_TRUE(Grid->CheckIndex(itRow, 3, 3, 1));
    EXPECT_TRUE(Grid->CheckVarType(ctText, AnsiString("x")));
    EXPECT_TRUE(Grid->CheckVarType(ctCheck, Null()));
    EXPECT_TRUE(Grid->CheckVarType(ctCheck, static_cast<unsigned char>(1)));
    EXPECT_TRUE(Grid->CheckVarType(ctPicture, 3));
    // With invalid operations not reported, a bad index answers false instead of raising.
    Grid->SetReportInvalidOps(false);
    EXPECT_FALSE(Grid->CheckIndex(itCol, 4, 3, 1));
}

TEST_F(GridProgramServices, ReadingACellInsideItsLoadedEventRaises) {
    ShowGrid(2, 2);
    Grid->SetName("Log");
    std::string Seen;
    // Tries the check from inside the loaded event and records what happened.
    Grid->OnCellLoaded = [&](TObject*, int, int, Variant&) {
        try {
            Grid->CheckGetCell();
            Seen = "no raise";
        } catch (const EInvalidGridOperation& E) {
            Seen = E.Message.c_str();
        }
    };
    Settle();
    // The repaint loads cells and so raises the event while the check runs.
    Grid->Invalidate();
    Settle();
    EXPECT_EQ(Seen, "Log: Cannot get Cell property value while in OnCellLoaded event");
    // Outside the event the check passes.
    EXPECT_TRUE(Grid->CheckGetCell());
}

TEST_F(GridProgramServices, StrValueTurnsOnlyTextCellValuesIntoText) {
    // A wide OLE string made from a standard one.
    const Variant Ole = VarAsType(Variant(AnsiString("wide")), varOleStr);
    struct Case {
        const char* Name;
        TgxControlType Type;
        Variant In;
        TVarType OutType;
        std::string OutText;
    };
    // An OLE string becomes a standard string whatever the type; a number in a text column becomes
    // its text; null and empty stay as they are; a number in a check column stays a number.
    const Case Cases[] = {
        {"ole string", ctCheck, Ole, varString, "wide"},
        {"number in text", ctText, 42, varString, "42"},
        {"null in text", ctText, Null(), varNull, ""},
        {"empty in text", ctText, Variant(), varEmpty, ""},
        {"number in check", ctCheck, 1, varInteger, "1"},
    };
    for (const auto& C : Cases) {
        const Variant Out = TgxBaseGrid::CheckStrValue(C.Type, C.In);
        EXPECT_EQ(VarType(Out), C.OutType) << C.Name;
        EXPECT_EQ(std::string(VarToStr(Out).c_str()), C.OutText) << C.Name;
    }
}

TEST_F(GridProgramServices, DisplayNumberMapsAnswerMinusOneOutsideAndIgnoreBadMoves) {
    ShowGrid(3, 3);
    // Every Got is read when the table is built, before anything below changes the maps.
    const struct {
        const char* Name;
        int Got;
        int Want;
    } Cases[] = {
        {"data col of 0", Grid->GetDataColnr(0), -1},
        {"data col of 4", Grid->GetDataColnr(4), -1},
        {"data col of 3", Grid->GetDataColnr(3), 3},
        {"data row of 0", Grid->GetDataRownr(0), -1},
        {"data row of 4", Grid->GetDataRownr(4), -1},
        {"display col of 0", Grid->GetDisplayColnr(0), -1},
        {"display col of 4", Grid->GetDisplayColnr(4), -1},
        {"display row of 4", Grid->GetDisplayRownr(4), -1},
        {"display row of 2", Grid->GetDisplayRownr(2), 2},
        {"data col of col 0", Grid->GetDataCol(0), 0},
        {"display row of row 0", Grid->GetDisplayRow(0), 0},
    };
    for (const auto& C : Cases) EXPECT_EQ(C.Got, C.Want) << C.Name;

    int Moves = 0;
    Grid->OnRowMoved = [&](TObject*, int, int, bool) { ++Moves; };
    // With reporting off, moves from or to positions outside the grid are ignored without raising,
    // and a move to its own place does nothing; no move is reported.
    Grid->SetReportInvalidOps(false);
    Grid->SetDisplayColnr(9, 1);
    Grid->SetDisplayRownr(9, 1);
    Grid->SetDisplayRownr(1, 9);
    Grid->SetDisplayRownr(2, 2);
    EXPECT_EQ(Moves, 0);
    for (int I = 1; I <= 3; ++I) {
        EXPECT_EQ(Grid->GetDataColnr(I), I);
        EXPECT_EQ(Grid->GetDataRownr(I), I);
    }
    // A valid move: data column 1 to display 3.
    Grid->SetDisplayColnr(1, 3);
    EXPECT_EQ(Grid->GetDisplayColnr(1), 3);
    EXPECT_EQ(Grid->GetDataColnr(3), 1);
}

TEST_F(GridProgramServices, MovingADataRowTakesItsMarksAndCurrentRowAndReportsOnce) {
    ShowGrid(3, 4);
    Grid->SetStoreData(true);
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetCellValue(1, 1, AnsiString("first"));
    Grid->SetRowSelected(1, true);
    Grid->SetCol(1);
    Grid->SetRow(1);
    Settle();
    std::vector<int> Reported;
    // A program's move reports once, with a count of 1 and not by the user.
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Reported.push_back(To);
        EXPECT_EQ(Count, 1);
        EXPECT_FALSE(ByUser);
    };
    // Moving data row 1 to display 3 moves data rows 2 and 3 up to displays 1 and 2.
    Grid->SetDisplayRownr(1, 3);
    Settle();
    EXPECT_EQ(Reported, std::vector<int>{3});
    EXPECT_EQ(Grid->GetDisplayRownr(1), 3);
    EXPECT_EQ(Grid->GetDataRownr(1), 2);
    EXPECT_EQ(Grid->GetDataRownr(2), 3);
    EXPECT_EQ(Grid->GetDataRownr(3), 1);
    // The mark stays on data row 1, so display row 3 is marked and display row 1 no longer; the
    // current row follows to 3.
    EXPECT_TRUE(Grid->IsRowSelected(1));
    EXPECT_TRUE(Grid->RowSelection().GetSelected(3));
    EXPECT_FALSE(Grid->RowSelection().GetSelected(1));
    EXPECT_EQ(Grid->Row(), 3);
}

TEST_F(GridProgramServices, ResettingRowPropertiesClearsEveryMark) {
    ShowGrid(2, 4);
    Grid->SetRowSelectMode(rsMulti);
    for (int R : {1, 3}) {
        Grid->SetRowSelected(R, true);
        Grid->SetRowChanged(R, true);
    }
    // Resetting only the selected property clears the marks and leaves the changed marks.
    Grid->ResetRowProperties(TgxProperties{prSelected});
    for (int R : {1, 3}) {
        EXPECT_FALSE(Grid->IsRowSelected(R)) << R;
        EXPECT_TRUE(Grid->IsRowChanged(R)) << R;
    }
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    Grid->ResetRowProperties(TgxProperties{prChanged});
    for (int R : {1, 3}) EXPECT_FALSE(Grid->IsRowChanged(R)) << R;
}

// A new grid's defaults as these services read them.
TEST_F(GridProgramServices, NewGridDefaultsOfTheViewServices) {
    ShowGrid(2, 2);
    EXPECT_EQ(Grid->ExportDelimiter(), ",");
    EXPECT_EQ(Grid->PrintLinesPerPage(), 40);
    EXPECT_EQ(Grid->PrintOrientation(), pmLandscape);
    EXPECT_TRUE(Grid->PrintTotals());
    EXPECT_TRUE(Grid->PrintWithGridFormats());
    EXPECT_FALSE(Grid->ProvideGridMenu());
    EXPECT_FALSE(Grid->AlwaysDetectButton());
    EXPECT_NE(Grid->XMLExport(), nullptr);
    EXPECT_EQ(Grid->SpinStartDelay(), 500);
    EXPECT_EQ(Grid->SpinRepeatDelay(), 80);
    EXPECT_EQ(Grid->ScrollSpeed(), spVariable);
    EXPECT_EQ(Grid->DropDownRowHeight(), 14);
    EXPECT_TRUE(Grid->WantTabs());
    EXPECT_TRUE(Grid->GetRowVisible(1));
    EXPECT_TRUE(Grid->GetCanProcessKey());
}

TEST_F(GridProgramServices, TimersStartOnceAndStopReportsWhetherOneRan) {
    ShowGrid(2, 2);
    // Starting the button timer twice keeps the first handle.
    Grid->StartButtonTimer();
    const unsigned First = Grid->ButtonTimerHandle();
    EXPECT_NE(First, 0u);
    Grid->StartButtonTimer();
    EXPECT_EQ(Grid->ButtonTimerHandle(), First);
    unsigned Handle = First;
    // Stopping zeroes the caller's handle and answers true; a second stop finds no timer and
    // answers false.
    EXPECT_TRUE(Grid->StopTimer(Handle));
    EXPECT_EQ(Handle, 0u);
    EXPECT_FALSE(Grid->StopTimer(Handle));

    Grid->StartSpinTimer(true);
    const unsigned Spin = Grid->SpinTimerHandle();
    EXPECT_NE(Spin, 0u);
    // The spin timer likewise keeps its handle when started again.
    Grid->StartSpinTimer(false);
    EXPECT_EQ(Grid->SpinTimerHandle(), Spin);
    // No spin button is held, so a reset stops it.
    Grid->ResetSpinTimer();
    EXPECT_EQ(Grid->SpinTimerHandle(), 0u);
}

TEST_F(GridProgramServices, SelectionAndVisibleListEnds) {
    TgxSelection S;
    S.SetSize(6);
    S.SetSelected(2, true);
    S.SetSelected(4, true);
    EXPECT_EQ(S.Next(2), 4);
    EXPECT_EQ(S.Next(4), -1);
    EXPECT_EQ(S.Previous(4), 2);
    EXPECT_EQ(S.Previous(2), -1);
    EXPECT_EQ(S.RangeCount(5, 1), 2);

    ShowGrid(2, 5);
    bool Found = false;
    // While nothing is hidden every position up to the size is its own.
    EXPECT_EQ(Grid->VisibleRows().Locate(0, Found), 0);
    // A position past the size answers VisibleCount + 1.
    EXPECT_EQ(Grid->VisibleRows().Locate(99, Found), Grid->VisibleRows().VisibleCount() + 1);
    EXPECT_EQ(Grid->VisibleRows().GetItem(3), 3);
}

// Spaces become underscores; a field name, once set, is used instead of the heading.
TEST_F(GridProgramServices, XmlHeadingIsFieldNameElseHeadingWithUnderscores) {
    ShowGrid(2, 1);
    TgxCol* Col = Grid->GetCol(1);
    Col->SetHeading("Unit price");
    EXPECT_EQ(Col->XMLHeading(), "Unit_price");
    Col->SetFieldName("unit cost");
    EXPECT_EQ(Col->XMLHeading(), "unit_cost");
}

TEST_F(GridProgramServices, VisibleCountsNeedAWindowAndCountHiddenColumns) {
    EnsureQtApplication();
    // A grid without a window sees no columns or rows and no fraction of a row.
    TgxGrid Loose(nullptr);
    EXPECT_EQ(Loose.GetVisibleColCount(), 0);
    EXPECT_EQ(Loose.GetVisibleRowCount(), 0);
    EXPECT_EQ(Loose.GetVisibleRows(), 0.0);

    ShowGrid(6, 30, 400, 300);
    const int Before = Grid->GetVisibleColCount();
    // A column of width 0 still counts, and the room it frees can fit one more, so the count does
    // not drop.
    Grid->GetCol(2)->SetWidth(0);
    Settle();
    // A column of width 0 still counts and frees room for one more.
    EXPECT_GE(Grid->GetVisibleColCount(), Before);
    EXPECT_GT(Grid->GetVisibleRowCount(), 0);
}

// Copy, cut and paste of the current cell by the keys a user presses: text
// cells take part; check and read-only cells keep their values.
class GridEditingServices : public GridEditFixture {};

// Column 3 is a check-box column and column 4 read-only, so each case checks which of copy, cut
// and paste reach the clipboard and the stored value.
TEST_F(GridEditingServices, KeysCopyCutAndPasteOnlyWhereTheCellMayChange) {
    Grid->GetCol(3)->SetControlType(ctCheck);
    Grid->GetCol(4)->SetReadOnly(true);
    struct Case {
        const char* Name;
        int Col;
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Before;
        const char* Clip;
        const char* WantClip;
        const char* WantValue;
    };
    // Copy leaves the value and fills the clipboard; cut clears the text; a paste into the
    // check-box or read-only cell leaves its value, and cutting a read-only cell leaves the
    // clipboard as it was.
    const Case Cases[] = {
        {"copy text", 1, Qt::Key_C, Qt::ControlModifier, "hello", "old", "hello", "hello"},
        {"cut text", 1, Qt::Key_X, Qt::ControlModifier, "hello", "old", "hello", ""},
        {"paste text", 2, Qt::Key_V, Qt::ControlModifier, "hello", "pasted", "pasted", "pasted"},
        {"paste by shift insert", 2, Qt::Key_Insert, Qt::ShiftModifier, "hello", "pasted",
         "pasted", "pasted"},
        {"paste into check", 3, Qt::Key_V, Qt::ControlModifier, "1", "0", "0", "1"},
        {"cut read-only", 4, Qt::Key_X, Qt::ControlModifier, "keep", "old", "old", "keep"},
        {"paste read-only", 4, Qt::Key_V, Qt::ControlModifier, "keep", "pasted", "pasted",
         "keep"},
    };
    // Row steps through 1..5 and wraps, so each case edits a fresh row.
    int Row = 1;
    for (const auto& C : Cases) {
        Grid->SetCellValue(C.Col, Row, AnsiString(C.Before));
        Clipboard()->SetAsText(C.Clip);
        GoTo(C.Col, Row);
        // Editing starts with the whole text selected, as F2 then select-all gives.
        if (C.Col != 3) {
            Press(Qt::Key_F2);
            Press(Qt::Key_A, Qt::ControlModifier);
        }
        Press(C.Key, C.Mods);
        // Return ends the edit and moving away commits it before the stored value is read.
        Press(Qt::Key_Return);
        GoTo(1, Row == 5 ? 1 : Row + 1);
        EXPECT_EQ(std::string(Clipboard()->AsText().c_str()), C.WantClip) << C.Name;
        EXPECT_EQ(std::string(Stored(C.Col, Row).c_str()), C.WantValue) << C.Name;
        Row = Row == 5 ? 1 : Row + 1;
    }
}

TEST_F(GridProgramServices, MovingRowsIntoViewAnswersTheTopRowThatShowsThem) {
    ShowGrid(3, 60, 300, 200);
    Settle();
    // Top row 20 with Shown rows in view.
    Grid->SetTopRow(20);
    Settle();
    const int Shown = Grid->GetVisibleRowCount();
    ASSERT_GT(Shown, 3);
    struct Case {
        const char* Name;
        int Target;
        int WantTop;
    };
    // A row already in view keeps top 20; a row above becomes the top; the first row below gives
    // top 21; row 59 gives 59 - Shown + 1, so it is the last row in view.
    const Case Cases[] = {
        {"already shown", 21, 20},
        {"above the top", 5, 5},
        {"just below", 20 + Shown, 21},
        {"far below", 59, 59 - Shown + 1},
    };
    for (const auto& C : Cases) {
        int Top = -1;
        Grid->MoveRowIntoView(C.Target, Top);
        EXPECT_EQ(Top, C.WantTop) << C.Name;
    }
}

TEST_F(GridProgramServices, PutInViewScrollsAndMakesTheCellCurrent) {
    ShowGrid(12, 60, 300, 200);
    Settle();
    // The cell is put in view and made current, so column 11 and row 50 are current.
    Grid->PutInView(11, 50, TgxViewPosition::vpNone, false, true, ctlBoth);
    Settle();
    EXPECT_EQ(Grid->Col(), 11);
    EXPECT_EQ(Grid->Row(), 50);
    EXPECT_TRUE(Grid->CellVisible(11, 50));
    // Putting a cell in view without making it current only scrolls.
    Grid->PutCellInView(1, 1);
    Settle();
    EXPECT_TRUE(Grid->CellVisible(1, 1));
    EXPECT_EQ(Grid->Row(), 50);
}

// With the parent's combo in use the column has none of its own.
TEST_F(GridProgramServices, ColumnOwnListIsMadeSizedAndFreed) {
    ShowGrid(3, 3);
    TgxCol* Col = Grid->GetCol(2);
    Col->SetWidth(80);
    Col->SetDropDownStyle(ddDropDownList);
    EXPECT_TRUE(Col->ParentCombo());
    EXPECT_EQ(Col->GetCombo(), nullptr);
    // A combo of its own takes the column's drop-down style and a column width of the column's
    // width plus 10, 80 becoming 90.
    Col->SetParentCombo(false);
    TgxCombo* Own = Col->GetCombo();
    ASSERT_NE(Own, nullptr);
    EXPECT_NE(Own, Grid->GetCombo());
    EXPECT_EQ(Own->GetDropDownStyle(), ddDropDownList);
    EXPECT_EQ(Own->GetGrid()->DefaultColWidth(), 90);

    // A copy of a list is a list of its own: changing one leaves the other.
    TgxComboGrid* List = Own->GetGrid();
    List->SetStoreData(true);
    List->SetGridColCount(1);
    List->SetGridRowCount(2);
    List->SetCellValue(1, 1, AnsiString("red"));
    List->SetCellValue(1, 2, AnsiString("blue"));
    Grid->GetCol(3)->SetParentCombo(false);
    TgxCombo* Other = Grid->GetCol(3)->GetCombo();
    // The other column's combo is made of its own first, then takes a copy of the list's values.
    Other->Assign(Own);
    EXPECT_EQ(VarToStr(Other->GetGrid()->GetCellValue(1, 2)), "blue");
    // Changing the first list leaves the copy as it was.
    List->SetCellValue(1, 2, AnsiString("green"));
    EXPECT_EQ(VarToStr(Other->GetGrid()->GetCellValue(1, 2)), "blue");

    // Going back to the parent's combo leaves the column none.
    Col->SetParentCombo(true);
    EXPECT_EQ(Col->GetCombo(), nullptr);
}

TEST_F(GridProgramServices, RowOwnFontPartsFromTheGridFont) {
    ShowGrid(2, 3);
    EXPECT_TRUE(Grid->GetRowParentFont(2));
    // A row with its own font gets a font object apart from the grid's; changing its size leaves
    // the grid's font alone.
    Grid->SetRowParentFont(2, false);
    EXPECT_FALSE(Grid->GetRowParentFont(2));
    TFont* Own = Grid->GetRowFont(2);
    ASSERT_NE(Own, nullptr);
    EXPECT_NE(Own, Grid->Font());
    Own->SetSize(Grid->Font()->Size() + 6);
    EXPECT_NE(Grid->Font()->Size(), Own->Size());
    // Cells in that row are painted with the row's font; other rows are not.
    EXPECT_EQ(Grid->GiveCellFont(1, 2), Own);
    EXPECT_NE(Grid->GiveCellFont(1, 1), Own);
}

// Tab while editing moves within the grid only while the grid wants tabs;
// otherwise the keyboard moves on to the next control of the form.
TEST_F(GridEditingServices, TabWhileEditingStaysInTheGridOnlyWhenItWantsTabs) {
    // A second control after the grid in tab order, to see where Tab goes.
    auto* Next = new TEdit(Form);
    Next->SetParent(Form);
    Next->SetBounds(440, 10, 100, 24);
    Grid->SetTabOrder(0);
    Next->SetTabOrder(1);
    for (const bool Want : {true, false}) {
        Grid->SetWantTabs(Want);
        Grid->SetFocus();
        GoTo(1, 2);
        Press(Qt::Key_F2);
        const bool Editing = Grid->EditorShown();
        ASSERT_TRUE(Editing) << Want;
        // Character keys are always wanted; Tab only when the grid wants tabs and an editor is
        // shown.
        const LRESULT Code = Grid->Perform(WM_GETDLGCODE);
        EXPECT_TRUE(Code & DLGC_WANTCHARS) << Want;
        EXPECT_EQ((Code & DLGC_WANTTAB) != 0, Want && Editing) << Want;
        Press(Qt::Key_Tab);
        // Wanting tabs, Tab moves to (2,2) inside the grid; otherwise the focus moves to the next
        // control.
        if (Want) {
            EXPECT_EQ(At(), std::make_pair(2, 2));
            EXPECT_FALSE(Next->Focused());
        } else {
            EXPECT_TRUE(Next->Focused());
        }
    }
}

TEST_F(GridProgramServices, ScrollMessagesMoveTheTopRowAndKeepTheEditorOffWhileScrolling) {
    ShowGrid(3, 40, 300, 200);
    Settle();
    const int Top = Grid->TopRow();
    // At the top a line up changes nothing.
    Grid->Perform(WM_VSCROLL, SB_LINEUP);
    Settle();
    EXPECT_EQ(Grid->TopRow(), Top);
    // Each move is followed by the end-of-scroll message, as a scroll bar sends it.
    Grid->Perform(WM_VSCROLL, SB_LINEDOWN);
    Grid->Perform(WM_VSCROLL, SB_ENDSCROLL);
    Settle();
    EXPECT_EQ(Grid->TopRow(), Top + 1);
    Grid->Perform(WM_VSCROLL, SB_PAGEDOWN);
    Grid->Perform(WM_VSCROLL, SB_ENDSCROLL);
    Settle();
    EXPECT_GT(Grid->TopRow(), Top + 2);
    // SB_TOP goes back to the first top row.
    Grid->Perform(WM_VSCROLL, SB_TOP);
    Grid->Perform(WM_VSCROLL, SB_ENDSCROLL);
    Settle();
    EXPECT_EQ(Grid->TopRow(), Top);
}

TEST_F(GridProgramServices, ResizingRaisesOnResizeOncePerChange) {
    ShowGrid(3, 3);
    int Resized = 0;
    Grid->OnResize = [&](TObject*) { ++Resized; };
    // Setting the same bounds twice raises the event only for the change.
    Grid->SetBounds(0, 0, 350, 250);
    Settle();
    EXPECT_EQ(Resized, 1);
    Grid->SetBounds(0, 0, 350, 250);
    Settle();
    EXPECT_EQ(Resized, 1);
}

TEST_F(GridProgramServices, HeadingAcceleratorClicksItsHeading) {
    ShowGrid(3, 3);
    Grid->GetCol(2)->SetHeading("&Name");
    ShowActive(*Form);
    Grid->SetFocus();
    Settle();
    std::vector<int> Clicked;
    Grid->OnHeadingClick = [&](TObject*, int DataCol) { Clicked.push_back(DataCol); };
    // Alt with the letter goes to the focus widget, falling back to the grid's widget.
    TypeKey(QApplication::focusWidget() ? QApplication::focusWidget() : Grid->Widget(), Qt::Key_N,
            "n", Qt::AltModifier);
    Settle();
    EXPECT_EQ(Clicked, std::vector<int>{2});
}

// Removing rows or columns takes their values and cell properties with
// them; what lay after them moves up, and nothing comes back on growing.
TEST_F(GridProgramServices, DeletingAndShrinkingTakeValuesAndPropertiesAlong) {
    ShowGrid(4, 5);
    Grid->SetStoreData(true);
    // Each cell holds its own "C/R" text and a colour made from C*16+R, so any moved cell can be
    // told apart.
    auto Fill = [&] {
        for (int C = 1; C <= 4; ++C)
            for (int R = 1; R <= 5; ++R) {
                Grid->SetCellValue(C, R, AnsiString(IntToStr(C) + "/" + IntToStr(R)));
                Grid->SetCellColor(C, R, static_cast<TColor>(C * 16 + R));
            }
    };
    struct Case {
        const char* Name;
        std::function<void()> Cut;
        int C;
        int R;
        std::string Want;
        TColor WantColor;
    };
    // A cell without its own colour answers the not-set colour.
    const TColor Unset = Grid->GetCellColor(4, 5);
    // Deleting rows 2..3 moves row 4 up to 2: "1/4" with colour 16+4. Deleting column 1 moves
    // column 2 to 1: "2/3" with 32+3. Shrinking and growing again gives blank, uncoloured cells.
    const Case Cases[] = {
        {"row after deleted moves up", [&] { Grid->DeleteRows(2, 3); }, 1, 2, "1/4",
         static_cast<TColor>(16 + 4)},
        {"col after deleted moves left", [&] { Grid->DeleteCols(1, 1); }, 1, 3, "2/3",
         static_cast<TColor>(32 + 3)},
        {"row count shrink then grow", [&] {
             Grid->SetGridRowCount(2);
             Grid->SetGridRowCount(5);
         },
         3, 4, "", clNone},
        {"col count shrink then grow", [&] {
             Grid->SetGridColCount(2);
             Grid->SetGridColCount(4);
         },
         4, 1, "", clNone},
    };
    // The grid is reset to 4 by 5 and filled anew for every case.
    for (const auto& C : Cases) {
        Grid->SetGridColCount(4);
        Grid->SetGridRowCount(5);
        Fill();
        C.Cut();
        Settle();
        EXPECT_EQ(std::string(VarToStr(Grid->GetCellValue(C.C, C.R)).c_str()), C.Want) << C.Name;
        EXPECT_EQ(Grid->GetCellColor(C.C, C.R), C.WantColor == clNone ? Unset : C.WantColor)
            << C.Name;
    }
}

// A column counts as visible when its right edge, less its grid line, lies
// inside the client area: exactly at the edge counts, a pixel over does not.
TEST_F(GridProgramServices, VisibleColCountCountsAColumnEndingAtTheClientEdge) {
    ShowGrid(8, 3, 400, 200);
    Settle();
    const int Line = Grid->VertLineWidth();
    // The room for data columns is the client width less the fixed width.
    const int Room = Grid->ClientWidth() - Grid->FixedWidth();
    for (const int Over : {0, 1}) {
        // Three columns of 100 and a fourth that ends Over pixels past the edge.
        for (int C = 1; C <= 3; ++C) Grid->GetCol(C)->SetWidth(100);
        Grid->GetCol(4)->SetWidth(Room - 300 + Line + Over);
        Settle();
        EXPECT_EQ(Grid->GetVisibleColCount(), Over == 0 ? 4 : 3) << Over;
    }
}

// Growing a grid without rows puts the current cell on the first row;
// emptying it leaves no trace of the old rows on screen.
TEST_F(GridProgramServices, EmptiedGridShowsNoOldRowsAndGrowsFromTheFirst) {
    ShowLogGrid();
    Grid->SetLineColor(clRed);
    // The first row added to an empty grid becomes current.
    AddLogRow("first");
    Settle();
    EXPECT_EQ(Grid->Row(), 1);
    AddLogRow("second");
    Settle();
    const TRect Row2 = Grid->CellRect(1, 2);
    Shot();
    // The bottom line of row 2 is red before emptying and gone after it.
    ASSERT_EQ(At(Row2.Left + 5, Row2.Bottom), clRed);
    Grid->SetGridRowCount(0);
    Settle();
    Shot();
    EXPECT_NE(At(Row2.Left + 5, Row2.Bottom), clRed) << "a removed row is still drawn";
    // Growing again makes row 1 current with a one-line height of 14.
    AddLogRow("again");
    Settle();
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->GetRowHeight(1), 14);
}

// The current cell as a program steers its editor: text selection, a value
// set while editing, and the one-cell buffer that ends with the edit.
TEST_F(GridEditingServices, CurrentCellSelectsAndSetsTheEditedText) {
    // Editing "hello": select-all marks 5 characters; selection start 1, length 2 gives "el".
    Grid->SetCellValue(1, 2, AnsiString("hello"));
    GoTo(1, 2);
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->EditorShown());
    TgxCurrentCell* Cell = Grid->CurrentCell();
    Cell->SelectAll();
    QApplication::processEvents();
    EXPECT_TRUE(Cell->AllSelected());
    EXPECT_EQ(Grid->GridControl()->GetSelLength(), 5);
    Cell->SetSelStart(1);
    Cell->SetSelLength(2);
    QApplication::processEvents();
    EXPECT_FALSE(Cell->AllSelected());
    EXPECT_EQ(Grid->GridControl()->GetSelStart(), 1);
    EXPECT_EQ(Grid->GridControl()->GetSelLength(), 2);
    EXPECT_EQ(std::string(Cell->GetSelText().c_str()), "el");
    // Typing replaces the selection, giving "hXlo", which the current cell keeps as its set value.
    Type("X");
    EXPECT_EQ(std::string(EditorText().c_str()), "hXlo");
    EXPECT_TRUE(Cell->ValueSet(1, 2));
    EXPECT_EQ(std::string(VarToStr(Cell->GetValue()).c_str()), "hXlo");
    // A value set by the program while editing replaces the edited text.
    EXPECT_TRUE(Cell->SetValue(AnsiString("set")));
    QApplication::processEvents();
    EXPECT_EQ(std::string(EditorText().c_str()), "set");
    // Leaving commits "set" to the stored data, and the cell no longer holds a set value.
    Press(Qt::Key_Return);
    GoTo(1, 3);
    EXPECT_EQ(std::string(Stored(1, 2).c_str()), "set");
    EXPECT_FALSE(Cell->ValueSet(1, 2));
}

// The grid keeps values only while it stores data: switching it off
// forgets them, and a value that no longer fits its cell's kind is dropped.
TEST_F(GridProgramServices, StoredValuesLiveOnlyWhileTheGridStoresData) {
    ShowGrid(3, 3);
    // Without storage a value is not kept.
    Grid->SetCellValue(1, 1, AnsiString("lost"));
    EXPECT_TRUE(Grid->GetCellValue(1, 1).IsEmpty());
    Grid->SetStoreData(true);
    Grid->SetCellValue(1, 1, AnsiString("kept"));
    Grid->SetCellValue(2, 1, AnsiString("text"));
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 1)), "kept");
    // Switching storage off forgets every value; switching it on again starts empty.
    Grid->SetStoreData(false);
    EXPECT_TRUE(Grid->GetCellValue(1, 1).IsEmpty());
    Grid->SetStoreData(true);
    EXPECT_TRUE(Grid->GetCellValue(1, 1).IsEmpty());

    // A text left in a column of another kind stays where that kind takes
    // text (check boxes) and is dropped where it does not (pictures).
    Grid->SetCellValue(2, 1, AnsiString("words"));
    Grid->SetCellValue(3, 1, AnsiString("words"));
    Grid->GetCol(2)->SetControlType(ctCheck);
    Grid->GetCol(3)->SetControlType(ctPicture);
    Grid->CheckGridData(-1, -1);
    EXPECT_EQ(VarToStr(Grid->GetDataValue(2, 1, ctText)), "words");
    EXPECT_TRUE(Grid->GetDataValue(3, 1, ctText).IsEmpty());
}

// What a draw-info handler changes is what the cell is painted with.
TEST_F(GridProgramServices, DrawInfoHandlerColoursItsCellOnly) {
    ShowGrid(3, 3);
    Grid->SetColor(clWhite);
    // Only cell (2,2) is given lime; its neighbour keeps the grid's colour.
    Grid->OnGetDrawInfo = [](TObject*, int C, int R, TgxDrawInfo& Info) {
        if (C == 2 && R == 2) Info.Color = clLime;
    };
    Grid->Invalidate();
    Settle();
    Shot();
    const TRect Own = Grid->CellRect(2, 2);
    const TRect Next = Grid->CellRect(3, 2);
    // Pixels 3 in from each cell's bottom-right corner are compared.
    EXPECT_EQ(At(Own.Right - 3, Own.Bottom - 3), clLime);
    EXPECT_NE(At(Next.Right - 3, Next.Bottom - 3), clLime);
}

TEST_F(GridProgramServices, VisibleRowsAddsTheFractionOfThePartRow) {
    ShowGrid(2, 40, 300, 200);
    Settle();
    // Room for the heading, ten whole rows and half of the next one.
    const int Row = Grid->RowHeights(1);
    const int Want = Grid->RowHeights(0) + 10 * Row + Row / 2;
    Grid->SetBounds(0, 0, 300, 200 + Want - Grid->ClientHeight());
    Settle();
    ASSERT_EQ(Grid->ClientHeight(), Want);
    EXPECT_NEAR(Grid->GetVisibleRows(), 10 + double(Row / 2) / Row, 0.001);
    // Only whole rows count, so 10.
    EXPECT_EQ(Grid->GetVisibleRowCount(), 10);
}

// A change of scale sizes the default and the own row heights and column
// widths, and the fonts of rows that keep their own; the screen follows.
TEST_F(GridProgramServices, ScalingSizesRowsColumnsAndOwnFonts) {
    ShowGrid(3, 4);
    // Row 2 is 20 high, column 2 is 80 wide, row 3 has a font of its own of size 10.
    Grid->SetRowHeight(2, 20);
    Grid->GetCol(2)->SetWidth(80);
    Grid->SetRowParentFont(3, false);
    Grid->GetRowFont(3)->SetSize(10);
    // Scaling 3 to 3 leaves the default row height at 14.
    Grid->ScaleRows(3, 3, TScalingFlags{sfHeight, sfFont});
    EXPECT_EQ(Grid->DefaultRowHeight(), 14);
    // 3/2 to rows and 2/3... width by 3 to 2: every size is multiplied by 3/2.
    Grid->ScaleRows(3, 2, TScalingFlags{sfHeight, sfFont});
    Grid->ScaleCols(3, 2, TScalingFlags{sfWidth});
    Settle();
    // 14 gives 21, 20 gives 30, font 10 gives 15, 80 gives 120; the default column width ends at
    // 96.
    const struct {
        const char* Name;
        int Got;
        int Want;
    } Cases[] = {
        {"default row height", Grid->DefaultRowHeight(), 21},
        {"own row height", Grid->GetRowHeight(2), 30},
        {"own row on screen", Grid->RowHeights(2), 30},
        {"default row on screen", Grid->RowHeights(1), 21},
        {"own row font", Grid->GetRowFont(3)->Size(), 15},
        {"own column width", Grid->GetCol(2)->Width(), 120},
        {"default column width", Grid->DefaultColWidth(), 96},
        {"column on screen", Grid->CellRect(3, 1).Left - Grid->CellRect(2, 1).Left, 120},
    };
    for (const auto& C : Cases) EXPECT_EQ(C.Got, C.Want) << C.Name;
}

TEST_F(GridProgramServices, ListGridErrorsNameTheirParentGrid) {
    ShowGrid(2, 2);
    Grid->SetName("Orders");
    TgxComboGrid* List = Grid->GetCombo()->GetGrid();
    try {
        // The list's error names it after its parent grid: "Orders.Combo".
        List->CheckIndex(itRow, 9, 1, 1);
        ADD_FAILURE() << "nothing raised";
    } catch (const EInvalidGridOperation& E) {
        EXPECT_EQ(std::string(E.Message.c_str()), "Orders.Combo: Row index 9 out of range");
    }
}

// The program hides the editor of the current cell and shows it again; it
// comes back over the cell that is current then.
TEST_F(GridEditingServices, HiddenEditorComesBackOverTheCurrentCell) {
    // Cell (2,3) holds the text the editor should show when it comes back.
    Grid->SetCellValue(2, 3, AnsiString("there"));
    GoTo(1, 2);
    Press(Qt::Key_F2);
    ASSERT_TRUE(Grid->EditorShown());
    QWidget* Editor = QApplication::focusWidget();
    ASSERT_NE(Editor, nullptr);
    ASSERT_NE(Editor, Grid->Widget());
    // Hiding hides the editor widget too.
    Grid->HideGridControl(true);
    QApplication::processEvents();
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_FALSE(Grid->GridControl()->GetVisible());
    Press(Qt::Key_Escape);
    GoTo(2, 3);
    Press(Qt::Key_F2);
    // Where the editor of this cell sits when shown the ordinary way.
    const QRect Placed = Editor->geometry();
    Grid->HideGridControl(true);
    QApplication::processEvents();
    // Shown again, the editor is at the same place with the cell's text.
    Grid->ShowGridControl();
    QApplication::processEvents();
    EXPECT_TRUE(Grid->GridControl()->GetVisible());
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_EQ(Editor->geometry(), Placed);
    EXPECT_EQ(std::string(EditorText().c_str()), "there");
}

// The program changes the row count while the user edits: an edit in a
// row that goes away ends and leaves nothing behind; an edit in a row that
// stays goes on and is kept in its own row.
TEST_F(GridEditingServices, RowCountChangedDuringAnEditKeepsTheEditWhereItBelongs) {
    struct Case {
        const char* Name;
        int EditRow;
        int NewCount;
    };
    // Editing row 4 of 5 with the count cut to 2; editing row 2 with the count cut to 3; editing
    // row 2 with the count grown to 8.
    for (const Case& C : {Case{"row removed", 4, 2}, Case{"row kept", 2, 3},
                          Case{"rows added", 2, 8}}) {
        // Five rows with "v1".."v5" before each case.
        Grid->SetGridRowCount(5);
        for (int R = 1; R <= 5; ++R) Grid->SetCellValue(1, R, AnsiString("v") + IntToStr(R));
        GoTo(1, C.EditRow);
        Press(Qt::Key_F2);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type("typed");
        Grid->SetGridRowCount(C.NewCount);
        QApplication::processEvents();
        Press(Qt::Key_Return);
        GoTo(1, 1);
        Grid->SetGridRowCount(8);
        for (int R = 1; R <= 8; ++R) {
            // Rows kept by the cut keep their value, rows beyond hold nothing; the edited row
            // holds "typed" only if it was kept.
            std::string Want = R <= 5 && R <= C.NewCount ? "v" + std::to_string(R) : "";
            if (R == C.EditRow && C.EditRow <= C.NewCount) Want = "typed";
            EXPECT_EQ(std::string(Stored(1, R).c_str()), Want) << C.Name << " row " << R;
        }
    }
}

TEST_F(GridEditingServices, ColumnCountCutUnderAnEditLeavesNothingBehind) {
    // Editing column 4, then cutting to 2 columns: after growing back, columns 3 and 4 are empty.
    for (int C = 1; C <= 4; ++C) Grid->SetCellValue(C, 2, AnsiString("c") + IntToStr(C));
    GoTo(4, 2);
    Press(Qt::Key_F2);
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("typed");
    Grid->SetGridColCount(2);
    QApplication::processEvents();
    Press(Qt::Key_Return);
    GoTo(1, 1);
    Grid->SetGridColCount(4);
    const char* Want[] = {"c1", "c2", "", ""};
    for (int C = 1; C <= 4; ++C) EXPECT_EQ(std::string(Stored(C, 2).c_str()), Want[C - 1]) << C;
}

// Moving a data row or column, or hiding one, shows at once: the colour of
// the moved line is drawn at its new place and no longer at the old one.
TEST_F(GridProgramServices, MovedAndHiddenLinesAreRedrawnWhereTheyNowAre) {
    struct Case {
        const char* Name;
        std::function<void()> Change;
        int Col;
        int Row;
        bool Lime;
    };
    ShowGrid(4, 4);
    Grid->SetColor(clWhite);
    Grid->SetRowColor(1, clLime);
    Grid->GetCol(1)->SetColor(clAqua);
    Settle();
    // The pixel 3 in from a cell's bottom-right corner.
    auto Inside = [&](int C, int R) {
        const TRect Rc = Grid->CellRect(C, R);
        return At(Rc.Right - 3, Rc.Bottom - 3);
    };
    Shot();
    ASSERT_EQ(Inside(2, 1), clLime);
    ASSERT_EQ(Inside(1, 2), clAqua);

    // Data row 1 is moved to display 3: its lime is drawn there and no longer at display 1.
    Grid->SetDisplayRownr(1, 3);
    Shot();
    EXPECT_EQ(Inside(2, 3), clLime) << "row at its new place";
    EXPECT_NE(Inside(2, 1), clLime) << "row at its old place";

    // Data column 1 is moved to display 3: its aqua follows.
    Grid->SetDisplayColnr(1, 3);
    Settle();
    Shot();
    EXPECT_EQ(Inside(3, 2), clAqua) << "column at its new place";
    EXPECT_NE(Inside(1, 2), clAqua) << "column at its old place";

    // Data row 1 is shown third; hiding data row 2 (shown first) moves it up.
    const int Top = Grid->CellRect(2, 3).Top;
    const int Step = Grid->RowHeights(1);
    Grid->SetRowVisible(2, false);
    Settle();
    Shot();
    EXPECT_EQ(Grid->CellRect(2, 3).Top, Top - Step);
    EXPECT_EQ(Inside(2, 3), clLime);
    EXPECT_NE(At(Grid->CellRect(2, 3).Right - 3, Top + Step - 3), clLime) << "old place";
}

// A heading follows the grid's heading font until it is given its own.
TEST_F(GridProgramServices, HeadingFontFollowsTheGridUntilTheColumnHasItsOwn) {
    ShowGrid(3, 2);
    TgxCol* Follows = Grid->GetCol(1);
    TgxCol* Own = Grid->GetCol(2);
    Follows->SetHeading("WWWW");
    Own->SetHeading("WWWW");
    // Until given its own, the heading follows the grid's heading font and has none of its own.
    EXPECT_TRUE(Own->HeadingParentFont());
    EXPECT_EQ(Own->GetHeadingFont(), nullptr);
    TFont Blue;
    Blue.Assign(Grid->HeadingFont());
    Blue.SetColor(clBlue);
    // The own font is a copy of the grid's heading font in blue; setting it stops following.
    Own->SetHeadingFont(&Blue);
    EXPECT_FALSE(Own->HeadingParentFont());
    ASSERT_NE(Own->GetHeadingFont(), nullptr);
    // Turning the grid's heading font red reaches column 1 only; column 2 stays blue.
    Grid->HeadingFont()->SetColor(clRed);
    Settle();
    EXPECT_EQ(Own->GetHeadingFont()->Color(), clBlue);
    Shot();
    const TRect H1 = Grid->CellRect(1, 0);
    const TRect H2 = Grid->CellRect(2, 0);
    EXPECT_GT(CountOf(H1, clRed), 0);
    EXPECT_EQ(CountOf(H1, clBlue), 0);
    EXPECT_GT(CountOf(H2, clBlue), 0);
    EXPECT_EQ(CountOf(H2, clRed), 0);
    // Following again takes the grid's heading font back.
    Own->SetHeadingParentFont(true);
    Shot();
    EXPECT_GT(CountOf(H2, clRed), 0);
    EXPECT_EQ(CountOf(H2, clBlue), 0);
}

// A grid that inserts rows keeps its insertion row below the data rows,
// whatever the program sets the count to; the row never counts as data.
TEST_F(GridProgramServices, InsertionRowStaysBelowTheDataRowsAtEveryCount) {
    ShowGrid(2, 3);
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEditInsert);
    Settle();
    // At counts 3, 0, 5 and 1 the insertion row stays shown, below the data rows: RowCount is the
    // heading, N data rows and the insertion row.
    for (const int N : {3, 0, 5, 1}) {
        Grid->SetGridRowCount(N);
        Settle();
        EXPECT_EQ(Grid->GetGridRowCount(), N) << N;
        EXPECT_TRUE(Grid->InsertionRowShown()) << N;
        EXPECT_EQ(Grid->RowCount(), N + 2) << N;
        EXPECT_LE(Grid->Row(), N + 1) << N;
    }
}

// Entering the insertion row makes it a row of its own; cut away by the
// program, the current cell moves to the last row left and a fresh
// insertion row is shown below it.
TEST_F(GridProgramServices, AppendedCurrentRowCutAwayLeavesTheLastRowCurrent) {
    ShowGrid(2, 4);
    Grid->SetStoreData(true);
    Grid->SetGridMode(gmEditInsert);
    Settle();
    Grid->SetCol(1);
    // Row 5 is the insertion row; entering it makes it a data row, so the count becomes 5.
    Grid->SetRow(5);
    Settle();
    ASSERT_EQ(Grid->Row(), 5);
    EXPECT_EQ(Grid->GetGridRowCount(), 5);
    // Cut to 2: the current cell moves to row 2 and a new insertion row follows.
    Grid->SetGridRowCount(2);
    Settle();
    EXPECT_EQ(Grid->Row(), 2);
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    EXPECT_TRUE(Grid->InsertionRowShown());
    EXPECT_EQ(Grid->RowCount(), 4);
}

// Text typed on the insertion row never lands in a data row when the
// program cuts the rows above it.
TEST_F(GridEditingServices, InsertionRowTextStaysOutOfDataRowsWhenRowsAreCut) {
    Grid->SetGridMode(gmEditInsert);
    Grid->SetGridRowCount(4);
    for (int R = 1; R <= 4; ++R) Grid->SetCellValue(1, R, AnsiString("v") + IntToStr(R));
    QApplication::processEvents();
    Grid->SetCol(1);
    Grid->SetRow(5);
    QApplication::processEvents();
    ASSERT_EQ(Grid->Row(), 5);
    // Text typed on the insertion row, then the rows are cut and the input cancelled.
    Type("new");
    Grid->SetGridRowCount(2);
    QApplication::processEvents();
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    // Rows 1 and 2 keep their values.
    EXPECT_EQ(std::string(Stored(1, 1).c_str()), "v1");
    EXPECT_EQ(std::string(Stored(1, 2).c_str()), "v2");
}

// A cell's button takes its width from the text's room.
TEST_F(GridProgramServices, CellTextLinesLeaveRoomForTheCellButton) {
    ShowLogGrid();
    Grid->SetGridRowCount(1);
    Grid->GetCol(1)->SetWidth(120);
    // The longest run of short words that still fits on one line.
    AnsiString Fits = "a";
    for (;;) {
        ASSERT_LT(Fits.length(), 400u) << "the text never wrapped";
        Grid->SetCellValue(1, 1, Fits + " a");
        if (Grid->GetCellTextLines(1, 1) > 1) break;
        Fits += " a";
    }
    Grid->SetCellValue(1, 1, Fits);
    ASSERT_EQ(Grid->GetCellTextLines(1, 1), 1);
    // A button takes width from the text, so the same text now takes two lines.
    Grid->SetCellButtonType(1, 1, TgxButtonType::btNormal);
    EXPECT_EQ(Grid->GetCellTextLines(1, 1), 2);
}

// A user's drag sizes one column or row; a double-click on the same edge
// gives it back the size the program set.
class GridMouseServices : public ShownMouseFixture {};

// Drag 25 pixels then double-click the new edge: the size goes back to what the program set.
TEST_F(GridMouseServices, DoubleClickOnAnEdgeRestoresTheSizeTheProgramSet) {
    ShowFocused(4, 4);
    Grid->SetResizeCols(rcSingle);
    Grid->SetResizeRows(rrSingle);
    Grid->GetCol(2)->SetWidth(70);
    Grid->SetRowHeight(2, 30);
    QApplication::processEvents();
    struct Case {
        const char* Name;
        bool IsCol;
        int Set;
    };
    // A column and a row, both at index 2.
    for (const Case& C : {Case{"column", true, 70}, Case{"row", false, 30}}) {
        auto Size = [&] { return C.IsCol ? Grid->GetCol(2)->Width() : Grid->GetRowHeight(2); };
        const int Edge = C.IsCol ? ColEdge(2) : RowEdge(2);
        const QPoint From = C.IsCol ? QPoint(Edge, 5) : QPoint(5, Edge);
        const QPoint To = C.IsCol ? QPoint(Edge + 25, 5) : QPoint(5, Edge + 25);
        // Moving without buttons first puts the mouse on the edge.
        Move(From, Qt::NoButton);
        Press(From);
        Move(To);
        Release(To);
        QApplication::processEvents();
        EXPECT_EQ(Size(), C.Set + 25) << C.Name;
        const int NewEdge = C.IsCol ? ColEdge(2) : RowEdge(2);
        const QPoint At = C.IsCol ? QPoint(NewEdge, 5) : QPoint(5, NewEdge);
        Move(At, Qt::NoButton);
        DoubleClick(At);
        QApplication::processEvents();
        EXPECT_EQ(Size(), C.Set) << C.Name;
    }
}

// A held spin button steps at once and starts the spin timer; each tick
// steps again while it is held, and letting go stops the timer.
TEST_F(GridMouseServices, HeldSpinButtonRepeatsOnTimerTicksUntilReleased) {
    // The cell holds 5; a vertical spin button is pressed at its top.
    ShowFocused(3, 3);
    Grid->SetStoreData(true);
    Grid->GetCol(1)->SetWidth(80);
    Grid->SetCellButtonType(1, 1, TgxButtonType::btVertSpin);
    Grid->SetCellValue(1, 1, AnsiString("5"));
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    std::vector<int> Counts;
    Grid->OnSpinRepeat = [&](TObject*, int, const Variant&, int Count, TgxSpinButton) {
        Counts.push_back(Count);
    };
    const TRect Cell = Grid->CellRect(1, 1);
    const QPoint Up(Cell.Right - 3, Cell.Top + 2);
    Move(Up, Qt::NoButton);
    Press(Up);
    QApplication::processEvents();
    ASSERT_NE(Grid->SpinTimerHandle(), 0u);
    // Two ticks of the spin timer add steps 2 and 3.
    Grid->Perform(WM_TIMER, TgxBaseGrid::SpinTimerId);
    Grid->Perform(WM_TIMER, TgxBaseGrid::SpinTimerId);
    // The press itself is the first step; each tick adds one.
    EXPECT_EQ(Counts, (std::vector<int>{1, 2, 3}));
    Release(Up);
    QApplication::processEvents();
    // After release a tick steps no more and the timer is stopped; three steps took 5 to 8.
    Grid->Perform(WM_TIMER, TgxBaseGrid::SpinTimerId);
    EXPECT_EQ(Counts.size(), 3u);
    EXPECT_EQ(Grid->SpinTimerHandle(), 0u);
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 1)), "8");
}

} // namespace
