// The edit mask's answers checked against a plain reading of its search:
// a depth-first search that tries every way a picture can take a text, in
// order, on small random pictures and texts; and hostile pictures on long
// texts, which must answer right without taking the time a search of every
// way would.
#include "grid/foundation/TextMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "grid/foundation/MaskDefs.h"
#include <cctype>
#include <memory>

using namespace grid;

namespace {

// Length of the shared start of the two strings: "ab" and "ac" give 1, and an empty string gives
// 0.
std::size_t CommonPrefix(const std::string& A, const std::string& B) {
    std::size_t F = 0;
    while (F < A.size() && F < B.size() && A[F] == B[F])
        ++F;
    return F;
}

// The reference: every way the picture takes the text, in the order the
// search tries them. A run that inserts literals weighs each way's literals
// as it meets them (a way met twice counts twice), and what it has weighed
// so far decides, as in the search, whether a repeat that took no text is
// tried once more and whether a typed character equal to a literal is also
// tried after an inserted one. Only the language's case-free part is used
// (#, ?, @, literals, groups, counts, ranges), so no way converts a
// character.
class Reference {
public:
    // InputPos is the 1-based caret where literals may be inserted; literals are inserted only
    // when Insert is also true.
    Reference(const AnsiString& Picture, const AnsiString& Text, int InputPos, bool Full,
              bool Insert)
        : FPicture(Picture), FText(Text), FInputPos(InputPos), FFull(Full), FInsert(Insert) {}

    // False when the search grew too large to follow.
    bool Run(const TgxPictureNode* Root) {
        // Starts at the root with no parent, at text position 1, with no literals. Each call of
        // Sub and Next spends one unit of FBudget, and a budget used up makes Run return false.
        Sub(nullptr, Root, 0, 1, "");
        return FBudget > 0;
    }
    // One entry for each complete way met, holding that way's inserted literals; the same way can
    // appear more than once.
    const std::vector<std::string>& Answers() const { return FAnswers; }
    // The answer of a run that inserts literals: the literals of the ways
    // met agree on one.
    bool Unique(std::string& Literals) const {
        // FState 1 means that, after the last weighing, the ways met agree on FFound.
        Literals = FFound;
        return FState == 1;
    }

private:
    // A chain of these on the call stack, linked through Parent, marks where the search stands in
    // the picture tree. Iteration is the repeat number, and Start is the text position where that
    // repeat began, used to spot a repeat that took no text.
    struct Entry {
        const Entry* Parent;
        const TgxPictureNode* Node;
        int Iteration;
        int Start;
    };

    // Positions are 1-based, so for "ab" position 3 is past the end.
    bool Exhausted(int Pos) const { return Pos > static_cast<int>(FText.size()); }
    void Accept(const std::string& Literals) {
        FAnswers.push_back(Literals);
        if (FInsert) Weigh(Literals);
    }

    // FState 0 means nothing weighed yet, 1 means agreement, and higher values count
    // disagreements. Tracing "ab", "ac", "ad": "ac" shortens Common to "a" while Found stays "ab"
    // and FState stays 1; "ad" then finds Found differing from Common and raises FState to 2.
    void Weigh(const std::string& L) {
        if (FState == 0) {
            FState = 1;
            FFound = FCommon = L;
        } else if (L == FCommon) {
            FState = 1;
            FFound = L;
        } else if (const std::size_t F = CommonPrefix(FCommon, L); F == 0) {
            // Ways that share no literal at all: the search ends refused.
            ++FState;
            FCommon.clear();
            FEnded = true;
        } else {
            if (FFound != FCommon) ++FState;
            FCommon.resize(F);
            if (L == FCommon) {
                FState = 1;
                FFound = L;
            }
        }
    }

    void Sub(const Entry* Parent, const TgxPictureNode* Node, int I, int Pos,
             const std::string& Lits) {
        // FEnded stops every branch once two ways are found to share no literal.
        if (!Node || FEnded || --FBudget <= 0) return;
        const bool Entering = I == 0;
        // A required node starts at iteration 1, while an optional one starts at 0 so the next
        // line can skip it; a Count of -1 puts no bound on iterations.
        if (I == 0 && !Node->Optional) I = 1;
        if (Node->Count != -1 && I > Node->Count) return;
        const Entry K{Parent, Node, I, Pos};
        if (I == 0) {
            Next(&K, Pos, Lits);
        } else if (Node->NodeType == pntGroup) {
            Sub(&K, Node->Child.get(), 0, Pos, Lits);
        } else if (Node->NodeType == pntLiteralChars) {
            Literal(&K, Pos, Lits);
        } else if (Exhausted(Pos) && !FFull) {
            Accept(Lits);
        } else {
            int At = Pos;
            bool Ok = true;
            // The range's ends are read from the picture at Pos and RangeHigh (1-based). A negated
            // range still needs a character to be present.
            if (Node->NodeType == pntRange) {
                const char C = Exhausted(At) ? '\0' : FText[At - 1];
                const bool In = !Exhausted(At) && FPicture[Node->Pos - 1] <= C &&
                                C <= FPicture[Node->RangeHigh - 1];
                Ok = Node->Negate ? !Exhausted(At) && !In : In;
                ++At;
            } else {
                for (int P = Node->Pos; Ok && P < Node->Pos + Node->Len; ++P) {
                    if (Exhausted(At) && !FFull) break;
                    Ok = !Exhausted(At) && Fits(FPicture[P - 1], FText[At - 1]);
                    ++At;
                }
            }
            if (Ok) {
                if (Exhausted(At) && !FFull)
                    Accept(Lits);
                else
                    Next(&K, At, Lits);
            }
        }
        // Every way is followed, so the next alternative always is too,
        // where the alternative begins.
        if (Entering && Node->NextAlternative) Sub(Parent, Node->NextAlternative.get(), 0, Pos, Lits);
    }

