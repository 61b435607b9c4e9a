/*
 * Checks the edit-mask language from outside: which whole texts and beginnings a picture accepts,
 * how typed input is case-converted and given the literals due before it, how a malformed or too
 * costly picture is reported to its owner and then accepts everything, and what parse tree a
 * picture leaves behind. Tests reach the text mask in three ways: alone, through a test owner that
 * supplies the name, case rule and error handler, or through a mask inside a mask collection. A
 * plain depth-first matcher walks the same parsed tree the mask exposes. Its answers are compared
 * with the mask's on many seeded random pictures, texts, carets and case rules. Each check sets
 * its picture first, then asks ValidText or ValidInput, and ValidInput may rewrite the input it is
 * passed by reference.
 */
#include "grid/foundation/PictureParser.h"
#include "grid/foundation/TextMask.h"

#include <gtest/gtest.h>
#include "grid/foundation/MaskDefs.h"
#include <memory>
#include <cctype>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>


using namespace grid;

namespace {

// A stand-in for the mask definition that owns a text mask.
class TestOwner : public TgxMaskOwner {
public:
    // The name returned here is the one the expected error messages carry after "Error in mask".
    AnsiString GetName() const override { return "Phone"; }
    // Hands out the owner's own case rule, which tests set through Owner.Case before building a
    // mask on this owner.
    TgxTextCase* GetTextCase() const override { return &Case; }
    // Records every parse message, then sets Raise from RaiseParseErrors. Left true, the error
    // goes on to throw, as the syntax tests expect; cleared, SetPicture returns quietly with the
    // picture marked invalid.
    void DoParseError(const AnsiString& Message, bool& Raise) override {
        ParseErrors.push_back(Message);
        Raise = RaiseParseErrors;
    }
    // Throws EgxMaskError with the text prefixed by "Defs: ", the prefix that opens the expected
    // messages of the tests using this owner.
    [[noreturn]] void InvalidOp(const AnsiString& Message) override {
        throw EgxMaskError("Defs: " + Message);
    }
    void Changed() override { ++ChangeCount; }

    // Mutable so the const GetTextCase can return a writable pointer; built with this owner as its
    // argument.
    mutable TgxTextCase Case{this};
    std::vector<AnsiString> ParseErrors;
    // True by default, so a parse error raises unless a test turns this off.
    bool RaiseParseErrors = true;
    int ChangeCount = 0;
};

// One ValidText check. With Full set, the whole text must fit the picture; with Full false, a text
// also passes when it is a beginning that some longer text could complete, as "12" is for "###".
struct TextCase {
    const char* Picture;
    const char* Text;
    bool Full;
    bool Valid;
};

TEST(TextMask, ValidTextAgainstPictures) {
    const TextCase Cases[] = {
        {"###", "12", false, true},
        {"###", "12", true, false},
        {"###", "123", true, true},
        {"###", "12a", false, false},
        {"###", "1234", false, false},
        {"*3#", "123", true, true},
        {"*3#", "12", true, false},
        {"*3#", "1234", true, false},
        {"*#", "", true, false},
        {"*#", "7", true, true},
        {"*#", "123456789", true, true},
        {"[*#]", "", true, true},
        {"[*#]", "98765", true, true},
        {"?*?", "a", true, false},
        {"?*?", "ab", true, true},
        {"?*?", "abcd", true, true},
        {"{a-f}", "c", true, true},
        {"{a-f}", "g", true, false},
        {"{^a-f}", "g", true, true},
        {"{^a-f}", "c", true, false},
        {"[a-f]", "", true, true},
        {"{;[-;]}", "[", true, true},
        {"{;[-;]}", "\\", true, true},
        {"{;[-;]}", "]", true, true},
        {"{;[-;]}", "a", true, false},
        {"[##]{AM,PM}", "AM", true, true},
        {"[##]{AM,PM}", "12PM", true, true},
        {"[##]{AM,PM}", "12", true, false},
        {"[##]{AM,PM}", "1PM", true, false},
        {"##,??", "12", true, true},
        {"##,??", "ab", true, false},
        {"", "anything at all", true, true},
        {"", "", true, true},
        {"(###) ###-####", "(555) 123-4567", true, true},
        {"(###) ###-####", "(555) 123", false, true},
        {"(###) ###-####", "555", false, false},
        {"&&", "AB", true, true},
        {"&&", "ab", true, false},
        {"!", "1", true, true},
        {"!", "a", true, false},
        {">>??", "AB", true, true},
        {">>??", "Ab", true, false},
        {"<<??", "ab", true, true},
        {"<<??", "aB", true, false},
        {">>?<>?", "Ab", true, true},
        {">?", "a", true, true}, // upper only where typed; existing text stands
        {";#;*", "#*", true, true},
        {";#;*", "1*", true, false},
        {"*2{#-}", "1-2-", true, true},
        {"*2{#-}", "1-2", true, false},
        {"{#,##}-", "12-", true, true},
        {"{#,##}-", "1-", true, true},
        {"*[ab]c", "ababc", true, true},
        {"*[ab]c", "abac", true, false},
        // An alternative is tried from where the group begins, never from
        // the middle of repetitions of an earlier alternative's first item.
        {"{*#.#,#}", "12", true, false},
        {"{*#.#,#}", "12.5", true, true},
        {"{*#.#,#}", "7", true, true},
        {"{*@x,[0-4]}*2#", "52345", true, false},
        {"{*@x,[0-4]}*2#", "ab-x12", true, true},
        {"{*@x,[0-4]}*2#", "312", true, true},
        {"*2{*1?,*3?{^B-Y},{2-f}}", "cy3", true, false},
        {"é#", "é1", true, true},
        {"{à-é}", "ä", true, true},
        {"{à-é}", "ê", true, false},
    };
    // A fresh mask built without an owner serves each row, so no owner's case rule applies and
    // nothing carries over between rows.
    for (const TextCase& C : Cases) {
        TgxTextMask Mask;
        Mask.SetPicture(C.Picture);
        // The message names picture, text and Full, so a failing row can be found in the table.
        EXPECT_EQ(Mask.ValidText(C.Text, C.Full), C.Valid)
            << "picture " << C.Picture << " text '" << C.Text << "' full " << C.Full;
    }
}

// One ValidInput check. Text is what stood before the edit, and Caret is a 1-based position in it
// where Input is typed. Case and CaseOptional set the owner's rule, and Insert lets the mask put
// required literals in front of the input.
struct InputCase {
    const char* Picture;
    TgxCaseType Case;
    bool CaseOptional;
    const char* Text;
    int Caret;
    const char* Input;
    bool Full;
    bool Insert;
    bool Valid;
    const char* Result; // the input as it comes back
};

TEST(TextMask, ValidInputConvertsAndInsertsLiterals) {
    // Example: with "(555" standing and "1" typed at caret 5, the picture needs ')' and ' ' before
    // the next digit, so with Insert true the input comes back as ") 1". With Insert false, typing
    // "5" at the start of an empty text is refused, because '(' must come first.
    const InputCase Cases[] = {
        // Literals the picture requires before the typed character.
        {"(###) ###-####", cstNone, false, "", 1, "5", false, true, true, "(5"},
        {"(###) ###-####", cstNone, false, "", 1, "(", false, true, true, "("},
        {"(###) ###-####", cstNone, false, "", 1, "5", false, false, false, "5"},
        {"(###) ###-####", cstNone, false, "(555", 5, "1", false, true, true, ") 1"},
        {"(###) ###-####", cstNone, false, "(555) 12", 9, "3", false, true, true, "3"},
        {"(###) ###-####", cstNone, false, "(555) 123", 10, "4", false, true, true, "-4"},
        {"(###) ###-####", cstNone, false, "(555) 123", 10, "-", false, true, true, "-"},
        {"(###) ###-####", cstNone, false, "(555) 123", 10, "x", false, true, false, "x"},
        // Full compare at the end of an edit returns the literals still due.
        {"(###)", cstNone, false, "(123", 5, "", true, true, true, ")"},
        {"(###)", cstNone, false, "(123", 5, "", true, false, false, ""},
        // The caret is clamped, and what stood after it is not looked at.
        {"###", cstNone, false, "12", 99, "3", true, false, true, "3"},
        {"###", cstNone, false, "1x", 2, "2", false, false, true, "2"},
        {"###", cstNone, false, "", -4, "1", false, false, true, "1"},
        // Case rules: conversion is a second try.
        {"&&", cstNone, false, "", 1, "a", false, false, true, "A"},
        {"&&", cstNone, false, "", 1, "1", false, false, false, "1"},
        {"!", cstNone, false, "", 1, "a", false, false, false, "a"},
        {"!", cstUpper, false, "", 1, "a", false, false, true, "A"},
        {"!", cstNone, false, "", 1, "1", false, false, true, "1"},
        {">?", cstNone, false, "", 1, "a", false, false, true, "A"},
        {"<<??", cstNone, false, "a", 2, "B", false, false, true, "b"},
        {"?", cstLower, true, "", 1, "Q", false, false, true, "q"},
        {"*4?", cstUpper, false, "AB", 3, "cd", true, false, true, "CD"},
        {"*4?", cstUpper, false, "ab", 3, "cd", true, false, false, "cd"},
        {"*?", cstTitle, false, "ab", 3, "c", false, false, false, "c"}, // "ab" itself fails
        {"*?", cstTitle, true, "ab", 3, "c", false, false, true, "c"},
        {"*@", cstTitle, true, "ab ", 4, "c", false, false, true, "C"},
        {"*@", cstSentence, false, "Done. ", 7, "n", false, false, true, "N"},
        {"*@", cstSentence, false, "Done, ", 7, "n", false, false, true, "n"},
        {"*@", cstSentence, false, "  ", 3, "n", false, false, true, "N"},
        // Ranges try the other case of a typed letter; literals compare
        // without case while converting.
        {"{A-F}", cstNone, false, "", 1, "c", false, false, true, "C"},
        {"{^A-F}", cstNone, false, "", 1, "c", false, false, true, "c"},
        {"x#", cstNone, false, "", 1, "X", false, false, true, "x"},
        // Only the conversions of the way that fits come back: not those of
        // a way that went with it and then failed, nor of one that waited.
        {">?{?z,<?>?}", cstNone, false, "", 1, "abc", false, false, true, "AbC"},
        {"*@[a][a][a]x", cstNone, false, "", 1, "AAAAX", true, false, true, "Aaaax"},
        {"*@[a][a][a]x", cstNone, false, "", 1, "AAAAAX", true, false, true, "AAaaax"},
        {"*2{>?}*[<?]x", cstNone, false, "", 1, "abCDX", true, false, true, "ABcdx"},
        {"a@a", cstNone, false, "", 1, "ABA", false, false, true, "aBa"},
        {"a@a", cstNone, false, "", 1, "AbA", false, false, true, "aba"},
        {"<?>?<?", cstNone, false, "", 1, "AbC", false, false, true, "aBc"},
        {"{a1,a2}", cstNone, false, "", 1, "A2", false, false, true, "a2"},
        // A typed character equal to a literal may be the character after it.
        {"[-]#", cstNone, false, "", 1, "-", false, true, true, "-"},
        // Ambiguous literals are not inserted.
        {"{(#,-#)}", cstNone, false, "", 1, "5", false, true, false, "5"},
        {"{(#,(-#)}", cstNone, false, "", 1, "5", false, true, true, "(5"},
    };
    // A fresh owner per row keeps one row's case rule from reaching the next.
    for (const InputCase& C : Cases) {
        TestOwner Owner;
        // The rule is set before the mask is built on the owner, so the mask sees it from its
        // first check.
        Owner.Case.SetCaseType(C.Case);
        Owner.Case.SetOptional(C.CaseOptional);
        TgxTextMask Mask(&Owner);
        Mask.SetPicture(C.Picture);
        AnsiString Input = C.Input;
        // ValidInput takes Input by reference and may rewrite it with converted characters and
        // with the literals inserted in front of it.
        EXPECT_EQ(Mask.ValidInput(C.Text, Input, C.Caret, C.Full, C.Insert), C.Valid)
            << "picture " << C.Picture << " text '" << C.Text << "' input '" << C.Input << "'";
        // Checked on refused rows too: there the input must come back as typed, as with "x" where
        // a digit is due.
        EXPECT_EQ(Input, C.Result)
            << "picture " << C.Picture << " text '" << C.Text << "' input '" << C.Input << "'";
    }
}

TEST(TextMask, SyntaxErrorsNameTheMaskAndPosition) {
    // Positions are 1-based in the picture. A missing closing bracket is reported one past the
    // last character: "{##" has three characters, so '}' is expected at 4. A count needs an item
    // after it, so "##*3" ends too early; a case item cannot be counted, so in "*3>#" the '>' at 3
    // is invalid.
    const struct {
        const char* Picture;
        const char* Message;
    } Cases[] = {
        {"{##", "Defs: Error in mask Phone, expected '}' at position 4"},
        {"[#,{a-b]", "Defs: Error in mask Phone, expected '}' at position 8"},
        {"[a-b}", "Defs: Error in mask Phone, expected ']' at position 5"},
        {"##;", "Defs: Error in mask Phone, unexpected end of picture"},
        {"##*3", "Defs: Error in mask Phone, unexpected end of picture"},
        {"*", "Defs: Error in mask Phone, unexpected end of picture"},
        {"#]", "Defs: Error in mask Phone, invalid character ']' at position 2"},
        {"#^", "Defs: Error in mask Phone, invalid character '^' at position 2"},
        {"*3>#", "Defs: Error in mask Phone, invalid character '>' at position 3"},
        {"#*,#", "Defs: Error in mask Phone, invalid character ',' at position 3"},
        {"[#}", "Defs: Error in mask Phone, invalid character '}' at position 3"},
    };
    // A new owner and mask for each row, so ParseErrors holds only this row's message.
    for (const auto& C : Cases) {
        TestOwner Owner;
        TgxTextMask Mask(&Owner);
        try {
            Mask.SetPicture(C.Picture);
            // RaiseParseErrors stays true, so reaching this line means SetPicture accepted a bad
            // picture.
            ADD_FAILURE() << "no error for " << C.Picture;
        } catch (const EgxMaskError& E) {
            // The thrown text here, and the text handed to the owner's handler below, are both
            // compared with the same expected message.
            EXPECT_EQ(E.Message, C.Message);
        }
        // A failed parse leaves the mask marked invalid but keeps the picture text as it was
        // given.
        EXPECT_FALSE(Mask.PictureValid());
        EXPECT_EQ(Mask.Picture(), C.Picture);
        // The handler is called exactly once for a bad picture.
        ASSERT_EQ(Owner.ParseErrors.size(), 1u);
        EXPECT_EQ(Owner.ParseErrors[0], C.Message);
    }
}

TEST(TextMask, InvalidPictureAcceptsEverythingUntilReplaced) {
    TestOwner Owner;
    Owner.RaiseParseErrors = false; // the handler swallows the error
    TgxTextMask Mask(&Owner);
    Mask.SetPicture("{##");
    EXPECT_FALSE(Mask.PictureValid());
    // No tree is kept for the failed picture.
    EXPECT_EQ(Mask.GetPictureList(), nullptr);
    EXPECT_TRUE(Mask.ValidText("not digits", true));
    AnsiString Input = "abc";
    // The input is accepted and comes back unchanged, with no literal inserted although Insert is
    // on.
    EXPECT_TRUE(Mask.ValidInput("", Input, 1, true, true));
    EXPECT_EQ(Input, "abc");

    // Setting a good picture replaces the invalid one, and the text is once again checked against
    // a picture.
    Mask.SetPicture("##");
    EXPECT_TRUE(Mask.PictureValid());
    EXPECT_FALSE(Mask.ValidText("not digits", true));
}

TEST(TextMask, TreeRecordsItemsAndCounts) {
    TgxTextMask Mask;
    // Positions in this picture: '?' 1, '*' 2, '?' 3, '{' 4 through '}' 10, "*3" at 11–12, '[' 13
    // through ']' 18, ">>" 19–20, ';' 21 and 'x' 22.
    Mask.SetPicture("?*?{^;[-z}*3[ab,c]>>;x");
    // The root is a group whose Child starts the chain of top-level items, linked through Next.
    const TgxPictureNode* N = Mask.GetPictureList()->Root()->Child.get();
    struct Expect {
        TgxPictureNodeType Type;
        int Count, Pos, Len;
        bool Optional;
    };
    // A counted mask character is placed at the character after its count (Pos 3, not 2). A
    // counted group is placed at its opening bracket (13, not 11) and spans to its closing one
    // (Len 6). Count -1 marks a bare '*', and the escaped literal ";x" counts its ';' in Len 2.
    const Expect Items[] = {
        {pntMaskChars, 1, 1, 1, false}, {pntMaskChars, -1, 3, 1, false},
        {pntGroup, 1, 4, 7, false},     {pntGroup, 3, 13, 6, true},
        {pntCase, 1, 19, 2, false},     {pntLiteralChars, 1, 21, 2, false},
    };
    for (const Expect& E : Items) {
        ASSERT_NE(N, nullptr);
        EXPECT_EQ(N->NodeType, E.Type);
        EXPECT_EQ(N->Count, E.Count);
        EXPECT_EQ(N->Pos, E.Pos);
        EXPECT_EQ(N->Len, E.Len);
        EXPECT_EQ(N->Optional, E.Optional);
        N = N->Next.get();
    }
    // Exactly these six items stand at the top level.
    EXPECT_EQ(N, nullptr);

    // The third top-level item, the {^;[-z} group, holds the range as its only child.
    const TgxPictureNode* Range = Mask.GetPictureList()->Root()->Child->Next->Next->Child.get();
    EXPECT_EQ(Range->NodeType, pntRange);
    EXPECT_TRUE(Range->Negate);
    EXPECT_EQ(Range->Pos, 7); // the bound after its escape
    // RangeHigh is the picture position of the upper bound 'z', two past Pos across the '-'.
    EXPECT_EQ(Range->RangeHigh, 9);
    EXPECT_EQ(Range->Len, 4); // ";[-z"
    // The child of the fourth item, [ab,c], starts the first alternative. A comma links the next
    // alternative through NextAlternative, while items within one alternative link through Next.
    const TgxPictureNode* Alternatives =
        Mask.GetPictureList()->Root()->Child->Next->Next->Next->Child.get();
    EXPECT_EQ(Alternatives->Len, 1); // each literal is an item of its own
    EXPECT_EQ(Alternatives->Next->Pos, 15);
    ASSERT_NE(Alternatives->NextAlternative, nullptr);
    // The second alternative begins at 'c', position 17, after the comma at 16.
    EXPECT_EQ(Alternatives->NextAlternative->Pos, 17);
}

TEST(TextMask, NestedRepeatsStayBounded) {
    // Each of these would take exponential time in an unbounded search, so a
    // regression shows as this test never finishing; the mask benchmark keeps
    // the figures.
    const char* Pictures[] = {"*[*[*[*[*#]]]]x", "*{*{*{*{#,##}}}}x", "*[*@*@*@]x"};
    // Sixty matching digits are followed by a 'y' that no picture takes. Every way of sharing the
    // digits among the nested repeats must therefore be ruled out before the answer is false.
    const AnsiString Text(60, '1');
    for (const char* Picture : Pictures) {
        TgxTextMask Mask;
        Mask.SetPicture(Picture);
        EXPECT_FALSE(Mask.ValidText(Text + "y", true)) << Picture;
        AnsiString Input = "2";
        // Caret 62 is one past the 61 characters of the text, so the digit is typed after the 'y'
        // and the candidate still cannot fit.
        EXPECT_FALSE(Mask.ValidInput(Text + "y", Input, 62, true, true)) << Picture;
    }
}

TEST(TextMask, LongTextsAndDeepPicturesDoNotExhaustTheStack) {
    TgxTextMask Mask;
    Mask.SetPicture("");
    // The empty picture takes any text, here 1000 characters long.
    EXPECT_TRUE(Mask.ValidText(AnsiString(1000, 'x'), true));

    TgxTextMask Deep;
    // One opening bracket more than MaxPictureGroupDepth, around a single digit, so SetPicture
    // must throw.
    const AnsiString Nested =
        AnsiString(MaxPictureGroupDepth + 1, '{') + "#" + AnsiString(MaxPictureGroupDepth + 1, '}');
    EXPECT_THROW(Deep.SetPicture(Nested), EgxMaskError);

    TgxTextMask Long;
    // Each literal 'a' becomes an item of its own, so this tree has 20000 items in one chain.
    Long.SetPicture(AnsiString(20000, 'a'));
    EXPECT_TRUE(Long.ValidText(AnsiString(20000, 'a'), true));
    // The same length with the last character changed must be refused.
    EXPECT_FALSE(Long.ValidText(AnsiString(19999, 'a') + "b", true));
    // With Full false, the first 2000 characters are a beginning of the picture and pass.
    EXPECT_TRUE(Long.ValidText(AnsiString(2000, 'a'), false));
}

// A repeat count alone can ask for more than any text holds: typing into
// *99999999- would insert that many hyphens. Such a picture is refused when
// it is set, naming the mask and the count, and then accepts anything, as
// any picture that failed to parse does.
TEST(TextMask, HugeRepeatCountsAreRefusedWhenSet) {
    // Position names the count at which the repetitions, summed over the picture, first pass 1000.
    // In "##*10{*100@}" the group's 10 repetitions plus 10 × 100 inner ones make 1010, named at
    // the inner count at 7. In "*600#*600?" the first 600 stand, but the second count at 6 brings
    // the total to 1200.
    const struct {
        const char* Picture;
        int Position; // of the count that passes the limit
    } Cases[] = {
        {"*99999999-", 1},
        {"*50000[*@]x", 1},
        {"*9999{*9999[@]}x", 1},
        {"##*10{*100@}", 7}, // 10 + 10 * 100 repetitions
        {"*600#*600?", 6},
        {"*1000{a,b}", 1}, // the group's count repeats the items in it
        {"x*3{*400[a,b]}", 5},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Picture);
        TestOwner Owner;
        TgxTextMask Mask(&Owner);
        try {
            Mask.SetPicture(C.Picture);
            ADD_FAILURE();
        } catch (const EgxMaskError& E) {
            EXPECT_EQ(E.Message, "Defs: Error in mask Phone, the repeat count at position " +
                                     std::to_string(C.Position) +
                                     " makes more than 1000 repetitions in all, too many to check");
        }
        // The owner's handler hears the error once, and the picture is left without a tree.
        ASSERT_EQ(Owner.ParseErrors.size(), 1u);
        EXPECT_EQ(Mask.GetPictureList(), nullptr);
        AnsiString Input = "5";
        // With no tree, the input is accepted and comes back as "5", with no hyphen inserted
        // although Insert is on.
        EXPECT_TRUE(Mask.ValidInput("", Input, 1, false, true));
        EXPECT_EQ(Input, "5");
    }
    // Up to the limit a picture is taken, and answers.
    TgxTextMask Mask;
    // Exactly at the limit: 10 + 10 × 99 = 1000 repetitions, so the picture is taken. The group
    // fits 990 letters after the two digits, and one more is refused.
    Mask.SetPicture("##*10{*99@}");
    EXPECT_TRUE(Mask.ValidText("12" + AnsiString(990, 'a'), true));
    EXPECT_FALSE(Mask.ValidText("12" + AnsiString(991, 'a'), true));
    // A single count of 1000 is taken. Typed "5" fails because no item of the picture takes a
    // digit, and three hyphens are only a beginning of the thousand required.
    Mask.SetPicture("*1000-");
    AnsiString Input = "5";
    EXPECT_FALSE(Mask.ValidInput("", Input, 1, false, true));
    EXPECT_TRUE(Mask.ValidText("---", false));
    EXPECT_FALSE(Mask.ValidText("---", true));
}

