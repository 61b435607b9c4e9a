/*
 * Calls the formstore text routines directly and compares each result with a fixed text or number,
 * mostly as tables of named cases walked by one loop. The tables cover removing and padding
 * blanks, words and delimited fields, quoting, number bases, Roman numerals, locale-aware case and
 * comparison, command-line switches, and conversion between UTF-8 and code page 437. Padding,
 * grouping and proper case count visible characters, not bytes. GetCmdLineArg without a parameter
 * list reads a process-wide command line that SetCommandLine replaces, so each test that sets it
 * puts back a short or saved one before it ends.
 */
#include "formstore/StrUtil.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "platform/gui/Forms.h"
#include <climits>
#include <cstdint>

using namespace formstore;

namespace {

// A named call with its expected text. The call is wrapped in a function so that it runs inside
// the loop, where a mismatch is reported under its Name.
struct TextCase {
    const char* Name;
    std::function<AnsiString()> Run;
    AnsiString Expected;
};

// Delimiter sets shared by the tables below.
const TCharSet Space{' '};
const TCharSet Comma{','};

// The CenterStr rows fit a left padding of width/2 minus length/2 in integer division, with the
// rest placed after: "ab" in 7 gets 3-1 = 2 spaces before and 3 after, and "a" in 4 gets 2-0 = 2
// before and 1 after. A text as wide as the width or wider is returned unchanged.
TEST(StrUtil, TextRoutinesGiveTheDocumentedResults) {
    // Numb2USA counts every character, sign and point included, and puts a comma before each full
    // group of three counted from the right. "1234.56" splits as 1|234|.56, giving "1,234,.56". A
    // multi-byte character, or a letter followed by a combining accent, counts as one.
    const TextCase cases[] = {
        {"DelSpace1 collapses runs", [] { return DelSpace1("a   b  "); }, "a b "},
        {"DelRSpace trims both ends", [] { return DelRSpace("  a b  "); }, "a b"},
        {"DelBSpace keeps a leading tab", [] { return DelBSpace("  \t a"); }, "\t a"},
        {"DelESpace trims the end only", [] { return DelESpace(" a  "); }, " a"},
        {"DelBSpace of blanks only", [] { return DelBSpace("   "); }, ""},
        {"DelSpace removes every space", [] { return DelSpace(" a b c "); }, "abc"},
        {"DelChars removes the character", [] { return DelChars("a-b--c", '-'); }, "abc"},
        {"Tab2Space widens a tab", [] { return Tab2Space("a\tb", 3); }, "a   b"},
        {"Tab2Space 0 removes tabs", [] { return Tab2Space("a\tb\t", 0); }, "ab"},
        {"MakeStr repeats", [] { return MakeStr('x', 3); }, "xxx"},
        {"MakeStr of a negative count", [] { return MS('x', -2); }, ""},
        {"AddChar pads left", [] { return AddChar('0', "42", 5); }, "00042"},
        {"AddChar never truncates", [] { return AddChar('0', "42", 1); }, "42"},
        {"AddCharR pads right", [] { return AddCharR('.', "ab", 4); }, "ab.."},
        {"LeftStr justifies left", [] { return LeftStr("ab", 4); }, "ab  "},
        {"RightStr justifies right", [] { return RightStr("ab", 4); }, "  ab"},
        {"CenterStr puts the odd space after", [] { return CenterStr("ab", 7); }, "  ab   "},
        {"CenterStr of one character in 4", [] { return CenterStr("a", 4); }, "  a "},
        {"CenterStr leaves a long text", [] { return CenterStr("abcdef", 3); }, "abcdef"},
        {"Copy2Symb without the symbol", [] { return Copy2Symb("abc", ','); }, "abc"},
        {"Copy2Space stops at the space", [] { return Copy2Space("ab cd"); }, "ab"},
        {"AnsiProperCase", [] { return AnsiProperCase("hELLO wORLD", Space); }, "Hello World"},
        {"AnsiProperCase over delimiter runs",
         [] { return AnsiProperCase("--ab-cD--", TCharSet{'-'}); }, "--Ab-Cd--"},
        {"AnsiProperCase of a UTF-8 word",
         [] { return AnsiProperCase("\xC3\xA9T\xC3\x89 x", Space); }, "\xC3\x89t\xC3\xA9 X"},
        {"ExtractDelimited keeps empty fields", [] { return ExtractDelimited(2, "a,,b", Comma); },
         ""},
        {"ExtractDelimited third field", [] { return ExtractDelimited(3, "a,,b", Comma); }, "b"},
        {"ExtractDelimited past the end", [] { return ExtractDelimited(4, "a,,b", Comma); }, ""},
        {"ExtractDelimited field 0", [] { return ExtractDelimited(0, "a,,b", Comma); }, ""},
        {"QuotedString doubles quotes", [] { return QuotedString("it's", '\''); }, "'it''s'"},
        {"ExtractQuotedString undoes it", [] { return ExtractQuotedString("'it''s' x", '\''); },
         "it's"},
        {"ExtractQuotedString of plain text", [] { return ExtractQuotedString("plain", '"'); },
         "plain"},
        {"Numb2USA groups digits", [] { return Numb2USA("1234567"); }, "1,234,567"},
        {"Numb2USA of three digits", [] { return Numb2USA("123"); }, "123"},
        {"Numb2USA counts the sign as a character", [] { return Numb2USA("-123"); }, "-,123"},
        {"Numb2USA counts the point too", [] { return Numb2USA("1234.56"); }, "1,234,.56"},
        {"Numb2USA of four characters", [] { return Numb2USA("-1234"); }, "-1,234"},
        {"Numb2USA of empty text", [] { return Numb2USA(""); }, ""},
        {"Numb2USA keeps a 2-byte character whole", [] { return Numb2USA("\xC3\xA9" "1234"); },
         "\xC3\xA9" "1,234"},
        {"Numb2USA keeps a 3-byte character whole", [] { return Numb2USA("\xE2\x82\xAC" "1234"); },
         "\xE2\x82\xAC" "1,234"},
        {"Numb2USA counts 3-byte digits as characters",
         [] { return Numb2USA("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94"); },
         "\xEF\xBC\x91,\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94"},
        {"Numb2USA keeps a 4-byte character whole", [] { return Numb2USA("12\xF0\x9F\x98\x80" "34"); },
         "12,\xF0\x9F\x98\x80" "34"},
        {"Numb2USA keeps a letter with its accent whole",
         [] { return Numb2USA("e\xCC\x81" "e\xCC\x81" "e\xCC\x81" "e\xCC\x81"); },
         "e\xCC\x81" ",e\xCC\x81" "e\xCC\x81" "e\xCC\x81"},
        {"Dec2Hex pads", [] { return Dec2Hex(255, 4); }, "00FF"},
        {"D2H of a negative value", [] { return D2H(-1, 2); }, "FFFFFFFF"},
        {"Dec2Numb base 16 width 4", [] { return Dec2Numb(255, 4, 16); }, "00FF"},
        {"Dec2Numb of 0", [] { return Dec2Numb(0, 0, 2); }, "0"},
        {"Dec2Numb base 36", [] { return Dec2Numb(35, 1, 36); }, "Z"},
        {"Dec2Numb of the largest value", [] { return Dec2Numb(0xFFFFFFFFu, 0, 2); },
         AnsiString(32, '1')},
        {"IntToRoman 1994", [] { return IntToRoman(1994); }, "MCMXCIV"},
        {"IntToRoman 4", [] { return IntToRoman(4); }, "IV"},
        {"IntToRoman 3888", [] { return IntToRoman(3888); }, "MMMDCCCLXXXVIII"},
        {"IntToRoman 0", [] { return IntToRoman(0); }, ""},
        {"IntToRoman negative", [] { return IntToRoman(-5); }, ""},
        {"IntToBin groups of 4", [] { return IntToBin(5, 8, 4); }, " 0000 0101"},
        {"IntToBin groups of 3", [] { return IntToBin(5, 4, 3); }, "0 101"},
        {"IntToBin caps at 32 digits", [] { return IntToBin(-1, 40, 16); },
         " " + AnsiString(16, '1') + " " + AnsiString(16, '1')},
    };
    // Every row runs even after one fails, so a single run reports all mismatches.
    for (const auto& c : cases)
        EXPECT_EQ(c.Run(), c.Expected) << c.Name;
}

// Hex2Dec takes an optional leading $ and gives 0 for text that is not hex. Numb2Dec does not
// check digits against the base, so "2" in base 2 is 2. RomanToInt ignores case, negates after a
// leading minus, gives 0 on any other character, and subtracts a numeral that stands before a
// greater one, so "IM" is 1000-1 = 999.
TEST(StrUtil, NumberRoutinesReadTheirTexts) {
    const struct {
        const char* Name;
        std::function<int()> Run;
        int Expected;
    } cases[] = {
        {"Hex2Dec without $", [] { return Hex2Dec("ff"); }, 255},
        {"H2D with $", [] { return H2D("$10"); }, 16},
        {"Hex2Dec of no number", [] { return Hex2Dec("xyz"); }, 0},
        {"Hex2Dec of empty text", [] { return Hex2Dec(""); }, 0},
        {"Numb2Dec base 16", [] { return Numb2Dec("ff", 16); }, 255},
        {"Numb2Dec base 2", [] { return Numb2Dec("1010", 2); }, 10},
        {"Numb2Dec does not validate", [] { return Numb2Dec("2", 2); }, 2},
        {"RomanToInt MCMXCIV", [] { return RomanToInt("MCMXCIV"); }, 1994},
        {"RomanToInt negative lower case", [] { return RomanToInt("-xiv"); }, -14},
        {"RomanToInt stray character", [] { return RomanToInt("XIIZ"); }, 0},
        {"RomanToInt any smaller-before-greater", [] { return RomanToInt("IM"); }, 999},
        {"RomanToInt of empty text", [] { return RomanToInt(""); }, 0},
        {"NPos third a of banana", [] { return NPos("a", "banana", 3); }, 6},
        {"NPos fourth a of banana", [] { return NPos("a", "banana", 4); }, 0},
        {"NPos overlapping occurrences", [] { return NPos("aa", "aaa", 2); }, 2},
        {"NPos for n = 0", [] { return NPos("a", "banana", 0); }, 0},
        {"CompStr orders", [] { return CompStr("a", "b"); }, -1},
        {"CompStr is case-sensitive", [] { return CompStr("a", "A") != 0; }, 1},
        {"CompText ignores case", [] { return CompText("abc", "ABC"); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Run(), c.Expected) << c.Name;
}

// Letter case in every alphabet Unicode gives cases, where the first
// character of a word takes the case that begins a word.
TEST(StrUtil, ProperCaseAndCaseBlindComparisonInEveryCasedAlphabet) {
    // "ǄUNGLA" becomes "ǅungla": the first letter takes its title-case form, which for this
    // digraph differs from both its upper and lower case.
    const struct {
        const char *Text, *Expected;
    } Proper[] = {
        {"άλφα ωμέγα", "Άλφα Ωμέγα"},
        {"աՐԱՄ", "Արամ"},
        {"ａＢＣ", "Ａｂｃ"},
        {"𐐨ESERET", "𐐀eseret"},
        {"ᲐᲜᲐ ანა", "ანა ანა"}, // Georgian begins a word in its small letters
        {"ǄUNGLA ǆ", "ǅungla ǅ"},
        {"ᎠᎡ ꭰꭱ", "Ꭰꭱ Ꭰꭱ"},
        {"e\xCC\x81" "COLE", "E\xCC\x81" "cole"},
        {"ıSTANBUL", "Istanbul"},
        {"ΟΔΟΣ ΑΘΗΝΑΣ", "Οδος Αθηνας"}, // a sigma that ends a word is final
    };
    for (const auto& C : Proper)
        EXPECT_EQ(AnsiProperCase(C.Text, Space), C.Expected) << C.Text;

    // Pairs that differ only in case: CompText must call them equal and CompStr must not, across
    // the same alphabets as the proper-case table.
    const struct {
        const char *A, *B;
    } Same[] = {{"ΆΛΦΑ", "άλφα"}, {"ԱԲ", "աբ"}, {"ＡＢ", "ａｂ"}, {"𐐀X", "𐐨x"},
                {"ᲐᲜᲐ", "ანა"},  {"ᎠᎡ", "ꭰꭱ"}, {"STRAẞE", "straße"}};
    for (const auto& C : Same) {
        EXPECT_EQ(CompText(C.A, C.B), 0) << C.A << " " << C.B;
        EXPECT_NE(CompStr(C.A, C.B), 0) << C.A << " " << C.B;
    }
    // CompText gives -1 and 1 in the two orders, so the case-blind comparison still orders letters
    // rather than only reporting equality.
    EXPECT_EQ(CompText("άλφα", "ΒΉΤΑ"), -1);
    EXPECT_EQ(CompText("ΒΉΤΑ", "άλφα"), 1);
}

// Padding to a width counts the characters a reader sees, whatever their
// bytes: a column of names in Greek, Armenian, Hebrew, four-byte letters or
// with accents written apart lines up with one in plain ASCII.
TEST(StrUtil, PaddingCountsCharactersOfEveryScript) {
    // Every text has three visible characters whatever its byte length, so padding to 5 adds
    // exactly two. CenterStr to 6 puts 6/2 - 3/2 = 2 spaces before and 1 after.
    const struct {
        const char* Text;
        int Characters;
    } Texts[] = {
        {"abc", 3},         {"Άλφ", 3},       {"Աբգ", 3},         {"Ⴀⴁა", 3},
        {"Ꭰꭱꭲ", 3},        {"ＡＢＣ", 3},     {"𐐀𐐨𝐀", 3},       {"ce\u0301e", 3},
        {"שָׁלוֹ", 3},      {"مرح", 3},
    };
    for (const auto& T : Texts) {
        SCOPED_TRACE(T.Text);
        const AnsiString Text = T.Text;
        EXPECT_EQ(LeftStr(Text, 5), Text + "  ");
        EXPECT_EQ(RightStr(Text, 5), "  " + Text);
        EXPECT_EQ(AddChar('.', Text, 4), "." + Text);
        EXPECT_EQ(AddCharR('.', Text, 4), Text + ".");
        EXPECT_EQ(CenterStr(Text, 6), "  " + Text + " ");
        // A width equal to the character count leaves the text as it is.
        EXPECT_EQ(LeftStr(Text, T.Characters), Text);
    }
}

// Every value from 1 to 3999 must survive IntToRoman followed by RomanToInt; ASSERT stops at the
// first mismatch instead of reporting thousands.
TEST(StrUtil, RomanNumeralsRoundTrip) {
    for (int Value = 1; Value <= 3999; ++Value)
        ASSERT_EQ(RomanToInt(IntToRoman(Value)), Value) << IntToRoman(Value);
}

// Base 0 or 1 and a group size of 0 raise EConvertError. The message of the base-1 error must
// contain the digit 1.
TEST(StrUtil, BaseConversionsRefuseImpossibleBasesAndGroups) {
    EXPECT_THROW(Dec2Numb(10, 0, 1), EConvertError);
    EXPECT_THROW(Dec2Numb(10, 0, 0), EConvertError);
    EXPECT_THROW(Numb2Dec("10", 1), EConvertError);
    EXPECT_THROW(IntToBin(5, 8, 0), EConvertError);
    try {
        Dec2Numb(10, 0, 1);
    } catch (const EConvertError& e) {
        EXPECT_NE(e.Message.find('1'), AnsiString::npos) << e.Message;
    }
}

// IsEmptyStr is true when every character is in the set, so the empty text counts as empty for any
// set. IsWordPresent needs a whole word between delimiters, compared case-sensitively.
TEST(StrUtil, EmptyAndWordTests) {
    EXPECT_TRUE(IsEmptyStr("", Space));
    EXPECT_TRUE(IsEmptyStr(" \t ", TCharSet{' ', '\t'}));
    EXPECT_FALSE(IsEmptyStr(" x ", Space));

    EXPECT_TRUE(IsWordPresent("b", "a,,b,", Comma));
    EXPECT_FALSE(IsWordPresent("B", "a,,b,", Comma));
    // "a" is only part of the word "ab", so it is not present.
    EXPECT_FALSE(IsWordPresent("a", "ab,c", Comma));
}

// Words skip runs of delimiters, so in ",,a,,b," word 1 is "a" at position 3 and word 2 is "b" at
// 6, counted from 1. A missing word, or N of 0 or below, gives an empty text and sets the position
// to 0.
TEST(StrUtil, ExtractWordPosReportsWhereTheWordStarts) {
    const struct {
        int N;
        AnsiString Word;
        int Pos;
    } cases[] = {{1, "a", 3}, {2, "b", 6}, {3, "", 0}, {0, "", 0}, {-1, "", 0}};
    for (const auto& c : cases) {
        // Pos starts at -99, so each row proves that the call writes it.
        int Pos = -99;
        EXPECT_EQ(ExtractWordPos(c.N, ",,a,,b,", Comma, Pos), c.Word) << c.N;
        EXPECT_EQ(Pos, c.Pos) << c.N;
    }
}

// Copy2SpaceDel returns the text up to the first space and removes it from the argument, together
// with the run of spaces after it. Copy2SymbDel removes only what it returns, so the comma stays
// at the front of the rest. When there is no symbol, the whole text is returned and the argument
// is left empty.
TEST(StrUtil, CopyToSymbolAndDeleteLeavesTheRest) {
    AnsiString Text = "first   second";
    EXPECT_EQ(Copy2SpaceDel(Text), "first");
    EXPECT_EQ(Text, "second");

    Text = "a,b";
    EXPECT_EQ(Copy2SymbDel(Text, ','), "a");
    EXPECT_EQ(Text, ",b");

    Text = "alone";
    EXPECT_EQ(Copy2SymbDel(Text, ','), "alone");
    EXPECT_EQ(Text, "");
}

// ExtractSubstr reads from Pos up to the next delimiter and moves Pos past that delimiter. In
// "a,b" it returns "a" with Pos 3, then "b" with Pos 4, one past the end; further calls there
// return an empty text and leave Pos at 4.
TEST(StrUtil, ExtractSubstrWalksFieldByField) {
    int Pos = 1;
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "a");
    EXPECT_EQ(Pos, 3);
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "b");
    EXPECT_EQ(Pos, 4);
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "");
    EXPECT_EQ(Pos, 4);

