#include "StoreTest.h"

#include "alert/store/MathHelpers.h"
#include "alert/store/SqlHelpers.h"
#include "alert/store/UnitConversion.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iomanip>
#include <limits>

namespace {

TEST(QuoteSqlString, Examples) {
    struct Case {
        const char* Value;
        const char* Expected;
    };
    const Case cases[] = {
        {"", "''"},
        {"O'Brien", "'O''Brien'"},
        {"12:30", "'12'||CHAR(58)||'30'"},
        {"ends:", "'ends'||CHAR(58)||''"},
        {":", "''||CHAR(58)||''"},
        {"it's 5:00", "'it''s 5'||CHAR(58)||'00'"},
        {"it's 9:15", "'it''s 9'||CHAR(58)||'15'"},
        {"''", "''''''"},
        {"2024/07/01 08:15:00", "'2024/07/01 08'||CHAR(58)||'15'||CHAR(58)||'00'"},
        {"line1\r\nline2", "'line1\r\nline2'"},
        {"a\rb:\n", "'a\rb'||CHAR(58)||'\n'"},
        {"'; drop table X; --", "'''; drop table X; --'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteSqlString(c.Value), c.Expected) << c.Value;
}

// A NUL, which would cut the statement text short, never reaches it as it
// is; line breaks stay inside the literal.
TEST(QuoteSqlString, NulStaysOutOfTheStatementTextAndLineBreaksStayIn) {
    const AnsiString quoted = QuoteSqlString(AnsiString("a\0b", 3));
    EXPECT_EQ(quoted, "'a'||CHAR(0)||'b'");
    EXPECT_EQ(quoted.find('\0'), AnsiString::npos);
    const AnsiString Literal = QuoteSqlString(AnsiString("a\rb\nc\0d", 7));
    EXPECT_EQ(Literal, "'a\rb\nc'||CHAR(0)||'d'");
}

// The literal, run through the query layer that takes ":name" for a
// parameter, comes back as the very value that went in.
class SqlQuotingRoundTrip : public StoreTest {};

TEST_F(SqlQuotingRoundTrip, QueryReadsBackTheValue) {
    const char* Values[] = {"", "O'Brien", "12:30", "ends:", ":a", "x ':b' y", "a'':c", "2024/07/01 08:15:00", "one\r\ntwo: three", "a\rb", "\n\n:x\r"};
    for (const char* Value : Values) {
        TQuery* Q = Dmod->CommonSql;
        Q->Close();
        Q->SQL()->Clear();
        Q->SQL()->Add("select " + QuoteSqlString(Value) + " as V");
        EXPECT_EQ(Q->ParamCount(), 0) << Value;
        Q->Open();
        EXPECT_EQ(Q->FieldByName("V")->AsString(), AnsiString(Value)) << Value;
        Q->Close();
    }
}

// However many colons and NULs a text holds, and however long it is, the
// literal stays within what SQLite parses and reads back byte for byte.
TEST_F(SqlQuotingRoundTrip, TextsWithManyColonsAndNulsReadBackWhole) {
    AnsiString Alert;
    for (int I = 0; I < 600; ++I)
        Alert += "08:15 job due; ";
    AnsiString Mixed;
    for (int I = 0; I < 1000; ++I)
        Mixed += AnsiString("a:\0'", 5).substr(0, 1 + I % 5) + AnsiString(1, '\0');
    const AnsiString Values[] = {AnsiString(600, ':'), AnsiString(600, '\0'), Alert,
                                 AnsiString(5000, ':'), Mixed};
    for (const AnsiString& Value : Values) {
        const AnsiString Literal = QuoteSqlString(Value);
        EXPECT_EQ(Literal.find('\0'), AnsiString::npos);
        EXPECT_EQ(Literal.find(':'), AnsiString::npos);
        TQuery* Q = Dmod->CommonSql;
        Q->Close();
        Q->SQL()->Clear();
        Q->SQL()->Add("select " + Literal + " as V, typeof(" + Literal + ") as T");
        EXPECT_EQ(Q->ParamCount(), 0);
        Q->Open();
        EXPECT_TRUE(Q->FieldByName("V")->AsString() == Value) << Value.size() << " bytes";
        EXPECT_EQ(Q->FieldByName("T")->AsString(), "text");
        Q->Close();
    }
}

TEST(ReplaceAll, EveryOccurrenceCaseCounting) {
    EXPECT_EQ(ReplaceAll("aXbxcX", "X", "--"), "a--bxc--");
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
    EXPECT_EQ(ReplaceAll("aAaa", "a", "b"), AnsiString("bAbb"));
    EXPECT_EQ(ReplaceAll("aaa", "aa", "x"), AnsiString("xa"));
    EXPECT_EQ(ReplaceAll("a'b", "'", "''"), AnsiString("a''b"));
}

struct RoundCase {
    double Value;
    int Decimals;
    double Expected;
};

TEST(RoundToDecimals, RoundsHalvesAwayFromZero) {
    const double Inf = std::numeric_limits<double>::infinity();
    const RoundCase Cases[] = {
        {2.5, 0, 3},       {-2.5, 0, -3},      {1.25, 1, 1.3},    {-1.25, 1, -1.3},
        {1234, -2, 1200},  {1250, -2, 1300},   {-1250, -2, -1300}, {0.004, 2, 0},
        {-0.004, 2, 0},    {0.005, 2, 0.01},   {0.125, 2, 0.13},  {-1.005, 2, -1.0},
        {2.4999, 0, 2},    {7, 3, 7},          {0, 2, 0},         {0, 3, 0},
        {-1234.5678, 2, -1234.57}, {123.456, 0, 123}, {0.5, 0, 1}, {1e-300, 2, 0},
        // Where the scaled value leaves the range of a double, the value has
        // no digits left to round at that place and comes back as it is.
        {1e307, 2, 1e307}, {-1e307, 2, -1e307}, {1.5, 400, 1.5}, {Inf, 2, Inf}, {-Inf, 0, -Inf},
        {9007199254740993.0, 0, 9007199254740993.0},
        // Rounded far to the left of the point, every value is zero.
        {1234, -400, 0},   {-1234, -400, 0},
    };
    for (const RoundCase& C : Cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(C.Value, C.Decimals), C.Expected) << C.Value << " to " << C.Decimals;
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 2)));
}