// A counted group whose repetitions vary in length, under way from any
// place in the text, keeps a way per count at every position; past a few
// it is refused when set, naming the mask and the item. Up to that it is
// taken, and answers.
TEST(TextMask, CountsOfVaryingLengthFromAnyPlaceAreRefusedWhenSet) {
    // In the refused rows the counts multiply down to the group named: 9 ways for *9{#,##} at its
    // bracket at 5, 2 × 3 × 4 = 24 at the *4 group's bracket at 9, and 3 × 3 = 9 at the inner
    // group at 8. *8{#,##} after *@ is still taken, so the limit lies between 8 and 9 ways.
    const struct {
        const char* Picture;
        const char* Message; // empty: taken
    } Cases[] = {
        {"*@*9{#,##}x",
         "Defs: Error in mask Phone, the item at position 5 is repeated 9 ways at once at any "
         "place in the text, too many to check"},
        {"*2{*3{*4{*5{*@,#}}}}x",
         "Defs: Error in mask Phone, the item at position 9 is repeated 24 ways at once at any "
         "place in the text, too many to check"},
        {"*{*3{*3{#,##}}}", "Defs: Error in mask Phone, the item at position 8 is repeated 9 ways "
                            "at once at any place in the text, too many to check"},
        {"*@*8{#,##}x", ""},
        {"##*10{*99@}", ""},   // each repetition as long as the next
        {"*15{*30[@]}x", ""},  // from the start only, and at most 450 long
        {"*@*500#x", ""},      // one character counted: passed in one step
        {"*500[*@]x", ""},     // the same as [*@]x
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Picture);
        TestOwner Owner;
        TgxTextMask Mask(&Owner);
        // An empty message marks a picture that must be taken.
        if (*C.Message) {
            try {
                Mask.SetPicture(C.Picture);
                ADD_FAILURE();
            } catch (const EgxMaskError& E) {
                EXPECT_EQ(E.Message, C.Message);
            }
            // A refused picture leaves no tree behind.
            EXPECT_EQ(Mask.GetPictureList(), nullptr);
        } else {
            EXPECT_NO_THROW(Mask.SetPicture(C.Picture));
            EXPECT_NE(Mask.GetPictureList(), nullptr);
        }
    }
    TgxTextMask Mask;
    // *@ takes the "ab", then eight repetitions of one or two digits follow. Sixteen digits use
    // "##" each time, eight use "#", and a '-' fits neither alternative.
    Mask.SetPicture("*@*8{#,##}x");
    EXPECT_TRUE(Mask.ValidText("ab" + AnsiString(16, '1') + "x", true));
    EXPECT_TRUE(Mask.ValidText("ab" + AnsiString(8, '1') + "x", true));
    EXPECT_FALSE(Mask.ValidText("ab" + AnsiString(16, '1') + "-1x", true));
}