    Pos = -3; // read from the start rather than before the text
    EXPECT_EQ(ExtractSubstr("x,y", Pos, Comma), "x");
    EXPECT_EQ(Pos, 3);
}

// GetCmdLineArg looks for a parameter made of one character from the set followed by the switch
// name, compared without regard to case, and returns the parameter after it. With an empty set,
// any first character is taken as the switch character, even one written as several bytes.
TEST(StrUtil, GetCmdLineArgFindsTheParameterAfterTheSwitch) {
    const TCharSet Switches{'/', '-'};
    const struct {
        const char* Name;
        AnsiString Switch;
        TCharSet Chars;
        std::vector<AnsiString> Params;
        AnsiString Expected;
    } cases[] = {
        {"switch ignores case", "log", Switches, {"/LOG", "x.txt"}, "x.txt"},
        {"switch as the last parameter", "log", Switches, {"a", "/log"}, ""},
        {"other switch character", "log", Switches, {"-Log", "y", "z"}, "y"},
        {"a lone switch character is no candidate", "", Switches, {"/", "x"}, ""},
        {"no switch chars: every parameter", "og", TCharSet{}, {"log", "v"}, "v"},
        {"a first character of several bytes", "log", TCharSet{}, {"\xE2\x80\x93" "LOG", "v"}, "v"},
        {"absent switch", "log", Switches, {"/debug", "x"}, ""},
    };
    // This form takes the parameter list as an argument, so these rows leave the program's command
    // line alone.
    for (const auto& c : cases)
        EXPECT_EQ(GetCmdLineArg(c.Switch, c.Chars, c.Params), c.Expected) << c.Name;
}

} // namespace

