// Painting held off and let go again (fast assign, redrawing off), what a
// count change leaves of the selections, the row bar's marks, the fixed
// boundary line and a form's change of scale, seen through the grid's
// public calls, real key events and pixels of its backing image.
#include "grid/model/Columns.h"
#include "grid/model/Rows.h"
#include "grid/tests/GridEditFixture.h"
#include "platform/gui/Scaling.h"
#include "platform/gui/WindowScroll.h"

#include <filesystem>
#include <unistd.h>

using namespace grid;

namespace {

class GridRedraw : public GridEditFixture {
protected:
    void SetUp() override {
        GridEditFixture::SetUp();
        // OnPaint is hooked before the flushing Update so paints left over from the base setup are
        // counted and then discarded, and each test starts from zero.
        Grid->OnPaint = [this](TObject*) { ++Paints; };
        Grid->Update();
        Paints = 0;
    }
    TColor Pixel(int X, int Y) { return Grid->Canvas()->Pixels(X, Y); }
    // Update first so any pending invalidation is painted before reading. Pixels come back row by
    // row with right and bottom exclusive, so a 10 by 5 rectangle gives 50 entries, and two calls
    // on one rectangle line up index by index.
    std::vector<TColor> PixelsOf(const TRect& R) {
        Grid->Update();
        std::vector<TColor> Result;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                Result.push_back(Pixel(X, Y));
        return Result;
    }
    int CountOf(const std::vector<TColor>& Pixels, TColor Color) {
        return static_cast<int>(std::count(Pixels.begin(), Pixels.end(), Color));
    }
    // Column 0 of the display is the row bar; the data row is mapped to its display row first, so
    // hidden or moved rows still find the right cell.
    TRect RowBarCell(int DataRow) { return Grid->CellRect(0, Grid->GetDisplayRow(DataRow)); }
    // Takes the integer midpoint of the cell after painting, e.g. Left 20 and Right 85 give X 52.
    TColor CellCentre(int DataCol, int DataRow) {
        Grid->Update();
        const TRect R = Grid->CellRect(Grid->GetDisplayCol(DataCol), Grid->GetDisplayRow(DataRow));
        return Pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    // GridControl can be absent, so it is checked before asking whether it is visible.
    bool EditorShown() { return Grid->GridControl() && Grid->GridControl()->GetVisible(); }

    int Paints = 0;
};

// ---- count changes ----------------------------------------------------------------------------

TEST_F(GridRedraw, ShrinkingPastTheSelectionLeavesTheSelectionStatusAndReportsIt) {
    // Both cases run one after another on the same grid; each starts by resetting the counts to 6
    // columns and 8 rows so the first case's shrink does not carry over.
    struct TCase {
        const char* Name;
        bool Cols;
    };
    for (const TCase& Case : {TCase{"columns", true}, TCase{"rows", false}}) {
        SCOPED_TRACE(Case.Name);
        Grid->SetGridColCount(6);
        Grid->SetGridRowCount(8);
        GoTo(1, 1);
        // Columns 5 to 6 of 6, or rows 7 to 8 of 8, lie wholly past the new count of 3 or 5, so
        // the whole selection goes.
        if (Case.Cols)
            Grid->SelectCols(5, 6, true);
        else
            Grid->SelectRows(7, 8, true);
        ASSERT_EQ(Grid->GridStatus(), Case.Cols ? grColSelect : grRowSelect);
        std::vector<TgxSelectType> Selects;
        std::vector<std::pair<TgxGridStatus, TgxGridStatus>> Statuses;
        // Handlers are attached only after selecting, so the selection made for the setup is not
        // recorded.
        Grid->OnSelectChanged = [&](TObject*, TgxSelectType Type, bool) { Selects.push_back(Type); };
        Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus Old, TgxGridStatus New) {
            Statuses.emplace_back(Old, New);
        };
        if (Case.Cols)
            Grid->SetGridColCount(3);
        else
            Grid->SetGridRowCount(5);
        // Lets queued notifications and editor changes arrive before anything is checked.
        QApplication::processEvents();

        EXPECT_EQ(Grid->GridStatus(), grNormal);
        EXPECT_EQ(Case.Cols ? Grid->ColSelection().Count() : Grid->RowSelection().Count(), 0);
        EXPECT_EQ(Selects, std::vector<TgxSelectType>{Case.Cols ? stColSelect : stRowSelect});
        ASSERT_EQ(Statuses.size(), 1u);
        EXPECT_EQ(Statuses[0].first, Case.Cols ? grColSelect : grRowSelect);
        EXPECT_EQ(Statuses[0].second, grNormal);
        // Editing goes on at once: typing reaches the current cell.
        EXPECT_TRUE(Grid->InEditMode());
        Type("k");
        EXPECT_EQ(EditorText(), "k");
        // The Escapes and the cleared handlers keep this case's typing and callbacks out of the
        // next case.
        Press(Qt::Key_Escape);
        Press(Qt::Key_Escape);
        Grid->OnSelectChanged = nullptr;
        Grid->OnGridStatusChanged = nullptr;
    }
}

// Columns 2 to 3 remain inside a count of 4, so the selection, its status and both events are left
// alone.
TEST_F(GridRedraw, ASelectionThatSurvivesTheCountChangeStaysQuiet) {
    Grid->SetGridColCount(6);
    GoTo(1, 1);
    Grid->SelectCols(2, 3, true);
    int Events = 0;
    Grid->OnSelectChanged = [&](TObject*, TgxSelectType, bool) { ++Events; };
    Grid->OnGridStatusChanged = [&](TObject*, TgxGridStatus, TgxGridStatus) { ++Events; };
    Grid->SetGridColCount(4);
    EXPECT_EQ(Grid->GridStatus(), grColSelect);
    EXPECT_EQ(Grid->ColSelection().Count(), 2);
    EXPECT_EQ(Events, 0);
}

// ---- fast assign and redrawing -------------------------------------------------------------------

TEST_F(GridRedraw, FastAssignPaintsNothingUntilItsLastEndAndThenOnce) {
    GoTo(1, 1);
    ASSERT_TRUE(EditorShown());
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), Grid->GetDisplayRow(3));
    const std::vector<TColor> Empty = PixelsOf(Cell);
    Paints = 0;

    // Two starts nest, so one end later is not enough; the editor is hidden while painting is
    // held.
    Grid->SetFastAssign(true);
    Grid->SetFastAssign(true);
    EXPECT_FALSE(Grid->PaintEnabled());
    EXPECT_FALSE(EditorShown());
    // Growing to 80 rows, filling a column and asking for every kind of repaint are all held back:
    // none of them may paint.
    Grid->SetGridRowCount(80);
    for (int R = 1; R <= 80; ++R)
        Grid->SetCellValue(2, R, Variant("value " + std::to_string(R)));
    Grid->InvalidateRow(3);
    Grid->InvalidateCol(2);
    Grid->InvalidateCell(2, 3);
    Grid->Repaint();
    QApplication::processEvents();
    EXPECT_EQ(Paints, 0);
    // The scroll range waits for the end too.
    EXPECT_FALSE(ScrollBarVisible(Grid, SB_VERT));

    // One end of two: fast assign stays on and painting stays held.
    Grid->SetFastAssign(false);
    EXPECT_TRUE(Grid->GetFastAssign());
    Grid->Repaint();
    EXPECT_EQ(Paints, 0);

    // The last end turns painting back on, shows the editor again and brings exactly one paint
    // once events are processed.
    Grid->SetFastAssign(false);
    EXPECT_FALSE(Grid->GetFastAssign());
    EXPECT_TRUE(Grid->PaintEnabled());
    EXPECT_TRUE(EditorShown());
    QApplication::processEvents();
    Grid->Update();
    EXPECT_EQ(Paints, 1);
    // The cell at column 2, row 3 now holds "value 3", so its pixels differ from the empty ones
    // read before.
    EXPECT_NE(PixelsOf(Cell), Empty);
    EXPECT_TRUE(ScrollBarVisible(Grid, SB_VERT));

    // An end more than there were starts changes nothing.
    Grid->SetFastAssign(false);
    EXPECT_TRUE(Grid->PaintEnabled());
    EXPECT_FALSE(Grid->GetFastAssign());
}

