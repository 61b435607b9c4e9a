#include "platform/rtl/StrUtils.h"

#include "platform/rtl/CharCase.h"
#include "platform/rtl/CharDecomposition.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8Decode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

namespace {

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// --- UTF-8 ------------------------------------------------------------------

using utf8::DecodeAt;
using utf8::InvalidCodePoint;

void Encode(char32_t cp, AnsiString& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

template <typename Map> AnsiString MapCodePoints(const AnsiString& S, Map map) {
    AnsiString out;
    out.reserve(S.size());
    for (std::size_t i = 0; i < S.size();) {
        std::size_t length;
        const char32_t cp = DecodeAt(S, i, length);
        if (cp == InvalidCodePoint)
            out += S[i];
        else
            Encode(map(cp), out);
        i += length;
    }
    return out;
}

// The text as the code points case-blind searches compare: folded, each
// precomposed letter as its base and marks, and the marks after a base in
// Unicode's canonical order, so that é, E + U+0301 and e + U+0301 are the
// same code points. Each carries the byte offset in the text where its
// character starts, and whether it is the first code point of that
// character (a match may begin and end only between whole characters). A
// byte that begins no well-formed sequence stands for itself, apart from
// every code point.
struct TFoldedChar {
    char32_t Folded;
    std::size_t Offset;
    bool Starts;
};

constexpr char32_t RawByteMark = 0x80000000;

bool IsMarkPoint(char32_t cp) {
    return cp < RawByteMark && cp >= 0x300 && CombiningClassOf(cp) != 0;
}

// Puts each run of marks in canonical order. A run whose order changes no
// longer lines up with the characters it came from, so nothing may begin
// or end inside it.
void OrderMarks(std::vector<TFoldedChar>& chars) {
    for (std::size_t k = 0; k < chars.size();) {
        if (!IsMarkPoint(chars[k].Folded)) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < chars.size() && IsMarkPoint(chars[end].Folded))
            ++end;
        const auto first = chars.begin() + static_cast<std::ptrdiff_t>(k);
        const auto last = chars.begin() + static_cast<std::ptrdiff_t>(end);
        const auto byClass = [](const TFoldedChar& a, const TFoldedChar& b) {
            return CombiningClassOf(a.Folded) < CombiningClassOf(b.Folded);
        };
        if (end - k > 1 && !std::is_sorted(first, last, byClass)) {
            std::stable_sort(first, last, byClass);
            for (auto it = first; it != last; ++it)
                it->Starts = false;
        }
        k = end;
    }
}

std::vector<TFoldedChar> FoldedChars(const AnsiString& S, std::size_t From = 0) {
    std::vector<TFoldedChar> chars;
    chars.reserve(S.size() - std::min(From, S.size()));
    bool marks = false;
    for (std::size_t i = From; i < S.size();) {
        const unsigned char b = Byte(S[i]);
        if (b < 0x80) {
            chars.push_back({b >= 'A' && b <= 'Z' ? char32_t(b + ('a' - 'A')) : char32_t(b), i, true});
            ++i;
            continue;
        }
        std::size_t length;
        const char32_t cp = DecodeAt(S, i, length);
        if (cp == InvalidCodePoint) {
            chars.push_back({RawByteMark | b, i, true});
        } else {
            std::array<char32_t, 16> parts;
            const std::size_t n = CanonicalDecompositionOf(FoldedCaseOf(cp), parts.data(), parts.size());
            for (std::size_t k = 0; k < n; ++k) {
                const char32_t part = FoldedCaseOf(parts[k]);
                marks = marks || IsMarkPoint(part);
                chars.push_back({part, i, k == 0});
            }
        }
        i += length;
    }
    if (marks) OrderMarks(chars);
    return chars;
}

// Finds Needle (folded) among the characters of Haystack from index First:
// the index of the first character of the match, or npos.
std::size_t FindFolded(const std::vector<TFoldedChar>& Haystack,
                       const std::vector<TFoldedChar>& Needle, std::size_t First) {
    if (Needle.empty() || Haystack.size() < Needle.size()) return AnsiString::npos;
    for (std::size_t at = First; at + Needle.size() <= Haystack.size(); ++at) {
        if (!Haystack[at].Starts) continue;
        std::size_t k = 0;
        while (k < Needle.size() && Haystack[at + k].Folded == Needle[k].Folded)
            ++k;
        // A match that stops before the accents or points written after
        // its last letter takes that letter without them: no match; nor
        // does one that ends inside a character.
        const std::size_t end = at + k;
        if (k == Needle.size() &&
            (end == Haystack.size() ||
             (Haystack[end].Starts && !IsAccentMark(Haystack[end].Folded))))
            return at;
    }
    return AnsiString::npos;
}

// --- Word-sort collation ------------------------------------------------------

// One character's weights: the letter itself (primary), its accent
// (secondary) and its case (tertiary). A primary of 0 marks a character that
// only breaks ties ('-', '\'', control characters, a joiner or a variation
// selector), or, with Mark set, an accent written apart from its letter.
struct Weight {
    std::uint32_t Primary;
    std::uint32_t Secondary;
    std::uint32_t Tertiary;
    // The character itself, the last tie-break between texts whose weights
    // are all equal.
    std::uint32_t Final;
    bool Mark;
};

constexpr std::uint32_t DigitBase = 100;
constexpr std::uint32_t LetterBase = 200;
constexpr std::uint32_t OtherBase = 0x1000;
constexpr std::uint32_t RawByteBase = 0x200000;

// Punctuation and symbols in the order a word sort puts them, all before digits.
constexpr const char* SymbolOrder = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
// A string sort ranks '\'' and '-' among them instead of only breaking ties.
constexpr const char* StringSortSymbolOrder = " !\"#$%&'()*,-./:;?@[\\]^_`{|}~+<=>";

std::uint32_t AsciiPrimary(unsigned char c, bool stringSort) {
    if (c < 0x20 || c == 0x7F) return 0;
    if (c >= '0' && c <= '9') return DigitBase + (c - '0');
    if (c >= 'a' && c <= 'z') return LetterBase + 2 * (c - 'a');
    if (c >= 'A' && c <= 'Z') return LetterBase + 2 * (c - 'A');
    const char* order = stringSort ? StringSortSymbolOrder : SymbolOrder;
    for (std::uint32_t k = 0; order[k] != 0; ++k)
        if (Byte(order[k]) == c) return 1 + k;
    return 0;
}

// The base letter of the Latin-1 letters that have no decomposition of
// their own, from U+00C0 (0 where there is none): Æ, Ð, Ø, ß and their cases.
constexpr const char* Latin1Base =
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUY\0saaaaaaaceeeeiiiidnooooo\0ouuuuy\0y";

// Characters with no weight of their own: the soft hyphen, the joiners and
// direction marks, and the variation selectors that choose an emoji's look.
bool IsTieBreakOnly(char32_t cp) {
    return cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || cp == 0x2060 || cp == 0xFEFF ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// The weights of one code point of a decomposed text (or of a byte that
// begins no well-formed sequence, with cp InvalidCodePoint).
Weight WeightOf(char32_t cp, unsigned char rawByte, bool stringSort, bool caseSensitive) {
    Weight w{};
    if (cp == InvalidCodePoint) {
        w.Primary = w.Final = RawByteBase + rawByte;
        return w;
    }
    if (cp < 0x80) {
        const bool upper = cp >= 'A' && cp <= 'Z';
        const auto folded = static_cast<unsigned char>(upper ? cp + 32 : cp);
        w.Tertiary = upper ? 1 : 0;
        w.Final = caseSensitive ? cp : folded;
        w.Primary = AsciiPrimary(folded, stringSort);
        return w;
    }
    // Every case of a letter weighs as its folded form; the case only
    // breaks ties, upper (and title) case after lower.
    const char32_t folded = FoldedCaseOf(cp);
    w.Final = caseSensitive ? cp : folded;
    w.Tertiary = LowerCaseOf(cp) != cp ? 1 : 0;
    if (folded < 0x80) {
        w.Primary = AsciiPrimary(static_cast<unsigned char>(folded), stringSort);
        return w;
    }
    if (folded >= 0xC0 && folded <= 0xFF && Latin1Base[folded - 0xC0] != 0) {
        w.Primary = AsciiPrimary(Byte(Latin1Base[folded - 0xC0]), stringSort);
        w.Secondary = folded;
        return w;
    }
    if (IsAccentMark(cp)) {
        w.Secondary = cp;
        w.Mark = true;
        return w;
    }
    if (!IsTieBreakOnly(cp)) w.Primary = OtherBase + folded;
    return w;
}

// Steps through the weights of a text in its canonical decomposition: each
// precomposed letter as its base and marks, the marks after a base in
// Unicode's canonical order, so that é and e + U+0301 weigh the same.
class WeightCursor {
public:
    WeightCursor(const AnsiString& s, bool stringSort, bool caseSensitive)
        : S(s), StringSort(stringSort), CaseSensitive(caseSensitive) {}

    // The next weight of the text, or false at its end.
    bool Next(Weight& w) {
        if (At == Count && !Fill()) return false;
        w = Weights[At++];
        return true;
    }

private:
    // A letter, its decomposition and the marks after it; more marks than
    // that are read as the next group.
    static constexpr std::size_t Capacity = 16;

    // Decodes the character at I into the pending code points; false at
    // the end of the text. A byte that begins no sequence stands alone.
    bool Take() {
        if (I >= S.size()) return false;
        std::size_t length;
        const char32_t cp = DecodeAt(S, I, length);
        if (cp == InvalidCodePoint) {
            Points[Pending] = cp;
            Raw[Pending++] = Byte(S[I]);
        } else {
            const std::size_t n =
                CanonicalDecompositionOf(cp, Points.data() + Pending, Capacity - Pending);
            for (std::size_t k = 0; k < n; ++k)
                Raw[Pending + k] = 0;
            Pending += n;
        }
        I += length;
        return true;
    }

    // Whether the character at I begins with a mark that canonical order
    // keeps with the characters before it.
    bool MarkFollows() const {
        if (I >= S.size() || Byte(S[I]) < 0xCC) return false; // nothing below U+0300
        std::size_t length;
        const char32_t cp = DecodeAt(S, I, length);
        return cp != InvalidCodePoint && CombiningClassOf(cp) != 0;
    }

    // Reads one base character with the marks that follow it and puts the
    // marks of each run in canonical order.
    bool Fill() {
        At = Count = Pending = 0;
        // Plain ASCII not followed by a mark is its own group.
        if (I < S.size() && Byte(S[I]) < 0x80 && (I + 1 >= S.size() || Byte(S[I + 1]) < 0xCC)) {
            Weights[0] = WeightOf(Byte(S[I]), Byte(S[I]), StringSort, CaseSensitive);
            ++I;
            Count = 1;
            return true;
        }
        if (!Take()) return false;
        while (Pending + 8 <= Capacity && MarkFollows())
            Take();
        for (std::size_t k = 0; k < Pending;) {
            if (Points[k] == InvalidCodePoint || CombiningClassOf(Points[k]) == 0) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (end < Pending && Points[end] != InvalidCodePoint &&
                   CombiningClassOf(Points[end]) != 0)
                ++end;
            std::stable_sort(Points.begin() + static_cast<std::ptrdiff_t>(k),
                             Points.begin() + static_cast<std::ptrdiff_t>(end),
                             [](char32_t a, char32_t b) {
                                 return CombiningClassOf(a) < CombiningClassOf(b);
                             });
            k = end;
        }
        for (std::size_t k = 0; k < Pending; ++k)
            Weights[Count++] = WeightOf(Points[k], Raw[k], StringSort, CaseSensitive);
        return true;
    }

    const AnsiString& S;
    std::size_t I = 0;
    bool StringSort;
    bool CaseSensitive;
    // Written before they are read: left uninitialised, as a comparison
    // of two short texts makes several cursors.
    std::array<char32_t, Capacity> Points;
    std::array<unsigned char, Capacity> Raw;
    std::size_t Pending = 0;
    std::array<Weight, Capacity> Weights;
    std::size_t Count = 0;
    std::size_t At = 0;
};

// Compares the sequences of one weight level, over the weights Counts
// takes; shorter sequences first.
template <typename Counts, typename Level>
int CompareLevel(const AnsiString& a, const AnsiString& b, bool stringSort, bool caseSensitive,
                 Counts counts, Level level) {
    WeightCursor ca(a, stringSort, caseSensitive), cb(b, stringSort, caseSensitive);
    const auto next = [&counts](WeightCursor& c, Weight& w) {
        while (c.Next(w))
            if (counts(w)) return true;
        return false;
    };
    Weight wa{}, wb{};
    for (;;) {
        const bool hasA = next(ca, wa);
        const bool hasB = next(cb, wb);
        if (!hasA || !hasB) return hasA ? 1 : (hasB ? -1 : 0);
        const std::uint32_t la = level(wa), lb = level(wb);
        if (la != lb) return la < lb ? -1 : 1;
    }
}

bool IsAscii(const AnsiString& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return Byte(c) < 0x80; });
}

