// The base grid's model and layout through a draw grid on a shown form:
// defaults, counts, extents, hit tests, moves and what its painting shows.
#include "BaseGridFixture.h"
#include "grid/foundation/DrawGrid.h"

#include "grid/foundation/InplaceEdit.h"
#include "platform/classes/Filer.h"
#include "platform/classes/ObjectText.h"
#include "platform/gui/Colors.h"
#include "platform/rtl/Streams.h"
#include "platform/gui/Forms.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include "platform/gui/Graphics.h"
#include "platform/rtl/Exceptions.h"

namespace {

using namespace grid;

// Creates one QApplication for the whole test run, or reuses one that already exists; the static
// argc and argv must outlive it.
QApplication& App() {
    static int Argc = 1;
    static char Name[] = "grid_tests";
    static char* Argv[] = {Name, nullptr};
    static QApplication* Instance =
        qApp ? static_cast<QApplication*>(qApp) : new QApplication(Argc, Argv);
    return *Instance;
}

// Puts a default draw grid on a 600 x 400 form, at 400 x 200 with no border and no scroll bars, so
// pixel positions follow only cell sizes and lines.
class ShownDrawGrid : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 600, 400);
        Grid = new TDrawGrid_ts(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBorderStyle(bsNone);
        Grid->SetScrollBars(ssNone);
        Grid->SetBounds(0, 0, 400, 200);
        Form->Show();
        // Lets the form's show and first layout take effect before a test measures or paints.
        QApplication::processEvents();
    }
    // The grid is not deleted separately; it is created with the form as owner and parent.
    void TearDown() override { Form.reset(); }

    // Processes pending repaints first, so the grab shows the state left by the last setter.
    QImage Shot() {
        QApplication::processEvents();
        return Grid->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Packs red into the low byte, then green, then blue, as TColor does: a pure red pixel (255,
    // 0, 0) becomes 0x0000FF.
    static TColor Pixel(const QImage& Image, int X, int Y) {
        const QRgb P = Image.pixel(X, Y);
        return static_cast<TColor>(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16));
    }

    std::unique_ptr<TForm> Form;
    TDrawGrid_ts* Grid = nullptr;
};

// Each case runs on a fresh 5 x 5 grid with one fixed column; the refused call raises its message
// and leaves the count and fixed count as they were.
TEST_F(ShownDrawGrid, CountAndExtentRulesRaiseTheirMessages) {
    struct Case {
        const char* What;
        std::function<void(TDrawGrid_ts&)> Call;
        const char* Message;
    };
    const Case Cases[] = {
        {"fixed cols = count", [](TDrawGrid_ts& G) { G.SetFixedCols(5); },
         "Fixed column count must be less than column count"},
        {"fixed rows = count", [](TDrawGrid_ts& G) { G.SetFixedRows(5); },
         "Fixed row count must be less than row count"},
        {"fixed cols below 0", [](TDrawGrid_ts& G) { G.SetFixedCols(-1); },
         "Grid index out of range"},
        {"fixed rows below 0", [](TDrawGrid_ts& G) { G.SetFixedRows(-1); },
         "Grid index out of range"},
        {"width past count", [](TDrawGrid_ts& G) { G.SetColWidths(5, 10); },
         "Grid index out of range"},
        {"height past count", [](TDrawGrid_ts& G) { G.SetRowHeights(5, 10); },
         "Grid index out of range"},
        {"tab stop past count", [](TDrawGrid_ts& G) { G.SetTabStops(5, false); },
         "Grid index out of range"},
        {"negative width read", [](TDrawGrid_ts& G) { (void)G.ColWidths(-1); },
         "Grid index out of range"},
    };
    for (const auto& C : Cases) {
        TDrawGrid_ts G(nullptr);
        // GridErrorText runs the call and returns the message of the error it raised.
        EXPECT_EQ(gridtest::GridErrorText([&] { C.Call(G); }), C.Message) << C.What;
        EXPECT_EQ(G.ColCount(), 5) << C.What;
        EXPECT_EQ(G.FixedCols(), 1) << C.What;
    }
}

