/*
 * Checks the string helpers through gtest: 1-based position, copy, delete and insert with clamped
 * ranges, bounded character access, trimming, ASCII and Unicode case mapping, case-blind search
 * and replacement, folding and composition, ordinal and word-order comparisons, quoting, hex
 * formatting, delimiter lookup and line-break conversion. Positions and lengths count bytes of
 * UTF-8 text, so the Unicode cases check that a search reports where a match lies in the text
 * searched, not in the pattern. Tables drive most tests, and ExpectCaseBlindReplaces runs the
 * replace-all, ignore-case rows several of them share.
 */
#include "platform/rtl/StrUtils.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

struct TReplaceCase {
    // S is the text, Old the pattern, New its replacement and Expected the result.
    const char *S, *Old, *New, *Expected;
};
// Each case-blind replacement of every Old in S by New gives Expected.
void ExpectCaseBlindReplaces(const std::vector<TReplaceCase>& Cases) {
    // Prints the text and pattern with a failure, since the rows carry no name.
    for (const TReplaceCase& c : Cases)
        EXPECT_EQ(StringReplace(c.S, c.Old, c.New, rfReplaceAll | rfIgnoreCase), c.Expected)
            << c.S << " / " << c.Old;
}

TEST(StrUtils, PosCountsFromOneAndAnswersZeroWhenAbsent) {
    // Pos takes the pattern first; an empty pattern, an empty text or a pattern longer than the
    // text gives 0.
    EXPECT_EQ(Pos("lo", "Hello"), 4);
    EXPECT_EQ(Pos("H", "Hello"), 1);
    EXPECT_EQ(Pos("", "Hello"), 0);
    EXPECT_EQ(Pos("x", ""), 0);
    EXPECT_EQ(Pos("Hello!", "Hello"), 0);
    // AnsiPos counts bytes: after the three one-byte letters the two-byte sequence starts at byte
    // 4.
    EXPECT_EQ(AnsiPos("\xC3\xA9", "caf\xC3\xA9"), 4);
}

TEST(StrUtils, CopyClampsIndexAndCount) {
    struct Case {
        int Index, Count;
        const char* Expected;
    };
    // An Index below 1 is read as 1, so rows 0, -5 and INT_MIN all start at 'H'; a Count past the
    // end is cut, so (5, 10) gives "o"; Index 6, one past the end, and a Count of 0 or less give
    // empty. The INT_MAX and INT_MIN rows expect clamped results where adding Index and Count in
    // int would overflow.
    const Case cases[] = {
        {1, 3, "Hel"}, {0, 2, "He"}, {-5, 2, "He"}, {5, 10, "o"},         {6, 1, ""},
        {7, 1, ""},    {2, 0, ""},   {2, -1, ""},   {2, INT_MAX, "ello"}, {INT_MIN, 1, "H"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Copy("Hello", c.Index, c.Count), c.Expected) << c.Index << "," << c.Count;
    EXPECT_EQ(Copy("", 1, 1), "");
}

TEST(StrUtils, DeleteIgnoresOutOfRangeAndClampsCount) {
    struct Case {
        int Index, Count;
        const char* Expected;
    };
    // Unlike Copy, Delete does nothing when Index is below 1 or past the end, so (0, 2) keeps
    // "Hello"; Count is cut at the end, so (4, 100) leaves "Hel".
    const Case cases[] = {
        {2, 2, "Hlo"},   {4, 100, "Hel"},  {0, 2, "Hello"},      {6, 1, "Hello"},
        {1, 0, "Hello"}, {1, -3, "Hello"}, {5, INT_MAX, "Hell"}, {INT_MIN, 5, "Hello"},
    };
    for (const Case& c : cases) {
        AnsiString s = "Hello";
        Delete(s, c.Index, c.Count);
        EXPECT_EQ(s, c.Expected) << c.Index << "," << c.Count;
    }
}

TEST(StrUtils, InsertClampsPosition) {
    // Insert takes the text to add first; a position below 1 puts it in front and one beyond
    // length plus 1 appends it.
    const std::pair<int, const char*> cases[] = {
        {1, "Xabc"}, {0, "Xabc"}, {-7, "Xabc"}, {2, "aXbc"}, {4, "abcX"}, {99, "abcX"},
    };
    for (const auto& [index, expected] : cases) {
        AnsiString s = "abc";
        Insert("X", s, index);
        EXPECT_EQ(s, expected) << index;
    }
}

TEST(StrUtils, CharAtRaisesOutsideTheText) {
    EXPECT_EQ(CharAt("abc", 1), 'a');
    EXPECT_EQ(CharAt("abc", 3), 'c');
    // Positions are 1-based and bounded by the length, so 0, 4, -1 and INT_MAX raise ERangeError,
    // as does any position in an empty string.
    for (int index : {0, 4, -1, INT_MAX})
        EXPECT_THROW(CharAt("abc", index), ERangeError);
    EXPECT_THROW(CharAt("", 1), ERangeError);
    // Checks the message names the bad position; the loop above already proves the throw.
    try {
        CharAt("abc", 4);
    } catch (const ERangeError& e) {
        EXPECT_NE(e.Message.find('4'), AnsiString::npos) << e.Message;
    }
}

TEST(StrUtils, TrimRemovesBlanksAndControlsButNotMultibyteText) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft(" \t a b \r\n"), "a b \r\n");
    EXPECT_EQ(TrimRight(" \t a b \r\n"), " \t a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // Bytes above 127 are not trimmed, so a multibyte character at the end stays whole.
    EXPECT_EQ(Trim("\xC3\xA9 "), "\xC3\xA9");
}

