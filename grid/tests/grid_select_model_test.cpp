// The grid's selection model (rows, columns or one block, one kind at a
// time) and the drawing of its changes, checked against what a full repaint
// shows.
#include "grid/tests/GridSelectFixture.h"
#include "grid/model/Rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace grid;
using namespace gridselect;

namespace {

// Adds two helpers to the selection fixture. Picture samples the canvas, and PaintAll redraws the
// whole client. The drawing tests take a Picture right after a change and again after PaintAll,
// then compare the two.
class GridSelectModel : public SelectionGrid {
protected:
    // Every other pixel of the grid's image, for comparing two pictures.
    std::vector<TColor> Picture() {
        // Takes one pixel in every two along each axis, row by row. A client of 400 by 300 gives
        // 200 × 150 = 30000 colours. Two pictures compare equal only if every sampled pixel
        // matches in order.
        std::vector<TColor> Result;
        for (int Y = 0; Y < Grid->ClientHeight(); Y += 2)
            for (int X = 0; X < Grid->ClientWidth(); X += 2)
                Result.push_back(Grid->Canvas()->Pixels(X, Y));
        return Result;
    }
    void PaintAll() {
        // Invalidate marks the whole client for painting, and Update paints it at once. Without
        // Update, the canvas read next would still hold the earlier drawing.
        Grid->Invalidate();
        Grid->Update();
    }
};

// ---- the selection model ------------------------------------------------------------------------

// A block reaching into the row bar, the heading or past the last cell
// holds the cells of the grid it covers, and stays inside the grid as the
// grid shrinks.
TEST_F(GridSelectModel, ABlockHoldsOnlyCellsOfTheGrid) {
    // The counts are read before any selection or resize, so they can serve as the clamp bounds
    // expected from the oversized block below.
    const int Cols = Grid->GetGridColCount();
    const int Rows = Grid->GetGridRowCount();
    // The block runs from column 4 back to column 0, the row bar, on row 3. The expected range is
    // 1..4: the row bar is dropped and the ends are put in order.
    Grid->SelectCells(4, 3, 0, 3);
    TRect Range = Grid->SelectedRange();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{1, 3, 4, 3}));
    EXPECT_TRUE(Grid->IsCellSelected(1, 3));
    // Row 0 is the heading and both far ends lie past the grid. The expected range clamps them to
    // the first data row and the last column and row, giving 2,1,Cols,Rows.
    Grid->SelectCells(2, 0, Cols + 5, Rows + 5);
    Range = Grid->SelectedRange();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{2, 1, Cols, Rows}));
    // After shrinking to one column and row, only bounds are checked. The range must still fall
    // inside ColCount and RowCount and start at or after column 0.
    Grid->SetGridRowCount(1);
    Grid->SetGridColCount(1);
    Range = Grid->SelectedRange();
    EXPECT_LT(Range.Right, Grid->ColCount());
    EXPECT_LT(Range.Bottom, Grid->RowCount());
    EXPECT_GE(Range.Left, 0);
}

// Only one kind of selection is held at a time. Each call that selects another kind clears the
// current kind first, and GridStatus names the kind left.
TEST_F(GridSelectModel, ProgramSelectionRules) {
    // Rows: a reversed span is not turned round.
    Grid->SelectRows(6, 4, true);
    // A reversed row span selects nothing at all, unlike a reversed block later in this test.
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    Grid->SelectRows(4, 6, true);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{4, 5, 6}));
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    // Columns remove the rows first; a block removes both.
    Grid->SelectCols(2, 3, true);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{2, 3}));
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    // Unselecting rows while columns are selected does nothing.
    Grid->SelectRows(1, 40, false);
    EXPECT_EQ(Grid->ColSelection().Count(), 2);
    // A reversed block is turned round.
    Grid->SelectCells(5, 9, 2, 3);
    EXPECT_EQ(Grid->ColSelection().Count(), 0);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    const TRect Range = Grid->SelectedRange();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{2, 3, 5, 9}));
    EXPECT_TRUE(Grid->IsCellSelected(2, 3));
    EXPECT_TRUE(Grid->IsCellSelected(5, 9));
    EXPECT_FALSE(Grid->IsCellSelected(6, 9));
    EXPECT_FALSE(Grid->IsCellSelected(0, 3)); // the row bar shows rows only
    EXPECT_FALSE(Grid->IsCellSelected(2, 0));
    // Single-row mode: two rows are refused, one moves the current row.
    Grid->SetRowSelectMode(rsSingle);
    // In single-row mode a span of two rows is refused outright. The block selected earlier stays,
    // so the status remains grCellSelect.
    Grid->SelectRows(7, 8, true);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    Grid->SelectRows(7, 7, true);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{7}));
    EXPECT_EQ(Grid->Row(), 7);
    Grid->SelectRows(12, 12, true);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{12}));
    EXPECT_EQ(Grid->Row(), 12);
}