// Counts below 1 become 1, and the fixed band drops to 0 so it stays below the count; the current
// cell falls back to 0, 0.
TEST_F(ShownDrawGrid, CountsBelowOneAndUnderTheFixedBandAreBroughtIn) {
    TDrawGrid_ts G(nullptr);
    G.SetColCount(0);
    EXPECT_EQ(G.ColCount(), 1);
    EXPECT_EQ(G.FixedCols(), 0);
    G.SetRowCount(-3);
    EXPECT_EQ(G.RowCount(), 1);
    EXPECT_EQ(G.FixedRows(), 0);
    EXPECT_EQ(G.Col(), 0);
    EXPECT_EQ(G.Row(), 0);
}

// Widths are stored only once one differs from the default of 64. Growing the count appends
// default widths, while a new default discards the stored array, so every column then reads 30.
TEST_F(ShownDrawGrid, WidthArrayFollowsSetsAndDefault) {
    Grid->SetColWidths(2, 100);
    ASSERT_TRUE(Grid->ColWidthsStored(nullptr));
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64}));
    EXPECT_EQ(Grid->ColWidths(5), 64) << "a read past the count gives the default";
    Grid->SetColCount(7);
    EXPECT_EQ(Grid->StoredColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64, 64, 64}));
    Grid->SetDefaultColWidth(30);
    EXPECT_FALSE(Grid->ColWidthsStored(nullptr));
    for (int I = 0; I < 7; ++I)
        EXPECT_EQ(Grid->ColWidths(I), 30) << I;
    EXPECT_TRUE(Grid->TabStops(3));
    Grid->SetTabStops(3, false);
    EXPECT_FALSE(Grid->TabStops(3));
    EXPECT_TRUE(Grid->TabStops(2));
}

// The count requested is over the limit; the count, the width array's length and the width already
// set all stay as they were.
TEST_F(ShownDrawGrid, GrowingPastTheLimitKeepsTheOldCounts) {
    Grid->SetColWidths(1, 80);
    EXPECT_EQ(gridtest::GridErrorText([&] { Grid->SetColCount(134217726); }), "Grid too large for operation");
    EXPECT_EQ(Grid->ColCount(), 5);
    EXPECT_EQ(Grid->StoredColWidths().size(), 5u);
    EXPECT_EQ(Grid->ColWidths(1), 80);
}

// Row 7 cannot exist among 4 rows, so the current row and the anchor both move to the last row, 3.
TEST_F(ShownDrawGrid, ShrinkingBelowTheCurrentRowMovesCurrentAndAnchor) {
    Grid->SetRowCount(10);
    Grid->SetRow(7);
    Grid->SetRowCount(4);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Grid->Anchor().Y, 3);
}

// Each column is 64 plus a 1-pixel line, so 5 columns make 325 and fit in 400, leaving all 4 data
// columns visible. Cell 1, 1 spans x 65 to 129 and y 25 to 49, with right and bottom excluded. Box
// 1, 1 to 2, 2 ends at 65 + 65 + 64 = 194 and 25 + 25 + 24 = 74. Any x past 325 hits nothing.
TEST_F(ShownDrawGrid, LayoutQueriesOnTheShownGrid) {
    // 400 x 200 client: fixed col 64+1, then 64+1 each; rows 24+1.
    EXPECT_EQ(Grid->GridWidth(), 5 * 65);
    EXPECT_EQ(Grid->GridHeight(), 5 * 25);
    EXPECT_EQ(Grid->VisibleColCount(), 4);
    EXPECT_EQ(Grid->VisibleRowCount(), 4);
    EXPECT_EQ(Grid->CellRect(1, 1), (TRect{65, 25, 129, 49}));
    EXPECT_EQ(Grid->CellRect(0, 0), (TRect{0, 0, 64, 24}));
    EXPECT_EQ(Grid->BoxRect(1, 1, 2, 2), (TRect{65, 25, 194, 74}));
    EXPECT_EQ(Grid->MouseCoord(64, 24), (TGridCoord{0, 0})) << "the line belongs to its cell";
    EXPECT_EQ(Grid->MouseCoord(65, 25), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid->MouseCoord(390, 10), (TGridCoord{-1, -1}));

    // With left column 4, column 4 is drawn right after the fixed column at 65. Columns 5 to 8
    // follow, and column 9 is cut off at 400.
    Grid->SetColCount(20);
    Grid->SetLeftCol(4);
    EXPECT_EQ(Grid->CellRect(2, 1), (TRect{})) << "scrolled out of view";
    EXPECT_EQ(Grid->CellRect(15, 1), (TRect{})) << "beyond the last visible + 1";
    EXPECT_EQ(Grid->CellRect(4, 1).Left, 65);
    EXPECT_EQ(Grid->MouseCoord(70, 30), (TGridCoord{4, 1}));
}

