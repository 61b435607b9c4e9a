/*
 * Tests TPellworthGrid through its public calls and handlers, mostly on a grid with no window.
 * PellworthGridTest's SetUp gives each test a fresh 3-column, 5-row grid, and Cell reads a value
 * back as text. MapProvider keeps values in a map keyed by (column, row), so a test can check what
 * the grid hands to an attached provider. PellworthSortTest adds Fill, Shown and SortBy. Sort
 * cases compare display order, reported moves, row marks and the selected rows list against the
 * data order. The last test shows a grid on a form and checks Reset.
 */
#include "components/PellworthGrid.h"
#include "grid/model/Columns.h"
#include "grid/model/Combo.h"
#include "grid/model/CurrentCell.h"
#include "grid/model/DrawData.h"
#include "grid/model/PropDefaults.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace components;

namespace {

// A company grid of 3 columns and 5 rows without a window.
class PellworthGridTest : public ::testing::Test {
protected:
    // Runs before each test. RowStylesReachTheCellsUpToTheLastColumn also calls it directly to get
    // a fresh grid, and the make_unique assignment destroys the previous one.
    void SetUp() override {
        EnsureQtApplication();
        Grid = std::make_unique<TPellworthGrid>(nullptr);
        Grid->SetName("Grid1");
        Grid->SetGridColCount(3);
        Grid->SetGridRowCount(5);
    }
    // Reads through GetCellValue, so while a CellProvider is attached it returns the provider's
    // value, not the grid's own store (see the provider test).
    AnsiString Cell(int Col, int Row) { return VarToStr(Grid->GetCellValue(Col, Row)); }

