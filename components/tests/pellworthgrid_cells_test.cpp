// The company grid's defaults, column formats, zero suppression, typed cell
// access and the cell provider, seen through its public calls and a shown
// grid's painting.
#include "components/PellworthGrid.h"
#include "grid/model/Columns.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtApp.h"
#include "platform/gui/tests/GuiTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/testing/CommandOutput.h"
#include "PellworthCellPixels.h"
#include "PellworthGridFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace components;
using namespace grid;

class PellworthCells : public PellworthGridOnForm<> {
protected:
    void SetUp() override {
        PellworthGridOnForm::SetUp();
        Grid->SetName("Grid1");
        Grid->SetGridColCount(4);
        Grid->SetGridRowCount(4);
    }
    // Reads the stored value as text through GetCellValue. While a cell provider is attached, this
    // read goes to the provider (see the provider test), so it shows what is held, not what is
    // painted.
    AnsiString Text(int C, int R) { return Grid->GetCellValue(C, R).AsString(); }
};

// A store of values beside the grid, as an application may attach one.
class TMapProvider : public TGridCellProvider {
public:
    // An unwritten cell answers "p?", so a read that reached the provider for such a cell can be
    // told apart from a blank cell in the grid's own store.
    void GetValue(int DataCol, int DataRow, Variant& Value) override {
        const auto Found = Values.find({DataCol, DataRow});
        Value = Found == Values.end() ? Variant(AnsiString("p?")) : Found->second;
    }
    // Keeps the Variant exactly as the grid passed it, keyed by data column and row, so a test can
    // see its type as well as its value; for example, a written 0.0 arrives as a double, not as
    // blank text.
    void SetValue(int DataCol, int DataRow, const Variant& Value) override {
        Values[{DataCol, DataRow}] = Value;
    }
    // Keyed by (DataCol, DataRow). Reading Values[...] in a test inserts an empty Variant for a
    // key that is missing.
    std::map<std::pair<int, int>, Variant> Values;
};

// Each expectation pins one default that the grid sets on construction. The ASSERTs on the column
// savers stop the test at once if either is null, because later tests dereference them without a
// check.
TEST_F(PellworthCells, ANewGridHasTheCompanyDefaults) {
    EXPECT_FALSE(Grid->RowSelect());
    EXPECT_FALSE(Grid->AlwaysShowEditor());
    EXPECT_EQ(Grid->EditColor(), clYellow);
    EXPECT_EQ(Grid->FocusColor(), clYellow);
    EXPECT_EQ(Grid->LineColor(), clTeal);
    EXPECT_EQ(Grid->ResizeRows(), rrNone);
    EXPECT_EQ(Grid->RowChangedIndicator(), riAutoReset);
    EXPECT_FALSE(Grid->RowMoving());
    EXPECT_FALSE(Grid->SelectFixed());
    EXPECT_EQ(Grid->SelectionType(), sltColor);
    EXPECT_TRUE(Grid->StoreData());
    EXPECT_TRUE(Grid->ThumbTracking());
    EXPECT_EQ(Grid->CellSelectMode(), cmNone);
    EXPECT_EQ(Grid->RowFontStyleLastCol(), 0);
    EXPECT_FALSE(Grid->OnGetCellMinimumWidth);
    // No provider is attached by default, so cells are read from and written to the grid's own
    // store.
    EXPECT_EQ(Grid->CellProvider, nullptr);
    ASSERT_NE(Grid->SaveColumnWidths(), nullptr);
    ASSERT_NE(Grid->SaveColumnPositions(), nullptr);
}

// ResetPropKinds({pkGrid}) restores the colours and the row-moving flag changed above, but data
// written with SetGridDataCell survives the reset.
TEST_F(PellworthCells, AResetBringsBackTheCompanyDefaultsAndKeepsTheValues) {
    Grid->SetLineColor(clRed);
    Grid->SetEditColor(clBlue);
    Grid->SetRowMoving(true);
    Grid->SetGridDataCell("kept", 2, 2);
    Grid->ResetPropKinds({pkGrid});
    EXPECT_EQ(Grid->LineColor(), clTeal);
    EXPECT_EQ(Grid->EditColor(), clYellow);
    EXPECT_FALSE(Grid->RowMoving());
    EXPECT_TRUE(Grid->StoreData());
    EXPECT_EQ(Text(2, 2), "kept");
}