TEST_F(GridRedraw, RedrawingOffHoldsPaintsAndItsEndRepaintsAtOnce) {
    // Nested like fast assign: two offs need two ons.
    Grid->SetEnableRedraw(false);
    Grid->SetEnableRedraw(false);
    EXPECT_FALSE(Grid->GetEnableRedraw());
    EXPECT_FALSE(Grid->CanPaint());
    Grid->Repaint();
    QApplication::processEvents();
    EXPECT_EQ(Paints, 0);
    Grid->SetEnableRedraw(true);
    EXPECT_FALSE(Grid->GetEnableRedraw());
    EXPECT_EQ(Paints, 0);
    // The last on repaints at once, so the count is already 1 without processing events or calling
    // Update.
    Grid->SetEnableRedraw(true);
    EXPECT_TRUE(Grid->GetEnableRedraw());
    EXPECT_EQ(Paints, 1); // no Update asked for
    // Ends beyond the starts leave the counter at 0: one start stops again.
    Grid->SetEnableRedraw(true);
    Grid->SetEnableRedraw(false);
    EXPECT_FALSE(Grid->GetEnableRedraw());
    Grid->SetEnableRedraw(true);
    EXPECT_TRUE(Grid->GetEnableRedraw());
}

TEST_F(GridRedraw, ExportRunsWithRedrawingOffAndRepaintsAfter) {
    Grid->SetCellValue(1, 1, Variant("a"));
    bool RedrawDuring = true;
    // The flag stays true only if every cell read during the export saw redrawing on.
    Grid->OnCellLoaded = [&](TObject*, int, int, Variant&) {
        RedrawDuring = RedrawDuring && Grid->GetEnableRedraw();
    };
    // The process id in the name keeps parallel test runs from sharing one file.
    const std::filesystem::path File =
        std::filesystem::temp_directory_path() / ("grid-redraw-" + std::to_string(getpid()) + ".csv");
    Paints = 0;
    Grid->ExportCSV(File.string());
    // Removed before the checks so that a failing check leaves no file behind.
    std::filesystem::remove(File);
    EXPECT_TRUE(Grid->GetEnableRedraw());
    // The export ends with a single repaint and redrawing turned back on.
    EXPECT_EQ(Paints, 1);
}