TEST(StrUtils, CaseMappings) {
    // UpperCase and LowerCase change ASCII letters only; the two-byte sequences pass unchanged.
    EXPECT_EQ(UpperCase("abc-xyz \xC3\xA9"), "ABC-XYZ \xC3\xA9");
    EXPECT_EQ(LowerCase("ABC \xC3\x89"), "abc \xC3\x89");
    struct Case {
        const char *Lower, *Upper;
    };
    const Case pairs[] = {
        {"caf\xC3\xA9", "CAF\xC3\x89"}, // é
        {"\xC3\xBF", "\xC5\xB8"},       // ÿ Ÿ
        {"\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         "\xC5\x81\xC3\x93"
         "D\xC5\xB9"},                                            // łódź
        {"\xD0\xBF\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98"}, // при
        {"\xCE\xB1\xCF\x89", "\xCE\x91\xCE\xA9"},                 // αω
    };
    // The Ansi forms map UTF-8 letters, and each pair must map both ways.
    for (const Case& c : pairs) {
        EXPECT_EQ(AnsiUpperCase(c.Lower), c.Upper);
        EXPECT_EQ(AnsiLowerCase(c.Upper), c.Lower);
    }
    // Malformed UTF-8 passes through byte for byte.
    EXPECT_EQ(AnsiUpperCase("\xFF"
                            "a\xC3"),
              "\xFF"
              "A\xC3");
    EXPECT_EQ(AnsiUpperCase("\xC3\xB7"), "\xC3\xB7"); // ÷ has no case
}