// Column 2 has width 0 but keeps its line at x 130, so column 3 starts at 131. A click on that
// line still hits column 2, yet column 2 is never handed to OnDrawCell.
TEST_F(ShownDrawGrid, ZeroWidthColumnKeepsItsLineAndIsHit) {
    Grid->SetColWidths(2, 0);
    EXPECT_EQ(Grid->CellRect(3, 1).Left, 65 + 65 + 1);
    EXPECT_EQ(Grid->MouseCoord(130, 30).X, 2);
    EXPECT_EQ(Grid->MouseCoord(131, 30).X, 3);
    int Drawn = 0;
    Grid->OnDrawCell = [&](TObject*, int ACol, int, TRect, TGridDrawState) {
        if (ACol == 2)
            ++Drawn;
    };
    Grid->InvalidateGrid();
    Shot();
    EXPECT_EQ(Drawn, 0);
}

// Row select stretches the anchor to the last column (4 of 5), so row 1 is selected from column 1
// to 4; growing to 8 columns moves the anchor to 7.
TEST_F(ShownDrawGrid, OptionsRowSelectDropsAlwaysShowEditorAndStretchesTheAnchor) {
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goRowSelect, goAlwaysShowEditor});
    EXPECT_FALSE(Grid->Options().Contains(goAlwaysShowEditor));
    EXPECT_EQ(Grid->Anchor().X, 4);
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 4, 1}));
    Grid->SetColCount(8);
    EXPECT_EQ(Grid->Anchor().X, 7);
}

// The current cell takes the selection's bottom-right corner and the anchor its top-left.
TEST_F(ShownDrawGrid, SelectionSetterNormalises) {
    Grid->SetSelection(TGridRect{1, 1, 3, 2});
    EXPECT_EQ(Grid->Col(), 3);
    EXPECT_EQ(Grid->Row(), 2);
    EXPECT_EQ(Grid->Anchor(), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid->Selection(), (TGridRect{1, 1, 3, 2}));
}

// Under the defaults, x 350 lies past the grid's 325 pixels and y 150 past its 125, so both strips
// show the window colour.
TEST_F(ShownDrawGrid, PaintShowsBackgroundsLinesAndStrips) {
    const QImage I = Shot();
    EXPECT_EQ(Pixel(I, 10, 10), ColorToRGB(clBtnFace)) << "fixed corner";
    EXPECT_EQ(Pixel(I, 100, 60), ColorToRGB(clWindow)) << "data";
    EXPECT_EQ(Pixel(I, 64, 10), ColorToRGB(clBlack)) << "fixed vertical line";
    EXPECT_EQ(Pixel(I, 10, 24), ColorToRGB(clBlack)) << "fixed horizontal line";
    EXPECT_EQ(Pixel(I, 129, 60), ColorToRGB(clSilver)) << "data vertical line";
    EXPECT_EQ(Pixel(I, 100, 49), ColorToRGB(clSilver)) << "data horizontal line";
    EXPECT_EQ(Pixel(I, 350, 60), ColorToRGB(clWindow)) << "strip right of the grid";
    EXPECT_EQ(Pixel(I, 100, 150), ColorToRGB(clWindow)) << "strip below the grid";
}