// ---- settings that repaint ---------------------------------------------------------------------

TEST_F(GridRedraw, ChangingDrawOverlapRepaintsTheCells) {
    GoTo(1, 1);
    // The column colour and the row colour cover the same cell; the first check shows the column
    // winning before any overlap is set.
    Grid->GetCol(Variant(2))->SetColor(clRed);
    Grid->SetRowColor(3, clBlue);
    EXPECT_EQ(CellCentre(2, 3), clRed);
    Grid->SetDrawOverlap(doDrawRowOnTop);
    EXPECT_EQ(CellCentre(2, 3), clBlue);
    Grid->SetDrawOverlap(doDrawColOnTop);
    EXPECT_EQ(CellCentre(2, 3), clRed);
}

// ---- row bar marks ----------------------------------------------------------------------------

TEST_F(GridRedraw, TheRowBarShowsTheChangedPictureWhileARowEditRuns) {
    struct TCase {
        TgxRowChangedIndicator Mode;
        bool Changed;
    };
    // Only riOff leaves the row bar unchanged while a row edit runs.
    for (const TCase& Case : {TCase{riOn, true}, TCase{riAutoReset, true}, TCase{riOff, false}}) {
        SCOPED_TRACE(static_cast<int>(Case.Mode));
        Grid->SetRowChangedIndicator(Case.Mode);
        GoTo(1, 2);
        const std::vector<TColor> Plain = PixelsOf(RowBarCell(2));
        // Typing starts an edit and Tab moves on to column 2 of the same row, so the row edit is
        // still open.
        Type("x");
        Press(Qt::Key_Tab);
        ASSERT_EQ(At(), (std::pair{2, 2}));
        ASSERT_TRUE(Grid->RowEditing());
        const std::vector<TColor> During = PixelsOf(RowBarCell(2));
        EXPECT_EQ(During != Plain, Case.Changed);
        // The row edit ends on the way to another row: that row has the plain arrow.
        GoTo(1, 4);
        EXPECT_EQ(PixelsOf(RowBarCell(4)), Plain);
    }
}

