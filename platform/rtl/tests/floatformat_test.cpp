/*
 * Checks conversions between numbers and text. It covers integer and floating reading in their
 * Try, Def and raising forms, FloatToStr and FloatToStrF layouts, FormatFloat patterns with
 * sections and exponents, the long double overloads, and the scaled Currency type. Separators and
 * currency layouts come from the shared format settings. Several tests change these, so the
 * fixture resets them after each test.
 */
#include "platform/rtl/FloatFormat.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

class FloatFormatTest : public ::testing::Test {
protected:
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(FloatFormatTest, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    // The most negative values have no positive counterpart, so these cases check that they still
    // print in full.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToStr(UINT64_MAX), "18446744073709551615");
}

TEST_F(FloatFormatTest, StrToIntAcceptsDecimalAndHexWithinRange) {
    struct Case {
        const char* Text;
        int Expected;
    };
    // Hex is written with $ or 0x and fills 32 bits, so $FFFFFFFF reads as -1. A sign may come
    // before the $, and leading zeros are allowed.
    const Case valid[] = {
        {"42", 42},
        {"  42", 42},
        {"-42", -42},
        {"+7", 7},
        {"$FF", 255},
        {"0x1f", 31},
        {"$FFFFFFFF", -1},
        {"-$10", -16},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"007", 7},
    };
    for (const Case& c : valid)
        EXPECT_EQ(StrToInt(c.Text), c.Expected) << c.Text;

    // Leading blanks are accepted but trailing ones and tabs are not. 2147483648 overflows, and
    // $100000000 needs more than 32 bits.
    for (const char* text : {"", " ", "42 ", "4 2", "2147483648", "-2147483649", "$", "0x", "1.0",
                             "abc", "$100000000", "--1", "\t1", "1e3"}) {
        int value = 0;
        EXPECT_FALSE(TryStrToInt(text, value)) << '"' << text << '"';
        EXPECT_EQ(StrToIntDef(text, -7), -7) << text;
    }
    try {
        StrToInt("12a");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12a' is not a valid integer value");
    }
}

TEST_F(FloatFormatTest, StrToInt64) {
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    // Sixty-four bits of hex wrap to -1 in the same way, and 9223372036854775808 is one past the
    // largest value.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", 3), 3);
}

TEST_F(FloatFormatTest, StrToFloat) {
    struct Case {
        const char* Text;
        double Expected;
    };
    // Blanks on either side are allowed here, unlike in StrToInt. 1e-400 underflows to 0 and is
    // accepted, while 1e400 overflows and is refused.
    const Case valid[] = {{"1.5", 1.5},  {" 1.5 ", 1.5}, {"-2", -2.0}, {"+.5", 0.5},
                          {"1e3", 1000}, {"1E-2", 0.01}, {"5.", 5.0},  {"0.1", 0.1},
                          {"1e-400", 0}, {"-0", 0}};
    for (const Case& c : valid)
        EXPECT_EQ(StrToFloat(c.Text), c.Expected) << c.Text;

    // INF, NAN, hex and a comma are all refused while the decimal separator is the default point.
    for (const char* text : {"", " ", "abc", "1,5", "1e", "1.2.3", "--1", "1e400", ".", "1 000",
                             "INF", "NAN", "0x10", "1e+"}) {
        double value = 0;
        EXPECT_FALSE(TryStrToFloat(text, value)) << '"' << text << '"';
        EXPECT_EQ(StrToFloatDef(text, -1.25), -1.25);
    }
    try {
        StrToFloat("1,5");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'1,5' is not a valid floating point value");
    }
    // After the separator is set to a comma, 1,5 reads as 1.5 and 1.5 is refused.
    FormatSettings().DecimalSeparator = ',';
    EXPECT_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
}