// Every alphabet with letter case, not only Latin, basic Greek and
// Cyrillic; a few letters' cases differ in UTF-8 length.
TEST(StrUtils, CaseMappingsOfEveryCasedAlphabet) {
    struct Case {
        const char *Name, *Lower, *Upper;
    };
    const Case pairs[] = {
        {"Greek with tonos", "άλφα ωμέγα ΐ", "ΆΛΦΑ ΩΜΈΓΑ ΐ"},
        {"Armenian", "արամ", "ԱՐԱՄ"},
        {"fullwidth", "ａｂｃ", "ＡＢＣ"},
        {"Deseret", "𐐨𐐯", "𐐀𐐇"},
        {"Georgian", "ანა", "ᲐᲜᲐ"},
        {"Cherokee", "ꭰꭱᏸ", "ᎠᎡᏰ"},
        {"Glagolitic", "ⰰⰱ", "ⰀⰁ"},
        {"combining marks stay", "e\xCC\x81" "a\xCC\x8A", "E\xCC\x81" "A\xCC\x8A"},
        {"upper case longer than lower", "ɐɥ", "ⱯꞍ"},
    };
    // Each pair maps both ways and compares equal without case.
    for (const Case& c : pairs) {
        EXPECT_EQ(AnsiUpperCase(c.Lower), c.Upper) << c.Name;
        EXPECT_EQ(AnsiLowerCase(c.Upper), c.Lower) << c.Name;
        EXPECT_TRUE(AnsiSameText(c.Lower, c.Upper)) << c.Name;
    }
    // One-way mappings: to a shorter or longer sequence.
    EXPECT_EQ(AnsiUpperCase("ıſ"), "IS");
    EXPECT_EQ(AnsiLowerCase("K\xE2\x84\xAA"), "kk"); // K and the Kelvin sign
    // Only the lowering direction is fixed for this letter.
    EXPECT_EQ(AnsiLowerCase("ẞ"), "ß");
    // A capital sigma that ends a word becomes the final sigma; one that
    // stands alone or inside a word the ordinary one. Marks and apostrophes
    // between it and the letters do not count.
    const Case Sigmas[] = {
        {"last in a word", "οδος σοφος. ας", "ΟΔΟΣ ΣΟΦΟΣ. ΑΣ"},
        {"inside a word", "ασα σα", "ΑΣΑ ΣΑ"},
        {"alone or after no letter", "σ 1σ", "Σ 1Σ"},
        {"after a mark or apostrophe", "ά\xCC\x81ς α'ς", "Ά\xCC\x81Σ Α'Σ"},
        {"before a mark or apostrophe and a letter", "ασ'α ασ\xCC\x81α", "ΑΣ'Α ΑΣ\xCC\x81Α"},
    };
    // Only lowering is checked, since both forms of small sigma upper-case to the same capital.
    for (const Case& c : Sigmas)
        EXPECT_EQ(AnsiLowerCase(c.Upper), c.Lower) << c.Name;
    // Compared without case, the letters Unicode folds together are one.
    EXPECT_TRUE(AnsiSameText("STRAẞE", "straße"));
    // The Kelvin sign folds to plain k, so the two compare equal without case.
    EXPECT_TRUE(AnsiSameText("\xE2\x84\xAA", "k"));
    EXPECT_TRUE(AnsiSameText("ΣΟΦΟΣ", "σοφος"));
    // An accent still counts, so a letter with tonos differs from the plain one.
    EXPECT_FALSE(AnsiSameText("ά", "α"));
    // The order goes by letter, not case: a small first letter still sorts before a later capital.
    EXPECT_LT(AnsiCompareText("արամ", "ԲԱՐ"), 0);
    EXPECT_GT(AnsiCompareText("ԲԱՐ", "արամ"), 0);
}

