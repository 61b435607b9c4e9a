// Taking over another grid's state, whole or by groups, and setting groups
// and single properties back to their defaults, seen through the grid's own
// calls.
#include "grid/foundation/CellStore.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/GxGrid.h"
#include "grid/model/Rows.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include "grid/model/PropDefaults.h"
#include "platform/rtl/FloatFormat.h"
#include "ShownGridFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include <tuple>
#include <set>
#include "grid/model/CellProps.h"
#include "grid/model/InplaceControl.h"
#include "platform/gui/Graphics.h"

namespace {

using namespace grid;

// A published grid that records the moves it reports.
class TTransferLogGrid : public TgxGrid {
public:
    using TgxGrid::TgxGrid;
    // Logs the target position and count before calling the base, so the log follows the order in
    // which the grid reports moves, and OnColMoved handlers set by other tests still run.
    void DoColMoved(int ToDisplayCol, int Count, bool ByUser) override {
        ColMoves.emplace_back(ToDisplayCol, Count);
        TgxGrid::DoColMoved(ToDisplayCol, Count, ByUser);
    }
    // Rows are logged the same way as columns: (display row moved to, count), then the base
    // handling runs.
    void DoRowMoved(int ToDisplayRow, int Count, bool ByUser) override {
        RowMoves.emplace_back(ToDisplayRow, Count);
        TgxGrid::DoRowMoved(ToDisplayRow, Count, ByUser);
    }
    // Only the kind of selection is logged. ByUser is passed on but not kept, because these tests
    // count announcements per kind.
    void DoSelectChanged(TgxSelectType SelectType, bool ByUser) override {
        SelectChanges.push_back(SelectType);
        TgxGrid::DoSelectChanged(SelectType, ByUser);
    }
    // Pairs of (display position the move went to, number of columns moved), kept in report order
    // so a whole vector can be compared with an expected sequence.
    std::vector<std::pair<int, int>> ColMoves;
    std::vector<std::pair<int, int>> RowMoves;
    // One entry per announced selection change. Tests clear this before the step they measure, so
    // earlier selections made during setup are not counted.
    std::vector<TgxSelectType> SelectChanges;
};

// Builds two unparented, named grids. Tests that loop over cases call SetUp again, which replaces
// both unique_ptrs and so destroys the previous pair before the next case starts.
class StateTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application has to exist before any grid, because each grid is backed by a
        // widget.
        EnsureQtApplication();
        // No owner is given, so the unique_ptr alone decides how long the grid lives.
        Source = std::make_unique<TTransferLogGrid>(nullptr);
        // The names differ so tests can check that a copy leaves the target's own Name alone.
        Source->SetName("Source");
        Target = std::make_unique<TTransferLogGrid>(nullptr);
        Target->SetName("Target");
    }
    // Lists the data column shown at each display position, from 1 to the column count. For
    // example, {1, 3, 4, 2, 5} means data column 2 is shown fourth.
    static std::vector<int> DisplayOrder(TgxBaseGrid& G) {
        std::vector<int> R;
        for (int D = 1; D <= G.GetGridColCount(); ++D)
            R.push_back(G.GetDataCol(D));
        return R;
    }
    std::unique_ptr<TTransferLogGrid> Source;
    std::unique_ptr<TTransferLogGrid> Target;
};

// ---- Assign and the design-mode answer --------------------------------------------

TEST_F(StateTransfer, AssignTakesOverTheSourcesDesignModeAnswerUnlessAlreadyDesigning) {
    // Each case gives the two design-mode settings before Assign and the target's expected answer
    // afterwards.
    struct Case {
        bool SourceDesign, TargetDesign, Expected;
    };
    // The expected value is true whenever either grid is in design mode. A target already
    // designing stays so, and any other target takes the source's answer.
    for (const Case C : {Case{true, false, true}, Case{false, false, false},
                         Case{false, true, true}, Case{true, true, true}}) {
        // Assign changes the target, so every case starts again from two fresh grids.
        SetUp();
        Source->SetInDesignMode(C.SourceDesign);
        Target->SetInDesignMode(C.TargetDesign);
        Target->Assign(Source.get());
        EXPECT_EQ(Target->GetInDesignMode(), C.Expected)
            << C.SourceDesign << " " << C.TargetDesign;
    }
}

// Moving one column reshuffles three positions. The target must end with the same order and a
// one-column report for each column that changed place.
TEST_F(StateTransfer, AssignOfAMovedColumnCopiesTheOrderAndReportsEachShiftedColumn) {
    Source->SetGridColCount(5);
    Target->SetGridColCount(5);
    // Moving data column 2 to display 4 slides data columns 3 and 4 left by one, which gives the
    // order 1, 3, 4, 2, 5.
    Source->GetCol(2)->SetDisplayCol(4);
    // The source's order is checked first, so a failure further down points at Assign and not at
    // SetDisplayCol.
    ASSERT_EQ(DisplayOrder(*Source), (std::vector<int>{1, 3, 4, 2, 5}));
    Target->Assign(Source.get());
    EXPECT_EQ(DisplayOrder(*Target), (std::vector<int>{1, 3, 4, 2, 5}));
    // Data columns 2, 3 and 4 now stand at 4, 2 and 3: each reported once.
    EXPECT_EQ(Target->ColMoves,
              (std::vector<std::pair<int, int>>{{4, 1}, {2, 1}, {3, 1}}));
    // Each column object's own DisplayCol has to agree with the grid's data-to-display map after
    // the copy. The two records are kept apart and must not drift.
    for (int D = 1; D <= 5; ++D)
        EXPECT_EQ(Target->GetCol(Target->GetDataCol(D))->DisplayCol(), D);
}

TEST_F(StateTransfer, AssignOfAMovedRowCopiesTheOrderAndReportsEachShiftedRow) {
    Source->SetGridRowCount(5);
    Target->SetGridRowCount(5);
    // Data row 2 goes to display 4, so data rows 3 and 4 each move up one place. That makes three
    // shifted rows.
    Source->ChangeDisplayRow(2, 4);
    ASSERT_EQ(Source->GetDataRow(4), 2);
    Target->Assign(Source.get());
    for (int D = 1; D <= 5; ++D)
        EXPECT_EQ(Target->GetDataRow(D), Source->GetDataRow(D)) << D;
    // Only the number of row reports is checked here. Their order is checked in the
    // StateTransferTest version of this case.
    EXPECT_EQ(Target->RowMoves.size(), 3u);
}

// ---- the grid level ----------------------------------------------------------------

TEST_F(StateTransfer, AssignPropertiesSkipsTheListedAndTheFixedNamesInAnyCase) {
    // Each of these source settings is either excluded below or expected to come through, so both
    // halves of AssignProperties are covered.
    Source->SetLineColor(clRed);
    Source->SetEditColor(clBlue);
    Source->SetSkipReadOnly(true);
    Source->SetDefaultColWidth(40);
    Source->SetDefaultRowHeight(30);
    // The source bounds differ from the target's, so a copied position would show up in the Left,
    // Top, Width and Height checks.
    Source->SetBounds(5, 6, 321, 123);
    Source->Constraints()->SetMaxWidth(900);
    Target->SetBounds(1, 2, 200, 100);
    // The exclusion list mixes upper, lower and camel case, and names a whole sub-object
    // (Constraints). The checks below show that names match whatever their case.
    Target->AssignProperties(Source.get(), "LINECOLOR;defaultRowHeight;Constraints");
    // The expected colour is taken from a new base grid, not from a constant, so the check holds
    // whatever the default line colour is.
    EXPECT_EQ(Target->LineColor(), TgxBaseGrid(nullptr).LineColor());
    EXPECT_EQ(Target->EditColor(), clBlue);
    EXPECT_TRUE(Target->SkipReadOnly());
    EXPECT_EQ(Target->DefaultColWidth(), 40);
    // The default row height was excluded, so the source's 30 must not have arrived.
    EXPECT_NE(Target->DefaultRowHeight(), 30);
    EXPECT_EQ(Target->Constraints()->MaxWidth(), 0);
    // Bounds and Name were not in the exclusion list, yet they keep the target's values. Placement
    // and identity are left out of the grid-level copy in any case.
    EXPECT_EQ(Target->Left(), 1);
    EXPECT_EQ(Target->Top(), 2);
    EXPECT_EQ(Target->Width(), 200);
    EXPECT_EQ(Target->Height(), 100);
    EXPECT_EQ(Target->Name(), "Target");

    // The source is hidden before the second copy, to show that visibility is not taken over
    // either.
    Source->SetVisible(false);
    // With an empty list nothing is excluded, so the line colour, row height and constraints
    // skipped the first time now arrive.
    Target->AssignProperties(Source.get(), "");
    EXPECT_TRUE(Target->Visible());
    EXPECT_EQ(Target->LineColor(), clRed);
    EXPECT_EQ(Target->DefaultRowHeight(), 30);
    EXPECT_EQ(Target->Constraints()->MaxWidth(), 900);
    // The width is still the target's own 200 even when nothing is excluded.
    EXPECT_EQ(Target->Width(), 200);
}

// Each group carries its own counts and default sizes. pkGrid carries none of them, pkCols brings
// the column count and width, pkRows the row count and height, and pkCells only grows both counts.
TEST_F(StateTransfer, EachGroupCopiesOnlyTheCountsAndDefaultSizesItOwns) {
    struct Case {
        TgxPropKinds Kinds;
        int Cols, Rows, ColWidth, RowHeight;
    };
    // Source: 7 x 9, default sizes 40 and 30; target: 4 x 4, 64 and 14...
    for (const Case C : {Case{{pkGrid}, 3, 5, 64, 20},
                         Case{{pkGrid, pkCols}, 7, 5, 40, 20},
                         Case{{pkRows}, 3, 9, 64, 30},
                         Case{{pkCols}, 7, 5, 40, 20},
                         Case{{pkCells}, 7, 9, 64, 20}}) {
        // The copy changes the target, so every case starts from fresh grids.
        SetUp();
        Source->SetGridColCount(7);
        Source->SetGridRowCount(9);
        Source->SetDefaultColWidth(40);
        Source->SetDefaultRowHeight(30);
        // The target starts at 3 x 5 with row height 20, so every count or size the source sends
        // can be told apart from what the target had.
        Target->SetGridColCount(3);
        Target->SetGridRowCount(5);
        Target->SetDefaultRowHeight(20);
        // The third argument decides whether values are copied. False keeps this table about
        // structure alone.
        Target->AssignPropKinds(Source.get(), C.Kinds, false);
        // Tracing the pkCells case: the counts become max(3, 7) = 7 and max(5, 9) = 9, while the
        // default sizes stay 64 and 20 because pkCells carries none.
        EXPECT_EQ(Target->GetGridColCount(), C.Cols);
        EXPECT_EQ(Target->GetGridRowCount(), C.Rows);
        EXPECT_EQ(Target->DefaultColWidth(), C.ColWidth);
        EXPECT_EQ(Target->DefaultRowHeight(), C.RowHeight);
    }
}

// pkCells only makes room for the source's cells. A 2 x 2 source must leave a 6 x 8 target at 6 x
// 8.
TEST_F(StateTransfer, CellsGroupNeverShrinksTheCounts) {
    Source->SetGridColCount(2);
    Source->SetGridRowCount(2);
    Target->SetGridColCount(6);
    Target->SetGridRowCount(8);
    Target->AssignPropKinds(Source.get(), {pkCells}, false);
    EXPECT_EQ(Target->GetGridColCount(), 6);
    EXPECT_EQ(Target->GetGridRowCount(), 8);
}

// ---- columns and rows --------------------------------------------------------------

TEST_F(StateTransfer, ColumnsTakeTheSourcesLookAndHiddenColumnsAreZeroWide) {
    // The target has four columns, so column 3 exists when its hidden state arrives.
    Source->SetGridColCount(4);
    Target->SetGridColCount(4);
    Source->GetCol(2)->SetColor(clYellow);
    Source->GetCol(3)->SetVisible(false);
    Target->AssignPropKinds(Source.get(), {pkCols}, false);
    EXPECT_EQ(Target->GetCol(2)->Color(), clYellow);
    EXPECT_FALSE(Target->GetCol(3)->Visible());
    // ColWidths is indexed by display position, so the data number goes through GetDisplayCol. A
    // hidden column is laid out with width 0.
    EXPECT_EQ(Target->ColWidths(Target->GetDisplayCol(3)), 0);
    // A visible column's laid-out width must equal its column object's Width, so the copied column
    // and the grid's size table agree.
    EXPECT_EQ(Target->ColWidths(Target->GetDisplayCol(2)), Target->GetCol(2)->Width());
}

// The row group replaces the target's row objects with the source's. A row that has no object in
// the source loses any object it had.
TEST_F(StateTransfer, RowObjectsFollowTheSourceAndDefaultRowsLoseTheirObjects) {
    Source->SetGridRowCount(5);
    Target->SetGridRowCount(5);
    // A row colour creates a row object, which is what the source copy carries for rows 2 and 4.
    Source->SetRowColor(2, clGreen);
    Source->SetRowVisible(4, false);
    // Target row 3 gets an object of its own. The source has none there, so the copy has to remove
    // it.
    Target->SetRowColor(3, clRed);
    ASSERT_NE(Target->GetRow(3), nullptr);
    Target->AssignPropKinds(Source.get(), {pkRows}, false);
    EXPECT_EQ(Target->GetRowColor(2), clGreen);
    EXPECT_EQ(Target->GetRowColor(3), clNone);
    EXPECT_EQ(Target->GetRow(3), nullptr);
    // Row 1 had no object on either side, and the copy must not create one.
    EXPECT_EQ(Target->GetRow(1), nullptr);
    EXPECT_FALSE(Target->GetRowVisible(4));
    // The hidden row is laid out with height 0 at its display position.
    EXPECT_EQ(Target->RowHeights(Target->GetDisplayRow(4)), 0);
    EXPECT_EQ(Source->GetRow(3), nullptr) << "copying leaves the source as it was";
}

// The target's changed flags are replaced by the source's at run time. A target in design mode
// keeps its own.
TEST_F(StateTransfer, ChangedRowsAreCopiedOutsideDesignModeOnly) {
    for (const bool Design : {false, true}) {
        SetUp();
        Source->SetGridRowCount(6);
        Target->SetGridRowCount(6);
        Source->SetRowChanged(2, true);
        Source->SetRowChanged(5, true);
        // Target row 3 is flagged so the two outcomes differ: row 3 alone in design mode, rows 2
        // and 5 otherwise.
        Target->SetRowChanged(3, true);
        // Design mode is switched on after the flags are set, because the target's own flags have
        // to exist before the copy is asked to skip them.
        Target->SetInDesignMode(Design);
        Target->AssignChangedRows(Source.get());
        for (int R = 1; R <= 6; ++R)
            EXPECT_EQ(Target->GetRowChanged(R), Design ? R == 3 : (R == 2 || R == 5))
                << Design << " row " << R;
    }
}