    // Only '#', '?' and '@' are handled, since PictureMaker builds no other mask characters. '?'
    // accepts ASCII letters only, and '@' accepts any character.
    static bool Fits(char PictureChar, char C) {
        const bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
        if (PictureChar == '#') return C >= '0' && C <= '9';
        if (PictureChar == '?') return Letter;
        return PictureChar == '@';
    }

    // Tries the text against the literal, then, at the caret, tries inserting it instead.
    void Literal(const Entry* K, int Pos, const std::string& Lits) {
        if (Exhausted(Pos) && !FFull) {
            Accept(Lits);
            return;
        }
        // A leading ';' is not part of the literal: a node ";*" of length 2 yields "*".
        const int Skip = FPicture[K->Node->Pos - 1] == ';' ? 1 : 0;
        const std::string L = FPicture.substr(K->Node->Pos - 1 + Skip, K->Node->Len - Skip);
        const int Before = FState;
        // Matched only when the whole literal appears in the text at Pos.
        const bool Matched =
            Pos - 1 + L.size() <= FText.size() && FText.compare(Pos - 1, L.size(), L) == 0;
        if (Matched) {
            const int At = Pos + static_cast<int>(L.size());
            if (Exhausted(At) && !FFull)
                Accept(Lits);
            else
                Next(K, At, Lits);
        }
        // Insertion is tried at the caret when the text did not match, or when following the match
        // added no weighing (FState unchanged), the same rule DepthFirst::CheckLiteral uses. The
        // position stays put and the literal is added to the literals.
        if (FInsert && Pos == FInputPos && !FEnded && (!Matched || FState == Before))
            Next(K, Pos, Lits + L);
    }

    // Chooses the step after a finished iteration of K's node: another required repeat, the next
    // sibling, or a climb to the parent. At the root (K null), a way counts only if it used all
    // the text.
    void Next(const Entry* K, int Pos, const std::string& Lits) {
        if (FEnded || --FBudget <= 0) return;
        if (!K) {
            if (Exhausted(Pos)) Accept(Lits);
            return;
        }
        const TgxPictureNode* Node = K->Node;
        const int I = K->Iteration;
        const bool Empty = Pos == K->Start;
        // A further optional repeat that took no text is a dead end, which keeps unbounded repeats
        // from looping.
        if (Node->Optional && I > 0 && Empty) return;
        const bool Required = !Node->Optional && I < Node->Count;
        const int Before = FState;
        if (Required)
            Sub(K->Parent, Node, I + 1, Pos, Lits);
        else if (Node->Next)
            Sub(K->Parent, Node->Next.get(), 0, Pos, Lits);
        else
            Next(K->Parent, Pos, Lits);
        // One more repeat, even of a counted item whose next repeat was just
        // tried as the next step; a repeat that took no text only while the
        // weighing moved on.
        if (FState <= 1 && !(I > 0 && Empty && FState == Before))
            Sub(K->Parent, Node, I + 1, Pos, Lits);
    }

    const std::string FPicture;
    const std::string FText;
    const int FInputPos;
    const bool FFull;
    const bool FInsert;
    // Spent by each call of Sub and Next; at zero the search stops and Run reports that it could
    // not follow every way.
    long FBudget = 200000;
    std::vector<std::string> FAnswers;
    int FState = 0;
    std::string FFound, FCommon;
    // Set when two ways share no literal; every later call returns at once.
    bool FEnded = false;
};

// One check of a text, or of typed input, through the reference; false in
// Known when the reference could not follow every way.
struct Expected {
    bool Known = true;
    bool Valid = false;
    std::string Input;
};

// A text check: no caret and no insertion, and valid when at least one way takes the text.
Expected ReferenceText(const TgxPictureList& List, const std::string& Picture,
                       const std::string& Text, bool Full) {
    Reference R(Picture, Text, 0, Full, false);
    Expected E;
    E.Known = R.Run(List.Root());
    E.Valid = !R.Answers().empty();
    return E;
}

Expected ReferenceInput(const TgxPictureList& List, const std::string& Picture,
                        const std::string& Text, const std::string& Input, int Caret, bool Full,
                        bool Insert) {
    // The text after the caret is dropped: Text "1b", caret 3 and Input "a" give "1ba".
    const std::string Candidate = Text.substr(0, Caret - 1) + Input;
    Expected E;
    E.Input = Input;
    // Without case rules the converting runs answer as the plain ones.
    for (const bool Literals : {false, true}) {
        if (Literals && !Insert) break;
        Reference R(Picture, Candidate, Caret, Full, Literals);
        E.Known = E.Known && R.Run(List.Root());
        std::string Inserted;
        if (!Literals ? !R.Answers().empty() : R.Unique(Inserted)) {
            E.Valid = true;
            // Inserted literals go before the typed text. For picture "-#", empty text and typed
            // "5", the plain run fails, the inserting run inserts "-", and Input becomes "-5".
            E.Input = Inserted + Input;
            return E;
        }
    }
    return E;
}

// A random picture of the case-free part of the language.
class PictureMaker {
public:
    explicit PictureMaker(unsigned Seed) : FRandom(Seed) {}

    std::string Picture() {
        std::string P;
        // One to four items at the top level.
        const int Items = Pick(1, 4);
        for (int I = 0; I < Items; ++I)
            P += Item(0);
        return P;
    }

    std::string Text(int MaxLen) {
        // Letters and digits for the mask characters and ranges, plus '-' and '(', which the
        // literal items use, so literals can match.
        static const char Chars[] = {'a', 'b', '1', '2', '-', '('};
        std::string T;
        const int Len = Pick(0, MaxLen);
        for (int I = 0; I < Len; ++I)
            T += Chars[Pick(0, 5)];
        return T;
    }

