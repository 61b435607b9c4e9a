/*
 * Implements plain substring replacement, word lookup over a set of delimiters, wildcard search
 * and matching that count characters as a reader sees them, keyed XOR scrambling with a
 * hexadecimal form, and directory-name normalising. WordPosition and ExtractWord share WordStart,
 * which finds a word by scanning runs of delimiters and non-delimiters. FindPart and IsWild both
 * split their texts with Characters and search with FindCharacters, so '?' always covers one whole
 * character. Positions go back 1-based in bytes, with 0 for none.
 */
#include "formstore/PersistUtils.h"

#include "platform/rtl/Graphemes.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace formstore {

AnsiString ResStr(const AnsiString& Ident) {
    return Ident;
}

AnsiString ReplaceStr(const AnsiString& S, const AnsiString& Srch, const AnsiString& Replace) {
    if (Srch.empty()) return S;
    AnsiString Result;
    std::size_t From = 0;
    // Each search starts after the text just replaced, so "aaa" with Srch "aa" gives one
    // replacement: At 0, From 2, nothing found from 2, and the result is Replace followed by "a".
    for (std::size_t At = S.find(Srch); At != AnsiString::npos; At = S.find(Srch, From)) {
        Result.append(S, From, At - From);
        Result += Replace;
        From = At + Srch.size();
    }
    Result.append(S, From, AnsiString::npos);
    return Result;
}

namespace {

// Index (0-based) of the first character of the N-th word, or npos.
std::size_t WordStart(int N, const AnsiString& S, const TCharSet& WordDelims) {
    // Words count from 1, so an N below 1 names no word.
    if (N < 1) return AnsiString::npos;
    int Count = 0;
    std::size_t I = 0;
    const std::size_t Len = S.size();
    while (I < Len) {
        while (I < Len && WordDelims.Contains(S[I]))
            ++I;
        if (I >= Len) break;
        // A word is counted when its first character is reached. For " ab cd" with a space
        // delimiter and N 2: skip to 1, count 1, run to 3, skip to 4, count 2, return 4.
        if (++Count == N) return I;
        while (I < Len && !WordDelims.Contains(S[I]))
            ++I;
    }
    return AnsiString::npos;
}

} // namespace

int WordCount(const AnsiString& S, const TCharSet& WordDelims) {
    int Count = 0;
    std::size_t I = 0;
    const std::size_t Len = S.size();
    while (I < Len) {
        while (I < Len && WordDelims.Contains(S[I]))
            ++I;
        // Trailing delimiters that reach the end add no word, so an empty text or one made only of
        // delimiters gives 0.
        if (I < Len) ++Count;
        while (I < Len && !WordDelims.Contains(S[I]))
            ++I;
    }
    return Count;
}

int WordPosition(int N, const AnsiString& S, const TCharSet& WordDelims) {
    const std::size_t Start = WordStart(N, S, WordDelims);
    // The 0-based index becomes a 1-based position, so the second word of " ab cd" is at 5.
    return Start == AnsiString::npos ? 0 : static_cast<int>(Start) + 1;
}

AnsiString ExtractWord(int N, const AnsiString& S, const TCharSet& WordDelims) {
    const std::size_t Start = WordStart(N, S, WordDelims);
    if (Start == AnsiString::npos) return {};
    std::size_t End = Start;
    while (End < S.size() && !WordDelims.Contains(S[End]))
        ++End;
    return S.substr(Start, End - Start);
}