// Selection can also be set through the row and column objects. These setters must change the
// grid's own selection and status, which OnGridStatusChanged records as pairs of old and new.
TEST_F(GridSelectModel, SelectedPropertiesGoThroughTheGridsSelection) {
    std::vector<std::pair<TgxGridStatus, TgxGridStatus>> Statuses;
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus Old, TgxGridStatus New) {
        Statuses.emplace_back(Old, New);
    };
    Grid->SetRowSelected(2, true);
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->SetRowColor(5, clRed);
    Grid->GetRow(5)->SetSelected(true);
    EXPECT_TRUE(Grid->GetRow(5)->GetSelected());
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{2, 5}));
    // Reported is cleared here so the switch from rows to columns can be seen to report both
    // kinds: the columns added and the rows dropped.
    Reported.clear();
    Grid->GetCol(3)->SetSelected(true);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3}));
    EXPECT_NE(std::find(Reported.begin(), Reported.end(), stColSelect), Reported.end());
    EXPECT_NE(std::find(Reported.begin(), Reported.end(), stRowSelect), Reported.end());
    // Unselecting the only selected column empties the selection. The last status change is then
    // expected to be grColSelect to grNormal.
    Grid->GetCol(3)->SetSelected(false);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    ASSERT_FALSE(Statuses.empty());
    EXPECT_EQ(Statuses.back(), std::make_pair(grColSelect, grNormal));
}

TEST_F(GridSelectModel, HidingASelectedLineDropsItFromTheSelectionAndReportsIt) {
    Grid->SelectCols(4, 4, true);
    Reported.clear();
    // Hiding the only selected column empties the column selection. It reports stColSelect exactly
    // once.
    Grid->GetCol(4)->SetVisible(false);
    EXPECT_EQ(Grid->ColSelection().Count(), 0);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Reported, std::vector<TgxSelectType>{stColSelect});
    Grid->SelectRows(5, 6, true);
    Reported.clear();
    // Of rows 5..6, hiding row 5 leaves only row 6 selected, with one stRowSelect report.
    Grid->SetRowVisible(5, false);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{6}));
    EXPECT_EQ(Reported, std::vector<TgxSelectType>{stRowSelect});
    // A block loses its hidden edge column.
    Grid->SelectCells(2, 2, 3, 3);
    // The block covers columns 2..3. Hiding column 3 pulls the right edge in to 2.
    Grid->GetCol(3)->SetVisible(false);
    EXPECT_EQ(Grid->SelectedRange().Right, 2);
}

TEST_F(GridSelectModel, HidingTheCurrentLineMovesTheCurrentCellAndShowingGivesOneBack) {
    Grid->SetCurrentCell(2, 3);
    // Hiding the current column moves the current cell to the next column, 3. Hiding the current
    // row moves it to row 4.
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_EQ(Grid->Col(), 3);
    Grid->SetRowVisible(3, false);
    EXPECT_EQ(Grid->Row(), 4);
    // With every column hidden there is no current column; showing one
    // makes it current.
    for (int C = 1; C <= Grid->GetGridColCount(); ++C)
        Grid->GetCol(C)->SetVisible(false);
    // With all columns hidden, Col reports 0.
    EXPECT_EQ(Grid->Col(), 0);
    Grid->GetCol(5)->SetVisible(true);
    // Col is compared through GetDisplayCol, so the check holds wherever column 5 sits among the
    // shown columns.
    EXPECT_EQ(Grid->Col(), Grid->GetDisplayCol(5));
}

TEST_F(GridSelectModel, AReadOnlyCurrentLineHandsTheCurrentCellOn) {
    Grid->SetCurrentCell(2, 3);
    // Under the default setting, a read-only current row passes the current row on to the next
    // one, 4.
    Grid->SetRowReadOnly(3, true);
    EXPECT_EQ(Grid->Row(), 4);
    Grid->SetSkipReadOnly(false);
    Grid->SetRowReadOnly(4, true);
    // With SkipReadOnly off, making the current row read-only leaves the current row where it is.
    EXPECT_EQ(Grid->Row(), 4);
}

