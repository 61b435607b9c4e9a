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
#include "GridEditFixture.h"
#include "ShownGridFixture.h"
#include "grid/model/Columns.h"
#include "grid/model/CurrentCell.h"
#include "platform/gui/QtApp.h"
#include <QImage>
#include <QWidget>
#include <sstream>
#include <utility>

using namespace grid;
using namespace gridselect;

namespace {

// Adds two drawing helpers to the SelectionGrid fixture: a sampled picture of the canvas and a
// forced full repaint. The drawing tests take one picture after a change draws itself and another
// after PaintAll, then compare the two.
class GridSelectModel : public SelectionGrid {
protected:
    // Every other pixel of the grid's image, for comparing two pictures.
    std::vector<TColor> Picture() {
        // Pixels are sampled two apart in each direction, so the vector's length follows the
        // client size. Two pictures can only compare equal when the size is unchanged as well as
        // the colours.
        std::vector<TColor> Result;
        for (int Y = 0; Y < Grid->ClientHeight(); Y += 2)
            for (int X = 0; X < Grid->ClientWidth(); X += 2)
                Result.push_back(Grid->Canvas()->Pixels(X, Y));
        return Result;
    }
    // Invalidate marks the whole client area and Update draws it at once, so the canvas then holds
    // exactly what a full repaint makes, with no leftover incremental drawing.
    void PaintAll() {
        Grid->Invalidate();
        Grid->Update();
    }
};

// ---- the selection model ------------------------------------------------------------------------

// A block reaching into the row bar, the heading or past the last cell
// holds the cells of the grid it covers, and stays inside the grid as the
// grid shrinks.
TEST_F(GridSelectModel, ABlockHoldsOnlyCellsOfTheGrid) {
    // The counts are read before any selection so that the clamped right and bottom edges can be
    // written from them.
    const int Cols = Grid->GetGridColCount();
    const int Rows = Grid->GetGridRowCount();
    // The block runs from column 4 back to column 0, which is the row bar. It is turned round and
    // its left edge raised to the first data column, so the range is 1,3 to 4,3.
    Grid->SelectCells(4, 3, 0, 3);
    TRect Range = Grid->SelectedRange();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{1, 3, 4, 3}));
    EXPECT_TRUE(Grid->IsCellSelected(1, 3));
    // Row 0 is the heading and the far corner lies past the last cell. The top is raised to 1 and
    // the right and bottom edges are cut to the column and row counts.
    Grid->SelectCells(2, 0, Cols + 5, Rows + 5);
    Range = Grid->SelectedRange();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Range.Right, Range.Bottom}),
              (std::vector<int>{2, 1, Cols, Rows}));
    // After shrinking to one column and one row, only bounds are checked: the range must stay
    // below ColCount and RowCount and must not go below 0.
    Grid->SetGridRowCount(1);
    Grid->SetGridColCount(1);
    Range = Grid->SelectedRange();
    EXPECT_LT(Range.Right, Grid->ColCount());
    EXPECT_LT(Range.Bottom, Grid->RowCount());
    EXPECT_GE(Range.Left, 0);
}

TEST_F(GridSelectModel, ProgramSelectionRules) {
    // Rows: a reversed span is not turned round.
    Grid->SelectRows(6, 4, true);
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
    // In single-row mode, a span of two rows is refused outright, so the block from before stays
    // and the status remains grCellSelect.
    Grid->SelectRows(7, 8, true);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    // A single row is taken and also becomes the current row. Selecting row 12 afterwards replaces
    // row 7 instead of adding to it.
    Grid->SelectRows(7, 7, true);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{7}));
    EXPECT_EQ(Grid->Row(), 7);
    Grid->SelectRows(12, 12, true);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{12}));
    EXPECT_EQ(Grid->Row(), 12);
}

TEST_F(GridSelectModel, SelectedPropertiesGoThroughTheGridsSelection) {
    std::vector<std::pair<TgxGridStatus, TgxGridStatus>> Statuses;
    // Each status change is recorded as an old and new pair, so the last transition can be checked
    // at the end.
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus Old, TgxGridStatus New) {
        Statuses.emplace_back(Old, New);
    };
    Grid->SetRowSelected(2, true);
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->SetRowColor(5, clRed);
    Grid->GetRow(5)->SetSelected(true);
    EXPECT_TRUE(Grid->GetRow(5)->GetSelected());
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{2, 5}));
    // Reported is cleared here so that only the reports caused by selecting column 3 are checked.
    // Those must name both the new column selection and the rows it removed.
    Reported.clear();
    Grid->GetCol(3)->SetSelected(true);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    EXPECT_EQ(Grid->RowSelection().Count(), 0);
    EXPECT_EQ(Marks(Grid->ColSelection()), (std::set<int>{3}));
    EXPECT_NE(std::find(Reported.begin(), Reported.end(), stColSelect), Reported.end());
    EXPECT_NE(std::find(Reported.begin(), Reported.end(), stRowSelect), Reported.end());
    // Unselecting the only selected column returns the grid to grNormal, and the last recorded
    // transition is then grColSelect to grNormal.
    Grid->GetCol(3)->SetSelected(false);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    ASSERT_FALSE(Statuses.empty());
    EXPECT_EQ(Statuses.back(), std::make_pair(grColSelect, grNormal));
}

