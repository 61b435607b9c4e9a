/*
 * Steps over UTF-8 text by whole characters while keeping byte positions, serving both the 1-based
 * edit-mask helpers and the 0-based layout and edit-box helpers. SequenceLength, SequenceAt and
 * SequenceBefore form the core: they check the sequence at or before an offset and fall back to a
 * single byte. The stepping functions build on them. The 0-based functions first cut the text at
 * its first zero byte through Proper, and they check line breaks before multibyte sequences.
 * gxIsFarEast switches multibyte stepping off so that each byte is one character, and TgxTypedChar
 * keeps state between calls to gather typed bytes into one character.
 */
#include "grid/foundation/TextChars.h"

#include "platform/rtl/CharCase.h"
#include "platform/rtl/Graphemes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>

namespace grid {

// It is read on each call rather than cached, so a change takes effect at the next step.
bool gxIsFarEast = true;

namespace {

bool IsContinuation(unsigned char Byte) {
    // A continuation byte has its top two bits set to 10.
    return (Byte & 0xC0) == 0x80;
}

// The length a lead byte announces; 0 for a byte that cannot lead a sequence.
int SequenceLength(unsigned char Lead) {
    // For example, 0xE2 announces 3 bytes. Continuation bytes, 0xC0, 0xC1 and bytes above 0xF4
    // give 0.
    if (Lead < 0x80) return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF) return 2;
    if (Lead >= 0xE0 && Lead <= 0xEF) return 3;
    if (Lead >= 0xF0 && Lead <= 0xF4) return 4;
    return 0;
}

unsigned char ByteOf(std::string_view S, int Offset) {
    return static_cast<unsigned char>(S[static_cast<std::size_t>(Offset)]);
}

// Bytes of the well-formed sequence at the 0-based Offset of S; 1 for a byte
// that does not begin one, 0 outside S.
int SequenceAt(std::string_view S, int Offset) {
    const int Len = static_cast<int>(S.size());
    // Offsets outside S give 0, so a walk past the end stops.
    if (Offset < 0 || Offset >= Len) return 0;
    const int Want = SequenceLength(ByteOf(S, Offset));
    // An ASCII byte, a byte that cannot lead, or a lead whose sequence would run past S stands
    // alone as 1.
    if (Want <= 1 || Offset + Want > Len) return 1;
    for (int I = 1; I < Want; ++I)
        if (!IsContinuation(ByteOf(S, Offset + I))) return 1;
    return Want;
}

// Bytes of the sequence that ends just before the 0-based End; 0 at the start.
int SequenceBefore(std::string_view S, int End) {
    // End is capped at the size of S.
    End = std::min(End, static_cast<int>(S.size()));
    if (End <= 0) return 0;
    // A byte that is not a continuation ends a one-byte character.
    if (!IsContinuation(ByteOf(S, End - 1))) return 1;
    // Step back over at most three continuation bytes to a lead that really
    // covers them; otherwise the byte before End stands alone.
    for (int Back = 2; Back <= 4 && End - Back >= 0; ++Back) {
        // For 61 C3 A9 and End 3, Back 2 finds C3, whose sequence is exactly 2 bytes, giving 2.
        // For 61 A9 and End 2, the lead found is 61, whose sequence is 1 byte, so the lone A9
        // counts as 1.
        if (!IsContinuation(ByteOf(S, End - Back)))
            return SequenceAt(S, End - Back) == Back ? Back : 1;
    }
    return 1;
}

// The text proper: up to its first zero byte.
std::string_view Proper(std::string_view Text) {
    const auto Zero = Text.find('\0');
    return Zero == std::string_view::npos ? Text : Text.substr(0, Zero);
}

int LengthOf(std::string_view Text) {
    return static_cast<int>(Proper(Text).size());
}

// The byte at Pos, 0 at or past the end of the text proper.
char ByteAtPos(std::string_view Text, int Pos) {
    // Only the view's size is checked: an embedded zero byte reads as itself, which callers treat
    // as the end.
    if (Pos < 0 || Pos >= static_cast<int>(Text.size())) return '\0';
    return Text[static_cast<std::size_t>(Pos)];
}

bool IsEolByte(char C) {
    return C == '\r' || C == '\n';
}

bool IsSpaceByte(char C) {
    return C == ' ' || C == '\t';
}

// A character's bytes without regard to line breaks.
int CharBytesAt(std::string_view Text, int Pos) {
    // With multibyte stepping off, each byte inside the text proper is one character.
    if (!gxIsFarEast) return Pos >= 0 && Pos < LengthOf(Text) ? 1 : 0;
    return SequenceAt(Proper(Text), Pos);
}

int CharBytesBefore(std::string_view Text, int Pos) {
    if (Pos <= 0) return 0;
    if (!gxIsFarEast) return 1;
    return SequenceBefore(Proper(Text), Pos);
}

} // namespace