    std::unique_ptr<TPellworthGrid> Grid;
};

// A store beside the grid: every value goes here while it is attached.
class MapProvider : public TGridCellProvider {
public:
    // The map's operator[] inserts an empty Variant for a cell never set, so reading an unknown
    // cell gives an empty value; the first edit report, "edit 2,3 ", relies on this.
    void GetValue(int Col, int Row, Variant& Value) override { Value = Cells[{Col, Row}]; }
    void SetValue(int Col, int Row, const Variant& Value) override { Cells[{Col, Row}] = Value; }
    std::map<std::pair<int, int>, Variant> Cells;
};

// A fresh grid with no parent, checked against the values its constructor sets.
TEST_F(PellworthGridTest, ConstructorGivesTheCompanyDefaults) {
    EXPECT_FALSE(Grid->RowSelect());
    EXPECT_FALSE(Grid->AlwaysShowEditor());
    EXPECT_EQ(Grid->EditColor(), clYellow);
    EXPECT_EQ(Grid->FocusColor(), clYellow);
    EXPECT_EQ(Grid->LineColor(), clTeal);
    EXPECT_EQ(Grid->ResizeRows(), grid::rrNone);
    EXPECT_FALSE(Grid->RowMoving());
    EXPECT_EQ(Grid->RowChangedIndicator(), grid::riAutoReset);
    EXPECT_FALSE(Grid->SelectFixed());
    EXPECT_EQ(Grid->SelectionType(), grid::sltColor);
    EXPECT_TRUE(Grid->StoreData());
    EXPECT_TRUE(Grid->ThumbTracking());
    EXPECT_EQ(Grid->CellSelectMode(), grid::cmNone);
    EXPECT_FALSE(Grid->SaveColumnWidths()->Enabled());
    EXPECT_FALSE(Grid->SaveColumnPositions()->Enabled());
    EXPECT_EQ(Grid->CellProvider, nullptr);
}

// Worked cases: "$1,200%" gives 1200 and "1,5" gives 15, so commas are dropped, not read as a
// decimal mark. "12abc" gives its numeric prefix 12. Texts with no leading digits, such as "Info",
// "inf" and "0x1F", give 0.
TEST(ParseGridNumber, DropsMoneyMarksAndFallsBackToTheNumericPrefix) {
    const struct {
        const char* Text;
        long double Expected;
    } Cases[] = {{"$1,200%", 1200},   {"12abc", 12},       {"abc", 0},   {"", 0},
                 {"1,5", 15},         {"-3.25", -3.25},    {"  7", 7},   {"Info", 0},
                 {"nancy", 0},        {"inf", 0},          {"0x1F", 0},  {"1e400", 1e400L},
                 {"2.5e3 kg", 2500},  {"-.5x", -0.5},      {"7e", 7},    {"+", 0},
                 {"-1e400", -1e400L}, {"1e-400", 1e-400L}, {"1e-5000", 0},
                 // Too large even for the extended type: the largest of its sign.
                 {"1e5000", std::numeric_limits<long double>::max()},
                 {"-1e5000x", -std::numeric_limits<long double>::max()}};
    // Compared with exact equality on long double, so each expected value must be the one the
    // parse produces bit for bit.
    for (const auto& C : Cases)
        EXPECT_EQ(ParseGridNumber(C.Text), C.Expected) << C.Text;
}

TEST_F(PellworthGridTest, ColumnFormatsShapeTheTextButNotTheValue) {
    // Column 1 gets a grouped format, column 2 a plain two-decimal format, and column 3 none.
    Grid->SetColFormat(1, "#,##0.00");
    Grid->SetColFormat(2, "0.00");
    const struct {
        int Col;
        const char* Stored;
        const char* Shown;
    } Cases[] = {
        {1, "1234.5", "1,234.50"},
        {2, "$1,200%", "1200.00"},
        {2, "12abc", "12.00"},
        {2, "abc", "0.00"},
        {2, "", ""},
        {2, "-", "-"},
        {3, "1234.5", "1234.5"}, // no format
    };
    for (const auto& C : Cases) {
        // The same row-1 cell is rewritten for each case, so each check sees only that case's
        // text.
        Grid->SetGridDataCell(C.Stored, C.Col, 1);
        EXPECT_EQ(Grid->FormattedCellValue(C.Col, 1), C.Shown) << C.Stored;
        // The stored text comes back unchanged: formatting affects only FormattedCellValue.
        EXPECT_EQ(Cell(C.Col, 1), C.Stored);
    }
    EXPECT_EQ(Grid->GetColFormat(1), "#,##0.00");
    EXPECT_EQ(Grid->GetColFormat(3), "");
    Grid->SetColFormat(1, "");
    EXPECT_EQ(Grid->FormattedCellValue(1, 1), "1234.5") << "an empty format switches it off";
}

// "1e-400" in fixed format shows "0.00" but in exponent format "1.00E-400", and "1e400" shows as
// "1E400". The shown text keeps magnitudes no double can hold.
TEST_F(PellworthGridTest, NumbersBeyondADoubleAreShownAndRefusedAsOne) {
    Grid->SetColFormat(1, "0.00");
    Grid->SetColFormat(2, "0.00E+00");
    const struct {
        int Col;
        const char* Stored;
        const char* Shown;
    } Cases[] = {
        {1, "1e400", "1E400"},     {1, "-1e400", "-1E400"},          {1, "1e-400", "0.00"},
        {2, "1e400", "1.00E+400"}, {2, "$2.5e-4000%", "2.50E-4000"}, {2, "1e-400", "1.00E-400"},
    };
    for (const auto& C : Cases) {
        Grid->SetGridDataCell(C.Stored, C.Col, 1);
        EXPECT_EQ(Grid->FormattedCellValue(C.Col, 1), C.Shown) << C.Stored;
    }

    // A typed read gives 0 for a number too small for the type and refuses
    // one too large for it, naming it.
    double D = -1;
    Grid->SetGridDataCell("1e-400", 3, 1);
    // D starts at -1, so a result of 0 shows that the read wrote the value.
    Grid->GetGridDataCell(D, 3, 1);
    EXPECT_EQ(D, 0.0);
    Grid->SetGridDataCell("-1e400", 3, 1);
    // try/catch is used instead of EXPECT_THROW so the exception message can be searched for the
    // stored text "-1e400".
    try {
        Grid->GetGridDataCell(D, 3, 1);
        ADD_FAILURE() << "a number beyond a double was read as " << D;
    } catch (const EOverflow& E) {
        EXPECT_NE(E.Message.find("-1e400"), std::string::npos) << E.Message;
    }
    // Same checks for float: 1e-300 reads as 0 and 1e300 overflows. The double read of 1e300 at
    // the end still succeeds because the value fits a double.
    float F = -1;
    Grid->SetGridDataCell("1e-300", 3, 1);
    Grid->GetGridDataCell(F, 3, 1);
    EXPECT_EQ(F, 0.0f);
    Grid->SetGridDataCell("1e300", 3, 1);
    EXPECT_THROW(Grid->GetGridDataCell(F, 3, 1), EOverflow);
    Grid->GetGridDataCell(D, 3, 1);
    EXPECT_EQ(D, 1e300);
}

// A zero double is written as a blank cell, but an integer 0 is kept as "0".
// SetColDisplayZero(true) keeps a double zero, and after it is switched off a float zero is blank
// again.
TEST_F(PellworthGridTest, TypedAccessSuppressesWrittenZerosOnlyForDoubles) {
    double D = 0.0;
    Grid->SetGridDataCell(D, 1, 1);
    EXPECT_EQ(Cell(1, 1), "") << "a zero double is a blank cell";
    Grid->SetGridDataCell(0, 1, 2);
    EXPECT_EQ(Cell(1, 2), "0") << "an integer zero is kept";
    Grid->SetColDisplayZero(1, true);
    Grid->SetGridDataCell(D, 1, 3);
    EXPECT_EQ(Cell(1, 3), "0");
    Grid->SetColDisplayZero(1, false);
    EXPECT_FALSE(Grid->GetColDisplayZero(1));
    const float F = 0.0f;
    Grid->SetGridDataCell(F, 1, 3);
    EXPECT_EQ(Cell(1, 3), "");

    // Typed reads parse text: spaces read as 0.0, and "1,5" reads as 15.0, matching
    // ParseGridNumber's dropping of commas.
    Grid->SetGridDataCell("   ", 2, 1);
    Grid->SetGridDataCell("1,5", 2, 2);
    Grid->GetGridDataCell(D, 2, 1);
    EXPECT_EQ(D, 0.0);
    Grid->GetGridDataCell(D, 2, 2);
    EXPECT_EQ(D, 15.0);

    int I = -1;
    // The int read of "12abc" gives 0, although ParseGridNumber would return the prefix 12.
    Grid->SetGridDataCell("12abc", 3, 1);
    Grid->GetGridDataCell(I, 3, 1);
    EXPECT_EQ(I, 0) << "a conversion error reads as 0";
    Grid->SetGridDataCell(42, 3, 2);
    Grid->GetGridDataCell(I, 3, 2);
    EXPECT_EQ(I, 42);

    // Sixteen chars leave room for "42" and its terminator.
    char Text[16];
    Grid->GetGridDataCell(Text, 3, 2);
    EXPECT_STREQ(Text, "42");
    // By display position: data column 3 shown first.
    Grid->SetDisplayColnr(3, 1);
    Grid->SetGridDisplayCell("x", 1, 4);
    EXPECT_EQ(Cell(3, 4), "x");
    Grid->GetGridDisplayCell(Text, 1, 2);
    EXPECT_STREQ(Text, "42");
}

TEST_F(PellworthGridTest, ACellProviderTakesEveryValueAndKeepsZeros) {
    MapProvider Provider;
    Grid->SetGridDataCell("own", 1, 1);
    // From here on, writes go to the provider. The earlier "own" value stays in the grid's store
    // and is seen again once the provider is removed.
    Grid->CellProvider = &Provider;
    Grid->SetGridDataCell("theirs", 1, 1);
    const double Zero = 0.0;
    // No zero suppression here: the provider receives the 0, read back as "0".
    Grid->SetGridDataCell(Zero, 2, 1);
    EXPECT_EQ(VarToStr(Provider.Cells[{1, 1}]), "theirs");
    EXPECT_EQ(VarToStr(Provider.Cells[{2, 1}]), "0") << "no suppression for a provider";
    EXPECT_EQ(Cell(1, 1), "theirs");
    Variant Loaded = "painted";
    // DoCellLoaded replaces the value it is given ("painted") with the provider's value for that
    // cell.
    Grid->DoCellLoaded(1, 1, Loaded);
    EXPECT_EQ(VarToStr(Loaded), "theirs");

    Grid->CellProvider = nullptr;
    EXPECT_EQ(Cell(1, 1), "own") << "the grid's own store was not touched";
}

TEST_F(PellworthGridTest, EditRelaysHandTheEditedValueToTheProviderBeforeTheEvents) {
    MapProvider Provider;
    Grid->CellProvider = &Provider;
    Grid->SetGridMode(grid::gmEdit);
    std::vector<std::string> Seen;
    Grid->OnCellEdit = [&](TObject*, int Col, int Row, bool) {
        Seen.push_back("edit " + std::to_string(Col) + "," + std::to_string(Row) + " " +
                       VarToStr(Provider.Cells[{Col, Row}]));
    };
    bool CancelEnd = true;
    Grid->OnEndCellEdit = [&](TObject*, int Col, int Row, bool& Cancel) {
        Seen.push_back("end " + std::to_string(Col) + "," + std::to_string(Row) + " " +
                       VarToStr(Provider.Cells[{Col, Row}]));
        Cancel = CancelEnd;
    };
    // Edit mode and a current cell at (2,3) come before Edit(), so the buffered "typed" belongs to
    // that cell.
    Grid->SetCurrentCell(2, 3);
    ASSERT_TRUE(Grid->Edit());
    Grid->CurrentCell()->SetBuffer(Variant(AnsiString("typed")), false);

    // Only a combo column hands its value on while the edit runs.
    Grid->CellEdit(2, 3, true);
    Grid->GetCol(2)->SetButtonType(grid::btCombo);
    Grid->CellEdit(2, 3, true);
    EXPECT_EQ(Seen, (std::vector<std::string>{"edit 2,3 ", "edit 2,3 typed"}));

    // Ending the edit hands it on before the handler refuses the end.
    Provider.Cells.clear();
    Seen.clear();
    // The handler sets Cancel to true, so the edit stays open. The second EndEdit, with CancelEnd
    // false, closes it.
    Grid->EndEdit(false);
    EXPECT_EQ(Seen, std::vector<std::string>{"end 2,3 typed"});
    EXPECT_TRUE(Grid->CellEditing());
    CancelEnd = false;
    Grid->EndEdit(false);
    EXPECT_FALSE(Grid->CellEditing());

    // The relays themselves take the row as a variant.
    Provider.Cells.clear();
    Grid->CurrentCell()->SetBuffer(Variant(AnsiString("again")), false);
    bool Cancel = true;
    Grid->DoEndCellEdit(2, Variant(AnsiString("3")), Cancel);
    EXPECT_FALSE(Cancel);
    EXPECT_EQ(VarToStr(Provider.Cells[{2, 3}]), "again");
}

// The painter's text as the company grid hands it on.
class PaintedGrid : public TPellworthGrid {
public:
    using TPellworthGrid::TPellworthGrid;
    // Builds draw data for data row 1 and the given column, then hands the raw text to
    // DrawCellText.
    void Paint(const AnsiString& Text, int DataCol) {
        grid::TgxDrawData Data;
        Data.DataCol = DataCol;
        Data.DataRow = 1;
        DrawCellText(Text, Data, false);
    }
};

// With format "0.0" the handler receives "2.0" for the raw "2". Its rewrite to "changed" leaves
// the stored cell "2".
TEST_F(PellworthGridTest, TheDrawTextHandlerSeesTheFormattedTextAndChangesOnlyThePainting) {
    PaintedGrid G(nullptr);
    G.SetGridColCount(1);
    G.SetGridRowCount(1);
    G.SetColFormat(1, "0.0");
    AnsiString Seen;
    G.OnDrawCellText = [&](TObject* Sender, AnsiString& Text, grid::TgxDrawData&, bool) {
        EXPECT_EQ(Sender, &G);
        Seen = Text;
        Text = "changed";
    };
    G.SetGridDataCell("2", 1, 1);
    G.Paint("2", 1);
    EXPECT_EQ(Seen, "2.0");
    EXPECT_EQ(VarToStr(G.GetCellValue(1, 1)), "2");
}

TEST_F(PellworthGridTest, ColumnPreconditionsStopTheProgram) {
    // EXPECT_DEATH runs each call in a child process and matches the failure text. Column 0 and
    // column 4 fall outside the 3 columns, and row 6 is past the 5 rows.
    EXPECT_DEATH(Grid->GetColFormat(0), "DataCol > 0 && DataCol <= Cols");
    EXPECT_DEATH(Grid->SetColDisplayZero(4, true), "file TPellworthGrid");
    EXPECT_DEATH(Grid->SetRowFontStyle(6, {}), "DataRow > 0 && DataRow <= Rows");
}

// ---- row fonts ---------------------------------------------------------------------------

TEST_F(PellworthGridTest, RowStylesReachTheCellsUpToTheLastColumn) {
    // LastCol 2 styles columns 1 and 2 of row 2 and leaves column 3 on the parent font; LastCol 0
    // reaches all three columns.
    for (const int LastCol : {2, 0}) {
        SetUp();
        Grid->SetRowFontStyleLastCol(LastCol);
        Grid->SetRowFontStyle(2, {fsBold});
        EXPECT_FALSE(Grid->GetRowParentFont(2));
        EXPECT_TRUE(Grid->GetRowFont(2)->Style().Contains(fsBold));
        for (int Col = 1; Col <= 3; ++Col) {
            const bool Reached = LastCol == 0 || Col <= LastCol;
            EXPECT_EQ(!Grid->GetCellParentFont(Col, 2), Reached) << Col;
            if (Reached) EXPECT_TRUE(Grid->GetCellFont(Col, 2)->Style().Contains(fsBold));
        }
    }
}

// Column 3 has its own blue font and cell (2,1) its own red. Styling and then resetting row 1
// keeps only the red, because the blue belongs to the column rather than to the cell.
TEST_F(PellworthGridTest, AResetRowKeepsOnlyCellsWithAColourOfTheirOwn) {
    Grid->GetCol(3)->SetParentFont(false);
    Grid->GetCol(3)->GetFont()->SetColor(clBlue);
    Grid->SetCellFontColor(2, 1, clRed);
    Grid->SetRowFontStyles(1, {fsBold, fsItalic}, 0);
    EXPECT_EQ(Grid->GetCellFont(1, 1)->Color(), Grid->Font()->Color());
    EXPECT_EQ(Grid->GetCellFont(2, 1)->Color(), clRed);
    EXPECT_EQ(Grid->GetCellFont(3, 1)->Color(), clBlue) << "the column's colour is kept";

    Grid->ResetRowFontStyles(1, 0);
    EXPECT_TRUE(Grid->GetRowParentFont(1));
    EXPECT_TRUE(Grid->GetCellParentFont(1, 1));
    EXPECT_FALSE(Grid->GetCellParentFont(2, 1)) << "its own red survives";
    EXPECT_TRUE(Grid->GetCellParentFont(3, 1));

    // Setting a cell to the grid font's colour puts it back on the parent font.
    Grid->SetCellFontColor(2, 1, Grid->Font()->Color());
    EXPECT_TRUE(Grid->GetCellParentFont(2, 1)) << "the grid's colour is no colour of its own";

    // The last column argument 2 gives cells 1 and 2 of row 4 the green, while cell 3 stays on the
    // parent font.
    Grid->SetRowFontColors(4, clGreen, 2);
    EXPECT_EQ(Grid->GetRowFont(4)->Color(), clGreen);
    EXPECT_EQ(Grid->GetCellFont(2, 4)->Color(), clGreen);
    EXPECT_TRUE(Grid->GetCellParentFont(3, 4));
}

// Column 2 and row 3 have their own fonts, so the size check covers every kind of font the grid
// holds.
TEST_F(PellworthGridTest, FontSizeReachesEveryOwnFontAndSetsTheRowHeights) {
    Grid->GetCol(2)->SetParentFont(false);
    Grid->SetRowFontStyles(3, {fsBold}, 1);
    Grid->SetFontSize(12);
    EXPECT_EQ(Grid->Font()->Size(), 12);
    EXPECT_EQ(Grid->HeadingFont()->Size(), 12);
    EXPECT_EQ(Grid->GetCol(2)->GetFont()->Size(), 12);
    EXPECT_EQ(Grid->GetRowFont(3)->Size(), 12);
    EXPECT_EQ(Grid->GetCellFont(1, 3)->Size(), 12);
    // Measured after SetFontSize on the grid's canvas: the row and heading heights are the text
    // height of "Wy" plus 2.
    const int Expected = Grid->Canvas()->TextHeight("Wy") + 2;
    EXPECT_EQ(Grid->DefaultRowHeight(), Expected);
    EXPECT_EQ(Grid->GetHeadingHeight(), Expected);
}

TEST_F(PellworthGridTest, FontSizeAtTheEndsOfTheRangeKeepsAPositiveSizeAndRowHeight) {
    // Sizes past what the font system can measure are held to the largest
    // it takes, in either direction (a negative size counts whole cell pixels).
    for (const int Size : {INT_MAX, INT_MAX / 72, 1 << 20, INT_MIN, -(1 << 20)}) {
        // Re-applied on each pass, so cell (1,2) holds its own font when the size is checked.
        Grid->SetRowFontStyles(2, {fsBold}, 0);
        Grid->SetFontSize(Size);
        if (Size > 0) {
            EXPECT_GT(Grid->Font()->Size(), 0) << Size;
            EXPECT_LE(Grid->Font()->Size(), Size) << Size;
        } else {
            EXPECT_LT(Grid->Font()->Size(), 0) << Size;
            EXPECT_GE(Grid->Font()->Size(), Size) << Size;
        }
        EXPECT_EQ(Grid->HeadingFont()->Size(), Grid->Font()->Size()) << Size;
        EXPECT_EQ(Grid->GetCellFont(1, 2)->Size(), Grid->Font()->Size()) << Size;
        const int Text = Grid->Canvas()->TextHeight("Wy");
        EXPECT_GT(Text, 0) << Size;
        EXPECT_EQ(Grid->DefaultRowHeight(), Text + 2) << Size;
        EXPECT_EQ(Grid->GetHeadingHeight(), Text + 2) << Size;
    }
}

// ---- sorting and the selected rows ----------------------------------------------------------

class PellworthSortTest : public PellworthGridTest {
protected:
    // Sets the row count to the number of values, so a Fill can shrink or grow the grid. Filling a
    // second column with the same count keeps the rows.
    void Fill(int Col, std::vector<Variant> Values) {
        Grid->SetGridRowCount(static_cast<int>(Values.size()));
        for (std::size_t R = 0; R < Values.size(); ++R)
            Grid->SetCellValue(Col, static_cast<int>(R) + 1, Values[R]);
    }
    // Column Col's texts in display order.
    std::vector<std::string> Shown(int Col) {
        std::vector<std::string> Texts;
        // Walks display positions and maps each one to its data row, giving the texts in the order
        // the user sees them.
        for (int P = 1; P <= Grid->GetGridRowCount(); ++P)
            Texts.push_back(Cell(Col, Grid->GetDataRow(P)));
        return Texts;
    }
    void SortBy(std::vector<int> Cols, int Order, int CaseMode = 0) {
        Grid->Sort(Cols.data(), static_cast<int>(Cols.size()), Order, CaseMode);
    }
};

TEST_F(PellworthSortTest, TextSortsByBytesOrWithoutCaseAndStaysStable) {
    Fill(1, {"b", "A", "a"});
    SortBy({1}, 0);
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"A", "a", "b"}));
    SortBy({1}, 1);
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"b", "a", "A"}));

    // Without case, equal keys keep their data order, ascending and descending.
    Fill(1, {"abc", "x", "ABC", "Abc"});
    Fill(2, {"1", "2", "3", "4"});
    SortBy({1}, 0, 1);
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"1", "3", "4", "2"}));
    SortBy({1}, 1, 1);
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"2", "1", "3", "4"}));
    Grid->Unsort();
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(PellworthSortTest, KeysAreTheJoinedCellTextsComparedByBytes) {
    struct Case {
        const char* Name;
        std::vector<std::vector<Variant>> Columns; // column 1, 2, ... by data row
        int Order;
        int CaseMode;
        std::vector<int> DataRows; // expected, in display order
    };
    // "number texts and a blank": the byte order "" < "-2.5" < "10" < "100" < "9" gives data rows
    // 3, 5, 4, 2, 1.
    const Case Cases[] = {
        {"numbers compare as their text", {{Variant(9), Variant(10), Variant(100)}}, 0, 0,
         {2, 3, 1}},
        {"number texts and a blank",
         {{Variant("9"), Variant("100"), Variant(""), Variant("10"), Variant("-2.5")}}, 0, 0,
         {3, 5, 4, 2, 1}},
        {"descending numbers", {{Variant(9), Variant(10), Variant(100)}}, 1, 0, {1, 3, 2}},
        // "AB"+"C" and "A"+"BC" are one key; equal keys keep their data order.
        {"parts are not kept apart", {{Variant("AB"), Variant("A")}, {Variant("C"), Variant("BC")}},
         0, 0, {1, 2}},
        {"the joined text decides, not the first column",
         {{Variant("a"), Variant("ab")}, {Variant("c"), Variant("b")}}, 0, 0, {2, 1}},
        {"bytes above 127 come after ASCII", {{Variant("\xC3\xA9"), Variant("z")}}, 0, 0, {2, 1}},
        {"a proper prefix comes first", {{Variant("ab"), Variant("a")}}, 0, 0, {2, 1}},
        // A double's plain text "2.5" is a prefix of "2.50": no column format.
        {"no column format", {{Variant("2.50"), Variant(2.5)}}, 0, 0, {2, 1}},
        {"upper-cased joined keys", {{Variant("a"), Variant("B")}, {Variant("z"), Variant("a")}},
         0, 1, {1, 2}},
        {"case kept", {{Variant("a"), Variant("B")}, {Variant("z"), Variant("a")}}, 0, 0, {2, 1}},
    };
    for (const Case& C : Cases) {
        // One more column than the keys use, so a column that is not a key is always present.
        Grid->SetGridColCount(static_cast<int>(C.Columns.size()) + 1);
        std::vector<int> Cols;
        for (std::size_t Col = 0; Col < C.Columns.size(); ++Col) {
            Fill(static_cast<int>(Col) + 1, C.Columns[Col]);
            Cols.push_back(static_cast<int>(Col) + 1);
        }
        // A numeric format on column 1 during the sort, cleared afterwards, shows that keys use
        // the plain text rather than the formatted text.
        Grid->SetColFormat(1, "0.00");
        SortBy(Cols, C.Order, C.CaseMode);
        std::vector<int> DataRows;
        for (int P = 1; P <= Grid->GetGridRowCount(); ++P)
            DataRows.push_back(Grid->GetDataRow(P));
        EXPECT_EQ(DataRows, C.DataRows) << C.Name;
        Grid->SetColFormat(1, "");
        // Returns to data order so the next case starts from the same display order; its Fill also
        // resets the row count.
        Grid->Unsort();
    }
}