// A picture that could follow more ways at once than can be checked at
// every place of a long text (many items under way after a repeat, many
// alternatives that can take the same character) is refused when set,
// naming the mask and the item where the ways pass the limit. The common
// pictures with many alternatives are taken.
TEST(TextMask, PicturesFollowingTooManyWaysAtOnceAreRefusedWhenSet) {
    // Builds "*{E,E,...}" with Count copies of Each. Each copy is followed by a comma, and the
    // last comma is overwritten by the closing brace, so Count must be at least one for the braces
    // to pair.
    const auto Alternatives = [](const AnsiString& Each, int Count) {
        AnsiString P = "*{";
        for (int I = 0; I < Count; ++I)
            P += Each + ",";
        P.back() = '}';
        return P;
    };
    // I / 26 picks the first letter and I % 26 the second, so the codes run "aa" to "az", then
    // "ba" onward, ending with "ln" for I = 299.
    AnsiString Codes = "*{"; // 300 two-letter codes
    for (int I = 0; I < 300; ++I)
        Codes += AnsiString{char('a' + I / 26), char('a' + I % 26), ','};
    Codes.back() = '}';
    // Three hundred repetitions of forty '@' items and an 'a', so a text that fits has 12300
    // characters.
    const AnsiString Spaced = "*300{" + AnsiString(40, '@') + "a}";
    const struct {
        AnsiString Picture;
        const char* Message; // empty: taken
    } Cases[] = {
        {"*@" + AnsiString(60, 'a') + "x",
         "Defs: Error in mask Phone, the items up to position 58 can be followed 57 ways at once at "
         "each place in the text, more than 56, too many to check"},
        {Alternatives("a", 60), "Defs: Error in mask Phone, the items up to position 2 can be "
                                "followed 61 ways at once at each place in the text, more than "
                                "56, too many to check"},
        {Alternatives("@a", 30), "Defs: Error in mask Phone, the items up to position 2 can be "
                                 "followed 61 ways at once at each place in the text, more than "
                                 "56, too many to check"},
        {"*@{" + AnsiString(60, '@') + "x}", "Defs: Error in mask Phone, the items up to position "
                                             "3 can be followed 63 ways at once at each place in "
                                             "the text, more than 56, too many to check"},
        {"*@" + AnsiString(50, 'a') + "x", ""},
        {Alternatives("a", 50), ""},
        {Codes, ""},
        {AnsiString(5000, 'a'), ""}, // each literal at one place only
        {"*15{*30[@]}x", ""},         // near the start only
        {Spaced, ""}, // one repetition under way at a time
    };
    for (const auto& C : Cases) {
        // Pictures here run to thousands of characters, so only their first 40 go into the trace.
        SCOPED_TRACE(C.Picture.substr(0, 40));
        TestOwner Owner;
        TgxTextMask Mask(&Owner);
        if (*C.Message) {
            try {
                Mask.SetPicture(C.Picture);
                ADD_FAILURE();
            } catch (const EgxMaskError& E) {
                EXPECT_EQ(E.Message, C.Message);
            }
            EXPECT_EQ(Mask.GetPictureList(), nullptr);
            // As with every refused picture, any text is then accepted.
            EXPECT_TRUE(Mask.ValidText("anything", true));
        } else {
            EXPECT_NO_THROW(Mask.SetPicture(C.Picture));
            EXPECT_NE(Mask.GetPictureList(), nullptr);
        }
    }
    TgxTextMask Mask;
    Mask.SetPicture(Spaced);
    AnsiString Text;
    // Builds exactly 300 repetitions of forty 'z' and an 'a'. Dropping the first 41 characters
    // leaves 299, one short of the count.
    for (int I = 0; I < 300; ++I)
        Text += AnsiString(40, 'z') + "a";
    EXPECT_TRUE(Mask.ValidText(Text, true));
    EXPECT_FALSE(Mask.ValidText(Text.substr(41), true));
}

// Many alternatives at each place, on long texts: a text that fits is
// accepted whole and as typed at its end, one that does not is refused.
TEST(TextMask, ManyAlternativesAcceptLongFittingTexts) {
    // Twenty-two one-character alternatives: the ten digits, then lower-case and upper-case a to
    // f.
    AnsiString Hex = "*{";
    for (const char* Digits : {"0123456789", "abcdef", "ABCDEF"})
        for (const char* D = Digits; *D; ++D)
            Hex += AnsiString(1, *D) + ",";
    Hex.back() = '}';
    // 26 codes from 'a', 26 from 'b' and 8 from 'c', "ca" to "ch", make the 60.
    AnsiString Codes = "*{"; // aa to ch: 60 two-letter codes
    for (char First = 'a'; First <= 'c'; ++First)
        for (char Second = 'a'; Second <= (First == 'c' ? 'h' : 'z'); ++Second)
            Codes += AnsiString{First, Second, ','};
    Codes.back() = '}';
    // The last alternatives, and long enough that a search keeping a frame
    // for every alternative it passed, or cut off by a budget, would
    // refuse them.
    AnsiString Pairs;
    // Ten thousand copies of "ch", 20000 characters of the alternative tried last.
    for (int I = 0; I < 10000; ++I)
        Pairs += "ch";

    // Picture is held by reference to Hex or Codes, which outlive this array; Fits is the expected
    // answer for both checks below.
    const struct {
        const AnsiString& Picture;
        AnsiString Text;
        bool Fits;
    } Cases[] = {
        {Hex, AnsiString(80000, 'F'), true},
        {Hex, AnsiString(79999, 'F') + "G", false},
        {Codes, Pairs, true},
        {Codes, Pairs + "ci", false},
    };
    for (const auto& C : Cases) {
        // Only the first 20 characters of the picture and the last 3 of the text go into the
        // trace.
        SCOPED_TRACE(testing::Message() << C.Picture.substr(0, 20) << " on " << C.Text.size()
                                        << " characters ending " << C.Text.substr(C.Text.size() - 3));
        TgxTextMask Mask;
        Mask.SetPicture(C.Picture);
        EXPECT_EQ(Mask.ValidText(C.Text, true), C.Fits);
        // Its last character typed at the end of the rest.
        const AnsiString Before = C.Text.substr(0, C.Text.size() - 1);
        AnsiString Input = C.Text.substr(C.Text.size() - 1);
        EXPECT_EQ(Mask.ValidInput(Before, Input, static_cast<int>(Before.size()) + 1, true, true),
                  C.Fits);
    }
}

// However long, a text that fits is accepted: by the whole-text check at the
// end of an edit and when one more character is typed at its end.
TEST(TextMask, LongFittingTextsAreAccepted) {
    // Fill builds the long text, and Typed is one character typed at its end. Misfit, when given,
    // is appended to show the text stops fitting.
    const struct {
        const char* Picture;
        TgxCaseType Case;
        char Fill;
        char Typed;
        const char* Misfit; // put last, the text no longer fits
    } Cases[] = {
        {"*#", cstNone, '5', '6', "x"},
        {"*@", cstNone, 'q', 'r', nullptr},
        {"", cstUpper, 'Q', 'r', "q"}, // a case rule alone
        {"{*[#,@]}", cstNone, '7', 'z', nullptr},
        {"*[#,@]x", cstNone, '7', 'x', "y"},
        {"(###) *#", cstNone, '1', '2', "-"},
    };
    for (const auto& C : Cases) {
        for (const int Length : {10000, 100000}) {
            SCOPED_TRACE(testing::Message() << "picture '" << C.Picture << "' length " << Length);
            // A fresh owner for each row and length, with the row's case rule set before the mask
            // is built.
            TestOwner Owner;
            Owner.Case.SetCaseType(C.Case);
            TgxTextMask Mask(&Owner);
            Mask.SetPicture(C.Picture);
            AnsiString Text(Length, C.Fill);
            // Pictures that open with a literal part or close with 'x' get what those parts need:
            // "(123) " in front or an 'x' at the end.
            if (AnsiString(C.Picture).starts_with("(")) Text = "(123) " + Text;
            if (AnsiString(C.Picture).ends_with("x")) Text += "x";
            EXPECT_TRUE(Mask.ValidText(Text, true));
            EXPECT_TRUE(Mask.ValidText(Text, false));
            // For the empty picture under cstUpper, the misfit is a lower-case 'q'. The case rule
            // alone decides, and it refuses that letter.
            if (C.Misfit) {
                EXPECT_FALSE(Mask.ValidText(Text + C.Misfit, true));
            }

            // When the text ends with the picture's closing 'x', that 'x' is dropped and the typed
            // character, 'x' for that row, takes its place. Otherwise the typed character extends
            // the text.
            const AnsiString Before = Text.ends_with("x") ? Text.substr(0, Text.size() - 1) : Text;
            AnsiString Input(1, C.Typed);
            EXPECT_TRUE(
                Mask.ValidInput(Before, Input, static_cast<int>(Before.size()) + 1, false, true));
            // Only the cstUpper row converts, turning the typed 'r' into "R"; every other typed
            // character comes back as it was.
            EXPECT_EQ(Input, C.Case == cstUpper ? "R" : AnsiString(1, C.Typed));
        }
    }
}

} // namespace

// The edit-mask language through a mask definition: which texts fit, what
// typing inserts and converts, and how a bad picture is reported.
using namespace grid;

namespace {

// Builds a mask collection named "Defs" holding one mask named "Phone", so messages from these
// masks read the same as those from TestOwner.
class MaskLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        Defs = std::make_unique<TgxMaskDefs>(nullptr);
        Defs->SetName("Defs");
        Mask = Defs->Masks()->Add();
        Mask->SetName("Phone");
    }

    // Sets the picture and checks one text against it; each call replaces the fixture mask's
    // picture.
    bool Text(const AnsiString& Picture, const AnsiString& S, bool Full) {
        Mask->SetPicture(Picture);
        return Mask->ValidText(S, Full);
    }

    std::unique_ptr<TgxMaskDefs> Defs;
    // The mask Add returned; it is used only while Defs is alive.
    TgxMask* Mask = nullptr;
};

struct MaskTextCase {
    const char* Picture;
    const char* Text;
    bool Full;
    bool Valid;
};

TEST_F(MaskLanguage, WholeTextsAndBeginnings) {
    // Zero counts and empty groups: "*0[#]" lets its optional group be skipped, and "*[]" repeats
    // an empty optional group, so it fits only the empty text. "{a,ab}c" on "abc" first takes "a",
    // fails at 'b' against 'c', and backtracks into "ab". In the case rows, a single '>' binds
    // only what is typed, so standing "a" passes ">?". ">>?" requires upper case, and "<>" after
    // ">>" cancels the rule.
    const MaskTextCase Cases[] = {
        {"###", "12", false, true},
        {"###", "12", true, false},
        {"###", "123", true, true},
        {"###", "12a", false, false},
        {"###", "1234", false, false},
        {"*3#", "123", true, true},
        {"*3#", "12", true, false},
        {"*3#", "1234", true, false},
        {"*#", "", true, false},
        {"*#", "12345", true, true},
        {"[*#]", "", true, true},
        {"[*#]", "123", true, true},
        {"[*#]", "12a", true, false},
        {"?*?", "a", true, false},
        {"?*?", "ab", true, true},
        {"?*?", "abcd", true, true},
        {"{a-f}", "c", true, true},
        {"{a-f}", "g", true, false},
        {"{^a-f}", "g", true, true},
        {"{^a-f}", "c", true, false},
        {"[a-f]", "", true, true},
        {"{;[-;]}", "[", true, true},
        {"{;[-;]}", "\\", true, true},
        {"{;[-;]}", "]", true, true},
        {"{;[-;]}", "a", true, false},
        {"[##]{AM,PM}", "AM", true, true},
        {"[##]{AM,PM}", "12PM", true, true},
        {"[##]{AM,PM}", "12", true, false},
        {"[##]{AM,PM}", "1PM", true, false},
        {"##,??", "12", true, true},
        {"##,??", "12ab", true, false},
        {"", "any text at all", true, true},
        {"", "", true, true},
        {"(###) ###-####", "(555) 123-4567", true, true},
        {"(###) ###-####", "(555) 123", false, true},
        {"(###) ###-####", "(555)-123", false, false},
        // Case rules: a text that is only checked is never converted.
        {">?", "a", true, true},
        {">>?", "a", true, false},
        {">>?", "A", true, true},
        {"<<?", "A", true, false},
        {">><>?", "a", true, true},
        {"&", "a", true, false},
        {"&", "A", true, true},
        {"!", "a", true, false},
        {"!", "1", true, true},
        {"@", "1", true, true},
        {"x#", "X1", true, false},
        {"{A-F}", "c", true, false},
        // Counts on groups, alternatives tried in order with backtracking.
        {"*3[#]", "", true, true},
        {"*3[#]", "123", true, true},
        {"*3[#]", "1234", true, false},
        {"*2{#-}", "1-2-", true, true},
        {"*2{#-}", "1-2", true, false},
        {"*{ab}", "abab", true, true},
        {"*{ab}", "aba", true, false},
        {"{a,ab}c", "abc", true, true},
        {"{a,ab}c", "ac", true, true},
        {"[*[#]]x", "12x", true, true},
        {"*[]", "", true, true},
        {"*[]", "a", true, false},
        {";*;#", "*#", true, true},
        {"a-b", "a-b", true, true},
        // A count of zero: an optional item is skipped, a required one can
        // never be taken, so no text fits it, not even the empty one.
        {"*0[#]", "", true, true},
        {"*0[#]#", "1", true, true},
        {"*0[#]#", "12", true, false},
        {"*0#", "", false, false},
        {"*0#", "", true, false},
        {"#*0{#}", "1", true, false},
    };
    for (const MaskTextCase& C : Cases)
        EXPECT_EQ(Text(C.Picture, C.Text, C.Full), C.Valid)
            << "picture " << C.Picture << " text " << C.Text << " full " << C.Full;
}

// Like InputCase, but no case rule is set by the row.
struct MaskInputCase {
    const char* Picture;
    const char* Text;
    const char* Input;
    int Caret;
    bool Full;
    bool Insert;
    bool Valid;
    const char* Result; // the input afterwards
};