// Case-blind searches match whole characters and report positions in the
// text searched, also where a letter's cases differ in length.
TEST(StrUtils, CaseBlindSearchKeepsPositionsInTheText) {
    // Each row replaces with case ignored, and the replaced span is the whole bytes of the matched
    // characters in the text, however many bytes the pattern's letters take. The Straße row stays
    // untouched: search matches character for character, so the sharp s never meets a double S,
    // though AnsiSameText calls the words equal. In the last row the stray lead byte stays and
    // only the valid sequence after it is replaced.
    ExpectCaseBlindReplaces({
        {"xſx ſ", "S", "_", "x_x _"},
        {"a\xE2\x84\xAA b k", "K", "[]", "a[] b []"},
        {"ΆΛΦΑ-άλφα", "άλφα", "α", "α-α"},
        {"ＡＢ ａｂ", "ａｂ", "x", "x x"},
        {"𐐀X 𐐨x", "𐐨x", "y", "y y"},
        {"ꭰꭱᏸ", "ᎡᏰ", "!", "ꭰ!"},
        {"Straße STRAẞE", "STRASSE", "-", "Straße STRAẞE"},
        {"\xC3\xC3\xA9", "\xC3\xA9", "e", "\xC3" "e"},
    });
    int Length = -1;
    // AnsiFindText takes pattern, text, start and Length; it returns the 1-based byte position of
    // the match and sets Length to the bytes covered in the text: the long s takes bytes 4 and 5
    // and X byte 6, so Length is 3.
    EXPECT_EQ(AnsiFindText("sx", "ab ſX", 1, Length), 4);
    EXPECT_EQ(Length, 3);
    // Starting at byte 2 skips the first k and finds the three-byte Kelvin sign at 3.
    EXPECT_EQ(AnsiFindText("k", "k \xE2\x84\xAA", 2, Length), 3);
    EXPECT_EQ(Length, 3);
    // A start past the only match, or an empty pattern, finds nothing and returns 0.
    EXPECT_EQ(AnsiFindText("k", "k", 2, Length), 0);
    EXPECT_EQ(AnsiFindText("", "k", 1, Length), 0);
}

// A case-blind search never ends a match between a letter and the accents
// or points written after it: replacing "cafe" must not leave its accent on
// the replacement, nor an unpointed Hebrew word take a pointed one.
TEST(StrUtils, CaseBlindSearchTakesNoLetterWithoutItsAccents) {
    // A plain pattern may not match a letter followed by combining marks, so only the unmarked
    // word is replaced; a pattern with the mark matches it in either case. The Arabic row leaves
    // the first letter, which carries a vowel mark, and replaces the second.
    ExpectCaseBlindReplaces({
        {"cafe\u0301 cafe", "CAFE", "tea", "cafe\u0301 tea"},
        {"cafe\u0301 CAFE\u0301", "cafe\u0301", "x", "x x"},
        {"Ά α\u0301 α", "α", "-", "Ά α\u0301 -"},
        {"שָׁלוֹם שלום", "שלום", "x", "שָׁלוֹם x"},
        {"مَرحبا مرحبا", "م", "_", "مَرحبا _رحبا"},
        {"ＡＢ ａｂ", "ａｂ", "x", "x x"},
    });
    int Length = -1;
    // The combining mark takes two bytes, so the marked word fills bytes 1 to 6 and the bare e at
    // 8 is the first match, one byte long.
    EXPECT_EQ(AnsiFindText("E", "cafe\u0301 e", 1, Length), 8);
    EXPECT_EQ(Length, 1);
    // A pattern that includes the mark matches at 4 and covers the letter and its two-byte mark, 3
    // bytes.
    EXPECT_EQ(AnsiFindText("E\u0301", "cafe\u0301", 1, Length), 4);
    EXPECT_EQ(Length, 3);
}