TEST_F(PellworthCells, GivenColumnSaversAreCopiedIntoTheGridsOwn) {
    TSaveColumnWidths* OwnWidths = Grid->SaveColumnWidths();
    TSaveColumnPositions* OwnPositions = Grid->SaveColumnPositions();
    TSaveColumnWidths Widths(nullptr);
    Widths.SetRegKey("Software\\Other");
    Widths.SetEnabled(true);
    TSaveColumnPositions Positions(nullptr);
    Positions.SetRegSection("Orders");
    // Setting a saver copies its settings into the grid's own saver instead of adopting the
    // pointer. That matters here because Widths and Positions are stack locals that die at the end
    // of the test.
    Grid->SetSaveColumnWidths(&Widths);
    Grid->SetSaveColumnPositions(&Positions);
    // The getters still return the pointers taken before the set, so the grid's own objects were
    // never replaced.
    EXPECT_EQ(Grid->SaveColumnWidths(), OwnWidths);
    EXPECT_EQ(Grid->SaveColumnPositions(), OwnPositions);
    EXPECT_EQ(OwnWidths->RegKey(), "Software\\Other");
    EXPECT_TRUE(OwnWidths->Enabled());
    EXPECT_EQ(OwnPositions->RegSection(), "Orders");
}

// Formats and zero display are kept per data column. Setting column 2 leaves column 3 empty, an
// empty format clears the column again, and ResetColsDisplayZero turns zero display off in every
// column.
TEST_F(PellworthCells, ColumnFormatsAndZeroDisplayAreKeptPerColumn) {
    EXPECT_EQ(Grid->GetColFormat(2), "");
    Grid->SetColFormat(2, "0.00");
    EXPECT_EQ(Grid->GetColFormat(2), "0.00");
    EXPECT_EQ(Grid->GetColFormat(3), "");
    Grid->SetColFormat(2, "");
    EXPECT_EQ(Grid->GetColFormat(2), "");
    EXPECT_FALSE(Grid->GetColDisplayZero(1));
    Grid->SetColDisplayZero(1, true);
    Grid->SetColDisplayZero(3, true);
    EXPECT_TRUE(Grid->GetColDisplayZero(1));
    Grid->SetColDisplayZero(1, false);
    EXPECT_FALSE(Grid->GetColDisplayZero(1));
    EXPECT_TRUE(Grid->GetColDisplayZero(3));
    Grid->ResetColsDisplayZero();
    EXPECT_FALSE(Grid->GetColDisplayZero(3));
}

TEST_F(PellworthCells, AColumnOutsideTheGridStopsTheProgram) {
    // The "threadsafe" style runs the dying call in a freshly started copy of the test binary
    // instead of a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The grid here has data columns 1 to 4, so 0 and -1 lie below the first column and 5 lies one
    // past the last. GetColFormat must die with the text of its failed check, and
    // SetColDisplayZero with a message naming the grid class.
    for (const int Col : {0, 5, -1}) {
        EXPECT_DEATH(Grid->GetColFormat(Col), "DataCol > 0 && DataCol <= Cols") << Col;
        EXPECT_DEATH(Grid->SetColDisplayZero(Col, true), "TPellworthGrid") << Col;
    }
}

TEST_F(PellworthCells, FormatsRewriteTextAsANumberAndLeaveTheRestAlone) {
    struct Case {
        const char* Format;
        const char* Text;
        const char* Shown;
    };
    // "$1,200%" loses its money mark, grouping and percent and shows as 1200. "12abc" keeps its
    // leading 12. "abc" has no digits and formats as 0.00. An empty text and a lone "-" pass
    // through unchanged, as does any text under an empty format. -2.25 under "0.0" shows as -2.3.
    for (const Case C : {Case{"#,##0.00", "1234.5", "1,234.50"}, Case{"0", "$1,200%", "1200"},
                         Case{"0.00", "12abc", "12.00"}, Case{"0.00", "abc", "0.00"},
                         Case{"0.00", "", ""}, Case{"0.00", "-", "-"},
                         Case{"", "1234.5", "1234.5"}, Case{"0.0", "-2.25", "-2.3"}}) {
        Grid->SetColFormat(2, C.Format);
        AnsiString T = C.Text;
        // FormatCellValue rewrites T in place using column 2's format, while FormattedCellValue
        // formats the cell's stored value; both must agree.
        Grid->FormatCellValue(T, 2);
        EXPECT_EQ(T, C.Shown) << C.Format << " / " << C.Text;
        Grid->SetGridDataCell(C.Text, 2, 3);
        EXPECT_EQ(Grid->FormattedCellValue(2, 3), C.Shown) << C.Text;
        EXPECT_EQ(Text(2, 3), C.Text) << "the stored value stays as written";
    }
}

