// Row emphasis, cell font colours and the one font size of the company
// grid, seen through its public calls and a shown grid's painting.
#include "components/PellworthGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "PellworthCellPixels.h"
#include "PellworthGridFixture.h"

#include <gtest/gtest.h>

#include <climits>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

namespace {

using namespace components;
using namespace grid;

class PellworthFonts : public PellworthGridOnForm<> {
protected:
    void SetUp() override {
        PellworthGridOnForm::SetUp();
        Grid->SetName("Grid1");
        Grid->SetGridColCount(4);
        Grid->SetGridRowCount(4);
        // A navy grid font lets the tests tell the grid's colour apart from the column and cell
        // colours they set.
        Grid->Font()->SetColor(clNavy);
    }
    // True when the cell has a font of its own rather than following its parent's.
    bool Own(int C, int R) { return !Grid->GetCellParentFont(C, R); }
    TFont* CellFont(int C, int R) { return Grid->GetCellFont(C, R); }
};

TEST_F(PellworthFonts, RowStylesReachTheCellsUpToTheLastColumn) {
    struct Case {
        int LastCol, Reached;
    };
    // A stored last column of 3 makes the row style reach columns 1 to 3; 0 makes it reach all
    // four.
    for (const Case C : {Case{3, 3}, Case{0, 4}}) {
        TearDown();
        SetUp();
        TFont ColumnFont;
        ColumnFont.SetColor(clMaroon);
        Grid->GetCol(2)->SetFont(&ColumnFont);
        ASSERT_FALSE(Grid->GetCol(2)->ParentFont());
        // The cell gets its own olive font before the row is styled, so the style must keep that
        // colour.
        Grid->SetCellFontColor(1, 2, clOlive);
        Grid->SetRowFontStyleLastCol(C.LastCol);
        Grid->SetRowFontStyle(2, TFontStyles{fsBold});
        EXPECT_FALSE(Grid->GetRowParentFont(2));
        EXPECT_EQ(Grid->GetRowFont(2)->Style(), TFontStyles{fsBold});
        for (int Col = 1; Col <= 4; ++Col) {
            EXPECT_EQ(Own(Col, 2), Col <= C.Reached) << C.LastCol << " col " << Col;
            if (Col > C.Reached) continue;
            EXPECT_EQ(CellFont(Col, 2)->Style(), TFontStyles{fsBold}) << Col;
            // Column 1 keeps its own olive, column 2 takes its column font's maroon, and the
            // others take the grid's navy.
            EXPECT_EQ(CellFont(Col, 2)->Color(),
                      Col == 1 ? clOlive : Col == 2 ? clMaroon : clNavy)
                << "a cell's own font keeps its colour, others take their parent's " << Col;
        }
        EXPECT_FALSE(Own(1, 1)) << "other rows keep their fonts";
    }
}

TEST_F(PellworthFonts, RowColoursReachTheCellsUpToTheLastColumn) {
    // The stored last column is 2, so SetRowFontColor reaches columns 1 and 2 only, and column 3
    // keeps its parent font.
    Grid->SetRowFontStyleLastCol(2);
    Grid->SetRowFontColor(3, clRed);
    EXPECT_FALSE(Grid->GetRowParentFont(3));
    EXPECT_EQ(Grid->GetRowFont(3)->Color(), clRed);
    EXPECT_EQ(CellFont(1, 3)->Color(), clRed);
    EXPECT_EQ(CellFont(2, 3)->Color(), clRed);
    EXPECT_FALSE(Own(3, 3));
    // An explicit 0 reaches all four columns, even though the stored last column is 2.
    Grid->SetRowFontColors(3, clGreen, 0);
    for (int Col = 1; Col <= 4; ++Col)
        EXPECT_EQ(CellFont(Col, 3)->Color(), clGreen) << Col;
}

TEST_F(PellworthFonts, AResetGivesCellsBackTheirParentsUnlessTheyHaveAColourOfTheirOwn) {
    TFont ColumnFont;
    ColumnFont.SetColor(clMaroon);
    Grid->GetCol(3)->SetFont(&ColumnFont);
    Grid->SetRowFontStyles(2, TFontStyles{fsBold, fsItalic}, 0);
    // Only cell (4, 2) carries a colour of its own, so it alone keeps its font after the reset.
    Grid->SetCellFontColor(4, 2, clFuchsia);
    Grid->ResetRowFontStyles(2, 0);
    EXPECT_TRUE(Grid->GetRowParentFont(2));
    EXPECT_FALSE(Own(1, 2));
    EXPECT_FALSE(Own(2, 2));
    // Column 3's maroon came from its column font, so the reset gives cell (3, 2) back to its
    // parent.
    EXPECT_FALSE(Own(3, 2)) << "the column font's colour is no colour of the cell's own";
    ASSERT_TRUE(Own(4, 2));
    EXPECT_EQ(CellFont(4, 2)->Color(), clFuchsia);
}

TEST_F(PellworthFonts, ACellColourOfTheGridFontIsNoColourOfItsOwn) {
    Grid->SetCellFontColor(2, 2, clRed);
    ASSERT_TRUE(Own(2, 2));
    EXPECT_EQ(CellFont(2, 2)->Color(), clRed);
    // Navy is the grid font's colour, so setting it drops the cell's own font.
    Grid->SetCellFontColor(2, 2, clNavy);
    EXPECT_FALSE(Own(2, 2));
}

TEST_F(PellworthFonts, ARowOutsideTheGridStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With four rows, 0 lies before the first data row and 5 one past the last.
    for (const int Row : {0, 5})
        EXPECT_DEATH(Grid->SetRowFontStyles(Row, TFontStyles{fsBold}, 0),
                     "DataRow > 0 && DataRow <= Rows")
            << Row;
}

TEST_F(PellworthFonts, OneFontSizeSizesFontsRowsAndHeading) {
    TFont ColumnFont;
    Grid->GetCol(2)->SetFont(&ColumnFont);
    // Column 3 gets a combo of its own, whose grid must also take the new row height.
    Grid->GetCol(3)->SetParentCombo(false);
    ASSERT_NE(Grid->GetCol(3)->GetCombo(), nullptr);
    Grid->SetRowFontStyles(2, TFontStyles{fsBold}, 0);
    Grid->SetCellFontColor(1, 4, clRed);
    Grid->SetFontSize(12);

    // The expected height is measured with the grid font on a separate bitmap's canvas: the height
    // of "Wy" plus 2.
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Grid->Font());
    const int Height = Measure.Canvas()->TextHeight("Wy");
    EXPECT_EQ(Grid->Font()->Size(), 12);
    EXPECT_EQ(Grid->HeadingFont()->Size(), 12);
    EXPECT_EQ(Grid->DefaultRowHeight(), Height + 2);
    EXPECT_EQ(Grid->GetHeadingHeight(), Height + 2);
    EXPECT_EQ(Grid->GetCol(2)->GetFont()->Size(), 12);
    EXPECT_EQ(Grid->GetRowFont(2)->Size(), 12);
    for (int Col = 1; Col <= 4; ++Col)
        EXPECT_EQ(CellFont(Col, 2)->Size(), 12) << Col;
    EXPECT_EQ(CellFont(1, 4)->Size(), 12);
    // The combo's grid follows the same row height as the main grid.
    EXPECT_EQ(Grid->GetCol(3)->GetCombo()->GetGrid()->DefaultRowHeight(), Height + 2);
    for (int R = 1; R <= 4; ++R)
        EXPECT_EQ(Grid->RowHeights(R), Height + 2) << R;
}

