/*
 * Checks the display lookups and formatters of DisplayText: disposition names with their colours,
 * work order status names, phone layouts by preference, trimming of decimal zeros, and initials.
 * Each test feeds edge inputs, such as out-of-range numbers, texts of the wrong length, multibyte
 * characters, exponent or non-finite figures and empty names. It then expects either a fixed text
 * or an output left as it was.
 */
#include "datamodules/format/DisplayText.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayText, DispositionNamesAndColours) {
    struct Case {
        int DispNbr;
        const char* Name;
        TColor Colour;
    };
    const Case cases[] = {
        {0, "", clWhite},        {1, "Ready", clWhite}, {2, "On Time", clLime},
        {3, "Late", clRed},      {4, "Done", clAqua},   {5, "Scheduled", clFuchsia},
        {6, "Removed", clWhite},
    };
    for (const Case& c : cases) {
        AnsiString name = "before";
        TColor colour = clNone;
        DispositionName(c.DispNbr, name, true, colour);
        EXPECT_EQ(name, c.Name) << c.DispNbr;
        EXPECT_EQ(colour, c.Colour) << c.DispNbr;
    }
}

// With WantColour false only the name is written; an out-of-range number writes neither, so both
// keep their earlier values.
TEST(DisplayText, DispositionLeavesWhatItIsNotAskedFor) {
    AnsiString name = "before";
    TColor colour = clNone;
    DispositionName(3, name, false, colour);
    EXPECT_EQ(name, "Late");
    EXPECT_EQ(colour, clNone);
    for (int unknown : {7, -1}) {
        name = "before";
        DispositionName(unknown, name, true, colour);
        EXPECT_EQ(name, "before");
        EXPECT_EQ(colour, clNone);
    }
}

TEST(DisplayText, WorkOrderStatusNames) {
    const char* names[] = {"Pending",   "Engineering", "Purchasing",   "Ready",    "Released",
                           "Completed", "Shipped",     "Installation", "Invoiced", "Paid"};
    AnsiString text;
    for (int status = 0; status < 10; ++status) {
        WorkOrderStatusName(status, text);
        EXPECT_EQ(text, names[status]);
    }
    // Unlike DispositionName, an unknown status overwrites the output with "Bad Status" instead of
    // leaving it.
    for (int bad : {10, -1}) {
        WorkOrderStatusName(bad, text);
        EXPECT_EQ(text, "Bad Status");
    }
}

TEST(DisplayText, PhoneByPreference) {
    struct Case {
        int Preference;
        const char* Phone;
        const char* Expected;
    };
    // Preference 1 groups ten characters as 3-3-4, preference 3 as 2-4-4, and preference 2 copies
    // the text; other preferences write nothing. The multibyte cases hold a byte of 0x80 or above
    // and come back as typed.
    const Case cases[] = {
        {1, "5551234567", "(555) 123-4567"},
        {2, "5551234567", "5551234567"},
        {3, "0212345678", "(02) 1234 5678"},
        {0, "5551234567", "before"},
        {1, "555123", "555123"}, // not ten digits: shown as typed
        // Ten bytes, but eight characters: cut at byte places, a character
        // would be split in two.
        {1, "55\xE2\x82\xAC" "51234", "55\xE2\x82\xAC" "51234"},
        {3, "0\xC3\xA9" "1234567", "0\xC3\xA9" "1234567"},
        {3, "", ""},
        {4, "5551234567", "before"},
    };
    for (const Case& c : cases) {
        AnsiString text = "before";
        FormatPhoneByPreference(c.Preference, c.Phone, text);
        EXPECT_EQ(text, c.Expected) << c.Preference << " " << c.Phone;
    }
    // Texts of another length stay inside their bounds.
    for (const char* odd : {"", "555", "55512345678901"}) {
        AnsiString text;
        EXPECT_NO_THROW(FormatPhoneNorthAmerican(odd, text));
        EXPECT_NO_THROW(FormatPhoneAreaTwo(odd, text));
    }
}

TEST(DisplayText, TrimDecimalZeros) {
    struct Case {
        const char* Number;
        const char* Expected;
    };
    // Two decimals always stay: "12.0000" keeps "12.00". Trimming stops at the point plus three,
    // so "7." with no decimals is left alone, while a text with no point at all gains ".00", even
    // an empty one.
    const Case cases[] = {
        {"12.5000", "12.50"}, {"12.3450", "12.345"},  {"12.0000", "12.00"},
        {"12.5", "12.5"},     {"3.14159", "3.14159"}, {"12", "12.00"},
        {"7.", "7."},         {"0.1000", "0.10"},     {"", ".00"},
        {"0.0010", "0.001"},  {"1.100", "1.10"},      {"-4.2000", "-4.20"},
        {"100.00", "100.00"}, {"2.0501", "2.0501"},   {".", "."},
        {"1.2000000000000000000000000000000000000000", "1.20"},
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123456789.00"},
        // The exponent form of a figure too long for its fixed text has no
        // decimals to trim or to add, and neither has a figure that is no
        // finite number: each stays as written.
        {"1E15", "1E15"},         {"1.5E20", "1.5E20"},   {"-2.50E-10", "-2.50E-10"},
        {"INF", "INF"},           {"-INF", "-INF"},       {"NAN", "NAN"},
    };
    for (const Case& c : cases) {
        AnsiString text = c.Number;
        TrimDecimalZeros(text);
        EXPECT_EQ(text, c.Expected) << c.Number;
    }
}

TEST(DisplayText, Initials) {
    struct Case {
        const char* First;
        const char* Second;
        const char* Expected;
    };
    // Each initial is the first grapheme of its name, so an empty name leaves nothing before its
    // dot, as in "..".
    const Case cases[] = {
        {"John", "Smith", "J.S."},
        {"", "Smith", ".S."},
        {"John", "", "J.."},
        {"", "", ".."},
        {"\xC3\x89mile", "Zola", "\xC3\x89.Z."}, // an accented initial stays whole
        // An initial is the first character as a reader sees it, marks and all.
        {"E\xCC\x81mile", "Z\xCC\x8Cola", "E\xCC\x81.Z\xCC\x8C."},
        {"שָׁלוֹם", "كَتَبَ", "שָׁ.كَ."},
        {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xE1\x84\x80", "𐐀𐐨", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8.𐐀."},
        {"👩🏽‍💻x", "🇬🇷y", "👩🏽‍💻.🇬🇷."},
        {"Ａｌｉ", "ΆΒ", "Ａ.Ά."},
    };
    for (const Case& c : cases) {
        AnsiString text;
        MakeInitials(c.First, c.Second, text);
        EXPECT_EQ(text, c.Expected);
    }
}

} // namespace