TEST_F(GridSelectModel, CellSelectedQuestions) {
    Grid->SelectCols(3, 3, true);
    struct TCase {
        int Col, Row;
        bool Selected;
    };
    // Column 3 of 12 columns and 40 rows is selected. Its heading cell counts as selected and the
    // row bar column does not. Row 41 and columns -1 and 12 lie outside the grid.
    for (const TCase& C : std::vector<TCase>{{0, 0, false},
                                             {3, 0, true},
                                             {4, 0, false},
                                             {3, 17, true},
                                             {0, 17, false},
                                             {3, 40, true},
                                             {3, 41, false},
                                             {-1, 2, false},
                                             {12, 2, false}}) {
        SCOPED_TRACE(std::to_string(C.Col) + "," + std::to_string(C.Row));
        EXPECT_EQ(Grid->IsCellSelected(C.Col, C.Row), C.Selected);
    }
    // Selecting a row drops the column selection. Every cell of row 5 counts, including its row
    // bar cell at column 0.
    Grid->SelectRows(5, 5, true);
    EXPECT_TRUE(Grid->IsCellSelected(0, 5));
    EXPECT_TRUE(Grid->IsCellSelected(9, 5));
    EXPECT_FALSE(Grid->IsCellSelected(3, 0)); // the columns went
    EXPECT_TRUE(Grid->RowRangeSelected(5, 5));
    // Rows 4..6 include the selected row 5, so that range is not unselected. Rows 6..9 hold no
    // selection.
    EXPECT_FALSE(Grid->RowRangeUnselected(4, 6));
    EXPECT_TRUE(Grid->RowRangeUnselected(6, 9));
}