// ---- painting ----------------------------------------------------------------------

class PellworthFontPaint : public PellworthFonts {
protected:
    void Show() {
        Grid->SetGridMode(gmBrowse);
        // Every cell holds "Wide", so each cell has ink to count.
        for (int C = 1; C <= 4; ++C)
            for (int R = 1; R <= 4; ++R)
                Grid->SetGridDataCell("Wide", C, R);
        ShowActive(*Form);
        QApplication::processEvents();
    }
    QImage Shot() { return GridPicture(*Grid); }
    int CountIn(const QImage& Image, int C, int R, const std::function<bool(QRgb)>& Match) {
        return CellPixels(*Grid, *Form, Image, C, R, Match);
    }
    static bool Ink(QRgb P) { return InkPixel(P); }
    // A pixel counts as reddish when its red channel is above 150 and both green and blue are
    // below 80.
    static bool Reddish(QRgb P) { return qRed(P) > 150 && qGreen(P) < 80 && qBlue(P) < 80; }
};

TEST_F(PellworthFontPaint, ABoldRowPaintsHeavierAndAResetPaintsItAsBefore) {
    Show();
    const int Plain = CountIn(Shot(), 2, 3, Ink);
    Grid->SetRowFontStyle(3, TFontStyles{fsBold});
    const int Bold = CountIn(Shot(), 2, 3, Ink);
    EXPECT_GT(Bold, Plain);
    Grid->ResetRowFontStyles(3, 0);
    // After the reset, the ink count must equal the plain count exactly, not just come close to
    // it.
    EXPECT_EQ(CountIn(Shot(), 2, 3, Ink), Plain);
}