TEST_F(GridSelectModel, HidingASelectedLineDropsItFromTheSelectionAndReportsIt) {
    Grid->SelectCols(4, 4, true);
    Reported.clear();
    // Hiding the only selected column empties the selection, drops the status to grNormal and
    // gives exactly one column report.
    Grid->GetCol(4)->SetVisible(false);
    EXPECT_EQ(Grid->ColSelection().Count(), 0);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Reported, std::vector<TgxSelectType>{stColSelect});
    Grid->SelectRows(5, 6, true);
    Reported.clear();
    // Of rows 5 and 6, hiding row 5 leaves only row 6 selected, with one row report.
    Grid->SetRowVisible(5, false);
    EXPECT_EQ(Marks(Grid->RowSelection()), (std::set<int>{6}));
    EXPECT_EQ(Reported, std::vector<TgxSelectType>{stRowSelect});
    // A block loses its hidden edge column.
    Grid->SelectCells(2, 2, 3, 3);
    Grid->GetCol(3)->SetVisible(false);
    EXPECT_EQ(Grid->SelectedRange().Right, 2);
    // An anchor on a hidden edge moves onto the block with it, so that the
    // block grows from a cell it holds.
    Grid->GetCol(3)->SetVisible(true);
    // This block starts at 2,2. Hiding column 2 and row 2 moves its left and top edges to 3, and
    // the anchor must end at 3,3 with them.
    Grid->SelectCells(2, 2, 4, 4);
    Grid->GetCol(2)->SetVisible(false);
    Grid->SetRowVisible(2, false);
    const TRect Range = Grid->SelectedRange();
    const TGridCoord Anchor = Grid->RangeAnchor();
    EXPECT_EQ((std::vector<int>{Range.Left, Range.Top, Anchor.X, Anchor.Y}),
              (std::vector<int>{3, 3, 3, 3}));
}

TEST_F(GridSelectModel, HidingTheCurrentLineMovesTheCurrentCellAndShowingGivesOneBack) {
    Grid->SetCurrentCell(2, 3);
    // Hiding the current column moves the current cell right to column 3. Hiding the current row
    // then moves it down to row 4.
    Grid->GetCol(2)->SetVisible(false);
    EXPECT_EQ(Grid->Col(), 3);
    Grid->SetRowVisible(3, false);
    EXPECT_EQ(Grid->Row(), 4);
    // With every column hidden there is no current column; showing one
    // makes it current.
    for (int C = 1; C <= Grid->GetGridColCount(); ++C)
        Grid->GetCol(C)->SetVisible(false);
    // Col() reads 0 once no column is visible, which means there is no current column.
    EXPECT_EQ(Grid->Col(), 0);
    Grid->GetCol(5)->SetVisible(true);
    // The expected value goes through GetDisplayCol rather than being the literal 5, because the
    // column is named here by the index given to GetCol.
    EXPECT_EQ(Grid->Col(), Grid->GetDisplayCol(5));
}

TEST_F(GridSelectModel, AReadOnlyCurrentLineHandsTheCurrentCellOn) {
    Grid->SetCurrentCell(2, 3);
    // With read-only cells skipped, making the current row read-only hands the current cell on to
    // row 4.
    Grid->SetRowReadOnly(3, true);
    EXPECT_EQ(Grid->Row(), 4);
    // Once skipping is turned off, making the current row read-only leaves the current cell where
    // it is.
    Grid->SetSkipReadOnly(false);
    Grid->SetRowReadOnly(4, true);
    EXPECT_EQ(Grid->Row(), 4);
}

TEST_F(GridSelectModel, CellSelectedQuestions) {
    // With column 3 selected, its heading cell counts as selected but the row bar does not. Row 40
    // counts and row 41 does not, so row 40 is this grid's last row.
    Grid->SelectCols(3, 3, true);
    struct TCase {
        int Col, Row;
        bool Selected;
    };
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
    // Selecting row 5 replaces the column selection. That row's cells count from the row bar at
    // column 0 out to column 9.
    Grid->SelectRows(5, 5, true);
    EXPECT_TRUE(Grid->IsCellSelected(0, 5));
    EXPECT_TRUE(Grid->IsCellSelected(9, 5));
    EXPECT_FALSE(Grid->IsCellSelected(3, 0)); // the columns went
    EXPECT_TRUE(Grid->RowRangeSelected(5, 5));
    // Rows 4 to 6 are not all unselected, because row 5 lies inside them.
    EXPECT_FALSE(Grid->RowRangeUnselected(4, 6));
    EXPECT_TRUE(Grid->RowRangeUnselected(6, 9));
}