// ---- 1-based steps ----------------------------------------------------------

int CharCountAt(const AnsiString& S, int Pos) {
    // Pos 1 is offset 0; Pos 0 or a position past the end gives 0 through SequenceAt.
    return SequenceAt(S, Pos - 1);
}

int PrevCharPos(const AnsiString& S, int Pos) {
    if (Pos <= 1) return 0;
    const int Last = std::min(Pos - 1, static_cast<int>(S.size())); // the byte before Pos
    // For 61 C3 A9 and Pos 4, Last is 3 and the sequence before it is 2 bytes, so the result is 2,
    // where C3 sits.
    return Last + 1 - SequenceBefore(S, Last);
}

bool IsTextCharAt(const AnsiString& S, int Pos) {
    if (Pos < 1 || Pos > static_cast<int>(S.size())) return false;
    // Only the single byte is looked at, so each byte of a multibyte character counts as a text
    // character here.
    const char C = S[Pos - 1];
    return !IsSpaceByte(C) && !IsEolByte(C) && C != '\0';
}

namespace {

// The code point of the well-formed sequence of Len bytes at S.
char32_t Decode(std::string_view S, int Len) {
    static const unsigned char LeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t Cp = ByteOf(S, 0) & LeadMask[Len];
    // Each continuation byte adds its low six bits below those already gathered.
    for (int I = 1; I < Len; ++I)
        Cp = (Cp << 6) | (ByteOf(S, I) & 0x3F);
    return Cp;
}

// Writes Cp as a sequence of 1 to 4 bytes, chosen by its size.
void Encode(char32_t Cp, AnsiString& Out) {
    if (Cp < 0x80) {
        Out += static_cast<char>(Cp);
    } else if (Cp < 0x800) {
        Out += static_cast<char>(0xC0 | (Cp >> 6));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else if (Cp < 0x10000) {
        Out += static_cast<char>(0xE0 | (Cp >> 12));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Cp >> 18));
        Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    }
}

template <typename Map> AnsiString MapChars(std::string_view S, Map Mapped) {
    AnsiString Out;
    // The result may be longer or shorter than S; the reservation is only a starting size.
    Out.reserve(S.size());
    for (int Off = 0; Off < static_cast<int>(S.size());) {
        // Len is at least 1 inside S, so the loop always moves forward.
        const int Len = SequenceAt(S, Off);
        const std::string_view Ch = S.substr(static_cast<std::size_t>(Off), static_cast<std::size_t>(Len));
        // A byte that begins no well-formed sequence gets 0 for both Cp and To, so the comparison
        // below copies it unchanged.
        const char32_t Cp = Len > 1 || ByteOf(S, Off) < 0x80 ? Decode(Ch, Len) : 0;
        const char32_t To = Len > 1 || ByteOf(S, Off) < 0x80 ? Mapped(Cp) : 0;
        // A character is re-encoded only when the mapping changes it; otherwise its original bytes
        // are copied.
        if (To != Cp)
            Encode(To, Out);
        else
            Out += Ch;
        Off += Len;
    }
    return Out;
}

} // namespace

bool IsLetterChar(const AnsiString& Ch) {
    // A single byte is a letter only within the ASCII ranges; a lone byte at or above 0x80 is not.
    if (Ch.size() == 1) {
        const char C = Ch[0];
        return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
    }
    const int Len = SequenceAt(Ch, 0);
    // Ch must be exactly one well-formed multibyte sequence; extra bytes or a broken sequence give
    // false.
    if (Len < 2 || Len != static_cast<int>(Ch.size())) return false;
    return IsLetterCodePoint(Decode(Ch, Len));
}

AnsiString UpperChars(std::string_view S) {
    return MapChars(S, UpperCaseOf);
}

AnsiString LowerChars(std::string_view S) {
    return MapChars(S, LowerCaseOf);
}

// ---- 0-based helpers --------------------------------------------------------

bool IsLeadByte(char C) {
    // Only lengths 2 to 4 count, so ASCII bytes and bytes that cannot lead are not lead bytes.
    return SequenceLength(static_cast<unsigned char>(C)) > 1;
}