TEST_F(MaskLanguage, TypedInputIsConvertedAndGetsItsLiterals) {
    // Two worked rows. "a#" with caret -3 is brought to 1, so nothing of the text "a" precedes the
    // input, and the required 'a' is inserted before the typed "1", giving "a1". "###-####" with
    // "12" and '-' typed at 3 is refused, since the third character must be a digit and no literal
    // is due there.
    const MaskInputCase Cases[] = {
        {"(###) ###-####", "", "5", 1, false, true, true, "(5"},
        {"(###) ###-####", "", "(", 1, false, true, true, "("},
        {"(###) ###-####", "(555", "1", 5, false, true, true, ") 1"},
        {"(###) ###-####", "(555) 123", "-", 10, false, true, true, "-"},
        {"(###) ###-####", "(555) 123", "4", 10, false, true, true, "-4"},
        {"(###) ###-####", "", "5", 1, false, false, false, "5"},
        {"###-####", "12", "-", 3, false, true, false, "-"},
        {"&&", "", "a", 1, false, false, true, "A"},
        {"!", "", "a", 1, false, false, false, "a"},
        {"!", "", "1", 1, false, false, true, "1"},
        {">?", "", "a", 1, false, false, true, "A"},
        {"<?", "", "A", 1, false, false, true, "a"},
        {"?", "", "A", 1, false, false, true, "A"},
        {">>@", "", "b", 1, false, false, true, "B"},
        {"{A-F}", "", "c", 1, false, false, true, "C"},
        {"{^A-F}", "", "c", 1, false, false, true, "c"},
        {"{A-F}", "", "g", 1, false, false, false, "g"},
        {"x#", "", "X", 1, false, false, true, "x"},
        // What stood after the caret is not part of the candidate.
        {"###", "12a", "3", 3, true, false, true, "3"},
        {"###", "1", "2", 2, true, false, false, "2"},
        // A caret outside the text is brought back into it.
        {"##", "1", "2", 9, false, false, true, "2"},
        {"a#", "a", "1", -3, false, true, true, "a1"},
        // A typed character equal to a literal, when taking it as the
        // literal fails, is the character after the inserted literal.
        {"0#", "", "0", 1, true, true, true, "00"},
        {"0#", "", "0", 1, false, true, true, "0"},
        // An optional literal is not inserted when the input fits without it.
        {"[-]#", "", "1", 1, false, true, true, "1"},
        // Two literals could be inserted: no single answer.
        {"{a,b}#", "", "1", 1, false, true, false, "1"},
    };
    // One mask serves all rows; each SetPicture replaces the previous picture.
    for (const MaskInputCase& C : Cases) {
        Mask->SetPicture(C.Picture);
        AnsiString Input = C.Input;
        EXPECT_EQ(Mask->ValidInput(C.Text, Input, C.Caret, C.Full, C.Insert), C.Valid)
            << "picture " << C.Picture << " text " << C.Text << " input " << C.Input;
        EXPECT_EQ(Input, AnsiString(C.Result)) << "picture " << C.Picture << " input " << C.Input;
    }
}

// CaseType and Optional are set on the mask's own case rule for the row.
struct CaseRuleCase {
    TgxCaseType CaseType;
    bool Optional;
    const char* Picture;
    const char* Text;
    const char* Input;
    bool Valid;
    const char* Result;
};

TEST_F(MaskLanguage, TextCaseRuleAppliesWhereThePictureHasNone) {
    // Under cstTitle, a letter starts a word only at the text's start or right after whitespace,
    // so 'w' after "Hello " becomes 'W' but after "Hello" stays. Under cstSentence, the last
    // non-blank character before the letter must be '.', and an empty text counts as a sentence
    // start.
    const CaseRuleCase Cases[] = {
        {cstUpper, false, "!", "", "a", true, "A"},
        {cstUpper, false, "?", "", "a", true, "A"},
        {cstLower, false, "?", "", "A", true, "a"},
        {cstLower, true, "?", "", "A", true, "a"},
        {cstTitle, false, "*@", "Hello ", "w", true, "W"},
        {cstTitle, false, "*@", "Hello", "w", true, "w"},
        {cstSentence, false, "*@", "End. ", "n", true, "N"},
        {cstSentence, false, "*@", "End ", "n", true, "n"},
        {cstSentence, false, "*@", "", "n", true, "N"},
        // A text that stands already must keep the rule too.
        {cstTitle, false, "*@", "hello ", "w", false, "w"},
        // The picture's own rule comes first.
        {cstUpper, false, "<?", "", "A", true, "a"},
    };
    for (const CaseRuleCase& C : Cases) {
        Mask->GetTextCase()->SetCaseType(C.CaseType);
        Mask->GetTextCase()->SetOptional(C.Optional);
        Mask->SetPicture(C.Picture);
        AnsiString Input = C.Input;
        // The caret is one past the standing text, so the input is typed at its end.
        const int Caret = static_cast<int>(AnsiString(C.Text).size()) + 1;
        // Full compare and insertion are both off, so only conversion can change the input.
        EXPECT_EQ(Mask->ValidInput(C.Text, Input, Caret, false, false), C.Valid)
            << "picture " << C.Picture << " text " << C.Text;
        EXPECT_EQ(Input, AnsiString(C.Result)) << "picture " << C.Picture << " text " << C.Text;
    }
    // A required rule refuses a text in the other case; an optional one lets
    // text that stands already pass.
    Mask->GetTextCase()->SetCaseType(cstUpper);
    Mask->GetTextCase()->SetOptional(false);
    // Two letters under an upper rule that is not optional: "ab" fails, and making the rule
    // optional alone changes the answer.
    Mask->SetPicture("??");
    EXPECT_FALSE(Mask->ValidText("ab", true));
    Mask->GetTextCase()->SetOptional(true);
    EXPECT_TRUE(Mask->ValidText("ab", true));
}

struct ErrorCase {
    const char* Picture;
    const char* Message;
};

TEST_F(MaskLanguage, BadPictureNamesTheFaultAndThenAcceptsEverything) {
    const ErrorCase Cases[] = {
        {"{##", "Defs: Error in mask Phone, expected '}' at position 4"},
        {"[#,#", "Defs: Error in mask Phone, expected ']' at position 5"},
        {"{a-f", "Defs: Error in mask Phone, expected '}' at position 5"},
        {"##;", "Defs: Error in mask Phone, unexpected end of picture"},
        {"#*3", "Defs: Error in mask Phone, unexpected end of picture"},
        {"#*", "Defs: Error in mask Phone, unexpected end of picture"},
        {"#]", "Defs: Error in mask Phone, invalid character ']' at position 2"},
        {"^#", "Defs: Error in mask Phone, invalid character '^' at position 1"},
        {"*>#", "Defs: Error in mask Phone, invalid character '>' at position 2"},
        {"*2,#", "Defs: Error in mask Phone, invalid character ',' at position 3"},
        {"{#}}", "Defs: Error in mask Phone, invalid character '}' at position 4"},
    };
    for (const ErrorCase& C : Cases) {
        // Setting "#" first makes every bad picture differ from the one before, since a picture
        // equal to the current one is not parsed again.
        Mask->SetPicture("#");
        try {
            Mask->SetPicture(C.Picture);
            ADD_FAILURE() << "no error for " << C.Picture;
        } catch (const EgxMaskError& E) {
            EXPECT_EQ(E.Message, AnsiString(C.Message)) << C.Picture;
        }
        // The picture is kept, but fits any text and any input unchanged.
        EXPECT_EQ(Mask->GetPicture(), AnsiString(C.Picture));
        EXPECT_FALSE(Mask->TextMask()->PictureValid());
        EXPECT_EQ(Mask->TextMask()->GetPictureList(), nullptr);
        EXPECT_TRUE(Mask->ValidText("anything", true));
        AnsiString Input = "zz";
        // Caret 2 follows the "x". Even with Full and Insert on, the input comes back unchanged.
        EXPECT_TRUE(Mask->ValidInput("x", Input, 2, true, true));
        EXPECT_EQ(Input, AnsiString("zz"));
    }
    // A good picture afterwards is parsed and used again.
    Mask->SetPicture("##");
    EXPECT_TRUE(Mask->TextMask()->PictureValid());
    EXPECT_FALSE(Mask->ValidText("a", false));
}

TEST_F(MaskLanguage, ParseErrorHandlerMayKeepTheErrorQuiet) {
    AnsiString Heard;
    // The handler is called with Raise already true; clearing it keeps SetPicture from throwing,
    // so the test goes on.
    Mask->SetOnParseError([&](TObject*, const AnsiString& Message, bool& Raise) {
        EXPECT_TRUE(Raise);
        Heard = Message;
        Raise = false;
    });
    Mask->SetPicture("#]");
    // The same picture again is not parsed again.
    Heard.clear();
    Mask->SetPicture("#]");
    EXPECT_EQ(Heard, AnsiString());
    // A different picture in between makes the next "#]" a change, so it is parsed again and the
    // handler hears the error.
    Mask->SetPicture("#]#");
    Mask->SetPicture("#]");
    EXPECT_NE(Heard.find("Error in mask Phone, invalid character ']' at position 2"),
              AnsiString::npos);
    EXPECT_FALSE(Mask->TextMask()->PictureValid());
}

TEST_F(MaskLanguage, TreeRecordsWhereEachItemStands) {
    // Pos, Len and RangeHigh are 1-based positions and lengths in the picture text.
    struct NodeCase {
        const char* Picture;
        TgxPictureNodeType Type;
        int Count, Pos, Len, RangeHigh;
        bool Optional, Negate;
    };
    // The first top-level item, or the range inside the first group.
    const NodeCase Cases[] = {
        {"##,??", pntMaskChars, 1, 1, 2, 0, false, false},
        {"*12#?", pntMaskChars, 12, 4, 1, 0, false, false},
        {"*#?", pntMaskChars, -1, 2, 1, 0, false, false},
        {";ab", pntLiteralChars, 1, 1, 2, 0, false, false},
        {">>#", pntCase, 1, 1, 2, 0, false, false},
        {"<>#", pntCase, 1, 1, 2, 0, false, false},
        {"<#", pntCase, 1, 1, 1, 0, false, false},
        {"{;[-;]}", pntRange, 1, 3, 5, 6, false, false},
        {"[^a-f]", pntRange, 1, 3, 3, 5, false, true},
    };
    for (const NodeCase& C : Cases) {
        Mask->SetPicture(C.Picture);
        TgxPictureList* List = Mask->TextMask()->GetPictureList();
        ASSERT_NE(List, nullptr) << C.Picture;
        const TgxPictureNode* Root = List->Root();
        EXPECT_EQ(Root->NodeType, pntGroup);
        EXPECT_FALSE(Root->Optional);
        const TgxPictureNode* N = Root->Child.get();
        // Range rows look one level down, inside the picture's first group.
        if (C.Type == pntRange) {
            EXPECT_EQ(N->NodeType, pntGroup) << C.Picture;
            // The enclosing group is optional exactly when the picture opens with '['.
            EXPECT_EQ(N->Optional, C.Picture[0] == '[') << C.Picture;
            N = N->Child.get();
        }
        ASSERT_NE(N, nullptr) << C.Picture;
        EXPECT_EQ(N->NodeType, C.Type) << C.Picture;
        EXPECT_EQ(N->Count, C.Count) << C.Picture;
        EXPECT_EQ(N->Pos, C.Pos) << C.Picture;
        EXPECT_EQ(N->Len, C.Len) << C.Picture;
        if (C.Type == pntRange) {
            EXPECT_EQ(N->RangeHigh, C.RangeHigh) << C.Picture;
            EXPECT_EQ(N->Negate, C.Negate) << C.Picture;
        }
    }
    // A top-level comma ends the picture; alternatives chain inside a group.
    Mask->SetPicture("##,??");
    // After "##" the top-level comma ends the picture, so the two mask characters stand alone.
    EXPECT_EQ(Mask->TextMask()->GetPictureList()->Root()->Child->Next, nullptr);
    Mask->SetPicture("{a,b}");
    const TgxPictureNode* Group = Mask->TextMask()->GetPictureList()->Root()->Child.get();
    ASSERT_NE(Group->Child->NextAlternative, nullptr);
    // In "{a,b}" the second alternative starts at 'b', position 4.
    EXPECT_EQ(Group->Child->NextAlternative->Pos, 4);
    // Each literal character is an item of its own.
    Mask->SetPicture("ab");
    const TgxPictureNode* A = Mask->TextMask()->GetPictureList()->Root()->Child.get();
    EXPECT_EQ(A->Len, 1);
    ASSERT_NE(A->Next, nullptr);
    EXPECT_EQ(A->Next->Pos, 2);
}

TEST_F(MaskLanguage, MultibyteCharactersCountOnce) {
    const MaskTextCase Texts[] = {
        {"?", "\xC3\xA9", true, true},
        {"?", "\xC3\xA9" "a", true, false},
        {"??", "\xC3\xA9" "a", true, true},
        {"@#", "\xE2\x82\xAC" "1", true, true},
        {"\xC3\xA9#", "\xC3\xA9" "1", true, true},
        {";\xC3\xA9#", "\xC3\xA9" "1", true, true},
        {"{\xC3\xA0-\xC3\xBC}", "\xC3\xA9", true, true},
        {"#", "\xC3\xA9", false, false},
    };
    for (const MaskTextCase& C : Texts)
        EXPECT_EQ(Text(C.Picture, C.Text, C.Full), C.Valid)
            << "picture " << C.Picture << " text " << C.Text << " full " << C.Full;
    Mask->SetPicture("&");
    AnsiString Input = "\xC3\xA9";
    // Full on, Insert off: for '&' the lower-case two-byte letter is converted in place, changing
    // only its second byte.
    EXPECT_TRUE(Mask->ValidInput("", Input, 1, true, false));
    EXPECT_EQ(Input, AnsiString("\xC3\x89"));
    Mask->SetPicture("?#");
    Input = "5";
    // Caret 3 is one past the two bytes of the standing text, so carets count bytes, not
    // characters.
    EXPECT_TRUE(Mask->ValidInput("\xC3\xA9", Input, 3, true, false));
    EXPECT_EQ(Input, AnsiString("5"));
}