int CollatedCompare(const AnsiString& a, const AnsiString& b, bool caseSensitive,
                    bool stringSort = false) {
    const auto letters = [](const Weight& w) { return w.Primary != 0; };
    const auto lettersAndMarks = [](const Weight& w) { return w.Primary != 0 || w.Mark; };
    if (int r = CompareLevel(a, b, stringSort, caseSensitive, letters,
                             [](const Weight& w) { return w.Primary; }))
        return r;
    if (int r = CompareLevel(a, b, stringSort, caseSensitive, lettersAndMarks,
                             [](const Weight& w) { return w.Secondary; }))
        return r;
    if (caseSensitive) {
        if (int r = CompareLevel(a, b, stringSort, caseSensitive, lettersAndMarks,
                                 [](const Weight& w) { return w.Tertiary; }))
            return r;
        if (IsAscii(a) && IsAscii(b)) return Sign(CompareStr(a, b));
    }
    return CompareLevel(a, b, stringSort, caseSensitive, [](const Weight&) { return true; },
                        [](const Weight& w) { return w.Final; });
}

} // namespace

void AppendUtf8(AnsiString& Out, char32_t CodePoint) {
    Encode(CodePoint, Out);
}

int Pos(const AnsiString& SubStr, const AnsiString& S) {
    if (SubStr.empty()) return 0;
    const auto found = S.find(SubStr);
    return found == AnsiString::npos ? 0 : static_cast<int>(found) + 1;
}