bool TgxTypedChar::Add(char Byte) {
    // Typing é gives C3 then A9: C3 is kept pending and answers false, and A9 completes the 2-byte
    // sequence and answers true, with Char holding both bytes.
    if (!FPending.empty() && IsContinuation(static_cast<unsigned char>(Byte))) {
        FPending += Byte;
        if (static_cast<int>(FPending.size()) <
            SequenceLength(static_cast<unsigned char>(FPending[0])))
            return false;
        // After the swap, FPending holds the previous character, so it is cleared.
        FChar.swap(FPending);
        FPending.clear();
        return true;
    }
    // A non-continuation byte ends any pending sequence, which is dropped, and the byte is then
    // taken on its own.
    FPending.clear();
    // A trail byte whose sequence never began here (its lead byte was taken
    // by a handler) is no character: taken alone it would corrupt the text.
    if (gxIsFarEast && IsContinuation(static_cast<unsigned char>(Byte))) return false;
    if (gxIsFarEast && IsLeadByte(Byte)) {
        FPending.assign(1, Byte);
        return false;
    }
    // Any other byte, and with multibyte stepping off every byte, is a character at once.
    FChar.assign(1, Byte);
    return true;
}

int CompareChar(std::string_view A, std::string_view B) {
    // Only the first character of each text proper is compared; an empty text gives an empty first
    // character.
    const std::string_view FirstA =
        Proper(A).substr(0, static_cast<std::size_t>(CharBytesAt(A, 0)));
    const std::string_view FirstB =
        Proper(B).substr(0, static_cast<std::size_t>(CharBytesAt(B, 0)));
    if (gxIsFarEast) {
        const int R = AnsiCompareStr(AnsiString(FirstA), AnsiString(FirstB));
        // AnsiCompareStr's result is reduced to its sign.
        return R < 0 ? -1 : (R > 0 ? 1 : 0);
    }
    // Without multibyte stepping, a missing first byte counts as 0, below every other byte.
    const auto ByteA = FirstA.empty() ? 0 : static_cast<unsigned char>(FirstA[0]);
    const auto ByteB = FirstB.empty() ? 0 : static_cast<unsigned char>(FirstB[0]);
    return ByteA < ByteB ? -1 : (ByteA > ByteB ? 1 : 0);
}

bool LargerChar(std::string_view A, std::string_view B) {
    return CompareChar(A, B) > 0;
}

bool SmallerChar(std::string_view A, std::string_view B) {
    return CompareChar(A, B) < 0;
}

bool EofLineChar(std::string_view Text, int Pos) {
    return IsEolByte(ByteAtPos(Text, Pos));
}

bool GetEofLine(std::string_view Text, int& Pos) {
    const char First = ByteAtPos(Text, Pos);
    if (!IsEolByte(First)) return false;
    const char Second = ByteAtPos(Text, Pos + 1);
    // CR LF and LF CR are one 2-byte break; CR CR, or a CR at the end, is a 1-byte break.
    Pos += IsEolByte(Second) && Second != First ? 2 : 1;
    return true;
}

bool EndOfText(std::string_view Text, int Pos) {
    return ByteAtPos(Text, Pos) == '\0';
}

int NextCharCount(std::string_view Text, int Pos) {
    if (EndOfText(Text, Pos)) return 0;
    int After = Pos;
    // A line break is checked before any multibyte sequence, and both bytes of a pair are stepped
    // over together.
    if (GetEofLine(Text, After)) return After - Pos;
    return CharBytesAt(Text, Pos);
}

int PrevCharCount(std::string_view Text, int Pos) {
    if (Pos <= 0) return 0;
    // At Pos 1 the single byte before is the whole character, so it is not examined.
    if (Pos == 1) return 1;
    const char Before = ByteAtPos(Text, Pos - 1);
    const char Earlier = ByteAtPos(Text, Pos - 2);
    // Two different line-end bytes just before Pos form one break and are stepped back over
    // together.
    if (IsEolByte(Before) && IsEolByte(Earlier) && Before != Earlier) return 2;
    return CharBytesBefore(Text, Pos);
}

int NextGraphemeCount(std::string_view Text, int Pos) {
    // Line breaks, the end of the text and byte-per-character mode keep the plain character step,
    // so CR LF stays one step.
    if (!gxIsFarEast || EndOfText(Text, Pos) || IsEolByte(ByteAtPos(Text, Pos)))
        return NextCharCount(Text, Pos);
    return static_cast<int>(GraphemeLengthAt(Text, static_cast<std::size_t>(Pos)));
}

int PrevGraphemeCount(std::string_view Text, int Pos) {
    // A Pos past the text proper is left to PrevCharCount.
    if (!gxIsFarEast || Pos <= 0 || Pos > LengthOf(Text) || IsEolByte(ByteAtPos(Text, Pos - 1)))
        return PrevCharCount(Text, Pos);
    // The step is the distance back to the start of the grapheme that holds the byte before Pos.
    return Pos - static_cast<int>(GraphemeStartAtOrBefore(Text, static_cast<std::size_t>(Pos - 1)));
}