// A block stays on its cells when columns or rows before it or inside it
// are deleted or hidden, and goes when its last column or row goes; what
// the screen shows follows, in the selection colour.
TEST_F(GridSelectModel, ABlockFollowsDeletedAndHiddenColumnsAndRowsAndVanishesWithItsLast) {
    // Colour mode paints selected cells plain yellow, so one pixel is enough to tell whether a
    // cell is selected.
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clYellow);
    struct Case {
        const char* What;
        TRect Block;
        std::function<void()> Change;
        TRect Expected; // all 0: no block left
        TgxGridStatus Status;
    };
    // Each Rect gives Left, Top, Right and Bottom as column and row numbers. For example, deleting
    // column 2 shifts a block on columns 4..5 to 3..4.
    const Case Cases[] = {
        {"its only column deleted", Rect(3, 2, 3, 4), [&] { Grid->DeleteCols(3, 3); },
         Rect(0, 0, 0, 0), grNormal},
        {"a column left of it deleted", Rect(4, 2, 5, 4), [&] { Grid->DeleteCols(2, 2); },
         Rect(3, 2, 4, 4), grCellSelect},
        {"a column inside it deleted", Rect(4, 2, 6, 4), [&] { Grid->DeleteCols(5, 5); },
         Rect(4, 2, 5, 4), grCellSelect},
        {"columns right of it deleted", Rect(2, 2, 3, 4), [&] { Grid->DeleteCols(5, 8); },
         Rect(2, 2, 3, 4), grCellSelect},
        {"rows above it deleted", Rect(2, 5, 3, 8), [&] { Grid->DeleteRows(1, 2); },
         Rect(2, 3, 3, 6), grCellSelect},
        {"its only row deleted", Rect(2, 5, 3, 5), [&] { Grid->DeleteRows(5, 5); },
         Rect(0, 0, 0, 0), grNormal},
        {"its left column hidden", Rect(3, 2, 5, 4),
         [&] { Grid->GetCol(Variant(3))->SetVisible(false); }, Rect(4, 2, 5, 4), grCellSelect},
        {"its right column hidden", Rect(3, 2, 5, 4),
         [&] { Grid->GetCol(Variant(5))->SetVisible(false); }, Rect(3, 2, 4, 4), grCellSelect},
        {"its only column hidden", Rect(3, 2, 3, 4),
         [&] { Grid->GetCol(Variant(3))->SetVisible(false); }, Rect(0, 0, 0, 0), grNormal},
        {"its top row hidden", Rect(2, 5, 3, 8), [&] { Grid->SetRowVisible(5, false); },
         Rect(2, 6, 3, 8), grCellSelect},
        // A count change takes only the columns and rows it deletes.
        {"rows added", Rect(3, 2, 6, 4), [&] { Grid->SetGridRowCount(50); }, Rect(3, 2, 6, 4),
         grCellSelect},
        {"columns added", Rect(3, 2, 6, 4), [&] { Grid->SetGridColCount(10); },
         Rect(3, 2, 6, 4), grCellSelect},
        {"rows below it cut", Rect(3, 2, 6, 4), [&] { Grid->SetGridRowCount(20); },
         Rect(3, 2, 6, 4), grCellSelect},
        {"columns cut through it", Rect(3, 2, 6, 4), [&] { Grid->SetGridColCount(4); },
         Rect(3, 2, 4, 4), grCellSelect},
        {"rows cut through it", Rect(2, 2, 3, 5), [&] { Grid->SetGridRowCount(3); },
         Rect(2, 2, 3, 3), grCellSelect},
        {"all its columns cut", Rect(3, 2, 6, 4), [&] { Grid->SetGridColCount(2); },
         Rect(0, 0, 0, 0), grNormal},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // Each case drops all columns and rows, then sets 8 by 40 again, so it starts from the
        // same size whatever the previous case deleted.
        Grid->SetGridColCount(0);
        Grid->SetGridRowCount(0);
        Grid->SetGridColCount(8);
        Grid->SetGridRowCount(40);
        Grid->SelectCells(C.Block.Left, C.Block.Top, C.Block.Right, C.Block.Bottom);
        Reported.clear();
        C.Change();
        const TRect R = Grid->SelectedRange();
        EXPECT_EQ((std::vector<int>{R.Left, R.Top, R.Right, R.Bottom}),
                  (std::vector<int>{C.Expected.Left, C.Expected.Top, C.Expected.Right,
                                    C.Expected.Bottom}));
        EXPECT_EQ(Grid->GridStatus(), C.Status);
        // A case counts as changed when the expected range differs from the block selected. It
        // then expects exactly one stCellSelect report, and none otherwise. For example, "columns
        // right of it deleted" keeps 2,2,3,4 and expects no report.
        const bool Changed = C.Expected.Left != C.Block.Left || C.Expected.Top != C.Block.Top ||
                             C.Expected.Right != C.Block.Right ||
                             C.Expected.Bottom != C.Block.Bottom;
        EXPECT_EQ(std::count(Reported.begin(), Reported.end(), stCellSelect), Changed ? 1 : 0);
        // The cell that moved into the old block's place shows unselected.
        PaintAll();
        // The pixel read is two pixels in from the bottom-right corner of the cell at the old
        // block's top-left position. It should be yellow only if a block remains and still reaches
        // that position. For example, after deleting column 2 the range 3..4 still covers column
        // 4.
        const TRect Cell = Grid->CellRect(C.Block.Left, C.Block.Top);
        const bool Selected = C.Status == grCellSelect && C.Expected.Left <= C.Block.Left &&
                              C.Expected.Top <= C.Block.Top;
        EXPECT_EQ(Grid->Canvas()->Pixels(Cell.Right - 2, Cell.Bottom - 2) == clYellow, Selected);
    }
}

// ---- drawing ------------------------------------------------------------------------------------

TEST_F(GridSelectModel, InvertingABlockTwiceRestoresThePixels) {
    PaintAll();
    const auto Before = Picture();
    // The block is inverted and then inverted back with the same arguments. The picture must first
    // differ and then match the one taken before, pixel for pixel.
    Grid->InvertRange(2, 2, nullptr, true, TRect{}, 6, 4);
    EXPECT_NE(Picture(), Before);
    Grid->InvertRange(2, 2, nullptr, false, TRect{}, 6, 4);
    EXPECT_EQ(Picture(), Before);
}