TEST_F(PellworthSortTest, EachMoveThatChangesAPositionIsReportedOnceInItsOrder) {
    using Move = std::tuple<int, int, bool>;
    std::vector<Move> Moves;
    int Resized = 0;
    int SelectChanged = 0;
    std::vector<int> Arrived; // the data row a handler finds at the reported place
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moves.emplace_back(To, Count, ByUser);
        // Records the data row found at the reported place while the handler runs, showing that
        // the row is already there when it is reported.
        Arrived.push_back(Grid->GetDataRow(To));
    };
    Grid->OnRowResized = [&](TObject*, int) { ++Resized; };
    Grid->OnSelectChanged = [&](TObject*, grid::TgxSelectType, bool) { ++SelectChanged; };

    // Reversing three rows moves data row 3 to 1, then data row 2 to 2.
    Fill(1, {"a", "b", "c"});
    SortBy({1}, 1);
    EXPECT_EQ(Moves, (std::vector<Move>{{1, 1, false}, {2, 1, false}}));
    EXPECT_EQ(Arrived, (std::vector<int>{3, 2}));
    Moves.clear();
    // Unsort reports the same two moves: data row 1 to position 1, then row 2 to 2.
    Grid->Unsort();
    EXPECT_EQ(Moves, (std::vector<Move>{{1, 1, false}, {2, 1, false}}));
    Moves.clear();
    SortBy({1}, 0);
    EXPECT_TRUE(Moves.empty()) << "rows already in order do not move";

    // Rows with heights, marks and a hidden row: the same reports as when
    // each row is given its place in turn, and nothing else.
    Fill(1, {"c", "a", "e", "b", "d", "f"});
    Grid->SetRowHeight(2, 30);
    Grid->SetRowVisible(4, false);
    Grid->SetRowSelected(3, true);
    Moves.clear();
    Resized = SelectChanged = 0;
    SortBy({1}, 0);
    EXPECT_EQ(Moves, (std::vector<Move>{{1, 1, false}, {2, 1, false}, {4, 1, false}}));
    EXPECT_EQ(Resized, 0);
    EXPECT_EQ(SelectChanged, 0);
    EXPECT_EQ(Grid->GetRowHeight(2), 30);
}