// Under the format settings in effect, the comma is a grouping mark, so "1,5" reads as 15, not
// 1.5. Blank or empty text reads as 0, and reading stops at the first character that is not part
// of a number.
TEST_F(PellworthCells, ParseGridNumberReadsWhatPeopleType) {
    struct Case {
        const char* Text;
        long double Value;
    };
    for (const Case C : {Case{"$1,200%", 1200}, Case{"12abc", 12}, Case{"abc", 0},
                         Case{"1,5", 15}, Case{"  ", 0}, Case{"-3.5", -3.5}, Case{"", 0}})
        EXPECT_EQ(ParseGridNumber(C.Text), C.Value) << C.Text;
}

TEST_F(PellworthCells, TypedCellAccessConvertsAsEachFormSays) {
    char Buffer[64];
    Grid->SetGridDataCell("hello", 1, 1);
    Grid->GetGridDataCell(Buffer, 1, 1);
    EXPECT_STREQ(Buffer, "hello");

    int I = 7;
    Grid->GetGridDataCell(I, 1, 1);
    EXPECT_EQ(I, 0) << "a text that is no integer reads as 0";
    // An int 0 is stored as "0", unlike a double zero, which is stored blank unless its column
    // shows zeros.
    Grid->SetGridDataCell(0, 1, 2);
    EXPECT_EQ(Text(1, 2), "0");
    Grid->SetGridDataCell(42, 1, 2);
    Grid->GetGridDataCell(I, 1, 2);
    EXPECT_EQ(I, 42);

    // D starts at 9 for the same reason. Blank text reads as 0.0, and "1,5" reads as 15 because
    // the comma groups.
    double D = 9;
    Grid->SetGridDataCell("   ", 2, 1);
    Grid->GetGridDataCell(D, 2, 1);
    EXPECT_EQ(D, 0.0);
    Grid->SetGridDataCell("1,5", 2, 1);
    Grid->GetGridDataCell(D, 2, 1);
    EXPECT_EQ(D, 15.0);
    Grid->SetGridDataCell(2.5, 2, 2);
    Grid->GetGridDataCell(D, 2, 2);
    EXPECT_EQ(D, 2.5);

    float F = 0;
    Grid->SetGridDataCell(1.5f, 3, 1);
    Grid->GetGridDataCell(F, 3, 1);
    EXPECT_EQ(F, 1.5f);
}

// Values Python draws: doubles and floats from random bit patterns over
// every exponent, and a few it computes; as their bit patterns, so that no
// text stands between Python's values and the test's.
template <typename Bits> std::vector<Bits> PythonValues(const char* Kind) {
    // Seeding Python's generator makes every run draw the same values. The script reinterprets
    // random 64- or 32-bit words as doubles or floats, keeps only the finite ones until the list
    // holds 2000, and prints each value's bit pattern as an unsigned integer. The fixed list at
    // the front adds values with long decimal expansions and the smallest denormal double.
    const std::string Script =
        "import math, random, struct\n"
        "random.seed(20100105)\n"
        "kind = '" + std::string(Kind) + "'\n"
        "fmt, ifmt, width = ('<d', '<Q', 64) if kind == 'double' else ('<f', '<I', 32)\n"
        "values = [math.pi, math.e, 1 / 7, 2 / 3, 0.1 + 0.2, 1e23, 2 ** -1074, 9007199254740993 / 3]\n"
        "while len(values) < 2000:\n"
        "    x = struct.unpack(fmt, struct.pack(ifmt, random.getrandbits(width)))[0]\n"
        "    if math.isfinite(x): values.append(x)\n"
        "for x in values:\n"
        "    print(struct.unpack(ifmt, struct.pack(fmt, x))[0])\n";
    // The script uses only single quotes inside, so it survives being wrapped in double quotes on
    // the command line.
    std::istringstream Patterns(
        testing_support::CommandOutput("/usr/bin/python3 -c \"" + Script + "\""));
    std::vector<Bits> Result;
    unsigned long long Pattern = 0;
    // Patterns are read until the stream fails. If Python is absent or prints nothing, Result
    // stays empty, and the caller's size check reports it.
    while (Patterns >> Pattern)
        Result.push_back(static_cast<Bits>(Pattern));
    return Result;
}