// Figures at the edge of a double's range or resolution keep their value
// rather than turning into infinity, NaN or the next whole number.
TEST(RoundToDecimals, ExtremeFiguresStayFinite) {
    const RoundCase Cases[] = {
        {1e300, 10, 1e300},
        {-1e300, 10, -1e300},
        {4503599627370497.0, 0, 4503599627370497.0},
        {0.49999999999999994, 0, 0.0},
        {-0.49999999999999994, 0, 0.0},
        {5.0, -400, 0.0},
        {1e20, 2, 1e20},
    };
    for (const RoundCase& Case : Cases)
        EXPECT_EQ(RoundToDecimals(Case.Value, Case.Decimals), Case.Expected)
            << Case.Value << " to " << Case.Decimals;
}

// Rounded to tens or further left, the result is the double nearest to the
// exact multiple, with halves of the exact value going away from zero (the
// expected figures are Python's decimal quantize, ROUND_HALF_UP).
TEST(RoundToDecimals, ToTensAndAboveGivesTheNearestDoubleToTheExactMultiple) {
    const RoundCase Cases[] = {
        {817853.977099021, -5, 800000},
        {1587557659.2, -9, 2000000000},
        {1e300, -300, 1e300},
        {2.5e300, -300, 3e300},
        {-2.5e300, -300, -3e300},
        {1.7976931348623157e308, -300, 1.79769313e308},
        {1.2345678901234568e29, -25, 1.2346e29},
        {45, -1, 50},
        {-45, -1, -50},
        {95, -1, 100},
        {44.99999999999999, -1, 40},
        {999999.5, -6, 1000000},
        {499999.99999999994, -6, 0},
        // The doubles written 9.5e22 and 4.5e22 lie just below the half.
        {9.5e22, -22, 9e22},
        {4.5e22, -22, 4e22},
        {1e23, -23, 1e23},
        {5e22, -23, 0},
        {7e15, -15, 7e15},
        {5e-324, -1, 0},
        {1234, -320, 0},
    };
    for (const RoundCase& C : Cases)
        EXPECT_EQ(RoundToDecimals(C.Value, C.Decimals), C.Expected)
            << std::setprecision(17) << C.Value << " to " << C.Decimals;
    // A multiple past the largest double is no figure: the one below it is
    // taken, so a finite value never rounds to infinity.
    EXPECT_EQ(RoundToDecimals(1.7976931348623157e308, -308), 1e308);
    EXPECT_EQ(RoundToDecimals(-1.5e308, -308), -1e308);
    EXPECT_EQ(RoundToDecimals(1.7976931348623157e308, -307), 1.7e308);
}