TEST_F(FloatFormatTest, FloatToStrGivesFifteenSignificantDigits) {
    struct Case {
        double Value;
        const char* Expected;
    };
    // At most fifteen significant digits are shown. 1e14 has fifteen and prints in full, while
    // 1e15 needs sixteen and switches to exponent form. 0.1 + 0.2 rounds to 0.3, 999999999999999.9
    // rounds up to 1E15, values below 0.0001 take exponent form, and negative zero prints as 0.
    const Case cases[] = {
        {75, "75"},
        {7.5, "7.5"},
        {0, "0"},
        {-0.0, "0"},
        {-12.25, "-12.25"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-10, "-1.5E-10"},
        {999999999999999.9, "1E15"},
        {1e308, "1E308"},
        {Nan, "NAN"},
        {Inf, "INF"},
        {-Inf, "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.Value), c.Expected) << c.Value;
}

TEST_F(FloatFormatTest, FloatToStrF) {
    struct Case {
        double Value;
        TFloatFormat Format;
        int Precision, Digits;
        const char* Expected;
    };
    // Precision caps the significant digits and Digits sets the decimals. 12.345 at precision 3
    // keeps 12.3 and pads to 12.30, and 2.5 with no decimals rounds half away to 3. A result that
    // rounds to zero loses its sign, and 1e20 exceeds the precision, so it prints as 1E20. For
    // ffExponent, Digits is the least exponent width.
    const Case cases[] = {
        {75 * 0.016666666666666667, ffFixed, 4, 2, "1.25"},
        {90 / 60.0, ffFixed, 9, 2, "1.50"},
        {50, ffFixed, 11, 2, "50.00"},
        {12.345, ffFixed, 3, 2, "12.30"}, // precision limits the digits, then zeros pad
        {2.5, ffFixed, 15, 0, "3"},
        {-0.004, ffFixed, 15, 2, "0.00"},
        {0.005, ffFixed, 15, 2, "0.01"},
        {0.0001, ffFixed, 15, 3, "0.000"},
        {1e20, ffFixed, 15, 2, "1E20"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-1234.5, ffNumber, 15, 0, "-1,235"},
        {999.5, ffNumber, 15, 0, "1,000"},
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {0.00012, ffExponent, 3, 0, "1.20E-4"},
        {0, ffExponent, 3, 1, "0.00E+0"},
        {0.00012, ffGeneral, 15, 0, "0.00012"},
        {1e-5, ffGeneral, 15, 2, "1E-05"},
        {1234.5, ffCurrency, 15, 2, "$1,234.50"},
        {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
        {-0.001, ffCurrency, 15, 2, "$0.00"},
        {Nan, ffFixed, 15, 2, "NAN"},
        {-Inf, ffCurrency, 15, 2, "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), c.Expected)
            << c.Value << " " << static_cast<int>(c.Format) << " " << c.Precision << " "
            << c.Digits;
}

TEST_F(FloatFormatTest, CurrencyLayouts) {
    // Entry n is the expected text under NegCurrFormat n, so the array follows the layout
    // numbering. Positive layouts 0 to 3 put the symbol before or after the number, with or
    // without a blank.
    const char* negative[] = {"($1.50)", "-$1.50",  "$-1.50",   "$1.50-",  "(1.50$)", "-1.50$",
                              "1.50-$",  "1.50$-",  "-1.50 $",  "-$ 1.50", "1.50 $-", "$ 1.50-",
                              "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
    for (int layout = 0; layout < 16; ++layout) {
        FormatSettings().NegCurrFormat = static_cast<char>(layout);
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2), negative[layout]) << layout;
    }
    const char* positive[] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
    for (int layout = 0; layout < 4; ++layout) {
        FormatSettings().CurrencyFormat = static_cast<char>(layout);
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2), positive[layout]) << layout;
    }
}

// A comma before the point turns on grouping, which also groups padded zeros, so 0,000 gives
// 0,005. E+ always shows the exponent sign and E- shows only a minus. The zeros after either sign
// set the least exponent width.
TEST_F(FloatFormatTest, FormatFloat) {
    struct Case {
        const char* Format;
        double Value;
        const char* Expected;
    };
    // Sections split at ; into positive, negative and zero. An empty negative section falls back
    // to the first section with a minus. A value that rounds to zero in the format, such as
    // -0.001, uses the zero section if there is one, and otherwise shows 0.00 without a sign.
    const Case cases[] = {
        {"0.00", 1234.5, "1234.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0", 999999, "999,999"},
        {"#,##0", 1000, "1,000"},
        {"0,000", 5, "0,005"},
        {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 1.005, "1.00"}, // the double lies below the half
        {"0.00", 0.1 + 0.2, "0.30"},
        {"0.0000000000", 0.1, "0.1000000000"},
        {"#", 0, ""},
        {"#.##", 0.5, ".5"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"0.0#", 2, "2.0"},
        {"000", 7, "007"},
        {"00", 1234, "1234"},
        {"000-0000", 1234567, "123-4567"},
        {"0.00", 1e-10, "0.00"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;;'zero'", -5, "-5.00"},
        {"0.00;(0.00)", 0, "0.00"},
        {"0.00", -0.001, "0.00"},
        {"0.00;(0.00)", -0.001, "0.00"},
        {"0.00;(0.00);Nil", -0.001, "Nil"},
        {"'$'#,##0.00", -1234.5, "-$1,234.50"},
        {"\"x;y\"0", 3, "x;y3"},
        {"0 'kg'", 12, "12 kg"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.0E+0", 1500, "1.5E+3"},
        {"0.0E-0", 1500, "1.5E3"},
        {"0.0E-00", 0.0015, "1.5E-03"},
        {"00.0E+00", 1234.5, "12.3E+02"},
        {"0.0e+00", 0.5, "5.0e-01"},
        {"0.00E+00", 0, "0.00E+00"},
        {"0.00E+00", -1234.5, "-1.23E+03"},
        {"Result: 0", 4, "Result: 4"},
        {"", 7.5, "7.5"},
        {"#,##0.00", 1e300, "1E300"},
        {"0.00", Nan, "NAN"},
        {"0.00", -Inf, "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Expected) << c.Format << " " << c.Value;
}

// The long double overloads reach past the range of a double. 1e400 and 2.5E-4000 read and print,
// 1e-5000 underflows to 0, and 1e5000 is refused.
TEST_F(FloatFormatTest, ExtendedNumbersAreReadAndFormattedPastADouble) {
    const struct {
        const char* Text;
        long double Expected;
    } valid[] = {{"1e400", 1e400L},
                 {"-1e-400", -1e-400L},
                 {" 2.5E-4000 ", 2.5e-4000L},
                 {"1e-5000", 0},
                 {"0.1", 0.1L}};
    for (const auto& c : valid) {
        long double value = -1;
        EXPECT_TRUE(TryStrToFloat(c.Text, value)) << c.Text;
        EXPECT_EQ(value, c.Expected) << c.Text;
    }
    for (const char* text : {"1e5000", "-1e5000", "1,5", "INF", ""}) {
        long double value = -1;
        EXPECT_FALSE(TryStrToFloat(text, value)) << '"' << text << '"';
    }

    const struct {
        const char* Format;
        long double Value;
        const char* Expected;
    } cases[] = {
        {"0.00", 1e400L, "1E400"},         {"", -1e400L, "-1E400"},
        {"0.00E+00", 1e400L, "1.00E+400"}, {"0.00E+00", 2.5e-4000L, "2.50E-4000"},
        {"0.00", 1e-400L, "0.00"},         {"#,##0.00", 1234.5L, "1,234.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.Format, c.Value), c.Expected) << c.Format << " " << c.Expected;
}

TEST_F(FloatFormatTest, FormatFloatFollowsTheSeparators) {
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    // The format always uses '.' and ','; the settings choose what is shown.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1.234,50");
    // FloatToStr follows the decimal separator too.
    EXPECT_EQ(FloatToStr(2.5), "2,5");
}

TEST_F(FloatFormatTest, CurrencyText) {
    // Currency holds its value scaled by 10000, so FromScaled(1) is 0.0001 and the int64 extremes
    // print exactly with four decimals. CurrToStr drops trailing zeros.
    EXPECT_EQ(CurrToStr(Currency(1.5)), "1.5");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(1)), "0.0001");
    EXPECT_EQ(CurrToStr(Currency(-20)), "-20");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(INT64_MAX)), "922337203685477.5807");
    EXPECT_EQ(CurrToStr(Currency::FromScaled(INT64_MIN)), "-922337203685477.5808");
    EXPECT_EQ(CurrToStrF(Currency(1234.5), ffCurrency, 2), "$1,234.50");
    EXPECT_EQ(CurrToStrF(Currency::FromScaled(5), ffFixed, 3), "0.001"); // 0.0005 rounds away
    EXPECT_EQ(FormatCurr("#,##0.00", Currency(-1234.5)), "-1,234.50");
    EXPECT_EQ(FormatCurr("0.0000", Currency::FromScaled(INT64_MAX)), "922337203685477.5807");
    EXPECT_EQ(FormatCurr("", Currency(2)), "2");
}

TEST_F(FloatFormatTest, FloatToCurr) {
    // 1.23456 rounds to four decimals, 1.2346, and is stored scaled as 12346.
    EXPECT_EQ(FloatToCurr(1.23456).Val, 12346);
    EXPECT_EQ(FloatToCurr(-922337203685477.0).Val, -9223372036854770000);
    // 1e15 lies above the largest Currency, about 9.22e14, so it is refused like NaN and infinity.
    // The message shows the value the way FloatToStr writes it.
    for (double bad : {1e15, -1e300, Nan, Inf}) {
        Currency result;
        EXPECT_FALSE(TryFloatToCurr(bad, result)) << bad;
        EXPECT_THROW(FloatToCurr(bad), EConvertError) << bad;
    }
    try {
        FloatToCurr(1e15);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'1E15' is not a valid currency value");
    }
}

} // namespace