// Every finite double written to a cell reads back as that double, in the
// grid's own cells and through a cell provider: at the ends of the double
// and of the float, values 15 digits cannot carry, and what Python draws.
TEST_F(PellworthCells, EveryWrittenNumberReadsBackAsItself) {
    constexpr double DMax = std::numeric_limits<double>::max();
    constexpr float FMax = std::numeric_limits<float>::max();
    std::vector<double> Doubles = {DMax,
                                   -DMax,
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -std::numeric_limits<double>::denorm_min(),
                                   -0.0,
                                   0.1,
                                   1.0 / 3,
                                   1e15 + 0.3,
                                   std::nextafter(DMax, 0.0),
                                   FMax,
                                   -FMax};
    // bit_cast turns each pattern back into exactly the value Python held, with no decimal text in
    // between.
    for (std::uint64_t Bits : PythonValues<std::uint64_t>("double"))
        Doubles.push_back(std::bit_cast<double>(Bits));
    std::vector<float> Floats = {FMax,
                                 -FMax,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 0.1f,
                                 1.0f / 3,
                                 -0.0f};
    for (std::uint32_t Bits : PythonValues<std::uint32_t>("float"))
        Floats.push_back(std::bit_cast<float>(Bits));
    // The fixed values plus 2000 drawn ones give more than 2000 entries, so passing this check
    // means Python answered.
    ASSERT_GT(Doubles.size(), 2000u) << "Python gave no values";
    ASSERT_GT(Floats.size(), 2000u) << "Python gave no values";

    TMapProvider Provider;
    // With zero display on, written zeros such as -0.0 are stored as text rather than left blank,
    // so they can read back equal.
    Grid->SetColDisplayZero(1, true);
    // The same round trip runs first against the grid's own store (nullptr) and then through the
    // map provider.
    for (TGridCellProvider* Given : {static_cast<TGridCellProvider*>(nullptr),
                                     static_cast<TGridCellProvider*>(&Provider)}) {
        SCOPED_TRACE(Given ? "a cell provider" : "the grid's cells");
        Grid->CellProvider = Given;
        for (const double V : Doubles) {
            Grid->SetGridDataCell(V, 1, 1);
            // Back starts as NaN, which compares unequal to every value, so a read that leaves it
            // unset fails the equality.
            double Back = std::nan("");
            ASSERT_NO_THROW(Grid->GetGridDataCell(Back, 1, 1)) << Text(1, 1);
            ASSERT_EQ(Back, V) << Text(1, 1);
        }
        for (const float V : Floats) {
            Grid->SetGridDataCell(V, 1, 1);
            float Back = std::nanf("");
            ASSERT_NO_THROW(Grid->GetGridDataCell(Back, 1, 1)) << Text(1, 1);
            ASSERT_EQ(Back, V) << Text(1, 1);
            // The float's stored text must also read as a double equal to the float widened. For
            // 0.1f, for example, this means the text carries enough digits for a double reading,
            // not just for a float one.
            double Wide = std::nan("");
            Grid->GetGridDataCell(Wide, 1, 1);
            ASSERT_EQ(Wide, V) << Text(1, 1);
        }
    }
    // The provider is detached so that Text below reads the grid's own store.
    Grid->CellProvider = nullptr;

    // A value 15 digits carry is shown as before; others get the digits
    // they need.
    const std::pair<double, const char*> Shown[] = {
        {0.1, "0.1"},
        {1234.5, "1234.5"},
        {-2.25e-7, "-2.25E-7"},
        {1e15, "1E15"},
        {1.0 / 3, "0.3333333333333333"},
        {DMax, "1.7976931348623157E308"},
    };
    // 1.0/3 needs 16 significant digits to read back as itself, so it is shown with more than the
    // 15 that suffice for 0.1 or 1234.5. Exponents are written with "E".
    for (const auto& [V, T] : Shown) {
        Grid->SetGridDataCell(V, 2, 1);
        EXPECT_EQ(Text(2, 1), T);
    }
}