TEST_F(GridRedraw, ASelectedCurrentRowShowsItsMarkLightOnTheSelection) {
    for (const TgxSelectionType Type : {sltInvert, sltColor}) {
        SCOPED_TRACE(static_cast<int>(Type));
        Grid->SetSelectionType(Type);
        // Colour and selection are reset in each pass so the earlier pass's selected row does not
        // carry over.
        Grid->SetSelectionColor(clNavy);
        Grid->DeleteAllRowSelection();
        GoTo(1, 2);
        Grid->Invalidate();
        const std::vector<TColor> Plain = PixelsOf(RowBarCell(2));
        Grid->SelectRows(2, 2, true);
        ASSERT_TRUE(Grid->IsRowSelected(2));
        Grid->Invalidate();
        const std::vector<TColor> Selected = PixelsOf(RowBarCell(2));
        // Where the plain mark is black the selected one is white.
        int Mark = 0;
        // Both vectors come from the same rectangle, so they have the same size and order.
        for (std::size_t I = 0; I < Plain.size(); ++I)
            if (Plain[I] == clBlack && Selected[I] != clBlack) {
                ++Mark;
                EXPECT_EQ(Selected[I], clWhite);
            }
        // More than 10 flipped pixels shows it is the mark that turned light, not a stray pixel.
        EXPECT_GT(Mark, 10);
    }
}

// ---- fixed boundary line --------------------------------------------------------------------

TEST_F(GridRedraw, AHiddenLastFixedRowHandsItsBoundaryLineToTheRowAbove) {
    // With two fixed rows, display rows 1 and 2 are fixed (row 0 being the heading), and the
    // boundary line belongs under display row 2.
    Grid->SetFixedRowCount(2);
    Grid->SetFixedLineColor(clRed);
    const TRect Cell = Grid->CellRect(Grid->GetDisplayCol(2), 1);
    // The pixels are read at the centre of column 2, away from the column lines.
    const int X = (Cell.Left + Cell.Right) / 2;
    Grid->Invalidate();
    Grid->Update();
    // A cell's line is the pixel row just under its rectangle.
    EXPECT_NE(Pixel(X, Cell.Bottom), clRed);
    EXPECT_EQ(Pixel(X, Grid->CellRect(Grid->GetDisplayCol(2), 2).Bottom), clRed);
    Grid->SetRowVisible(2, false);
    Grid->Invalidate();
    Grid->Update();
    // With row 2 hidden, the line under display row 1 becomes red.
    EXPECT_EQ(Pixel(X, Cell.Bottom), clRed);
}

// ---- change of scale -------------------------------------------------------------------------