// ---- cells and values: by data number, or by display position in design mode -------

TEST_F(StateTransfer, CellPropertiesAndValuesGoByDataNumberOrByDisplayPositionInDesignMode) {
    // At run time cell settings go to the same data address. In design mode they go to the display
    // position the source shows.
    for (const bool Design : {false, true}) {
        SetUp();
        Source->SetGridColCount(4);
        Source->SetGridRowCount(4);
        Target->SetGridColCount(4);
        Target->SetGridRowCount(4);
        // Values are only kept when StoreData is on, so the source turns it on before setting one.
        Source->SetStoreData(true);
        Source->SetCellColor(2, 3, clAqua);
        Source->SetCellValue(2, 3, Variant(AnsiString("two-three")));
        Source->GetCol(2)->SetDisplayCol(4); // data column 2 shows at 4
        Source->ChangeDisplayRow(3, 1);      // data row 3 shows at 1
        Target->SetInDesignMode(Design);
        // True here asks for values as well as cell properties, so the value and the colour are
        // checked together.
        Target->AssignPropKinds(Source.get(), {pkCells}, true);
        // At run time the cell is data (2, 3). In design mode it is where the source shows that
        // cell: column display 4, row display 1.
        const int C = Design ? 4 : 2;
        const int R = Design ? 1 : 3;
        EXPECT_EQ(Target->GetCellColor(C, R), clAqua) << Design;
        EXPECT_EQ(Target->GetCellValue(C, R).AsString(), "two-three") << Design;
        // In design mode the data address must stay empty, which shows the cell went to one place
        // only.
        if (Design) {
            EXPECT_EQ(Target->GetCellColor(2, 3), clNone);
            EXPECT_TRUE(Target->GetCellValue(2, 3).AsString().empty());
        }
    }
}

// When values are not copied, the target keeps its own. A value left in a cell that has become a
// picture cell is removed, whichever group made the cell a picture.
TEST_F(StateTransfer, WithoutDataTheKeptValuesAreCheckedAgainstTheNewCellTypes) {
    struct Case {
        TgxPropKind Kind;
        void (*MakePicture)(TgxBaseGrid&); // makes cell (2, 1) a picture cell
    };
    // There are three routes to a picture cell at (2, 1): the column, the row, and the cell
    // itself. Each is taken over through its own group.
    for (const Case C :
         {Case{pkCols, [](TgxBaseGrid& G) { G.GetCol(2)->SetControlType(ctPicture); }},
          Case{pkRows, [](TgxBaseGrid& G) { G.SetRowControlType(1, ctPicture); }},
          Case{pkCells, [](TgxBaseGrid& G) { G.SetCellControlType(2, 1, ctPicture); }}}) {
        SetUp();
        Source->SetGridColCount(3);
        Target->SetGridColCount(3);
        // Only the target stores data, and the copy below passes false, so the values checked
        // afterwards are the target's own kept ones.
        Target->SetStoreData(true);
        Target->SetCellValue(1, 2, Variant(AnsiString("keep")));
        Target->SetCellValue(2, 1, Variant(AnsiString("drop")));
        C.MakePicture(*Source);
        Target->AssignPropKinds(Source.get(), {C.Kind}, false);
        // StoreData is not switched off by a structural copy, even though the source does not
        // store data.
        EXPECT_TRUE(Target->StoreData());
        // Cell (1, 2) is not a picture cell in any case, so its text stays. Cell (2, 1) became
        // one, so its text is gone.
        EXPECT_EQ(Target->GetCellValue(1, 2).AsString(), "keep");
        EXPECT_TRUE(Target->GetCellValue(2, 1).AsString().empty())
            << static_cast<int>(C.Kind);
    }
}

// AssignGridData takes the source's StoreData setting. A source that does not store data leaves
// the target with no store, and its values are gone with it.
TEST_F(StateTransfer, GridDataFollowsTheSourcesStoreDataSwitch) {
    Target->SetStoreData(true);
    Target->SetCellValue(1, 1, Variant(AnsiString("x")));
    Target->AssignGridData(Source.get());
    EXPECT_FALSE(Target->StoreData());
    EXPECT_EQ(Target->DataStore(), nullptr);
}

// CopyData keeps the target's counts and stores nothing beyond them. From a 5 x 6 source into 3 x
// 4, rows stop at 4 and each row at column 3.
TEST_F(StateTransfer, CopyDataDropsStoredRowsAndColumnsBeyondTheTargetsCounts) {
    Source->SetGridColCount(5);
    Source->SetGridRowCount(6);
    Source->SetStoreData(true);
    // Every source cell gets a value, so the highest stored row and column show exactly where the
    // copy cut off.
    for (int C = 1; C <= 5; ++C)
        for (int R = 1; R <= 6; ++R)
            Source->SetCellValue(C, R, Variant(AnsiString("v")));
    Target->SetGridColCount(3);
    Target->SetGridRowCount(4);
    Target->SetStoreData(true);
    Target->CopyData(Source.get());
    EXPECT_EQ(Target->GetCellValue(3, 4).AsString(), "v");
    // MaxRowSet and MaxColValueSet read the store itself, so the checks see trimmed storage and
    // not only cells that happen to be hidden by the counts.
    EXPECT_EQ(Target->DataStore()->MaxRowSet(), 4);
    for (int R = 1; R <= 4; ++R)
        EXPECT_EQ(Target->DataStore()->MaxColValueSet(R), 3) << R;
    EXPECT_EQ(Target->GetGridColCount(), 3);
    EXPECT_EQ(Target->GetGridRowCount(), 4);
}

// Copying a grid's data onto itself has to leave every value where it was.
TEST_F(StateTransfer, CopyDataFromItselfKeepsEveryValue) {
    Target->SetStoreData(true);
    Target->SetCellValue(2, 2, Variant(AnsiString("mine")));
    Target->CopyData(Target.get());
    EXPECT_EQ(Target->GetCellValue(2, 2).AsString(), "mine");
}

// ---- selections and the grid status ------------------------------------------------

TEST_F(StateTransfer, SelectionsAreCopiedByKindAndTheStatusFollows) {
    // Each selection kind is taken through its own group. A design-mode target takes none of them.
    struct Case {
        TgxPropKinds Kinds;
        bool Design;
        TgxGridStatus Status;
    };
    // With source columns 2 and 3 selected: pkCols brings them and the grColSelect status, pkRows
    // brings nothing, and a design-mode target takes nothing.
    for (const Case C : {Case{{pkCols}, false, grColSelect}, Case{{pkRows}, false, grNormal},
                         Case{{pkCols}, true, grNormal}}) {
        SetUp();
        Source->SelectCols(2, 3, true);
        // The source's status is checked first, so a failure below is down to AssignSelections.
        ASSERT_EQ(Source->GridStatus(), grColSelect);
        Target->SetInDesignMode(C.Design);
        Target->AssignSelections(Source.get(), C.Kinds);
        EXPECT_EQ(Target->GridStatus(), C.Status);
        // Two columns are expected exactly when the status is grColSelect, since the source
        // selected columns 2 and 3.
        EXPECT_EQ(Target->ColSelection().Count(), C.Status == grColSelect ? 2 : 0);
    }
    // The row and cell cases run after the loop, each on fresh grids, because their sources select
    // something else.
    SetUp();
    Source->SelectRows(1, 2, true);
    Target->AssignSelections(Source.get(), {pkRows});
    EXPECT_EQ(Target->GridStatus(), grRowSelect);
    EXPECT_TRUE(Target->GetRowSelected(2));
    SetUp();
    Source->SelectCells(1, 1, 2, 2);
    Target->AssignSelections(Source.get(), {pkCells});
    EXPECT_EQ(Target->GridStatus(), grCellSelect);
    // The cell range comes across unchanged, corners included.
    EXPECT_EQ(Target->SelectedRange(), Source->SelectedRange());
}

// In design mode the column and row settings go to the same display position. The target's own
// order does not change, and no move is reported.
TEST_F(StateTransfer, ColumnsAndRowsInDesignModeTakeTheSourceAtTheSameDisplayPosition) {
    Source->SetGridColCount(4);
    Source->SetGridRowCount(4);
    Target->SetGridColCount(4);
    Target->SetGridRowCount(4);
    Source->GetCol(2)->SetColor(clYellow);
    Source->GetCol(2)->SetDisplayCol(4);
    Source->SetRowColor(1, clLime);
    // Data row 1 is moved to display 3, so its lime colour appears at display 3 in the source.
    Source->ChangeDisplayRow(1, 3);
    Target->SetInDesignMode(true);
    Target->AssignPropKinds(Source.get(), {pkCols, pkRows}, false);
    // Data column 2 is shown at position 4 in the source, so its yellow lands on target data
    // column 4. Target column 2 stays uncoloured.
    EXPECT_EQ(Target->GetCol(4)->Color(), clYellow);
    EXPECT_EQ(Target->GetCol(2)->Color(), clNone);
    EXPECT_EQ(Target->GetRowColor(3), clLime);
    EXPECT_EQ(Target->GetRowColor(1), clNone);
    // The target's order is still 1 to 4 in both directions, which matches the empty move logs
    // below.
    EXPECT_EQ(DisplayOrder(*Target), (std::vector<int>{1, 2, 3, 4}));
    for (int D = 1; D <= 4; ++D)
        EXPECT_EQ(Target->GetDataRow(D), D);
    EXPECT_TRUE(Target->ColMoves.empty());
    EXPECT_TRUE(Target->RowMoves.empty());
}

// Copying single groups between grids with different counts must not reach past either grid's
// columns or rows, and must leave the target's counts as they were.
TEST_F(StateTransfer, SingleGroupCopiesBetweenGridsOfOtherCountsStayInsideBothGrids) {
    Source->SetGridColCount(6);
    Source->SetGridRowCount(7);
    Source->GetCol(6)->SetColor(clRed);
    Source->SetRowColor(7, clRed);
    Source->SetRowColor(2, clGreen);
    Target->SetGridColCount(3);
    Target->SetGridRowCount(3);
    // The column copy is allowed to raise EInvalidGridOperation when the counts differ. It is
    // caught so the checks below still run.
    try {
        Target->AssignColProperties(Source.get());
    } catch (const EInvalidGridOperation&) {
    }
    // Rows 1 to 3 are taken from a 7-row source, so row 2's green arrives and row 7 is ignored.
    Target->AssignRowProperties(Source.get());
    EXPECT_EQ(Target->GetGridColCount(), 3);
    EXPECT_EQ(Target->GetGridRowCount(), 3);
    EXPECT_EQ(Target->GetRowColor(2), clGreen);
    // Fast assignment is off again afterwards, even after a raised column copy.
    EXPECT_FALSE(Target->GetFastAssign());
}

// The current cell is at (5, 6). After taking over a 2 x 3 grid it has to lie inside 1..2 by 1..3.
// The exact cell is not fixed.
TEST_F(StateTransfer, TakingOverASmallerGridKeepsTheCurrentCellInside) {
    Target->SetGridColCount(6);
    Target->SetGridRowCount(6);
    Target->SetCurrentCell(5, 6);
    Source->SetGridColCount(2);
    Source->SetGridRowCount(3);
    Target->AssignPropKinds(Source.get(), {pkCols, pkRows}, false);
    EXPECT_LE(Target->Col(), 2);
    EXPECT_LE(Target->Row(), 3);
    EXPECT_GE(Target->Col(), 1);
    EXPECT_GE(Target->Row(), 1);
    // Fast assignment is off once the copy has ended.
    EXPECT_FALSE(Target->GetFastAssign());
}

// CheckGridStatus decides the status from the selections in this order: a selected column, then a
// selected row, then a cell range, then normal.
TEST_F(StateTransfer, CheckGridStatusReadsTheSelections) {
    struct Case {
        bool Col, Row;
        TRect Range;
        TgxGridStatus Status;
    };
    // The first case has both a column and a row selected, and the status is grColSelect. That
    // shows columns are checked before rows.
    for (const Case C : {Case{true, true, TRect{1, 1, 2, 2}, grColSelect},
                         Case{false, true, TRect{1, 1, 2, 2}, grRowSelect},
                         Case{false, false, TRect{1, 1, 2, 2}, grCellSelect},
                         Case{false, false, TRect(), grNormal}}) {
        SetUp();
        Source->SelectCells(C.Range.Left, C.Range.Top, C.Range.Right, C.Range.Bottom);
        // An empty TRect stands for no cell range, so the source's selection is cleared entirely.
        if (C.Range == TRect())
            Source->ResetSelection();
        // The cell range is copied first, so the last two cases differ only by whether a range
        // exists.
        Target->AssignSelections(Source.get(), {pkCells});
        // The selection lists are sized to 5 before indexes 2 and 3 are set.
        Target->ColSelection().SetSize(5);
        Target->RowSelection().SetSize(5);
        Target->ColSelection().SetSelected(2, C.Col);
        Target->RowSelection().SetSelected(3, C.Row);
        // CheckGridStatus is called directly, so the status shows what it reads from the
        // selections that were set by hand.
        Target->CheckGridStatus();
        EXPECT_EQ(Target->GridStatus(), C.Status) << C.Col << C.Row;
    }
}

// Only the source's rows are selected. Copying all three kinds must announce one row change and no
// column change.
TEST_F(StateTransfer, EachSelectionKindThatChangesIsAnnouncedOnce) {
    Source->SelectRows(2, 3, true);
    Target->AssignSelections(Source.get(), {pkCols, pkRows, pkCells});
    EXPECT_EQ(std::count(Target->SelectChanges.begin(), Target->SelectChanges.end(),
                         stRowSelect),
              1);
    EXPECT_EQ(std::count(Target->SelectChanges.begin(), Target->SelectChanges.end(),
                         stColSelect),
              0);
    // The log is cleared, so only the second copy's announcements are counted.
    Target->SelectChanges.clear();
    // The same rows are copied again. Nothing differs, so nothing should be announced.
    Target->AssignSelections(Source.get(), {pkRows});
    EXPECT_TRUE(Target->SelectChanges.empty()) << "nothing changed the second time";
}

// Resetting the column group sets the column colour back. Name, bounds, the store switch and
// stored values are left alone.
TEST_F(StateTransfer, ResettingOneGroupLeavesTheValuesAndTheGridsPlace) {
    Target->SetBounds(3, 4, 250, 150);
    Target->SetStoreData(true);
    Target->SetCellValue(1, 1, Variant(AnsiString("kept")));
    Target->GetCol(1)->SetColor(clRed);
    Target->ResetPropKinds({pkCols});
    EXPECT_EQ(Target->GetCol(1)->Color(), clNone);
    EXPECT_EQ(Target->Name(), "Target");
    EXPECT_EQ(Target->Width(), 250);
    EXPECT_EQ(Target->Left(), 3);
    EXPECT_TRUE(Target->StoreData());
    EXPECT_EQ(Target->GetCellValue(1, 1).AsString(), "kept");
}