// The largest values written with 15 digits, as cells may hold them from
// before, round past the end of the type and read as the largest value, and
// so does every text a single rounds to its largest value; a text further
// out is still refused.
TEST_F(PellworthCells, TheLargestValuesReadFromTheirFifteenDigitTexts) {
    constexpr double DMax = std::numeric_limits<double>::max();
    constexpr float FMax = std::numeric_limits<float>::max();
    // "1.79769313486232E308" is DMax rounded to 15 digits and lies above DMax. It must still read
    // as DMax rather than overflow, and its negative must read as -DMax.
    const std::pair<const char*, double> Doubles[] = {{"1.79769313486232E308", DMax},
                                                      {"-1.79769313486232E308", -DMax},
                                                      {"1.7976931348623158E308", DMax}};
    for (const auto& [T, V] : Doubles) {
        Grid->SetGridDataCell(T, 1, 1);
        double Back = 0;
        EXPECT_NO_THROW(Grid->GetGridDataCell(Back, 1, 1)) << T;
        EXPECT_EQ(Back, V) << T;
    }
    // A single takes every text that rounds to its largest value, as
    // Python's struct.pack('f', ...) does: its usual text "3.4028235E38" too.
    const std::pair<const char*, float> Floats[] = {{"3.40282346638529E38", FMax},
                                                    {"-3.40282346638529E38", -FMax},
                                                    {"3.40282346638530E38", FMax},
                                                    {"3.4028235E38", FMax},
                                                    {"-3.4028235E38", -FMax},
                                                    {"3.402823567797336E38", FMax}};
    for (const auto& [T, V] : Floats) {
        Grid->SetGridDataCell(T, 1, 1);
        float Back = 0;
        EXPECT_NO_THROW(Grid->GetGridDataCell(Back, 1, 1)) << T;
        EXPECT_EQ(Back, V) << T;
    }
    // "1.79769313486233E308" goes one step further in the 15th digit than the accepted text, and
    // it is refused with EOverflow, as is 1.8E308.
    for (const char* T : {"1.79769313486233E308", "1.8E308"}) {
        Grid->SetGridDataCell(T, 1, 1);
        double Back = 0;
        EXPECT_THROW(Grid->GetGridDataCell(Back, 1, 1), EOverflow) << T;
    }
    // A number too large even for the extended type is refused alike, not
    // read as 0, and a format leaves its text as it is.
    const AnsiString Digits(1 << 20, '9');
    // The format lets the test check that a text which cannot be read is shown unchanged, rather
    // than formatted as 0.00.
    Grid->SetColFormat(1, "#,##0.00");
    // "$1,2e99999%" first loses its money mark, grouping and percent, and must still overflow
    // rather than read as 0.
    for (const AnsiString& T : {AnsiString("1e5000"), AnsiString("-1e5000"), AnsiString("$1,2e99999%"), Digits}) {
        Grid->SetGridDataCell(T.c_str(), 1, 1);
        double Back = 0;
        EXPECT_THROW(Grid->GetGridDataCell(Back, 1, 1), EOverflow) << T.substr(0, 20);
        float Single = 0;
        EXPECT_THROW(Grid->GetGridDataCell(Single, 1, 1), EOverflow) << T.substr(0, 20);
        // EXPECT_TRUE with == keeps the megabyte-long text out of any failure message, and
        // substr(0, 20) shortens what is printed.
        EXPECT_TRUE(Grid->FormattedCellValue(1, 1) == T) << T.substr(0, 20);
    }
    // Unlike overflow, underflow raises no error: the tiny value reads as 0 and formats as "0.00".
    Grid->SetGridDataCell("1e-5000", 1, 1);
    double Tiny = 1;
    Grid->GetGridDataCell(Tiny, 1, 1);
    EXPECT_EQ(Tiny, 0.0);
    EXPECT_EQ(Grid->FormattedCellValue(1, 1), "0.00");
    // The format is cleared so the float cases below read plain text.
    Grid->SetColFormat(1, "");

    // Halfway to the next power of two and beyond, a single overflows.
    for (const char* T : {"3.4028235677973366E38", "3.4028236E38", "-3.4028236E38"}) {
        // A float refuses each of these texts with EOverflow, while "3.402823567797336E38" above
        // is still read as FMax, so the boundary lies between them.
        Grid->SetGridDataCell(T, 1, 1);
        float Back = 0;
        EXPECT_THROW(Grid->GetGridDataCell(Back, 1, 1), EOverflow) << T;
    }
}