// With a selection colour the state given decides the look, whatever is
// selected: data cells take the selection colour or their own again, and
// the row bar cell of the range is inverted either way.
TEST_F(GridSelectModel, AColouredRangeIsDrawnInTheStateGiven) {
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clNavy);
    PaintAll();
    ASSERT_EQ(Grid->GridStatus(), grNormal);
    const auto Mid = [this](int C, int R) {
        const TRect Cell = Grid->CellRect(C, R);
        return Grid->Canvas()->Pixels((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
    };
    // The row bar and the cell just past the range are sampled before drawing, so their colours
    // can be checked afterwards.
    const TColor Bar = Mid(0, 3);
    const TColor Beside = Mid(3, 3);
    ASSERT_EQ(Mid(1, 3), clWhite);
    // The drawn state is given directly, with nothing actually selected. Cells 1 and 2 of row 3
    // must take navy, while column 3 and row 4 keep their colours.
    Grid->InvertRange(0, 3, nullptr, true, TRect{}, 3, 2);
    EXPECT_EQ(Mid(1, 3), clNavy);
    EXPECT_EQ(Mid(2, 3), clNavy);
    // XOR with 0xFFFFFF flips every colour bit, so a bar colour of 0xC0C0C0 becomes 0x3F3F3F.
    EXPECT_EQ(Mid(0, 3), Bar ^ 0xFFFFFF);
    EXPECT_EQ(Mid(3, 3), Beside);
    EXPECT_EQ(Mid(1, 4), clWhite);
    Grid->InvertRange(0, 3, nullptr, false, TRect{}, 3, 2);
    EXPECT_EQ(Mid(1, 3), clWhite);
    EXPECT_EQ(Mid(2, 3), clWhite);
    EXPECT_EQ(Mid(0, 3), Bar);
}

// What a selection change draws at once must be what a full repaint shows
// afterwards, for each kind of change, with inverted and coloured
// selections, and also after scrolling.
TEST_F(GridSelectModel, DrawnChangesLookLikeAFullRepaint) {
    // Each case makes one selection change through the grid's own calls. Several cases chain two
    // or three calls to cover growing, shrinking, moving and switching kind.
    struct TCase {
        const char* Name;
        std::function<void(TgxBaseGrid&)> Change;
    };
    const std::vector<TCase> Cases = {
        {"rows", [](TgxBaseGrid& G) { G.SelectRows(3, 6, true); }},
        {"rows then fewer",
         [](TgxBaseGrid& G) {
             G.SelectRows(3, 9, true);
             G.SelectRows(5, 6, false);
         }},
        {"columns", [](TgxBaseGrid& G) { G.SelectCols(2, 4, true); }},
        {"columns after rows",
         [](TgxBaseGrid& G) {
             G.SelectRows(3, 9, true);
             G.SelectCols(4, 4, true);
         }},
        {"block", [](TgxBaseGrid& G) { G.SelectCells(2, 3, 5, 8); }},
        {"block grown by a column",
         [](TgxBaseGrid& G) {
             G.StartCellSelection(2, 3);
             G.ChangeCellSelection(4, 6);
             G.ChangeCellSelection(5, 6);
         }},
        // A block's ends are kept as given: the cells that exist show.
        {"block past the last column and row",
         [](TgxBaseGrid& G) { G.SelectCells(2, 3, INT_MAX, INT_MAX); }},
        {"block from the row bar and heading", [](TgxBaseGrid& G) { G.SelectCells(0, 0, 3, 4); }},
        {"block moved away",
         [](TgxBaseGrid& G) {
             G.SelectCells(2, 2, 3, 3);
             G.SelectCells(6, 8, 7, 9);
         }},
        {"block across the anchor",
         [](TgxBaseGrid& G) {
             G.StartCellSelection(5, 6);
             G.ChangeCellSelection(7, 9);
             G.ChangeCellSelection(2, 3);
         }},
        {"block after scrolling",
         [](TgxBaseGrid& G) {
             G.SelectCells(2, 3, 4, 20);
             G.SetTopRow(10);
             G.Update();
             G.ChangeCellSelection(3, 12);
         }},
        {"reset",
         [](TgxBaseGrid& G) {
             G.SelectCells(2, 3, 4, 8);
             G.ResetSelection();
         }},
    };
    // Every case is run once with inverted drawing and once with coloured drawing.
    for (const TgxSelectionType Type : {sltInvert, sltColor}) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (Type == sltColor ? " (colour)" : " (inverted)"));
            // The selection is reset, the view scrolled back to the top and the grid fully
            // repainted. Each case therefore starts from the same picture.
            Grid->ResetSelection();
            Grid->SetTopRow(1);
            Grid->SetSelectionType(Type);
            Grid->SetSelectionColor(clYellow);
            PaintAll();
            const auto Before = Picture();
            Case.Change(*Grid);
            // This Update paints only what the change itself marked for drawing. That partial
            // result is then compared with a full repaint.
            Grid->Update();
            const auto Drawn = Picture();
            PaintAll();
            EXPECT_EQ(Drawn, Picture());
            // A change that ends with no selection, such as reset, can leave the picture as it
            // was. The picture must differ only when something is still selected.
            if (Grid->GridStatus() != grNormal) {
                EXPECT_NE(Drawn, Before);
            }
        }
    }
}

} // namespace