// Letters and their cases beyond the alphabets with tables of their own: any
// character Unicode classes as a letter is one, and takes the case a rule
// asks for where that keeps its length in the text. A circled letter is a
// symbol; a case change that would lengthen or shorten the character (capital
// sharp s, dotless i) cannot be made in place, so the rule refuses it.
TEST_F(MaskLanguage, LettersOfEveryAlphabetTakeTheirCase) {
    // Valid and Result give the answer and the input as it comes back.
    struct {
        const char* Picture;
        const char* Typed;
        bool Valid;
        const char* Result;
    } const Cases[] = {
        {"?", "ǆ", true, "ǆ"},       {"?", "ǅ", true, "ǅ"},       {"?", "ß", true, "ß"},
        {"?", "ı", true, "ı"},       {"?", "ẞ", true, "ẞ"},       {"?", "ⓐ", false, "ⓐ"},
        {"@", "ⓐ", true, "ⓐ"},       {"&", "ǆ", true, "Ǆ"},       {"&", "ǅ", true, "Ǆ"},
        {"<<?", "ǅ", true, "ǆ"},     {">?", "ǆ", true, "Ǆ"},      {"!", "ǆ", false, "ǆ"},
        {"{a-z}", "Ｂ", false, "Ｂ"}, {"{ａ-ｚ}", "Ｂ", true, "ｂ"}, {">>?", "ı", false, "ı"},
        {"<<?", "ẞ", false, "ẞ"},     {"&", "ß", true, "ß"},
    };
    for (const auto& C : Cases) {
        Mask->SetPicture(C.Picture);
        AnsiString Input = C.Typed;
        // Each letter is typed alone into an empty text, with full compare and no insertion.
        EXPECT_EQ(Mask->ValidInput("", Input, 1, true, false), C.Valid)
            << C.Picture << " typed " << C.Typed;
        EXPECT_EQ(Input, AnsiString(C.Result)) << C.Picture << " typed " << C.Typed;
    }
    // Checked as standing text, nothing is converted, so only a letter already in the case the
    // picture asks for fits.
    EXPECT_TRUE(Text(">>?", "Ǆ", true));
    EXPECT_FALSE(Text(">>?", "ǆ", true));
    EXPECT_FALSE(Text("<<?", "ǅ", true));
}

// A picture that a top-level comma ends before its first item uses nothing
// of itself, and answers as the empty picture does.
TEST_F(MaskLanguage, EmptyPictureIsAnyText) {
    // The comma in "," and ",##" ends the picture before any item, leaving nothing to match.
    for (const char* Picture : {"", ",", ",##"}) {
        SCOPED_TRACE(std::string("picture '") + Picture + "'");
        // The rule is reset each round, since the end of the loop body sets cstUpper.
        Mask->GetTextCase()->SetCaseType(cstNone);
        Mask->SetPicture(Picture);
        EXPECT_TRUE(Mask->TextMask()->ValidText("", true));
        EXPECT_TRUE(Mask->TextMask()->ValidText("", false));
        EXPECT_TRUE(Mask->TextMask()->ValidText("what ever 123", true));
        AnsiString Input = "q";
        // Caret 4 follows "abc"; the input is accepted unchanged.
        EXPECT_TRUE(Mask->TextMask()->ValidInput("abc", Input, 4, true, true));
        EXPECT_EQ(Input, AnsiString("q"));
        Input = "q";
        EXPECT_TRUE(Mask->TextMask()->ValidInput("", Input, 1, false, false));
        EXPECT_EQ(Input, AnsiString("q"));
        // With no items, the mask's case rule alone still converts: 'q' typed after "AB" comes
        // back as "Q".
        Mask->GetTextCase()->SetCaseType(cstUpper);
        Input = "q";
        EXPECT_TRUE(Mask->TextMask()->ValidInput("AB", Input, 3, true, true));
        EXPECT_EQ(Input, AnsiString("Q"));
    }
}

} // namespace

// Matching of the edit-mask language compared with a plain depth-first search
// written from the rules of the language, over the parsed tree the mask
// exposes, on many small random pictures, texts, carets and case rules.
namespace {

using namespace grid;

// Option bits of a run, as the matcher's option word.
enum : unsigned {
    // The four case bits OR together to oCaseBits, 0x002 | 0x004 | 0x008 | 0x010 = 0x01e, which a
    // case item clears before setting its own. oFull asks for the whole text and oConvert lets
    // typed characters be converted. oInsert lets literals be inserted where the input starts, and
    // oUnique makes every way that fits agree on the literals inserted.
    oUpper = 0x002,
    oOptUpper = 0x004,
    oLower = 0x008,
    oOptLower = 0x010,
    oCaseBits = 0x01e,
    oFull = 0x020,
    oConvert = 0x040,
    oInsert = 0x080,
    oUnique = 0x100,
};

// The state one way of the search carries: the candidate text, which conversions rewrite in place,
// and the 1-based Pos of the next byte to match. It also holds where the typed input starts, how
// many bytes it has, and the literals inserted so far. InputPos 0 with InputLen 0 marks a text
// with no typed part.
struct Rec {
    std::string Text;
    int Pos = 1;
    int InputPos = 0;
    int InputLen = 0;
    std::string Literals;
};

// Characters of the test texts: ASCII, and two-byte sequences of the
// Latin-1 letters (upper case 0xC3 0x80..0x9E, lower case 0xC3 0xA0..0xBE).
struct NotModelled : std::runtime_error {
    // Thrown where the reference leaves a case unmodelled; being a runtime_error, it makes the
    // random test skip the case.
    NotModelled() : std::runtime_error("not modelled") {}
};

// Pos is 1-based. A lead byte of the form 110xxxxx followed by a continuation byte 10xxxxxx makes
// a two-byte character; every other byte counts as one, including such a lead byte at the text's
// end.
int CharLen(const std::string& S, int Pos) {
    auto B = static_cast<unsigned char>(S[Pos - 1]);
    if ((B & 0xE0) == 0xC0 && Pos < static_cast<int>(S.size()) &&
        (static_cast<unsigned char>(S[Pos]) & 0xC0) == 0x80)
        return 2;
    return 1;
}
// Returns the character starting at 1-based Pos, one or two bytes long.
std::string CharAt(const std::string& S, int Pos) {
    return S.substr(Pos - 1, CharLen(S, Pos));
}
// Only two-byte sequences with lead byte 0xC3 and a second byte from 0x80 to 0xBE count, less the
// three values excluded.
bool IsLatinLetter(const std::string& C) {
    if (C.size() != 2 || static_cast<unsigned char>(C[0]) != 0xC3) return false;
    auto B = static_cast<unsigned char>(C[1]);
    return B != 0x97 && B != 0xB7 && B >= 0x80 && B <= 0xBE && B != 0x9F;
}
// A single byte is a letter by std::isalpha; longer characters only through IsLatinLetter.
bool IsLetter(const std::string& C) {
    if (C.size() == 1) return std::isalpha(static_cast<unsigned char>(C[0])) != 0;
    return IsLatinLetter(C);
}
// A letter whose second byte is 0xA0 or more moves down by 0x20, so 0xA9 becomes 0x89. Single
// bytes go through std::toupper, and anything else comes back unchanged.
std::string Upper(std::string C) {
    if (C.size() == 1)
        C[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(C[0])));
    else if (IsLatinLetter(C) && static_cast<unsigned char>(C[1]) >= 0xA0)
        C[1] = static_cast<char>(C[1] - 0x20);
    return C;
}
// The reverse: a letter whose second byte is below 0xA0 moves up by 0x20.
std::string Lower(std::string C) {
    if (C.size() == 1)
        C[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(C[0])));
    else if (IsLatinLetter(C) && static_cast<unsigned char>(C[1]) < 0xA0)
        C[1] = static_cast<char>(C[1] + 0x20);
    return C;
}
// Lowers each character, stepping by CharLen, so a typed literal can be compared without case.
std::string LowerAll(const std::string& S) {
    std::string R;
    for (int P = 1; P <= static_cast<int>(S.size()); P += CharLen(S, P))
        R += Lower(CharAt(S, P));
    return R;
}

// The plain search: every rule taken as it reads, no shortcuts.
class RefMatcher {
public:
    // P keeps the picture text, because nodes store only positions into it. CaseType and
    // CaseOptional are the owner's rule, used where the picture sets none.
    RefMatcher(const std::string& Picture, TgxCaseType CaseType, bool CaseOptional)
        : P(Picture), CaseTypeRule(CaseType), CaseOpt(CaseOptional) {}

    // Clears all search state, then searches from Root, with parent 0 as the top. Only State 1
    // means one standing success; then Result is the inserted literals followed by the input as
    // converted. R is taken by value, so each run RefValidInput makes starts from the same record.
    bool Run(const TgxPictureNode* Root, Rec R, unsigned Opts, std::string& Result) {
        Stack.clear();
        State = 0;
        In = std::move(R);
        FoundLiterals.clear();
        CommonLiterals.clear();
        FoundInput.clear();
        Steps = 0;
        SubItems(0, Opts, 0, Root);
        if (State != 1) return false;
        Result = FoundLiterals + FoundInput;
        return true;
    }
    // Counts SubItems calls over a run; past two million the run throws, and the random test skips
    // the case.
    long Steps = 0;

private:
    // One frame per repetition under way. Parent is the 1-based index of the enclosing frame, 0
    // for the top. Iter is the repetition number, with 0 meaning an optional item skipped, and
    // TextPos is where this repetition began.
    struct Entry {
        int Parent;
        const TgxPictureNode* Node;
        int Iter;
        int TextPos;
    };

    int Len() const { return static_cast<int>(In.Text.size()); }
    bool Exhausted() const { return In.Pos > Len(); }
    char PicAt(int Pos) const { return P[Pos - 1]; }
    // True when Pos lies within the typed input, the bytes from InputPos to InputPos + InputLen -
    // 1.
    bool IsInputChar() const {
        return In.InputPos <= In.Pos && In.Pos <= In.InputPos + In.InputLen - 1;
    }
    static bool IsUpperType(unsigned T) { return T == oUpper || T == oOptUpper; }

    // In.Text[In.Pos - 2] is the byte before 1-based Pos. The text's start, or whitespace or a NUL
    // in that byte, begins a word.
    bool WordStart() const {
        if (In.Pos == 1) return true;
        char C = In.Text[In.Pos - 2];
        return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == 0;
    }
    // Scans back over whitespace. If the last other character is '.', a sentence begins; any other
    // character means it does not; only whitespace back to the start counts as a start.
    bool SentenceStart() const {
        if (In.Pos == 1) return true;
        for (int I = In.Pos - 2; I >= 0; --I) {
            char C = In.Text[I];
            if (C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == 0) continue;
            return C == '.';
        }
        return true;
    }
    // A case bit set by the picture wins, checked in the order upper, lower, optional upper,
    // optional lower. Otherwise the owner's rule applies, title and sentence only at their starts,
    // and Default elsewhere. Example: cstTitle with CaseOpt true at a word start gives oOptUpper.
    unsigned CaseType(unsigned Opts, unsigned Default) const {
        for (unsigned B : {oUpper, oLower, oOptUpper, oOptLower})
            if (Opts & B) return B;
        unsigned Up = CaseOpt ? oOptUpper : oUpper;
        switch (CaseTypeRule) {
        case cstUpper:
            return Up;
        case cstLower:
            return CaseOpt ? oOptLower : oLower;
        case cstSentence:
            return SentenceStart() ? Up : Default;
        case cstTitle:
            return WordStart() ? Up : Default;
        default:
            return Default;
        }
    }
    // A character is converted only if it was typed, a case type applies, and the run allows
    // conversion.
    bool CanConvert(unsigned T, unsigned Opts) const {
        return IsInputChar() && T != 0 && (Opts & oConvert);
    }
    std::string Cur() const { return CharAt(In.Text, In.Pos); }
    // Replaces exactly C.size() bytes at Pos, so a conversion keeps the text's length and every
    // later position stays valid.
    void Put(const std::string& C) { In.Text.replace(In.Pos - 1, C.size(), C); }