// Clearing the cell selection through a reset announces one cell-selection change and leaves an
// empty range.
TEST_F(StateTransfer, ResetCellSelectionIsAnnounced) {
    Target->SelectCells(1, 1, 2, 2);
    // SelectCells may announce changes itself, so the log is cleared before the reset.
    Target->SelectChanges.clear();
    Target->ResetCellProperties({prSelected});
    EXPECT_EQ(std::count(Target->SelectChanges.begin(), Target->SelectChanges.end(),
                         stCellSelect),
              1);
    EXPECT_EQ(Target->SelectedRange(), TRect());
}

// ---- resets ------------------------------------------------------------------------

TEST_F(StateTransfer, ResetPropKindsBringsBackTheDefaultsOfANewGrid) {
    // A grid built here with defaults only is the reference for what a reset should give back.
    const TgxGrid Fresh(nullptr);
    Target->SetGridColCount(7);
    Target->SetLineColor(clRed);
    Target->GetCol(2)->SetColor(clRed);
    Target->SetRowColor(2, clRed);
    Target->SetCellColor(1, 1, clRed);
    // Resetting the column, row and cell groups leaves the grid-level line colour red, while the
    // column, row and cell colours go.
    Target->ResetPropKinds({pkCols, pkRows, pkCells});
    EXPECT_EQ(Target->LineColor(), clRed);
    EXPECT_EQ(Target->GetCol(2)->Color(), clNone);
    // Row 2's object is removed once its colour is back to the default.
    EXPECT_EQ(Target->GetRow(2), nullptr);
    EXPECT_EQ(Target->GetCellColor(1, 1), clNone);
    // The grid-level reset restores the line colour, and the column count becomes a new grid's
    // again.
    Target->ResetPropKinds({pkGrid});
    EXPECT_EQ(Target->LineColor(), Fresh.LineColor());
    EXPECT_EQ(Target->GetGridColCount(), Fresh.GetGridColCount());
}

// With rcAll, resetting widths gives every column the same width, 64 here, whatever 90 or 30 it
// had before. Colours are reset in the same call.
TEST_F(StateTransfer, ResettingColumnWidthsWithUniformResizingGivesEveryColumnOneWidth) {
    Target->SetGridColCount(4);
    Target->GetCol(2)->SetWidth(90);
    Target->GetCol(3)->SetWidth(30);
    Target->GetCol(3)->SetColor(clRed);
    Target->SetResizeCols(rcAll);
    Target->ResetColProperties({prWidth, prColor});
    for (int C = 1; C <= 4; ++C) {
        EXPECT_EQ(Target->GetCol(C)->Width(), 64) << C;
        // Both the column object and the laid-out width are checked, because they are kept apart.
        EXPECT_EQ(Target->ColWidths(C), 64) << C;
    }
    EXPECT_EQ(Target->GetCol(3)->Color(), clNone);
}

// With rrAll, resetting heights gives every row 14, whether it had 40 or 8 before.
TEST_F(StateTransfer, ResettingRowHeightsWithUniformResizingGivesEveryRowOneHeight) {
    Target->SetGridRowCount(4);
    Target->SetRowHeight(2, 40);
    Target->SetRowHeight(3, 8);
    Target->SetResizeRows(rrAll);
    Target->ResetRowProperties({prHeight});
    for (int R = 1; R <= 4; ++R) {
        EXPECT_EQ(Target->GetRowHeight(R), 14) << R;
        EXPECT_EQ(Target->RowHeights(R), 14) << R;
    }
}

// Resetting flags, order and selection together leaves plain rows: not changed, back in data
// order, unselected, and without row objects.
TEST_F(StateTransfer, ResetRowPropertiesClearsFlagsOrderAndSelectionOfRowsWithoutObjects) {
    Target->SetGridRowCount(5);
    Target->SetRowChanged(2, true);
    // Data row 1 goes to display 5, so the order is no longer the identity before the reset.
    Target->ChangeDisplayRow(1, 5);
    Target->SelectRows(3, 4, true);
    Target->ResetRowProperties({prChanged, prDisplayNumber, prSelected});
    for (int R = 1; R <= 5; ++R) {
        EXPECT_FALSE(Target->GetRowChanged(R)) << R;
        EXPECT_EQ(Target->GetDisplayRow(R), R) << R;
        EXPECT_FALSE(Target->GetRowSelected(R)) << R;
        EXPECT_EQ(Target->GetRow(R), nullptr) << R;
    }
}

// An empty property set keeps the column selection. Only prSelected clears it. Painting is on
// after both calls.
TEST_F(StateTransfer, ResetColPropertiesDeselectsColumnsOnlyWhenAsked) {
    Target->SelectCols(1, 2, true);
    Target->ResetColProperties({});
    EXPECT_EQ(Target->ColSelection().Count(), 2);
    EXPECT_TRUE(Target->PaintEnabled());
    Target->ResetColProperties({prSelected});
    EXPECT_EQ(Target->ColSelection().Count(), 0);
    EXPECT_TRUE(Target->PaintEnabled());
}

// Resetting the cell selection brings the status back to normal. The colour is reset in the same
// call.
TEST_F(StateTransfer, ResetCellPropertiesEndsACellSelection) {
    Target->SelectCells(1, 1, 2, 2);
    Target->SetCellColor(1, 1, clRed);
    ASSERT_EQ(Target->GridStatus(), grCellSelect);
    Target->ResetCellProperties({prSelected, prColor});
    EXPECT_EQ(Target->GridStatus(), grNormal);
    EXPECT_EQ(Target->GetCellColor(1, 1), clNone);
}


// A list grid takes properties by name but keeps its own row select mode and grid mode. It also
// takes no row selection.
TEST_F(StateTransfer, AListGridKeepsItsOwnRowSelectModeAndGridMode) {
    TgxComboGrid List(nullptr);
    ASSERT_TRUE(List.IsComboGrid());
    List.SetRowSelectMode(rsSingle);
    List.SetGridMode(gmListBox);
    // The source's modes differ from the list's, so a copy of either would show.
    Source->SetRowSelectMode(rsNone);
    Source->SetGridMode(gmBrowse);
    Source->SetLineColor(clRed);
    List.AssignProperties(Source.get(), "");
    EXPECT_EQ(List.RowSelectMode(), rsSingle);
    EXPECT_EQ(List.GridMode(), gmListBox);
    EXPECT_EQ(List.LineColor(), clRed);
    // The list gets four rows so that row 2 exists when the selection is offered.
    List.SetGridRowCount(4);
    Source->SelectRows(1, 2, true);
    // The count before the copy is kept, so the check does not depend on what a new list selects
    // by itself.
    const int Before = List.RowSelection().Count();
    List.AssignSelections(Source.get(), {pkRows});
    EXPECT_EQ(List.RowSelection().Count(), Before) << "a list keeps its own selection";
    EXPECT_FALSE(List.GetRowSelected(2));
    // An ordinary grid takes both modes from the same source.
    Target->AssignProperties(Source.get(), "");
    EXPECT_EQ(Target->RowSelectMode(), rsNone);
    EXPECT_EQ(Target->GridMode(), gmBrowse);
}

// A uniform reset uses the grid's own defaults, 50 and 22 here, and not a new grid's.
TEST_F(StateTransfer, UniformResetUsesTheGridsDefaultSizes) {
    Target->SetGridColCount(3);
    Target->SetGridRowCount(3);
    Target->SetDefaultColWidth(50);
    Target->SetDefaultRowHeight(22);
    Target->GetCol(2)->SetWidth(90);
    Target->SetRowHeight(2, 40);
    Target->SetResizeCols(rcAll);
    Target->SetResizeRows(rrAll);
    Target->ResetColProperties({prWidth});
    Target->ResetRowProperties({prHeight});
    for (int I = 1; I <= 3; ++I) {
        EXPECT_EQ(Target->ColWidths(I), 50) << I;
        EXPECT_EQ(Target->GetCol(I)->Width(), 50) << I;
        EXPECT_EQ(Target->RowHeights(I), 22) << I;
        EXPECT_EQ(Target->GetRowHeight(I), 22) << I;
    }
}

// With single resizing, a width reset gives the column its SetWidth value, 90, and not 33 from
// SetColWidths. A row whose only change was its colour loses its object.
TEST_F(StateTransfer, SingleResetGivesAColumnItsSetWidthAndDropsDefaultRowObjects) {
    Target->SetGridColCount(3);
    Target->SetGridRowCount(3);
    Target->GetCol(2)->SetWidth(90);
    Target->SetColWidths(2, 33); // as the user's sizing does
    // SetColWidths also updates the column object's Width, so 33 is what a reset has to undo.
    ASSERT_EQ(Target->GetCol(2)->Width(), 33);
    Target->SetResizeRows(rrSingle);
    Target->SetRowColor(1, clRed);
    Target->SetRowColor(2, clRed);
    // Row 2 keeps a non-default height, so its object has to stay after the colour reset.
    Target->SetRowHeight(2, 40);
    Target->ResetColProperties({prWidth});
    Target->ResetRowProperties({prColor});
    EXPECT_EQ(Target->GetCol(2)->Width(), 90);
    EXPECT_EQ(Target->ColWidths(2), 90);
    EXPECT_EQ(Target->GetRow(1), nullptr);
    ASSERT_NE(Target->GetRow(2), nullptr);
    EXPECT_EQ(Target->GetRowHeight(2), 40);
}

// In design mode the grid data goes to the source's display positions, and the target's own values
// are replaced.
TEST_F(StateTransfer, DesignModeValuesGrowTheStoreToTheSourcesDisplayPositions) {
    Source->SetGridColCount(6);
    Source->SetGridRowCount(6);
    Source->SetStoreData(true);
    Source->SetCellValue(1, 1, Variant(AnsiString("a")));
    Source->SetCellValue(2, 2, Variant(5));
    // Data row 1 goes to display 6 and data column 1 also goes to display 6, so data row 2 and
    // column 2 each move up to display 1.
    Source->ChangeDisplayRow(1, 6); // data row 1 shows last
    Source->GetCol(1)->SetDisplayCol(6);
    Target->SetGridColCount(6);
    Target->SetGridRowCount(6);
    Target->SetStoreData(true);
    Target->SetCellValue(3, 3, Variant(AnsiString("old")));
    Target->SetInDesignMode(true);
    Target->AssignGridData(Source.get());
    // Data cell (1, 1), holding "a", is shown at (6, 6) in the source, so it lands there.
    EXPECT_EQ(Target->GetCellValue(6, 6).AsString(), "a");
    EXPECT_EQ(Target->GetCellValue(1, 1).AsString(), "5") << "row 2 moved up, column 2 left";
    // The target's "old" value at (3, 3) does not survive taking over the data.
    EXPECT_TRUE(Target->GetCellValue(3, 3).AsString().empty());
}

// The changed flags are replaced by the source's. A flag on row 7, which is beyond the source's 3
// rows, is cleared.
TEST_F(StateTransfer, ChangedRowsTakeTheSourcesSize) {
    Source->SetGridRowCount(3);
    Source->SetRowChanged(3, true);
    Target->SetGridRowCount(8);
    Target->SetRowChanged(7, true);
    Target->AssignChangedRows(Source.get());
    EXPECT_TRUE(Target->GetRowChanged(3));
    EXPECT_FALSE(Target->GetRowChanged(7));
}


// Selections copied from a 6 x 6 grid stop at this 3 x 3 grid's columns and rows.
TEST_F(StateTransfer, SelectionsOfALargerGridStopAtThisGridsColumnsAndRows) {
    Source->SetGridColCount(6);
    Source->SetGridRowCount(6);
    Target->SetGridColCount(3);
    Target->SetGridRowCount(3);
    // Columns 5 and 6 do not exist in the target, so nothing is selected and the status stays
    // normal.
    Source->SelectCols(5, 6, true);
    Target->AssignSelections(Source.get(), {pkCols});
    EXPECT_EQ(Target->ColSelection().Count(), 0);
    EXPECT_LE(Target->ColSelection().GetSize(), 4);
    EXPECT_EQ(Target->GridStatus(), grNormal);
    // Rows 2 to 5 are selected in the source. Only 2 and 3 fit, which gives a count of 2 with row
    // 3 last.
    Source->SelectRows(2, 5, true);
    Target->AssignSelections(Source.get(), {pkRows});
    EXPECT_EQ(Target->RowSelection().Count(), 2);
    EXPECT_EQ(Target->RowSelection().Last(), 3);
    EXPECT_EQ(Target->NumberOfRowsSelected(1, 3), 2);
    EXPECT_EQ(Target->GridStatus(), grRowSelect);
}


// A copied hidden column is skipped by navigation. Copied heights are laid out, and the target's
// own height on row 3 gives way to the default.
TEST_F(StateTransfer, TakenHiddenColumnsAreSkippedAndTakenHeightsAreShown) {
    Source->SetGridColCount(4);
    Target->SetGridColCount(4);
    Source->SetGridRowCount(4);
    Target->SetGridRowCount(4);
    Source->GetCol(3)->SetVisible(false);
    Source->SetRowHeight(2, 30);
    Target->SetRowHeight(3, 40);
    Target->AssignPropKinds(Source.get(), {pkCols, pkRows}, false);
    EXPECT_EQ(Target->VisibleCols().VisibleCount(), 3);
    int Next = 0;
    // Moving on from column 2 lands on 4, because column 3 came across hidden.
    ASSERT_TRUE(Target->GetNextCol(2, false, false, Next));
    EXPECT_EQ(Next, 4) << "the hidden column is passed over";
    EXPECT_EQ(Target->RowHeights(2), 30);
    // Row 3's height of 40 was the target's own. The source has no object there, so the row is
    // back at the default and has no object.
    EXPECT_EQ(Target->RowHeights(3), Target->DefaultRowHeight());
    EXPECT_EQ(Target->GetRow(3), nullptr);
}

// The image list ids are carried with the grid data, next to the stored values.
TEST_F(StateTransfer, GridDataBringsTheImageListIdsAlong) {
    Source->SetStoreData(true);
    Source->ImageListIds()->Add("images-7");
    Source->SetCellValue(1, 1, Variant(AnsiString("v")));
    Target->AssignGridData(Source.get());
    ASSERT_TRUE(Target->StoreData());
    ASSERT_EQ(Target->ImageListIds()->Count(), 1);
    EXPECT_EQ(Target->ImageListIds()->Strings(0), "images-7");
    EXPECT_EQ(Target->GetCellValue(1, 1).AsString(), "v");
}