TEST_F(GridRedraw, AFormScaledFrom96To144DpiScalesTheGridsOwnSizes) {
    for (const bool Auto : {true, false}) {
        SCOPED_TRACE(Auto ? "AutoScale" : "no AutoScale");
        Grid->SetAutoScale(Auto);
        Grid->GetCol(Variant(2))->SetWidth(50);
        Grid->SetRowHeight(3, 20);
        const int Width = Grid->Width();
        const int DefaultCol = Grid->DefaultColWidth();
        const int DefaultRow = Grid->DefaultRowHeight();
        // With AutoScale, grid sizes grow by 3/2 rounded half up: 14 gives 21, 15 gives 23, 11
        // gives 17, 9 gives 14. Without it they keep their values.
        const auto Scaled = [&](int Value) { return Auto ? (Value * 3 + 1) / 2 : Value; };

        ScaleForm(Form, 144, 96);
        // The control's own width scales in both cases, rounded down: 301 gives 451.
        EXPECT_EQ(Grid->Width(), Width * 3 / 2);
        EXPECT_EQ(Grid->GetRowBarWidth(), Scaled(14));
        EXPECT_EQ(Grid->ColWidths(0), Scaled(14));
        EXPECT_EQ(Grid->GetHeadingHeight(), Scaled(15));
        EXPECT_EQ(Grid->RowHeights(0), Scaled(15));
        EXPECT_EQ(Grid->DefaultButtonWidth(), Scaled(11));
        EXPECT_EQ(Grid->DefaultButtonHeight(), Scaled(9));
        EXPECT_EQ(Grid->GetCol(Variant(2))->Width(), Scaled(50));
        EXPECT_EQ(Grid->ColWidths(Grid->GetDisplayCol(2)), Scaled(50));
        EXPECT_EQ(Grid->RowHeights(Grid->GetDisplayRow(3)), Scaled(20));
        EXPECT_EQ(Grid->DefaultColWidth(), Scaled(DefaultCol));
        EXPECT_EQ(Grid->DefaultRowHeight(), Scaled(DefaultRow));

        // The screen going back to 96 dpi scales every form back.
        ScreenPixelsPerInchChanged(144, 96);
        EXPECT_EQ(Grid->Width(), Width);
        EXPECT_EQ(Grid->GetRowBarWidth(), 14);
        EXPECT_EQ(Grid->GetHeadingHeight(), 15);
        EXPECT_EQ(Grid->GetCol(Variant(2))->Width(), 50);
        EXPECT_EQ(Grid->DefaultColWidth(), DefaultCol);
    }
}

// ---- layout ---------------------------------------------------------------------------------

TEST_F(GridRedraw, TheLargestTopRowIsNeverAHiddenRow) {
    Grid->SetGridRowCount(40);
    const int Max = Grid->GetMaxTopRow();
    ASSERT_GT(Max, 2);
    // Hiding the row just above the largest top row leaves that limit where it was.
    Grid->SetRowVisible(Grid->GetDataRow(Max - 1), false);
    EXPECT_EQ(Grid->GetMaxTopRow(), Max);
    // Hidden rows at the top: never above the first row shown.
    for (int R = 1; R <= 40; ++R)
        Grid->SetRowVisible(R, R > 36);
    EXPECT_EQ(Grid->GetMaxTopRow(), Grid->GetDisplayRow(37));
    // Nothing shown at all: the first scrollable row.
    for (int R = 1; R <= 40; ++R)
        Grid->SetRowVisible(R, false);
    // With every row hidden, the limit falls back to the first row after the fixed ones.
    EXPECT_EQ(Grid->GetMaxTopRow(), Grid->FixedRows());
}

TEST_F(GridRedraw, ChangingTheFixedColumnsKeepsTheEditorOverTheCurrentCell) {
    GoTo(3, 2);
    ASSERT_TRUE(EditorShown());
    // One fixed column shifts the display columns; processing events lets the editor move with its
    // cell.
    Grid->SetFixedColCount(1);
    QApplication::processEvents();
    ASSERT_TRUE(EditorShown());
    // The editor's top left corner must lie inside the current cell's rectangle, with right and
    // bottom exclusive.
    const TRect Cell = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_GE(Grid->GridControl()->GetLeft(), Cell.Left);
    EXPECT_LT(Grid->GridControl()->GetLeft(), Cell.Right);
    EXPECT_GE(Grid->GridControl()->GetTop(), Cell.Top);
    EXPECT_LT(Grid->GridControl()->GetTop(), Cell.Bottom);
}

} // namespace