TEST_F(PellworthSortTest, LaterColumnsBreakTiesAndHiddenRowsMoveAlong) {
    // Joined keys are "b2", "a2", "b1", "a1", so the order is 4, 2, 3, 1. Hidden data row 3 lands
    // on display row 3.
    Fill(1, {"b", "a", "b", "a"});
    Fill(2, {"2", "2", "1", "1"});
    Grid->SetRowVisible(3, false);
    SortBy({1, 2}, 0);
    EXPECT_EQ(Grid->GetDataRow(1), 4);
    EXPECT_EQ(Grid->GetDataRow(2), 2);
    EXPECT_EQ(Grid->GetDataRow(3), 3);
    EXPECT_EQ(Grid->GetDataRow(4), 1);
    EXPECT_FALSE(Grid->GetRowVisible(3));
    EXPECT_EQ(Grid->NextVisibleRow(3, true), 4) << "display row 3 shows the hidden data row";
}

TEST_F(PellworthSortTest, AllRowsMovedAtOnceEndAsWhenMovedOneByOne) {
    // Heights, selection marks, hidden rows and the current row go with
    // their data rows, as the grid's own single moves carry them.
    const auto Prepare = [](TPellworthGrid& G) {
        // Values (R*5)%7 give 5, 3, 1, 6, 4, 2 for rows 1 to 6, so the ascending sort moves most
        // rows.
        G.SetGridColCount(1);
        G.SetGridRowCount(6);
        for (int R = 1; R <= 6; ++R)
            G.SetCellValue(1, R, Variant(IntToStr((R * 5) % 7)));
        G.SetRowHeight(2, 30);
        G.SetRowVisible(4, false);
        G.SetRowSelected(3, true);
        G.SetRowSelected(6, true);
        G.SetCurrentCell(1, 5);
    };
    // Both report the same moves.
    using Move = std::tuple<int, int, bool>;
    std::vector<Move> Moves;
    std::vector<Move> StepwiseMoves;
    Prepare(*Grid);
    Grid->OnRowMoved = [&](TObject*, int To, int Count, bool ByUser) {
        Moves.emplace_back(To, Count, ByUser);
    };
    const int Col = 1;
    Grid->Sort(&Col, 1, 0, 0);

    TPellworthGrid Stepwise(nullptr);
    Prepare(Stepwise);
    Stepwise.OnRowMoved = [&](TObject*, int To, int Count, bool ByUser) {
        StepwiseMoves.emplace_back(To, Count, ByUser);
    };
    // Gives each data row, in the sorted grid's order, its display place one call at a time on a
    // second grid prepared the same way.
    for (int P = 1; P <= 6; ++P)
        Stepwise.SetDisplayRownr(Grid->GetDataRow(P), P);
    EXPECT_FALSE(Moves.empty());
    EXPECT_EQ(Moves, StepwiseMoves);

    // Starts at 0 so the fixed heading row is compared as well.
    for (int P = 0; P <= 6; ++P) {
        EXPECT_EQ(Grid->GetDataRow(P), Stepwise.GetDataRow(P)) << P;
        EXPECT_EQ(Grid->RowHeights(P), Stepwise.RowHeights(P)) << P;
        EXPECT_EQ(Grid->RowSelection().GetSelected(P), Stepwise.RowSelection().GetSelected(P)) << P;
        EXPECT_EQ(Grid->VisibleRows().GetItem(P), Stepwise.VisibleRows().GetItem(P)) << P;
    }
    for (int R = 1; R <= 6; ++R)
        EXPECT_EQ(Grid->GetDisplayRow(R), Stepwise.GetDisplayRow(R)) << R;
    EXPECT_EQ(Grid->Row(), Stepwise.Row());
    EXPECT_EQ(Grid->GetRowHeight(2), 30);
}