// Each case lists a setter and one pixel it must change. The fixed line moves to x 40 at width 40.
// A 20-wide column 1 puts its line at 85, and a 10-high row 1 puts its line at 35. Three columns
// leave x 250 empty, since column 3 had spanned 195 to 259. Column 2 at width 10, scrolled to the
// left, ends in a line at 75.
TEST_F(ShownDrawGrid, SettersRepaintWhatTheyChange) {
    struct Case {
        const char* What;
        std::function<void(TDrawGrid_ts&)> Call;
        int X, Y;
        TColor Expected;
    };
    const Case Cases[] = {
        {"fixed colour", [](TDrawGrid_ts& G) { G.SetFixedColor(clRed); }, 10, 10, clRed},
        {"control colour", [](TDrawGrid_ts& G) { G.SetColor(clYellow); }, 100, 60, clYellow},
        {"silver control draws gray lines", [](TDrawGrid_ts& G) { G.SetColor(clSilver); }, 129, 60,
         clGray},
        {"lines off", [](TDrawGrid_ts& G) { G.SetOptions(TGridOptions{}); }, 129, 60, clWindow},
        {"line width", [](TDrawGrid_ts& G) { G.SetGridLineWidth(3); }, 65, 60, clBlack},
        {"default width", [](TDrawGrid_ts& G) { G.SetDefaultColWidth(40); }, 40, 10, clBlack},
        {"column width", [](TDrawGrid_ts& G) { G.SetColWidths(1, 20); }, 85, 60, clSilver},
        {"row height", [](TDrawGrid_ts& G) { G.SetRowHeights(1, 10); }, 100, 35, clSilver},
        {"fixed cols", [](TDrawGrid_ts& G) { G.SetFixedCols(2); }, 100, 60, clBtnFace},
        {"col count", [](TDrawGrid_ts& G) { G.SetColCount(3); }, 250, 60, clWindow},
        {"left col", [](TDrawGrid_ts& G) {
             G.SetColCount(12);
             G.SetColWidths(2, 10);
             G.SetLeftCol(2);
         },
         75, 60, clSilver},
    };
    for (const auto& C : Cases) {
        // Builds a fresh form per case; assigning Form frees the previous one. The first Shot
        // paints before the setter runs, so the check sees the repaint the setter causes.
        SetUp();
        Shot();
        C.Call(*Grid);
        EXPECT_EQ(Pixel(Shot(), C.X, C.Y), ColorToRGB(C.Expected)) << C.What;
        TearDown();
    }
}