// Under a locale that writes decimals with a comma, a written number reads
// back as itself, typed texts in the locale's own form read as people mean
// them, and a format shows the number in that form.
TEST_F(PellworthCells, NumbersKeepTheirDecimalsUnderAnotherLocale) {
    struct TLocale {
        char Decimal, Grouping;
        // Each locale gives its decimal and grouping marks, a typed text that means 1234.5 in its
        // own form, and that number shown under "#,##0.00".
        const char* Typed;  // 1234.5 with grouping, money marks and percent
        const char* Shown;  // 1234.5 under the format "#,##0.00"
    };
    const TLocale Locales[] = {{',', '.', "$1.234,5%", "1.234,50"},
                               {',', ' ', "1 234,5", "1 234,50"},
                               {'.', ',', "$1,234.5", "1,234.50"}};
    const std::unique_ptr<void, void (*)(void*)> Restore(nullptr,
                                                         [](void*) { ResetFormatSettings(); });
    constexpr double DMax = std::numeric_limits<double>::max();
    for (const TLocale& L : Locales) {
        SCOPED_TRACE(std::string("decimal '") + L.Decimal + "', grouping '" + L.Grouping + "'");
        // The grid's writing, reading and formatting of numbers all follow these settings, so
        // every call below runs under the locale being tested.
        FormatSettings().DecimalSeparator = L.Decimal;
        FormatSettings().ThousandSeparator = L.Grouping;
        // Round trips must hold under each locale, including ±DMax, whose texts are the longest.
        for (const double V : {2.5, 1234.5, -0.001, 1.0 / 3, DMax, -DMax}) {
            Grid->SetGridDataCell(V, 1, 1);
            double Back = 0;
            ASSERT_NO_THROW(Grid->GetGridDataCell(Back, 1, 1)) << Text(1, 1);
            EXPECT_EQ(Back, V) << Text(1, 1);
        }
        for (const float V : {1.5f, std::numeric_limits<float>::max()}) {
            Grid->SetGridDataCell(V, 1, 1);
            float Back = 0;
            ASSERT_NO_THROW(Grid->GetGridDataCell(Back, 1, 1)) << Text(1, 1);
            EXPECT_EQ(Back, V) << Text(1, 1);
        }
        // The typed text goes into column 2 so that the column-1 round trips above are not
        // disturbed; the format is cleared again before the next locale.
        Grid->SetGridDataCell(L.Typed, 2, 1);
        double Typed = 0;
        Grid->GetGridDataCell(Typed, 2, 1);
        EXPECT_EQ(Typed, 1234.5);
        Grid->SetColFormat(2, "#,##0.00");
        EXPECT_EQ(Grid->FormattedCellValue(2, 1), L.Shown);
        Grid->SetColFormat(2, "");
    }
}

TEST_F(PellworthCells, AWrittenZeroDoubleIsBlankUnlessTheColumnShowsZeros) {
    struct Case {
        bool DisplayZero;
        const char* Stored;
    };
    // The same zero written as a double and as a float is stored blank while the column hides
    // zeros and as "0" once it shows them.
    for (const Case C : {Case{false, ""}, Case{true, "0"}}) {
        Grid->SetColDisplayZero(3, C.DisplayZero);
        Grid->SetGridDataCell(0.0, 3, 2);
        EXPECT_EQ(Text(3, 2), C.Stored);
        Grid->SetGridDataCell(0.0f, 3, 3);
        EXPECT_EQ(Text(3, 3), C.Stored);
    }
}

TEST_F(PellworthCells, DisplayCellAccessFollowsMovedColumnsAndRows) {
    // Data column 1 now shows at display column 3 and data row 1 at display row 2, so display cell
    // (3, 2) is data cell (1, 1).
    Grid->GetCol(1)->SetDisplayCol(3); // data column 1 shows at 3
    Grid->ChangeDisplayRow(1, 2);      // data row 1 shows at 2
    Grid->SetGridDisplayCell("moved", 3, 2);
    EXPECT_EQ(Text(1, 1), "moved");
    char Buffer[32];
    Grid->SetGridDataCell("x", 2, 2);
    // GetDisplayCol and GetDisplayRow map data coordinates to display ones, so this reads data
    // cell (2, 2) wherever it now shows.
    Grid->GetGridDisplayCell(Buffer, Grid->GetDisplayCol(2), Grid->GetDisplayRow(2));
    EXPECT_STREQ(Buffer, "x");
}

