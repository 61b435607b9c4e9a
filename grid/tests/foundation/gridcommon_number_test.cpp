/*
 * Checks the helpers that find, step and pad a number written inside text. They cover the bounds
 * of a scan, adding a step to a number while keeping its grouping, padding a result back to the
 * width and decimals of the text it replaced, and stepping the number under a caret. The fixture
 * resets the shared format settings after each test, because one test swaps the separators and the
 * others expect the defaults.
 */
#include "grid/foundation/GridCommonNumber.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace grid;

namespace {

class GridCommonNumber : public ::testing::Test {
protected:
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(GridCommonNumber, Scans) {
    // Positions are 1-based: the sign is at 3, the number runs from 4 to 10 and 'x' is at 11.
    // ScanNum stops on the first non-digit it meets: 5 forward, the sign at 3 backward, and 1 at
    // once on 'a'. ScanNumChars crosses separators too and stops just past the number, at 11 and
    // 2. A start outside the text comes back unchanged.
    const AnsiString Text = "ab-1,234.5x";
    EXPECT_EQ(ScanNum(Text, 4, 1), 5);
    EXPECT_EQ(ScanNum(Text, 4, -1), 3);
    EXPECT_EQ(ScanNum(Text, 1, 1), 1);
    EXPECT_EQ(ScanNumChars(Text, 4, 1), 11);
    EXPECT_EQ(ScanNumChars(Text, 10, -1), 2);
    EXPECT_EQ(ScanNumChars(Text, 0, -1), 0);
    EXPECT_EQ(ScanNumChars(Text, 12, 1), 12);
}

TEST_F(GridCommonNumber, IncrementKeepsGroupingWhenItIsValid) {
    // Text that is no valid number comes back unchanged, as with '12,34', whose last group has two
    // digits. Empty text counts as zero. Grouping stays only if the text already had it, and
    // trailing zeros are dropped, so '12.50' becomes '13.5'; PadDecimals can restore them
    // afterwards.
    const struct {
        const char* Text;
        double Step;
        const char* Result;
    } Cases[] = {
        {"1,999", 1, "2,000"}, {"999", 1, "1000"},    {"12.50", 1, "13.5"},
        {"", 0.5, "0.5"},      {"-1", -1, "-2"},      {"1,234,567", 1, "1,234,568"},
        {"-1,000", 1, "-999"}, {"12,34", 1, "12,34"}, {"1,2345", 1, "1,2345"},
        {"abc", 1, "abc"},     {"0.1", 0.2, "0.3"},   {"1,000.5", 0.5, "1,001"},
        // A step past the largest number leaves the number as it is.
        {"1.7e308", 1e308, "1.7e308"}, {"-1.7e308", -1e308, "-1.7e308"},
        // Whole numbers past fifteen digits keep every digit.
        {"1234567890123456789", 1, "1234567890123456790"},
        {"99999999999999999999", 1, "100000000000000000000"},
        {"-10000000000000000000", 1, "-9999999999999999999"},
        {"1,234,567,890,123,456,789", 1, "1,234,567,890,123,456,790"},
        {"-0", 1, "1"},        {"007", -8, "-1"},
        // A step that is no number, or a sum past the largest, changes nothing.
        {"10", std::nan(""), "10"}, {"10", HUGE_VAL, "10"}, {"1e308", 1e308, "1e308"},
        {"", std::nan(""), ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IncStrNum(C.Text, C.Step), C.Result) << C.Text;
}

TEST_F(GridCommonNumber, IncrementFollowsTheSettings) {
    FormatSettings().ThousandSeparator = '.';
    FormatSettings().DecimalSeparator = ',';
    // With the period grouping and the comma marking decimals, '1.999,5' reads as 1999.5, and the
    // grouping is kept in the result.
    EXPECT_EQ(IncStrNum("1.999,5", 1), "2.000,5");
}

TEST_F(GridCommonNumber, Padding) {
    // PadDecimals gives the new text as many decimals as the old one but never cuts any, so '8.5'
    // stays. PadNumber fills with zeros to the old width, counting a sign and group separators,
    // and keeps a longer result whole. '0000' is four wide, so -1 becomes '-001'.
    EXPECT_EQ(PadDecimals("12.50", IncStrNum("12.50", 1)), "13.50");
    EXPECT_EQ(PadDecimals("1.250", "2"), "2.000");
    EXPECT_EQ(PadDecimals("7", "8.5"), "8.5");
    EXPECT_EQ(PadNumber("0099", "100"), "0100");
    EXPECT_EQ(PadNumber("1,000", "999"), "0,999");
    EXPECT_EQ(PadNumber("09.50", "10.5"), "10.50");
    EXPECT_EQ(PadNumber("5", "12"), "12");
    // A sign stays in front of the padding.
    EXPECT_EQ(PadNumber("-0001", "-2"), "-0002");
    EXPECT_EQ(PadNumber("0000", "-1"), "-001");
    EXPECT_EQ(PadNumber("+0099", "+100"), "+0100");
    EXPECT_EQ(PadNumber("-1,000", "-999"), "-0,999");
}

TEST_F(GridCommonNumber, IncrementAtTheCaret) {
    const struct {
        const char* Text;
        int Caret;
        double Step;
        const char* NewText;
        int Start, Length;
    } Cases[] = {
        {"Qty 12.50 kg", 6, 1, "Qty 13.50 kg", 5, 5},
        {"1,999", 2, 1, "2,000", 1, 5},
        {"2024-05-10", 6, 1, "2024-6-10", 6, 1}, // not one number: the digits only
        {"x -5 y", 3, 1, "x -4 y", 3, 2},        // a sign in front belongs to it
        {"Room 7", 99, -1, "Room 6", 6, 1},      // caret held to the text
        {"no digits", 3, 1, "no digits", 0, 0},
        {"", 0, 1, "", 0, 0},
    };
    for (const auto& C : Cases) {
        AnsiString NewText;
        // Start and Length begin at -1, so the cases without digits show that both are set to 0.
        // Start is 1-based and, with Length, marks the changed number in the new text: '13.50' at
        // 5 with length 5.
        int Start = -1, Length = -1;
        IncStrAtPos(C.Text, C.Caret, C.Step, NewText, Start, Length);
        EXPECT_EQ(NewText, C.NewText) << C.Text;
        EXPECT_EQ(Start, C.Start) << C.Text;
        EXPECT_EQ(Length, C.Length) << C.Text;
    }
}

} // namespace