namespace {

// Expected bytes from Python's str.encode('cp437', errors='replace') and
// bytes.decode('cp437').
TEST(StrUtilOem, CodePage437AgreesWithPython) {
    // Each row pairs UTF-8 text with its code page 437 bytes; a character the page lacks becomes a
    // question mark.
    const struct {
        const char* Utf8;
        const char* Oem;
    } cases[] = {
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "\x47\x72\x81\xE1\x65"},
        {"caf\xc3\xa9 \xc2\xbd \xe2\x82\xac", "\x63\x61\x66\x82\x20\xAB\x20\x3F"},
        {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 \xcf\x80\xe2\x89\x88", "\xC9\xCD\xBB\x20\xE3\xF7"},
        {"\xce\xa9\xc3\xa9\xe4\xb8\xad", "\xEA\x82\x3F"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToOem(c.Utf8), AnsiString(c.Oem)) << c.Utf8;
        // A row whose OEM text holds a question mark has lost a character, so converting back
        // cannot give the UTF-8 input and is not checked.
        if (std::strchr(c.Oem, '?') == nullptr)
            EXPECT_EQ(OemToAnsiStr(c.Oem), AnsiString(c.Utf8)) << c.Utf8;
    }
    // Bytes that start no UTF-8 character, and a cut-off sequence.
    EXPECT_EQ(StrToOem("a\xff"
                       "b\x80"
                       "c\xc3"),
              "a?b?c?");

    // The sixteen bytes from 0x80 to 0x8F must decode to these sixteen UTF-8 characters, in order.
    AnsiString High;
    for (int Byte = 0x80; Byte <= 0x8F; ++Byte)
        High += static_cast<char>(Byte);
    EXPECT_EQ(OemToAnsiStr(High),
              "\xc3\x87\xc3\xbc\xc3\xa9\xc3\xa2\xc3\xa4\xc3\xa0\xc3\xa5\xc3\xa7"
              "\xc3\xaa\xc3\xab\xc3\xa8\xc3\xaf\xc3\xae\xc3\xac\xc3\x84\xc3\x85");
    // Every byte has its character, so each comes back.
    AnsiString All;
    // Bytes 1 to 255 must all survive decoding to UTF-8 and encoding back; the later OEM test also
    // includes byte 0.
    for (int Byte = 1; Byte <= 0xFF; ++Byte)
        All += static_cast<char>(Byte);
    EXPECT_EQ(StrToOem(OemToAnsiStr(All)), All);
}

} // namespace

// The small text routines: removing and padding, words and fields, quoting,
// number bases, Roman numerals and command-line switches.




using namespace formstore;

namespace {

// A named call with its expected text, used by the padding table and the number-base table below.
struct CallCase {
    const char* Name;
    std::function<AnsiString()> Call;
    AnsiString Expected;
};

} // namespace

// Tab2Space replaces each tab with that many spaces rather than moving to a tab stop, so two tabs
// at width 2 give four spaces and width 255 gives a run of 255. The padding routines never shorten
// a text, whatever the width, a negative one included.
TEST(StrUtil, RemovingPaddingAndCentring) {
    const CallCase Cases[] = {
        {"DelSpace1", [] { return DelSpace1("a   b  "); }, "a b "},
        {"DelSpace1 leading", [] { return DelSpace1("   a"); }, " a"},
        {"DelRSpace", [] { return DelRSpace("  a b  "); }, "a b"},
        {"DelBSpace tab", [] { return DelBSpace("\t a"); }, "\t a"},
        {"DelBSpace", [] { return DelBSpace("  a "); }, "a "},
        {"DelESpace", [] { return DelESpace(" a  "); }, " a"},
        {"DelESpace tab", [] { return DelESpace("a\t"); }, "a\t"},
        {"DelSpace", [] { return DelSpace(" a b c "); }, "abc"},
        {"DelChars", [] { return DelChars("banana", 'a'); }, "bnn"},
        {"DelChars all", [] { return DelChars("aaa", 'a'); }, ""},
        {"Tab2Space 3", [] { return Tab2Space("a\tb", 3); }, "a   b"},
        {"Tab2Space 0", [] { return Tab2Space("a\tb", 0); }, "ab"},
        {"Tab2Space two", [] { return Tab2Space("\t\t", 1); }, "  "},
        {"MakeStr", [] { return MakeStr('x', 3); }, "xxx"},
        {"MakeStr 0", [] { return MakeStr('x', 0); }, ""},
        {"MakeStr negative", [] { return MakeStr('x', -2); }, ""},
        {"MS", [] { return MS('-', 2); }, "--"},
        {"AddChar", [] { return AddChar('0', "42", 5); }, "00042"},
        {"AddChar short", [] { return AddChar('0', "42", 1); }, "42"},
        {"AddCharR", [] { return AddCharR('.', "42", 4); }, "42.."},
        {"LeftStr", [] { return LeftStr("ab", 4); }, "ab  "},
        {"LeftStr never cuts", [] { return LeftStr("abcdef", 3); }, "abcdef"},
        {"RightStr", [] { return RightStr("ab", 4); }, "  ab"},
        {"CenterStr", [] { return CenterStr("ab", 7); }, "  ab   "},
        {"CenterStr one in four", [] { return CenterStr("a", 4); }, "  a "},
        {"CenterStr long", [] { return CenterStr("abcd", 3); }, "abcd"},
        {"CenterStr empty", [] { return CenterStr("", 3); }, " " "  "},
        {"DelChars, other data", [] { return DelChars("a-b--c-", '-'); }, "abc"},
        {"DelBSpace keeps a tab", [] { return DelBSpace("  \ta "); }, "\ta "},
        {"DelRSpace all spaces", [] { return DelRSpace("   "); }, ""},
        {"Tab2Space 0, other data", [] { return Tab2Space("a\tb\t", 0); }, "ab"},
        {"Tab2Space adjacent tabs", [] { return Tab2Space("\t\t", 2); }, "    "},
        {"AddChar negative width", [] { return AddChar('0', "42", -3); }, "42"},
        {"LeftStr never truncates", [] { return LeftStr("abcdef", 2); }, "abcdef"},
        {"CenterStr 3 in 4", [] { return CenterStr("abc", 4); }, " abc"},
        {"CenterStr not shorter", [] { return CenterStr("abcd", 4); }, "abcd"},
        {"CenterStr empty, other data", [] { return CenterStr("", 3); }, "   "},
        {"Tab2Space wide", [] { return Tab2Space("\t", 255); }, AnsiString(255, ' ')},
    };
    for (const CallCase& C : Cases)
        EXPECT_EQ(C.Call(), C.Expected) << C.Name;
    // IsEmptyStr treats only the characters in the given set as blank, so a tab counts only when
    // the set includes it.
    EXPECT_TRUE(IsEmptyStr("", TCharSet{' '}));
    EXPECT_TRUE(IsEmptyStr(" \t ", TCharSet{' ', '\t'}));
    EXPECT_FALSE(IsEmptyStr(" a ", TCharSet{' '}));
}

// NPos gives the 1-based position of the Nth occurrence and lets occurrences overlap: "aa" occurs
// in "aaa" at 1 and at 2, so the second is at 2. An N of 0 or below, or too few occurrences, gives
// 0.
TEST(StrUtil, SearchingAndCutting) {
    struct {
        const char* Sub;
        const char* Text;
        int N, Expected;
    } NPosCases[] = {{"a", "banana", 3, 6}, {"a", "banana", 4, 0}, {"aa", "aaa", 2, 2},
                     {"a", "banana", 0, 0}, {"a", "banana", -1, 0}, {"an", "banana", 2, 4},
                     {"x", "banana", 1, 0}};
    for (const auto& C : NPosCases)
        EXPECT_EQ(NPos(C.Sub, C.Text, C.N), C.Expected) << C.Sub << " in " << C.Text << " #" << C.N;

    EXPECT_EQ(Copy2Symb("a,b", ','), "a");
    EXPECT_EQ(Copy2Symb("ab", ','), "ab");
    EXPECT_EQ(Copy2Space("first second"), "first");
    // The argument is changed in place, so S is reset before each call.
    AnsiString S = "first   second";
    EXPECT_EQ(Copy2SpaceDel(S), "first");
    EXPECT_EQ(S, "second");
    S = "a,b";
    EXPECT_EQ(Copy2SymbDel(S, ','), "a");
    EXPECT_EQ(S, ",b");
    S = "ab";
    EXPECT_EQ(Copy2SymbDel(S, ','), "ab");
    EXPECT_EQ(S, "");
    S = "a, b";
    EXPECT_EQ(Copy2SymbDel(S, ','), "a");
    EXPECT_EQ(S, ", b");
    S = "";
    EXPECT_EQ(Copy2SpaceDel(S), "");
    EXPECT_EQ(S, "");
}