// The grid's own cells hold "b","a", but the provider's Null for row 2 is read as a key. The throw
// leaves data row 1 at display row 1.
TEST_F(PellworthSortTest, ANullCellStopsTheSortBeforeAnyRowMoves) {
    Fill(1, {"b", "a"});
    MapProvider Provider;
    Provider.Cells[{1, 1}] = "b";
    Provider.Cells[{1, 2}] = Null();
    Grid->CellProvider = &Provider;
    EXPECT_ANY_THROW(SortBy({1}, 0));
    EXPECT_EQ(Grid->GetDataRow(1), 1);
}

TEST_F(PellworthSortTest, SelectedRowsAreListedInDisplayOrder) {
    Grid->BuildSelectedRowsList();
    EXPECT_TRUE(Grid->SelectedRowsList().empty());
    Grid->SetRowSelected(5, true);
    Grid->SetRowSelected(2, true);
    Grid->BuildSelectedRowsList();
    EXPECT_EQ(Grid->SelectedRowsList(), (std::deque<int>{2, 5}));

    // The marks move with their rows; the list holds display rows once it
    // is built again.
    Fill(1, {"a", "b", "c", "d", "e"});
    // The list is not rebuilt by the sort and still holds 2 and 5. Rebuilt after the descending
    // sort, it gives 1 and 4, the places of data rows 5 and 2.
    SortBy({1}, 1);
    EXPECT_EQ(Grid->SelectedRowsList(), (std::deque<int>{2, 5}));
    Grid->BuildSelectedRowsList();
    EXPECT_EQ(Grid->SelectedRowsList(), (std::deque<int>{1, 4}));
}