// Copying at grid level takes the counts and a copy of the font, but no event handlers.
TEST_F(StateTransfer, GridLevelCopyTakesFontsAsCopiesCountsByNameAndNoEvents) {
    Source->SetGridColCount(7);
    Source->SetGridRowCount(8);
    Source->Font()->SetColor(clRed);
    Source->Font()->SetStyle(TFontStyles{fsItalic});
    bool SourceClicked = false;
    // The handler is set only so the test can see that it is neither carried over nor called by
    // the copy.
    Source->OnClickCell = [&](TObject*, int, const Variant&, int, const Variant&, TgxClickPosition,
                              TgxClickPosition) {
        SourceClicked = true;
    };
    Target->AssignProperties(Source.get(), "");
    EXPECT_EQ(Target->GetGridColCount(), 7);
    EXPECT_EQ(Target->GetGridRowCount(), 8);
    // The target keeps its own font object, so the pointers differ while the settings match.
    EXPECT_NE(Target->Font(), Source->Font());
    EXPECT_EQ(Target->Font()->Color(), clRed);
    EXPECT_EQ(Target->Font()->Style(), TFontStyles{fsItalic});
    // Changing the source font afterwards must not reach the target, which shows its font was
    // copied and not shared.
    Source->Font()->SetColor(clBlue);
    EXPECT_EQ(Target->Font()->Color(), clRed) << "a copy, not a share";
    EXPECT_FALSE(Target->OnClickCell) << "events stay the grid's own";
    EXPECT_FALSE(SourceClicked);
}


// A shown target grid, to see that what it takes over reaches the screen.
class ShownStateTransfer : public StateTransfer {
protected:
    // The base SetUp runs first, then a shown form is built with a browse-mode grid that stores
    // data.
    void SetUp() override {
        StateTransfer::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        // The form owns the grid, so the raw pointer needs no delete. The form's destruction takes
        // the grid with it.
        Shown = new TgxGrid(Form.get());
        Shown->SetName("Shown");
        Shown->SetParent(Form.get());
        Shown->SetBounds(0, 0, 400, 300);
        Shown->SetGridMode(gmBrowse);
        Shown->SetStoreData(true);
        // The form is shown and events are processed before the first Shot, so a picture exists
        // before any test step.
        ShowActive(*Form);
        QApplication::processEvents();
        Shot();
    }
    // Only the form is reset. Source and Target stay with the base fixture's unique_ptrs.
    void TearDown() override { Form.reset(); }
    void Shot() {
        // Pending paint events run first, so the grab shows what the grid has already been told to
        // draw.
        QApplication::processEvents();
        Image = Shown->Widget()->grab().toImage();
    }
    // Pixels inside the cell at data column and row that pass Match, the
    // cell's frame left out.
    template <class TMatch> int Matching(int C, int R, TMatch Match) {
        // CellRect takes display positions, so the data column and row are converted first.
        const TRect Rect = Shown->CellRect(Shown->GetDisplayCol(C), Shown->GetDisplayRow(R));
        // O is the grid's client origin on screen, and G is the grid's top-left corner on screen.
        // O - G is the offset from the grabbed widget image to client coordinates.
        const TPoint O = Shown->ClientToScreen(Point(0, 0));
        const TPoint G = Form->ClientToScreen(Point(Shown->Left(), Shown->Top()));
        int N = 0;
        // A 2-pixel inset on each side leaves out the cell's lines and frame.
        for (int Y = Rect.Top + 2; Y < Rect.Bottom - 2; ++Y)
            for (int X = Rect.Left + 2; X < Rect.Right - 2; ++X)
                N += Match(Image.pixel(O.X - G.X + X, O.Y - G.Y + Y));
        return N;
    }
    int CountIn(int C, int R, TColor Color) {
        return Matching(C, R, [Color](QRgb P) {
            // The Qt pixel is packed with red in the low byte, green in the next and blue in the
            // third, then compared with the TColor.
            return static_cast<TColor>(qRed(P) | qGreen(P) << 8 | qBlue(P) << 16) == Color;
        });
    }
    int InkIn(int C, int R) {
        // Dark pixels, with gray below 100, count as ink from drawn text.
        return Matching(C, R, [](QRgb P) { return qGray(P) < 100; });
    }
    std::unique_ptr<TForm> Form;
    TgxGrid* Shown = nullptr;
    QImage Image;
};

// Shot only processes events and grabs, with no Invalidate. The colour showing and then going
// shows that copy and reset repaint by themselves.
TEST_F(ShownStateTransfer, WhatIsTakenOverOrResetIsPaintedWithoutAnotherCall) {
    Source->GetCol(3)->SetColor(clYellow);
    Shown->AssignPropKinds(Source.get(), {pkCols}, false);
    Shot();
    EXPECT_GT(CountIn(3, 2, clYellow), 0);
    Shown->ResetColProperties({prColor});
    Shot();
    EXPECT_EQ(CountIn(3, 2, clYellow), 0);

    Source->SetStoreData(true);
    Source->SetCellValue(2, 2, Variant(AnsiString("WWWW")));
    Shown->CopyData(Source.get());
    Shot();
    // Dark pixels inside cell (2, 2) show that the copied text was drawn.
    EXPECT_GT(InkIn(2, 2), 0);
}


// Taking over fewer rows brings a grid scrolled past them back up at the
// end of the copy; a top-left handler that raises there reaches the caller
// as any failure of the copy does, and the grid is out of fast assignment.
TEST_F(ShownStateTransfer, ATopLeftHandlerThatRaisesAtTheEndOfACopyReachesTheCaller) {
    // 200 rows and a top row of 150. The source's 5 rows force the grid to scroll back when the
    // copy ends.
    Shown->SetGridRowCount(200);
    Shown->SetTopRow(150);
    // The scroll is let settle before its position is checked.
    QApplication::processEvents();
    ASSERT_EQ(Shown->TopRow(), 150);
    Source->SetGridRowCount(5);
    int Moves = 0;
    // The handler counts its calls and then raises, so the test sees both that it ran and that the
    // error reached the caller.
    Shown->OnTopLeftChanged = [&](TObject*, int, int, int, int, bool) {
        ++Moves;
        throw Exception("top-left failed");
    };
    AnsiString Reported;
    try {
        Shown->AssignPropKinds(Source.get(), {pkRows}, false);
    } catch (const Exception& E) {
        Reported = E.Message;
    }
    // The handler is removed before the checks, so no later call raises again.
    Shown->OnTopLeftChanged = nullptr;
    EXPECT_EQ(Reported, "top-left failed");
    // The handler ran once: the top-left change at the end of the copy.
    EXPECT_EQ(Moves, 1);
    // The top row moved up from 150 even though the handler raised.
    EXPECT_LT(Shown->TopRow(), 150);
    // Fast assignment is off and painting is on after the failure, so the grid is not left
    // mid-copy.
    EXPECT_FALSE(Shown->GetFastAssign());
    EXPECT_TRUE(Shown->GetEnablePaint());
}

// Width and height resets under uniform sizing leave hidden columns and rows hidden and laid out
// at 0. Visible ones get the defaults.
TEST_F(StateTransfer, UniformResetsLeaveHiddenColumnsAndRowsHidden) {
    Target->SetGridColCount(4);
    Target->SetGridRowCount(4);
    Target->GetCol(3)->SetVisible(false);
    Target->SetRowVisible(2, false);
    Target->SetResizeCols(rcAll);
    Target->SetResizeRows(rrAll);
    Target->ResetColProperties({prWidth});
    Target->ResetRowProperties({prHeight});
    EXPECT_FALSE(Target->GetCol(3)->Visible());
    EXPECT_EQ(Target->ColWidths(3), 0);
    EXPECT_EQ(Target->ColWidths(2), Target->DefaultColWidth());
    EXPECT_FALSE(Target->GetRowVisible(2));
    EXPECT_EQ(Target->RowHeights(2), 0);
    EXPECT_EQ(Target->RowHeights(3), Target->DefaultRowHeight());
}


// After a grid-level reset the grid still takes its font from the form, and keeps its parent and
// visibility.
TEST_F(ShownStateTransfer, AResetGridStillFollowsTheFontOfItsForm) {
    Form->Font()->SetColor(clMaroon);
    Form->Font()->SetSize(14);
    // The preconditions show that the grid follows the form's font before the reset.
    ASSERT_TRUE(Shown->ParentFont());
    ASSERT_EQ(Shown->Font()->Color(), clMaroon);
    Shown->SetLineColor(clRed);
    Shown->ResetPropKinds({pkGrid});
    EXPECT_NE(Shown->LineColor(), clRed);
    EXPECT_TRUE(Shown->ParentFont());
    EXPECT_EQ(Shown->Font()->Color(), clMaroon);
    EXPECT_EQ(Shown->Font()->Size(), 14);
    EXPECT_EQ(Shown->Parent(), Form.get());
    EXPECT_TRUE(Shown->Visible());
}


// Sizes follow moved rows and columns to their new display positions, both at run time and in
// design mode.
TEST_F(StateTransfer, MovedRowsAndColumnsTakeTheirSizesToTheirNewPlaces) {
    for (const bool Design : {false, true}) {
        SetUp();
        Source->SetGridColCount(5);
        Source->SetGridRowCount(5);
        Target->SetGridColCount(5);
        Target->SetGridRowCount(5);
        Source->SetRowHeight(2, 30);
        // GetRow(2) exists because SetRowHeight created the object, and its display row is then
        // moved to 4.
        Source->GetRow(2)->SetDisplayRow(4);
        ASSERT_EQ(Source->RowHeights(4), 30);
        ASSERT_EQ(Source->GetDataRow(4), 2);
        Source->GetCol(2)->SetWidth(90);
        Source->GetCol(2)->SetDisplayCol(4);
        // The target's own height on row 5 has to be replaced so that it matches the source.
        Target->SetRowHeight(5, 44);
        Target->SetInDesignMode(Design);
        Target->AssignPropKinds(Source.get(), {pkCols, pkRows}, false);
        for (int D = 1; D <= 5; ++D) {
            // RowHeights and ColWidths are indexed by display position, so the target must match
            // the source position for position.
            EXPECT_EQ(Target->RowHeights(D), Source->RowHeights(D)) << Design << " row " << D;
            EXPECT_EQ(Target->ColWidths(D), Source->ColWidths(D)) << Design << " col " << D;
        }
    }
}

} // namespace

// One grid taking over the state of another, whole or by groups, and
// groups of properties set back to their defaults, on grids shown on forms.
using namespace grid;

namespace {

// The form owns the grids, so deleting the form in TearDown is enough. Source and Target sit side
// by side, each 5 x 6.
class StateTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 700, 500);
        Source = Make(0, 5, 6);
        Target = Make(330, 5, 6);
        Form->Show();
    }
    void TearDown() override { delete Form; }
    // Each grid made here stores data and is placed at the given left edge. The counts are set
    // last.
    TgxGrid* Make(int Left, int Cols, int Rows) {
        auto* G = new TgxGrid(Form);
        G->SetParent(Form);
        G->SetStoreData(true);
        G->SetBounds(Left, 0, 320, 300);
        G->SetGridColCount(Cols);
        G->SetGridRowCount(Rows);
        return G;
    }
    // Each cell gets the tag followed by column/row. For example, Fill(G, "s") puts "s3/4" at
    // column 3, row 4.
    void Fill(TgxGrid* G, const char* Tag) {
        for (int Row = 1; Row <= G->GetGridRowCount(); ++Row)
            for (int Col = 1; Col <= G->GetGridColCount(); ++Col)
                G->SetCellValue(Col, Row, AnsiString(Tag) + IntToStr(Col) + "/" + IntToStr(Row));
    }

    TForm* Form = nullptr;
    TgxGrid* Source = nullptr;
    TgxGrid* Target = nullptr;
};