// AnsiProperCase raises the first character after every delimiter and lowers the rest; leading
// delimiters are kept as they are.
TEST(StrUtil, WordsAndFields) {
    const TCharSet Space{' '}, Comma{','};
    EXPECT_EQ(AnsiProperCase("hELLO wORLD", Space), "Hello World");
    EXPECT_EQ(AnsiProperCase("  a-b c", TCharSet{' ', '-'}), "  A-B C");
    EXPECT_EQ(AnsiProperCase("", Space), "");

    // Pos starts at -1 and is overwritten by every call, whether the word is found or not.
    int Pos = -1;
    EXPECT_EQ(ExtractWordPos(2, ",,a,,bc,", Comma, Pos), "bc");
    EXPECT_EQ(Pos, 6);
    EXPECT_EQ(ExtractWordPos(3, ",,a,,bc,", Comma, Pos), "");
    EXPECT_EQ(Pos, 0);

    // Unlike the word routines, ExtractDelimited counts every delimiter, so two commas in a row
    // enclose an empty field: ",a" has an empty field 1 and "a" as field 2.
    struct {
        int N;
        const char* Text;
        const char* Expected;
    } Fields[] = {{1, "a,,b", "a"}, {2, "a,,b", ""}, {3, "a,,b", "b"}, {4, "a,,b", ""},
                  {0, "a,,b", ""},  {-1, "a", ""},  {1, ",a", ""},    {2, ",a", "a"},
                  {2, "ab,cd,ef", "cd"}};
    for (const auto& F : Fields)
        EXPECT_EQ(ExtractDelimited(F.N, F.Text, Comma), F.Expected) << F.N << " of " << F.Text;

    Pos = 1;
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "a");
    EXPECT_EQ(Pos, 3);
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "b");
    EXPECT_EQ(Pos, 4);
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "");
    EXPECT_EQ(Pos, 4);
    // Starting at a delimiter gives an empty field and moves Pos just past it, to 2.
    Pos = 1;
    EXPECT_EQ(ExtractSubstr(",x", Pos, Comma), "");
    EXPECT_EQ(Pos, 2);

    EXPECT_TRUE(IsWordPresent("b", "a b c", Space));
    EXPECT_FALSE(IsWordPresent("B", "a b c", Space));
    EXPECT_FALSE(IsWordPresent("a b", "a b c", Space));
    EXPECT_FALSE(IsWordPresent("ab", "abc", Space));
    // Words found by position, delimited fields and substrings at their edges.
    {
        EXPECT_EQ(AnsiProperCase("hELLO wORLD", TCharSet{' '}), "Hello World");
        // Several delimiter characters can be given, and each one starts a new word.
        EXPECT_EQ(AnsiProperCase("o'neil-SMITH", TCharSet{'\'', '-'}), "O'Neil-Smith");

        // Positions are 1-based: in "  ab  cd" word 1 starts at 3 and word 2 at 7. A text made
        // only of delimiters has no word 1.
        struct { int N; AnsiString Text, Want; int Pos; } WCases[] = {
            {1, "  ab  cd", "ab", 3}, {2, "  ab  cd", "cd", 7},
            {3, "  ab  cd", "", 0}, {0, "ab", "", 0}, {1, "   ", "", 0},
        };
        for (const auto& C : WCases) {
            int Pos = -7;
            EXPECT_EQ(ExtractWordPos(C.N, C.Text, TCharSet{' '}, Pos), C.Want) << C.N << C.Text;
            EXPECT_EQ(Pos, C.Pos) << C.N << C.Text;
        }

        const std::vector<std::pair<int, AnsiString>> Fields = {
            {0, ""}, {-1, ""}, {1, "a"}, {2, ""}, {3, "b"}, {4, ""}};
        for (const auto& [N, Want] : Fields)
            EXPECT_EQ(ExtractDelimited(N, "a,,b", TCharSet{','}), Want) << N;
        EXPECT_EQ(ExtractDelimited(1, ",a", TCharSet{','}), "");
        EXPECT_EQ(ExtractDelimited(2, "a;b,c", TCharSet{',', ';'}), "b");

        // Walking "a,,b": "a" leaves Pos at 3, the empty field between the commas moves it to 4,
        // "b" moves it to 5 (one past the end), and a further call stays at 5.
        struct { AnsiString Want; int PosAfter; } Steps[] = {{"a", 3}, {"", 4}, {"b", 5}, {"", 5}};
        int Pos = 1;
        for (const auto& St : Steps) {
            EXPECT_EQ(ExtractSubstr("a,,b", Pos, TCharSet{','}), St.Want);
            EXPECT_EQ(Pos, St.PosAfter);
        }
        Pos = 1;
        EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "a");
        EXPECT_EQ(Pos, 3);
        EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "b");
        EXPECT_EQ(Pos, 4);

        // A Pos past the end gives an empty text, and Pos 0 is read as 1.
        Pos = 10;
        EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "");
        Pos = 0;
        EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "a");
        EXPECT_EQ(Pos, 3);

        // With an empty delimiter set the whole text is one word, so "a b" matches itself. An
        // empty word is never present.
        EXPECT_TRUE(IsWordPresent("a b", "a b", TCharSet{}));
        EXPECT_TRUE(IsWordPresent("two", "one two three", TCharSet{' '}));
        EXPECT_FALSE(IsWordPresent("Two", "one two three", TCharSet{' '}));
        EXPECT_FALSE(IsWordPresent("tw", "one two three", TCharSet{' '}));
        EXPECT_FALSE(IsWordPresent("", "one two", TCharSet{' '}));
    }
}

// QuotedString wraps the text in the quote and doubles each quote inside it. ExtractQuotedString
// reverses this when the text starts with the quote: it stops at the closing quote, or returns the
// remainder of an unclosed text. A text that does not start with the quote comes back unchanged.
// The loop checks that every sample survives quoting and unquoting.
TEST(StrUtil, Quoting) {
    EXPECT_EQ(QuotedString("it's", '\''), "'it''s'");
    EXPECT_EQ(QuotedString("", '"'), "\"\"");
    EXPECT_EQ(ExtractQuotedString("'it''s' rest", '\''), "it's");
    EXPECT_EQ(ExtractQuotedString("plain", '\''), "plain");
    EXPECT_EQ(ExtractQuotedString("'open", '\''), "open");
    EXPECT_EQ(ExtractQuotedString("", '\''), "");
    for (const char* Text : {"", "a", "'", "''", "a'b'c"})
        EXPECT_EQ(ExtractQuotedString(QuotedString(Text, '\''), '\''), Text) << Text;
}


// Dec2Hex shows a negative value as its 32-bit two's complement, so -1 becomes FFFFFFFF, and it
// never cuts a value wider than the width. IntToBin writes at most 32 digits and puts a space
// before each full group counted from the right: 5 as 6 digits in groups of 4 is "00 0101", with
// no space before the short group, while 8 digits make two full groups and so start with a space.
TEST(StrUtil, NumberBasesAndRomanNumerals) {
    const CallCase Texts[] = {
        {"Numb2USA", [] { return Numb2USA("1234567"); }, "1,234,567"},
        {"Numb2USA sign", [] { return Numb2USA("-123"); }, "-,123"},
        {"Numb2USA short", [] { return Numb2USA("123"); }, "123"},
        {"Numb2USA four", [] { return Numb2USA("1234"); }, "1,234"},
        {"Numb2USA empty", [] { return Numb2USA(""); }, ""},
        {"Dec2Hex", [] { return Dec2Hex(255, 4); }, "00FF"},
        {"Dec2Hex wide", [] { return Dec2Hex(0x12345, 2); }, "12345"},
        {"D2H", [] { return D2H(10, 1); }, "A"},
        {"Dec2Hex negative", [] { return Dec2Hex(-1, 1); }, "FFFFFFFF"},
        {"Dec2Numb", [] { return Dec2Numb(255, 4, 16); }, "00FF"},
        {"Dec2Numb zero", [] { return Dec2Numb(0, 0, 10); }, "0"},
        {"Dec2Numb binary", [] { return Dec2Numb(5, 1, 2); }, "101"},
        {"Dec2Numb max", [] { return Dec2Numb(0xFFFFFFFFu, 0, 16); }, "FFFFFFFF"},
        {"Dec2Numb base 36", [] { return Dec2Numb(35, 0, 36); }, "Z"},
        {"IntToRoman", [] { return IntToRoman(1994); }, "MCMXCIV"},
        {"IntToRoman 4", [] { return IntToRoman(4); }, "IV"},
        {"IntToRoman 0", [] { return IntToRoman(0); }, ""},
        {"IntToRoman -5", [] { return IntToRoman(-5); }, ""},
        {"IntToRoman 3888", [] { return IntToRoman(3888); }, "MMMDCCCLXXXVIII"},
        {"IntToRoman 449", [] { return IntToRoman(449); }, "CDXLIX"},
        {"IntToBin", [] { return IntToBin(5, 8, 4); }, " 0000 0101"},
        {"IntToBin odd", [] { return IntToBin(5, 6, 4); }, "00 0101"},
        {"IntToBin wide", [] { return IntToBin(-1, 40, 8); },
         " 11111111 11111111 11111111 11111111"},
    };
    for (const CallCase& C : Texts)
        EXPECT_EQ(C.Call(), C.Expected) << C.Name;

    // "iiii" reads as 4 because repeated numerals are simply added; RomanToInt does not insist on
    // the shortest form.
    struct {
        const char* Text;
        int Expected;
    } Ints[] = {{"MCMXCIV", 1994}, {"-xiv", -14}, {"XIIZ", 0}, {"IM", 999},
                {"", 0},           {"iiii", 4},   {"-", 0},    {"MMXXVI", 2026}};
    for (const auto& C : Ints)
        EXPECT_EQ(RomanToInt(C.Text), C.Expected) << C.Text;

    // Hex2Dec and H2D accept letters in either case and an optional $ prefix.
    EXPECT_EQ(Hex2Dec("FF"), 255);
    EXPECT_EQ(Hex2Dec("$ff"), 255);
    EXPECT_EQ(H2D("10"), 16);
    EXPECT_EQ(Hex2Dec("xyz"), 0);
    EXPECT_EQ(Hex2Dec(""), 0);
    EXPECT_EQ(Numb2Dec("ff", 16), 255);
    EXPECT_EQ(Numb2Dec("101", 2), 5);
    // An empty text gives 0 in any base.
    EXPECT_EQ(Numb2Dec("", 10), 0);
    // Bad limits end in an error rather than looping or dividing by zero.
    EXPECT_THROW(Dec2Numb(5, 0, 1), EConvertError);
    EXPECT_THROW(IntToBin(5, 8, 0), EConvertError);
}

// CompStr is case-sensitive and CompText is not; both give only -1, 0 or 1.
TEST(StrUtil, ComparisonByTheLocale) {
    EXPECT_EQ(CompStr("a", "a"), 0);
    EXPECT_EQ(CompStr("a", "b"), -1);
    EXPECT_EQ(CompStr("b", "a"), 1);
    EXPECT_NE(CompStr("a", "A"), 0);
    EXPECT_EQ(CompText("abc", "ABC"), 0);
    EXPECT_EQ(CompText("abc", "ABD"), -1);
    EXPECT_EQ(CompText("", "a"), -1);
}