// Provider values "y","x" override the grid's "a","b", so data row 2 comes first.
TEST_F(PellworthSortTest, KeysAreReadThroughTheCellProvider) {
    Fill(1, {"a", "b"});
    MapProvider Provider;
    Provider.Cells[{1, 1}] = "y";
    Provider.Cells[{1, 2}] = "x";
    Grid->CellProvider = &Provider;
    SortBy({1}, 0);
    EXPECT_EQ(Grid->GetDataRow(1), 2);
    Grid->CellProvider = nullptr;
}

// ---- navigation, input ------------------------------------------------------------------------

TEST_F(PellworthGridTest, VisibleRowSearchesSkipHiddenRowsAndKeepTheirArgumentAtTheEnd) {
    Grid->SetGridRowCount(10);
    Grid->SetRowVisible(4, false);
    Grid->SetRowVisible(5, false);
    // From 3 the search skips hidden rows 4 and 5 and gives 6. From the last row 10 it returns 10
    // itself.
    EXPECT_EQ(Grid->NextVisibleRow(3, false), 6);
    EXPECT_EQ(Grid->NextVisibleRow(4, true), 6);
    EXPECT_EQ(Grid->NextVisibleRow(10, false), 10);
    EXPECT_EQ(Grid->PrevVisibleRow(6, false), 3);
    // Starting on hidden row 5 with true goes back to 3.
    EXPECT_EQ(Grid->PrevVisibleRow(5, true), 3);
    EXPECT_EQ(Grid->FirstVisibleRow(), 1);
    Grid->SetRowVisible(1, false);
    EXPECT_EQ(Grid->FirstVisibleRow(), 2);
}