int AnsiPos(const AnsiString& SubStr, const AnsiString& S) {
    return Pos(SubStr, S);
}

AnsiString Copy(const AnsiString& S, int Index, int Count) {
    if (Index < 1) Index = 1;
    const auto length = static_cast<long long>(S.size());
    if (Count <= 0 || Index > length) return {};
    const auto start = static_cast<std::size_t>(Index - 1);
    return S.substr(start, static_cast<std::size_t>(Count));
}

void Delete(AnsiString& S, int Index, int Count) {
    if (Index < 1 || Count <= 0 || static_cast<std::size_t>(Index) > S.size()) return;
    S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(Count));
}

void Insert(const AnsiString& Source, AnsiString& S, int Index) {
    if (Index < 1) Index = 1;
    const std::size_t at = std::min(static_cast<std::size_t>(Index - 1), S.size());
    S.insert(at, Source);
}

char CharAt(const AnsiString& S, int Index) {
    if (Index < 1 || static_cast<std::size_t>(Index) > S.size())
        throw ERangeError("String index " + std::to_string(Index) + " out of range (length " +
                          std::to_string(S.size()) + ")");
    return S[static_cast<std::size_t>(Index - 1)];
}

AnsiString TrimLeft(const AnsiString& S) {
    std::size_t i = 0;
    while (i < S.size() && Byte(S[i]) <= ' ')
        ++i;
    return S.substr(i);
}