// Every single byte, 0 included, must round-trip through UTF-8 and back.
TEST(StrUtil, OemCodePageRoundTrip) {
    EXPECT_EQ(StrToOem("abc"), "abc");
    EXPECT_EQ(OemToAnsiStr("abc"), "abc");
    // é is 0x82 in the OEM page.
    EXPECT_EQ(StrToOem("\xc3\xa9"), "\x82");
    EXPECT_EQ(OemToAnsiStr("\x82"), "\xc3\xa9");
    for (int B = 0; B < 256; ++B) {
        const AnsiString One(1, char(B));
        EXPECT_EQ(StrToOem(OemToAnsiStr(One)), One) << B;
    }
    EXPECT_EQ(StrToOem("\xC3\xA9"), "\x82");          // e acute
    EXPECT_EQ(StrToOem("\xC3\x84"), "\x8E");          // A umlaut
    EXPECT_EQ(StrToOem("\xE2\x82\xAC"), "?");         // euro sign, not in the page
    EXPECT_EQ(OemToAnsiStr("\x82\x8E"), "\xC3\xA9\xC3\x84");
    const AnsiString Text = "Gr\xC3\xBC\xC3\x9F" "e";
    EXPECT_EQ(OemToAnsiStr(StrToOem(Text)), Text);
    EXPECT_EQ(StrToOem("plain"), "plain");
    AnsiString All;
    for (int B = 0; B < 256; ++B)
        All += static_cast<char>(B);
    EXPECT_EQ(StrToOem(OemToAnsiStr(All)), All);
}

// Hex2Dec gives 0 for nine or more digits, while Numb2Dec keeps summing and wraps modulo 2^32:
// "100000000" in base 16 is 2^32, which wraps to 0, and "FFFFFFFF" is 2^32-1, which reads as -1.
TEST(StrUtil, EdgesOfTheLimits) {
    // Digits past the 32-bit range wrap instead of overflowing.
    EXPECT_EQ(Numb2Dec("100000000", 16), 0);
    EXPECT_EQ(Numb2Dec("FFFFFFFF", 16), -1);
    // 3,000,000 x 1000 wraps at 32 bits.
    EXPECT_EQ(RomanToInt(AnsiString(3000000, 'M')), static_cast<int>(3000000000u));
    EXPECT_EQ(RomanToInt("-" + AnsiString(3000000, 'M')), static_cast<int>(0u - 3000000000u));
    EXPECT_EQ(Hex2Dec("FFFFFFFF"), -1);
    EXPECT_EQ(Hex2Dec("$"), 0);
    EXPECT_EQ(Hex2Dec("FFFFFFFFFF"), 0); // past 32 bits: no number
    EXPECT_EQ(Dec2Numb(0xFFFFFFFFu, 40, 2), "00000000" + AnsiString(32, '1'));
    // A '-' counts as its character code minus 48, with no check, so "-1" in base 10 is
    // (45-48)*10+1 = -29.
    EXPECT_EQ(Numb2Dec("-1", 10), ('-' - 48) * 10 + 1);
    EXPECT_EQ(Dec2Hex(INT32_MIN, 1), "80000000");
    // A digit count of 0 or below gives an empty text. A group size of 1 puts a space before every
    // digit.
    EXPECT_EQ(IntToBin(5, 0, 4), "");
    EXPECT_EQ(IntToBin(5, -3, 4), "");
    EXPECT_EQ(IntToBin(5, 3, 1), " 1 0 1");
    // An empty search text is never found.
    EXPECT_EQ(NPos("", "abc", 1), 0);
    EXPECT_EQ(AddChar('x', "ab", -1), "ab");
    EXPECT_EQ(CenterStr("ab", -4), "ab");
    int Pos = 10;
    EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "");
    EXPECT_EQ(Tab2Space("\t", 255).size(), 255u);
}

// Case changes and case-blind matching reach accented letters written in UTF-8, and a switch name
// matches its parameter across such case differences.
TEST(StrUtil, CaseFollowsTheLocaleBeyondAscii) {
    EXPECT_EQ(AnsiProperCase("\xc3\xa9" "COLE \xc3\x89T\xc3\x89", TCharSet{' '}),
              "\xc3\x89" "cole \xc3\x89t\xc3\xa9");
    EXPECT_EQ(CompText("\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"), 0);
    EXPECT_EQ(GetCmdLineArg("l\xc3\xb6g", TCharSet{'/'}, {"/L\xc3\x96G", "x"}), "x");
}

// The string routines on the texts a caller hands them, as tables of
// input and expected output.




using namespace formstore;