TEST_F(PellworthGridTest, SpaceTogglesACheckBoxCellInsideOneCellEdit) {
    struct Case {
        Variant Before;
        const char* After;
    };
    // 1, 7 and the text "yes" toggle to "0"; 0 and the text "0" toggle to "1".
    const Case Cases[] = {{Variant(1), "0"},
                          {Variant(0), "1"},
                          {Variant(7), "0"},
                          {Variant(AnsiString("0")), "1"},
                          {Variant(AnsiString("yes")), "0"}};
    Grid->GetCol(1)->SetControlType(grid::ctCheck);
    Grid->SetGridMode(grid::gmEdit);
    int Started = 0;
    int Ended = 0;
    Grid->OnStartCellEdit = [&](TObject*, int, int, bool&) { ++Started; };
    Grid->OnEndCellEdit = [&](TObject*, int, int, bool&) { ++Ended; };
    // Each case uses the next row of the five, and the counters must match it: one start and one
    // end edit per key press.
    int Row = 0;
    for (const Case& C : Cases) {
        ++Row;
        Grid->SetCellValue(1, Row, C.Before);
        Grid->SetCurrentCell(1, Row);
        char Key = ' ';
        Grid->KeyPress(Key);
        EXPECT_EQ(Cell(1, Row), C.After) << VarToStr(C.Before);
        EXPECT_EQ(Started, Row);
        EXPECT_EQ(Ended, Row);
        EXPECT_FALSE(Grid->CellEditing());
    }

    // A grid that may not edit leaves the box as it is.
    Grid->SetGridMode(grid::gmBrowse);
    Grid->SetCurrentCell(1, 1);
    char Key = ' ';
    Grid->KeyPress(Key);
    EXPECT_EQ(Cell(1, 1), "0");
    // Neither does an application that refuses the edit.
    Grid->SetGridMode(grid::gmEdit);
    // The handler sets Cancel, so the edit never starts and the box keeps its "0".
    Grid->OnStartCellEdit = [](TObject*, int, int, bool& Cancel) { Cancel = true; };
    Grid->KeyPress(Key);
    EXPECT_EQ(Cell(1, 1), "0");
}

