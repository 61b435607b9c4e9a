/*
 * Tests the text, word-splitting, wildcard, scrambling, directory and resource-text helpers of
 * PersistUtils against tables of cases, then tests the nestable wait cursor and SwitchToWindow
 * against real forms. The wildcard tables use whole UTF-8 characters in several scripts, with and
 * without case. The Xor tests check each scramble by undoing it with its inverse. The
 * SwitchingToWindow fixture shows two forms, each holding one edit, before every test and destroys
 * them afterwards, pumping messages so that activation and window state have settled before they
 * are read. The cursor tests put the screen cursor back to crDefault so that later tests start
 * from it.
 */
#include "formstore/PersistUtils.h"

#include <gtest/gtest.h>
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

using namespace formstore;

namespace {

// ReplaceStr scans from left to right and resumes after each replacement. In "aaa" the first "aa"
// becomes "b" and the last 'a' has no partner, giving "ba". The inserted "abab" is never searched
// again, so the text doubles once instead of growing without end. An empty search leaves the text
// as it is, and matching is case-sensitive, so "x" misses "X".
TEST(PersistUtils, ReplaceStrIsLeftToRightWithoutOverlapOrRescan) {
    struct Case {
        const char* Text;
        const char* Search;
        const char* Replacement;
        const char* Expected;
    } cases[] = {
        {"aaa", "aa", "b", "ba"}, {"abc", "", "x", "abc"},   {"abab", "ab", "abab", "abababab"},
        {"aXa", "x", "y", "aXa"}, {"a.b.c", ".", "", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceStr(c.Text, c.Search, c.Replacement), c.Expected) << c.Text;
    {
        EXPECT_EQ(ReplaceStr("aaa", "aa", "b"), "ba");
        EXPECT_EQ(ReplaceStr("abc", "", "x"), "abc");
        EXPECT_EQ(ReplaceStr("abab", "ab", "abab"), "abababab");
        EXPECT_EQ(ReplaceStr("aXa", "x", "y"), "aXa");
        EXPECT_EQ(ReplaceStr("a.b.c", ".", ""), "abc");
        // Empty text has nothing to replace and stays empty.
        EXPECT_EQ(ReplaceStr("", "a", "b"), "");
    }
}

TEST(PersistUtils, WordsOverDelimiterSets) {
    const TCharSet Comma{','};
    // A run of delimiters counts as one break and edges are skipped, so ",,a,,b," holds two words.
    // Positions are 1-based: "b" begins at 6, after the five characters ",,a,,".
    EXPECT_EQ(WordCount(",,a,,b,", Comma), 2);
    EXPECT_EQ(ExtractWord(2, ",,a,,b,", Comma), "b");
    EXPECT_EQ(WordPosition(2, ",,a,,b,", Comma), 6);
    EXPECT_EQ(ExtractWord(3, ",,a,,b,", Comma), "");
    // Word numbers outside 1 to the count give an empty word here, and 0 from WordPosition.
    EXPECT_EQ(ExtractWord(0, ",,a,,b,", Comma), "");
    EXPECT_EQ(WordPosition(-1, "a", Comma), 0);
    EXPECT_EQ(WordCount("", Comma), 0);

    // The stored position lists: any mix of spaces and commas.
    const TCharSet Position{' ', ','};
    // Every character in the set breaks words, so ", " and " ," each separate one word from the
    // next.
    EXPECT_EQ(WordCount("10, 20 ,30", Position), 3);
    EXPECT_EQ(ExtractWord(3, "10, 20 ,30", Position), "30");
    // Bytes of a UTF-8 character are ordinary word characters here.
    EXPECT_EQ(ExtractWord(1, "\xC3\xA9t\xC3\xA9,x", Comma), "\xC3\xA9t\xC3\xA9");
    {
        const TCharSet Comma{','};
        EXPECT_EQ(WordCount(",,a,,b,", Comma), 2);
        EXPECT_EQ(WordCount("", Comma), 0);
        EXPECT_EQ(WordCount(",,,", Comma), 0);
        EXPECT_EQ(WordPosition(1, ",,a,,b,", Comma), 3);
        EXPECT_EQ(WordPosition(2, ",,a,,b,", Comma), 6);
        EXPECT_EQ(WordPosition(3, ",,a,,b,", Comma), 0);
        EXPECT_EQ(WordPosition(0, ",,a,,b,", Comma), 0);
        EXPECT_EQ(WordPosition(-1, ",,a,,b,", Comma), 0);
        EXPECT_EQ(ExtractWord(2, ",,a,,b,", Comma), "b");
        EXPECT_EQ(ExtractWord(3, ",,a,,b,", Comma), "");
        EXPECT_EQ(ExtractWord(0, ",,a,,b,", Comma), "");
        // The stored position lists mix spaces and commas.
        const TCharSet Both{' ', ','};
        // The leading space is skipped. The minus sign is not a delimiter, so "-1" keeps it. ",,"
        // and the double space each count as a single break.
        const AnsiString Stored = " -1, 22 ,,333  4444";
        EXPECT_EQ(WordCount(Stored, Both), 4);
        EXPECT_EQ(ExtractWord(1, Stored, Both), "-1");
        EXPECT_EQ(ExtractWord(3, Stored, Both), "333");
        EXPECT_EQ(ExtractWord(4, Stored, Both), "4444");
        // No delimiters: the whole text is one word.
        EXPECT_EQ(ExtractWord(1, "a b", TCharSet{}), "a b");
    }
}

TEST(PersistUtils, IsWildMatchesTheExampleTable) {
    struct Case {
        const char* Input;
        const char* Pattern;
        bool IgnoreCase;
        bool Expected;
    } cases[] = {
        {"Main.Form1", "Main.*", false, true},
        {"Main.", "Main.*", false, true},
        {"Main", "Main.*", false, false},
        {"Mai", "Main.*", false, false},
        {"aXbYc", "a*b*b*c", false, false},
        {"abc", "a?c", false, true},
        {"ABC", "a*", true, true},
        {"ABC", "a*", false, false},
        {"", "*", false, true},
        {"", "?", false, false},
        {"abc", "ab*bc", false, true},
        {"xxaxbyy", "x*a*b*y", false, true},
        {"ab", "a*??b", false, false},
        {"Beacon Mill\\Grid", "Beacon Mill\\**", false, true},
        {"abcd", "a*c", false, false},
        {"abc", "", false, false},
        {"same", "same", false, true},
        {"", "**", false, true},
        {"abc", "abc", false, true},
        {"abc", "a**c", false, true},
        {"abc", "abcd", false, false},
        {"abcd", "abc", false, false},
        {"Form.Sub", "Form\\*", false, false},
        {"Form\\Sub", "Form\\*", false, true},
        {"axc", "a*?c", false, true},
        {"abxc", "a*b?c", false, true},
        {"abc", "a*b*", false, true},
        {"abc", "abc*", false, true},
        {"abc", "abc**", false, true},
        {"abc", "abc?", false, false},
        {"", "", false, true},
        {"a", "", false, false},
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T*", true, true},
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T*", false, false},
        {"abc", "*c", false, true},
        {"abc", "*b", false, false},
        {"Main.Form1", "main.form?", true, true},
        {"a.b.c", "*.*.*", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWild(c.Input, c.Pattern, c.IgnoreCase), c.Expected)
            << "'" << c.Input << "' against '" << c.Pattern << "'";
}

// FindPart returns the 1-based place where Piece first fits, with '?' taking any character. It
// returns 0 when nothing fits, when Piece is longer than Input, or when Piece is empty. Matching
// is case-sensitive, so "B" is not found in "abc". "?d" in "abcbd" skips "cd" at 3 and fits "bd"
// at 4.
TEST(PersistUtils, FindPartTreatsQuestionMarkAsAnyCharacter) {
    struct {
        const char* Piece;
        const char* Input;
        int Expected;
    } Cases[] = {
        {"b", "abc", 2},
        {"", "abc", 0},
        {"?c", "abc", 2},
        {"??", "a", 0},
        {"x?", "abc", 0},
        {"bc", "abcbc", 2},
        {"x", "abc", 0},
        {"b?", "abcbd", 2},
        {"?d", "abcbd", 4},
        {"????", "abc", 0},
        {"???", "abc", 1},
        {"a?", "a", 0},
        {"B", "abc", 0},
        {"cd", "abcdcd", 3},
        {"c?", "abcdcd", 3},
        {"?", "", 0},
        {"??", "abc", 1},
        {"abcd?", "abcd", 0},
        {"C", "abc", 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FindPart(C.Piece, C.Input), C.Expected) << C.Piece << " in " << C.Input;
}

// A '?' stands for one character as a reader sees it (a letter with its
// accents, a four-byte letter), and a case-blind match takes every case of
// a letter for that letter, in every alphabet with cases.
TEST(PersistUtils, WildcardsMatchWholeCharactersOfEveryScript) {
    struct Case {
        const char* Input;
        const char* Pattern;
        bool IgnoreCase;
        bool Expected;
    } cases[] = {
        {"Main.Άλφα", "main.?λφα", true, true},
        {"ΟΔΟΣ", "οδος", true, true},
        {"οδός", "ΟΔΌ?", true, true},
        {"Ճանապարհ", "ճ*Հ", true, true},
        {"Ⴀⴁ", "ⴀ?", true, true},
        {"Აბ", "ა*", true, true},
        {"Ꭰꭱ", "ꭰᎡ", true, true},
        {"Ａｂ", "ａ*", true, true},
        {"𐐀𐐁", "𐐨?", true, true},
        {"𝐀", "𝐚", true, false},
        {"Straẞe", "STRAß*", true, true},
        {"\u212A", "k", true, true},
        {"K", "\u212A*", true, true},
        {"é", "?", false, true},
        {"é", "??", false, false},
        {"Ά", "*??", false, false},
        {"𐐀x", "?x", false, true},
        {"x𝐀", "x?", false, true},
        {"cafe\u0301", "caf?", false, true},
        {"cafe\u0301", "cafe*", false, false},
        {"cafe\u0301s", "*e?", false, false},
        {"שלום", "של?ם", false, true},
        {"שלום.טופס", "שלום.*", false, true},
        {"مرحبا", "م*ا", false, true},
        {"مرحبا", "?*?", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWild(c.Input, c.Pattern, c.IgnoreCase), c.Expected)
            << "'" << c.Input << "' against '" << c.Pattern << "'";
    // A '?' covers all of the two-byte é, so "?b" fits "éb" at 1, while two '?' find no room in a
    // single é.
    EXPECT_EQ(FindPart("?b", "éb"), 1);
    EXPECT_EQ(FindPart("?λ", "ΆΆλ"), 3);
    EXPECT_EQ(FindPart("??", "é"), 0);
}

// Without regard to case, a letter with its accents or points written
// apart matches the same letter written whole, the marks in any order.
TEST(PersistUtils, CaseBlindWildcardsMeetAccentsWrittenApart) {
    // Case-blind matching also treats a letter written whole the same as the letter written with
    // separate marks. The composed é equals e followed by a combining acute, and the shin with its
    // dot equals ש followed by U+05C1. The dot below and the circumflex match ệ in either order. A
    // missing mark still differs: "café" does not match "cafe", and e with only a circumflex does
    // not match ệ.
    const struct {
        const char* Input;
        const char* Pattern;
        bool Expected;
    } cases[] = {
        {"Main.Cafe\u0301", "main.café", true},
        {"Main.Café", "MAIN.CAFE\u0301", true},
        {"café.Form", "CAFE\u0301.*", true},
        {"cafe\u0301", "caf?", true},
        {"café", "cafe", false},
        {"ά", "Α\u0301", true},
        {"Ά.λ", "α\u0301.?", true},
        {"\uFB2Aלום", "ש\u05C1*", true},
        {"ש\u05C1\u05B8", "\uFB2A\u05B8", true},
        {"Ệ", "e\u0302\u0323", true},
        {"e\u0323\u0302x", "*\u1EC7?", true},
        {"e\u0302", "ệ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWild(c.Input, c.Pattern, true), c.Expected)
            << "'" << c.Input << "' against '" << c.Pattern << "'";
}

TEST(PersistUtils, XorEncodingExamplesAndRoundTrip) {
    // Each byte is written as two lower-case hex digits, and an empty key leaves the bytes
    // unchanged, so "AB" gives "4142". When decoding, a pair that is not hex gives byte 32 ("zz41"
    // gives " A"), and a trailing odd digit is dropped ("414" gives "A").
    EXPECT_EQ(XorEncode("", "AB"), "4142");
    EXPECT_EQ(XorDecode("", "4142"), "AB");
    EXPECT_EQ(XorDecode("", "zz41"), " A");
    EXPECT_EQ(XorDecode("", "414"), "A");
    EXPECT_EQ(XorEncode("", ""), "");
    // 0xff ^ 0x01 = 0xfe.
    EXPECT_EQ(XorEncode("\x01", "\xff"), "fe");

    // The keys are empty, shorter than the text and longer than the text. The encoded text is
    // always twice the source's length, and decoding gives the source back.
    const AnsiString Keys[] = {"", "k", "longer key than text"};
    // The source is built with an explicit length of 9 so that its leading NUL and its high bytes
    // are kept.
    const AnsiString Sources[] = {"", "secret", AnsiString("\0\x80\xff text", 9)};
    for (const AnsiString& Key : Keys)
        for (const AnsiString& Source : Sources) {
            const AnsiString Encoded = XorEncode(Key, Source);
            EXPECT_EQ(Encoded.size(), Source.size() * 2);
            EXPECT_EQ(XorDecode(Key, Encoded), Source) << "key '" << Key << "'";
        }
    {
        EXPECT_EQ(XorEncode("", "AB"), "4142");
        EXPECT_EQ(XorDecode("", "4142"), "AB");
        EXPECT_EQ(XorDecode("", "zz41"), " A");
        EXPECT_EQ(XorDecode("", "414"), "A");
        EXPECT_EQ(XorEncode("k", ""), "");
        // Lower-case hex, two digits per byte, also for bytes above 127.
        EXPECT_EQ(XorEncode("", std::string("\xff\x0a", 2)), "ff0a");
        // With a key: 'A' ^ 'A' = 0, 'B' ^ 'B' = 0, the key repeats.
        EXPECT_EQ(XorEncode("AB", "ABAB"), "00000000");
        // 'k' is 0x6b and 'A' is 0x41; 0x6b ^ 0x41 = 0x2a.
        EXPECT_EQ(XorEncode("k", "A"), "2a");
        // A bad pair reads as 32 before the key is applied.
        EXPECT_EQ(XorDecode("A", "zz"), std::string(1, char(32 ^ 'A')));
        for (const char* Key : {"", "k", "key with spaces", "\x01\xff"})
            for (const char* Src : {"", "secret", "x=1,y=2", "\xc3\xa9t\xc3\xa9"})
                EXPECT_EQ(XorDecode(Key, XorEncode(Key, Src)), Src) << Key << " / " << Src;
        // Mixed-case hex decodes too.
        EXPECT_EQ(XorDecode("", "4A4b"), "JK");
    }
}

// XorString combines each source byte with the next key byte, so applying it twice with the same
// key restores the text. An empty key leaves the text as it is.
TEST(PersistUtils, XorStringIsItsOwnInverseOverShortStrings) {
    EXPECT_EQ(XorString("", "plain"), "plain");
    EXPECT_EQ(XorString("ab", XorString("ab", "message")), "message");
    // A space is 0x20, and 0x20 ^ 'a' (0x61) = 0x41, which is 'A'.
    EXPECT_EQ(XorString(" ", "a"), "A");
    // Short strings hold 255 characters.
    EXPECT_EQ(XorString("k", AnsiString(300, 'x')).size(), 255u);
    {
        EXPECT_EQ(XorString("", "abc"), "abc");
        const AnsiString Once = XorString("key", "source text");
        EXPECT_EQ(Once.size(), 11u);
        EXPECT_EQ(XorString("key", Once), "source text");
        // The three-byte key repeats, so index 3 uses 'k' again: "source text"[3] is 'r'.
        EXPECT_EQ(Once[0], char('k' ^ 's'));
        EXPECT_EQ(Once[3], char('k' ^ 'r'));
        // A source beyond 255 characters is cut to the short-string length.
        const AnsiString Long(300, 'a');
        EXPECT_EQ(XorString("b", Long).size(), 255u);
    }
}

// A lone letter becomes the root of that drive, "C:\\". A bare "C:", ":" and anything already
// ending in a backslash stay as they are. Every other non-empty name gains a backslash, whether it
// is a digit, a slash path or a multi-byte name. An empty name stays empty.
TEST(PersistUtils, NormalDirAddsTheSeparatorOrADriveRoot) {
    struct Case {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"C", "C:\\"}, {"c", "c:\\"},
        {"C:", "C:"},  {"C:\\Temp", "C:\\Temp\\"},
        {"1", "1\\"},  {"C:\\Temp\\", "C:\\Temp\\"},
        {"", ""},
        {"ab", "ab\\"}, {"C:\\", "C:\\"},
        {"/tmp", "/tmp\\"}, {":", ":"}, {"\\", "\\"},
        {"\xc3\xa9", "\xc3\xa9\\"}, {"C:\\\xc3\xa9", "C:\\\xc3\xa9\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalDir(c.Name), c.Expected) << c.Name;
}

// ResStr returns its argument, with format marks such as %s left in place.
TEST(PersistUtils, ResStrPassesTheTextThrough) {
    EXPECT_EQ(ResStr("Text"), "Text");
    EXPECT_EQ(ResStr("Form %s"), "Form %s");
    EXPECT_EQ(ResStr(""), "");
}

} // namespace

// The persistence helpers as the placement, storage and property code call
// them: the wait cursor on the screen, bringing a form to the front, word
// splitting of stored lists, wildcard matching of section names and the
// keyed scrambling of stored values.





TEST(PersistUtils, OnlyTheOutermostWaitPairChangesTheScreenCursor) {
    // Only the outermost StartWait saves the cursor and sets the hourglass, and only the matching
    // StopWait restores it. An inner pair neither saves nor restores, so crCross set inside the
    // section survives the inner StopWait. The outermost stop then brings back crHandPoint.
    Screen->SetCursor(crHandPoint);
    StartWait();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    Screen->SetCursor(crCross); // a change inside the section is not saved
    StartWait();
    StopWait();
    EXPECT_EQ(Screen->Cursor(), crCross);
    StopWait();
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    StopWait(); // unbalanced: ignored
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    StartWait();
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    StopWait();
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    {
        // TWaitCursor makes the start and stop calls itself, ending the wait section when it
        // leaves scope.
        TWaitCursor Wait;
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
    }
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    // The block below starts from a known cursor.
    Screen->SetCursor(crDefault);
    {
        Screen->SetCursor(crArrow);
        StartWait();
        StartWait();
        StopWait();
        EXPECT_EQ(Screen->Cursor(), -11);
        StopWait();
        EXPECT_EQ(Screen->Cursor(), crArrow);
        Screen->SetCursor(crDefault);
        // A StopWait with no wait section open leaves crDefault alone and lets the count go no
        // lower.
        StopWait();
        EXPECT_EQ(Screen->Cursor(), crDefault);
        // The unbalanced stop left nothing behind: the next section still works.
        StartWait();
        EXPECT_EQ(Screen->Cursor(), -11);
        StopWait();
        EXPECT_EQ(Screen->Cursor(), crDefault);

        Screen->SetCursor(crArrow);
        try {
            // The wait object ends its section during unwinding, so the cursor comes back after
            // the exception as well.
            TWaitCursor Wait;
            EXPECT_EQ(Screen->Cursor(), -11);
            throw std::runtime_error("interrupted");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Screen->Cursor(), crArrow);
        Screen->SetCursor(crDefault);
    }
}

TEST(PersistUtils, SwitchToWindowBringsAFormToTheFront) {
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Form->Show();
    auto Other = std::make_unique<TForm>(nullptr);
    auto* OtherEdit = new TEdit(Other.get());
    OtherEdit->SetParent(Other.get());
    Other->Show();
    // Hidden with restore: 0.
    auto Hidden = std::make_unique<TForm>(nullptr);
    // A form that was never shown gives 0 whether or not restore is asked for.
    EXPECT_EQ(SwitchToWindow(Hidden.get(), true), 0);
    EXPECT_EQ(SwitchToWindow(Hidden.get(), false), 0);
    // Disabled: nothing happens, 0.
    Form->SetEnabled(false);
    // A disabled form is refused with 0 in both modes, and it becomes reachable again as soon as
    // it is enabled.
    EXPECT_EQ(SwitchToWindow(Form.get(), false), 0);
    EXPECT_EQ(SwitchToWindow(Form.get(), true), 0);
    Form->SetEnabled(true);
    EXPECT_NE(SwitchToWindow(Form.get(), false), 0);
    // With restore a minimised form comes back to normal and its control
    // takes the focus; the result is the control that had it just before
    // (the form's own, as the form came to the front first).
    Edit->SetFocus();
    OtherEdit->SetFocus();
    Form->SetWindowState(wsMinimized);
    LRESULT Before = 0;
    ASSERT_NO_THROW(Before = SwitchToWindow(Form.get(), true));
    EXPECT_EQ(Form->WindowState(), wsNormal);
    EXPECT_EQ(Before, reinterpret_cast<LRESULT>(Edit));
    EXPECT_EQ(Screen->ActiveControl(), Edit);
    EXPECT_TRUE(Form->Active());
    // A maximised form stays maximised.
    Form->SetWindowState(wsMaximized);
    // Restore brings back only minimised forms; a maximised form keeps its state.
    ASSERT_NO_THROW(SwitchToWindow(Form.get(), true));
    EXPECT_EQ(Form->WindowState(), wsMaximized);
}

TEST(PersistUtils, SwitchToWindowMakesTheFormTheActiveWindow) {
    auto Form = std::make_unique<TForm>(nullptr);
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Form->Show();
    auto Other = std::make_unique<TForm>(nullptr);
    auto* OtherEdit = new TEdit(Other.get());
    OtherEdit->SetParent(Other.get());
    Other->Show();
    OtherEdit->SetFocus();
    ASSERT_TRUE(Other->Active());
    // A nonzero result goes with activation moving from Other to Form.
    EXPECT_NE(SwitchToWindow(Form.get(), false), 0);
    EXPECT_TRUE(Form->Active());
    EXPECT_FALSE(Other->Active());
}

TEST(PersistUtils, SwitchToWindowOnAControlFocusesIt) {
    auto Form = std::make_unique<TForm>(nullptr);
    auto* First = new TEdit(Form.get());
    First->SetParent(Form.get());
    auto* Second = new TEdit(Form.get());
    Second->SetParent(Form.get());
    Form->Show();
    First->SetFocus();
    // Given a control, SwitchToWindow focuses it. With restore it returns First, which held the
    // focus before, and a null window gives 0.
    EXPECT_NE(SwitchToWindow(Second, false), 0);
    LRESULT Before = 0;
    ASSERT_NO_THROW(Before = SwitchToWindow(Second, true));
    EXPECT_EQ(Before, reinterpret_cast<LRESULT>(First));
    EXPECT_EQ(Screen->ActiveControl(), Second);
    EXPECT_EQ(SwitchToWindow(nullptr, true), 0);
}

// The helpers of form persistence as their callers use them: the nestable
// wait cursor on the screen, shown forms brought to the front, and tables of
// texts for the string and name routines.




using namespace formstore;

namespace {

TEST(PersistUtils, TextRoutines) {
    struct Case {
        const char* Name;
        AnsiString Got;
        AnsiString Expected;
    };
    const TCharSet Comma{','};
    const AnsiString K = "k3y";
    // Each case calls its routine while the table is built, and the loop below compares the
    // results.
    const std::vector<Case> Cases = {
        {"replace overlapping", ReplaceStr("aaa", "aa", "b"), "ba"},
        {"replace empty search", ReplaceStr("abc", "", "x"), "abc"},
        {"replace not searched again", ReplaceStr("aXa", "a", "aa"), "aaXaa"},
        {"replace case", ReplaceStr("Aa", "a", "b"), "Ab"},
        {"replace to nothing", ReplaceStr("a.b.c", ".", ""), "abc"},
        {"word 2", ExtractWord(2, ",,a,,b,", Comma), "b"},
        {"word 1", ExtractWord(1, ",,ab,,b,", Comma), "ab"},
        {"word 3", ExtractWord(3, ",,a,,b,", Comma), ""},
        {"word 0", ExtractWord(0, ",,a,,b,", Comma), ""},
        {"encode plain", XorEncode("", "AB"), "4142"},
        {"decode plain", XorDecode("", "4142"), "AB"},
        {"decode bad pair", XorDecode("", "zz41"), " A"},
        {"decode odd", XorDecode("", "414"), "A"},
        {"encode keyed", XorEncode("\x01\x02", "AAA"), "404340"},
        {"encode high byte", XorEncode("", "\xff\x0a"), "ff0a"},
        {"decode upper hex", XorDecode("", "4A"), "J"},
        {"decode bad pair keyed", XorDecode("\x01", "zz"), "!"},
        {"round trip", XorDecode(K, XorEncode(K, "Main.Form1=12,34")), "Main.Form1=12,34"},
        {"xor string", XorString("\x01", "AB"), "@C"},
        {"xor string empty key", XorString("", "AB"), "AB"},
        {"xor twice", XorString(K, XorString(K, "secret")), "secret"},
        // Short strings: only the first 255 characters of key and source count.
        {"xor short strings", XorString(AnsiString(255, 'a') + "b", AnsiString(256, 'c')),
         AnsiString(255, 'c' ^ 'a')},
        {"dir letter", NormalDir("C"), "C:\\"},
        {"dir small letter", NormalDir("c"), "c:\\"},
        {"dir drive", NormalDir("C:"), "C:"},
        {"dir backslash", NormalDir("C:\\Temp\\"), "C:\\Temp\\"},
        {"dir plain", NormalDir("C:\\Temp"), "C:\\Temp\\"},
        {"dir digit", NormalDir("1"), "1\\"},
        {"dir empty", NormalDir(""), ""},
        {"dir multibyte", NormalDir("\xc3\xa9"), "\xc3\xa9\\"},
        {"resource text", ResStr("Window %s"), "Window %s"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(C.Got, C.Expected) << C.Name;

    struct Count {
        const char* Text;
        int Words;
        int Pos2;
    };
    // WordPosition(2) gives 0 whenever the text has fewer than two words. In "ab,cd" the second
    // word begins at 4.
    for (const Count& C : {Count{",,a,,b,", 2, 6}, Count{"", 0, 0}, Count{",,,", 0, 0},
                           Count{"a", 1, 0}, Count{"ab,cd", 2, 4}}) {
        EXPECT_EQ(WordCount(C.Text, Comma), C.Words) << C.Text;
        EXPECT_EQ(WordPosition(2, C.Text, Comma), C.Pos2) << C.Text;
    }
    EXPECT_EQ(WordPosition(-1, "a,b", Comma), 0);
    EXPECT_EQ(WordPosition(1, ",,a", Comma), 3);
}

// Two forms are shown in turn, each holding one edit that the form owns, so the second form is the
// active one when a test starts.
class SwitchingToWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        for (int I = 0; I < 2; ++I) {
            Forms[I] = std::make_unique<TForm>(nullptr);
            Forms[I]->SetBounds(100 + 50 * I, 100, 300, 200);
            Edits[I] = new TEdit(Forms[I].get());
            Edits[I]->SetParent(Forms[I].get());
            Forms[I]->Show();
            Application->ProcessMessages();
        }
    }
    // Messages are pumped after the forms are destroyed so that their closing is handled before
    // the next test shows its own forms.
    void TearDown() override {
        Forms[0].reset();
        Forms[1].reset();
        Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Forms[2];
    TEdit* Edits[2] = {};
};

TEST_F(SwitchingToWindow, BringsAnEnabledWindowForward) {
    ASSERT_EQ(Screen->ActiveForm(), Forms[1].get());
    Forms[0]->SetEnabled(false);
    // A disabled window is refused even with restore, and the active form stays the second.
    EXPECT_EQ(SwitchToWindow(Forms[0]->Handle(), false), 0);
    EXPECT_EQ(SwitchToWindow(Forms[0]->Handle(), true), 0);
    EXPECT_EQ(Screen->ActiveForm(), Forms[1].get());

    Forms[0]->SetEnabled(true);
    EXPECT_NE(SwitchToWindow(Forms[0]->Handle(), false), 0);
    // Activation is checked only after messages are pumped, because it settles through them.
    Application->ProcessMessages();
    EXPECT_EQ(Screen->ActiveForm(), Forms[0].get());
}

TEST_F(SwitchingToWindow, RestoreBringsBackAMinimisedWindowAndFocusesIt) {
    Edits[1]->SetFocus();
    Application->ProcessMessages();
    Forms[0]->SetWindowState(wsMinimized);
    Application->ProcessMessages();
    // The minimised form is restored to normal and made active, and the result is nonzero.
    const LRESULT Before = SwitchToWindow(Forms[0]->Handle(), true);
    Application->ProcessMessages();
    EXPECT_EQ(Forms[0]->WindowState(), wsNormal);
    EXPECT_EQ(Screen->ActiveForm(), Forms[0].get());
    EXPECT_NE(Before, 0);

    Forms[1]->SetWindowState(wsMaximized);
    Application->ProcessMessages();
    // The maximised second form keeps its state while it is brought back to the front.
    SwitchToWindow(Forms[1]->Handle(), true);
    Application->ProcessMessages();
    EXPECT_EQ(Forms[1]->WindowState(), wsMaximized);
    EXPECT_EQ(Screen->ActiveForm(), Forms[1].get());

    Forms[0]->Hide();
    Application->ProcessMessages();
    // A hidden form gives 0 even with restore.
    EXPECT_EQ(SwitchToWindow(Forms[0]->Handle(), true), 0);
}

} // namespace