namespace {

// A named call with its expected text, used by the TextResults table.
struct RunCase {
    const char* Name;
    std::function<AnsiString()> Run;
    AnsiString Expected;
};

// CenterStr("ab", 3) gives "ab ": 3/2 - 2/2 = 0 spaces go before, and the one left over goes
// after.
TEST(StrUtil, TextResults) {
    const TCharSet Space{' '};
    const TCharSet Comma{','};
    const std::vector<RunCase> Cases = {
        {"DelSpace", [] { return DelSpace(" a b "); }, "ab"},
        {"CenterStr not shorter", [] { return CenterStr("abc", 3); }, "abc"},
        {"Copy2Symb", [] { return Copy2Symb("a,b", ','); }, "a"},
        {"Copy2Symb none", [] { return Copy2Symb("ab", ','); }, "ab"},
        {"Copy2Space", [] { return Copy2Space("ab cd"); }, "ab"},
        {"ProperCase", [=] { return AnsiProperCase("hELLO wORLD", Space); }, "Hello World"},
        {"ProperCase delimiters", [=] { return AnsiProperCase(",aB,,cD", Comma); }, ",Ab,,Cd"},
        {"ExtractDelimited empty field", [=] { return ExtractDelimited(2, "a,,b", Comma); }, ""},
        {"ExtractDelimited third", [=] { return ExtractDelimited(3, "a,,b", Comma); }, "b"},
        {"ExtractDelimited first", [=] { return ExtractDelimited(1, "a,,b", Comma); }, "a"},
        {"ExtractDelimited past end", [=] { return ExtractDelimited(5, "a,,b", Comma); }, ""},
        {"ExtractDelimited zero", [=] { return ExtractDelimited(0, "a,,b", Comma); }, ""},
        {"QuotedString", [] { return QuotedString("it's", '\''); }, "'it''s'"},
        {"ExtractQuoted", [] { return ExtractQuotedString("'it''s' tail", '\''); }, "it's"},
        {"ExtractQuoted unquoted", [] { return ExtractQuotedString("it's", '\''); }, "it's"},
        {"Numb2USA", [] { return Numb2USA("1234567"); }, "1,234,567"},
        {"Numb2USA sign", [] { return Numb2USA("-123"); }, "-,123"},
        {"Numb2USA short", [] { return Numb2USA("123"); }, "123"},
        {"Numb2USA four", [] { return Numb2USA("1234"); }, "1,234"},
        {"Dec2Hex", [] { return Dec2Hex(255, 4); }, "00FF"},
        {"D2H wider", [] { return D2H(0x12345, 2); }, "12345"},
        {"Dec2Numb", [] { return Dec2Numb(255, 4, 16); }, "00FF"},
        {"Dec2Numb zero", [] { return Dec2Numb(0, 0, 10); }, "0"},
        {"Dec2Numb top", [] { return Dec2Numb(4294967295u, 0, 16); }, "FFFFFFFF"},
        {"Dec2Numb base 36", [] { return Dec2Numb(35, 2, 36); }, "0Z"},
        {"IntToRoman 1994", [] { return IntToRoman(1994); }, "MCMXCIV"},
        {"IntToRoman 4", [] { return IntToRoman(4); }, "IV"},
        {"IntToRoman 3888", [] { return IntToRoman(3888); }, "MMMDCCCLXXXVIII"},
        {"IntToRoman 0", [] { return IntToRoman(0); }, ""},
        {"IntToRoman negative", [] { return IntToRoman(-5); }, ""},
        {"IntToBin groups", [] { return IntToBin(5, 8, 4); }, " 0000 0101"},
        {"IntToBin uneven", [] { return IntToBin(5, 6, 4); }, "00 0101"},
        {"IntToBin capped", [] { return IntToBin(-1, 40, 32); }, " 11111111111111111111111111111111"},
        {"DelBSpace keeps tab, other data", [] { return DelBSpace("  \t a "); }, "\t a "},
        {"DelESpace keeps tab", [] { return DelESpace(" a\t  "); }, " a\t"},
        {"Tab2Space two tabs, other data", [] { return Tab2Space("\t\tx", 2); }, "    x"},
        {"AddCharR, other data", [] { return AddCharR('.', "ab", 4); }, "ab.."},
        {"CenterStr even in odd", [] { return CenterStr("ab", 3); }, "ab "},
        {"CenterStr too long", [] { return CenterStr("abcd", 2); }, "abcd"},
        {"Copy2Symb none, other data", [] { return Copy2Symb("abc", ','); }, "abc"},
        {"Copy2Symb, other data", [] { return Copy2Symb("ab,c,d", ','); }, "ab"},
        {"Copy2Space, other data", [] { return Copy2Space("one two"); }, "one"},
        {"ProperCase two delims", [] { return AnsiProperCase(" jEAN-lUC x", TCharSet{' ', '-'}); },
         " Jean-Luc X"},
        {"Delimited past end", [&] { return ExtractDelimited(4, "a,,b", Comma); }, ""},
        {"Delimited leading", [&] { return ExtractDelimited(2, ",x", Comma); }, "x"},
        {"Quoted empty", [] { return QuotedString("", '"'); }, "\"\""},
        {"Unquote", [] { return ExtractQuotedString("'it''s'", '\''); }, "it's"},
        {"Unquote stops at close", [] { return ExtractQuotedString("'ab'cd", '\''); }, "ab"},
        {"Unquote not quoted", [] { return ExtractQuotedString("ab'c'", '\''); }, "ab'c'"},
        {"Unquote empty", [] { return ExtractQuotedString("", '\''); }, ""},
        {"Numb2USA 6", [] { return Numb2USA("123456"); }, "123,456"},
        {"Numb2USA empty", [] { return Numb2USA(""); }, ""},
        {"Dec2Hex short", [] { return Dec2Hex(255, 1); }, "FF"},
        {"Dec2Hex negative", [] { return Dec2Hex(-1, 2); }, "FFFFFFFF"},
        {"D2H", [] { return D2H(10, 0); }, "A"},
        {"Dec2Numb 0 padded", [] { return Dec2Numb(0, 3, 2); }, "000"},
        {"Dec2Numb binary", [] { return Dec2Numb(5, 0, 2); }, "101"},
        {"Dec2Numb base 36, other data", [] { return Dec2Numb(35, 0, 36); }, "Z"},
        {"Roman 3999", [] { return IntToRoman(3999); }, "MMMCMXCIX"},
        {"Roman 4000", [] { return IntToRoman(4000); }, "MMMM"},
        {"Roman 49", [] { return IntToRoman(49); }, "XLIX"},
        {"Roman 8", [] { return IntToRoman(8); }, "VIII"},
        {"Roman 444", [] { return IntToRoman(444); }, "CDXLIV"},
        {"Roman 600", [] { return IntToRoman(600); }, "DC"},
        {"Bin short", [] { return IntToBin(5, 3, 4); }, "101"},
        {"Bin all ones", [] { return IntToBin(-1, 4, 2); }, " 11 11"},
        {"Bin none", [] { return IntToBin(1, 0, 4); }, ""},
        {"Bin caps 32", [] { return IntToBin(1, 40, 32); }, " 00000000000000000000000000000001"},
        {"Oem accent", [] { return StrToOem("\xC3\xA9"); }, "\x82"},
        {"Oem plain", [] { return StrToOem("abc"); }, "abc"},
        {"Oem back", [] { return OemToAnsiStr("\x82"); }, "\xC3\xA9"},
    };
    for (const RunCase& C : Cases)
        EXPECT_EQ(C.Run(), C.Expected) << C.Name;
}

// Truth values are compared as ints, so the IsEmptyStr and IsWordPresent rows share the table with
// the numbers. CompStr does not follow byte order: "a" sorts before "B" although the byte for B is
// smaller, and a hyphen counts as a character, so "co-op" sorts before "coop".
TEST(StrUtil, NumberAndTruthResults) {
    const TCharSet Space{' '};
    struct Case {
        const char* Name;
        std::function<int()> Run;
        int Expected;
    };
    const std::vector<Case> Cases = {
        {"NPos third", [] { return NPos("a", "banana", 3); }, 6},
        {"NPos fourth", [] { return NPos("a", "banana", 4); }, 0},
        {"NPos overlapping", [] { return NPos("aa", "aaa", 2); }, 2},
        {"NPos zero", [] { return NPos("a", "banana", 0); }, 0},
        {"Hex2Dec", [] { return Hex2Dec("ff"); }, 255},
        {"Hex2Dec dollar", [] { return Hex2Dec("$1A"); }, 26},
        {"H2D bad", [] { return H2D("xyz"); }, 0},
        {"Hex2Dec empty", [] { return Hex2Dec(""); }, 0},
        {"Numb2Dec", [] { return Numb2Dec("ff", 16); }, 255},
        {"Numb2Dec binary", [] { return Numb2Dec("1010", 2); }, 10},
        {"RomanToInt 1994", [] { return RomanToInt("MCMXCIV"); }, 1994},
        {"RomanToInt negative", [] { return RomanToInt("-xiv"); }, -14},
        {"RomanToInt bad", [] { return RomanToInt("XIIZ"); }, 0},
        {"RomanToInt IM", [] { return RomanToInt("IM"); }, 999},
        {"RomanToInt empty", [] { return RomanToInt(""); }, 0},
        {"IsEmptyStr spaces", [=] { return int(IsEmptyStr("   ", Space)); }, 1},
        {"IsEmptyStr empty", [=] { return int(IsEmptyStr("", Space)); }, 1},
        {"IsEmptyStr text", [=] { return int(IsEmptyStr(" a ", Space)); }, 0},
        {"IsWordPresent", [=] { return int(IsWordPresent("bb", "a bb c", Space)); }, 1},
        {"IsWordPresent part", [=] { return int(IsWordPresent("b", "a bb c", Space)); }, 0},
        {"IsWordPresent case", [=] { return int(IsWordPresent("BB", "a bb c", Space)); }, 0},
        {"CompStr equal", [] { return CompStr("abc", "abc"); }, 0},
        {"CompStr less", [] { return CompStr("abc", "abd"); }, -1},
        {"CompStr case", [] { return CompStr("abc", "ABC") != 0 ? 1 : 0; }, 1},
        {"CompText case", [] { return CompText("abc", "ABC"); }, 0},
        {"CompText greater", [] { return CompText("b", "A"); }, 1},
        {"NPos 1st", [] { return NPos("an", "banana", 1); }, 2},
        {"NPos 2nd", [] { return NPos("an", "banana", 2); }, 4},
        {"NPos empty sub", [] { return NPos("", "abc", 1); }, 0},
        {"Hex2Dec, other data", [] { return Hex2Dec("FF"); }, 255},
        {"Hex2Dec dollar lower", [] { return Hex2Dec("$ff"); }, 255},
        {"Hex2Dec bad", [] { return Hex2Dec("1G"); }, 0},
        {"Hex2Dec dollar only", [] { return Hex2Dec("$"); }, 0},
        {"H2D", [] { return H2D("1a"); }, 26},
        {"Numb2Dec binary, other data", [] { return Numb2Dec("101", 2); }, 5},
        {"Numb2Dec z", [] { return Numb2Dec("z", 36); }, 35},
        {"Roman IIII", [] { return RomanToInt("IIII"); }, 4},
        {"Roman XIX", [] { return RomanToInt("XIX"); }, 19},
        {"Roman space", [] { return RomanToInt("X I"); }, 0},
        {"CompStr less, other data", [] { return CompStr("a", "b"); }, -1},
        {"CompStr greater", [] { return CompStr("b", "a"); }, 1},
        {"CompStr locale not bytes", [] { return CompStr("a", "B"); }, -1},
        {"CompStr upper after", [] { return CompStr("B", "a"); }, 1},
        {"CompStr empty", [] { return CompStr("", "a"); }, -1},
        {"CompStr hyphen counts", [] { return CompStr("co-op", "coop"); }, -1},
        {"CompText less", [] { return CompText("abc", "ABD"); }, -1},
        {"CompText hyphen counts", [] { return CompText("CO-OP", "coop"); }, -1},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(C.Run(), C.Expected) << C.Name;    EXPECT_NE(CompStr("abc", "ABC"), 0);
}

// Reference arguments move along: Copy2SpaceDel and Copy2SymbDel shorten the text, ExtractSubstr
// advances Pos, and ExtractWordPos sets the start of the word or 0.
TEST(StrUtil, InOutArgumentsMoveAlong) {
    AnsiString S = "first   second";
    EXPECT_EQ(Copy2SpaceDel(S), "first");
    EXPECT_EQ(S, "second");
    AnsiString T = "a,b";
    EXPECT_EQ(Copy2SymbDel(T, ','), "a");
    EXPECT_EQ(T, ",b");
    AnsiString U = "whole";
    EXPECT_EQ(Copy2SymbDel(U, ','), "whole");
    EXPECT_EQ(U, "");

    const TCharSet Comma{','};
    int Pos = 1;
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "a");
    EXPECT_EQ(Pos, 3);
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "b");
    EXPECT_EQ(Pos, 4);
    EXPECT_EQ(ExtractSubstr("a,b", Pos, Comma), "");

    int WordPos = -1;
    EXPECT_EQ(ExtractWordPos(2, "  ab  cd", TCharSet{' '}, WordPos), "cd");
    EXPECT_EQ(WordPos, 7);
    EXPECT_EQ(ExtractWordPos(3, "  ab  cd", TCharSet{' '}, WordPos), "");
    EXPECT_EQ(WordPos, 0);
    AnsiString V = "only";
    EXPECT_EQ(Copy2SpaceDel(V), "only");
    EXPECT_EQ(V, "");
    // Pos 3 in "a,,b" is the second comma, so the field there is empty and Pos moves to 4.
    Pos = 3;
    EXPECT_EQ(ExtractSubstr("a,,b", Pos, Comma), "");
    EXPECT_EQ(Pos, 4);
}

// This form of GetCmdLineArg reads the process command line, which SetCommandLine replaces; each
// argument list starts with a program name.
TEST(StrUtil, SwitchesOnTheProgramsCommandLine) {
    const TCharSet Switches{'/', '-'};
    struct Case {
        std::vector<AnsiString> Args;
        const char* Switch;
        TCharSet Chars;
        const char* Expected;
    };
    const std::vector<Case> Cases = {
        {{"prog", "/LOG", "x.txt"}, "log", Switches, "x.txt"},
        {{"prog", "x.txt", "/log"}, "log", Switches, ""},
        {{"prog", "-log", "a", "/log", "b"}, "log", Switches, "a"},
        {{"prog", "/", "log", "y"}, "", Switches, ""},
        {{"prog", "log", "y"}, "log", Switches, ""},
        {{"prog", "xlog", "y"}, "log", TCharSet{}, "y"},
        {{"prog"}, "log", Switches, ""},
    };
    for (const Case& C : Cases) {
        SetCommandLine(C.Args);
        EXPECT_EQ(GetCmdLineArg(C.Switch, C.Chars), C.Expected) << C.Args.size() << " " << C.Switch;
    }
    // Leaves only a program name behind, so later tests see no switches.
    SetCommandLine({"prog"});
}

// The switch name and the parameter differ in case only outside ASCII and must still match.
TEST(StrUtil, LocaleCasingReachesLettersBeyondAscii) {
    const TCharSet Space{' '};
    EXPECT_EQ(AnsiProperCase("\xc3\xa9" "COLE \xc3\x89T\xc3\x89", Space), "\xc3\x89" "cole \xc3\x89t\xc3\xa9");
    EXPECT_EQ(CompText("\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89"), 0);
    EXPECT_NE(CompStr("\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89"), 0);
    const std::vector<AnsiString> Args = {"prog", "/\xc3\x89T\xc3\xa9", "summer"};
    SetCommandLine(Args);
    EXPECT_EQ(GetCmdLineArg("\xc3\xa9t\xc3\xa9", TCharSet{'/'}), "summer");
    SetCommandLine({"prog"});
}


} // namespace