// Rounded to more decimals than a power of ten holds exactly (23 on), or
// than a double's range reaches (309 on), and at figures of 2^52 and
// above, the result is the double nearest to the exact multiple too
// (expected figures: Python's decimal quantize, ROUND_HALF_UP).
TEST(RoundToDecimals, FarRightOfThePointGivesTheNearestDoubleToTheExactMultiple) {
    const RoundCase Cases[] = {
        {1.5e-23, 25, 1.5e-23},
        {1.2345e-20, 25, 1.2345e-20},
        {1.2345e-20, 23, 1.234e-20},
        {1.2345678901234568e-300, 304, 1.2346e-300},
        {1.2345678901234568e-300, 309, 1.23456789e-300},
        {2.2250738585072014e-308, 309, 2.2e-308},
        {2.2250738585072014e-308, 314, 2.225074e-308},
        {1.4e-309, 309, 1e-309},
        {1e-310, 309, 0},
        {5e-324, 309, 0},
        {-5e-324, 323, 0},
        {5e-324, 324, 5e-324},
        {5e-324, 1074, 5e-324},
        {5e-324, INT_MAX, 5e-324},
        {450359962737050.5625, 1, 450359962737050.625},
        {-450359962737050.5625, 1, -450359962737050.625},
        {4503599627370497.0, 0, 4503599627370497.0},
        {1.7976931348623157e308, 400, 1.7976931348623157e308},
    };
    for (const RoundCase& C : Cases)
        EXPECT_EQ(RoundToDecimals(C.Value, C.Decimals), C.Expected)
            << std::setprecision(17) << C.Value << " to " << C.Decimals;
}

TEST(RoundToDecimals, NotANumberAndInfinitiesStayAsTheyAre) {
    const double Inf = std::numeric_limits<double>::infinity();
    for (const int Decimals : {INT_MIN, -400, -5, 0, 2, 400, INT_MAX}) {
        EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), Decimals))) << Decimals;
        EXPECT_EQ(RoundToDecimals(Inf, Decimals), Inf) << Decimals;
        EXPECT_EQ(RoundToDecimals(-Inf, Decimals), -Inf) << Decimals;
        // Finite values far left of the point round to nothing.
        if (Decimals <= -400) {
            EXPECT_EQ(RoundToDecimals(1.5e308, Decimals), 0.0) << Decimals;
        }
    }
}

TEST(ToleranceHelpers, CompareEqualAndZero) {
    EXPECT_EQ(CompareWithTolerance(1.0, 1.0005, 0.001), 0);
    EXPECT_EQ(CompareWithTolerance(1.01, 1.0, 0.001), 1);
    EXPECT_EQ(CompareWithTolerance(1.0, 1.01, 0.001), -1);
    // A difference of exactly the tolerance is not within it.
    EXPECT_EQ(CompareWithTolerance(1.5, 1.0, 0.5), 1);
    EXPECT_TRUE(EqualWithTolerance(2.0, 2.0000001, 1e-6));
    EXPECT_FALSE(EqualWithTolerance(2.0, 2.1, 1e-6));
    EXPECT_TRUE(IsZeroWithTolerance(-1e-9, 1e-6));
    EXPECT_FALSE(IsZeroWithTolerance(1e-3, 1e-6));
}

