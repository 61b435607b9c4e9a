/*
 * Checks the store's SQL string quoting, substring replacement, decimal rounding and tolerance
 * helpers against fixed tables of inputs and expected results. QuoteSqlString is checked two ways:
 * by the exact literal text it builds, and by a round trip through the fixture's shared CommonSql
 * query. That query must report no parameters and must return the value unchanged. RoundToDecimals
 * is checked for rounding halves away from zero, and for extreme magnitudes that must stay finite
 * and unchanged.
 */
#include "StoreTest.h"

#include "alert/store/MathHelpers.h"
#include "alert/store/SqlHelpers.h"
#include "platform/data/Query.h"

#include <cmath>

namespace {

// One quoting case: the raw text handed to QuoteSqlString and the exact SQL literal expected back.
struct QuoteCase {
    const char* Value;
    const char* Literal;
};

// Quotes are doubled and each colon is split out as a CHAR(58) concatenation, even at the ends.
// For example, "ends:" becomes 'ends'||CHAR(58)||'' with an empty literal after the colon.
const QuoteCase QuoteCases[] = {
    {"", "''"},
    {"O'Brien", "'O''Brien'"},
    {"12:30", "'12'||CHAR(58)||'30'"},
    {"ends:", "'ends'||CHAR(58)||''"},
    {":", "''||CHAR(58)||''"},
    {"it's 9:15", "'it''s 9'||CHAR(58)||'15'"},
    {"''", "''''''"},
    {"2024/07/01 08:15:00", "'2024/07/01 08'||CHAR(58)||'15'||CHAR(58)||'00'"},
};

} // namespace

TEST(SqlQuoting, EachValueGivesItsLiteral) {
    for (const QuoteCase& Case : QuoteCases)
        EXPECT_EQ(QuoteSqlString(Case.Value), AnsiString(Case.Literal)) << Case.Value;
}

// A NUL, which would cut the statement text short, never reaches it as it
// is; line breaks stay inside the literal.
TEST(SqlQuoting, NulStaysOutOfTheStatementTextAndLineBreaksStayIn) {
    // The explicit length of 7 keeps the embedded NUL and the trailing d (a, CR, b, LF, c, NUL,
    // d), which a plain C-string constructor would cut off.
    const AnsiString Literal = QuoteSqlString(AnsiString("a\rb\nc\0d", 7));
    EXPECT_EQ(Literal, "'a\rb\nc'||CHAR(0)||'d'");
}

// The literal, run through the query layer that takes ":name" for a
// parameter, comes back as the very value that went in.
class SqlQuotingRoundTrip : public StoreTest {};

TEST_F(SqlQuotingRoundTrip, QueryReadsBackTheValue) {
    // Colons are placed after quotes, at the start, and after line breaks, so a missed split would
    // show up as a parameter.
    const char* Values[] = {"", "O'Brien", "12:30", "ends:", ":a", "x ':b' y", "a'':c", "2024/07/01 08:15:00", "one\r\ntwo: three", "a\rb", "\n\n:x\r"};
    for (const char* Value : Values) {
        TQuery* Q = Dmod->CommonSql;
        Q->Close();
        Q->SQL()->Clear();
        Q->SQL()->Add("select " + QuoteSqlString(Value) + " as V");
        // A count of zero shows that no colon in the literal was taken for a ":name" parameter.
        EXPECT_EQ(Q->ParamCount(), 0) << Value;
        Q->Open();
        EXPECT_EQ(Q->FieldByName("V")->AsString(), AnsiString(Value)) << Value;
        Q->Close();
    }
}

TEST(SqlReplaceAll, ReplacesEveryOccurrenceCaseCounting) {
    EXPECT_EQ(ReplaceAll("aAaa", "a", "b"), AnsiString("bAbb"));
    // Matches are taken left to right without overlap, so "aaa" holds one "aa" and the last a
    // stays; an empty pattern leaves the input as it is.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "x"), AnsiString("xa"));
    EXPECT_EQ(ReplaceAll("abc", "", "x"), AnsiString("abc"));
    EXPECT_EQ(ReplaceAll("a'b", "'", "''"), AnsiString("a''b"));
}

namespace {

struct RoundCase {
    double Value;
    int Decimals;
    double Expected;
};

const RoundCase RoundCases[] = {
    {2.5, 0, 3.0},      {-2.5, 0, -3.0},   {1.25, 1, 1.3},      {1234.0, -2, 1200.0},
    {0.004, 2, 0.0},    {-0.004, 2, 0.0},  {1250.0, -2, 1300.0}, {-1250.0, -2, -1300.0},
    {2.4999, 0, 2.0},   {0.0, 3, 0.0},     {-1.005, 2, -1.0},
};

} // namespace

TEST(Rounding, RoundsHalvesAwayFromZero) {
    for (const RoundCase& Case : RoundCases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(Case.Value, Case.Decimals), Case.Expected)
            << Case.Value << " to " << Case.Decimals;
}

// Figures at the edge of a double's range or resolution keep their value
// rather than turning into infinity, NaN or the next whole number.
TEST(Rounding, ExtremeFiguresStayFinite) {
    // 1e300 times 1e10 would exceed the double range; 4503599627370497 is 2^52+1, a whole number
    // with no fraction bits; 0.49999999999999994 is the largest double below one half.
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

TEST(Rounding, ToleranceHelpers) {
    struct {
        double A, B, Tol;
        int Compare;
    } Cases[] = {
        {1.0, 1.05, 0.1, 0}, {1.0, 1.2, 0.1, -1}, {1.2, 1.0, 0.1, 1}, {1.0, 1.1, 0.1, -1}, {3.0, 3.0, 0.0, -1},
    };
    // 1.1 - 1.0 in doubles is slightly above 0.1, so it falls outside the tolerance. Zero
    // tolerance reports 3.0 against 3.0 as less, so equality needs the difference strictly below
    // the tolerance.
    for (const auto& C : Cases) {
        EXPECT_EQ(CompareWithTolerance(C.A, C.B, C.Tol), C.Compare) << C.A << " " << C.B << " " << C.Tol;
        EXPECT_EQ(EqualWithTolerance(C.A, C.B, C.Tol), C.Compare == 0);
    }
    // 0.00001 lies inside the 0.001 band around zero, while -0.01 lies outside it on the negative
    // side.
    EXPECT_TRUE(IsZeroWithTolerance(0.00001, 0.001));
    EXPECT_FALSE(IsZeroWithTolerance(-0.01, 0.001));
}