    int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

private:
    std::string Item(int Depth) {
        // Half the items carry no count.
        static const char* const Counts[] = {"", "", "", "*", "*2", "*0"};
        std::string Count = Counts[Pick(0, 5)];
        // At depth 0 or 1, draws 5 to 7 (three in eight) make a group; at depth 2 the range stops
        // at 4, so groups nest at most two deep.
        switch (Pick(0, Depth < 2 ? 7 : 4)) {
        case 0:
            return Count + "#";
        case 1:
            return Count + "?";
        case 2:
            return Count + "@";
        case 3:
            return Count + (Pick(0, 1) ? "-" : "(");
        case 4:
            return Count + (Pick(0, 1) ? "{a-b}" : "[1-2]");
        default: {
            // An optional group uses brackets and a required one braces; alternatives are
            // separated by commas.
            const bool Optional = Pick(0, 1) == 1;
            std::string G = Count + (Optional ? "[" : "{");
            const int Alternatives = Pick(1, 3);
            for (int A = 0; A < Alternatives; ++A) {
                if (A > 0) G += ",";
                const int Items = Pick(1, 2);
                for (int I = 0; I < Items; ++I)
                    G += Item(Depth + 1);
            }
            return G + (Optional ? "]" : "}");
        }
        }
    }

    std::mt19937 FRandom;
};

TEST(TextMaskSearch, AnswersAsASearchOfEveryWay) {
    // A fixed seed, so every run builds the same 400 pictures and texts.
    PictureMaker Maker(20261210);
    int Compared = 0;
    for (int Round = 0; Round < 400; ++Round) {
        const std::string Picture = Maker.Picture();
        TgxTextMask Mask;
        Mask.SetPicture(Picture);
        const TgxPictureList* List = Mask.GetPictureList();
        ASSERT_NE(List, nullptr) << Picture;
        for (int T = 0; T < 12; ++T) {
            const std::string Text = Maker.Text(6);
            const bool Full = Maker.Pick(0, 1) == 1;
            SCOPED_TRACE("picture '" + Picture + "' text '" + Text + "' full " +
                         std::to_string(Full));
            const Expected Whole = ReferenceText(*List, Picture, Text, Full);
            // Compared only when the reference followed every way within its budget.
            if (Whole.Known) {
                EXPECT_EQ(Mask.ValidText(Text, Full), Whole.Valid);
                ++Compared;
            }
            // The caret can be anywhere from 1 to one past the end.
            const int Caret = Maker.Pick(1, static_cast<int>(Text.size()) + 1);
            const std::string Typed = Maker.Text(2);
            // Literal insertion is on three times in four.
            const bool Insert = Maker.Pick(0, 3) > 0;
            const Expected Input =
                ReferenceInput(*List, Picture, Text, Typed, Caret, Full, Insert);
            if (!Input.Known) continue;
            std::string Got = Typed;
            EXPECT_EQ(Mask.ValidInput(Text, Got, Caret, Full, Insert), Input.Valid)
                << "typed '" << Typed << "' at " << Caret << " insert " << Insert;
            // The returned input, with any inserted literals, is compared only when the input is
            // accepted.
            if (Input.Valid) {
                EXPECT_EQ(Got, Input.Input) << "typed '" << Typed << "' at " << Caret;
            }
            ++Compared;
        }
    }
    // Each of the 4800 text draws can add up to two comparisons, 9600 in all; more than 6000 must
    // have run.
    EXPECT_GT(Compared, 6000);
}

// Pictures whose repeats nest or are counted into the hundreds, on long
// texts: the text that fits is accepted, as a whole and as typed at its
// end (and pasted whole), and the one that does not is refused. (The mask
// benchmark times them on 100,000 characters; this length keeps a
// sanitizer build quick.)
TEST(TextMaskSearch, HostileRepeatsAnswerOnLongTexts) {
    // Long enough that a search trying every way would take far too long.
    const long Length = 20000;
    const AnsiString Fill(Length, 'a');
    const AnsiString Digits(Length, '1');
    AnsiString Repeats; // the same repeat, 300 items in a row
    for (int I = 0; I < 300; ++I)
        Repeats += "*@";
    Repeats += "x";
    // Letter pairs from 'a'+I/26 and 'a'+I%26; I = 299 gives 'l' (11) and 'n' (13).
    AnsiString Codes = "*{"; // 300 two-letter codes, aa to ln
    for (int I = 0; I < 300; ++I)
        Codes += AnsiString{char('a' + I / 26), char('a' + I % 26), ','};
    // The final comma becomes the closing brace.
    Codes.back() = '}';
    AnsiString Pairs;
    // 10000 copies of the last code, so each character has to go past every other alternative.
    for (int I = 0; I < Length / 2; ++I)
        Pairs += "ln";
    AnsiString Singles = "*{"; // 62 letters and digits, z last
    for (const char* Chars : {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"})
        for (const char* C = Chars; *C; ++C)
            Singles += AnsiString{*C, ','};
    // The final comma becomes the closing brace.
    Singles.back() = '}';
    AnsiString Optionals = "*@"; // the most optional literals a picture may have under way
    for (int I = 0; I < 27; ++I)
        Optionals += "[a]";
    Optionals += "x";
    AnsiString Wide; // letters of two bytes each
    // 10000 two-byte sequences, 20000 bytes.
    for (long I = 0; I < Length / 2; ++I)
        Wide += "\xc3\xa9";
    // Each case has a picture, a text it takes and a text it refuses. For "*15{*30[@]}x", 15
    // repeats of at most 30 characters allow 450 before the "x", so 451 are refused.
    const struct {
        const char* Picture;
        AnsiString Fits;
        AnsiString Misfit;
        bool Pasted = false; // also pasted whole, the caret at its start
    } Cases[] = {
        {"*500[*@]x", Fill + "x", Fill + "y"},
        {"*[*[*@]]x", Fill + "x", Fill + "y"},
        {"*[*[*[*[*@]]]]x", Fill + "x", Fill + "y"},
        {"*500{*@}x", Fill + "x", AnsiString(499, 'a') + "x"},
        {"*300{*[@]}x", Fill + "x", Fill + "xy"},
        {"*15{*30[@]}x", AnsiString(450, 'a') + "x", AnsiString(451, 'a') + "x"},
        {"*{*[*@]}x", Fill + "x", Fill},
        {"*[*@,#]x", Fill + "x", Fill + "y"},
        {"*[*[?]*[#]]x", Fill + "1x", Fill + "1-x"},
        // Counted characters after a repeat: as many counts under way as
        // characters in the count.
        {"*@*500#x", Digits + "x", Digits + "y"},
        {"*@*500{0-9}x", Digits + "x", Digits.substr(400) + "a" + Digits.substr(0, 399) + "x"},
        {"*@*400?x", Wide + "x", Wide + "1x"},
        {"*@*500-x", AnsiString(Length, '-') + "x", AnsiString(Length, '-') + "-"},
        {Repeats.c_str(), Fill + "x", AnsiString(299, 'a') + "x"},
        // Many alternatives, tried only where they can take the character.
        {Codes.c_str(), Pairs, Pairs + "l"},
        {Singles.c_str(), AnsiString(Length, 'z'), AnsiString(Length, 'z') + "-"},
        {Optionals.c_str(), Fill.substr(0, 2000) + "x", Fill.substr(0, 2000) + "y", true},
        // In capitals, the literals are taken only converted.
        {Optionals.c_str(), AnsiString(2000, 'A') + "x", AnsiString(2000, 'A') + "y", true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Picture);
        TgxTextMask Mask;
        Mask.SetPicture(C.Picture);
        EXPECT_TRUE(Mask.ValidText(C.Fits, true));
        EXPECT_FALSE(Mask.ValidText(C.Misfit, true));
        // Both texts are also typed one character at a time at the end: Before is all but the last
        // character, and the caret is that character's 1-based position, 20001 for Fill + "x".
        for (const auto& [Text, Fits] : {std::pair{C.Fits, true}, std::pair{C.Misfit, false}}) {
            const AnsiString Before = Text.substr(0, Text.size() - 1);
            AnsiString Input = Text.substr(Text.size() - 1);
            EXPECT_EQ(Mask.ValidInput(Before, Input, static_cast<int>(Text.size()), true, true),
                      Fits)
                << "typed at the end of " << Text.size() << " characters";
            AnsiString Pasted = Text;
            // Only cases marked Pasted also give the whole text as input into an empty field at
            // caret 1.
            if (C.Pasted)
                EXPECT_EQ(Mask.ValidInput(AnsiString(), Pasted, 1, true, true), Fits) << "pasted whole";
        }
    }
}

} // namespace

// The mask matcher against a plain depth-first search over the parsed
// picture: for many small pictures and texts both must give the same
// answers, literals and conversions.
using namespace grid;

namespace {

// The straightforward backtracking search the fast matcher must agree with.
class DepthFirst {
public:
    // Runs over the parsed picture with the same text-case settings as the mask it is compared
    // against.
    DepthFirst(const AnsiString& Picture, const TgxPictureNode* Root,
               TgxCaseType TextCase = cstNone, bool CaseOptional = false)
        : FPicture(Picture), FRoot(Root), FTextCase(TextCase), FCaseOptional(CaseOptional) {}

    bool Input(const AnsiString& Text, AnsiString& Typed, int Caret, bool Full, bool Insert) {
        // The caret is clamped to the range 1 to one past the end.
        if (Caret < 1) Caret = 1;
        if (Caret > static_cast<int>(Text.size()) + 1) Caret = static_cast<int>(Text.size()) + 1;
        const unsigned Base = Full ? Bit(moFullCompare) : 0;
        // Four runs: plain, converting, inserting literals with the unique check, and converting
        // plus inserting. Without Insert only the first two run, and the first success wins.
        unsigned Runs[4] = {Base, Base | Bit(moConvertInput),
                            Base | Bit(moInsertLiteral) | Bit(moCheckUnique),
                            Base | Bit(moConvertInput) | Bit(moInsertLiteral) | Bit(moCheckUnique)};
        for (int R = 0; R < (Insert ? 4 : 2); ++R) {
            // Reset for each run, since conversion and inserted literals change the work state.
            In = {};
            In.Text = Text.substr(0, static_cast<std::size_t>(Caret - 1)) + Typed;
            In.Pos = 1;
            In.InputPos = Caret;
            In.InputLen = static_cast<int>(Typed.size());
            AnsiString Result;
            if (Run(Runs[R], Result)) {
                // On success, Typed becomes the inserted literals followed by the typed part as
                // converted.
                Typed = Result;
                return true;
            }
            // Past the step limit the answer is unknown, so no further runs are tried.
            if (Steps > Limit) return false;
        }
        return false;
    }

    bool Text(const AnsiString& Text, bool Full) {
        // InputPos stays 0, so Typed() is never true and no character is converted.
        In = {};
        In.Text = Text;
        AnsiString Result;
        return Run(Full ? Bit(moFullCompare) : 0, Result);
    }

    bool TooLong() const { return Steps > Limit; }

private:
    // Parent is a 1-based index into Stack, where 0 stands for the root.
    struct Entry {
        int Parent;
        const TgxPictureNode* Node;
        int Iteration;
        int TextPos;
    };
    struct Record {
        AnsiString Text, Literals;
        int Pos, InputPos, InputLen;
    };
    // Literals holds what has been inserted so far; Found and Common serve the unique check;
    // FoundInput is the typed part as it was taken.
    struct Work {
        AnsiString Text;
        int Pos = 1, InputPos = 0, InputLen = 0;
        AnsiString Literals, Found, Common, FoundInput;
    };
    static unsigned Bit(TgxMaskOption O) { return 1u << static_cast<unsigned>(O); }
    // Cleared from the options when a case node sets its own case.
    static constexpr unsigned CaseBits = 0x1E;
    static constexpr long Limit = 2000000;

    // Succeeds only with State 1, meaning exactly one agreed answer or the first way without the
    // unique check.
    bool Run(unsigned Options, AnsiString& Result) {
        Stack.clear();
        State = 0;
        CheckSub(0, FRoot, 0, Options);
        if (State != 1) return false;
        Result = In.Found + In.FoundInput;
        return true;
    }
    Record Save() const { return {In.Text, In.Literals, In.Pos, In.InputPos, In.InputLen}; }
    void Restore(const Record& R) {
        In.Text = R.Text;
        In.Literals = R.Literals;
        In.Pos = R.Pos;
        In.InputPos = R.InputPos;
        In.InputLen = R.InputLen;
    }
    bool Exhausted() const { return In.Pos > static_cast<int>(In.Text.size()); }
    // With InputPos 3 and InputLen 2, positions 3 and 4 count as typed.
    bool Typed() const { return In.InputPos <= In.Pos && In.Pos <= In.InputPos + In.InputLen - 1; }

    // Stops at the first success that Bookkeeping accepts; otherwise pops its entry, restores the
    // text and tries the next alternative.
    bool CheckSub(int Parent, const TgxPictureNode* Node, int Iteration, unsigned Options) {
        if (++Steps > Limit) return false;
        if (!Node) return false;
        const bool Entering = Iteration == 0;
        if (Iteration == 0 && !Node->Optional) Iteration = 1;
        if (Node->Count != -1 && Iteration > Node->Count) return false;
        const Record Saved = Save();
        Stack.push_back({Parent, Node, Iteration, In.Pos});
        // The index of this entry, 1-based, passed to children as their parent.
        const int K = static_cast<int>(Stack.size());
        bool Ok = false;
        const bool Full = Options & Bit(moFullCompare);
        if (Iteration == 0) {
            Ok = CheckNext(K, Options);
        } else {
            switch (Node->NodeType) {
            case pntCase: {
                unsigned O = Options & ~CaseBits;
                const char C0 = FPicture[Node->Pos - 1];
                const char C1 = Node->Len > 1 ? FPicture[Node->Pos] : 0;
                // ">>" sets upper and ">" optional upper; "<>" clears the case; "<<" sets lower
                // and "<" on its own optional lower.
                if (C0 == '>') O |= C1 == '>' ? Bit(moUpper) : Bit(moOptUpper);
                else if (C1 == '>') {
                } else O |= C1 == '<' ? Bit(moLower) : Bit(moOptLower);
                Ok = CheckNext(K, O);
                break;
            }
            case pntLiteralChars:
                Ok = CheckLiteral(K, Node, Options);
                break;
            case pntGroup:
                Ok = CheckSub(K, Node->Child.get(), 0, Options);
                break;
            default:
                if (Exhausted() && !Full) {
                    Ok = true;
                } else {
                    Ok = Node->NodeType == pntRange ? CheckRange(Node, Options)
                                                    : CheckMaskChars(Node, Options);
                    if (Ok && !(Exhausted() && !Full)) Ok = CheckNext(K, Options);
                }
            }
        }
        // Bookkeeping returns false under the unique check to keep the search going, so this way
        // is undone and the rest are tried.
        if (Ok && Bookkeeping(Options)) return true;
        Stack.pop_back();
        Restore(Saved);
        if (Entering && Node->NextAlternative)
            return CheckSub(Parent, Node->NextAlternative.get(), 0, Options);
        return false;
    }

    bool CheckNext(int K, unsigned Options) {
        if (++Steps > Limit) return false;
        // At the root, success only when all the text is used.
        if (K == 0) return Exhausted();
        const Entry E = Stack[K - 1];
        // An optional repeat that took no text is a dead end, which stops endless empty repeats.
        if (E.Node->Optional && E.Iteration > 0 && In.Pos == E.TextPos) return false;
        const int StartState = State;
        bool Ok;
        if (!E.Node->Optional && E.Iteration < E.Node->Count)
            Ok = CheckSub(E.Parent, E.Node, E.Iteration + 1, Options);
        else if (E.Node->Next)
            Ok = CheckSub(E.Parent, E.Node->Next.get(), 0, Options);
        else
            Ok = CheckNext(E.Parent, Options);
        // Tries one more repeat when the next step failed, as long as at most one answer is held.
        // It is skipped when the repeat took no text and State did not move.
        if (!Ok && State <= 1 &&
            !(E.Iteration > 0 && State == StartState && In.Pos == E.TextPos))
            Ok = CheckSub(E.Parent, E.Node, E.Iteration + 1, Options);
        return Ok;
    }

    bool CheckLiteral(int K, const TgxPictureNode* Node, unsigned Options) {
        const bool Full = Options & Bit(moFullCompare);
        if (Exhausted() && !Full) return true;
        // Takes the node's first character, or the character after a leading ';'.
        const char L = FPicture[Node->Pos - 1] == ';' ? FPicture[Node->Pos] : FPicture[Node->Pos - 1];
        const bool CanInsert = In.Pos == In.InputPos && (Options & Bit(moInsertLiteral));
        const Record Before = Save();
        const int StartState = State;
        auto Attempt = [&](bool TypedAlready, bool& TookText) {
            TookText = false;
            bool Matched = false;
            if (!TypedAlready && !Exhausted()) {
                const char C = In.Text[In.Pos - 1];
                // A typed character under conversion matches the literal ignoring case and is
                // rewritten in the literal's own case.
                const bool Loose = Typed() && (Options & Bit(moConvertInput));
                if (Loose ? std::tolower(static_cast<unsigned char>(C)) ==
                                std::tolower(static_cast<unsigned char>(L))
                          : C == L) {
                    In.Text[In.Pos - 1] = L;
                    ++In.Pos;
                    TookText = true;
                    Matched = true;
                }
            }
            if (!Matched) {
                // Without a match, the literal is inserted only at the caret and only when
                // insertion is on.
                if (In.Pos == In.InputPos && (Options & Bit(moInsertLiteral))) In.Literals += L;
                else return false;
            }
            if (Exhausted() && !Full) return true;
            return CheckNext(K, Options);
        };
        bool TookText = false;
        if (Attempt(false, TookText)) return true;
        // If the first attempt took typed text but left the weighing unchanged, the text is
        // restored and the literal is tried as inserted instead.
        if (TookText && State == StartState && CanInsert) {
            Restore(Before);
            bool Ignored = false;
            return Attempt(true, Ignored);
        }
        return false;
    }

    // A case option already in force wins; otherwise the text case decides, with title case giving
    // upper at word starts and sentence case upper at sentence starts.
    unsigned CaseType(unsigned Options, unsigned Default) const {
        for (TgxMaskOption O : {moUpper, moLower, moOptUpper, moOptLower})
            if (Options & Bit(O)) return Bit(O);
        const unsigned Upper = Bit(FCaseOptional ? moOptUpper : moUpper);
        switch (FTextCase) {
        case cstUpper:
            return Upper;
        case cstLower:
            return Bit(FCaseOptional ? moOptLower : moLower);
        case cstTitle:
            return WordStart() ? Upper : Default;
        case cstSentence:
            return SentenceStart() ? Upper : Default;
        default:
            return Default;
        }
    }
    static bool TextChar(char C) { return C != ' ' && C != '\r' && C != '\n' && C != 0; }
    bool WordStart() const { return In.Pos == 1 || !TextChar(In.Text[In.Pos - 2]); }
    // A sentence starts at position 1, or where the last character before it that is not a space
    // or line break is a '.'.
    bool SentenceStart() const {
        if (In.Pos == 1) return true;
        for (int I = In.Pos - 2; I >= 0; --I)
            if (TextChar(In.Text[I])) return In.Text[I] == '.';
        return true; // only spaces before it
    }
    bool CanConvert(unsigned Type, unsigned Options) const {
        return Typed() && Type != 0 && (Options & Bit(moConvertInput));
    }
    static bool IsUpperType(unsigned T) { return T == Bit(moUpper) || T == Bit(moOptUpper); }
    bool InCase(char C, unsigned Type) const {
        const unsigned char U = static_cast<unsigned char>(C);
        return IsUpperType(Type) ? std::toupper(U) == U : std::tolower(U) == U;
    }
    void Convert(unsigned Type) {
        char& C = In.Text[In.Pos - 1];
        const unsigned char U = static_cast<unsigned char>(C);
        C = static_cast<char>(IsUpperType(Type) ? std::toupper(U) : std::tolower(U));
    }

    // '#' takes digits. '&' and '!' take letters only in upper case or when converted, and '!'
    // also takes any non-letter. '?' takes letters and '@' takes anything, with letters under the
    // case rule.
    bool CheckMaskChar(char P, unsigned Options) {
        if (Exhausted()) return false;
        const char C = In.Text[In.Pos - 1];
        const bool Letter = std::isalpha(static_cast<unsigned char>(C));
        auto LetterAsQuestion = [&] {
            const unsigned T = CaseType(Options, 0);
            if (CanConvert(T, Options)) {
                Convert(T);
                return true;
            }
            // With no case rule any letter fits. A strict case requires the letter to be in that
            // case already, while an optional case checks only typed characters.
            if (T == 0) return true;
            if (T == Bit(moUpper) || T == Bit(moLower)) return InCase(C, T);
            return !Typed() || InCase(C, T);
        };
        bool Ok = false;
        switch (P) {
        case '#':
            Ok = C >= '0' && C <= '9';
            break;
        case '&':
        case '!': {
            if (!Letter) {
                Ok = P == '!';
                break;
            }
            // '&' defaults to upper when no case rule applies; '!' has no default.
            const unsigned T = CaseType(Options, P == '&' ? Bit(moUpper) : 0);
            if (CanConvert(T, Options)) {
                Convert(Bit(moUpper));
                Ok = true;
            } else {
                Ok = InCase(C, Bit(moUpper));
            }
            break;
        }
        case '?':
            Ok = Letter && LetterAsQuestion();
            break;
        case '@':
            Ok = !Letter || LetterAsQuestion();
            break;
        }
        if (Ok) ++In.Pos;
        return Ok;
    }

    bool CheckMaskChars(const TgxPictureNode* Node, unsigned Options) {
        const bool Full = Options & Bit(moFullCompare);
        for (int P = Node->Pos; P < Node->Pos + Node->Len; ++P) {
            if (Exhausted() && !Full) break;
            if (!CheckMaskChar(FPicture[P - 1], Options)) return false;
        }
        return true;
    }

    // A typed letter under conversion has its case flipped to fit a range that is not negated:
    // range a-c takes a typed 'B' as 'b'. The negation is applied after that.
    bool CheckRange(const TgxPictureNode* Node, unsigned Options) {
        if (Exhausted()) return false;
        const unsigned char Lo = static_cast<unsigned char>(FPicture[Node->Pos - 1]);
        const unsigned char Hi = static_cast<unsigned char>(FPicture[Node->RangeHigh - 1]);
        unsigned char C = static_cast<unsigned char>(In.Text[In.Pos - 1]);
        bool Ok = Lo <= C && C <= Hi;
        if (!Ok && Typed() && (Options & Bit(moConvertInput)) && std::isalpha(C) && !Node->Negate) {
            const unsigned char F = std::isupper(C) ? static_cast<unsigned char>(std::tolower(C))
                                                    : static_cast<unsigned char>(std::toupper(C));
            if (Lo <= F && F <= Hi) {
                In.Text[In.Pos - 1] = static_cast<char>(F);
                Ok = true;
            }
        }
        if (Node->Negate) Ok = !Ok;
        if (Ok) ++In.Pos;
        return Ok;
    }

    // Returns true to end the search. Without the unique check it records the first way and stops.
    // With it, the search stops only once the literals share no prefix, with State at 2 or more
    // and Common empty.
    bool Bookkeeping(unsigned Options) {
        auto Mine = [&] { return In.Text.substr(static_cast<std::size_t>(std::max(In.InputPos, 1) - 1),
                                                static_cast<std::size_t>(In.InputLen)); };
        if (!(Options & Bit(moCheckUnique))) {
            if (State == 0) {
                State = 1;
                In.Found = In.Literals;
                In.FoundInput = Mine();
            }
            return true;
        }
        // Once the ways disagree completely, every later success ends the search at once.
        if (!(State < 2 || !In.Common.empty())) return true;
        if (State == 0) {
            State = 1;
            In.Found = In.Common = In.Literals;
            In.FoundInput = Mine();
            // The first way is recorded, and the search goes on to look for others.
            return false;
        }
        if (In.Literals == In.Common) {
            State = 1;
            In.Found = In.Literals;
            return false;
        }
        std::size_t F = 0;
        while (F < In.Common.size() && F < In.Literals.size() && In.Common[F] == In.Literals[F]) ++F;
        if (F == 0) {
            ++State;
            In.Common.clear();
            return true;
        }
        // Same weighing as Reference::Weigh: after "ab" and "ac", "ad" raises State to 2.
        if (In.Found != In.Common) ++State;
        In.Common.resize(F);
        if (In.Literals == In.Common) {
            State = 1;
            In.Found = In.Literals;
        }
        return false;
    }

    AnsiString FPicture;
    const TgxPictureNode* FRoot;
    TgxCaseType FTextCase;
    bool FCaseOptional;
    std::vector<Entry> Stack;
    Work In;
    int State = 0;
    long Steps = 0;
};

AnsiString RandomPicture(std::mt19937& Rng, int Depth = 0) {
    // Mask characters, case items, an escaped '*', ranges and literals.
    static const char* Items[] = {"#", "?", "@", "&", "!", "a", "-", "1", "*#", "*2#", ">", "<<",
                                  "<>", ";*", "[a-c]", "{^0-4}", "b"};
    AnsiString P;
    const int N = 1 + static_cast<int>(Rng() % 4);
    for (int I = 0; I < N; ++I) {
        const unsigned Pick = Rng() % 10;
        // At depth 0 or 1, one item in five is a group holding one or two alternatives.
        if (Pick < 2 && Depth < 2) {
            AnsiString Inner = RandomPicture(Rng, Depth + 1);
            if (Rng() % 2) Inner += "," + RandomPicture(Rng, Depth + 1);
            const char* Counts[] = {"", "", "*", "*2"};
            P += AnsiString(Counts[Rng() % 4]) + (Rng() % 2 ? "[" + Inner + "]" : "{" + Inner + "}");
        } else {
            P += Items[Rng() % (sizeof Items / sizeof *Items)];
        }
    }
    return P;
}

AnsiString RandomText(std::mt19937& Rng, int MaxLen) {
    // The space and '.' give the title and sentence cases their starts; sizeof counts the final
    // null, hence the -1.
    static const char Chars[] = "1aAbB-*c9z .";
    AnsiString T;
    const int N = static_cast<int>(Rng() % (MaxLen + 1));
    for (int I = 0; I < N; ++I) T += Chars[Rng() % (sizeof Chars - 1)];
    return T;
}

TEST(MaskMatcherAgainstSearch, SameAnswersForSmallPicturesAndTexts) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    std::mt19937 Rng(61);
    int Compared = 0, Differences = 0;
    // The loop stops after 15 differences so the report stays readable.
    for (int Round = 0; Round < 1500 && Differences < 15; ++Round) {
        const AnsiString Picture = RandomPicture(Rng);
        // SetPicture can throw EgxMaskError.
        try {
            Mask->SetPicture(Picture);
        } catch (const EgxMaskError&) {
            // A picture with very many ways at once is refused when it is
            // set (bounded work); it has nothing to compare.
            continue;
        }
        TgxPictureList* List = Mask->TextMask()->GetPictureList();
        ASSERT_NE(List, nullptr) << Picture;
        // Draws one of five text case values.
        const TgxCaseType TextCase = static_cast<TgxCaseType>(Rng() % 5);
        const bool CaseOptional = Rng() % 2;
        Mask->GetTextCase()->SetCaseType(TextCase);
        Mask->GetTextCase()->SetOptional(CaseOptional);
        for (int T = 0; T < 6; ++T) {
            const AnsiString Text = RandomText(Rng, 5);
            const bool Full = Rng() % 2;
            DepthFirst Oracle(Picture, List->Root(), TextCase, CaseOptional);
            const bool Want = Oracle.Text(Text, Full);
            // Skipped when the search went past its step limit.
            if (Oracle.TooLong()) continue;
            ++Compared;
            const bool Got = Mask->ValidText(Text, Full);
            if (Want != Got) {
                ++Differences;
                ADD_FAILURE() << "ValidText picture '" << Picture << "' text '" << Text << "' full "
                              << Full << " case " << int(TextCase) << CaseOptional << ": search " << Want << ", matcher " << Got;
            }
            const AnsiString Typed = RandomText(Rng, 2);
            // Empty input is not compared.
            if (Typed.empty()) continue;
            const int Caret = 1 + static_cast<int>(Rng() % (Text.size() + 1));
            const bool Insert = Rng() % 2 == 0;
            AnsiString WantInput = Typed, GotInput = Typed;
            DepthFirst Oracle2(Picture, List->Root(), TextCase, CaseOptional);
            const bool WantOk = Oracle2.Input(Text, WantInput, Caret, Full, Insert);
            if (Oracle2.TooLong()) continue;
            const bool GotOk = Mask->ValidInput(Text, GotInput, Caret, Full, Insert);
            if (WantOk != GotOk || WantInput != GotInput) {
                ++Differences;
                ADD_FAILURE() << "ValidInput picture '" << Picture << "' text '" << Text
                              << "' input '" << Typed << "' caret " << Caret << " full " << Full
                              << " insert " << Insert << " case " << int(TextCase) << CaseOptional << ": search " << WantOk << " '" << WantInput
                              << "', matcher " << GotOk << " '" << GotInput << "'";
            }
        }
    }
    // Enough comparisons must have run for the agreement to mean something.
    EXPECT_GT(Compared, 500);
}

// Everyday pictures, typed into at every caret position, literal insertion
// included: the answers must be the search's.
TEST(MaskMatcherAgainstSearch, EverydayPicturesWithLiteralInsertion) {
    // Everyday pictures, typed into at every caret position, in both partial and full compares,
    // with literal insertion on.
    const char* Pictures[] = {"(###) ###-####", "##/##/####", "{##:##}[ {AM,PM}]",
                              "{Mr,Ms}. ?*?", "*3#-*2#", "[+]#*[#]", "&&-*4#", ">?*[?]"};
    const char* Texts[] = {"", "(555", "(555) 12", "12/3", "10:3", "Mr", "M", "123", "AB-12"};
    const char* Inputs[] = {"1", "9", "/", ":", " ", "-", "a", "P", "r", "12"};
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    for (const char* Picture : Pictures) {
        Mask->SetPicture(Picture);
        const TgxPictureNode* Root = Mask->TextMask()->GetPictureList()->Root();
        for (const char* Text : Texts)
            for (const char* Typed : Inputs)
                for (int Caret = 1; Caret <= static_cast<int>(AnsiString(Text).size()) + 1; ++Caret)
                    for (bool Full : {false, true}) {
                        DepthFirst Oracle(Picture, Root);
                        AnsiString Want = Typed, Got = Typed;
                        const bool WantOk = Oracle.Input(Text, Want, Caret, Full, true);
                        // These pictures are small enough that the search must always finish.
                        ASSERT_FALSE(Oracle.TooLong());
                        const bool GotOk = Mask->ValidInput(Text, Got, Caret, Full, true);
                        EXPECT_EQ(GotOk, WantOk) << Picture << " '" << Text << "' + '" << Typed
                                                 << "' at " << Caret << " full " << Full;
                        EXPECT_EQ(Got, Want) << Picture << " '" << Text << "' + '" << Typed
                                             << "' at " << Caret << " full " << Full;
                    }
    }
}

// Under the unique check the search can meet one way twice (a counted
// item is tried at its next repetition both as the next step and again on
// backtracking), and the second meeting of literals that disagree with
// others refuses the input, even where the first meeting agreed. The
// reference that weighs every way as it meets it answers the same.
TEST(MaskMatcherAgainstSearch, LiteralInsertionCountsEveryMeetingOfAWay) {
    struct Case {
        const char* Picture;
        const char* Text;
        const char* Input;
        int Caret;
        bool Full;
    };
    // In every case the search, the matcher and the weighing reference must all refuse the input.
    const Case Cases[] = {
        {"*2{a,b@}@@", "", "99", 1, false},
        {"b*{<>1,-<<1}*2#", "", "91", 1, false},
        {"1*2{;*&[a-c],-}a", "c", "Ba", 1, false},
        {"#*2{-1<>,b1>}{^0-4}", "1b", "a", 3, false},
        {"*-(*-*2{@}", "", "((", 1, false},
        {"*-(*-*2{@}", "", "((", 1, true},
    };
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    for (const Case& C : Cases) {
        Mask->SetPicture(C.Picture);
        DepthFirst Oracle(C.Picture, Mask->TextMask()->GetPictureList()->Root());
        AnsiString Want = C.Input, Got = C.Input;
        const bool WantOk = Oracle.Input(C.Text, Want, C.Caret, C.Full, true);
        EXPECT_FALSE(WantOk) << C.Picture;
        EXPECT_EQ(Mask->ValidInput(C.Text, Got, C.Caret, C.Full, true), WantOk) << C.Picture;
        EXPECT_EQ(Got, Want) << C.Picture;
        const Expected Weighed = ReferenceInput(*Mask->TextMask()->GetPictureList(), C.Picture,
                                                C.Text, C.Input, C.Caret, C.Full, true);
        EXPECT_TRUE(Weighed.Known) << C.Picture;
        EXPECT_EQ(Weighed.Valid, WantOk) << C.Picture;
    }
}

// The search is exhaustive, so it runs on a budget; past it (here a text
// too long to follow within it) the answer is the matcher's, which agrees
// with the search wherever the literals agree.
TEST(MaskMatcherAgainstSearch, LiteralInsertionAfterTextsOfAnyLength) {
    TgxMaskDefs Defs(nullptr);
    TgxMask* Mask = Defs.Masks()->Add();
    // Digits come in pairs before "-a". An even count of digits followed by a typed 'a' gets the
    // '-' inserted and gives "-a", while an odd count is refused.
    Mask->SetPicture("*{##}-a");
    // At 100000 digits the text is far too long for the search to follow.
    for (int Digits : {10, 4000, 100000}) {
        const AnsiString Text(static_cast<std::size_t>(Digits), '7');
        AnsiString Typed = "a";
        EXPECT_TRUE(Mask->ValidInput(Text, Typed, Digits + 1, true, true)) << Digits;
        EXPECT_EQ(Typed, "-a") << Digits;
        Typed = "a";
        EXPECT_FALSE(Mask->ValidInput(Text + "7", Typed, Digits + 2, true, true)) << Digits;
    }
}


} // namespace