// Assign reports each column whose display position changed, once each and as not done by the
// user.
TEST_F(StateTransferTest, AssignTakesTheDisplayOrderAndReportsEachMovedColumn) {
    Source->GetCol(2)->SetDisplayCol(4);
    ASSERT_EQ(Source->GetDisplayCol(2), 4);
    std::vector<std::pair<int, int>> Moves;
    bool AnyByUser = false;
    // ByUser from each report is OR-ed together, so a single user-flagged move would fail the
    // test.
    Target->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moves.push_back({To, Count});
        AnyByUser |= ByUser;
    };
    Target->Assign(Source);
    for (int Col = 1; Col <= 5; ++Col)
        EXPECT_EQ(Target->GetDisplayCol(Col), Source->GetDisplayCol(Col)) << Col;
    // Data column 2 goes to display 4, column 3 to 2, and column 4 to 3, in that order of report.
    const std::vector<std::pair<int, int>> Expected = {{4, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(Moves, Expected);
    EXPECT_FALSE(AnyByUser);
}

// Which counts and default sizes arrive depends on the groups copied. pkCells grows the counts to
// the source's but never shrinks them.
TEST_F(StateTransferTest, KindsDecideWhichCountsAndDefaultsFollow) {
    struct Case {
        TgxPropKinds Kinds;
        int Cols, Rows, ColWidth, RowHeight;
    };
    // W0 and H0 are a freshly made grid's default sizes, the values expected when a group does not
    // carry them.
    const int W0 = Target->DefaultColWidth(), H0 = Target->DefaultRowHeight();
    const Case Cases[] = {
        {{pkRows}, 5, 9, W0, 31},
        {{pkCols}, 3, 6, 91, H0},
        {{pkGrid}, 5, 6, W0, H0},
        {{pkGrid, pkCols, pkRows}, 3, 9, 91, 31},
        // Cells need room: the counts grow to the source's, never shrink.
        {{pkCells}, 5, 9, W0, H0},
    };
    for (const Case& C : Cases) {
        // The kinds' bits label each case in failure output.
        SCOPED_TRACE(static_cast<int>(C.Kinds.Bits()));
        // From is 3 x 9 with sizes 91 and 31, and To is 5 x 6. That way pkCols shrinks the
        // columns, pkRows grows the rows, and pkCells keeps 5 while growing to 9.
        TgxGrid* From = Make(0, 3, 9);
        From->SetDefaultColWidth(91);
        From->SetDefaultRowHeight(31);
        TgxGrid* To = Make(330, 5, 6);
        To->AssignPropKinds(From, C.Kinds, true);
        EXPECT_EQ(To->GetGridColCount(), C.Cols);
        EXPECT_EQ(To->GetGridRowCount(), C.Rows);
        EXPECT_EQ(To->DefaultColWidth(), C.ColWidth);
        EXPECT_EQ(To->DefaultRowHeight(), C.RowHeight);
        delete From;
        delete To;
    }
}

// CopyData keeps this grid's 5 x 6 counts and stores nothing from the 7 x 9 source beyond them.
TEST_F(StateTransferTest, CopyDataDropsValuesBeyondTheCounts) {
    TgxGrid* Big = Make(0, 7, 9);
    Fill(Big, "b");
    Fill(Target, "t");
    Target->CopyData(Big);
    for (int Row = 1; Row <= 6; ++Row)
        for (int Col = 1; Col <= 5; ++Col)
            EXPECT_EQ(VarToStr(Target->GetCellValue(Col, Row)),
                      VarToStr(Big->GetCellValue(Col, Row)));
    // The target is grown after the copy so the cells past the old counts can be read. They have
    // to be empty.
    Target->SetGridColCount(7);
    Target->SetGridRowCount(9);
    for (int Row = 1; Row <= 9; ++Row)
        for (int Col = 1; Col <= 7; ++Col)
            if (Row > 6 || Col > 5)
                EXPECT_TRUE(Target->GetCellValue(Col, Row).IsEmpty()) << Col << "/" << Row;

    Fill(Source, "s");
    // Copying a grid onto itself keeps its values.
    Source->CopyData(Source);
    EXPECT_EQ(VarToStr(Source->GetCellValue(3, 4)), AnsiString("s3/4"));
    delete Big;
}

// Assign brings a column or row selection, sets the matching status, and announces that one kind.
TEST_F(StateTransferTest, SelectionsFollowAndSetTheStatus) {
    struct Case {
        bool Cols;
        TgxGridStatus Status;
        TgxSelectType Kind;
    } const Cases[] = {{true, grColSelect, stColSelect}, {false, grRowSelect, stRowSelect}};
    for (const Case& C : Cases) {
        TgxGrid* From = Make(0, 5, 6);
        TgxGrid* To = Make(330, 5, 6);
        if (C.Cols)
            From->SelectCols(2, 3, true);
        else
            From->SelectRows(2, 3, true);
        std::vector<TgxSelectType> Changes;
        To->OnSelectChanged = [&](TObject*, TgxSelectType T, bool) { Changes.push_back(T); };
        To->Assign(From);
        EXPECT_EQ(To->GridStatus(), C.Status);
        for (int I = 1; I <= 5; ++I) {
            const bool Want = I == 2 || I == 3;
            if (C.Cols)
                EXPECT_EQ(To->GetCol(I)->GetSelected(), Want) << I;
            else
                EXPECT_EQ(To->GetRowSelected(I), Want) << I;
        }
        // Exactly one announcement is expected, for the kind that changed.
        EXPECT_EQ(Changes, std::vector<TgxSelectType>{C.Kind});
        delete From;
        delete To;
    }
}

// Columns and rows that arrive hidden are laid out at size 0. Visible ones keep the default width.
TEST_F(StateTransferTest, HiddenColumnsAndRowsAreLaidOutEmpty) {
    Source->GetCol(3)->SetVisible(false);
    Source->SetRowVisible(2, false);
    Target->Assign(Source);
    EXPECT_FALSE(Target->GetCol(3)->Visible());
    EXPECT_FALSE(Target->GetRowVisible(2));
    EXPECT_EQ(Target->ColWidths(Target->GetDisplayCol(3)), 0);
    EXPECT_EQ(Target->RowHeights(Target->GetDisplayRow(2)), 0);
    EXPECT_EQ(Target->ColWidths(Target->GetDisplayCol(2)), Target->DefaultColWidth());
    EXPECT_EQ(Target->GetVisibleColCount(), Source->GetVisibleColCount());
}

// The resets are layered: an empty set does nothing, one property resets only itself, a group
// resets only its own part, and ResetProperties resets one property in every part.
TEST_F(StateTransferTest, ResetGroupsAndPropertiesGoBackToDefaults) {
    Target->GetCol(2)->SetColor(clRed);
    Target->SetRowColor(3, clBlue);
    Target->SetCellColor(4, 4, clGreen);
    Target->SetRowChanged(5, true);

    // An empty set must leave the column colour as it was.
    Target->ResetColProperties({});
    EXPECT_EQ(Target->GetCol(2)->Color(), clRed);

    Target->ResetRowProperties({prChanged});
    EXPECT_FALSE(Target->GetRowChanged(5));
    EXPECT_EQ(Target->GetRowColor(3), clBlue);

    // Resetting the column group does not touch row or cell colours.
    Target->ResetPropKinds({pkCols});
    EXPECT_EQ(Target->GetCol(2)->Color(), clNone);
    EXPECT_EQ(Target->GetRowColor(3), clBlue);
    EXPECT_EQ(Target->GetCellColor(4, 4), clGreen);

    // ResetProperties clears the colour in rows and cells alike.
    Target->ResetProperties({prColor});
    EXPECT_EQ(Target->GetRowColor(3), clNone);
    EXPECT_EQ(Target->GetCellColor(4, 4), clNone);
    // The rows group was never reset: its count stays.
    EXPECT_EQ(Target->GetGridRowCount(), 6);
}

// In design mode Assign puts values and cell colours at the source's display positions.
TEST_F(StateTransferTest, DesignModeCopiesToTheSourcesDisplayPositions) {
    Fill(Source, "s");
    Source->SetCellColor(2, 1, clRed);
    // Data column 2 is shown fourth, so "s2/1" and red are expected at (4, 1). Column 1 stays in
    // place.
    Source->GetCol(2)->SetDisplayCol(4);
    Target->SetInDesignMode(true);
    Target->Assign(Source);
    EXPECT_EQ(VarToStr(Target->GetCellValue(4, 1)), AnsiString("s2/1"));
    EXPECT_EQ(Target->GetCellColor(4, 1), clRed);
    EXPECT_EQ(VarToStr(Target->GetCellValue(1, 1)), AnsiString("s1/1"));
}

// Assign copies the row order, widths, heights and changed flags, and drops target row objects the
// source does not have.
TEST_F(StateTransferTest, AssignTakesRowOrderColumnWidthsAndRowsWithoutObjects) {
    // Row 2 goes to display 4, so data rows 3 and 4 move up. That gives three reports: to 4, to 2
    // and to 3.
    Source->SetDisplayRownr(2, 4);
    ASSERT_EQ(Source->GetDisplayRow(2), 4);
    Source->GetCol(1)->SetWidth(121);
    Source->SetRowHeight(5, 37);
    Source->SetRowChanged(6, true);
    Target->SetRowColor(3, clBlue);
    std::vector<int> Moves;
    // Each row report has to move a single row.
    Target->OnRowMoved = [&](TObject*, int To, int Count, bool) {
        EXPECT_EQ(Count, 1);
        Moves.push_back(To);
    };
    Target->Assign(Source);
    for (int Row = 1; Row <= 6; ++Row)
        EXPECT_EQ(Target->GetDisplayRow(Row), Source->GetDisplayRow(Row)) << Row;
    EXPECT_EQ(Moves, (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(Target->ColWidths(Target->GetDisplayCol(1)), 121);
    EXPECT_EQ(Target->RowHeights(Target->GetDisplayRow(5)), 37);
    EXPECT_EQ(Target->GetRowColor(3), clNone);
    EXPECT_TRUE(Target->GetRowChanged(6));
    EXPECT_FALSE(Target->GetRowChanged(5));
}

// Copying the grid level keeps the target's name and bounds but takes the line colour and
// constraints. Listed names are skipped.
TEST_F(StateTransferTest, GridLevelCopySkipsPlaceNameAndListedProperties) {
    Source->SetName("SourceGrid");
    Target->SetName("TargetGrid");
    Source->SetLineColor(clFuchsia);
    Source->Constraints()->SetMinWidth(77);
    // The target's bounds are saved before the copy, for the comparison afterwards.
    const TRect Before = Target->BoundsRect();
    Target->AssignPropKinds(Source, {pkGrid}, true);
    EXPECT_EQ(Target->Name(), AnsiString("TargetGrid"));
    EXPECT_EQ(Target->BoundsRect(), Before);
    EXPECT_EQ(Target->LineColor(), clFuchsia);
    EXPECT_EQ(Target->Constraints()->MinWidth(), 77);

    TgxGrid* Other = Make(0, 5, 6);
    Other->AssignProperties(Source, "LineColor;Constraints");
    EXPECT_NE(Other->LineColor(), clFuchsia);
    EXPECT_NE(Other->Constraints()->MinWidth(), 77);
    delete Other;
}

// Assign replaces the selection state. A cell range arrives as grCellSelect, and a grid with no
// selection brings the status back to normal.
TEST_F(StateTransferTest, CellRangeFollowsAndPlainGridIsNormal) {
    Source->SelectCells(2, 2, 3, 4);
    Target->Assign(Source);
    EXPECT_EQ(Target->GridStatus(), grCellSelect);
    TgxGrid* Plain = Make(0, 5, 6);
    Target->Assign(Plain);
    EXPECT_EQ(Target->GridStatus(), grNormal);
    delete Plain;
}

TEST_F(StateTransferTest, DesignModeAnswerIsTakenOver) {
    Source->SetInDesignMode(true);
    ASSERT_FALSE(Target->GetInDesignMode());
    Target->Assign(Source);
    EXPECT_TRUE(Target->GetInDesignMode());
}

// Reset brings back a new grid's settings but keeps the store switch and stored values.
TEST_F(StateTransferTest, ResetTakesTheDefaultsOfANewGridAndKeepsTheValues) {
    Fill(Target, "t");
    Target->SetLineColor(clRed);
    Target->GetCol(2)->SetColor(clRed);
    Target->Reset();
    // The reference grid is built after the reset, so it holds defaults only.
    TgxGrid Fresh(nullptr);
    EXPECT_EQ(Target->LineColor(), Fresh.LineColor());
    EXPECT_EQ(Target->GetCol(2)->Color(), clNone);
    EXPECT_TRUE(Target->StoreData());
    EXPECT_EQ(VarToStr(Target->GetCellValue(2, 3)), AnsiString("t2/3"));
}

// Under rcAll, resetting a colour leaves widths alone. Resetting the width makes every column as
// wide as column 1. Rows behave the same under rrAll.
TEST_F(StateTransferTest, UniformResizingGivesEveryColumnAndRowOneSize) {
    Target->GetCol(2)->SetWidth(140);
    Target->GetCol(2)->SetColor(clRed);
    Target->SetResizeCols(TgxResizeCols::rcAll);
    Target->ResetColProperties({prColor});
    EXPECT_EQ(Target->GetCol(2)->Width(), 140);
    EXPECT_EQ(Target->GetCol(2)->Color(), clNone);
    Target->ResetColProperties({prWidth});
    for (int Col = 2; Col <= 5; ++Col)
        EXPECT_EQ(Target->ColWidths(Target->GetDisplayCol(Col)),
                  Target->ColWidths(Target->GetDisplayCol(1)))
            << Col;

    Target->SetRowHeight(3, 44);
    Target->SetResizeRows(TgxResizeRows::rrAll);
    Target->ResetRowProperties({prHeight});
    for (int Row = 2; Row <= 6; ++Row)
        EXPECT_EQ(Target->RowHeights(Target->GetDisplayRow(Row)),
                  Target->RowHeights(Target->GetDisplayRow(1)))
            << Row;
}

// Resetting prSelected ends whichever selection is active, whether cells, columns or rows, and the
// status returns to normal.
TEST_F(StateTransferTest, ResettingSelectedEndsEachKindOfSelection) {
    Target->SelectCells(2, 2, 3, 3);
    ASSERT_EQ(Target->GridStatus(), grCellSelect);
    Target->ResetCellProperties({prSelected});
    EXPECT_EQ(Target->GridStatus(), grNormal);
    Target->SelectCols(2, 3, true);
    Target->ResetColProperties({prSelected});
    EXPECT_FALSE(Target->GetCol(2)->GetSelected());
    EXPECT_EQ(Target->GridStatus(), grNormal);
    Target->SelectRows(2, 3, true);
    Target->ResetRowProperties({prSelected});
    EXPECT_FALSE(Target->GetRowSelected(2));
    EXPECT_EQ(Target->GridStatus(), grNormal);
}

// Values not copied must still fit the copied cell types. Column 2 becomes a picture column, so
// its values go and column 3's stay.
TEST_F(StateTransferTest, WithoutDataTheKeptValuesMustFitTheNewCellTypes) {
    Fill(Target, "t");
    Source->GetCol(2)->SetControlType(ctPicture);
    Target->AssignPropKinds(Source, {pkCols}, false);
    EXPECT_EQ(Target->GetCol(2)->ControlType(), ctPicture);
    for (int Row = 1; Row <= 6; ++Row) {
        EXPECT_TRUE(Target->GetCellValue(2, Row).IsEmpty()) << Row;
        EXPECT_EQ(VarToStr(Target->GetCellValue(3, Row)), "t3/" + IntToStr(Row));
    }
}

// The current cell moves inside a 2 x 3 source. After that, painting still produces an image and
// the copied values are there.
TEST_F(StateTransferTest, CurrentCellAndPaintingFollowASmallerSource) {
    Target->SetCurrentCell(5, 6);
    TgxGrid* Small = Make(0, 2, 3);
    Fill(Small, "m");
    Target->Assign(Small);
    EXPECT_LE(Target->Col(), 2);
    EXPECT_LE(Target->Row(), 3);
    EXPECT_GE(Target->Col(), 1);
    EXPECT_GE(Target->Row(), 1);
    Target->Invalidate();
    QApplication::processEvents();
    // Invalidating and processing events before the grab makes the grid paint at its new counts.
    EXPECT_FALSE(Target->Widget()->grab().isNull());
    EXPECT_EQ(VarToStr(Target->GetCellValue(2, 3)), AnsiString("m2/3"));
    delete Small;
}

// Resetting display numbers and changed flags brings plain rows back to data order with no flags.
TEST_F(StateTransferTest, ResetDisplayNumbersAndChangedFlagsOfPlainRows) {
    Target->SetDisplayRownr(2, 5);
    ASSERT_EQ(Target->GetDisplayRow(2), 5);
    Target->SetRowChanged(3, true);
    Target->ResetRowProperties({prDisplayNumber, prChanged});
    for (int Row = 1; Row <= 6; ++Row) {
        EXPECT_EQ(Target->GetDisplayRow(Row), Row);
        EXPECT_FALSE(Target->GetRowChanged(Row));
    }
}

// A list grid keeps its grid mode, row select mode and status even when every group is copied with
// values. An ordinary grid takes the source's modes.
TEST_F(StateTransferTest, ListGridKeepsItsModesAndSelections) {
    auto* List = new TgxComboGrid(Form);
    List->SetParent(Form);
    List->SetGridColCount(5);
    List->SetGridRowCount(6);
    const TgxGridMode Mode = List->GridMode();
    const TgxRowSelectMode Select = List->RowSelectMode();
    const TgxGridStatus Status = List->GridStatus();
    // The source is given modes that differ from the list's, so a copy of either would be seen.
    Source->SetGridMode(Mode == gmBrowse ? gmEdit : gmBrowse);
    Source->SetRowSelectMode(Select == rsMulti ? rsSingle : rsMulti);
    Source->SetLineColor(clFuchsia);
    Source->SelectCols(2, 2, true);
    List->AssignPropKinds(Source, AllPropKinds, true);
    EXPECT_EQ(List->GridMode(), Mode);
    EXPECT_EQ(List->RowSelectMode(), Select);
    EXPECT_EQ(List->LineColor(), clFuchsia);
    // The source's selected column 2 does not reach the list.
    EXPECT_FALSE(List->GetCol(2)->GetSelected());
    EXPECT_EQ(List->GridStatus(), Status);

    Target->AssignPropKinds(Source, {pkGrid}, true);
    EXPECT_EQ(Target->GridMode(), Source->GridMode());
    EXPECT_EQ(Target->RowSelectMode(), Source->RowSelectMode());
}

// A handler that raises part way through Assign passes the error on and leaves fast assignment
// off. A later Assign without the handler completes normally.
TEST_F(StateTransferTest, AnErrorOnTheWayLeavesTheGridPainting) {
    Source->GetCol(2)->SetDisplayCol(4);
    Target->OnColMoved = [](TObject*, int, int, bool) { throw Exception("handler failed"); };
    EXPECT_THROW(Target->Assign(Source), Exception);
    EXPECT_FALSE(Target->GetFastAssign());
    Target->OnColMoved = nullptr;
    // The line colour is changed, so the second Assign has something to copy back.
    Target->SetLineColor(clRed);
    EXPECT_NO_THROW(Target->Assign(Source));
    EXPECT_FALSE(Target->GetFastAssign());
}

// Selecting the same columns in both grids means Assign changes nothing and announces nothing. The
// status stays grColSelect.
TEST_F(StateTransferTest, AnUnchangedSelectionIsNotReported) {
    Source->SelectCols(2, 3, true);
    Target->SelectCols(2, 3, true);
    int Changes = 0;
    Target->OnSelectChanged = [&](TObject*, TgxSelectType, bool) { ++Changes; };
    Target->Assign(Source);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Target->GridStatus(), grColSelect);
}

// In design mode the values and colour of a moved row land on its display row.
TEST_F(StateTransferTest, DesignModeCopiesValuesOfMovedRowsToTheirDisplayRows) {
    Fill(Source, "s");
    // Data row 2 is shown at 5, so "s1/2" and red are expected at (1, 5).
    Source->SetDisplayRownr(2, 5);
    Source->SetCellColor(1, 2, clRed);
    Target->SetInDesignMode(true);
    Target->Assign(Source);
    EXPECT_EQ(VarToStr(Target->GetCellValue(1, 5)), AnsiString("s1/2"));
    EXPECT_EQ(Target->GetCellColor(1, 5), clRed);
    EXPECT_EQ(VarToStr(Target->GetCellValue(1, 1)), AnsiString("s1/1"));
}

// Assign takes the source's StoreData setting: the values come along when it is on, and the store
// goes when it is off.
TEST_F(StateTransferTest, AssignTakesTheSourcesStoreSetting) {
    Fill(Target, "t");
    TgxGrid* NoStore = Make(0, 5, 6);
    NoStore->SetStoreData(false);
    TgxGrid* Copy = Make(0, 5, 6);
    Copy->Assign(Target);
    EXPECT_TRUE(Copy->StoreData());
    EXPECT_EQ(VarToStr(Copy->GetCellValue(4, 5)), AnsiString("t4/5"));
    Target->Assign(NoStore);
    EXPECT_FALSE(Target->StoreData());
    delete NoStore;
    delete Copy;
}

// Excluded default sizes stay whatever the case of their names. A trailing semicolon and an
// unrelated name in the list do no harm.
TEST_F(StateTransferTest, ListedDefaultSizesStayWhateverTheirCase) {
    Source->SetDefaultColWidth(93);
    Source->SetDefaultRowHeight(29);
    struct Case {
        const char* Excluded;
        bool Width, Height;
    } const Cases[] = {
        {"", true, true}, {"defaultCOLwidth;", false, true}, {"DEFAULTROWHEIGHT;Tag", true, false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Excluded);
        TgxGrid* To = Make(330, 5, 6);
        // The new grid's own sizes are read first. They are what an excluded size must keep.
        const int W = To->DefaultColWidth(), H = To->DefaultRowHeight();
        To->AssignProperties(Source, C.Excluded);
        EXPECT_EQ(To->DefaultColWidth(), C.Width ? 93 : W);
        EXPECT_EQ(To->DefaultRowHeight(), C.Height ? 29 : H);
        delete To;
    }
}

// A row whose only change is reset loses its object. A row that still has a non-default height
// keeps it.
TEST_F(StateTransferTest, ARowBackAtItsDefaultsLosesItsObject) {
    Target->SetRowColor(3, clBlue);
    ASSERT_NE(Target->GetRow(3), nullptr);
    Target->ResetRowProperties({prColor});
    EXPECT_EQ(Target->GetRow(3), nullptr);
    Target->SetRowColor(4, clBlue);
    Target->SetRowHeight(4, 40);
    Target->ResetRowProperties({prColor});
    ASSERT_NE(Target->GetRow(4), nullptr);
    EXPECT_EQ(Target->GetRowHeight(4), 40);
}

// A design-mode target takes no selections, so the status stays normal.
TEST_F(StateTransferTest, DesignModeTakesNoSelections) {
    Source->SelectCols(2, 3, true);
    Target->SetInDesignMode(true);
    Target->Assign(Source);
    EXPECT_FALSE(Target->GetCol(2)->GetSelected());
    EXPECT_EQ(Target->GridStatus(), grNormal);
}

} // namespace

// Taking over another grid's state, whole or by groups, and setting groups
// and single properties back to their defaults.
using namespace grid;

namespace {

// Works on the base fixture's grid and form, with a 4 x 4 source placed below at y 310, so
// placement differences can be seen.
class GridTransfer : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(4, 4);
        Source = new TgxGrid(Form);
        Source->SetParent(Form);
        Source->SetBounds(0, 310, 400, 80);
        Source->SetGridColCount(4);
        Source->SetGridRowCount(4);
    }
    // Turns data storage on, then gives each cell a value of "c" + column + "r" + row. For
    // example, (2, 3) holds "c2r3".
    static void Fill(TgxBaseGrid& G, int Cols, int Rows) {
        G.SetStoreData(true);
        for (int C = 1; C <= Cols; ++C)
            for (int R = 1; R <= Rows; ++R)
                G.SetCellValue(C, R, Variant("c" + IntToStr(C) + "r" + IntToStr(R)));
    }
    TgxGrid* Source = nullptr;
};