// Pixels mirror x to W - 1 - x, and cell rectangles mirror their edges. Cell 1, 1 spans 65 to 129
// left to right, so right to left it spans W - 129 to W - 65.
TEST_F(ShownDrawGrid, RightToLeftMirrorsLinesCellsAndHits) {
    Grid->SetBiDiMode(bdRightToLeft);
    const QImage I = Shot();
    const int W = Grid->ClientWidth();
    // Left to right the fixed line is at x 64 and the first data line at 129.
    EXPECT_EQ(Pixel(I, W - 1 - 64, 10), ColorToRGB(clBlack));
    EXPECT_EQ(Pixel(I, W - 1 - 129, 60), ColorToRGB(clSilver));
    EXPECT_EQ(Pixel(I, W - 1 - 10, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(Grid->CellRect(1, 1), (TRect{W - 129, 25, W - 65, 49}));
    EXPECT_EQ(Grid->MouseCoord(W - 1 - 70, 30), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid->MouseCoord(W - 1 - 10, 30), (TGridCoord{0, 1}));
}

// Cell 1, 1 is the anchor and is highlighted. Cell 2, 2 (x 130 to 193, y 50 to 73) is the focused
// current cell and is drawn in the window colour. Column 3 lies outside the selection.
TEST_F(ShownDrawGrid, SelectedCellsAreHighlightedButNotTheFocusedOne) {
    Grid->SetSelection(TGridRect{1, 1, 2, 2});
    Grid->SetFocus();
    const QImage I = Shot();
    EXPECT_EQ(Pixel(I, 100, 35), ColorToRGB(clHighlight)) << "anchor cell";
    EXPECT_EQ(Pixel(I, 160, 60), ColorToRGB(clWindow)) << "focused current cell";
    EXPECT_EQ(Pixel(I, 250, 35), ColorToRGB(clWindow)) << "outside";
}

// The loaded array must match the column count of 5, so three entries throw.
TEST_F(ShownDrawGrid, StoredWidthsRoundTripAndCheckTheirCount) {
    Grid->SetColWidths(3, 33);
    TDrawGrid_ts Copy(nullptr);
    Copy.LoadColWidths(Grid->StoredColWidths());
    EXPECT_EQ(Copy.ColWidths(3), 33);
    EXPECT_ANY_THROW(Copy.LoadColWidths({1, 2, 3}));
}

// Changing the fixed count moves the current cell, the anchor and the left column to the first
// cell past the fixed band.
TEST_F(ShownDrawGrid, FixedCountChangeReinitialisesAndLineOptionsShapeTheLayout) {
    Grid->SetCol(3);
    Grid->SetRow(3);
    Grid->SetFixedCols(2);
    EXPECT_EQ(Grid->Col(), 2);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Grid->LeftCol(), 2);
    EXPECT_EQ(Grid->Anchor(), (TGridCoord{2, 1}));

    // MouseCoord gives -1, -1 when either axis misses. CalcCoordFromPoint resolves each axis on
    // its own: x 140 falls in column 2 (130 to 193), while y 190 finds no row.
    EXPECT_EQ(Grid->MouseCoord(100, 190), (TGridCoord{-1, -1})) << "below the last row";
    TGridDrawInfo Info;
    Grid->CalcDrawInfo(Info);
    EXPECT_EQ(Grid->CalcCoordFromPoint(140, 190, Info), (TGridCoord{2, -1}));

    // Without vertical lines column 2 starts at 64 + 64 = 128. Fixed vertical lines alone add one
    // pixel after each of the two fixed columns, giving 130.
    Grid->SetOptions(TGridOptions{goHorzLine});
    EXPECT_EQ(Grid->CellRect(2, 1), (TRect{128, 25, 192, 49})) << "no vertical line option";
    Grid->SetOptions(TGridOptions{goFixedVertLine, goHorzLine});
    EXPECT_EQ(Grid->CellRect(2, 1), (TRect{130, 25, 194, 49}));
}

// Columns 0 to 5 take 6 x 65 = 390 of 400 and fit fully; the boundary is the client edge because
// the grid is wider. To keep column 19 and row 19 in view, the top-left can be at most column 15
// (65 + 5 x 65 = 390) and row 13 (25 + 7 x 25 = 200).
TEST_F(ShownDrawGrid, LargestTopLeftFillsTheClient) {
    Grid->SetColCount(20);
    Grid->SetRowCount(20);
    TGridDrawInfo Info;
    Grid->CalcDrawInfo(Info);
    EXPECT_EQ(Info.Horz.LastFullVisibleCell, 5);
    EXPECT_EQ(Info.Horz.GridBoundary, 400);
    EXPECT_EQ(Grid->CalcMaxTopLeft(TGridCoord{19, 19}, Info), (TGridCoord{15, 13}));
    EXPECT_EQ(Grid->CalcMaxTopLeft(TGridCoord{0, 0}, Info), (TGridCoord{0, 0}));
}

// x 170 lies in column 2 of row 1, inside the selection. Moving to 1, 1 collapses the selection,
// so both old cells repaint in the window colour.
TEST_F(ShownDrawGrid, SelectionAndCountChangesRepaintTheirCells) {
    Grid->SetFocus();
    Grid->SetSelection(TGridRect{1, 1, 3, 2});
    EXPECT_EQ(Pixel(Shot(), 170, 35), ColorToRGB(clHighlight));
    Grid->SetCol(1);
    Grid->SetRow(1);
    QImage I = Shot();
    EXPECT_EQ(Pixel(I, 170, 35), ColorToRGB(clWindow)) << "left the selection";
    EXPECT_EQ(Pixel(I, 230, 60), ColorToRGB(clWindow));

    // Shrinking to 3 columns and growing back must redraw column 3's line at 259. The new row 5 (y
    // 125 to 148) draws its line at 149.
    Grid->SetColCount(3);
    Shot();
    Grid->SetColCount(5);
    I = Shot();
    EXPECT_EQ(Pixel(I, 259, 60), ColorToRGB(clSilver)) << "a column come back draws its line";
    Grid->SetRowCount(7);
    EXPECT_EQ(Pixel(Shot(), 100, 149), ColorToRGB(clSilver)) << "a new row draws its line";
}

// With goDrawFocusSelected the focused current cell is painted selected. With row select, x 300 in
// column 4 is highlighted too.
TEST_F(ShownDrawGrid, FocusDrawingFollowsTheOptions) {
    Grid->SetFocus();
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goDrawFocusSelected});
    EXPECT_EQ(Pixel(Shot(), 100, 35), ColorToRGB(clHighlight)) << "focused and drawn selected";
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goRowSelect});
    const QImage I = Shot();
    EXPECT_EQ(Pixel(I, 100, 35), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(I, 300, 35), ColorToRGB(clHighlight)) << "the whole row";
}

