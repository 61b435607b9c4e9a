/*
 * Tests the grid, registry and word services an alert processor relies on. A fixture builds an
 * unparented two-column grid for checks on row counts, row heights and text line counts. The
 * shown-grid tests put a grid on a visible form, grab its widget as an image and count ink pixels
 * per cell with CellPixels and InkPixel. A scratch-configuration fixture opens a registry key
 * before each registry test, and a table-driven test checks GetWord over mixed delimiters. Tests
 * in the second anonymous namespace reuse the fixtures declared in the first.
 */
#include "PellworthCellPixels.h"
#include "components/ExtractWord.h"
#include "components/PellworthGrid.h"
#include "components/RegistryRoutines.h"
#include "grid/model/Columns.h"
#include "grid/model/PropDefaults.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/testing/ScratchConfig.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

using namespace components;

namespace {

// The debug grid as the alert processor drives it: columns of text, rows
// added one by one and cleared by a row count of 0.
class AlertGridServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        // The grid has no parent, so it is never shown; the unique_ptr frees it after each test.
        Grid = std::make_unique<TPellworthGrid>(nullptr);
        // Tests address columns 1 and 2 and rows from 1, so two columns cover every cell used
        // here.
        Grid->SetGridColCount(2);
    }
    // VarToStr turns the cell's variant into text, so an integer 20 reads "20" and a cleared cell
    // reads "".
    AnsiString Cell(int Col, int Row) { return VarToStr(Grid->GetCellValue(Col, Row)); }

    std::unique_ptr<TPellworthGrid> Grid;
};

TEST_F(AlertGridServicesTest, RowCountGrowsShrinksAndEmpties) {
    Grid->SetGridRowCount(3);
    EXPECT_EQ(Grid->GetGridRowCount(), 3);
    for (int r = 1; r <= 3; ++r) {
        Grid->SetCellValue(1, r, Variant(AnsiString("row") + IntToStr(r)));
        Grid->SetCellValue(2, r, Variant(r * 10));
    }
    EXPECT_EQ(Cell(1, 3), "row3");
    EXPECT_EQ(Grid->GetCellValue(2, 2).AsInteger(), 20);
    EXPECT_EQ(Cell(2, 2), "20");

    // Shrinking to one row must keep row 1's value while rows 2 and 3 go.
    Grid->SetGridRowCount(1);
    EXPECT_EQ(Grid->GetGridRowCount(), 1);
    EXPECT_EQ(Cell(1, 1), "row1");

    // A row added again starts empty, not with the value it had before.
    Grid->SetGridRowCount(2);
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    EXPECT_EQ(Cell(1, 2), "");
    EXPECT_EQ(Cell(2, 2), "");

    // A row count of 0 empties the grid; growing back to 1 then shows that row 1's earlier "row1"
    // was dropped as well.
    Grid->SetGridRowCount(0);
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    Grid->SetGridRowCount(1);
    EXPECT_EQ(Cell(1, 1), "");
}

// A height for a row the grid does not have is refused, naming the row,
// and no row's height changes.
TEST_F(AlertGridServicesTest, HeightOfAMissingRowIsRefused) {
    Grid->SetGridRowCount(2);
    // The height of the last existing row is taken before the refused call, so a partial change
    // would show below.
    const int Before = Grid->GetRowHeight(2);
    try {
        // Row 3 is one past the two rows; the call must throw an Exception and must not add a row.
        Grid->SetRowHeight(3, 40);
        ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
        // Only the phrase is searched for, so other wording in the message may change freely.
        EXPECT_NE(E.Message.find("Row index 3 out of range"), std::string::npos) << E.Message;
    }
    EXPECT_EQ(Grid->GetGridRowCount(), 2);
    EXPECT_EQ(Grid->GetRowHeight(2), Before);
}