int StrNScanEol(std::string_view Text, int N) {
    // N is capped at the length of the text proper, so a zero byte ends the scan.
    const int Len = std::min(N, LengthOf(Text));
    for (int I = 0; I < Len; ++I)
        if (IsEolByte(Text[static_cast<std::size_t>(I)])) return I;
    return -1;
}

bool IsSpaceChar(std::string_view Text, int Pos) {
    return IsSpaceByte(ByteAtPos(Text, Pos));
}

bool IsTextChar(std::string_view Text, int Pos) {
    const char C = ByteAtPos(Text, Pos);
    return C != '\0' && !IsSpaceByte(C) && !IsEolByte(C);
}

int StrRNSpaceScan(std::string_view Text, int N) {
    for (int I = std::min(N, LengthOf(Text)) - 1; I >= 0; --I)
        if (IsSpaceByte(Text[static_cast<std::size_t>(I)])) return I;
    return -1;
}

int StrRNTextScan(std::string_view Text, int N) {
    int Pos = std::min(N, LengthOf(Text));
    while (Pos > 0) {
        // Stepping back by whole characters makes the result the start of a multibyte character,
        // never one of its trail bytes.
        Pos -= PrevCharCount(Text, Pos);
        if (IsTextChar(Text, Pos)) return Pos;
    }
    return -1;
}

int StrNSkipSpace(std::string_view Text, int N) {
    const int Len = std::min(N, LengthOf(Text));
    int Pos = 0;
    while (Pos < Len && IsSpaceByte(Text[static_cast<std::size_t>(Pos)]))
        ++Pos;
    return Pos;
}

int NextWordCount(std::string_view Text, int Pos) {
    int P = Pos;
    // For example, in "ab  cd" starting at 0, the first loop stops at 2 and the second at 4,
    // giving 4.
    while (IsTextChar(Text, P))
        P += NextCharCount(Text, P);
    // Separators include line breaks, which NextCharCount steps over whole.
    while (!EndOfText(Text, P) && !IsTextChar(Text, P))
        P += NextCharCount(Text, P);
    return P - Pos;
}

int PrevWordCount(std::string_view Text, int Pos) {
    // For example, in "ab  cd" starting at 4, the first loop stops at 2 and the second at 0,
    // giving 4.
    int P = std::min(Pos, LengthOf(Text));
    while (P > 0 && !IsTextChar(Text, P - PrevCharCount(Text, P)))
        P -= PrevCharCount(Text, P);
    while (P > 0 && IsTextChar(Text, P - PrevCharCount(Text, P)))
        P -= PrevCharCount(Text, P);
    return Pos - P;
}

void PCountChars(std::string_view Text, int Chars, int Bytes, int& OutChars, int& OutBytes,
                 bool FromEnd) {
    OutChars = 0;
    OutBytes = 0;
    const std::string_view Part =
        Proper(Text).substr(0, static_cast<std::size_t>(std::clamp(Bytes, 0, LengthOf(Text))));
    const int Len = static_cast<int>(Part.size());
    // Part is already the text proper: stepping over it must not look for
    // its end again at every character, which made a line's guess quadratic.
    while (OutChars < Chars && OutBytes < Len) {
        if (!gxIsFarEast)
            ++OutBytes;
        else
            OutBytes += FromEnd ? SequenceBefore(Part, Len - OutBytes) : SequenceAt(Part, OutBytes);
        ++OutChars;
    }
}

int PCharToByteLen(std::string_view Text, int Chars, int Bytes, bool FromEnd) {
    if (Chars <= 0 || Bytes <= 0) return 0;
    // With multibyte stepping off, a character is one byte, so no walk is needed.
    if (!gxIsFarEast) return std::min(Chars, Bytes);
    int OutChars = 0;
    int OutBytes = 0;
    PCountChars(Text, Chars, Bytes, OutChars, OutBytes, FromEnd);
    return std::min(OutBytes, Bytes);
}

int PByteToCharLen(std::string_view Text, int Bytes, int Max) {
    const int N = std::min(Bytes, Max);
    if (N <= 0) return 0;
    if (!gxIsFarEast) return N;
    int OutChars = 0;
    int OutBytes = 0;
    // N serves as both the character limit and the byte limit; each character takes at least one
    // byte, so only the byte limit stops the walk. For 61 C3 A9 and N 2, the cut-off C3 cannot
    // complete and counts as one character, giving 2.
    PCountChars(Text, N, N, OutChars, OutBytes, false);
    return OutChars;
}

bool LastCharIsEofLine(std::string_view Text, int Pos) {
    // Only the byte before Pos is looked at, so after a CR LF pair this sees the LF.
    return Pos > 0 && EofLineChar(Text, Pos - 1);
}

} // namespace grid