// x 70, y 0 is the top edge of fixed cell 1, 0 and x 128 its right edge; without Ctl3D the same
// top pixel is plain face colour.
TEST_F(ShownDrawGrid, FixedCellsOfA3DGridHaveRaisedEdges) {
    const QImage I = Shot();
    EXPECT_EQ(Pixel(I, 70, 0), ColorToRGB(clBtnHighlight)) << "top edge";
    EXPECT_EQ(Pixel(I, 128, 12), ColorToRGB(clBtnShadow)) << "right edge";
    Grid->SetCtl3D(false);
    EXPECT_EQ(Pixel(Shot(), 70, 0), ColorToRGB(clBtnFace));
}

// A 3-pixel line starts where the cell ends, covering x 64 to 66, so cell 1, 1 moves by 2 per axis
// to start at 67 and 27.
TEST_F(ShownDrawGrid, WideLinesCoverTheirWidthFromTheCellEnd) {
    Grid->SetCtl3D(false); // no raised edges beside the line
    Grid->SetGridLineWidth(3);
    const QImage I = Shot();
    for (int X : {64, 65, 66})
        EXPECT_EQ(Pixel(I, X, 10), ColorToRGB(clBlack)) << X;
    EXPECT_EQ(Pixel(I, 63, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(I, 67, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(Grid->CellRect(1, 1), (TRect{67, 27, 131, 51}));
}

// The editor appears only while the options or editor mode ask for it. Shown, it takes its text
// from OnGetEditText with the caret after the last character and nothing selected.
TEST_F(ShownDrawGrid, OptionsShowAndHideTheEditor) {
    Grid->OnGetEditText = [](TObject*, int, int, AnsiString& Value) { Value = "abc"; };
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing, goAlwaysShowEditor});
    ASSERT_NE(Grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(Grid->InplaceEditor()->Visible());
    EXPECT_TRUE(Grid->EditorMode());
    Grid->SetEditorMode(false);
    Grid->SetOptions(DefaultGridOptions + TGridOptions{goEditing});
    EXPECT_FALSE(Grid->InplaceEditor()->Visible());
    Grid->SetEditorMode(true);
    EXPECT_TRUE(Grid->InplaceEditor()->Visible());
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "abc");
    EXPECT_EQ(Grid->InplaceEditor()->SelStart(), 3);
    EXPECT_EQ(Grid->InplaceEditor()->SelLength(), 0);
}

// Each setter fires OnTopLeftChanged once. The first data cell on screen is then column 3, row 4.
TEST_F(ShownDrawGrid, TopLeftSettersMoveAndNotify) {
    Grid->SetColCount(20);
    Grid->SetRowCount(20);
    int Told = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++Told; };
    Grid->SetLeftCol(3);
    Grid->SetTopRow(4);
    EXPECT_EQ(Grid->LeftCol(), 3);
    EXPECT_EQ(Grid->TopRow(), 4);
    EXPECT_EQ(Told, 2);
    EXPECT_EQ(Grid->MouseCoord(70, 30), (TGridCoord{3, 4}));
}

// The grid is streamed to binary and then to text, so a search of the text shows which properties
// were written. ColWidths is written only after a width is set, and not at all once
// SaveCellExtents is off. RowHeights is left out because no height was set.
TEST_F(ShownDrawGrid, FormStreamCarriesOnlySetExtents) {
    auto AsText = [&] {
        TMemoryStream Binary;
        WriteComponentRes(&Binary, Grid);
        Binary.SetPosition(0);
        TStringStream Text;
        ObjectBinaryToText(&Binary, &Text);
        return std::string(Text.DataString().c_str());
    };
    EXPECT_EQ(AsText().find("ColWidths"), std::string::npos);
    Grid->SetColWidths(1, 40);
    const std::string WithWidths = AsText();
    EXPECT_NE(WithWidths.find("ColWidths"), std::string::npos);
    EXPECT_EQ(WithWidths.find("RowHeights"), std::string::npos);
    Grid->SetSaveCellExtents(false);
    EXPECT_EQ(AsText().find("ColWidths"), std::string::npos);
}