TEST_F(PellworthFontPaint, ARowColourPaintsItsCellsAndACellColourSurvivesTheReset) {
    Show();
    EXPECT_EQ(CountIn(Shot(), 1, 2, Reddish), 0);
    Grid->SetRowFontColor(2, clRed);
    const QImage Image = Shot();
    for (int C = 1; C <= 4; ++C)
        EXPECT_GT(CountIn(Image, C, 2, Reddish), 0) << C;
    // Row 3 is untouched, so it must stay free of red.
    EXPECT_EQ(CountIn(Image, 1, 3, Reddish), 0);

    Grid->SetRowFontStyle(3, TFontStyles{fsBold});
    // Cell (4, 3) gets an own red before the reset, so it keeps painting red while (1, 3) loses
    // the row's emphasis.
    Grid->SetCellFontColor(4, 3, clRed);
    Grid->ResetRowFontStyles(3, 0);
    const QImage After = Shot();
    EXPECT_EQ(CountIn(After, 1, 3, Reddish), 0);
    EXPECT_GT(CountIn(After, 4, 3, Reddish), 0);
}


// Emphasis changes style or colour only: the cells keep the face and size
// of the font they had.
TEST_F(PellworthFonts, EmphasisKeepsTheFaceAndSizeOfTheCellsFont) {
    // The grid font and column 2's font have different sizes and faces, so a font taken from the
    // wrong parent would show.
    Grid->Font()->SetSize(15);
    Grid->Font()->SetName("DejaVu Serif");
    TFont ColumnFont;
    ColumnFont.SetSize(11);
    ColumnFont.SetName("DejaVu Sans Mono");
    Grid->GetCol(2)->SetFont(&ColumnFont);
    Grid->SetRowFontStyles(3, TFontStyles{fsUnderline}, 0);
    Grid->SetRowFontColors(4, clRed, 0);
    for (const int Row : {3, 4}) {
        EXPECT_EQ(CellFont(1, Row)->Size(), 15) << Row;
        EXPECT_EQ(CellFont(1, Row)->Name(), "DejaVu Serif") << Row;
        EXPECT_EQ(CellFont(2, Row)->Size(), 11) << Row;
        EXPECT_EQ(CellFont(2, Row)->Name(), "DejaVu Sans Mono") << Row;
        // The row font takes its size from the grid font, not from a column font.
        EXPECT_EQ(Grid->GetRowFont(Row)->Size(), 15) << Row;
    }
    Grid->SetCellFontColor(3, 1, clRed);
    // Setting a cell colour keeps the size of the font the cell had.
    EXPECT_EQ(CellFont(3, 1)->Size(), 15);
}


TEST_F(PellworthFonts, AResetReachesOnlyUpToItsLastColumn) {
    Grid->SetRowFontStyles(2, TFontStyles{fsBold}, 0);
    // The reset reaches columns 1 and 2 only, though the row font itself goes back to its parent;
    // columns 3 and 4 keep their bold fonts.
    Grid->ResetRowFontStyles(2, 2);
    EXPECT_TRUE(Grid->GetRowParentFont(2));
    EXPECT_FALSE(Own(1, 2));
    EXPECT_FALSE(Own(2, 2));
    EXPECT_TRUE(Own(3, 2));
    EXPECT_TRUE(Own(4, 2));
    EXPECT_EQ(CellFont(4, 2)->Style(), TFontStyles{fsBold});
}

} // namespace