// ChangeDisplayCol moves data column 2 to display 4. The reports are compared together with their
// ByUser flag.
TEST_F(GridTransfer, AssignTakesTheDisplayOrderAndReportsEachMovedColumn) {
    Source->ChangeDisplayCol(2, 4);
    ASSERT_EQ(Source->GetDisplayCol(2), 4);
    std::vector<std::tuple<int, int, bool>> Moves;
    Grid->OnColMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moves.emplace_back(To, Count, ByUser);
    };
    Grid->Assign(Source);
    for (int C = 1; C <= 4; ++C) EXPECT_EQ(Grid->GetDataCol(C), Source->GetDataCol(C)) << C;
    const std::vector<std::tuple<int, int, bool>> Want = {
        {4, 1, false}, {2, 1, false}, {3, 1, false}};
    EXPECT_EQ(Moves, Want);
}

// Assigning from an object that is not a grid raises and leaves values, settings, counts and
// painting as they were.
TEST_F(GridTransfer, AssignFromAnythingElseRaisesAndChangesNothing) {
    Fill(*Grid, 4, 4);
    Grid->SetSelectionColor(clRed);
    Grid->GetCol(2)->SetColor(clRed);
    // The row count is set to 7, so a partial copy from the 4-row source would show up.
    Grid->SetGridRowCount(7);
    // These checks run after each failed call to confirm that nothing changed.
    const auto Unchanged = [&] {
        EXPECT_EQ(Grid->SelectionColor(), clRed);
        EXPECT_EQ(Grid->GetCol(2)->Color(), clRed);
        EXPECT_EQ(Grid->GetGridColCount(), 4);
        EXPECT_EQ(Grid->GetGridRowCount(), 7);
        EXPECT_EQ(VarToStr(Grid->GetCellValue(2, 2)), AnsiString("c2r2"));
        EXPECT_TRUE(Grid->GetEnablePaint());
    };
    TFont Font;
    // A font is not a grid, and the conversion raises EConvertError.
    EXPECT_THROW(Grid->Assign(&Font), EConvertError);
    Unchanged();
    // Another of the grid's own kinds of object is no grid either.
    TgxCol Col(Source, 1);
    EXPECT_ANY_THROW(Grid->Assign(&Col));
    Unchanged();
    // A group that cannot be copied leaves no deferred painting behind.
    Source->SetGridColCount(6);
    EXPECT_THROW(Grid->AssignColProperties(Source), Exception);
    EXPECT_FALSE(Grid->GetFastAssign());
    EXPECT_TRUE(Grid->GetEnablePaint());
}

// Each group brings its own counts and default sizes, and only pkGrid brings the selection colour.
// The target's top stays 0 and its painting stays on.
TEST_F(GridTransfer, GroupsCopyOnlyTheirOwnCounts) {
    Source->SetGridColCount(6);
    Source->SetGridRowCount(9);
    Source->SetDefaultRowHeight(31);
    Source->SetDefaultColWidth(77);
    Source->SetSelectionColor(clLime);
    struct Case {
        TgxPropKinds Kinds;
        int Cols, Rows, RowHeight, ColWidth;
        TColor Selection;
    };
    // W, H and Sel are the shown grid's values, which are what a group that does not carry them
    // should leave.
    const int W = Grid->DefaultColWidth(), H = Grid->GridDefaultRowHeight();
    const TColor Sel = Grid->SelectionColor();
    const std::vector<Case> Cases = {
        {TgxPropKinds{pkRows}, 4, 9, 31, W, Sel},
        {TgxPropKinds{pkCols}, 6, 4, H, 77, Sel},
        {TgxPropKinds{pkGrid}, 4, 4, H, W, clLime},
        {TgxPropKinds{pkCells}, 6, 9, H, W, Sel},
        {TgxPropKinds{pkGrid, pkRows}, 4, 9, 31, W, clLime},
    };
    for (const Case& C : Cases) {
        auto* Target = new TgxGrid(Form);
        Target->SetParent(Form);
        Target->SetGridColCount(4);
        Target->SetGridRowCount(4);
        Target->AssignPropKinds(Source, C.Kinds, false);
        EXPECT_EQ(Target->GetGridColCount(), C.Cols);
        EXPECT_EQ(Target->GetGridRowCount(), C.Rows);
        EXPECT_EQ(Target->GridDefaultRowHeight(), C.RowHeight);
        EXPECT_EQ(Target->DefaultColWidth(), C.ColWidth);
        EXPECT_EQ(Target->SelectionColor(), C.Selection);
        // The source sits at y 310, so a top of 0 shows that placement was not copied.
        EXPECT_EQ(Target->Top(), 0);
        EXPECT_TRUE(Target->GetEnablePaint());
        delete Target;
    }
}

// Excluded names stay the target's, even in lower case. Non-excluded settings arrive, and the
// target's place is kept.
TEST_F(GridTransfer, PropertiesLeaveTheExcludedNamesAndThePlace) {
    Source->SetSelectionColor(clLime);
    Source->SetFocusColor(clYellow);
    Source->SetDefaultRowHeight(33);
    Grid->AssignProperties(Source, "selectioncolor;DefaultRowHeight");
    EXPECT_EQ(Grid->FocusColor(), clYellow);
    EXPECT_NE(Grid->SelectionColor(), clLime);
    EXPECT_NE(Grid->GridDefaultRowHeight(), 33);
    // The target's place (top 0, height 300) stays, while the source sits at y 310 with height 80.
    EXPECT_EQ(Grid->Top(), 0);
    EXPECT_EQ(Grid->Height(), 300);
    Grid->AssignProperties(Source, "");
    EXPECT_EQ(Grid->SelectionColor(), clLime);
    EXPECT_EQ(Grid->GridDefaultRowHeight(), 33);
}

// Copying the rows group brings the row selection, sets grRowSelect and announces it once. A later
// copy of an empty selection brings the status back to normal.
TEST_F(GridTransfer, SelectionsFollowAndTheStatusIsRecomputed) {
    Source->SetRowSelectMode(rsMulti);
    Source->SelectRows(2, 3, true);
    std::vector<TgxSelectType> Changes;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType T, bool) { Changes.push_back(T); };
    Grid->AssignPropKinds(Source, TgxPropKinds{pkRows}, false);
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    EXPECT_EQ(Changes, std::vector<TgxSelectType>({stRowSelect}));
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 4), 2);

    // The source's rows are deselected, so the second copy has to clear the grid's selection.
    Source->SelectRows(2, 3, false);
    Grid->AssignSelections(Source, TgxPropKinds{pkRows});
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Grid->NumberOfRowsSelected(1, 4), 0);
}

// The rows group brings the source's row objects, changed flags and order. The grid's own height
// on row 3 goes.
TEST_F(GridTransfer, RowObjectsAndChangedRowsFollowTheSource) {
    Source->SetRowHeight(2, 40);
    Grid->SetRowHeight(3, 50);
    Source->SetRowChanged(4, true);
    // Data row 1 goes to display 3, so three rows change place and three moves are reported.
    Source->ChangeDisplayRow(1, 3);
    std::vector<int> Moved;
    Grid->OnRowMoved = [&](TObject*, int To, int, bool) { Moved.push_back(To); };
    Grid->AssignPropKinds(Source, TgxPropKinds{pkRows}, false);
    EXPECT_EQ(Grid->GetRowHeight(2), 40);
    EXPECT_EQ(Grid->GetRowHeight(3), Grid->GridDefaultRowHeight());
    EXPECT_EQ(Grid->GetRow(3), nullptr);
    // The copied height is found at row 2's display position, which has moved.
    EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(2)), 40);
    EXPECT_TRUE(Grid->GetRowChanged(4));
    for (int R = 1; R <= 4; ++R) EXPECT_EQ(Grid->GetDataRow(R), Source->GetDataRow(R)) << R;
    EXPECT_EQ(Moved.size(), 3u);
}

// CopyData into a 2 x 3 grid stores at most 3 rows of 2 columns. A self copy keeps the grid's own
// value.
TEST_F(GridTransfer, CopyDataDropsWhatLiesBeyondTheCounts) {
    Source->SetGridColCount(6);
    Source->SetGridRowCount(7);
    Fill(*Source, 6, 7);
    Grid->SetStoreData(true);
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(3);
    Grid->CopyData(Source);
    Tgx2DStorage* Store = Grid->DataStore();
    EXPECT_EQ(Store->MaxRowSet(), 3);
    for (int R = 1; R <= 3; ++R) EXPECT_LE(Store->MaxColValueSet(R), 2) << R;
    EXPECT_EQ(Grid->GetCellValue(2, 3), Variant(AnsiString("c2r3")));

    Grid->SetCellValue(1, 1, Variant(AnsiString("own")));
    Grid->CopyData(Grid);
    EXPECT_EQ(Grid->GetCellValue(1, 1), Variant(AnsiString("own")));
}