namespace {

// The characters of a text as a reader counts them: a letter with its
// accents, a four-byte letter, an emoji sequence each one place, so that a
// '?' never takes half a character or a letter without its accent.
std::vector<std::string_view> Characters(const AnsiString& S) {
    std::vector<std::string_view> Result;
    const std::string_view Text(S);
    for (std::size_t At = 0; At < Text.size();) {
        // At least one byte is taken each time, so a zero length from GraphemeLengthAt still moves
        // the loop forward and it ends.
        const std::size_t Length = std::max<std::size_t>(GraphemeLengthAt(Text, At), 1);
        Result.push_back(Text.substr(At, Length));
        At += Length;
    }
    return Result;
}

bool IsAnyChar(std::string_view C) {
    return C == "?";
}

bool IsStar(std::string_view C) {
    return C == "*";
}

// Index of the first place at or after From where Piece lies in Input, a
// '?' of Piece matching any character; npos when there is none.
std::size_t FindCharacters(const std::vector<std::string_view>& Piece,
                           const std::vector<std::string_view>& Input, std::size_t From) {
    // From is checked against the input size before the subtraction, so Input.size() - From cannot
    // wrap. An empty piece is found nowhere.
    if (Piece.empty() || From > Input.size() || Piece.size() > Input.size() - From)
        return AnsiString::npos;
    for (std::size_t Start = From; Start + Piece.size() <= Input.size(); ++Start) {
        bool Match = true;
        for (std::size_t J = 0; J < Piece.size() && Match; ++J)
            Match = IsAnyChar(Piece[J]) || Piece[J] == Input[Start + J];
        if (Match) return Start;
    }
    return AnsiString::npos;
}

} // namespace

int FindPart(const AnsiString& HelpWilds, const AnsiString& InputStr) {
    // Without a '?' a plain byte search does. An empty HelpWilds gives 0.
    if (HelpWilds.find('?') == AnsiString::npos) {
        if (HelpWilds.empty()) return 0;
        const std::size_t At = InputStr.find(HelpWilds);
        return At == AnsiString::npos ? 0 : static_cast<int>(At) + 1;
    }
    const std::vector<std::string_view> Input = Characters(InputStr);
    const std::size_t At = FindCharacters(Characters(HelpWilds), Input, 0);
    if (At == AnsiString::npos) return 0;
    // The views point into InputStr's own buffer, so the pointer difference turns the character
    // index back into a byte offset.
    return static_cast<int>(Input[At].data() - InputStr.data()) + 1;
}

bool IsWild(AnsiString InputStr, AnsiString Wilds, bool IgnoreCase) {
    // Identical texts match before any other step, two empty ones included, which the size check
    // further down would reject.
    if (InputStr == Wilds) return true;
    // Runs of stars collapse to one, one star erased per search, so "a***b" becomes "a*b".
    for (std::size_t At = Wilds.find("**"); At != AnsiString::npos; At = Wilds.find("**"))
        Wilds.erase(At, 1);
    if (Wilds == "*") return true;
    if (IgnoreCase) {
        // Folded rather than upper-cased: ß and ẞ, k and the Kelvin sign
        // have no common upper case, but one folded form. Decomposed too,
        // so that é meets e + U+0301 as one character.
        InputStr = AnsiFoldCaseDecomposed(InputStr);
        Wilds = AnsiFoldCaseDecomposed(Wilds);
    }
    const std::vector<std::string_view> Input = Characters(InputStr);
    const std::vector<std::string_view> Pattern = Characters(Wilds);
    const int MaxInput = static_cast<int>(Input.size());
    const int MaxWilds = static_cast<int>(Pattern.size());
    // This is reached only when the texts differ and the pattern is not a lone star, so an empty
    // side cannot match.
    if (MaxInput == 0 || MaxWilds == 0) return false;
    // 1-based cursors over characters, as the matching rules are stated.
    auto In = [&](int I) { return Input[static_cast<std::size_t>(I - 1)]; };
    auto Wild = [&](int I) { return Pattern[static_cast<std::size_t>(I - 1)]; };
    int CInput = 1;
    int CWild = 1;
    for (;;) {
        if (In(CInput) == Wild(CWild) || IsAnyChar(Wild(CWild))) {
            ++CInput;
            ++CWild;
        } else if (IsStar(Wild(CWild))) {
            // Piece holds the characters after this star up to the next star or the end of the
            // pattern.
            const auto PieceStart = Pattern.begin() + CWild;
            const auto PieceEnd = std::find_if(PieceStart, Pattern.end(), IsStar);
            const std::vector<std::string_view> Piece(PieceStart, PieceEnd);
            const int Len = static_cast<int>(Piece.size());
            if (PieceEnd == Pattern.end()) {
                // The rest of the pattern must end the input; it may reach
                // back over input already matched before the star.
                if (Len > MaxInput) return false;
                // Compared from the end backwards. For input "abc" and pattern "ab*bc", a and b
                // match, then the piece "bc" is checked against the input's last two characters
                // and matches, reusing the b.
                for (int I = 0; I < Len; ++I) {
                    const std::string_view P = Piece[static_cast<std::size_t>(Len - 1 - I)];
                    if (!IsAnyChar(P) && P != In(MaxInput - I)) return false;
                }
                return true;
            }
            // The pattern resumes after the star and its piece.
            CWild += 1 + Len;
            const std::size_t Found =
                FindCharacters(Piece, Input, static_cast<std::size_t>(CInput - 1));
            if (Found == AnsiString::npos) return false;
            // The earliest place the piece is found is taken, with no backtracking; the input
            // resumes just past it.
            CInput = static_cast<int>(Found) + 1 + Len;
        } else {
            return false;
        }
        if (CInput > MaxInput || CWild > MaxWilds) break;
    }
    if (CInput <= MaxInput) return false;
    // Pattern left over is allowed only when it is a single trailing star. For "ab" against "ab*",
    // both cursors reach 3, the pattern's last character is the star, and the result is true.
    if (CWild <= MaxWilds && !(CWild == MaxWilds && IsStar(Wild(MaxWilds)))) return false;
    return true;
}