TEST_F(AlertGridServicesTest, TextLinesFollowWrapAndWidthAndSizeTheRow) {
    Grid->SetWordWrap(grid::uiOn);
    // At 60 pixels the long text wraps onto more than two lines; at 400 the same text fits on one.
    Grid->GetCol(1)->SetWidth(60);
    Grid->GetCol(2)->SetWidth(400);
    Grid->SetGridRowCount(2);
    const AnsiString Long = "alpha beta gamma delta epsilon zeta eta theta";
    Grid->SetCellValue(1, 1, Variant(Long));
    Grid->SetCellValue(2, 1, Variant(Long));
    Grid->SetCellValue(1, 2, Variant(AnsiString("x")));

    // The narrow column's line count is kept to size row 1 below.
    const int Narrow = Grid->GetCellTextLines(1, 1);
    EXPECT_GT(Narrow, 2);
    EXPECT_EQ(Grid->GetCellTextLines(2, 1), 1);
    EXPECT_EQ(Grid->GetCellTextLines(1, 2), 1);

    // The processor sizes a row from its line count; the height is the row's own.
    const int Other = Grid->GetRowHeight(2);
    // If Narrow is 4, row 1 becomes 60 pixels high while row 2 keeps the height it had.
    Grid->SetRowHeight(1, Narrow * 15);
    EXPECT_EQ(Grid->GetRowHeight(1), Narrow * 15);
    EXPECT_EQ(Grid->GetRowHeight(2), Other);
}

// Text and integer values set on a shown grid are drawn in their cells.
TEST(AlertGridShownTest, SetValuesAreDrawnInTheirCells) {
    EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(10, 10, 600, 400);
    // The form owns the grid, so the form's unique_ptr frees both.
    auto* Grid = new TPellworthGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 300);
    Form->Show();
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(2);
    // Lets the form show and lay out before values are set, so the later grab sees a painted grid.
    Application->ProcessMessages();

    Grid->SetCellValue(1, 1, Variant(AnsiString("Alert")));
    Grid->SetCellValue(2, 1, Variant(4711));
    Application->ProcessMessages();
    // grab renders the grid widget into an image that CellPixels scans cell by cell.
    const QImage Image = Grid->Widget()->grab().toImage();
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 1, 1, InkPixel), 0);
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 2, 1, InkPixel), 0);
    // Column 3 and row 2 got no values, so ink there would mean text spilling beyond its own cell.
    EXPECT_EQ(CellPixels(*Grid, *Form, Image, 3, 1, InkPixel), 0);
    EXPECT_EQ(CellPixels(*Grid, *Form, Image, 1, 2, InkPixel), 0);
    // The integer 4711 is formatted with no separator or decimals.
    EXPECT_EQ(Grid->FormattedCellValue(2, 1), "4711");
}

class AlertRegistryServicesTest : public ScratchConfig {
protected:
    void SetUp() override {
        ScratchConfig::SetUp();
        // Passing true creates the key if it is missing; ASSERT stops the test when it cannot be
        // opened.
        ASSERT_TRUE(Reg.OpenKey("Software\\Pellworth\\Dornwick", true));
    }
    TRegistry Reg;
};

TEST_F(AlertRegistryServicesTest, StringsReadBackAndMissingGivesDefaultUnwritten) {
    // With false the default is returned but not written, which the next line confirms.
    EXPECT_EQ(ReadRegistryString(Reg, "Server", "localhost", false), "localhost");
    EXPECT_FALSE(Reg.ValueExists("Server"));

    WriteRegistryString(Reg, "Server", "db01");
    EXPECT_EQ(Reg.GetDataType("Server"), rdString);
    EXPECT_EQ(ReadRegistryString(Reg, "Server", "localhost", false), "db01");

    // An empty value that exists reads back as empty; only a missing value yields the default.
    WriteRegistryString(Reg, "Server", "");
    EXPECT_EQ(ReadRegistryString(Reg, "Server", "localhost", false), "");

    // A value of another type cannot be read as text: the default.
    Reg.WriteInteger("Port", 5);
    // Port holds an integer, so the string read falls back to its default.
    EXPECT_EQ(ReadRegistryString(Reg, "Port", "dflt", false), "dflt");
}

TEST(AlertWordServicesTest, NthWordBetweenAnyDelimiters) {
    const TSysCharSet Delims{',', ';', ' '};
    struct Case {
        int N;
        const char* Text;
        const char* Word;
    } const Cases[] = {
        {1, "a,b;c", "a"},   {2, "a,b;c", "b"},   {3, "a,b;c", "c"},  {4, "a,b;c", ""},
        {1, ",,a,,b", "a"},  {2, ",,a,,b", "b"},  {3, ",,a,,b", ""},  {0, "a,b", ""},
        {-1, "a,b", ""},     {1, "", ""},         {1, ";, ", ""},     {2, "one two", "two"},
        {1, "word", "word"}, {2, "a, b ,c", "b"},
    };
    // N counts from 1; N of 0 or below, N past the last word, empty text or text of delimiters
    // alone all give "". Runs of delimiters act as one separator, so in ",,a,,b" word 2 is "b",
    // and in "a, b ,c" the spaces are delimiters too, giving "b" without them.
    for (const Case& C : Cases)
        EXPECT_EQ(GetWord(C.N, C.Text, Delims), C.Word) << C.N << " of '" << C.Text << "'";
}

} // namespace