TEST_F(PellworthCells, ACellProviderTakesEveryValueAndTheGridsStoreStaysUntouched) {
    Grid->SetGridDataCell("own", 1, 1);
    TMapProvider Provider;
    Grid->CellProvider = &Provider;
    // With a provider attached, reads go to the provider. Cell (1, 1) was never written there, so
    // it answers "p?", not "own".
    EXPECT_EQ(Text(1, 1), "p?");
    Grid->SetGridDataCell("given", 1, 1);
    EXPECT_EQ(Provider.Values[std::make_pair(1, 1)].AsString(), "given");
    // Column 2 does not show zeros, yet the provider receives the double 0.0 itself rather than
    // blank text.
    Grid->SetGridDataCell(0.0, 2, 2);
    EXPECT_EQ(Provider.Values[std::make_pair(2, 2)].AsDouble(), 0.0)
        << "a provider gets the zero itself";
    Variant Loaded(AnsiString("from paint"));
    // DoCellLoaded replaces the Variant with the provider's value for that cell, so "from paint"
    // is discarded.
    Grid->DoCellLoaded(1, 1, Loaded);
    EXPECT_EQ(Loaded.AsString(), "given");
    Grid->CellProvider = nullptr;
    // Detaching the provider brings back the grid's own store, where "own" was never overwritten.
    EXPECT_EQ(Text(1, 1), "own");
}

// ---- painting ----------------------------------------------------------------------

class PellworthPaint : public PellworthCells {
protected:
    // The grid is shown in browse mode and events are processed so that it has painted before any
    // picture is taken.
    void Show() {
        Grid->SetGridMode(gmBrowse);
        ShowActive(*Form);
        QApplication::processEvents();
    }
    QImage Shot() { return GridPicture(*Grid); }
    int InkIn(const QImage& Image, int C, int R) {
        // Counts the ink pixels inside data cell (C, R) of Image.
        return CellPixels(*Grid, *Form, Image, C, R, InkPixel);
    }
};

TEST_F(PellworthPaint, CellsPaintTheFormattedTextWhichTheHandlerMayChange) {
    Grid->SetColFormat(2, "#,##0.00");
    Grid->SetGridDataCell("1234.5", 2, 1);
    Grid->SetGridDataCell("1234.5", 3, 1);
    std::vector<AnsiString> Seen;
    // The handler may be called on more than one paint, so the test checks the last text it saw
    // for cell (2, 1).
    Grid->OnDrawCellText = [&](TObject* Sender, AnsiString& CellText, TgxDrawData& Data, bool) {
        EXPECT_EQ(Sender, Grid);
        if (Data.DataRow == 1 && Data.DataCol == 2) Seen.push_back(CellText);
        // Blanking CellText changes only what is painted; Text(3, 1) below shows the stored value
        // is untouched.
        if (Data.DataRow == 1 && Data.DataCol == 3) CellText = "";
    };
    Show();
    const QImage Image = Shot();
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), "1,234.50");
    EXPECT_GT(InkIn(Image, 2, 1), 0);
    EXPECT_EQ(InkIn(Image, 3, 1), 0) << "the handler blanked what is painted";
    EXPECT_EQ(Text(2, 1), "1234.5");
    EXPECT_EQ(Text(3, 1), "1234.5");
}

TEST_F(PellworthPaint, AFormatWidensWhatIsPainted) {
    // The width of 120 leaves room for "5.0000" to be painted whole.
    Grid->GetCol(2)->SetWidth(120);
    Grid->SetGridDataCell("5", 2, 1);
    Show();
    const int Plain = InkIn(Shot(), 2, 1);
    Grid->SetColFormat(2, "0.0000");
    // This picture is taken after the format change on the already shown grid, so the new format
    // must reach the next paint without another Show.
    const int Formatted = InkIn(Shot(), 2, 1);
    EXPECT_GT(Formatted, Plain * 2) << "\"5.0000\" paints more ink than \"5\"";
}