// A block stays on its cells when columns or rows before it or inside it
// are deleted or hidden, and goes when its last column or row goes; what
// the screen shows follows, in the selection colour.
TEST_F(GridSelectModel, ABlockFollowsDeletedAndHiddenColumnsAndRowsAndVanishesWithItsLast) {
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clYellow);
    struct Case {
        const char* What;
        TRect Block;
        std::function<void()> Change;
        TRect Expected; // all 0: no block left
        TgxGridStatus Status;
    };
    // Each case gives a block, a change and the block expected afterwards. For example, with
    // column 2 deleted the block 4..5 shifts to 3..4, and with column 5 deleted from inside 4..6
    // its right edge falls to 5.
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
        // The counts are set to 0 and then back to 8 and 40, so each case starts from a fresh set
        // of columns and rows whatever an earlier case deleted or hid.
        Grid->SetGridColCount(0);
        Grid->SetGridRowCount(0);
        Grid->SetGridColCount(8);
        Grid->SetGridRowCount(40);
        Grid->SelectCells(C.Block.Left, C.Block.Top, C.Block.Right, C.Block.Bottom);
        // Reported is cleared after the block is made so that only the reports caused by the
        // change are counted.
        Reported.clear();
        C.Change();
        const TRect R = Grid->SelectedRange();
        EXPECT_EQ((std::vector<int>{R.Left, R.Top, R.Right, R.Bottom}),
                  (std::vector<int>{C.Expected.Left, C.Expected.Top, C.Expected.Right,
                                    C.Expected.Bottom}));
        EXPECT_EQ(Grid->GridStatus(), C.Status);
        // Exactly one cell report is expected when the range moved and none when it stayed. For
        // example, deleting columns 5 to 8 leaves the block at 2,2 to 3,4, so no report is
        // expected.
        const bool Changed = C.Expected.Left != C.Block.Left || C.Expected.Top != C.Block.Top ||
                             C.Expected.Right != C.Block.Right ||
                             C.Expected.Bottom != C.Block.Bottom;
        EXPECT_EQ(std::count(Reported.begin(), Reported.end(), stCellSelect), Changed ? 1 : 0);
        // The cell that moved into the old block's place shows unselected.
        PaintAll();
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
    // The two calls differ only in their true or false argument. The first must change the picture
    // and the second must bring back exactly the pixels there were before.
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
    // Reads the pixel at the centre of a cell, away from its edges.
    const auto Mid = [this](int C, int R) {
        const TRect Cell = Grid->CellRect(C, R);
        return Grid->Canvas()->Pixels((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2);
    };
    const TColor Bar = Mid(0, 3);
    const TColor Beside = Mid(3, 3);
    // The data cell must start white, so that seeing navy afterwards proves it was drawn in the
    // selection colour.
    ASSERT_EQ(Mid(1, 3), clWhite);
    // Grid status is still grNormal here, so the colours seen come only from the state passed to
    // InvertRange.
    Grid->InvertRange(0, 3, nullptr, true, TRect{}, 3, 2);
    EXPECT_EQ(Mid(1, 3), clNavy);
    EXPECT_EQ(Mid(2, 3), clNavy);
    // XOR with 0xFFFFFF flips every colour channel, so the row bar cell shows the exact inverse of
    // its earlier colour.
    EXPECT_EQ(Mid(0, 3), Bar ^ 0xFFFFFF);
    // The cell beside the range in the same row and the data cell just below it must both keep
    // their colours.
    EXPECT_EQ(Mid(3, 3), Beside);
    EXPECT_EQ(Mid(1, 4), clWhite);
    // Passing false draws the same cells in their own colours again, and restores the row bar cell
    // to its first colour.
    Grid->InvertRange(0, 3, nullptr, false, TRect{}, 3, 2);
    EXPECT_EQ(Mid(1, 3), clWhite);
    EXPECT_EQ(Mid(2, 3), clWhite);
    EXPECT_EQ(Mid(0, 3), Bar);
}