// A letter with its accents written apart is the same letter written whole
// in a case-blind search, and the match covers the bytes it takes in the
// text searched, however long the pattern is.
TEST(StrUtils, CaseBlindSearchMeetsAccentsWrittenApart) {
    // Canonically equivalent forms match each other, precomposed or written apart, marks in any
    // order. A pattern lacking one of a letter's marks does not match, nor does a plain letter
    // match a precomposed accented one.
    ExpectCaseBlindReplaces({
        {"un cafe\u0301 noir", "CAFÉ", "[]", "un [] noir"},
        {"un café noir", "cafe\u0301", "[]", "un [] noir"},
        {"un CAFÉ noir", "cafe\u0301", "[]", "un [] noir"},
        {"ά α\u0301 α", "Ά", "[]", "[] [] α"},
        {"ΆΛΦΑ", "α\u0301λφα", "[]", "[]"},
        {"\uFB2Aלום", "ש\u05C1", "[]", "[]לום"},
        {"ש\u05C1\u05B8 ש\u05B8\u05C1", "\uFB2A\u05B8", "[]", "[] []"},
        {"\u1EC7 e\u0302\u0323 e\u0323\u0302", "Ệ", "[]", "[] [] []"},
        {"\u1EC7", "e\u0302", "[]", "\u1EC7"},
        {"café", "cafe", "[]", "café"},
    });
    int Length = -1;
    // Length counts the text's bytes, not the pattern's: c, a, f, e and a two-byte mark make 6,
    // though the pattern's é is one two-byte character.
    EXPECT_EQ(AnsiFindText("café", "le cafe\u0301", 1, Length), 4);
    EXPECT_EQ(Length, 6);
    // The other way round: the text's precomposed é is two bytes, so the match is 5.
    EXPECT_EQ(AnsiFindText("cafe\u0301", "le café", 1, Length), 4);
    EXPECT_EQ(Length, 5);
    // The alpha and its mark take two bytes each, so the match at byte 2 is 4 long.
    EXPECT_EQ(AnsiFindText("Ά", "xα\u0301", 1, Length), 2);
    EXPECT_EQ(Length, 4);
}

// The folded, decomposed form gives every way of writing a letter with its
// accents and in any case the same bytes, and leaves plain ASCII folded.
TEST(StrUtils, FoldCaseDecomposedJoinsTheFormsOfALetter) {
    const std::pair<const char*, const char*> same[] = {
        {"Café", "CAFE\u0301"},
        {"ά", "Α\u0301"},
        {"\uFB2A\u05B8", "ש\u05B8\u05C1"},
        {"Ệ", "e\u0302\u0323"},
        {"STRAẞE", "straße"},
    };
    // Folding and decomposing gives every equivalent form the same bytes, so the results can be
    // compared byte for byte instead of through a case-blind comparison.
    for (const auto& [a, b] : same)
        EXPECT_EQ(AnsiFoldCaseDecomposed(a), AnsiFoldCaseDecomposed(b)) << a << " / " << b;
    // ASCII is only lower-cased, a precomposed letter comes out as base plus mark, and a malformed
    // byte passes through.
    EXPECT_EQ(AnsiFoldCaseDecomposed("Hello, World 42!"), "hello, world 42!");
    EXPECT_EQ(AnsiFoldCaseDecomposed("é"), "e\u0301");
    EXPECT_EQ(AnsiFoldCaseDecomposed("\xC3x"), "\xC3x");
    // Composed, the accents written apart join their letter and the case
    // stays; a malformed byte stays where it was.
    EXPECT_EQ(AnsiComposed("Cafe\u0301 E\u0301"), "Café É");
    // Marks in either order compose to the same single character.
    EXPECT_EQ(AnsiComposed("e\u0302\u0323 e\u0323\u0302"), "\u1EC7 \u1EC7");
    // A malformed byte on either side stays in place while the text between is composed.
    EXPECT_EQ(AnsiComposed("\xC3" "e\u0301\xC3"), "\xC3" "é\xC3");
}

TEST(StrUtils, OrdinalComparisons) {
    EXPECT_LT(CompareStr("a", "b"), 0);
    EXPECT_GT(CompareStr("abc", "ab"), 0);
    // CompareStr compares unsigned bytes, so ASCII capitals sort before small letters and bytes
    // above 127 after both.
    EXPECT_LT(CompareStr("ABC", "abc"), 0);
    EXPECT_EQ(CompareStr("", ""), 0);
    EXPECT_LT(CompareStr("a", "\xC3\xA9"), 0); // bytes compare unsigned
    EXPECT_EQ(CompareText("ABC", "abc"), 0);
    // CompareText folds ASCII to capitals before comparing, so 'a' becomes 0x41 and sorts below
    // '_' at 0x5F.
    EXPECT_GT(CompareText("_", "a"), 0);
    // A prefix sorts before the longer text.
    EXPECT_LT(CompareText("ab", "ABC"), 0);
    EXPECT_TRUE(SameText("Hello", "hELLO"));
    EXPECT_FALSE(SameText("Hello", "Hell"));
}