// A grid in design mode copies to the display positions the source shows,
// at run time by data number.
TEST_F(GridTransfer, DesignModeCopiesCellsByDisplayPosition) {
    Fill(*Source, 4, 4);
    Source->SetCellColor(2, 1, clRed);
    Source->ChangeDisplayCol(2, 4);
    // Data row 1 goes to display 2. In design mode data (2, 1) arrives at (4, 2); at run time it
    // stays at (2, 1).
    Source->ChangeDisplayRow(1, 2);
    for (const bool Design : {false, true}) {
        auto* Target = new TgxGrid(Form);
        Target->SetParent(Form);
        Target->SetGridColCount(4);
        Target->SetGridRowCount(4);
        Target->SetInDesignMode(Design);
        Target->AssignPropKinds(Source, TgxPropKinds{pkCells}, true);
        const int C = Design ? 4 : 2, R = Design ? 2 : 1;
        EXPECT_EQ(Target->GetCellColor(C, R), clRed) << Design;
        EXPECT_EQ(Target->GetCellValue(C, R), Variant(AnsiString("c2r1"))) << Design;
        delete Target;
    }
}

// Resetting the grid and column groups restores the selection colour and column width. The row
// height and stored values stay.
TEST_F(GridTransfer, ResetPropKindsGivesBackANewGridsSettings) {
    const TColor Sel = Grid->SelectionColor();
    const int W = Grid->DefaultColWidth();
    Grid->SetSelectionColor(clLime);
    Grid->SetDefaultColWidth(90);
    Grid->GridCols()->Item(2)->SetWidth(120);
    Grid->SetRowHeight(2, 44);
    Fill(*Grid, 4, 4);
    Grid->ResetPropKinds(TgxPropKinds{pkGrid, pkCols});
    EXPECT_EQ(Grid->SelectionColor(), Sel);
    EXPECT_EQ(Grid->DefaultColWidth(), W);
    // Column 2's width of 120 is gone, and it is laid out at the restored default width.
    EXPECT_EQ(Grid->ColWidths(2), W);
    EXPECT_EQ(Grid->GetRowHeight(2), 44);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetCellValue(3, 3), Variant(AnsiString("c3r3")));
}

// An empty column reset keeps the column selection. prSelected ends it. The row colour reset drops
// the row object, and the height reset evens the rows out.
TEST_F(GridTransfer, ResetSinglePropertiesOfColumnsRowsAndCells) {
    Grid->SetResizeCols(rcAll);
    Grid->SetResizeRows(rrAll);
    Grid->SetColSelectMode(csMulti);
    Grid->SelectCols(1, 2, true);
    Grid->SetRowHeight(2, 44);
    Grid->SetRowColor(3, clRed);
    Grid->SetCellColor(1, 1, clBlue);
    Grid->ResetColProperties(TgxProperties{});
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    Grid->ResetColProperties(TgxProperties{prSelected});
    EXPECT_EQ(Grid->GridStatus(), grNormal);

    Grid->ResetRowProperties(TgxProperties{prColor});
    EXPECT_EQ(Grid->GetRowColor(3), clNone);
    EXPECT_EQ(Grid->GetRow(3), nullptr);
    Grid->ResetRowProperties(TgxProperties{prHeight});
    // Under rrAll, row 2's height of 44 goes back to the same height as row 1.
    EXPECT_EQ(Grid->RowHeights(2), Grid->RowHeights(1));
    Grid->ResetCellProperties(TgxProperties{prColor});
    EXPECT_EQ(Grid->GetCellColor(1, 1), clNone);
    EXPECT_TRUE(Grid->GetEnablePaint());
}

TEST_F(GridTransfer, AssignTakesOverTheDesignModeAnswer) {
    Source->SetInDesignMode(true);
    ASSERT_FALSE(Grid->GetInDesignMode());
    Grid->Assign(Source);
    EXPECT_TRUE(Grid->GetInDesignMode());
}

// Resetting order and changed flags leaves a row's colour alone.
TEST_F(GridTransfer, ResetRowsGivesBackOrderAndChangedFlags) {
    Grid->ChangeDisplayRow(1, 3);
    Grid->SetRowChanged(2, true);
    Grid->SetRowColor(4, clRed);
    Grid->ResetRowProperties(TgxProperties{prDisplayNumber, prChanged});
    for (int R = 1; R <= 4; ++R) {
        EXPECT_EQ(Grid->GetDisplayRow(R), R) << R;
        EXPECT_FALSE(Grid->GetRowChanged(R)) << R;
    }
    EXPECT_EQ(Grid->GetRowColor(4), clRed);
}

// CheckGridStatus leaves an active cell range alone. A cell range copied into a new grid marks its
// cells for painting. Resetting the selection announces one cell change.
TEST_F(GridTransfer, ResetCellSelectionIsAnnounced) {
    Grid->SetCellSelectMode(cmRange);
    Grid->SelectCells(1, 1, 2, 2);
    ASSERT_EQ(Grid->GridStatus(), grCellSelect);
    Grid->CheckGridStatus();
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    Source->SetCellSelectMode(cmRange);
    Source->SelectCells(2, 2, 3, 4);
    auto* Target = new TgxGrid(Form);
    Target->SetParent(Form);
    Target->AssignPropKinds(Source, TgxPropKinds{pkCells}, false);
    EXPECT_EQ(Target->GridStatus(), grCellSelect);
    // The copied range runs from (2, 2) to (3, 4), so (3, 4) is painted selected and (1, 1) is
    // not.
    EXPECT_TRUE(Target->CellPaintSelected(3, 4));
    EXPECT_FALSE(Target->CellPaintSelected(1, 1));
    std::vector<TgxSelectType> Changes;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType T, bool) { Changes.push_back(T); };
    Grid->ResetCellProperties(TgxProperties{prSelected});
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Changes, std::vector<TgxSelectType>({stCellSelect}));
    EXPECT_FALSE(Grid->CellPaintSelected(2, 2));
}

// With uniform column sizing a width reset gives every column the one width.
TEST_F(GridTransfer, WidthResetUnderUniformSizing) {
    // The default width is read before column 2 is widened, as the value every column must end
    // with.
    const int W = Grid->DefaultColWidth();
    Grid->GridCols()->Item(2)->SetWidth(120);
    Grid->SetResizeCols(rcAll);
    Grid->ResetColProperties(TgxProperties{prWidth});
    for (int C = 1; C <= 4; ++C) EXPECT_EQ(Grid->ColWidths(C), W) << C;
}

// Values that no longer fit the copied columns' kinds are dropped; a copy of
// values repaints what it brought.
TEST_F(GridTransfer, CopiedKindsDropValuesThatNoLongerFit) {
    Fill(*Grid, 4, 4);
    Source->GridCols()->Item(2)->SetControlType(ctPicture);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkCols}, false);
    // Column 2 is now a picture column, so its text value is gone and column 3's stays.
    EXPECT_EQ(VarToStr(Grid->GetCellValue(2, 3)), "");
    EXPECT_EQ(VarToStr(Grid->GetCellValue(3, 3)), "c3r3");

    // Column 2 goes back to text before the second copy, so the copied values fit.
    Source->GridCols()->Item(2)->SetControlType(ctText);
    Fill(*Source, 4, 4);
    Source->SetCellValue(1, 1, Variant(AnsiString("copied")));
    Grid->AssignPropKinds(Source, TgxPropKinds{pkCols}, false);
    // Painting is let settle and grabbed once, so the next grab only shows what the copy itself
    // caused.
    QApplication::processEvents();
    Grid->Widget()->grab();
    Grid->CopyData(Source);
    // Now is grabbed straight after CopyData. If it matches a grab taken after Invalidate, the
    // copy already repainted.
    const QImage Now = Grid->Widget()->grab().toImage();
    Grid->Invalidate();
    EXPECT_TRUE(Now == Grid->Widget()->grab().toImage()) << "old values stayed on screen";
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 1)), "copied");
}

} // namespace

// Taking over another grid's state, whole or by groups, as a calling
// program does it.
using namespace grid;

namespace {

// Two grids with the same bounds on one shown form. Each test sets the counts it needs.
class GridTransferGroups : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 600, 400);
        Source = Make();
        Target = Make();
        Form->Show();
    }
    // The form owns both grids, so deleting the form frees them.
    void TearDown() override { delete Form; }
    TgxGrid* Make() {
        auto* G = new TgxGrid(Form);
        G->SetParent(Form);
        G->SetBounds(0, 0, 300, 200);
        return G;
    }
    TForm* Form = nullptr;
    TgxGrid* Source = nullptr;
    TgxGrid* Target = nullptr;
};

} // namespace

// Assign takes the display order and reports each position that changed, none of them by the user.
TEST_F(GridTransferGroups, AssignTakesTheDisplayOrderAndReportsTheMovedColumns) {
    Source->SetGridColCount(5);
    Target->SetGridColCount(5);
    Source->ChangeDisplayCol(2, 4);
    // A set is used, so the order of the reports does not matter.
    std::set<int> Moved;
    Target->OnColMoved = [&](TObject*, int ToDisplayCol, int, bool ByUser) {
        EXPECT_FALSE(ByUser);
        Moved.insert(ToDisplayCol);
    };
    Target->Assign(Source);
    for (int C = 1; C <= 5; ++C)
        EXPECT_EQ(Target->GetDisplayCol(C), Source->GetDisplayCol(C)) << C;
    EXPECT_EQ(Target->GetDisplayCol(2), 4);
    EXPECT_EQ(Moved, (std::set<int>{2, 3, 4}));
}

// The rows group brings the row count and default row height but leaves the column count.
TEST_F(GridTransferGroups, RowsAloneBringTheRowCountAndHeightOnly) {
    Source->SetGridColCount(8);
    Source->SetGridRowCount(9);
    Source->SetDefaultRowHeight(31);
    const int Cols = Target->GetGridColCount();
    Target->AssignPropKinds(Source, TgxPropKinds{pkRows}, false);
    EXPECT_EQ(Target->GetGridRowCount(), 9);
    EXPECT_EQ(Target->DefaultRowHeight(), 31);
    EXPECT_EQ(Target->GetGridColCount(), Cols);
}

// CopyData keeps the 3 x 3 counts. Values in column 6 and row 6 are dropped, and a self copy keeps
// what is there.
TEST_F(GridTransferGroups, CopyDataDropsWhatLiesBeyondThisGridsCounts) {
    Source->SetStoreData(true);
    Source->SetGridColCount(6);
    Source->SetGridRowCount(6);
    Source->SetCellValue(2, 2, Variant("kept"));
    Source->SetCellValue(6, 2, Variant("col6"));
    Source->SetCellValue(2, 6, Variant("row6"));
    Target->SetStoreData(true);
    Target->SetGridColCount(3);
    Target->SetGridRowCount(3);
    Target->CopyData(Source);
    EXPECT_EQ(Target->GetCellValue(2, 2).AsString(), "kept");
    // The counts are grown after the copy only to read the cells beyond the old ones, which must
    // be empty.
    Target->SetGridColCount(6);
    Target->SetGridRowCount(6);
    EXPECT_TRUE(Target->GetCellValue(6, 2).IsEmpty()) << "a column beyond the count";
    EXPECT_TRUE(Target->GetCellValue(2, 6).IsEmpty()) << "a row beyond the count";

    Target->SetCellValue(1, 1, Variant("own"));
    Target->CopyData(Target);
    EXPECT_EQ(Target->GetCellValue(1, 1).AsString(), "own");
    EXPECT_EQ(Target->GetCellValue(2, 2).AsString(), "kept");
}

// Resetting the rows group gives back a new grid's row count and default height. The column count
// stays 9.
TEST_F(GridTransferGroups, ResetGroupsGiveBackANewGridsCountsAndLeaveTheOthers) {
    TgxGrid Fresh(nullptr);
    Target->SetGridColCount(9);
    Target->SetGridRowCount(12);
    Target->SetDefaultRowHeight(33);
    Target->ResetPropKinds(TgxPropKinds{pkRows});
    EXPECT_EQ(Target->GetGridRowCount(), Fresh.GetGridRowCount());
    EXPECT_EQ(Target->DefaultRowHeight(), Fresh.DefaultRowHeight());
    EXPECT_EQ(Target->GetGridColCount(), 9);

    // An empty column reset leaves the column count too.
    Target->ResetColProperties(TgxProperties{});
    EXPECT_EQ(Target->GetGridColCount(), 9);
}

// Taking over another grid's state, whole or by groups, and setting groups
// back to their defaults, through the public calls a program makes.
using namespace grid;

namespace {

// Builds extra grids on the fixture's form, with the counts a test needs.
class GridTransferCalls : public ShownGridFixture {
protected:
    // A second grid on the same form, not shown in front.
    TgxGrid* MakeSource(int Cols, int Rows) {
        auto* Source = new TgxGrid(Form);
        Source->SetParent(Form);
        Source->SetBounds(0, 0, 300, 200);
        Source->SetGridColCount(Cols);
        Source->SetGridRowCount(Rows);
        return Source;
    }
};

// Assign takes every group together with the values. The grid's name and size stay its own.
TEST_F(GridTransferCalls, AssignTakesEveryGroupWithTheValues) {
    ShowGrid(3, 3);
    Grid->SetName("Target");
    TgxGrid* Source = MakeSource(5, 6);
    Source->SetName("Source");
    Source->SetHeadingColor(clYellow);
    Source->SetDefaultColWidth(40);
    Source->SetStoreData(true);
    Source->SetCellValue(5, 6, "last");
    Source->SetCellValue(1, 1, "current");
    Source->GetCol(4)->SetColor(clBlue);
    Source->SetRowColor(3, clGreen);
    Source->SetCellColor(2, 2, clRed);
    Grid->Assign(Source);
    EXPECT_EQ(Grid->GetGridColCount(), 5);
    EXPECT_EQ(Grid->GetGridRowCount(), 6);
    EXPECT_EQ(Grid->HeadingColor(), clYellow);
    EXPECT_EQ(Grid->DefaultColWidth(), 40);
    EXPECT_TRUE(Grid->StoreData());
    EXPECT_EQ(Grid->GetCellValue(5, 6).AsString(), "last");
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "current");
    // The in-place control reads the copied value at (1, 1), so it does not keep showing the old
    // one.
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "current");
    EXPECT_EQ(Grid->GetCol(4)->Color(), clBlue);
    EXPECT_EQ(Grid->GetRowColor(3), clGreen);
    EXPECT_EQ(Grid->GetCellColor(2, 2), clRed);
    // What places the grid on its form is its own.
    EXPECT_NE(Grid->Width(), Source->Width());
    EXPECT_NE(Grid->Name(), Source->Name());
}