// Row emphasis, cell colours and one font size on the company grid, shown
// on a form: what the fonts of rows and cells hold after each operation and
// what the window paints with them.
using namespace components;

namespace {

// The grid has five data columns and six data rows, so the tests can use a distinct row for each
// case.
constexpr int kCols = 5;
constexpr int kRows = 6;

// This fixture builds its own form and grid instead of using the shared one. The form is shown
// before the grid is sized, and TearDown deletes only Form, the owner the grid was created with.
class RowFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 640, 400);
        Grid = new TPellworthGrid(Form);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 600, 300);
        Form->Show();
        Grid->SetGridColCount(kCols);
        Grid->SetGridRowCount(kRows);
        // A black grid font is the colour a cell follows when it has none of its own.
        Grid->Font()->SetColor(clBlack);
    }
    void TearDown() override { delete Form; }

    // Gives data column DataCol a font of its own in Color.
    void OwnColumnFont(int DataCol, TColor Color) {
        TFont F;
        // The column font starts as a copy of the grid font, so only the colour differs.
        F.Assign(Grid->Font());
        F.SetColor(Color);
        Grid->GetCol(DataCol)->SetFont(&F);
        ASSERT_FALSE(Grid->GetCol(DataCol)->ParentFont());
    }
    bool Own(int DataCol, int DataRow) { return !Grid->GetCellParentFont(DataCol, DataRow); }
    TFont* CellFont(int DataCol, int DataRow) { return Grid->GetCellFont(DataCol, DataRow); }

    TForm* Form = nullptr;
    TPellworthGrid* Grid = nullptr;
};

TEST_F(RowFontsTest, RowStyleAndColourReachTheColumnsUpToTheLastColumn) {
    struct Case {
        int StoredLastCol;
        int StyledRow, ColouredRow;
        int Expected; // columns whose cells follow the row
    } const Cases[] = {{3, 1, 2, 3}, {0, 3, 4, kCols}, {kCols, 5, 6, kCols}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.StoredLastCol);
        Grid->SetRowFontStyleLastCol(C.StoredLastCol);
        EXPECT_EQ(Grid->RowFontStyleLastCol(), C.StoredLastCol);
        Grid->SetRowFontStyle(C.StyledRow, {fsBold});
        Grid->SetRowFontColor(C.ColouredRow, clRed);
        EXPECT_FALSE(Grid->GetRowParentFont(C.StyledRow));
        EXPECT_TRUE(Grid->GetRowFont(C.StyledRow)->Style().Contains(fsBold));
        EXPECT_FALSE(Grid->GetRowParentFont(C.ColouredRow));
        EXPECT_EQ(Grid->GetRowFont(C.ColouredRow)->Color(), clRed);
        for (int Col = 1; Col <= kCols; ++Col) {
            SCOPED_TRACE(Col);
            const bool In = Col <= C.Expected;
            EXPECT_EQ(Own(Col, C.StyledRow), In);
            EXPECT_EQ(Own(Col, C.ColouredRow), In);
            if (!In) continue;
            EXPECT_TRUE(CellFont(Col, C.StyledRow)->Style().Contains(fsBold));
            // Styling a row leaves its colour as the grid's black.
            EXPECT_EQ(CellFont(Col, C.StyledRow)->Color(), clBlack);
            EXPECT_EQ(CellFont(Col, C.ColouredRow)->Color(), clRed);
        }
    }
}

TEST_F(RowFontsTest, NewCellFontTakesTheColourOfItsColumnAndKeepsAnOwnColour) {
    OwnColumnFont(2, clGreen);
    Grid->SetCellFontColor(3, 1, clBlue);
    Grid->SetRowFontStyles(1, {fsItalic, fsUnderline}, 0);
    // Index 0 is unused. Column 2 takes its column font's green, column 3 its own blue, and the
    // others the grid's black.
    const TColor Expected[kCols + 1] = {clNone, clBlack, clGreen, clBlue, clBlack, clBlack};
    for (int Col = 1; Col <= kCols; ++Col) {
        SCOPED_TRACE(Col);
        ASSERT_TRUE(Own(Col, 1));
        EXPECT_EQ(CellFont(Col, 1)->Color(), Expected[Col]);
        EXPECT_EQ(CellFont(Col, 1)->Style(), (TFontStyles{fsItalic, fsUnderline}));
    }
    EXPECT_EQ(Grid->GetRowFont(1)->Style(), (TFontStyles{fsItalic, fsUnderline}));
}