namespace {

constexpr std::size_t ShortStringMax = 255;
constexpr char HexDigits[] = "0123456789abcdef";

int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

} // namespace

AnsiString XorString(const AnsiString& Key, const AnsiString& Src) {
    // Only the first 255 bytes of the key and of the source take part, so a longer source comes
    // back cut to 255.
    const AnsiString ShortKey = Key.substr(0, ShortStringMax);
    AnsiString Result = Src.substr(0, ShortStringMax);
    // An empty key returns the cut source without change.
    if (ShortKey.empty()) return Result;
    for (std::size_t I = 0; I < Result.size(); ++I)
        Result[I] = static_cast<char>(Result[I] ^ ShortKey[I % ShortKey.size()]);
    return Result;
}

AnsiString XorEncode(const AnsiString& Key, const AnsiString& Source) {
    AnsiString Result;
    Result.reserve(Source.size() * 2);
    for (std::size_t I = 0; I < Source.size(); ++I) {
        unsigned char B = static_cast<unsigned char>(Source[I]);
        if (!Key.empty()) B ^= static_cast<unsigned char>(Key[I % Key.size()]);
        // High nibble first, in lower case: a byte 0x5A after the key gives "5a".
        Result += HexDigits[B >> 4];
        Result += HexDigits[B & 0x0F];
    }
    return Result;
}

AnsiString XorDecode(const AnsiString& Key, const AnsiString& Source) {
    AnsiString Result;
    // Integer division drops an odd trailing character.
    const std::size_t Pairs = Source.size() / 2;
    Result.reserve(Pairs);
    for (std::size_t I = 0; I < Pairs; ++I) {
        const int Hi = HexValue(Source[2 * I]);
        const int Lo = HexValue(Source[2 * I + 1]);
        unsigned char B = (Hi < 0 || Lo < 0) ? ' ' : static_cast<unsigned char>(Hi * 16 + Lo);
        // The key index is the byte index, as in XorEncode, so decoding with the same key gives
        // back the source bytes.
        if (!Key.empty()) B ^= static_cast<unsigned char>(Key[I % Key.size()]);
        Result += static_cast<char>(B);
    }
    return Result;
}

AnsiString NormalDir(const AnsiString& DirName) {
    AnsiString Result = DirName;
    if (Result.empty()) return Result;
    // The last byte of a UTF-8 multibyte character is never ':' or '\'.
    const char Last = Result.back();
    // A name already ending in ':' or '\' is returned unchanged.
    if (Last == ':' || Last == '\\') return Result;
    const char First = Result[0];
    const bool DriveLetter = (First >= 'A' && First <= 'Z') || (First >= 'a' && First <= 'z');
    // A lone letter is taken for a drive: "c" becomes "c:\", while "dir" becomes "dir\".
    if (Result.size() == 1 && DriveLetter)
        Result += ":\\";
    else
        Result += '\\';
    return Result;
}

} // namespace formstore