// Only the rows group is taken: row count and default height. Columns and grid-level colours stay.
TEST_F(GridTransferCalls, OnlyRowsLeavesTheColumnsAlone) {
    ShowGrid(3, 3);
    TgxGrid* Source = MakeSource(6, 8);
    Source->SetDefaultRowHeight(22);
    Source->SetDefaultColWidth(30);
    Source->SetHeadingColor(clYellow);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkRows}, false);
    EXPECT_EQ(Grid->GetGridRowCount(), 8);
    EXPECT_EQ(Grid->DefaultRowHeight(), 22);
    EXPECT_EQ(Grid->GetGridColCount(), 3);
    EXPECT_EQ(Grid->DefaultColWidth(), 64);
    EXPECT_NE(Grid->HeadingColor(), clYellow);
}

// The grid level brings the heading colour but not the counts or default sizes.
TEST_F(GridTransferCalls, OnlyTheGridLevelLeavesCountsAndDefaultSizes) {
    ShowGrid(3, 3);
    TgxGrid* Source = MakeSource(6, 8);
    Source->SetDefaultRowHeight(22);
    Source->SetDefaultColWidth(30);
    Source->SetHeadingColor(clYellow);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkGrid}, false);
    EXPECT_EQ(Grid->HeadingColor(), clYellow);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    EXPECT_EQ(Grid->GetGridColCount(), 3);
    EXPECT_EQ(Grid->DefaultRowHeight(), 14);
    EXPECT_EQ(Grid->DefaultColWidth(), 64);
}

// Names are excluded whatever their case, even with a trailing semicolon. With an empty list the
// skipped ones arrive.
TEST_F(GridTransferCalls, ExcludedNamesAreNotCopied) {
    ShowGrid(3, 3);
    TgxGrid* Source = MakeSource(3, 3);
    Source->SetHeadingColor(clYellow);
    Source->SetLineColor(clRed);
    Source->SetDefaultColWidth(30);
    Grid->AssignProperties(Source, "headingcolor;DefaultColWidth;");
    EXPECT_NE(Grid->HeadingColor(), clYellow);
    EXPECT_EQ(Grid->LineColor(), clRed);
    EXPECT_EQ(Grid->DefaultColWidth(), 64);
    Grid->AssignProperties(Source, "");
    EXPECT_EQ(Grid->HeadingColor(), clYellow);
    EXPECT_EQ(Grid->DefaultColWidth(), 30);
}

// pkCells grows the columns to 6 so that cell (6, 4) exists. The grid's 9 rows are not cut to 4.
TEST_F(GridTransferCalls, CellsGrowTheCountsButNeverShrinkThem) {
    ShowGrid(3, 9);
    TgxGrid* Source = MakeSource(6, 4);
    Source->SetCellColor(6, 4, clRed);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkCells}, false);
    EXPECT_EQ(Grid->GetGridColCount(), 6);
    EXPECT_EQ(Grid->GetGridRowCount(), 9);
    EXPECT_EQ(Grid->GetCellColor(6, 4), clRed);
}

// Each moved column is reported. The positions are sorted, so only the set of them is compared.
TEST_F(GridTransferCalls, MovedColumnsAreReportedOnceEach) {
    ShowGrid(5, 3);
    TgxGrid* Source = MakeSource(5, 3);
    Source->GetCol(2)->SetDisplayCol(4);
    std::vector<int> Moved;
    Grid->OnColMoved = [&](TObject*, int To, int, bool) { Moved.push_back(To); };
    Grid->Assign(Source);
    for (int C = 1; C <= 5; ++C)
        EXPECT_EQ(Grid->GetDisplayCol(C), Source->GetDisplayCol(C));
    std::sort(Moved.begin(), Moved.end());
    EXPECT_EQ(Moved, (std::vector<int>{2, 3, 4}));
}

// The rows group removes row 2's object, which the source lacks, and brings the source's row 4
// colour.
TEST_F(GridTransferCalls, RowsWithoutObjectInTheSourceAreReset) {
    ShowGrid(3, 5);
    TgxGrid* Source = MakeSource(3, 5);
    Grid->SetRowColor(2, clRed);
    Source->SetRowColor(4, clBlue);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkRows}, false);
    EXPECT_EQ(Grid->GetRow(2), nullptr);
    EXPECT_EQ(Grid->GetRowColor(4), clBlue);
}

// Copying the rows group brings rows 2 and 3 selected, sets the status and announces one row
// change.
TEST_F(GridTransferCalls, SelectionsFollowTheSourceAndAreAnnounced) {
    ShowGrid(4, 6);
    TgxGrid* Source = MakeSource(4, 6);
    Source->SelectRows(2, 3, true);
    std::vector<TgxSelectType> Changed;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType T, bool) { Changed.push_back(T); };
    Grid->AssignPropKinds(Source, TgxPropKinds{pkRows}, false);
    EXPECT_TRUE(Grid->GetRowSelected(2));
    EXPECT_TRUE(Grid->GetRowSelected(3));
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    EXPECT_EQ(Changed, std::vector<TgxSelectType>{stRowSelect});
}

TEST_F(GridTransferCalls, CopyDataDropsWhatLiesBeyondThisGrid) {
    ShowGrid(2, 2);
    Grid->SetStoreData(true);
    TgxGrid* Source = MakeSource(4, 5);
    Source->SetStoreData(true);
    Source->SetCellValue(1, 1, "a");
    Source->SetCellValue(4, 1, "far right");
    Source->SetCellValue(1, 5, "far down");
    // The current cell's editor shows the value it had before the copy.
    ASSERT_NE(Grid->GridControl(), nullptr);
    Grid->CopyData(Source);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "a");
    // After the copy the in-place control shows the new "a" at (1, 1).
    EXPECT_EQ(Grid->GridControl()->GetValue().AsString(), "a");
    EXPECT_EQ(Grid->GetGridColCount(), 2);
    Tgx2DStorage* Store = Grid->DataStore();
    ASSERT_NE(Store, nullptr);
    // The store holds no more than 2 rows, and each row no more than 2 columns.
    EXPECT_LE(Store->MaxRowSet(), 2);
    for (int R = 1; R <= Store->MaxRowSet(); ++R)
        EXPECT_LE(Store->MaxColValueSet(R), 2);
    // From itself: nothing changes.
    Grid->CopyData(Grid);
    EXPECT_EQ(Grid->GetCellValue(1, 1).AsString(), "a");
}

// Resetting colour clears both the cell colour and the heading colour of the column. Read-only
// stays. prSelected ends the column selection.
TEST_F(GridTransferCalls, ResetColumnsByProperty) {
    ShowGrid(4, 3);
    Grid->GetCol(2)->SetColor(clRed);
    Grid->GetCol(2)->SetHeadingColor(clBlue);
    Grid->GetCol(3)->SetReadOnly(true);
    Grid->SelectCols(3, 3, true);
    // An empty set changes nothing.
    Grid->ResetColProperties(TgxProperties{});
    EXPECT_EQ(Grid->GetCol(2)->Color(), clRed);
    EXPECT_TRUE(Grid->PaintEnabled());
    Grid->ResetColProperties(TgxProperties{prColor, prSelected});
    EXPECT_EQ(Grid->GetCol(2)->Color(), clNone);
    EXPECT_EQ(Grid->GetCol(2)->HeadingColor(), clNone);
    EXPECT_TRUE(Grid->GetCol(3)->ReadOnly());
    EXPECT_FALSE(Grid->GetCol(3)->GetSelected());
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_TRUE(Grid->PaintEnabled());
}

// Resetting colour and changed flag leaves row 2 without an object and row 3 unflagged.
TEST_F(GridTransferCalls, ResetRowsDropsRowObjectsThatBecameDefault) {
    ShowGrid(3, 5);
    Grid->SetRowColor(2, clRed);
    Grid->SetRowChanged(3, true);
    Grid->ResetRowProperties(TgxProperties{prColor, prChanged});
    EXPECT_EQ(Grid->GetRow(2), nullptr);
    EXPECT_FALSE(Grid->GetRowChanged(3));
}

// Resetting colour and selection together clears the cell colour and ends the cell selection.
TEST_F(GridTransferCalls, ResetCellsOfASelectionEndsTheCellSelection) {
    ShowGrid(4, 4);
    Grid->SetCellColor(2, 2, clRed);
    Grid->SelectCells(1, 1, 2, 2);
    ASSERT_EQ(Grid->GridStatus(), grCellSelect);
    Grid->ResetCellProperties(TgxProperties{prColor, prSelected});
    EXPECT_EQ(Grid->GetCellColor(2, 2), clNone);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

// The heading colour belongs to the grid level, so only the pkGrid reset restores it. The column
// count stays 4.
TEST_F(GridTransferCalls, ResetKindsGivesBackANewGridsState) {
    ShowGrid(4, 4);
    Grid->GetCol(2)->SetColor(clRed);
    Grid->SetHeadingColor(clYellow);
    Grid->ResetPropKinds(TgxPropKinds{pkCols});
    EXPECT_EQ(Grid->GetCol(2)->Color(), clNone);
    EXPECT_EQ(Grid->HeadingColor(), clYellow);
    Grid->ResetPropKinds(TgxPropKinds{pkGrid});
    EXPECT_NE(Grid->HeadingColor(), clYellow);
    EXPECT_EQ(Grid->GetGridColCount(), 4);
}

// In design mode, cells go to the display position the source shows. Data column 1 is shown third,
// so its colour and value land at (3, 2).
TEST_F(GridTransferCalls, DesignModeCopiesByDisplayPosition) {
    ShowGrid(4, 4);
    TgxGrid* Source = MakeSource(4, 4);
    Source->SetStoreData(true);
    Source->GetCol(1)->SetDisplayCol(3); // data column 1 now shows third
    Source->SetCellColor(1, 2, clRed);
    Source->SetCellValue(1, 2, "moved");
    Grid->SetInDesignMode(true);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkCells}, true);
    EXPECT_EQ(Grid->GetCellColor(3, 2), clRed);
    EXPECT_EQ(Grid->GetCellValue(3, 2).AsString(), "moved");
    EXPECT_NE(Grid->GetCellColor(1, 2), clRed);
}

// pkCols takes the source's column count both ways: up to 6, bringing column 5's colour, and down
// to 2.
TEST_F(GridTransferCalls, ColumnsOfAnotherCountDoNotOverrun) {
    ShowGrid(3, 3);
    TgxGrid* Source = MakeSource(6, 3);
    Source->GetCol(5)->SetColor(clRed);
    Grid->AssignPropKinds(Source, TgxPropKinds{pkCols}, false);
    EXPECT_EQ(Grid->GetCol(5)->Color(), clRed);
    TgxGrid* Small = MakeSource(2, 3);
    Grid->AssignPropKinds(Small, TgxPropKinds{pkCols}, false);
    EXPECT_EQ(Grid->GetGridColCount(), 2);
}

} // namespace

namespace {

// With every column (row) sized together, a reset of the width (height)
// gives each one the common size, not the size it was last given alone.
TEST_F(GridTransferCalls, ResetSizesWhenAllAreSizedTogether) {
    // Under rcAll and rrAll, width and height resets give every column and row the grid's default
    // size.
    ShowGrid(4, 5);
    Grid->SetResizeCols(rcAll);
    Grid->GetCol(2)->SetWidth(90);
    Grid->ResetColProperties(TgxProperties{prWidth});
    for (int C = 1; C <= 4; ++C)
        EXPECT_EQ(Grid->GetCol(C)->Width(), Grid->DefaultColWidth()) << C;
    Grid->SetResizeRows(rrAll);
    Grid->SetRowHeight(2, 30);
    Grid->ResetRowProperties(TgxProperties{prHeight});
    for (int R = 1; R <= 5; ++R)
        EXPECT_EQ(Grid->GetRowHeight(R), Grid->DefaultRowHeight()) << R;
}

} // namespace

namespace {

// A list grid keeps what makes it a list: its modes, no selections of
// another grid, and its place as its parent's list after a reset.
TEST_F(GridTransferCalls, AListGridKeepsItsListSettings) {
    // Column 2 becomes a combo column, and its list grid is the grid under test.
    ShowGrid(3, 3);
    TgxCol* C = Grid->GetCol(2);
    // The column's width is set before the list is made.
    C->SetWidth(70);
    C->SetButtonType(btCombo);
    C->AssignCombo();
    TgxComboGrid* List = C->GetCombo()->GetGrid();
    ASSERT_NE(List, nullptr);
    const TgxGridMode Mode = List->GridMode();
    const TgxRowSelectMode Select = List->RowSelectMode();
    TgxGrid* Source = MakeSource(3, 3);
    // The source is given modes that differ from the list's, so a copy of either would show.
    Source->SetGridMode(Mode == gmEdit ? gmBrowse : gmEdit);
    Source->SetRowSelectMode(Select == rsSingle ? rsMulti : rsSingle);
    Source->SetHeadingColor(clYellow);
    Source->SelectRows(2, 2, true);
    List->AssignPropKinds(Source, AllPropKinds, false);
    EXPECT_EQ(List->GridMode(), Mode);
    EXPECT_EQ(List->RowSelectMode(), Select);
    // The source's row 2 selection does not reach the list.
    EXPECT_FALSE(List->GetRowSelected(2));
    // Heading and width are changed before the reset, to see what the reset gives back.
    List->SetHeadingOn(true);
    List->SetDefaultColWidth(30);
    List->ResetPropKinds(AllPropKinds);
    EXPECT_TRUE(List->IsComboGrid());
    // The list is still a list of the same parent grid after the reset.
    EXPECT_EQ(List->GetParentGrid(), Grid);
    // Back to a new list of this column: no heading, the column's width.
    EXPECT_FALSE(List->GetHeadingOn());
    EXPECT_EQ(List->DefaultColWidth(), 80);
    EXPECT_EQ(List->GridMode(), Mode);
}

} // namespace

namespace {

// A list grid takes another grid's settings by name like any grid.
TEST_F(GridTransferCalls, AListGridTakesAnotherGridsSettings) {
    ShowGrid(3, 3);
    TgxCol* From = Grid->GetCol(1);
    // The list grid used here belongs to column 1 after SetParentCombo(false).
    From->SetParentCombo(false);
    TgxComboGrid* List = From->GetCombo()->GetGrid();
    TgxGrid* Source = MakeSource(3, 3);
    Source->SetHeadingColor(clBlue);
    Source->SetLineColor(clRed);
    // An empty exclusion list brings the heading and line colours into the list grid.
    List->AssignProperties(Source, "");
    EXPECT_EQ(List->HeadingColor(), clBlue);
    EXPECT_EQ(List->LineColor(), clRed);
}

} // namespace