// Typing into a cell and leaving it hands the provider the typed value before
// the application's end-of-edit handler is asked, and even when it refuses.
TEST_F(PellworthPaint, AProviderGetsTheTypedValueBeforeTheEndOfEditHandler) {
    TMapProvider Provider;
    // The provider starts with "old", so seeing "new" proves the typed value was handed over.
    Provider.Values[{2, 2}] = Variant(AnsiString("old"));
    Grid->CellProvider = &Provider;
    AnsiString AtHandler;
    // The handler records the provider's value at the moment the edit ends and then refuses the
    // edit. If AtHandler reads "new", the provider had the typed value before the handler was
    // asked.
    Grid->OnEndCellEdit = [&](TObject*, int C, int R, bool& Cancel) {
        if (C == 2 && R == 2) AtHandler = Provider.Values[{2, 2}].AsString();
        Cancel = true;
    };
    ShowActive(*Form);
    Grid->SetFocus();
    Grid->SetCol(2);
    Grid->SetRow(2);
    QApplication::processEvents();
    // The focus widget is fetched anew for each key, since typing can open an editor that takes
    // the focus.
    auto Press = [](int Key, const QString& T) {
        QWidget* W = QApplication::focusWidget();
        ASSERT_NE(W, nullptr);
        TypeKey(W, Key, T, Qt::NoModifier);
        QApplication::processEvents();
    };
    Press(Qt::Key_N, "n");
    Press(Qt::Key_E, "e");
    Press(Qt::Key_W, "w");
    // Return ends the edit, which is what calls OnEndCellEdit.
    Press(Qt::Key_Return, "\r");
    EXPECT_EQ(AtHandler, "new");
}

TEST_F(PellworthPaint, WhileAComboCellIsTypedInTheProviderFollowsEachChange) {
    struct Case {
        TgxButtonType Button;
        const char* Seen;
    };
    for (const Case C : {Case{btCombo, "z"}, Case{btDefault, "old"}}) {
        // TearDown and SetUp rebuild the grid for each case, so the button type and the provider
        // start fresh.
        TearDown();
        SetUp();
        TMapProvider Provider;
        Provider.Values[{2, 2}] = Variant(AnsiString("old"));
        Grid->CellProvider = &Provider;
        Grid->GetCol(2)->SetButtonType(C.Button);
        ShowActive(*Form);
        Grid->SetFocus();
        Grid->SetCol(2);
        Grid->SetRow(2);
        QApplication::processEvents();
        QWidget* W = QApplication::focusWidget();
        ASSERT_NE(W, nullptr);
        // Just one key is sent. A combo cell hands each change to the provider at once, giving
        // "z"; a default cell passes nothing before the edit ends, so the provider still holds
        // "old".
        TypeKey(W, Qt::Key_Z, "z", Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(Provider.Values[std::make_pair(2, 2)].AsString(), C.Seen);
        Grid->CellProvider = nullptr;
    }
}


// The typed setters follow the grid's own rule: a cell outside the grid is
// passed over.
TEST_F(PellworthCells, TypedSettersPassOverCellsOutsideTheGrid) {
    // (9, 1) lies past the columns, (1, 7) past the rows, and (0, 0) before both.
    for (const auto& [Col, Row] : {std::pair{9, 1}, std::pair{1, 7}, std::pair{0, 0}}) {
        EXPECT_NO_THROW(Grid->SetGridDataCell("x", Col, Row));
        EXPECT_NO_THROW(Grid->SetGridDataCell(5, Col, Row));
        EXPECT_NO_THROW(Grid->SetGridDataCell(2.5, Col, Row));
        // GetCellValue for such a cell gives an empty Variant, so nothing was written anywhere.
        EXPECT_TRUE(Grid->GetCellValue(Col, Row).IsEmpty()) << Col << "," << Row;
    }
    // The counts are unchanged, so no setter grew the grid to fit the cell.
    EXPECT_EQ(Grid->GetGridColCount(), 4);
    EXPECT_EQ(Grid->GetGridRowCount(), 4);
}


TEST_F(PellworthPaint, CellsShowWhatTheProviderHoldsOverTheLoadedEvent) {
    TMapProvider Provider;
    Provider.Values[{2, 2}] = Variant(AnsiString("WWWW"));
    Provider.Values[{3, 2}] = Variant(AnsiString(""));
    // The grid's own store holds ink-heavy text at (3, 2), but the provider's empty value is what
    // is painted, so that cell shows no ink.
    Grid->SetGridDataCell("WWWW", 3, 2); // the grid's own store is not read
    // The handler blanks (2, 2) when it is loaded, yet the cell still paints "WWWW", so what the
    // provider holds wins over this event.
    Grid->OnCellLoaded = [](TObject*, int C, int R, Variant& Value) {
        if (C == 2 && R == 2) Value = Variant(AnsiString(""));
    };
    Grid->CellProvider = &Provider;
    Show();
    const QImage Image = Shot();
    EXPECT_GT(InkIn(Image, 2, 2), 0);
    EXPECT_EQ(InkIn(Image, 3, 2), 0);
    Grid->CellProvider = nullptr;
}

} // namespace