TEST(ToleranceHelpers, ComparesWithinATolerance) {
    struct Case {
        double A, B, Tolerance;
        int Expected;
    };
    const Case Cases[] = {
        {1, 1.05, 0.1, 0}, {1, 1.2, 0.1, -1}, {1.2, 1, 0.1, 1}, {1, 1.1, 0.1, -1}, {3, 3, 0, -1},
        {2, 1, 0.5, 1},    {1, 2, 0.5, -1},   {1, 1.5, 0.5, -1}, {1.5, 1, 0.5, 1}, {-1, -1.01, 0.1, 0},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(CompareWithTolerance(C.A, C.B, C.Tolerance), C.Expected) << C.A << " " << C.B << " " << C.Tolerance;
        EXPECT_EQ(EqualWithTolerance(C.A, C.B, C.Tolerance), C.Expected == 0) << C.A << " " << C.B;
    }
    EXPECT_TRUE(IsZeroWithTolerance(0.00001, 0.001));
    EXPECT_TRUE(IsZeroWithTolerance(0.0001, 0.001));
    EXPECT_FALSE(IsZeroWithTolerance(-0.01, 0.001));
    EXPECT_FALSE(IsZeroWithTolerance(-0.001, 0.001));
}

TEST(UnitConversionSteps, Operators) {
    struct Case {
        const char* Operator;
        double Value, Factor, Forward, Back;
    };
    const Case cases[] = {
        {"*", 2.5, 12, 30, 2.5 / 12},
        {"/", 30, 12, 2.5, 360},
        {"/", 30, 0, 0, 0},
        {"*", 30, 0, 0, 0},
        {"+", 2, 3, 5, -1},
        {"-", 2, 3, -1, 5},
        {"x", 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ApplyUnitOperator(c.Operator, c.Value, c.Factor), c.Forward)
            << c.Operator << " " << c.Factor;
        EXPECT_DOUBLE_EQ(ApplyInverseUnitOperator(c.Operator, c.Value, c.Factor), c.Back)
            << c.Operator << " " << c.Factor;
    }
}

TEST(UnitConversionSteps, Rounding) {
    struct Case {
        const char* Rule;
        double Value, Expected;
    };
    const Case cases[] = {
        {"Round Up", 2.01, 3}, {"Round Up", -2.5, -2.5},
        {"Round Up", 4.0, 4},  {"Round Down", 2.99, 2},
        {"Round Down", 0, 0},  {"round up", 2.01, 2.01},
        {"", 2.5, 2.5},        {"Round Up", 5e9 + 0.5, 5e9 + 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ApplyUnitRounding(c.Rule, c.Value), c.Expected)
            << c.Rule << " " << c.Value;
}

TEST(UnitConversionSteps, ByRecordUsesSinglePrecisionFactorAndRowPrecision) {
    UnitConversion row;
    row.QtyOperator = "*";
    row.QtyFactor = 0.1f; // 0.100000001490116 as a single
    row.QtyRounding = "";
    row.QtyPrecision = 2;
    row.CostOperator = "/";
    row.CostFactor = 3.0f;
    row.CostRounding = "Round Up";
    row.CostPrecision = 0;
    EXPECT_DOUBLE_EQ(ConvertQtyByRecord(row, 10), 1.0);
    EXPECT_DOUBLE_EQ(ConvertCostByRecord(row, 10), 4.0);

    row.QtyPrecision = 4;
    EXPECT_DOUBLE_EQ(ConvertQtyByRecord(row, 12.345), 1.2345);

    // A NULL precision keeps the figure instead of rounding it to nothing.
    row.QtyPrecision = NullPrecision;
    row.QtyFactor = 12.0f;
    EXPECT_DOUBLE_EQ(ConvertQtyByRecord(row, 2.5), 30.0);
    // A real negative count rounds to the left of the point.
    row.QtyPrecision = -1;
    EXPECT_DOUBLE_EQ(ConvertQtyByRecord(row, 2.5), 30.0);
    EXPECT_DOUBLE_EQ(ConvertQtyByRecord(row, 3.0), 40.0);
}

} // namespace