namespace {

// Line counts for texts the processor may hand the grid: an empty text still
// takes a line, and explicit line breaks start new lines.
TEST_F(AlertGridServicesTest, TextLinesOfEmptyAndBrokenTexts) {
    Grid->SetWordWrap(grid::uiOn);
    Grid->GetCol(1)->SetWidth(400);
    // One row with a wide column, so no case wraps and only line breaks add lines.
    Grid->SetGridRowCount(1);
    struct Case {
        const char* Text;
        int Lines;
    } const Cases[] = {{"", 1}, {"one", 1}, {"one\r\ntwo", 2}, {"one\ntwo\nthree", 3},
                       {"one\r\n\r\nthree", 3}};
    for (const Case& C : Cases) {
        // Every case writes the same cell, replacing the previous text.
        Grid->SetCellValue(1, 1, Variant(AnsiString(C.Text)));
        EXPECT_EQ(Grid->GetCellTextLines(1, 1), C.Lines) << "'" << C.Text << "'";
    }
}

// Emptying a shown grid whose current cell sits on a later row, then adding
// rows again, leaves a consistent grid.
TEST(AlertGridShownTest, EmptyingAShownGridWithACurrentRowAndRefilling) {
    EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(10, 10, 600, 400);
    auto* Grid = new TPellworthGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 300);
    Form->Show();
    Grid->SetGridColCount(2);
    Grid->SetGridRowCount(5);
    for (int r = 1; r <= 5; ++r)
        Grid->SetCellValue(1, r, Variant(IntToStr(r)));
    Grid->SetFocus();
    Application->ProcessMessages();
    // A point five pixels inside the top-left corner of cell (1, 4), in widget coordinates.
    const QPointF At(Grid->CellRect(1, 4).Left + 5, Grid->CellRect(1, 4).Top + 5);
    // A press with the left button held, then a release with no button held, sent straight to the
    // widget, makes a left click that moves the current cell.
    for (const QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent E(T, At, Grid->Widget()->mapToGlobal(At), Qt::LeftButton,
                      T == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(Grid->Widget(), &E);
    }
    Application->ProcessMessages();
    // The rest only means something if row 4 really became current, so this stops the test
    // otherwise.
    ASSERT_EQ(Grid->GetCurrentDataRow(), 4);

    // The current row 4 now lies beyond the new count of 0.
    Grid->SetGridRowCount(0);
    Application->ProcessMessages();
    EXPECT_EQ(Grid->GetGridRowCount(), 0);
    (void)Grid->Widget()->grab();
    // Regrowth after the empty paint must neither fail nor keep the old current row.
    Grid->SetGridRowCount(1);
    Grid->SetCellValue(1, 1, Variant(AnsiString("again")));
    Application->ProcessMessages();
    EXPECT_EQ(Grid->GetGridRowCount(), 1);
    EXPECT_EQ(VarToStr(Grid->GetCellValue(1, 1)), "again");
    // The current data row may be 0 or 1 after refilling, but never the old 4.
    EXPECT_LE(Grid->GetCurrentDataRow(), 1);
    const QImage Image = Grid->Widget()->grab().toImage();
    EXPECT_GT(CellPixels(*Grid, *Form, Image, 1, 1, InkPixel), 0);
}

TEST_F(AlertRegistryServicesTest, DefaultIsWrittenOnlyWhenAsked) {
    EXPECT_EQ(ReadRegistryString(Reg, "Missing", "dflt", false), "dflt");
    EXPECT_FALSE(Reg.ValueExists("Missing"));
    // With true the missing value is written with the default.
    EXPECT_EQ(ReadRegistryString(Reg, "Missing", "dflt", true), "dflt");
    EXPECT_EQ(Reg.ReadString("Missing"), "dflt");
    // The value now exists, so the new default "other" is ignored and the stored "dflt" is neither
    // returned as "other" nor overwritten.
    EXPECT_EQ(ReadRegistryString(Reg, "Missing", "other", true), "dflt");
}

} // namespace