TEST_F(PellworthGridTest, AColumnListIsCutAtRunsOfTabs) {
    struct Case {
        const char* List;
        std::vector<AnsiString> Entries;
    };
    // A leading tab gives an empty first entry, a run of tabs counts as one cut, and a trailing
    // tab adds nothing. "\t\t" gives a single empty entry and "" none.
    const Case Cases[] = {{"\tA\tB", {"", "A", "B"}},
                          {"A\t\tB", {"A", "B"}},
                          {"A\tB\t", {"A", "B"}},
                          {"\t\t", {""}},
                          {"", {}},
                          {"One entry", {"One entry"}}};
    for (const Case& C : Cases) {
        Grid->SetColList(2, C.List);
        grid::TgxCol* Column = Grid->GetCol(2);
        // SetColList gives column 2 a combo of its own, a one-column grid storing the entries as
        // its rows.
        EXPECT_FALSE(Column->ParentCombo());
        grid::TgxComboGrid* List = Column->GetCombo()->GetGrid();
        EXPECT_TRUE(List->StoreData());
        EXPECT_EQ(List->GetGridColCount(), 1);
        std::vector<AnsiString> Entries;
        for (int R = 1; R <= List->GetGridRowCount(); ++R)
            Entries.push_back(VarToStr(List->GetCellValue(1, R)));
        EXPECT_EQ(Entries, C.Entries) << C.List;
    }
    EXPECT_TRUE(Grid->GetCol(1)->ParentCombo()) << "other columns keep the grid's list";
}

} // namespace

// Resetting the company grid gives it back the company's defaults, not the
// grid library's, and keeps what its cells hold.
using namespace components;

namespace {

TEST(PellworthReset, ResetKeepsTheCompanyDefaultsAndTheValues) {
    EnsureQtApplication();
    TForm Form(nullptr);
    // Created with the form as owner and never deleted in the test.
    auto* Grid = new TPellworthGrid(&Form);
    Grid->SetParent(&Form);
    Form.Show();
    Grid->SetGridColCount(3);
    Grid->SetGridRowCount(4);
    Grid->SetGridDataCell("kept", 2, 3);
    // Values unlike the defaults, so Reset's return to teal and yellow can be seen.
    Grid->SetLineColor(clRed);
    Grid->SetEditColor(clWhite);
    Grid->Reset();
    EXPECT_EQ(Grid->LineColor(), clTeal);
    EXPECT_EQ(Grid->EditColor(), clYellow);
    EXPECT_TRUE(Grid->StoreData());
    char Text[16] = {};
    // The cell written before Reset still reads "kept".
    Grid->GetGridDataCell(Text, 2, 3);
    EXPECT_STREQ(Text, "kept");
}

} // namespace