TEST_F(RowFontsTest, ResetGivesCellsBackUnlessTheyCarryTheirOwnColour) {
    OwnColumnFont(2, clGreen);
    OwnColumnFont(4, clGreen);
    Grid->SetRowFontStyles(1, {fsBold}, 0);
    Grid->SetCellFontColor(3, 1, clBlue);
    // A grid-coloured cell under a column of its own font goes back as well.
    CellFont(4, 1)->SetColor(clBlack);
    Grid->SetCellFontColor(5, 1, clFuchsia);
    Grid->ResetRowFontStyles(1, 0);
    EXPECT_TRUE(Grid->GetRowParentFont(1));
    // Only columns 3 and 5 carry colours of their own, so only they keep their fonts.
    const bool KeepsOwn[kCols + 1] = {false, false, false, true, false, true};
    for (int Col = 1; Col <= kCols; ++Col) {
        SCOPED_TRACE(Col);
        EXPECT_EQ(Own(Col, 1), KeepsOwn[Col]);
    }
    EXPECT_EQ(CellFont(3, 1)->Color(), clBlue);
    EXPECT_EQ(CellFont(5, 1)->Color(), clFuchsia);

    // LastCol limits the reset.
    Grid->SetRowFontStyles(2, {fsBold}, 0);
    Grid->ResetRowFontStyles(2, 2);
    for (int Col = 1; Col <= kCols; ++Col)
        EXPECT_EQ(Own(Col, 2), Col > 2) << Col;
}

TEST_F(RowFontsTest, CellColourOfTheGridFontDropsTheOwnFont) {
    Grid->SetCellFontColor(2, 2, clRed);
    ASSERT_TRUE(Own(2, 2));
    EXPECT_EQ(CellFont(2, 2)->Color(), clRed);
    EXPECT_FALSE(Own(1, 2));
    Grid->SetCellFontColor(2, 2, Grid->Font()->Color());
    EXPECT_FALSE(Own(2, 2));
}

TEST_F(RowFontsTest, FontSizeSetsHeightsAndEveryOwnFont) {
    OwnColumnFont(2, clGreen);
    Grid->GetCol(3)->SetParentCombo(false);
    ASSERT_NE(Grid->GetCol(3)->GetCombo(), nullptr);
    Grid->SetRowFontColor(4, clRed);
    Grid->SetCellFontColor(1, 5, clBlue);

    Grid->SetFontSize(12);
    EXPECT_EQ(Grid->Font()->Size(), 12);
    EXPECT_EQ(Grid->HeadingFont()->Size(), 12);
    TFont Probe;
    Probe.Assign(Grid->Font());
    // The grid's own canvas measures the text with a copy of the grid font; the row height is that
    // text height plus 2.
    Grid->Canvas()->Font()->Assign(&Probe);
    const int Expected = Grid->Canvas()->TextHeight("Wy") + 2;
    // Checks that the measured height is more than the 2 added to it, so a zero text height cannot
    // make the comparisons pass.
    EXPECT_GT(Expected, 2);
    EXPECT_EQ(Grid->GridDefaultRowHeight(), Expected);
    EXPECT_EQ(Grid->GetHeadingHeight(), Expected);
    EXPECT_EQ(Grid->GetCol(2)->GetFont()->Size(), 12);
    EXPECT_EQ(Grid->GetCol(3)->GetCombo()->GetGrid()->GridDefaultRowHeight(), Expected);
    EXPECT_EQ(Grid->GetRowFont(4)->Size(), 12);
    for (int Col = 1; Col <= kCols; ++Col)
        EXPECT_EQ(CellFont(Col, 4)->Size(), 12) << Col;
    EXPECT_EQ(CellFont(1, 5)->Size(), 12);
    EXPECT_EQ(CellFont(1, 5)->Color(), clBlue);
    // The window lays its rows out in the new height.
    EXPECT_EQ(Grid->RowHeights(1), Expected);
    // Row 0, the heading row, takes the new height as well.
    EXPECT_EQ(Grid->RowHeights(0), Expected);
}