// What a selection change draws at once must be what a full repaint shows
// afterwards, for each kind of change, with inverted and coloured
// selections, and also after scrolling.
TEST_F(GridSelectModel, DrawnChangesLookLikeAFullRepaint) {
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
             // Grows a block step by step from an anchor at 2,3. The last step widens it by one
             // column, from 4 to 5.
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
             // The pointer passes from one side of the anchor to the other, so the block flips
             // from 5,6..7,9 to 2,3..5,6.
             G.StartCellSelection(5, 6);
             G.ChangeCellSelection(7, 9);
             G.ChangeCellSelection(2, 3);
         }},
        {"block after scrolling",
         [](TgxBaseGrid& G) {
             G.SelectCells(2, 3, 4, 20);
             // Update draws the scroll before the block changes, so the change is drawn onto the
             // scrolled view.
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
    // Every case runs once with inverted selection and once with a selection colour.
    for (const TgxSelectionType Type : {sltInvert, sltColor}) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + (Type == sltColor ? " (colour)" : " (inverted)"));
            // Clearing the selection and scrolling back to the top keeps one case from leaving
            // selection or scroll state behind for the next.
            Grid->ResetSelection();
            Grid->SetTopRow(1);
            Grid->SetSelectionType(Type);
            Grid->SetSelectionColor(clYellow);
            PaintAll();
            const auto Before = Picture();
            Case.Change(*Grid);
            // Update flushes whatever the change queued, so Drawn holds what the change itself
            // drew before the full repaint.
            Grid->Update();
            const auto Drawn = Picture();
            PaintAll();
            EXPECT_EQ(Drawn, Picture());
            // Only when something is still selected must the picture differ from the start. The
            // reset case ends at grNormal, so it is checked against the full repaint alone.
            if (Grid->GridStatus() != grNormal) {
                EXPECT_NE(Drawn, Before);
            }
        }
    }
}

} // namespace