// The string routines as a calling program sees them: removal and padding,
// words and fields, quoting, switches, number bases and Roman numerals.




using namespace formstore;

namespace {

// Got holds a result that is computed when the table is built, so every call in a table runs
// before the first comparison. An exception from one call would end the test before any row is
// reported.
struct GotCase {
    const char* Name;
    AnsiString Got;
    AnsiString Want;
};


// However far apart two texts are, the result is clamped to -1, 0 or 1.
TEST(StrUtil, ComparisonGivesOnlyMinusOneZeroOrOne) {
    EXPECT_EQ(CompStr("a", "zzz"), -1);
    EXPECT_EQ(CompStr("zzz", "a"), 1);
    EXPECT_EQ(CompStr("abc", "abc"), 0);
    EXPECT_NE(CompStr("a", "A"), 0);
    EXPECT_EQ(CompText("a", "A"), 0);
    EXPECT_EQ(CompText("ABC", "abd"), -1);
    EXPECT_EQ(CompText("b", "A"), 1);
    // String sort: a hyphen or apostrophe is a symbol ranked before letters,
    // not a character the comparison skips.
    EXPECT_EQ(CompStr("co-op", "coat"), -1);
    EXPECT_EQ(CompText("CO-OP", "coat"), -1);
    EXPECT_EQ(CompStr("it's", "ita"), -1);
}

// NPos gives 0 for an empty search text and for one longer than the text it searches.
TEST(StrUtil, SearchAndCopyToSymbol) {
    struct { AnsiString Sub, Text; int N, Want; } NCases[] = {
        {"a", "banana", 3, 6}, {"a", "banana", 4, 0}, {"a", "banana", 0, 0},
        {"aa", "aaa", 2, 2}, {"an", "banana", 2, 4}, {"x", "banana", 1, 0},
        {"a", "banana", -1, 0}, {"", "banana", 1, 0}, {"banana!", "banana", 1, 0},
    };
    for (const auto& C : NCases)
        EXPECT_EQ(NPos(C.Sub, C.Text, C.N), C.Want) << C.Sub << " in " << C.Text << " #" << C.N;

    EXPECT_EQ(Copy2Symb("a,b", ','), "a");
    EXPECT_EQ(Copy2Symb("abc", ','), "abc");
    EXPECT_EQ(Copy2Space("first second"), "first");

    // A text that starts with the symbol gives an empty result and is left whole, since only what
    // is returned is removed.
    struct { AnsiString Text; char Symb; AnsiString Want, Rest; } DelCases[] = {
        {"first   second", ' ', "first", "second"},
        {"a,b", ',', "a", ",b"},
        {"abc", ',', "abc", ""},
        {",  b", ',', "", ",  b"},
        {"", ',', "", ""},
    };
    // Each row is copied because Copy2SymbDel changes its argument; Orig keeps the input for the
    // failure message.
    for (auto C : DelCases) {
        const AnsiString Orig = C.Text;
        EXPECT_EQ(Copy2SymbDel(C.Text, C.Symb), C.Want) << Orig;
        EXPECT_EQ(C.Text, C.Rest) << Orig;
    }
    AnsiString S = "one  two";
    EXPECT_EQ(Copy2SpaceDel(S), "one");
    EXPECT_EQ(S, "two");
}


// A text that does not start with the quote is returned unchanged, quotes inside it included.
TEST(StrUtil, QuotingRoundTrips) {
    EXPECT_EQ(QuotedString("it's", '\''), "'it''s'");
    EXPECT_EQ(QuotedString("", '"'), "\"\"");
    EXPECT_EQ(ExtractQuotedString("'it''s' rest", '\''), "it's");
    EXPECT_EQ(ExtractQuotedString("plain 'x'", '\''), "plain 'x'");
    EXPECT_EQ(ExtractQuotedString("", '\''), "");
    // Each sample, including texts made only of quotes, must survive QuotedString followed by
    // ExtractQuotedString.
    for (const AnsiString S : {"", "a", "''", "x'y'z", "'"})
        EXPECT_EQ(ExtractQuotedString(QuotedString(S, '\''), '\''), S) << S;
    // A NUL byte is text too: what follows it comes back.
    for (const AnsiString S : {AnsiString("a\0b", 3), AnsiString("\0", 1), AnsiString("x'\0'y", 5)})
        EXPECT_EQ(ExtractQuotedString(QuotedString(S, '\''), '\''), S) << S.size();
}

// A switch must match the whole name, so "/logs" is not "log". The first matching parameter wins,
// and a match in last place gives an empty text because nothing follows it.
TEST(StrUtil, CommandLineSwitches) {
    const TCharSet Sw{'/', '-'};
    struct { const char* Name; AnsiString Switch; TCharSet Set; std::vector<AnsiString> Params; AnsiString Want; } Cases[] = {
        {"case-insensitive", "log", Sw, {"/LOG", "x.txt"}, "x.txt"},
        {"dash", "log", Sw, {"a", "-log", "b"}, "b"},
        {"last parameter", "log", Sw, {"a", "/log"}, ""},
        {"no switch char", "log", Sw, {"log", "x"}, ""},
        {"other switch", "log", Sw, {"/out", "x"}, ""},
        {"empty set takes any first char", "log", TCharSet{}, {"xlog", "v"}, "v"},
        {"lone switch char not a candidate", "", Sw, {"/", "v"}, ""},
        {"first match wins", "a", Sw, {"/a", "1", "/a", "2"}, "1"},
        {"no params", "log", Sw, {}, ""},
        {"case beyond ASCII", "l\xC3\xB6g", Sw, {"/L\xC3\x96G", "x"}, "x"},
        {"first match in any case", "log", Sw, {"-Log", "a", "/log", "b"}, "a"},
        {"longer switch", "log", Sw, {"/logs", "a"}, ""},
        {"later match", "log", Sw, {"/a", "1", "/log", "f"}, "f"},
        {"bare switch char then name", "log", Sw, {"/", "log", "z"}, ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(GetCmdLineArg(C.Switch, C.Set, C.Params), C.Want) << C.Name;

    // The plain form reads the program's own command line.
    std::vector<AnsiString> Saved;
    // Parameters 0 through ParamCount are saved, the program name included, so SetCommandLine can
    // restore the real command line at the end.
    for (int I = 0; I <= ParamCount(); ++I)
        Saved.push_back(ParamStr(I));
    // "-v" is skipped because its name differs; "/LOG" matches without regard to case, and "x.txt"
    // follows it.
    SetCommandLine({"prog", "-v", "/LOG", "x.txt"});
    EXPECT_EQ(GetCmdLineArg("log", Sw), "x.txt");
    EXPECT_EQ(GetCmdLineArg("out", Sw), "");
    // A switch with nothing after it gives an empty text.
    SetCommandLine({"prog", "/log"});
    EXPECT_EQ(GetCmdLineArg("log", Sw), "");
    SetCommandLine(Saved);
}

TEST(StrUtil, NumberBases) {
    // "1234.5" has six characters, split from the right as 123 and 4.5, so the comma falls before
    // the 4.
    const std::vector<GotCase> Texts = {
        {"Numb2USA 7", Numb2USA("1234567"), "1,234,567"},
        {"Numb2USA sign", Numb2USA("-123"), "-,123"},
        {"Numb2USA 3", Numb2USA("123"), "123"},
        {"Numb2USA 4", Numb2USA("1234"), "1,234"},
        {"Numb2USA point", Numb2USA("1234.5"), "123,4.5"},
        {"Numb2USA empty", Numb2USA(""), ""},
        {"Dec2Hex", Dec2Hex(255, 4), "00FF"},
        {"Dec2Hex wider", Dec2Hex(0x12345, 2), "12345"},
        {"Dec2Hex negative", Dec2Hex(-1, 2), "FFFFFFFF"},
        {"D2H", D2H(10, 1), "A"},
        {"Dec2Hex zero", Dec2Hex(0, 0), "0"},
        {"Dec2Numb", Dec2Numb(255, 4, 16), "00FF"},
        {"Dec2Numb zero", Dec2Numb(0, 3, 10), "000"},
        {"Dec2Numb zero no width", Dec2Numb(0, 0, 10), "0"},
        {"Dec2Numb binary", Dec2Numb(5, 0, 2), "101"},
        {"Dec2Numb unsigned", Dec2Numb(0xFFFFFFFFu, 0, 16), "FFFFFFFF"},
        {"Dec2Numb base 36", Dec2Numb(35, 2, 36), "0Z"},
    };
    for (const auto& C : Texts)
        EXPECT_EQ(C.Got, C.Want) << C.Name;

    // Each hex row is read by both Hex2Dec and H2D, which must agree; "12G" has a letter beyond F
    // and gives 0.
    struct { AnsiString Text; int Want; } Hex[] = {
        {"ff", 255}, {"FF", 255}, {"$1A", 26}, {"zz", 0}, {"", 0}, {"$", 0}, {"12G", 0},
    };
    for (const auto& C : Hex) {
        EXPECT_EQ(Hex2Dec(C.Text), C.Want) << C.Text;
        EXPECT_EQ(H2D(C.Text), C.Want) << C.Text;
    }

    // Numb2Dec does not stop at a letter past its base: "1G" in base 16 is 1*16 + 16 = 32, with G
    // worth 16 as it is in base 36.
    struct { AnsiString Text; int Base; int Want; } Numb[] = {
        {"ff", 16, 255}, {"101", 2, 5}, {"z", 36, 35}, {"00FF", 16, 255},
        {"1G", 16, 32}, {"", 10, 0},
    };
    for (const auto& C : Numb)
        EXPECT_EQ(Numb2Dec(C.Text, static_cast<std::uint8_t>(C.Base)), C.Want) << C.Text;
}

// The results for the over-long texts are not checked, only that the calls return. The two EXPECTs
// pin the wrap at 2^32 and Hex2Dec giving 0 for a text that is too long.
TEST(StrUtil, LongDigitTextsWrapInsteadOfFaulting) {
    // Too many digits for 32 bits: computed without checking, never undefined.
    (void)Numb2Dec("FFFFFFFFFFFFFFFFFFFF", 16);
    (void)Numb2Dec("zzzzzzzzzzzzzzzzzzzz", 36);
    EXPECT_EQ(Numb2Dec("100000000", 16), 0);
    EXPECT_EQ(Hex2Dec("FFFFFFFFFFFF"), 0);
}

// A smaller numeral before a greater one subtracts and all others add: "IIV" is +1 -1 +5 = 5, and
// "VX" is -5 +10 = 5. A stray character, even after a minus, gives 0. IntToRoman has no upper
// limit and writes 4000 as MMMM.
TEST(StrUtil, RomanNumerals) {
    struct { AnsiString Text; int Want; } ToInt[] = {
        {"MCMXCIV", 1994}, {"-xiv", -14}, {"XIIZ", 0}, {"IM", 999}, {"iv", 4},
        {"", 0}, {"-", 0}, {"-XZ", 0}, {"MMMM", 4000}, {"VX", 5}, {"IIV", 5},
    };
    for (const auto& C : ToInt)
        EXPECT_EQ(RomanToInt(C.Text), C.Want) << C.Text;

    struct { int Value; AnsiString Want; } ToRoman[] = {
        {1994, "MCMXCIV"}, {4, "IV"}, {0, ""}, {-5, ""}, {3999, "MMMCMXCIX"},
        {4000, "MMMM"}, {49, "XLIX"}, {8, "VIII"}, {1, "I"}, {444, "CDXLIV"}, {600, "DC"},
    };
    for (const auto& C : ToRoman)
        EXPECT_EQ(IntToRoman(C.Value), C.Want) << C.Value;
    for (int V = 1; V < 4000; ++V)
        ASSERT_EQ(RomanToInt(IntToRoman(V)), V) << V;
}

// INT_MIN shows its sign bit as the first of 32 digits.
TEST(StrUtil, BinaryDigitsInGroups) {
    const std::vector<GotCase> Cases = {
        {"8 in 4s", IntToBin(5, 8, 4), " 0000 0101"},
        {"3 in 4s", IntToBin(5, 3, 4), "101"},
        {"6 in 4s", IntToBin(5, 6, 4), "00 0101"},
        {"all ones", IntToBin(-1, 32, 8), " 11111111 11111111 11111111 11111111"},
        {"over 32", IntToBin(1, 40, 16), " 0000000000000000 0000000000000001"},
        {"no digits", IntToBin(5, 0, 4), ""},
        {"negative digits", IntToBin(5, -3, 4), ""},
        {"lowest value", IntToBin(INT_MIN, 32, 16), " 1000000000000000 0000000000000000"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(C.Got, C.Want) << C.Name;
}


} // namespace

// Probes of the text routines through their public calls: each table row is
// one call and the text or number it must give.



namespace formstore {
namespace {

// A second pair of case types, inside namespace formstore, for the probe tables below.
struct TextCase {
    const char* Name;
    std::function<AnsiString()> Call;
    AnsiString Expected;
};


struct NumberCase {
    const char* Name;
    std::function<int()> Call;
    int Expected;
};


// A tab is not in the Space set, so " \t" is not empty. Nothing is present in an empty text.
TEST(StrUtil, PredicatesAndWordSearch) {
    const TCharSet Space{' '};
    EXPECT_TRUE(IsEmptyStr("", Space));
    EXPECT_TRUE(IsEmptyStr("  ", Space));
    EXPECT_FALSE(IsEmptyStr(" \t", Space));
    EXPECT_TRUE(IsWordPresent("ab", "x ab y", Space));
    EXPECT_FALSE(IsWordPresent("AB", "x ab y", Space));
    EXPECT_FALSE(IsWordPresent("a", "x ab y", Space));
    EXPECT_FALSE(IsWordPresent("ab", "", Space));

    int Pos = -1;
    EXPECT_EQ(ExtractWordPos(2, "  ab  cd", Space, Pos), "cd");
    EXPECT_EQ(Pos, 7);
    EXPECT_EQ(ExtractWordPos(3, "  ab  cd", Space, Pos), "");
    EXPECT_EQ(Pos, 0);
}



// The routines return new texts and leave their argument as it was.
TEST(StrUtil, InputsStayUnchanged) {
    const AnsiString In = "  a\tb  ";
    const AnsiString Copy = In;
    (void)DelRSpace(In);
    (void)Tab2Space(In, 2);
    (void)DelSpace1(In);
    (void)CenterStr(In, 20);
    EXPECT_EQ(In, Copy);
}
// Edge rows: a lone quote unquotes to an empty text, a doubled quote inside quotes gives one
// quote, and an empty delimiter set makes the whole text field 1.
TEST(StrUtil, EdgeInputsReturnSoundResults) {
    const TCharSet Space{' '};
    const std::vector<TextCase> Texts = {
        {"ProperCase accented", [&] { return AnsiProperCase("\xC3\xA9" "COLE \xC3\x89T\xC3\x89", Space); },
         "\xC3\x89" "cole \xC3\x89t\xC3\xA9"},
        {"DelSpace1 only spaces", [] { return DelSpace1("   "); }, " "},
        {"AddChar negative width", [] { return AddChar('0', "7", -3); }, "7"},
        {"CenterStr zero width", [] { return CenterStr("ab", 0); }, "ab"},
        {"Copy2Symb empty", [] { return Copy2Symb("", ','); }, ""},
        {"Quoted quotes", [] { return QuotedString("''", '\''); }, "''''''"},
        {"Unquote doubled", [] { return ExtractQuotedString("''''", '\''); }, "'"},
        {"Unquote lone quote", [] { return ExtractQuotedString("'", '\''); }, ""},
        {"Unquote unclosed", [] { return ExtractQuotedString("'ab", '\''); }, "ab"},
        {"Delimited empty set", [] { return ExtractDelimited(1, "a,b", TCharSet{}); }, "a,b"},
        {"Numb2USA 2", [] { return Numb2USA("12"); }, "12"},
        {"Bin negative digits", [] { return IntToBin(3, -1, 4); }, ""},
        {"Bin group 1", [] { return IntToBin(2, 2, 1); }, " 1 0"},
    };
    for (const TextCase& C : Texts)
        EXPECT_EQ(C.Call(), C.Expected) << C.Name;

    const std::vector<NumberCase> Numbers = {
        {"CompText accented", [] { return CompText("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"); }, 0},
        {"NPos overlap 3", [] { return NPos("aa", "aaaa", 3); }, 3},
        {"NPos longer sub", [] { return NPos("abcd", "abc", 1); }, 0},
        {"Roman lower IM", [] { return RomanToInt("im"); }, 999},
        {"Roman minus only", [] { return RomanToInt("-"); }, 0},
        {"Roman second minus", [] { return RomanToInt("--X"); }, 0},
        {"Roman IIV", [] { return RomanToInt("IIV"); }, 5},
        {"Roman VX", [] { return RomanToInt("VX"); }, 5},
        {"Hex2Dec too big", [] { return Hex2Dec("100000000"); }, 0},
        {"Hex2Dec 0x", [] { return Hex2Dec("0x1A"); }, 0},
    };
    for (const NumberCase& C : Numbers)
        EXPECT_EQ(C.Call(), C.Expected) << C.Name;

    // ExtractSubstr treats a Pos past the end as the end and reads Pos 0 as 1.
    int Pos = 10;
    EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "");
    Pos = 0;
    EXPECT_EQ(ExtractSubstr("a,b", Pos, TCharSet{','}), "a");
    EXPECT_EQ(Pos, 3);
    AnsiString S = "a   b";
    EXPECT_EQ(Copy2SpaceDel(S), "a");
    EXPECT_EQ(S, "b");
    const std::vector<AnsiString> Params = {"/L\xC3\x96G", "u"};
    EXPECT_EQ(GetCmdLineArg("l\xC3\xB6g", TCharSet{'/'}, Params), "u");
    // A switch that the current command line does not hold gives an empty text.
    EXPECT_EQ(GetCmdLineArg("no-such-switch-here", TCharSet{'-'}), "");
}

// These calls are checked only for returning. "zz~~" in base 16 mixes letters past the base with a
// character past z.
TEST(StrUtil, OverlongDigitsWrapWithoutFault) {
    // Digits are summed without checking; a text longer than the number
    // range must still give a number, not undefined arithmetic.
    (void)Numb2Dec("FFFFFFFFFFFFFFFFFFFF", 16);
    (void)Numb2Dec("ZZZZZZZZZZZZZZZZ", 36);
    (void)Numb2Dec("zz~~", 16);
    (void)RomanToInt(AnsiString(3000000, 'M'));
    // Eight F digits fill 32 bits exactly, which reads as -1.
    EXPECT_EQ(Numb2Dec("FFFFFFFF", 16), -1);
}

TEST(StrUtil, LimitsCallersMustRespectAreRefusedByName) {
    // A base below 2 or a group size below 1 has no sound result: the call
    // must come back with an error instead of looping or dividing by zero.
    for (std::uint8_t Base : {0, 1}) {
        // Both directions of base conversion refuse base 0 and base 1.
        EXPECT_THROW((void)Dec2Numb(10, 0, Base), EConvertError) << int(Base);
        EXPECT_THROW((void)Numb2Dec("10", Base), EConvertError) << int(Base);
    }
    EXPECT_THROW((void)IntToBin(5, 8, 0), EConvertError);
    // A negative group size is refused in the same way as 0.
    EXPECT_THROW((void)IntToBin(5, 8, -4), EConvertError);
    // The message must name the refused base. ADD_FAILURE fires only if no exception comes.
    try {
        (void)Dec2Numb(10, 0, 1);
        ADD_FAILURE() << "base 1 accepted";
    } catch (const EConvertError& E) {
        EXPECT_NE(E.Message.find("base 1"), AnsiString::npos) << E.Message;
    }
}

} // namespace
} // namespace formstore