AnsiString TrimRight(const AnsiString& S) {
    std::size_t end = S.size();
    while (end > 0 && Byte(S[end - 1]) <= ' ')
        --end;
    return S.substr(0, end);
}

AnsiString Trim(const AnsiString& S) {
    return TrimLeft(TrimRight(S));
}

AnsiString UpperCase(const AnsiString& S) {
    AnsiString out(S);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

AnsiString LowerCase(const AnsiString& S) {
    AnsiString out(S);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

AnsiString AnsiUpperCase(const AnsiString& S) {
    return MapCodePoints(S, UpperCaseOf);
}

namespace {

// Whether a cased letter stands next to the character that starts at At
// (before it, or after it from After on), case-ignorable characters between
// counting for nothing.
bool CasedBefore(const AnsiString& S, std::size_t At) {
    while (At > 0) {
        std::size_t start = At - 1;
        while (start > 0 && At - start < 4 && (Byte(S[start]) & 0xC0) == 0x80)
            --start;
        std::size_t length;
        char32_t cp = DecodeAt(S, start, length);
        if (cp == InvalidCodePoint || start + length != At) return false;
        if (!IsCaseIgnorableCodePoint(cp)) return IsCasedCodePoint(cp);
        At = start;
    }
    return false;
}

bool CasedAfter(const AnsiString& S, std::size_t After) {
    while (After < S.size()) {
        std::size_t length;
        const char32_t cp = DecodeAt(S, After, length);
        if (cp == InvalidCodePoint) return false;
        if (!IsCaseIgnorableCodePoint(cp)) return IsCasedCodePoint(cp);
        After += length;
    }
    return false;
}

} // namespace

AnsiString AnsiLowerCase(const AnsiString& S) {
    AnsiString out;
    out.reserve(S.size());
    for (std::size_t i = 0; i < S.size();) {
        std::size_t length;
        const char32_t cp = DecodeAt(S, i, length);
        if (cp == InvalidCodePoint)
            out += S[i];
        else if (cp == 0x3A3 && CasedBefore(S, i) && !CasedAfter(S, i + length))
            // Greek writes a sigma that ends a word as the final sigma.
            Encode(0x3C2, out);
        else
            Encode(LowerCaseOf(cp), out);
        i += length;
    }
    return out;
}

AnsiString AnsiFoldCase(const AnsiString& S) {
    return MapCodePoints(S, FoldedCaseOf);
}

AnsiString AnsiComposed(const AnsiString& S) {
    if (IsAscii(S)) return S;
    AnsiString out;
    out.reserve(S.size());
    std::u32string run;
    const auto flush = [&] {
        for (const char32_t cp : CanonicalComposition(run))
            Encode(cp, out);
        run.clear();
    };
    for (std::size_t i = 0; i < S.size();) {
        std::size_t length;
        const char32_t cp = DecodeAt(S, i, length);
        if (cp == InvalidCodePoint) {
            flush();
            out += S[i];
        } else {
            run += cp;
        }
        i += length;
    }
    flush();
    return out;
}

AnsiString AnsiFoldCaseDecomposed(const AnsiString& S) {
    if (IsAscii(S)) return LowerCase(S);
    AnsiString out;
    out.reserve(S.size() + S.size() / 2);
    for (const TFoldedChar& c : FoldedChars(S)) {
        if (c.Folded & RawByteMark)
            out += static_cast<char>(c.Folded & 0xFF);
        else
            Encode(c.Folded, out);
    }
    return out;
}

int CompareStr(const AnsiString& S1, const AnsiString& S2) {
    const std::size_t n = std::min(S1.size(), S2.size());
    for (std::size_t i = 0; i < n; ++i)
        if (S1[i] != S2[i]) return int{Byte(S1[i])} - int{Byte(S2[i])};
    return static_cast<int>(S1.size()) - static_cast<int>(S2.size());
}

int CompareText(const AnsiString& S1, const AnsiString& S2) {
    const std::size_t n = std::min(S1.size(), S2.size());
    for (std::size_t i = 0; i < n; ++i) {
        int a = Byte(S1[i]), b = Byte(S2[i]);
        if (a >= 'a' && a <= 'z') a -= 32;
        if (b >= 'a' && b <= 'z') b -= 32;
        if (a != b) return a - b;
    }
    return static_cast<int>(S1.size()) - static_cast<int>(S2.size());
}

bool SameText(const AnsiString& S1, const AnsiString& S2) {
    return CompareText(S1, S2) == 0;
}

int AnsiCompareStr(const AnsiString& S1, const AnsiString& S2) {
    return CollatedCompare(S1, S2, true);
}

int AnsiCompareText(const AnsiString& S1, const AnsiString& S2) {
    return CollatedCompare(S1, S2, false);
}

int AnsiCompareStrStringSort(const AnsiString& S1, const AnsiString& S2) {
    return CollatedCompare(S1, S2, true, true);
}

int AnsiCompareTextStringSort(const AnsiString& S1, const AnsiString& S2) {
    return CollatedCompare(S1, S2, false, true);
}

bool AnsiSameText(const AnsiString& S1, const AnsiString& S2) {
    return AnsiCompareText(S1, S2) == 0;
}

bool AnsiSameStr(const AnsiString& S1, const AnsiString& S2) {
    return S1 == S2;
}

AnsiString StringReplace(const AnsiString& S, const AnsiString& OldPattern,
                         const AnsiString& NewPattern, TReplaceFlags Flags) {
    if (OldPattern.empty()) return S;
    const bool all = Flags.Contains(rfReplaceAll);
    AnsiString out;
    std::size_t from = 0;
    if (!Flags.Contains(rfIgnoreCase)) {
        for (std::size_t found = S.find(OldPattern); found != AnsiString::npos;
             found = S.find(OldPattern, from)) {
            out.append(S, from, found - from);
            out += NewPattern;
            from = found + OldPattern.size();
            if (!all) break;
        }
    } else {
        // Compared character by character: the cases of a letter may differ
        // in length, so a match in S need not be as long as OldPattern.
        const std::vector<TFoldedChar> text = FoldedChars(S);
        const std::vector<TFoldedChar> pattern = FoldedChars(OldPattern);
        for (std::size_t at = FindFolded(text, pattern, 0); at != AnsiString::npos;
             at = FindFolded(text, pattern, at + pattern.size())) {
            const std::size_t end =
                at + pattern.size() < text.size() ? text[at + pattern.size()].Offset : S.size();
            out.append(S, from, text[at].Offset - from);
            out += NewPattern;
            from = end;
            if (!all) break;
        }
    }
    out.append(S, from, AnsiString::npos);
    return out;
}

int AnsiFindText(const AnsiString& SubStr, const AnsiString& S, int From, int& Length) {
    Length = 0;
    if (From < 1) From = 1;
    if (SubStr.empty() || static_cast<std::size_t>(From) > S.size()) return 0;
    const std::vector<TFoldedChar> text = FoldedChars(S, static_cast<std::size_t>(From - 1));
    const std::vector<TFoldedChar> pattern = FoldedChars(SubStr);
    const std::size_t at = FindFolded(text, pattern, 0);
    if (at == AnsiString::npos) return 0;
    const std::size_t end =
        at + pattern.size() < text.size() ? text[at + pattern.size()].Offset : S.size();
    Length = static_cast<int>(end - text[at].Offset);
    return static_cast<int>(text[at].Offset) + 1;
}

AnsiString AnsiCapitalize(const AnsiString& S) {
    if (S.empty()) return S;
    std::size_t length;
    const char32_t cp = DecodeAt(S, 0, length);
    if (cp == InvalidCodePoint) return S;
    AnsiString out;
    Encode(TitleCaseOf(cp), out);
    out.append(S, length, AnsiString::npos);
    return out;
}

AnsiString QuotedStr(const AnsiString& S) {
    return AnsiQuotedStr(S, '\'');
}

AnsiString AnsiQuotedStr(const AnsiString& S, char Quote) {
    AnsiString out;
    out.reserve(S.size() + 2);
    out += Quote;
    for (char c : S) {
        out += c;
        if (c == Quote) out += Quote;
    }
    out += Quote;
    return out;
}

AnsiString AnsiExtractQuotedStr(const char*& Src, char Quote) {
    if (Src == nullptr || *Src != Quote) return {};
    AnsiString out;
    const char* p = Src + 1;
    while (*p != '\0') {
        if (*p == Quote) {
            if (p[1] != Quote) {
                ++p;
                break;
            }
            ++p;
        }
        out += *p++;
    }
    Src = p;
    return out;
}

AnsiString StringOfChar(char Ch, int Count) {
    return Count > 0 ? AnsiString(static_cast<std::size_t>(Count), Ch) : AnsiString();
}

namespace {

AnsiString HexDigits(unsigned long long value, int digits) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    AnsiString text(buffer, result.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
    if (digits > static_cast<int>(text.size()))
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return text;
}

} // namespace

AnsiString IntToHex(int Value, int Digits) {
    return HexDigits(static_cast<unsigned>(Value), Digits);
}
AnsiString IntToHex(unsigned Value, int Digits) {
    return HexDigits(Value, Digits);
}
AnsiString IntToHex(long Value, int Digits) {
    return HexDigits(static_cast<unsigned long>(Value), Digits);
}
AnsiString IntToHex(unsigned long Value, int Digits) {
    return HexDigits(Value, Digits);
}
AnsiString IntToHex(long long Value, int Digits) {
    return HexDigits(static_cast<unsigned long long>(Value), Digits);
}
AnsiString IntToHex(unsigned long long Value, int Digits) {
    return HexDigits(Value, Digits);
}

int LastDelimiter(const AnsiString& Delimiters, const AnsiString& S) {
    const auto found = S.find_last_of(Delimiters);
    return found == AnsiString::npos ? 0 : static_cast<int>(found) + 1;
}

bool IsDelimiter(const AnsiString& Delimiters, const AnsiString& S, int Index) {
    if (Index < 1 || static_cast<std::size_t>(Index) > S.size()) return false;
    return Delimiters.find(S[static_cast<std::size_t>(Index - 1)]) != AnsiString::npos;
}

AnsiString AdjustLineBreaks(const AnsiString& S, TTextLineBreakStyle Style) {
    const char* lineBreak = Style == tlbsCRLF ? "\r\n" : "\n";
    AnsiString out;
    out.reserve(S.size() + S.size() / 16);
    for (std::size_t i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // A CR LF or LF CR pair is one break.
        const char partner = c == '\r' ? '\n' : '\r';
        if (i + 1 < S.size() && S[i + 1] == partner) ++i;
        out += lineBreak;
    }
    return out;
}