    // A letter checked against case type T (for ? and @).
    bool LetterCase(unsigned T, unsigned Opts) {
        std::string C = Cur();
        if (CanConvert(T, Opts)) {
            Put(IsUpperType(T) ? Upper(C) : Lower(C));
            return true;
        }
        if (T == 0) return true;
        bool InCase = IsUpperType(T) ? Upper(C) == C : Lower(C) == C;
        if (T == oUpper || T == oLower) return InCase;
        return IsInputChar() ? InCase : true;
    }
    // Converts when allowed, and otherwise demands that the letter already be upper case. For '!'
    // with no rule the type is 0 and conversion is off, so a lower-case letter fails.
    bool UpperLetter(unsigned T, unsigned Opts) {
        std::string C = Cur();
        if (CanConvert(T, Opts)) {
            Put(Upper(C));
            return true;
        }
        return Upper(C) == C;
    }
    // Checks the character at Pos against one mask character and, on success, steps Pos by that
    // character's byte length; an exhausted text fails.
    bool MaskChar(char M, unsigned Opts) {
        if (Exhausted()) return false;
        std::string C = Cur();
        bool Ok = false;
        switch (M) {
        case '#':
            Ok = C.size() == 1 && C[0] >= '0' && C[0] <= '9';
            break;
        case '&':
            // '&' needs a letter and defaults to upper case, so even without a rule it either
            // converts or demands upper case.
            Ok = IsLetter(C) && UpperLetter(CaseType(Opts, oUpper), Opts);
            break;
        case '!':
            // '!' lets any non-letter pass, and applies to letters only a case rule in force,
            // never a default.
            Ok = !IsLetter(C) || UpperLetter(CaseType(Opts, 0), Opts);
            break;
        case '?':
            Ok = IsLetter(C) && LetterCase(CaseType(Opts, 0), Opts);
            break;
        case '@':
            Ok = !IsLetter(C) || LetterCase(CaseType(Opts, 0), Opts);
            break;
        default:
            ADD_FAILURE() << "not a mask character: " << M;
        }
        if (Ok) In.Pos += static_cast<int>(C.size());
        return Ok;
    }
    // Matches a run of mask characters one by one. When the text runs out without a full compare,
    // the run counts as matched, the text being a beginning.
    bool MaskChars(const TgxPictureNode* N, unsigned Opts) {
        for (int I = 0; I < N->Len; ++I) {
            if (Exhausted() && !(Opts & oFull)) return true;
            if (!MaskChar(PicAt(N->Pos + I), Opts)) return false;
        }
        return true;
    }
    // Compares bytes against the byte values of the bounds. A miss on a typed letter, when
    // converting and not negated, is retried in the other case. Negation is applied after that
    // retry, so a negated range never converts.
    bool Range(const TgxPictureNode* N, unsigned Opts) {
        if (Exhausted()) return false;
        std::string LoS = CharAt(P, N->Pos), HiS = CharAt(P, N->RangeHigh), C = Cur();
        // Multibyte characters compare by the locale's order: not modelled here.
        if (LoS.size() > 1 || HiS.size() > 1 || C.size() > 1) throw NotModelled();
        auto Lo = static_cast<unsigned char>(LoS[0]);
        auto Hi = static_cast<unsigned char>(HiS[0]);
        auto In_ = [&](const std::string& X) {
            auto U = static_cast<unsigned char>(X[0]);
            return Lo <= U && U <= Hi;
        };
        bool Ok = In_(C);
        if (!Ok && IsInputChar() && (Opts & oConvert) && IsLetter(C) && !N->Negate) {
            std::string F = Upper(C) == C ? Lower(C) : Upper(C);
            if (In_(F)) {
                Put(F);
                Ok = true;
            }
        }
        if (N->Negate) Ok = !Ok;
        if (Ok) In.Pos += static_cast<int>(C.size());
        return Ok;
    }

    // One literal character; Typed says the text's own character was
    // already tried.
    bool LiteralChar(const TgxPictureNode* N, unsigned Opts, bool& Typed) {
        std::string L = PicAt(N->Pos) == ';' ? CharAt(P, N->Pos + 1) : CharAt(P, N->Pos);
        if (!Typed && Len() - In.Pos + 1 >= static_cast<int>(L.size())) {
            std::string C = In.Text.substr(In.Pos - 1, L.size());
            bool Match = (IsInputChar() && (Opts & oConvert)) ? LowerAll(C) == LowerAll(L) : C == L;
            if (Match) {
                Put(L);
                In.Pos += static_cast<int>(L.size());
                Typed = true;
                return true;
            }
        }
        if (In.Pos == In.InputPos && (Opts & oInsert)) {
            In.Literals += L;
            return true;
        }
        return false;
    }
    // Takes the literal and goes on. Suppose the text's own character was taken as the literal,
    // insertion was possible there, and the rest failed without changing State. Then the record is
    // restored and the literal is inserted instead, so the typed character meets the next item.
    // Example: "0#" with Full: the typed "0" as the literal leaves '#' unmet, so "0" is inserted
    // and the typed 0 takes '#', giving "00".
    bool Literals(int K, const TgxPictureNode* N, unsigned Opts) {
        if (Exhausted() && !(Opts & oFull)) return true;
        Rec Before = In;
        bool CouldInsert = In.Pos == In.InputPos && (Opts & oInsert);
        bool Typed = false;
        if (!LiteralChar(N, Opts, Typed)) return false;
        if (Exhausted() && !(Opts & oFull)) return true;
        int StateBefore = State;
        if (NextItems(K, Opts)) return true;
        if (!(Typed && State == StateBefore && CouldInsert)) return false;
        In = Before;
        if (!LiteralChar(N, Opts, Typed)) return false;
        if (Exhausted() && !(Opts & oFull)) return true;
        return NextItems(K, Opts);
    }

    // Length of the common prefix of A and B.
    static int Common(const std::string& A, const std::string& B) {
        size_t I = 0;
        while (I < A.size() && I < B.size() && A[I] == B[I])
            ++I;
        return static_cast<int>(I);
    }
    // Returns whether the success stands.
    bool Bookkeeping(unsigned Opts) {
        // The input as it stands in the text after any conversions, InputLen bytes from InputPos;
        // empty when InputPos lies outside the text.
        auto SetFoundInput = [&] {
            FoundInput = In.InputPos >= 1 && In.InputPos <= Len() + 1
                             ? In.Text.substr(In.InputPos - 1, In.InputLen)
                             : std::string();
        };
        if (!(Opts & oUnique)) {
            if (State == 0) {
                State = 1;
                FoundLiterals = In.Literals;
                SetFoundInput();
            }
            return true;
        }
        // Once the answers disagree with nothing in common left, a further success is let stand so
        // the search stops; the run still fails on State.
        if (!(State < 2 || !CommonLiterals.empty())) return true;
        if (State == 0) {
            State = 1;
            FoundLiterals = CommonLiterals = In.Literals;
            SetFoundInput();
            return false;
        }
        if (In.Literals == CommonLiterals) {
            State = 1;
            FoundLiterals = In.Literals;
            return false;
        }
        int F = Common(CommonLiterals, In.Literals);
        // Nothing in common, so the answer is ambiguous; returning true ends the search with State
        // above 1.
        if (F == 0) {
            ++State;
            CommonLiterals.clear();
            return true;
        }
        if (FoundLiterals != CommonLiterals) ++State;
        CommonLiterals.resize(F);
        if (In.Literals == CommonLiterals) {
            State = 1;
            FoundLiterals = In.Literals;
        }
        return false;
    }

    // Tries repetition Iter of node N under frame Parent; Iter 0 means the node is being entered,
    // where a required node starts at its first repetition and an optional one first tries none.
    // Each try pushes a frame. On failure, or on a success that Bookkeeping does not let stand,
    // the frame is popped and the record restored; only on entry is the next alternative then
    // tried.
    bool SubItems(int Parent, unsigned Opts, int Iter, const TgxPictureNode* N) {
        if (++Steps > 2'000'000) throw std::runtime_error("reference search too long");
        if (!N) return false;
        const bool Entering = Iter == 0;
        if (Iter == 0 && !N->Optional) Iter = 1;
        // Count -1 is unbounded; otherwise a repetition past Count fails.
        if (N->Count != -1 && Iter > N->Count) return false;
        Rec Saved = In;
        Stack.push_back({Parent, N, Iter, In.Pos});
        int K = static_cast<int>(Stack.size());
        bool R = false;
        if (Iter == 0) {
            R = NextItems(K, Opts);
        } else {
            switch (N->NodeType) {
            // A case item clears the case bits and sets its own, then matches the rest under them:
            // ">>" upper, '>' optional upper, "<<" lower, a single '<' optional lower, and "<>"
            // none.
            case pntCase: {
                unsigned O = Opts & ~oCaseBits;
                char A = PicAt(N->Pos);
                char B = N->Len > 1 ? PicAt(N->Pos + 1) : 0;
                if (A == '>')
                    O |= B == '>' ? oUpper : oOptUpper;
                else if (B == '<')
                    O |= oLower;
                else if (B != '>')
                    O |= oOptLower;
                R = NextItems(K, O);
                break;
            }
            case pntLiteralChars:
                R = Literals(K, N, Opts);
                break;
            // A group searches its children with this frame as their parent; the items after the
            // group are reached through NextItems once the child chain ends.
            case pntGroup:
                R = SubItems(K, Opts, 0, N->Child.get());
                break;
            case pntMaskChars:
            case pntRange:
                // A text that ran out without full compare is a beginning and fits. Otherwise the
                // item is matched, and the search goes on past it if text remains or the compare
                // is full.
                if (Exhausted() && !(Opts & oFull)) {
                    R = true;
                } else {
                    R = N->NodeType == pntRange ? Range(N, Opts) : MaskChars(N, Opts);
                    if (R && !(Exhausted() && !(Opts & oFull))) R = NextItems(K, Opts);
                }
                break;
            default:
                ADD_FAILURE() << "unexpected node type";
                break;
            }
        }
        if (R && Bookkeeping(Opts)) return true;
        Stack.resize(K - 1);
        In = Saved;
        if (Entering && N->NextAlternative) return SubItems(Parent, Opts, 0, N->NextAlternative.get());
        return false;
    }

    // Continues after frame K. K 0 is past the whole picture, which fits only if every byte was
    // used. An optional repetition that took nothing fails, so empty repetitions cannot repeat
    // without end.
    bool NextItems(int K, unsigned Opts) {
        if (K == 0) return In.Pos > Len();
        Entry E = Stack[K - 1];
        if (E.Node->Optional && E.Iter > 0 && In.Pos == E.TextPos) return false;
        int StateBefore = State;
        int PosBefore = In.Pos;
        bool R;
        // A required node first takes its remaining counted repetitions. Then comes the next item,
        // or the parent's continuation at the chain's end. Only when that fails is one more
        // repetition tried, so fewer repetitions are preferred.
        if (!E.Node->Optional && E.Iter < E.Node->Count)
            R = SubItems(E.Parent, Opts, E.Iter + 1, E.Node);
        else if (E.Node->Next)
            R = SubItems(E.Parent, Opts, 0, E.Node->Next.get());
        else
            R = NextItems(E.Parent, Opts);
        if (R) return true;
        (void)PosBefore;
        // One more repetition is tried only while answers have not conflicted. It is not tried
        // after a repetition that took no text and left State unchanged, which would loop.
        if (State <= 1 && !(E.Iter > 0 && State == StateBefore && In.Pos == E.TextPos))
            return SubItems(E.Parent, Opts, E.Iter + 1, E.Node);
        return false;
    }

    std::string P;
    TgxCaseType CaseTypeRule;
    bool CaseOpt;
    std::vector<Entry> Stack;
    // The run's outcome as Bookkeeping keeps it.
    int State = 0;
    Rec In;
    // FoundLiterals and FoundInput make up the answer; CommonLiterals is the prefix shared by the
    // ways found so far.
    std::string FoundLiterals, CommonLiterals, FoundInput;
};

// No typed part, so nothing is converted or inserted; only oFull may be set.
bool RefValidText(RefMatcher& M, const TgxPictureNode* Root, const std::string& Text, bool Full) {
    Rec R;
    R.Text = Text;
    std::string Out;
    return M.Run(Root, R, Full ? unsigned(oFull) : 0u, Out);
}

// Clamps the caret to the range 1 to text length plus one, drops what stood after it, and puts the
// input there. Runs go plain, then with conversion, then, when Insert is on, inserting without and
// with conversion under oUnique. The first run that fits decides, and Input takes its result.
// Example: "5" typed into an empty text for "(###) ###-####" fails both plain runs and is accepted
// as "(5" by the first inserting run.
bool RefValidInput(RefMatcher& M, const TgxPictureNode* Root, const std::string& Text,
                   std::string& Input, int Caret, bool Full, bool Insert) {
    int L = static_cast<int>(Text.size());
    Caret = std::max(1, std::min(Caret, L + 1));
    Rec R;
    R.Text = Text.substr(0, Caret - 1) + Input;
    R.InputPos = Caret;
    R.InputLen = static_cast<int>(Input.size());
    unsigned Base = Full ? unsigned(oFull) : 0u;
    std::vector<unsigned> Runs{Base, Base | oConvert};
    if (Insert) {
        Runs.push_back(Base | oInsert | oUnique);
        Runs.push_back(Base | oConvert | oInsert | oUnique);
    }
    for (unsigned O : Runs) {
        std::string Out;
        if (M.Run(Root, R, O, Out)) {
            Input = Out;
            return true;
        }
    }
    return false;
}

// Random small pictures built from the language's items.
class PictureGen {
public:
    // Seeded per picture, so each picture index always yields the same picture.
    explicit PictureGen(unsigned Seed) : Rng(Seed) {}
    // One to four top-level items.
    std::string Picture() { return Sequence(0, 1 + Pick(4)); }

private:
    int Pick(int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); }
    // Three cases in eight carry a count: '*', "*2" or "*3".
    std::string Count() {
        switch (Pick(8)) {
        case 0:
            return "*";
        case 1:
            return "*2";
        case 2:
            return "*3";
        default:
            return "";
        }
    }
    // Below depth 2, two choices in ten make a group; at depth 2 the choice is from eight, so no
    // group opens and nesting stays at most two levels deep. A case item never gets a count, since
    // a counted case item is a syntax error.
    std::string Item(int Depth) {
        static const char* Masks = "#?&@!";
        // An escaped digit, since a plain one after a count would lengthen it.
        static const char* Lits[] = {"a", "b", "-", ".", "(", ";1", " ", "\xc3\xa9"};
        static const char* Cases[] = {">", ">>", "<", "<<", "<>"};
        int K = Pick(Depth < 2 ? 10 : 8);
        switch (K) {
        case 0:
        case 1:
        case 2:
            return Count() + std::string(1, Masks[Pick(5)]);
        case 3:
        case 4:
            return Count() + Lits[Pick(8)];
        case 5:
            return Cases[Pick(5)];
        case 6: {
            // Every range closes with ']' here. The ones opened with '{' get their '}' in the pass
            // below, before parsing.
            static const char* Ranges[] = {"a-c", "^a-c", "A-C", "0-5", ";[-;]", "^0-5"};
            return Count() + (Pick(2) ? std::string("[") : std::string("{")) + Ranges[Pick(6)] +
                   "]";
        }
        case 7:
            return Count() + ";*";
        default: {
            bool Opt = Pick(2) == 0;
            std::string S = Count() + (Opt ? "[" : "{");
            // One to three alternatives, each a sequence of one to three items.
            int Alts = 1 + Pick(3);
            for (int A = 0; A < Alts; ++A) {
                if (A) S += ",";
                S += Sequence(Depth + 1, 1 + Pick(3));
            }
            return S + (Opt ? "]" : "}");
        }
        }
    }
    std::string Sequence(int Depth, int N) {
        std::string S;
        for (int I = 0; I < N; ++I)
            S += Item(Depth);
        return S;
    }
    std::mt19937 Rng;
};

