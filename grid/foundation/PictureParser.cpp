/*
 * Parses a mask picture into a TgxPictureNode tree, using 1-based positions. Items in a sequence
 * are linked by Next, a group's content hangs from Child, and a group's alternatives are chained
 * by NextAlternative through their first nodes. While reading items it keeps a running total of
 * repetitions, scaled by the counts of the enclosing groups. Parse then builds a TgxMaskProgram
 * from the finished tree and rejects the picture when CostlyStep or CostlyLoad reports an item too
 * costly to match. Every error goes through Fail, which calls the supplied Raise and then throws.
 */
#include "grid/foundation/PictureParser.h"

#include "grid/foundation/MaskProgram.h"
#include "grid/foundation/TextChars.h"

#include <algorithm>
#include <climits>

namespace grid {

TgxPictureParser::TgxPictureParser(const AnsiString& Picture, const AnsiString& MaskName,
                                   TRaise Raise)
    : FPicture(Picture), FLen(static_cast<int>(Picture.size())), FMaskName(MaskName),
      FRaise(std::move(Raise)) {}

// ';' escapes the character after it; GetNextItem handles it as the start of a literal even though
// it is listed here.
bool TgxPictureParser::IsSpecialChar(char C) {
    switch (C) {
    case '!':
    case '#':
    case '&':
    case '*':
    case ',':
    case ';':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

// The mask characters are a subset of the special ones, so they are never taken as literals.
bool TgxPictureParser::IsMaskChar(char C) {
    return C == '#' || C == '?' || C == '&' || C == '@' || C == '!';
}

// An empty picture leaves the root without a child. Otherwise the root gets the sequence read from
// position 1 with no closing character.
std::unique_ptr<TgxPictureList> TgxPictureParser::Parse() {
    auto List = std::make_unique<TgxPictureList>();
    if (FLen > 0) {
        int P = 1;
        List->Root()->Child = GetNextAlternative(P, '\0');
    }
    long long Ways = 0;
    // The program is built only to measure the tree; the list itself is what Parse returns.
    const TgxMaskProgram Program(FPicture, *List);
    if (const TgxMaskStep* Costly = Program.CostlyStep(Ways))
        Fail("Error in mask " + FMaskName + ", the item at position " + std::to_string(Costly->Pos) +
             " is repeated " + std::to_string(Ways) +
             " ways at once at any place in the text, too many to check");
    long long Load = 0;
    if (const TgxMaskStep* Costly = Program.CostlyLoad(Load))
        Fail("Error in mask " + FMaskName + ", the items up to position " +
             std::to_string(Costly->Pos) + " can be followed " + std::to_string(Load) +
             " ways at once at each place in the text, more than " +
             std::to_string(TgxMaskProgram::MaxLoad) + ", too many to check");
    return List;
}

std::unique_ptr<TgxPictureNode> TgxPictureParser::GetNextAlternative(int& P, char Closing) {
    std::unique_ptr<TgxPictureNode> First;
    TgxPictureNode* Last = nullptr;
    // A closing character ends the sequence but is left for GetGroup to check and consume. A comma
    // is consumed, so the next alternative starts after it.
    while (P <= FLen) {
        const char C = At(P);
        if (Closing != '\0' && C == Closing) break;
        if (C == ',') {
            ++P;
            break;
        }
        std::unique_ptr<TgxPictureNode> Item = GetNextItem(P);
        TgxPictureNode* Raw = Item.get();
        if (Last)
            Last->Next = std::move(Item);
        else
            First = std::move(Item);
        Last = Raw;
    }
    return First;
}

// Example: for "*12[" this returns 12 with P on '[', and for "*[" it returns -1 with P unmoved.
int TgxPictureParser::GetItemCount(int& P) {
    // P stands after the '*'. No digits: no upper bound. A count too large
    // for 32 bits is held at the largest one.
    if (P > FLen || At(P) < '0' || At(P) > '9') return -1;
    long long Value = 0;
    while (P <= FLen && At(P) >= '0' && At(P) <= '9') {
        Value = Value * 10 + (At(P) - '0');
        // Clamping inside the loop keeps Value within long long however many digits follow.
        if (Value > INT_MAX) Value = INT_MAX;
        ++P;
    }
    return static_cast<int>(Value);
}

std::unique_ptr<TgxPictureNode> TgxPictureParser::GetNextItem(int& P) {
    int Count = 1;
    bool Counted = false;
    const int ItemPos = P;
    // After the count there must be an item to repeat; ending there is an error.
    if (At(P) == '*') {
        ++P;
        Count = GetItemCount(P);
        Counted = true;
        if (P > FLen) ErrorUnexpectedEnd();
    }
    // A count without digits costs no more than one: its repetitions are
    // alike to the matcher, as are the items outside every counted one.
    // The running figures stop growing past the limit.
    const long long Scale = std::min(FScale * std::max(Count, 1), MaxPictureRepeats + 1);
    // An item repeated only by the group around it is repeated by that
    // group's count.
    const int ScalePos = Count > 1 ? ItemPos : FScalePos;
    // Example, with FScale at 1: in "*3{*4#}" the group adds 3, and inside it FScale is 3, so
    // "*4#" adds 12, for 15 in all. An item with a scale of 1 adds nothing.
    if (Scale > 1) FRepeats = std::min(FRepeats + Scale, MaxPictureRepeats + 1);
    if (FRepeats > MaxPictureRepeats) ErrorTooCostly(ScalePos);
    const char C = At(P);
    std::unique_ptr<TgxPictureNode> Node;
    if (!IsSpecialChar(C) || C == ';') {
        Node = std::make_unique<TgxPictureNode>();
        Node->NodeType = pntLiteralChars;
        Node->Pos = P;
        Node->Len = PictureCharCount(P);
        P += Node->Len;
    } else if (IsMaskChar(C)) {
        Node = std::make_unique<TgxPictureNode>();
        Node->NodeType = pntMaskChars;
        Node->Pos = P;
        ++P;
        // Uncounted mask characters run together, so "##?" becomes one node of length 3. After a
        // count only one character is taken, so the count covers it alone.
        if (!Counted)
            while (P <= FLen && IsMaskChar(At(P)))
                ++P;
        Node->Len = P - Node->Pos;
    } else if (C == '[' || C == '{') {
        // The outer scale is saved and restored, so the items after the group are scaled as before
        // it.
        const long long Outer = FScale;
        const int OuterPos = FScalePos;
        FScale = Scale;
        FScalePos = ScalePos;
        Node = GetGroup(P);
        FScale = Outer;
        FScalePos = OuterPos;
    } else if ((C == '<' || C == '>') && !Counted) {
        Node = std::make_unique<TgxPictureNode>();
        Node->NodeType = pntCase;
        Node->Pos = P;
        Node->Len = PictureCharCount(P);
        P += Node->Len;
    } else {
        ErrorInvalidChar(P);
    }
    // Every branch either sets Node or calls an error routine, and each error routine throws, so
    // Node is set here.
    Node->Count = Count;
    return Node;
}

// A bound is either a ';' followed by the escaped character, or any non-special character. Bound
// gets the bound's position, and P moves past its CharCountAt length.
bool TgxPictureParser::ReadRangeBound(int& P, int& Bound) const {
    if (P > FLen) return false;
    if (At(P) == ';') {
        if (P + 1 > FLen) return false;
        Bound = P + 1;
        P += 1 + CharCountAt(FPicture, P + 1);
        return true;
    }
    if (IsSpecialChar(At(P))) return false;
    Bound = P;
    P += CharCountAt(FPicture, P);
    return true;
}

// Accepts only a group that holds a single range, such as "a-z]" or "^0-9}". Start lies after any
// '^' and End is on the closing bracket, so End - Start spans the bounds and the dash. P is a
// copy, so nothing moves unless the caller sets P = End.
bool TgxPictureParser::IsRange(int P, int& Low, int& High, bool& Negate, int& Start,
                               int& End) const {
    Negate = P <= FLen && At(P) == '^';
    if (Negate) ++P;
    Start = P;
    if (!ReadRangeBound(P, Low)) return false;
    if (P > FLen || At(P) != '-') return false;
    ++P;
    if (!ReadRangeBound(P, High)) return false;
    if (P > FLen || (At(P) != ']' && At(P) != '}')) return false;
    End = P;
    return true;
}

std::unique_ptr<TgxPictureNode> TgxPictureParser::GetGroup(int& P) {
    // Reaching the depth limit is reported as an invalid character at the opening bracket.
    if (FDepth >= MaxPictureGroupDepth) ErrorInvalidChar(P);
    ++FDepth;
    auto Group = std::make_unique<TgxPictureNode>();
    Group->NodeType = pntGroup;
    Group->Pos = P;
    Group->Optional = At(P) == '[';
    const char Closing = Group->Optional ? ']' : '}';
    ++P;

    int Low = 0, High = 0, Start = 0, End = 0;
    bool Negate = false;
    if (IsRange(P, Low, High, Negate, Start, End)) {
        auto Range = std::make_unique<TgxPictureNode>();
        Range->NodeType = pntRange;
        Range->Pos = Low;
        Range->RangeHigh = High;
        Range->Negate = Negate;
        Range->Len = End - Start;
        Group->Child = std::move(Range);
        // P stays on the closing bracket, which the check below confirms and consumes.
        P = End;
    } else {
        // Alternatives are chained through their first nodes. An empty
        // alternative (",," or a comma next to a bracket) adds nothing.
        TgxPictureNode* PrevFirst = nullptr;
        while (P <= FLen && At(P) != Closing) {
            std::unique_ptr<TgxPictureNode> Alternative = GetNextAlternative(P, Closing);
            if (!Alternative) continue;
            TgxPictureNode* Raw = Alternative.get();
            if (PrevFirst)
                PrevFirst->NextAlternative = std::move(Alternative);
            else
                Group->Child = std::move(Alternative);
            PrevFirst = Raw;
        }
    }
    // A group still open at the end of the picture, or a range not followed by its own kind of
    // bracket, fails here.
    if (P > FLen || At(P) != Closing) ErrorExpected(Closing, P);
    ++P;
    Group->Len = P - Group->Pos;
    --FDepth;
    return Group;
}

// Returns how many picture bytes the item spans: ';' plus the escaped character, 2 for "<<", "<>"
// and ">>", and otherwise the character's CharCountAt length.
int TgxPictureParser::PictureCharCount(int P) {
    const char C = At(P);
    if (C == ';') {
        if (P >= FLen) ErrorUnexpectedEnd();
        return 1 + CharCountAt(FPicture, P + 1);
    }
    if (C == '<') return P < FLen && (At(P + 1) == '<' || At(P + 1) == '>') ? 2 : 1;
    if (C == '>') return P < FLen && At(P + 1) == '>' ? 2 : 1;
    return CharCountAt(FPicture, P);
}

void TgxPictureParser::ErrorUnexpectedEnd() {
    Fail("Error in mask " + FMaskName + ", unexpected end of picture");
}

void TgxPictureParser::ErrorInvalidChar(int P) {
    Fail("Error in mask " + FMaskName + ", invalid character '" +
         FPicture.substr(P - 1, CharCountAt(FPicture, P)) + "' at position " + std::to_string(P));
}

void TgxPictureParser::ErrorExpected(char Closing, int P) {
    Fail("Error in mask " + FMaskName + ", expected '" + AnsiString(1, Closing) + "' at position " +
         std::to_string(P));
}

void TgxPictureParser::ErrorTooCostly(int P) {
    Fail("Error in mask " + FMaskName + ", the repeat count at position " + std::to_string(P) +
         " makes more than " + std::to_string(MaxPictureRepeats) +
         " repetitions in all, too many to check");
}

// Fail throws even if Raise returns, so the error routines never return to their callers.
void TgxPictureParser::Fail(const AnsiString& Message) {
    FRaise(Message);
    throw EgxMaskError(Message); // Raise must not return; stay safe if it does
}

} // namespace grid