TEST_F(RowFontsTest, WindowPaintsRowColourAndEmphasis) {
    for (int Row = 1; Row <= kRows; ++Row)
        for (int Col = 1; Col <= kCols; ++Col)
            Grid->SetCellValue(Col, Row, "WWWWWW");
    Grid->SetRowFontColor(2, clRed);
    Grid->SetRowFontStyles(3, {fsBold}, 0);
    Grid->SetCellFontColor(4, 4, clBlue);
    const QImage Image = GridPicture(*Grid);
    auto Red = [](QRgb P) { return qRed(P) > 180 && qGreen(P) < 80 && qBlue(P) < 80; };
    auto Blue = [](QRgb P) { return qBlue(P) > 120 && qRed(P) < 80 && qGreen(P) < 80; };
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 1, 2, Red), 10);
    EXPECT_EQ(CellPixels(*Grid, *Form, Image, 1, 1, Red), 0);
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 4, 4, Blue), 10);
    EXPECT_EQ(CellPixels(*Grid, *Form, Image, 3, 4, Blue), 0);
    // Bold row 3 must paint more ink than the same text in plain row 1.
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 2, 3, InkPixel),
              CellPixels(*Grid, *Form, Image, 2, 1, InkPixel));

    // A reset keeps colours the cells carry; the row colour is taken back
    // by giving the row the grid's colour first.
    Grid->ResetRowFontStyles(2, 0);
    Grid->ResetRowFontStyles(3, 0);
    EXPECT_GT(CellPixels(*Grid, *Form, GridPicture(*Grid), 1, 2, Red), 10);
    Grid->SetRowFontColor(2, Grid->Font()->Color());
    Grid->ResetRowFontStyles(2, 0);
    const QImage After = GridPicture(*Grid);
    EXPECT_EQ(CellPixels(*Grid, *Form, After, 1, 2, Red), 0);
    EXPECT_GT(CellPixels(*Grid, *Form, After, 4, 4, Blue), 10);
    EXPECT_EQ(CellPixels(*Grid, *Form, After, 2, 3, InkPixel),
              CellPixels(*Grid, *Form, After, 2, 1, InkPixel));
}

// Rows of a cell that hold ink: the height of the painted text.
int InkRows(TPellworthGrid& Grid, TForm& Form, const QImage& Image, int DataCol, int DataRow) {
    int Rows = 0;
    // The cell rectangle is in the grid's client coordinates, and the screen offset between the
    // grid's client origin and its outer corner maps it into Image.
    const TRect Rect = Grid.CellRect(Grid.GetDisplayCol(DataCol), Grid.GetDisplayRow(DataRow));
    const TPoint Client = Grid.ClientToScreen(Point(0, 0));
    const TPoint Outer = Form.ClientToScreen(Point(Grid.Left(), Grid.Top()));
    // The cell is inset by one pixel at the top and bottom and two at the sides, so the grid lines
    // stay out of the count.
    for (int Y = Rect.Top + 1; Y < Rect.Bottom - 1; ++Y) {
        bool Ink = false;
        // The scan of a row stops at its first ink pixel, so each row counts at most once.
        for (int X = Rect.Left + 2; X < Rect.Right - 2 && !Ink; ++X)
            Ink = InkPixel(Image.pixel(Client.X - Outer.X + X, Client.Y - Outer.Y + Y));
        Rows += Ink;
    }
    return Rows;
}

TEST_F(RowFontsTest, WindowPaintsTheNewFontSize) {
    Grid->SetCellValue(1, 1, "Wy");
    Grid->SetFontSize(8);
    const int Small = InkRows(*Grid, *Form, GridPicture(*Grid), 1, 1);
    Grid->SetFontSize(16);
    const int Large = InkRows(*Grid, *Form, GridPicture(*Grid), 1, 1);
    EXPECT_GT(Small, 0);
    // The 16-point text must be more than three pixel rows taller than the 8-point text.
    EXPECT_GT(Large, Small + 3);
}