// Looks at each '{' followed by an optional '^', a bound, '-' and a second bound, a bound being
// one byte or ';' and the byte after it. It turns the ']' after them into '}'.
std::string Fix(std::string S) {
    // A range written by the generator always closes with ']'; make the
    // required ones close with '}'.
    for (size_t I = 0; I + 4 < S.size(); ++I) {
        if (S[I] != '{') continue;
        size_t J = I + 1;
        if (S[J] == '^') ++J;
        auto Lit = [&](size_t& At) {
            if (At < S.size() && S[At] == ';')
                At += 2;
            else
                ++At;
        };
        size_t A = J;
        Lit(A);
        if (A < S.size() && S[A] == '-') {
            ++A;
            Lit(A);
            if (A < S.size() && S[A] == ']') S[A] = '}';
        }
    }
    return S;
}

// The picture written back from its tree: what the parser read must give
// the same text again.
std::string Rebuild(const std::string& P, const TgxPictureNode* N) {
    std::string S;
    for (; N; N = N->Next.get()) {
        if (N->Count == -1)
            S += "*";
        else if (N->Count != 1)
            S += "*" + std::to_string(N->Count);
        if (N->NodeType != pntGroup) {
            S += P.substr(N->Pos - 1, N->Len);
            continue;
        }
        S += N->Optional ? "[" : "{";
        const TgxPictureNode* C = N->Child.get();
        if (C && C->NodeType == pntRange) {
            if (C->Negate) S += "^";
            // A range whose low bound is escaped starts one before Pos, at the ';': in "{^;[-z}",
            // Pos 7 gives Start 6 and the four characters ";[-z".
            int Start = C->Pos > 1 && P[C->Pos - 2] == ';' ? C->Pos - 1 : C->Pos;
            S += P.substr(Start - 1, C->Len);
        } else {
            for (const TgxPictureNode* A = C; A; A = A->NextAlternative.get()) {
                if (A != C) S += ",";
                S += Rebuild(P, A);
            }
        }
        S += N->Optional ? "]" : "}";
    }
    return S;
}

// One mask named "Probe"; messages from it name "Probe".
struct MaskFixture {
    TgxMaskDefs Defs{nullptr};
    TgxMask* Mask;
    MaskFixture() {
        Mask = Defs.Masks()->Add();
        Mask->SetName("Probe");
    }
};

std::string Show(const std::string& S) {
    return "\"" + S + "\"";
}

TEST(TextMaskMatch, AgreesWithAPlainSearchOnRandomPictures) {
    MaskFixture F;
    TgxTextMask* TM = F.Mask->TextMask();
    // Fixed seed, so the texts, carets and inputs repeat from run to run.
    std::mt19937 Rng(6301);
    // Letters of both cases, digits, the picture's literals, brackets, and three two-byte
    // characters.
    static const char* Alphabet[] = {"a", "A", "b", "B", "c",        "C",        "x",
                                     "X", "0", "1", "5", "9",        "-",        ".",
                                     "(", " ", "[", "]", "\xc3\xa9", "\xc3\x89", "\xc3\xbc"};
    // A length of 0 to MaxLen pieces, each one or two bytes.
    auto RandText = [&](int MaxLen) {
        std::string S;
        int L = static_cast<int>(Rng() % static_cast<unsigned>(MaxLen + 1));
        for (int I = 0; I < L; ++I)
            S += Alphabet[Rng() % std::size(Alphabet)];
        return S;
    };
    const TgxCaseType Cases[] = {cstNone, cstUpper, cstLower, cstSentence, cstTitle};
    int Differences = 0;
    int Compared = 0;
    int Refused = 0;
    std::ostringstream Report;
    // At most 1500 pictures, stopping early after 15 differences so the report stays readable.
    for (int Pic = 0; Pic < 1500 && Differences < 15; ++Pic) {
        PictureGen G(static_cast<unsigned>(Pic * 7919 + 13));
        std::string Picture = Fix(G.Picture());
        // Rules cycle through the five case types, and the optional flag flips every five
        // pictures, so each type is met both ways.
        TgxCaseType CT = Cases[Pic % 5];
        bool CaseOpt = (Pic / 5) % 2 == 1;
        F.Mask->GetTextCase()->SetCaseType(CT);
        F.Mask->GetTextCase()->SetOptional(CaseOpt);
        // A picture the mask refuses is counted, not failed; too many refusals fail the test at
        // the end.
        try {
            TM->SetPicture(AnsiString(Picture.c_str()));
        } catch (const EgxMaskError& E) {
            Report << "refused " << Show(Picture) << ": " << E.what() << "\n";
            ++Refused; // a picture whose search can't be bounded is refused
            continue;
        }
        TgxPictureList* List = TM->GetPictureList();
        if (!List) {
            ADD_FAILURE() << "no tree for " << Picture;
            continue;
        }
        // The tree must write back to the very picture, so every Pos and Len must cover its part
        // of the text exactly.
        EXPECT_EQ(Rebuild(Picture, List->Root()->Child.get()), Picture);
        RefMatcher Ref(Picture, CT, CaseOpt);
        for (int T = 0; T < 12 && Differences < 15; ++T) {
            std::string Text = RandText(5);
            bool Full = (T % 2) == 1;
            bool Want;
            // NotModelled and the step limit are both runtime_errors; the case is then skipped and
            // not compared.
            try {
                Want = RefValidText(Ref, List->Root(), Text, Full);
            } catch (const std::runtime_error&) {
                continue;
            }
            bool Got = TM->ValidText(AnsiString(Text.c_str()), Full);
            ++Compared;
            if (Got != Want) {
                ++Differences;
                Report << "ValidText picture " << Show(Picture) << " case " << int(CT)
                       << (CaseOpt ? " opt" : "") << " text " << Show(Text) << " full " << Full
                       << ": got " << Got << " want " << Want << "\n";
            }
            std::string Input = RandText(3);
            // Carets 0 to 7 often lie outside texts of at most five pieces, so clamping is
            // compared too.
            int Caret = static_cast<int>(Rng() % 8);
            // Insert is on for two of every four texts.
            bool Insert = (T / 2) % 2 == 0;
            std::string WantInput = Input;
            try {
                Want = RefValidInput(Ref, List->Root(), Text, WantInput, Caret, Full, Insert);
            } catch (const std::runtime_error&) {
                continue;
            }
            AnsiString GotInput(Input.c_str());
            Got = TM->ValidInput(AnsiString(Text.c_str()), GotInput, Caret, Full, Insert);
            ++Compared;
            // The input is compared only when both matchers accept; a refused input is not looked
            // at.
            if (Got != Want || (Got && std::string(GotInput.c_str()) != WantInput)) {
                ++Differences;
                Report << "ValidInput picture " << Show(Picture) << " case " << int(CT)
                       << (CaseOpt ? " opt" : "") << " text " << Show(Text) << " input "
                       << Show(Input) << " caret " << Caret << " full " << Full << " insert "
                       << Insert << ": got " << Got << " " << Show(GotInput.c_str()) << " want "
                       << Want << " " << Show(WantInput) << "\n";
            }
        }
    }
    // No differences, more than 20000 comparisons made, and fewer than 100 pictures refused.
    EXPECT_EQ(Differences, 0) << Report.str();
    EXPECT_GT(Compared, 20000);
    EXPECT_LT(Refused, 100) << Report.str();
}

} // namespace