// The selection model through its public calls on a shown grid: which cells
// count as selected, the three kinds replacing each other, the events, and
// what the screen shows.
namespace {

// Shows a grid of 5 columns and 8 rows with multi-row, multi-column and range cell selection
// turned on. It records every select event and every new status for the tests to check.
class SelectionModelProbe : public ShownGridFixture {
protected:
    void SetUp() override {
        ShowGrid(5, 8);
        Grid->SetRowSelectMode(rsMulti);
        Grid->SetColSelectMode(csMulti);
        Grid->SetCellSelectMode(cmRange);
        // Each event is kept with its ByUser flag, so tests can check both what kind of selection
        // changed and who caused it.
        Grid->OnSelectChanged = [this](TObject*, TgxSelectType T, bool ByUser) {
            Events.emplace_back(T, ByUser);
        };
        Grid->OnGridStatusChanged = [this](TObject*, TgxGridStatus, TgxGridStatus N) {
            Statuses.push_back(N);
        };
    }
    QImage Shot() {
        // Events posted while the first pass runs (a focus change, say)
        // wait for the next one.
        QApplication::processEvents();
        QApplication::processEvents();
        // Grabs the widget as it is shown on screen, not the grid's own canvas.
        return Grid->Widget()->grab().toImage();
    }
    // Takes one pixel per cell, three pixels in from its left edge at mid height.
    QRgb Pixel(const QImage& Img, int Col, int Row) {
        TRect R = Grid->CellRect(Col, Row);
        return Img.pixel(R.Left + 3, (R.Top + R.Bottom) / 2);
    }
    // The current cell is read as data coordinates and turned into display positions, because the
    // tests name rows and columns by where they are shown.
    int CurDisplayRow() { return Grid->GetDisplayRow(Grid->GetCurrentDataRow()); }
    int CurDisplayCol() { return Grid->GetDisplayCol(Grid->GetCurrentDataCol()); }
    std::vector<std::pair<TgxSelectType, bool>> Events;
    std::vector<TgxGridStatus> Statuses;
};

TEST_F(SelectionModelProbe, WhichCellsCountAsSelected) {
    Grid->SelectCols(2, 2, true);
    // Column 6 and row 9 lie past this 5 by 8 grid, so they are never selected.
    struct Case { int Col, Row; bool Selected; } Cases[] = {
        {0, 0, false}, {2, 0, true}, {3, 0, false}, {2, 5, true}, {3, 5, false},
        {6, 3, false}, {2, 9, false}, {-1, 1, false}};
    for (const Case& C : Cases)
        EXPECT_EQ(Grid->IsCellSelected(C.Col, C.Row), C.Selected) << C.Col << "," << C.Row;
    Grid->SelectRows(3, 3, true);
    EXPECT_TRUE(Grid->IsCellSelected(0, 3));
    EXPECT_TRUE(Grid->IsCellSelected(4, 3));
    EXPECT_FALSE(Grid->IsCellSelected(0, 0));
    EXPECT_FALSE(Grid->IsCellSelected(2, 0)) << "the row selection replaced the columns";
    Grid->SelectCells(2, 2, 3, 4);
    EXPECT_TRUE(Grid->IsCellSelected(3, 4));
    EXPECT_FALSE(Grid->IsCellSelected(4, 4));
    EXPECT_FALSE(Grid->IsCellSelected(0, 3)) << "the range replaced the rows";
}

TEST_F(SelectionModelProbe, RowSpansAreNotSwappedAndSingleModeTakesOneRow) {
    // A reversed span changes nothing: the status stays grNormal and no event is sent.
    Grid->SelectRows(5, 3, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_TRUE(Events.empty());
    Grid->SetRowSelectMode(rsSingle);
    Grid->SelectRows(3, 4, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    int Col = CurDisplayCol();
    // In single mode, one row is selected and becomes the current row, while the current column
    // stays as it was.
    Grid->SelectRows(6, 6, true);
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    EXPECT_EQ(CurDisplayRow(), 6);
    EXPECT_EQ(CurDisplayCol(), Col);
    Grid->SelectRows(4, 4, true);
    EXPECT_EQ(CurDisplayRow(), 4);
    // Selecting row 4 dropped row 6, which shows that single mode keeps only one row.
    EXPECT_TRUE(Grid->RowRangeUnselected(5, 8)) << "single mode keeps one row";
    EXPECT_TRUE(Grid->RowRangeSelected(4, 4));
}

TEST_F(SelectionModelProbe, RowSpanIsClampedToTheRows) {
    // The span is clamped to rows 1 to 8 instead of being refused.
    Grid->SelectRows(-3, 99, true);
    EXPECT_TRUE(Grid->RowRangeSelected(1, 8));
    Grid->ResetSelection();
    // SelectAll marks every row, so the status becomes grRowSelect.
    Grid->SelectAll();
    EXPECT_TRUE(Grid->RowRangeSelected(1, 8));
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    Grid->SelectRows(2, 3, false);
    EXPECT_TRUE(Grid->RowRangeUnselected(2, 3));
    EXPECT_TRUE(Grid->RowRangeSelected(4, 8));
}

TEST_F(SelectionModelProbe, KindsReplaceEachOtherAndEventsFollowInOrder) {
    Grid->SelectRows(2, 3, true);
    Events.clear();
    // Events are cleared before this call, so the two events seen come from it: first the rows
    // removed, then the columns selected.
    Grid->SelectCols(2, 3, true);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    EXPECT_TRUE(Grid->RowRangeUnselected(1, 8));
    EXPECT_TRUE(Grid->ColRangeSelected(2, 3));
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Events[0].first, stRowSelect);
    EXPECT_EQ(Events[1].first, stColSelect);
    EXPECT_EQ(Events.size(), 2u) << "one event per kind that changed";

    Grid->SelectRows(2, 3, false);
    EXPECT_EQ(Grid->GridStatus(), grColSelect) << "unselecting rows leaves columns alone";
    EXPECT_TRUE(Grid->ColRangeSelected(2, 3));

    Events.clear();
    // The block is swapped to 2,2..4,5. Its events name the columns removed and then the new
    // block, and the block's ByUser flag is false.
    Grid->SelectCells(4, 5, 2, 2);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    EXPECT_TRUE(Grid->ColRangeUnselected(1, 5));
    TRect R = Grid->SelectedRange();
    EXPECT_EQ(R.Left, 2);
    EXPECT_EQ(R.Top, 2);
    EXPECT_EQ(R.Right, 4);
    EXPECT_EQ(R.Bottom, 5);
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_EQ(Events[0].first, stColSelect);
    EXPECT_EQ(Events[1].first, stCellSelect);
    EXPECT_FALSE(Events[1].second);
    EXPECT_FALSE(Statuses.empty());
    EXPECT_EQ(Statuses.back(), grCellSelect);

    Grid->ResetSelection();
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_EQ(Statuses.back(), grNormal);
    EXPECT_FALSE(Grid->IsCellSelected(3, 3));
}

TEST_F(SelectionModelProbe, OutOfRangeSpansAreIgnored) {
    // Each span lies wholly outside the data cells: at column 0 or less, column 6 or more, row 0
    // or less, or row 9 or more. Unlike a partly covering span, none of them selects anything.
    struct Case { int A, B, C, D; } Cells[] = {{-2, 1, 0, 3}, {6, 1, 7, 2}, {1, -3, 2, 0}, {1, 9, 2, 10}};
    for (const Case& C : Cells) {
        Grid->SelectCells(C.A, C.B, C.C, C.D);
        EXPECT_EQ(Grid->GridStatus(), grNormal) << C.A << "," << C.B;
    }
    Grid->SelectCols(6, 9, true);
    Grid->SelectCols(-1, 0, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    // A span that starts inside the grid is clamped, so 4..99 selects columns 4 and 5.
    Grid->SelectCols(4, 99, true);
    EXPECT_TRUE(Grid->ColRangeSelected(4, 5));
}

// A grid without columns or rows has no cell to hold a block, whatever
// the span asked for.
TEST_F(SelectionModelProbe, AGridWithoutColumnsOrRowsSelectsNoBlock) {
    const struct {
        int Cols, Rows;
        int StartCol, StartRow, EndCol, EndRow;
    } Cases[] = {{0, 8, -1, 2, 2, 3}, {5, 0, 2, -1, 3, 2}, {0, 0, 1, 1, 1, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Cols) + "x" + std::to_string(C.Rows));
        Grid->SetGridColCount(C.Cols);
        Grid->SetGridRowCount(C.Rows);
        Grid->SelectCells(C.StartCol, C.StartRow, C.EndCol, C.EndRow);
        EXPECT_EQ(Grid->GridStatus(), grNormal);
        EXPECT_EQ(Grid->SelectedRange(), (TRect{0, 0, 0, 0}));
        // After the counts are restored, cell 1,2 must still be unselected, so no block was kept
        // to come back with the cells.
        Grid->SetGridColCount(5);
        Grid->SetGridRowCount(8);
        EXPECT_FALSE(Grid->IsCellSelected(1, 2));
    }
}

TEST_F(SelectionModelProbe, DeleteSelectionsOnlyTakesTheNamedKind) {
    Grid->SelectCols(2, 2, true);
    // Naming only row selections leaves the column selection in place. The empty set then clears
    // it.
    Grid->DeleteSelections({grRowSelect}, true);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    Grid->DeleteSelections({}, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_TRUE(Grid->ColRangeUnselected(1, 5));
}

TEST_F(SelectionModelProbe, RangeFollowsDeletedAndHiddenColumns) {
    Grid->SelectCells(3, 2, 3, 4);
    // Deleting the block's only column removes the block entirely.
    Grid->DeleteCols(3, 3);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    EXPECT_FALSE(Grid->IsCellSelected(3, 3));

    Grid->SelectCells(2, 2, 4, 4);
    // Deleting column 1 shifts the block 2..4 to 1..3. Deleting row 3 from inside rows 2..4 then
    // pulls its bottom up to 3.
    Grid->DeleteCols(1, 1);
    TRect R = Grid->SelectedRange();
    EXPECT_EQ(R.Left, 1);
    EXPECT_EQ(R.Right, 3);
    Grid->DeleteRows(3, 3);
    R = Grid->SelectedRange();
    EXPECT_EQ(R.Top, 2);
    EXPECT_EQ(R.Bottom, 3);
}

TEST_F(SelectionModelProbe, StartAndChangeCellSelectionByQuadrant) {
    Grid->StartCellSelection(3, 4);
    EXPECT_EQ(Grid->GridStatus(), grCellSelect);
    // With the anchor at 3,4, each target falls in a different quadrant around it and the range
    // spans anchor to target. For example, 5,2 gives 3,2..5,4. The last target is the anchor
    // itself, which gives a single cell.
    struct Case { int Col, Row; TRect Want; } Cases[] = {
        {5, 6, TRect{3, 4, 5, 6}}, {1, 2, TRect{1, 2, 3, 4}}, {5, 2, TRect{3, 2, 5, 4}},
        {1, 6, TRect{1, 4, 3, 6}}, {3, 4, TRect{3, 4, 3, 4}}};
    for (const Case& C : Cases) {
        Grid->ChangeCellSelection(C.Col, C.Row);
        TRect R = Grid->SelectedRange();
        EXPECT_EQ(R.Left, C.Want.Left) << C.Col << "," << C.Row;
        EXPECT_EQ(R.Top, C.Want.Top) << C.Col << "," << C.Row;
        EXPECT_EQ(R.Right, C.Want.Right) << C.Col << "," << C.Row;
        EXPECT_EQ(R.Bottom, C.Want.Bottom) << C.Col << "," << C.Row;
    }
}

TEST_F(SelectionModelProbe, ScreenShowsExactlyTheSelection) {
    QImage Before = Shot();
    // Cells in rows 2 and 3 change on screen while row 4 keeps its pixels.
    Grid->SelectRows(2, 3, true);
    QImage Rows = Shot();
    EXPECT_NE(Pixel(Rows, 2, 2), Pixel(Before, 2, 2));
    EXPECT_NE(Pixel(Rows, 3, 3), Pixel(Before, 3, 3));
    EXPECT_EQ(Pixel(Rows, 2, 4), Pixel(Before, 2, 4));
    Grid->SelectCells(2, 5, 3, 6);
    QImage Cells = Shot();
    EXPECT_EQ(Pixel(Cells, 2, 2), Pixel(Before, 2, 2)) << "the rows went back";
    EXPECT_NE(Pixel(Cells, 3, 6), Pixel(Before, 3, 6));
    EXPECT_EQ(Pixel(Cells, 4, 6), Pixel(Before, 4, 6));
    // Cell 3,6 lies in both blocks, so it stays drawn as selected. Cell 2,5 lies only in the old
    // block and goes back, and 4,7 is newly drawn.
    Grid->SelectCells(3, 6, 4, 7);
    QImage Moved = Shot();
    EXPECT_EQ(Pixel(Moved, 2, 5), Pixel(Before, 2, 5));
    EXPECT_NE(Pixel(Moved, 3, 6), Pixel(Before, 3, 6));
    EXPECT_NE(Pixel(Moved, 4, 7), Pixel(Before, 4, 7));
    Grid->ResetSelection();
    QImage After = Shot();
    for (int Row = 1; Row <= 7; ++Row)
        EXPECT_EQ(Pixel(After, 3, Row), Pixel(Before, 3, Row)) << Row;
}

TEST_F(SelectionModelProbe, SelectionColourPaintsTheSelectedRows) {
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clRed);
    Grid->SelectRows(2, 2, true);
    QImage Img = Shot();
    // The grabbed pixel is turned into a QColor so that it is compared as a colour with pure red.
    EXPECT_EQ(QColor(Pixel(Img, 2, 2)), QColor(Qt::red));
    EXPECT_NE(QColor(Pixel(Img, 2, 3)), QColor(Qt::red));
    Grid->SelectRows(2, 2, false);
    Img = Shot();
    EXPECT_NE(QColor(Pixel(Img, 2, 2)), QColor(Qt::red));
}

using SelectionEditProbe = GridEditFixture;

TEST_F(SelectionEditProbe, VetoedEditKeepsTheSelection) {
    using namespace grid;
    Grid->SetRowSelectMode(rsMulti);
    Grid->SetColSelectMode(csMulti);
    Grid->SetCellSelectMode(cmRange);
    LogEvents();
    // While RefuseCell is set, none of the three selection calls below goes through and the status
    // stays grNormal.
    RefuseCell = true;
    GoTo(1, 1);
    Type("ab");
    Grid->SelectRows(2, 3, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    Grid->SelectCols(2, 3, true);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    Grid->SelectCells(2, 2, 3, 3);
    EXPECT_EQ(Grid->GridStatus(), grNormal);
    RefuseCell = false;
    // Once RefuseCell is cleared, the row selection goes through and the text typed earlier is
    // found stored in cell 1,1.
    Grid->SelectRows(2, 3, true);
    EXPECT_EQ(Grid->GridStatus(), grRowSelect);
    EXPECT_EQ(Stored(1, 1), "ab");
}

TEST_F(SelectionModelProbe, ListBoxSingleRowCannotBeUnselected) {
    Grid->SetGridMode(gmListBox);
    Grid->SetRowSelectMode(rsSingle);
    Grid->SelectRows(3, 3, true);
    // In list-box single mode, unselecting the selected row has no effect.
    Grid->SelectRows(3, 3, false);
    EXPECT_TRUE(Grid->RowRangeSelected(3, 3));
    // Resetting leaves the current row selected rather than clearing every row.
    Grid->ResetSelection();
    EXPECT_TRUE(Grid->RowRangeSelected(CurDisplayRow(), CurDisplayRow()));
}

TEST_F(SelectionModelProbe, RowsOffScreenAreMarkedToo) {
    Grid->SetGridRowCount(60);
    // Rows far below the shown area are marked and unmarked just as shown rows are.
    Grid->SelectRows(40, 55, true);
    EXPECT_TRUE(Grid->RowRangeSelected(40, 55));
    EXPECT_TRUE(Grid->RowRangeUnselected(1, 39));
    Grid->SelectRows(45, 60, false);
    EXPECT_TRUE(Grid->RowRangeSelected(40, 44));
    EXPECT_TRUE(Grid->RowRangeUnselected(45, 60));
}

}  // namespace

namespace {

// What the window shows now against what a full repaint shows.
class SelectionScreenProbe : public SelectionModelProbe {
protected:
    QImage Repainted() {
        Grid->Invalidate();
        Grid->Update();
        return Shot();
    }
    // Empty when the screen matches a full repaint; else where it differs,
    // in pixels and cells, so that a rare failure can be read from its log.
    std::string DifferenceFromRepaint() {
        // The current screen must be grabbed before Repainted runs, because the repaint replaces
        // what the window shows.
        const QImage Now = Shot();
        const QImage Full = Repainted();
        if (Now == Full) return {};
        // The pixel loop indexes Full by Now's coordinates, so images of different sizes or
        // formats are reported before it runs.
        if (Now.size() != Full.size() || Now.format() != Full.format())
            return "the images differ in size or format";
        // The edges start past the opposite ends, so the first differing pixel sets all four.
        int Left = Now.width(), Top = Now.height(), Right = -1, Bottom = -1;
        for (int Y = 0; Y < Now.height(); ++Y)
            for (int X = 0; X < Now.width(); ++X)
                if (Now.pixel(X, Y) != Full.pixel(X, Y)) {
                    Left = std::min(Left, X);
                    Right = std::max(Right, X);
                    Top = std::min(Top, Y);
                    Bottom = std::max(Bottom, Y);
                }
        std::ostringstream Out;
        Out << "pixels " << Left << ".." << Right << " x " << Top << ".." << Bottom;
        int C = -1, R = -1;
        // CellFromXY returns false for a point outside every cell, and the cell part of the
        // message is then left out.
        if (Grid->CellFromXY(Left, Top, C, R)) Out << " from cell " << C << "," << R;
        if (Grid->CellFromXY(Right, Bottom, C, R)) Out << " to cell " << C << "," << R;
        Out << "; current cell " << Grid->Col() << "," << Grid->Row()
            << (Grid->Focused() ? ", focused" : ", not focused");
        return Out.str();
    }
};

TEST_F(SelectionScreenProbe, ShownSelectionMatchesAFullRepaint) {
    // The steps are not reset between each other, so each one starts from whatever the previous
    // step left selected.
    Grid->SetGridRowCount(40);
    struct Step { const char* What; std::function<void(TgxGrid*)> Do; } Steps[] = {
        {"row 2", [](TgxGrid* G) { G->SelectRows(2, 2, true); }},
        {"all visible rows", [](TgxGrid* G) { G->SelectRows(1, 40, true); }},
        {"unselect 3..5", [](TgxGrid* G) { G->SelectRows(3, 5, false); }},
        {"columns", [](TgxGrid* G) { G->SelectCols(2, 3, true); }},
        {"select all", [](TgxGrid* G) { G->SelectAll(); }},
        {"cells", [](TgxGrid* G) { G->SelectCells(2, 2, 3, 4); }},
        {"cells moved", [](TgxGrid* G) { G->SelectCells(3, 3, 4, 6); }},
        {"range grown", [](TgxGrid* G) { G->ChangeCellSelection(1, 1); }},
        {"range restarted", [](TgxGrid* G) { G->StartCellSelection(2, 2); }},
        {"reset", [](TgxGrid* G) { G->ResetSelection(); }},
        {"column then unselect", [](TgxGrid* G) { G->SelectCols(2, 4, true); G->SelectCols(3, 3, false); }},
    };
    for (const Step& S : Steps) {
        S.Do(Grid);
        EXPECT_EQ(DifferenceFromRepaint(), "") << S.What;
    }
}

TEST_F(SelectionScreenProbe, RowsScrolledOutStaySelected) {
    // The grid has 60 rows, and making row 50 current scrolls the view down before every row is
    // selected.
    Grid->SetGridRowCount(60);
    Grid->SetCurrentCell(1, 50);
    QApplication::processEvents();
    Grid->SelectRows(1, 60, true);
    // Moving back to row 1 scrolls the rows that were off screen into view, and they must be drawn
    // as selected, just as a full repaint draws them.
    Grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(DifferenceFromRepaint(), "");
    EXPECT_TRUE(Grid->IsCellSelected(2, 2));
}

TEST_F(SelectionModelProbe, HidingARangeSideMovesItInward) {
    Grid->SelectCells(2, 2, 4, 4);
    // GetDataCol turns display position 2 into the index GridCols expects. Hiding that column
    // moves the range's left edge from 2 to 3.
    Grid->GridCols()->GetCol(Grid->GetDataCol(2))->SetVisible(false);
    EXPECT_EQ(Grid->SelectedRange().Left, 3);
    // The same is done for display position 4, and the right edge falls to 3.
    Grid->GridCols()->GetCol(Grid->GetDataCol(4))->SetVisible(false);
    EXPECT_EQ(Grid->SelectedRange().Right, 3);
}

TEST_F(SelectionModelProbe, ListBoxMultiRowResetDropsTheRows) {
    Grid->SetGridMode(gmListBox);
    // In list-box mode with multiple rows, a reset clears every row, unlike single-row mode, which
    // keeps the current one.
    Grid->SelectRows(2, 4, true);
    Grid->ResetSelection();
    EXPECT_TRUE(Grid->RowRangeUnselected(1, 8));
    EXPECT_EQ(Grid->GridStatus(), grNormal);
}

}  // namespace

namespace {

TEST_F(SelectionScreenProbe, SelectionColourChangesAreShownAtTheEnd) {
    Grid->SetSelectionType(sltColor);
    Grid->SetSelectionColor(clRed);
    // The same checks against a full repaint run here with coloured selection, each step building
    // on the one before.
    struct Step { const char* What; std::function<void(TgxGrid*)> Do; } Steps[] = {
        {"rows", [](TgxGrid* G) { G->SelectRows(2, 4, true); }},
        {"columns", [](TgxGrid* G) { G->SelectCols(3, 3, true); }},
        {"cells", [](TgxGrid* G) { G->SelectCells(1, 1, 2, 2); }},
        {"range grown", [](TgxGrid* G) { G->ChangeCellSelection(4, 5); }},
        {"reset", [](TgxGrid* G) { G->ResetSelection(); }},
    };
    for (const Step& S : Steps) {
        S.Do(Grid);
        EXPECT_EQ(DifferenceFromRepaint(), "") << S.What;
    }
}

TEST_F(SelectionModelProbe, ProgramSelectionsReportNotByUser) {
    Grid->SelectRows(2, 2, true);
    Grid->SelectCols(2, 2, true);
    // The block is clamped to the 5 by 8 grid, so its far corner becomes 5,8. Every event from
    // these three program calls must report ByUser as false.
    Grid->SelectCells(1, 1, 9, 99);
    ASSERT_FALSE(Events.empty());
    for (const auto& E : Events) EXPECT_FALSE(E.second);
    EXPECT_TRUE(Grid->IsCellSelected(5, 8));
    QImage Now = Shot();
    EXPECT_FALSE(Now.isNull());
}

}  // namespace