TEST_F(RowFontsTest, ShownGridRepaintsAChangedRow) {
    for (int Col = 1; Col <= kCols; ++Col)
        Grid->SetCellValue(Col, 2, "WWWWWW");
    (void)GridPicture(*Grid);
    Grid->SetRowFontColor(2, clRed);
    QApplication::processEvents();
    // Grabbing the widget directly, after processEvents, shows whether the shown grid repainted
    // the row by itself.
    const QImage Image = Grid->Widget()->grab().toImage();
    auto Red = [](QRgb P) { return qRed(P) > 180 && qGreen(P) < 80 && qBlue(P) < 80; };
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 2, 2, Red), 10);
}

// A last column beyond the grid is the caller's error: the grid's column
// check names it.
TEST_F(RowFontsTest, LastColumnBeyondTheGridIsNamed) {
    Grid->SetName("Orders");
    // The unary + turns each captureless lambda into a function pointer, so the list has a single
    // element type. The INT_MAX case checks that the call fails without walking every column up to
    // that number.
    for (auto Call : {+[](TPellworthGrid* G) { G->SetRowFontStyles(1, {fsBold}, kCols + 3); },
                      +[](TPellworthGrid* G) { G->SetRowFontColors(2, clRed, kCols + 3); },
                      +[](TPellworthGrid* G) { G->ResetRowFontStyles(3, kCols + 3); },
                      // Not a walk over every int up to the last column.
                      +[](TPellworthGrid* G) { G->ResetRowFontStyles(3, INT_MAX); }}) {
        try {
            Call(Grid);
            ADD_FAILURE() << "no error";
        } catch (const grid::EInvalidGridOperation& E) {
            EXPECT_NE(std::string(E.what()).find("Orders"), std::string::npos) << E.what();
            // The message must carry the grid's name and the number kCols + 1, here 6.
            EXPECT_NE(std::string(E.what()).find(std::to_string(kCols + 1)), std::string::npos)
                << E.what();
        }
    }
}

// Refused before anything changes: the row and every cell keep the fonts
// they had, as a call that names a column the grid lacks changes nothing.
TEST_F(RowFontsTest, ALastColumnBeyondTheGridChangesNoFont) {
    // Cell (2, 4) carries its own olive and row 5 is red across all columns; neither may change
    // when a call is refused.
    Grid->SetCellFontColor(2, 4, clOlive);
    Grid->SetRowFontColors(5, clRed, 0);
    for (const int LastCol : {kCols + 1, kCols + 3, INT_MAX}) {
        SCOPED_TRACE(LastCol);
        EXPECT_THROW(Grid->SetRowFontStyles(3, {fsBold}, LastCol), grid::EInvalidGridOperation);
        EXPECT_THROW(Grid->SetRowFontColors(4, clRed, LastCol), grid::EInvalidGridOperation);
        EXPECT_THROW(Grid->ResetRowFontStyles(5, LastCol), grid::EInvalidGridOperation);
        // After each refused call, rows 3 and 4 still follow their parents and row 5 still has its
        // own font.
        EXPECT_TRUE(Grid->GetRowParentFont(3));
        EXPECT_TRUE(Grid->GetRowParentFont(4));
        EXPECT_FALSE(Grid->GetRowParentFont(5));
        for (int Col = 1; Col <= kCols; ++Col) {
            EXPECT_FALSE(Own(Col, 3)) << Col;
            EXPECT_EQ(Own(Col, 4), Col == 2) << Col;
            EXPECT_TRUE(Own(Col, 5)) << Col;
            EXPECT_EQ(CellFont(Col, 5)->Color(), clRed) << Col;
        }
        EXPECT_EQ(CellFont(2, 4)->Color(), clOlive);
    }
}

using RowFontsDeathTest = RowFontsTest;

TEST_F(RowFontsDeathTest, RowOutsideTheGridStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 0 lies before the first row and kRows + 1 one past the last; each of the three calls must
    // die with its failed check.
    EXPECT_DEATH(Grid->SetRowFontStyles(0, {fsBold}, 0), "DataRow > 0 && DataRow <= Rows");
    EXPECT_DEATH(Grid->SetRowFontColors(kRows + 1, clRed, 0), "DataRow > 0 && DataRow <= Rows");
    EXPECT_DEATH(Grid->ResetRowFontStyles(kRows + 1, 0), "DataRow > 0 && DataRow <= Rows");
}

} // namespace