namespace {

struct TextCaseRow {
    const char* Picture;
    const char* Text;
    bool Full;
    bool Want;
};

TEST(TextMaskMatch, WholeTextsFitTheirPictures) {
    // "*2{a,b}" takes two repetitions that may choose different alternatives, so "ba" fits and
    // "bab" does not; "*2[x]" takes up to two.
    const TextCaseRow Rows[] = {
        {"###", "12", false, true},
        {"###", "12", true, false},
        {"###", "123", true, true},
        {"###", "12a", false, false},
        {"*3#", "123", true, true},
        {"*3#", "1234", true, false},
        {"*#", "", true, false},
        {"*#", "98765", true, true},
        {"[*#]", "", true, true},
        {"[*#]", "4567", true, true},
        {"?*?", "ab", true, true},
        {"?*?", "a", true, false},
        {"{a-f}", "c", true, true},
        {"{a-f}", "g", true, false},
        {"{^a-f}", "g", true, true},
        {"{^a-f}", "c", true, false},
        {"[a-f]", "", true, true},
        {"{;[-;]}", "[", true, true},
        {"{;[-;]}", "\\", true, true},
        {"{;[-;]}", "]", true, true},
        {"{;[-;]}", "a", true, false},
        {"[##]{AM,PM}", "AM", true, true},
        {"[##]{AM,PM}", "12PM", true, true},
        {"[##]{AM,PM}", "12", true, false},
        {"##,??", "12", true, true},
        {"##,??", "12ab", true, false},
        {"", "anything at all", true, true},
        {"", "", true, true},
        {";*#", "*5", true, true},
        {"a-b", "a-b", true, true},
        {"*2{a,b}", "ba", true, true},
        {"*2{a,b}", "bab", true, false},
        {"*2[x]", "xx", true, true},
        {"*2[x]", "xxx", true, false},
        {"&&", "ab", true, false},
        {"&&", "AB", true, true},
        {">>?", "a", true, false},
        {"<<?", "a", true, true},
        {">?", "a", true, true},
        {"<>?", "a", true, true},
    };
    // One fixture mask serves every row.
    MaskFixture F;
    for (const auto& R : Rows) {
        F.Mask->SetPicture(R.Picture);
        EXPECT_EQ(F.Mask->TextMask()->ValidText(R.Text, R.Full), R.Want)
            << "picture " << R.Picture << " text " << R.Text << " full " << R.Full;
    }
}

// Full is not a field: the first table below runs without full compare, the second with it.
struct InputRow {
    const char* Picture;
    TgxCaseType Case;
    const char* Text;
    const char* Input;
    int Caret;
    bool Insert;
    bool Want;
    const char* WantInput;
};

TEST(TextMaskMatch, TypedInputIsConvertedAndPrecededByLiterals) {
    // Under cstSentence, "A. B" leaves 'B' as the last non-blank before the caret, so 'c' is not
    // at a sentence start and stays; after "A.  " it is, and becomes 'C'. Caret 0 on "12x" is
    // brought to 1, so the "3" is typed into nothing and fits as a beginning.
    const InputRow Rows[] = {
        {"(###) ###-####", cstNone, "", "5", 1, true, true, "(5"},
        {"(###) ###-####", cstNone, "", "(", 1, true, true, "("},
        {"(###) ###-####", cstNone, "(123", "4", 5, true, true, ") 4"},
        {"(###) ###-####", cstNone, "", "5", 1, false, false, "5"},
        {"&&", cstNone, "", "a", 1, false, true, "A"},
        {"!", cstNone, "", "a", 1, false, false, "a"},
        {"!", cstUpper, "", "a", 1, false, true, "A"},
        {"!", cstNone, "", "1", 1, false, true, "1"},
        {"@*@", cstTitle, "Ab ", "d", 4, false, true, "D"},
        {"@*@", cstTitle, "Ab", "c", 3, false, true, "c"},
        {"@*@", cstSentence, "A. B", "c", 5, false, true, "c"},
        {"@*@", cstSentence, "A.  ", "c", 5, false, true, "C"},
        {"{a-f}", cstNone, "", "C", 1, false, true, "c"},
        // The caret is brought into the text; what stood after it is dropped.
        {"###", cstNone, "12", "3", 9, false, true, "3"},
        {"###", cstNone, "12x", "3", 0, false, true, "3"},
        // Two ways to go on with different literals: nothing is inserted.
        {"{a-,b+}#", cstNone, "", "1", 1, true, false, "1"},
        // Two ways that share a beginning: the first one's literals are kept,
        // while a third way that parts from both leaves the input refused.
        {"{ab-,ab+}#", cstNone, "", "1", 1, true, true, "ab-1"},
        {"{ab-,ab+,ab=}#", cstNone, "", "1", 1, true, false, "1"},
        {"{ab-#,ab+?}", cstNone, "", "1", 1, true, true, "ab-1"},
    };
    MaskFixture F;
    for (const auto& R : Rows) {
        F.Mask->GetTextCase()->SetCaseType(R.Case);
        F.Mask->SetPicture(R.Picture);
        AnsiString In(R.Input);
        EXPECT_EQ(F.Mask->TextMask()->ValidInput(R.Text, In, R.Caret, false, R.Insert), R.Want)
            << "picture " << R.Picture << " text " << R.Text << " input " << R.Input;
        EXPECT_STREQ(In.c_str(), R.WantInput) << "picture " << R.Picture << " input " << R.Input;
    }
    // With full compare a typed character equal to a literal that then
    // leaves the picture unfinished is taken after the literal instead.
    const InputRow FullRows[] = {
        {"a@", cstNone, "", "a", 1, true, true, "aa"},
        {"a@", cstNone, "", "a", 1, false, false, "a"},
        {"###", cstNone, "1", "2", 2, true, false, "2"},
        {"##-##", cstNone, "12", "34", 3, true, true, "-34"},
    };
    // Examples: "##-##" with "12" standing and "34" typed at caret 3 gets the '-' in front, "-34".
    // "###" with "1" and "2" typed is refused, since full compare needs a third digit.
    for (const auto& R : FullRows) {
        F.Mask->GetTextCase()->SetCaseType(R.Case);
        F.Mask->SetPicture(R.Picture);
        AnsiString In(R.Input);
        EXPECT_EQ(F.Mask->TextMask()->ValidInput(R.Text, In, R.Caret, true, R.Insert), R.Want)
            << "picture " << R.Picture << " text " << R.Text << " input " << R.Input;
        EXPECT_STREQ(In.c_str(), R.WantInput) << "picture " << R.Picture << " input " << R.Input;
    }
}

TEST(TextMaskMatch, AParseErrorHandlerMayKeepTheErrorQuiet) {
    MaskFixture F;
    std::vector<std::string> Messages;
    // Captured by reference, so the test decides for each call whether the handler lets the error
    // raise.
    bool Raise = false;
    F.Mask->SetOnParseError([&](TObject*, const AnsiString& Message, bool& R) {
        Messages.emplace_back(Message.c_str());
        R = Raise;
    });
    // Raise is false, so the error is reported and kept quiet.
    EXPECT_NO_THROW(F.Mask->SetPicture("{##"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("Error in mask Probe, expected '}' at position 4"),
              std::string::npos)
        << Messages[0];
    EXPECT_FALSE(F.Mask->TextMask()->PictureValid());
    EXPECT_TRUE(F.Mask->TextMask()->ValidText("abc", true));
    Raise = true;
    // With Raise true the handler still hears the error, and then SetPicture throws.
    EXPECT_THROW(F.Mask->SetPicture("#]"), EgxMaskError);
    EXPECT_EQ(Messages.size(), 2u);
    F.Mask->SetPicture("##");
    EXPECT_TRUE(F.Mask->TextMask()->PictureValid());
    EXPECT_FALSE(F.Mask->TextMask()->ValidText("abc", true));
    EXPECT_TRUE(F.Mask->TextMask()->ValidText("12", true));
}

TEST(TextMaskMatch, SyntaxErrorsNameTheMaskAndLeaveEveryTextValid) {
    const struct {
        const char* Picture;
        const char* Message;
    } Rows[] = {
        {"{##", "Error in mask Probe, expected '}' at position 4"},
        {"##;", "Error in mask Probe, unexpected end of picture"},
        {"#]", "Error in mask Probe, invalid character ']' at position 2"},
        {"#*3", "Error in mask Probe, unexpected end of picture"},
        {"*2>#", "Error in mask Probe, invalid character '>' at position 3"},
        {"#^", "Error in mask Probe, invalid character '^' at position 2"},
        {"[#,", "Error in mask Probe, expected ']' at position 4"},
    };
    MaskFixture F;
    for (const auto& R : Rows) {
        std::string Message;
        // With no throw, Message stays empty, so a picture that raises nothing fails the check
        // below.
        try {
            F.Mask->SetPicture(R.Picture);
        } catch (const EgxMaskError& E) {
            Message = E.what();
        }
        // Only a part is compared, as the thrown text may carry more around it.
        EXPECT_NE(Message.find(R.Message), std::string::npos)
            << "picture " << R.Picture << ": " << Message;
        EXPECT_FALSE(F.Mask->TextMask()->PictureValid()) << R.Picture;
        EXPECT_EQ(F.Mask->TextMask()->GetPictureList(), nullptr) << R.Picture;
        EXPECT_TRUE(F.Mask->TextMask()->ValidText("not a match !", true)) << R.Picture;
        AnsiString In("zz");
        EXPECT_TRUE(F.Mask->TextMask()->ValidInput("q", In, 2, true, true)) << R.Picture;
        EXPECT_STREQ(In.c_str(), "zz") << R.Picture;
    }
}

TEST(TextMaskMatch, TheTreeRecordsPositionsCountsAndAlternatives) {
    MaskFixture F;
    // Positions: "*3" 1–2, '#' 3, '?' 4, '[' 5, ';' 6, '[' 7, '-' 8, ';' 9, ']' at 10 and 11, ">>"
    // 12–13, '{' 14, 'a' 15, ',' 16, "*b" 17–18.
    F.Mask->SetPicture("*3#?[;[-;]]>>{a,*b}");
    const TgxPictureNode* Root = F.Mask->TextMask()->GetPictureList()->Root();
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(Root->NodeType, pntGroup);
    EXPECT_EQ(Root->Count, 1);
    EXPECT_FALSE(Root->Optional);
    const TgxPictureNode* N = Root->Child.get();
    ASSERT_NE(N, nullptr); // *3# : a count takes a single mask character
    EXPECT_EQ(N->NodeType, pntMaskChars);
    EXPECT_EQ(N->Count, 3);
    EXPECT_EQ(N->Pos, 3);
    EXPECT_EQ(N->Len, 1);
    N = N->Next.get();
    ASSERT_NE(N, nullptr); // ?
    EXPECT_EQ(N->NodeType, pntMaskChars);
    EXPECT_EQ(N->Pos, 4);
    N = N->Next.get();
    ASSERT_NE(N, nullptr); // [;[-;]]
    EXPECT_EQ(N->NodeType, pntGroup);
    EXPECT_TRUE(N->Optional);
    ASSERT_NE(N->Child, nullptr);
    EXPECT_EQ(N->Child->NodeType, pntRange);
    // The range's Pos is the escaped '[' at 7 and its RangeHigh the escaped ']' at 10; Len 5
    // covers ";[-;]" from 6.
    EXPECT_EQ(N->Child->Pos, 7);
    EXPECT_EQ(N->Child->RangeHigh, 10);
    EXPECT_EQ(N->Child->Len, 5);
    N = N->Next.get();
    ASSERT_NE(N, nullptr); // >>
    EXPECT_EQ(N->NodeType, pntCase);
    EXPECT_EQ(N->Len, 2);
    N = N->Next.get();
    ASSERT_NE(N, nullptr); // {a,*b}
    EXPECT_EQ(N->NodeType, pntGroup);
    EXPECT_FALSE(N->Optional);
    ASSERT_NE(N->Child, nullptr);
    EXPECT_EQ(N->Child->NodeType, pntLiteralChars);
    ASSERT_NE(N->Child->NextAlternative, nullptr);
    EXPECT_EQ(N->Child->NextAlternative->Count, -1);
    // The counted alternative "*b" stands at its 'b', after the '*'.
    EXPECT_EQ(N->Child->NextAlternative->Pos, 18);
    EXPECT_EQ(N->Next, nullptr);
}

} // namespace

namespace {

// A multibyte character is one character in the picture and in the text.
TEST(TextMaskMatch, MultibyteCharactersCountAsOne) {
    const TextCaseRow Texts[] = {
        {"?", "\xc3\xa9", true, true}, // é is a letter
        {"#", "\xc3\xa9", true, false},
        {"@@",
         "\xc3\xa9"
         "x",
         true, true},
        {"@",
         "\xc3\xa9"
         "x",
         true, false},
        {"\xc3\xa9#",
         "\xc3\xa9"
         "5",
         true, true}, // literal é
        {"\xc3\xa9#", "e5", true, false},
        {"{\xc3\xa0-\xc3\xbc}", "\xc3\xa9", true, true}, // à-ü holds é
        {"{\xc3\xa0-\xc3\xbc}", "a", true, false},
        {"*2?", "\xc3\xa9\xc3\xa9", true, true},
        {"*2?", "\xc3\xa9", true, false},
        {"&", "\xc3\x89", true, true}, // É
        {"&", "\xc3\xa9", true, false},
    };
    MaskFixture F;
    for (const auto& R : Texts) {
        F.Mask->SetPicture(R.Picture);
        EXPECT_EQ(F.Mask->TextMask()->ValidText(R.Text, R.Full), R.Want)
            << "picture " << R.Picture << " text " << R.Text;
    }
    // The picture's two-byte literal is inserted in front of the typed "5".
    const InputRow Inputs[] = {
        {"&", cstNone, "", "\xc3\xa9", 1, false, true, "\xc3\x89"},
        {">?", cstNone, "", "\xc3\xa9", 1, false, true, "\xc3\x89"},
        {"\xc3\xa9#", cstNone, "", "5", 1, true, true,
         "\xc3\xa9"
         "5"},
        {"?", cstUpper, "", "\xc3\xa9", 1, false, true, "\xc3\x89"},
    };
    for (const auto& R : Inputs) {
        F.Mask->GetTextCase()->SetCaseType(R.Case);
        F.Mask->SetPicture(R.Picture);
        AnsiString In(R.Input);
        EXPECT_EQ(F.Mask->TextMask()->ValidInput(R.Text, In, R.Caret, true, R.Insert), R.Want)
            << "picture " << R.Picture << " input " << R.Input;
        EXPECT_STREQ(In.c_str(), R.WantInput) << "picture " << R.Picture;
    }
}

} // namespace

namespace {

// Long texts and deep or oversized pictures neither crash nor hang.
TEST(TextMaskMatch, LongTextsAndExtremePicturesAreHandled) {
    MaskFixture F;
    // Sixty thousand digits, which fit every picture here except "*?", since that takes only
    // letters.
    const std::string Long(60000, '7');
    const struct {
        const char* Picture;
        bool Want;
    } Rows[] = {{"", true},     {"*#", true},     {"[*@]", true},
                {"*{#}", true}, {"*[#,@]", true}, {"*?", false}};
    for (const auto& R : Rows) {
        F.Mask->SetPicture(R.Picture);
        EXPECT_EQ(F.Mask->TextMask()->ValidText(Long.c_str(), true), R.Want) << R.Picture;
        // The whole text typed at once into an empty text, with full compare and insertion.
        AnsiString In(Long.c_str());
        EXPECT_EQ(F.Mask->TextMask()->ValidInput("", In, 1, true, true), R.Want) << R.Picture;
    }
    // Counts beyond what an int holds: the picture may raise or be taken, but neither setting it
    // nor checking against it may crash.
    for (const char* Picture : {"*99999999999999999999#", "*4294967297#", "*2147483648#"}) {
        bool Raised = false;
        try {
            F.Mask->SetPicture(Picture);
            F.Mask->TextMask()->ValidText("12", false);
        } catch (const EgxMaskError&) {
            Raised = true;
        }
        EXPECT_TRUE(Raised || F.Mask->TextMask()->PictureValid()) << Picture;
    }
    // Twenty thousand nested optional groups; the test checks only that nothing crashes, and a
    // refusal is caught and dropped.
    std::string Deep = std::string(20000, '[') + "#" + std::string(20000, ']');
    try {
        F.Mask->SetPicture(Deep.c_str());
        F.Mask->TextMask()->ValidText("1", true);
    } catch (const EgxMaskError&) {
    }
    // Twenty thousand literal items in one chain, matched by the same text.
    std::string Wide;
    for (int I = 0; I < 20000; ++I)
        Wide += "a";
    F.Mask->SetPicture(Wide.c_str());
    EXPECT_TRUE(F.Mask->TextMask()->ValidText(Wide.c_str(), true));
}

} // namespace

namespace {

TEST(TextMaskMatch, TextCaseChangesTellTheMaskAndSteerMatching) {
    MaskFixture F;
    F.Mask->SetPicture("?");
    int Changes = 0;
    F.Mask->SetOnChange([&](TObject*) { ++Changes; });
    TgxTextCase* TC = F.Mask->GetTextCase();
    // A changed type notifies once; setting the same type again does not.
    TC->SetCaseType(cstLower);
    EXPECT_EQ(Changes, 1);
    TC->SetCaseType(cstLower);
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(F.Mask->TextMask()->ValidText("A", true));
    // The same holds for the optional flag.
    TC->SetOptional(true);
    EXPECT_EQ(Changes, 2);
    TC->SetOptional(true);
    EXPECT_EQ(Changes, 2);
    // Optional lower: a letter already in the text keeps its case.
    EXPECT_TRUE(F.Mask->TextMask()->ValidText("A", true));
    TgxTextCase Other;
    Other.SetCaseType(cstTitle);
    // Assign copies the type and the optional flag from Other, which was left with the flag off.
    TC->Assign(&Other);
    EXPECT_EQ(TC->CaseType(), cstTitle);
    EXPECT_FALSE(TC->Optional());
    AnsiString In("q");
    // Title case at the text's start converts the typed 'q'.
    EXPECT_TRUE(F.Mask->TextMask()->ValidInput("", In, 1, true, false));
    EXPECT_STREQ(In.c_str(), "Q");
}

TEST(TextMaskMatch, TheParseStackNumbersEntriesFromOne) {
    TgxParseStack S;
    TgxPictureNode N;
    for (int I = 1; I <= 25; ++I)
        EXPECT_EQ(S.Push(I - 1, &N, I, I * 2), I);
    EXPECT_EQ(S.Item(25).Parent, 24);
    EXPECT_EQ(S.Item(25).TextPos, 50);
    S.Pop();
    EXPECT_EQ(S.Count(), 24);
    S.Reset();
    EXPECT_EQ(S.Count(), 0);
    S.Pop(); // an empty stack stays empty
    EXPECT_EQ(S.Count(), 0);
    // After Reset and an extra Pop, numbering starts again at 1.
    EXPECT_EQ(S.Push(0, &N, 0, 1), 1);
}

} // namespace