// A single border takes 4 pixels of width with Ctl3D and 2 without.
TEST_F(ShownDrawGrid, BorderStyleShapesTheClientArea) {
    Grid->SetBorderStyle(bsSingle);
    EXPECT_EQ(Grid->ClientWidth(), 400 - 4);
    Grid->SetCtl3D(false);
    EXPECT_EQ(Grid->ClientWidth(), 400 - 2);
    Grid->SetBorderStyle(bsNone);
    EXPECT_EQ(Grid->ClientWidth(), 400);
}

} // namespace

// The draw grid lends its events to the editor and places right-to-left cells where they show.
using namespace grid;

namespace {

using DrawGridEvents = gridtest::GridOnForm<gridtest::TProbeDrawGrid>;

// A refusing OnSelectCell keeps the right-arrow key from entering column 2; with the handler
// cleared the move goes through. A point just inside CellRect(2, 12) maps back to column 2, row
// 12.
TEST_F(DrawGridEvents, EventsSupplyEditTextMaskAndGuardSelection) {
    Grid->OnGetEditText = [](TObject*, int C, int R, AnsiString& S) {
        S = "text " + std::to_string(C) + std::to_string(R);
    };
    Grid->OnGetEditMask = [](TObject*, int, int, AnsiString& S) { S = "###"; };
    EXPECT_EQ(Grid->GetEditText(2, 3), AnsiString("text 23"));
    EXPECT_EQ(Grid->GetEditMask(2, 3), AnsiString("###"));

    Grid->OnSelectCell = [](TObject*, int C, int, bool& Can) { Can = C != 2; };
    Grid->SetCol(1);
    Key(VK_RIGHT);
    EXPECT_EQ(Grid->Col(), 1);
    Grid->OnSelectCell = nullptr;
    Key(VK_RIGHT);
    EXPECT_EQ(Grid->Col(), 2);

    int Scrolled = 0;
    Grid->OnTopLeftChanged = [&](TObject*) { ++Scrolled; };
    Grid->SetRowCount(100);
    Grid->SetTopRow(10);
    EXPECT_EQ(Scrolled, 1);

    const TRect R = Grid->CellRect(2, 12);
    int C = -5, Row = -5;
    Grid->MouseToCell(R.Left + 1, R.Top + 1, C, Row);
    EXPECT_EQ(C, 2);
    EXPECT_EQ(Row, 12);
}

// OnDrawCell receives the corner cell's rectangle already mirrored to the client's right edge, so
// a fill drawn there shows at the right of the painted bitmap.
TEST_F(DrawGridEvents, RightToLeftCellsArriveWhereTheyShow) {
    Grid->SetBiDiMode(bdRightToLeft);
    TRect Corner{};
    Grid->OnDrawCell = [&](TObject*, int C, int R, TRect Rect, TGridDrawState) {
        if (C == 0 && R == 0) {
            Corner = Rect;
            Grid->Canvas()->Brush()->SetColor(clRed);
            Grid->Canvas()->FillRect(Rect);
        }
    };
    TBitmap Shot;
    Shot.SetSize(Grid->Width(), Grid->Height());
    Grid->PaintTo(Shot.Canvas());
    const int W = Grid->ClientWidth();
    EXPECT_EQ(Corner.Right, W);
    EXPECT_EQ(Corner.Left, W - Grid->ColWidths(0));
    // Half the difference between outer and client width is taken as the border's offset on each
    // side of the bitmap.
    const int Dx = (Grid->Width() - W) / 2;
    EXPECT_EQ(Shot.Canvas()->Pixels(Dx + W - 5, Dx + 5), clRed);
    EXPECT_NE(Shot.Canvas()->Pixels(Dx + 5, Dx + 5), clRed);
}

} // namespace