TEST(StrUtils, AnsiComparisonsSortAsAWordList) {
    std::vector<AnsiString> words{"beta", "Zed", "alpha2", "_under",       "10",   "Eve",
                                  "coop", "2",   "co-op",  "\xC3\xA9mile", "Alpha"};
    // Sorted with AnsiCompareText: the underscore first, digits before letters and compared
    // character by character, so "10" precedes "2"; the hyphenated word comes before the plain
    // one, and the accented initial sorts with e, after "coop" and before "Eve".
    std::sort(words.begin(), words.end(),
              [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
    const std::vector<AnsiString> expected{"_under",       "10",   "2",     "Alpha",
                                           "alpha2",       "beta", "co-op", "coop",
                                           "\xC3\xA9mile", "Eve",  "Zed"};
    EXPECT_EQ(words, expected);

    EXPECT_EQ(AnsiCompareText("a", "A"), 0);
    EXPECT_TRUE(AnsiSameText("\xC3\xA9T\xC3\xA9", "\xC3\x89t\xC3\x89"));
    // In these checks AnsiCompareStr returns exactly -1, 0 or 1; case counts with the small letter
    // first, but only after the letters, so "A" still precedes "b".
    EXPECT_EQ(AnsiCompareStr("a", "A"), -1); // lower case first
    EXPECT_EQ(AnsiCompareStr("A", "b"), -1);
    EXPECT_EQ(AnsiCompareStr("b", "A"), 1);
    // The plain letter sorts before its accented form, and the accented form before the next
    // letter.
    EXPECT_EQ(AnsiCompareText("e", "\xC3\xA9"), -1); // the plain letter first
    EXPECT_EQ(AnsiCompareText("\xC3\xA9", "f"), -1);
    EXPECT_EQ(AnsiCompareStr("same", "same"), 0);
    // The hyphen does not make the two words equal.
    EXPECT_NE(AnsiCompareText("coop", "co-op"), 0);
}

// An accented letter sorts beside its plain letter in every script, and a
// letter written as its base and combining marks is the same text as the
// precomposed one.
TEST(StrUtils, AnsiComparisonsSortAccentsAndMarksWithTheirLetters) {
    struct Case {
        const char* Name;
        std::vector<AnsiString> Words, Expected;
    };
    const Case cases[] = {
        {"Greek with tonos", {"ώρα", "ωμέγα", "άγ", "Αβ", "ήλιος", "ηχώ", "ΐα", "ιβ"},
                             {"Αβ", "άγ", "ήλιος", "ηχώ", "ΐα", "ιβ", "ωμέγα", "ώρα"}},
        {"Latin beyond Latin-1", {"zoo", "źle", "ac", "ąb", "ệb", "ea"},
                                 {"ąb", "ac", "ea", "ệb", "źle", "zoo"}},
        {"decomposed beside precomposed", {"Eve", "e\xCC\x81mile", "coop", "\xC3\xA9t"},
                                          {"coop", "e\xCC\x81mile", "\xC3\xA9t", "Eve"}},
        {"kana voicing marks", {"かく", "がき", "か\xE3\x82\x99" "a"}, {"か\xE3\x82\x99" "a", "がき", "かく"}},
        {"Hebrew points", {"שָׁלוֹםב", "שלוםא"}, {"שלוםא", "שָׁלוֹםב"}},
        {"Arabic vowel marks", {"كتب", "كَتَا"}, {"كَتَا", "كتب"}},
        {"emoji variation selector", {"❤b", "❤️a"}, {"❤️a", "❤b"}},
        {"emoji joiner", {"👨‍👩b", "👨👩a"}, {"👨👩a", "👨‍👩b"}},
        {"Hangul syllables", {"각", "가나", "가"}, {"가", "가나", "각"}},
        {"CJK", {"中文", "一二", "中"}, {"一二", "中", "中文"}},
    };
    // Each list is sorted by both comparisons against one expected order; no two words differ only
    // in case, so case sensitivity cannot change it. In the emoji rows the letter after the
    // sequence decides, yet the final check shows a selector still makes two texts unequal.
    for (const Case& c : cases) {
        std::vector<AnsiString> words = c.Words;
        std::sort(words.begin(), words.end(), [](const AnsiString& a, const AnsiString& b) {
            return AnsiCompareText(a, b) < 0;
        });
        EXPECT_EQ(words, c.Expected) << c.Name;
        std::sort(words.begin(), words.end(), [](const AnsiString& a, const AnsiString& b) {
            return AnsiCompareStr(a, b) < 0;
        });
        EXPECT_EQ(words, c.Expected) << c.Name;
    }
    struct Same {
        const char *A, *B;
    };
    // Each pair writes the same text in two canonically equivalent ways and must compare equal
    // without case.
    const Same equivalents[] = {
        {"e\xCC\x81mile", "\xC3\xA9mile"},                  // é
        {"E\xCC\x81MILE", "\xC3\xA9mile"},                  // É, case-blind
        {"e\xCC\xA3\xCC\x82", "e\xCC\x82\xCC\xA3"},         // ệ, marks in either order
        {"\xE1\xBB\x87", "e\xCC\x82\xCC\xA3"},              // ệ precomposed
        {"\xCE\x90", "\xCE\xB9\xCC\x88\xCC\x81"},           // ΐ
        {"\xE3\x81\x8C", "\xE3\x81\x8B\xE3\x82\x99"},       // が
        {"\xEF\xAC\xAB", "\xD7\xA9\xD7\x82"},               // שׂ
    };
    for (const Same& s : equivalents) {
        EXPECT_TRUE(AnsiSameText(s.A, s.B)) << s.A;
        EXPECT_EQ(AnsiCompareText(s.A, s.B), 0) << s.A;
    }
    // AnsiCompareStr also treats decomposed and precomposed forms as equal, but not forms that
    // differ in case.
    EXPECT_EQ(AnsiCompareStr("e\xCC\x81mile", "\xC3\xA9mile"), 0);
    EXPECT_NE(AnsiCompareStr("E\xCC\x81", "\xC3\xA9"), 0); // case still counts
    // The plain letter sorts before the same letter with a mark, and that before the next letter.
    EXPECT_LT(AnsiCompareText("e", "e\xCC\x81"), 0);       // the plain letter first
    EXPECT_LT(AnsiCompareText("e\xCC\x81", "f"), 0);
    EXPECT_FALSE(AnsiSameText("ά", "α"));
    EXPECT_FALSE(AnsiSameText("❤️", "❤"));
}

TEST(StrUtils, StringReplace) {
    struct Case {
        const char *S, *Old, *New;
        TReplaceFlags Flags;
        const char* Expected;
    };
    // With no flags only the first match is replaced, and without rfIgnoreCase case must match.
    // Replacements are not searched again, so "a" to "aa" ends; matches run left to right without
    // overlap, so "aaa" gives "ba"; an empty pattern leaves the text unchanged.
    const Case cases[] = {
        {"a.b.c", ".", "-", {}, "a-b.c"},
        {"a.b.c", ".", "-", rfReplaceAll, "a-b-c"},
        {"Hello HELLO", "hello", "x", rfReplaceAll, "Hello HELLO"},
        {"Hello HELLO", "hello", "x", rfReplaceAll | rfIgnoreCase, "x x"},
        {"Hello HELLO", "hello", "x", rfIgnoreCase, "x HELLO"},
        {"aa", "a", "aa", rfReplaceAll, "aaaa"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"", "a", "x", rfReplaceAll, ""},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},
        {"\xC3\x89mile \xC3\xA9mile", "\xC3\xA9mile", "X", rfReplaceAll | rfIgnoreCase, "X X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringReplace(c.S, c.Old, c.New, c.Flags), c.Expected) << c.S << " / " << c.Old;
    // The flag set can also be built with operator<<.
    EXPECT_EQ(StringReplace("x-x", "x", "y", TReplaceFlags() << rfReplaceAll), "y-y");
}

TEST(StrUtils, Quoting) {
    // The quote is doubled inside and added around; an empty string gives just the two quotes.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");

    const char* text = "'it''s' rest";
    // The pointer moves past the closing quote, and each doubled quote becomes one.
    EXPECT_EQ(AnsiExtractQuotedStr(text, '\''), "it's");
    EXPECT_STREQ(text, " rest");

    const char* unquoted = "plain";
    // Text that does not start with the quote gives empty and leaves the pointer where it was.
    EXPECT_EQ(AnsiExtractQuotedStr(unquoted, '\''), "");
    EXPECT_STREQ(unquoted, "plain");

    const char* open = "'abc";
    // An unclosed quote gives the rest of the text and moves the pointer to its end.
    EXPECT_EQ(AnsiExtractQuotedStr(open, '\''), "abc");
    EXPECT_STREQ(open, "");
}

TEST(StrUtils, StringOfCharAndIntToHex) {
    EXPECT_EQ(StringOfChar('x', 3), "xxx");
    EXPECT_EQ(StringOfChar('x', 0), "");
    // A count of zero or less gives empty.
    EXPECT_EQ(StringOfChar('x', -1), "");

    // The digit count is a minimum width: short values are padded with zeros and longer ones never
    // cut.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0x1234, 2), "1234");
    EXPECT_EQ(IntToHex(0, 0), "0");
    // Negative values show all the bits of their type: 8 digits for an int, 16 for a 64-bit
    // integer.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(std::int64_t{-1}, 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(0xABCDEFu, 8), "00ABCDEF");
}

TEST(StrUtils, DelimitersAndLineBreaks) {
    // Gives the 1-based position of the last character from the set, 0 when none: in
    // c:\dir\file.txt the dot is at 12 and the last backslash at 7.
    EXPECT_EQ(LastDelimiter("\\.", "c:\\dir\\file.txt"), 12);
    EXPECT_EQ(LastDelimiter("\\", "c:\\dir\\file.txt"), 7);
    EXPECT_EQ(LastDelimiter(";", "abc"), 0);
    EXPECT_EQ(LastDelimiter(";", ""), 0);

    // IsDelimiter checks the one character at a 1-based position; positions outside the text give
    // false without raising.
    EXPECT_TRUE(IsDelimiter(",;", "a,b", 2));
    EXPECT_FALSE(IsDelimiter(",;", "a,b", 1));
    for (int index : {0, 4, -1})
        EXPECT_FALSE(IsDelimiter(",", "a,b", index));

    const AnsiString mixed = "a\rb\nc\r\nd\n\re\n\nf";
    // CR, LF, CR LF and LF CR each count as one break, so "d\n\re" keeps one break and "\n\n" two,
    // unlike TStrings::SetText, which reads LF CR as two; the default style writes CR LF and
    // tlbsLF bare LF.
    EXPECT_EQ(AdjustLineBreaks(mixed), "a\r\nb\r\nc\r\nd\r\ne\r\n\r\nf");
    EXPECT_EQ(AdjustLineBreaks(mixed, tlbsLF), "a\nb\nc\nd\ne\n\nf");
    EXPECT_EQ(AdjustLineBreaks(""), "");
}

} // namespace
