/*
 * Finds the byte extent of user-perceived characters in UTF-8 text. Each decoded code point gets a
 * Kind, from fixed ranges first and otherwise from Qt's general category. Continues then decides
 * pair by pair whether a cluster goes on, helped by the count of trailing regional indicators and
 * whether an emoji came before a joiner. GraphemeLengthAt walks forward from a cluster start, and
 * GraphemeStartAtOrBefore finds a start by walking clusters from offset 0.
 * AccentedCharacterLengthAt applies a narrower rule that joins only accent marks.
 */
#include "platform/rtl/Graphemes.h"

#include "platform/rtl/CharDecomposition.h"
#include "platform/rtl/Utf8Decode.h"

// Qt Core's character classes; only this file reads them.
#include <QChar>

namespace {

constexpr char32_t Invalid = utf8::InvalidCodePoint;
using utf8::DecodeAt;

enum class Kind { Other, Control, Extend, Joiner, Regional, Pictographic, L, V, T, LV, LVT };

Kind KindOf(char32_t cp) {
    // Undecodable input counts as Other, so it takes only the marks and joiners that may follow
    // any code point.
    if (cp == Invalid) return Kind::Other;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return Kind::Control;
    // No code point below U+0300 reaches the Qt lookup; the remaining ones are all Other.
    if (cp < 0x300) return Kind::Other;
    if (cp == 0x200D) return Kind::Joiner;
    if (cp >= 0x1F1E6 && cp <= 0x1F1FF) return Kind::Regional;
    // Skin tones and the tags of subdivision flags extend the emoji before.
    if ((cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) || cp == 0x200C)
        return Kind::Extend;
    if ((cp >= 0x1100 && cp <= 0x115F) || (cp >= 0xA960 && cp <= 0xA97C)) return Kind::L;
    if ((cp >= 0x1160 && cp <= 0x11A7) || (cp >= 0xD7B0 && cp <= 0xD7C6)) return Kind::V;
    if ((cp >= 0x11A8 && cp <= 0x11FF) || (cp >= 0xD7CB && cp <= 0xD7FB)) return Kind::T;
    // Precomposed Hangul syllables come in runs of 28, the first of each with no final consonant:
    // U+AC00 is LV and U+AC01 is LVT.
    if (cp >= 0xAC00 && cp <= 0xD7A3) return (cp - 0xAC00) % 28 == 0 ? Kind::LV : Kind::LVT;
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Kind::Extend;
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return Kind::Control;
    case QChar::Symbol_Other:
        return Kind::Pictographic;
    default:
        break;
    }
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return Kind::Pictographic;
    return Kind::Other;
}

// Whether a cluster whose last code point is of kind Before goes on with
// a code point of kind After. RegionalRun counts the regional indicators
// that end the cluster; Pictographic tells one that ends in an emoji and
// its extenders.
bool Continues(Kind before, Kind after, int regionalRun, bool pictographicBeforeJoiner) {
    // Controls always stand alone; marks and joiners attach to anything else.
    if (before == Kind::Control || after == Kind::Control) return false;
    if (after == Kind::Extend || after == Kind::Joiner) return true;
    switch (before) {
    case Kind::L:
        return after == Kind::L || after == Kind::V || after == Kind::LV || after == Kind::LVT;
    case Kind::LV:
    case Kind::V:
        return after == Kind::V || after == Kind::T;
    case Kind::LVT:
    case Kind::T:
        return after == Kind::T;
    case Kind::Regional:
        // An odd run means the last indicator is unpaired, so the next one completes a pair; four
        // indicators give two clusters.
        return after == Kind::Regional && regionalRun % 2 == 1;
    case Kind::Joiner:
        // A joiner links to an emoji only when the cluster already had one before the joiner.
        return after == Kind::Pictographic && pictographicBeforeJoiner;
    default:
        return false;
    }
}

} // namespace

std::size_t GraphemeLengthAt(std::string_view Text, std::size_t Offset) {
    if (Offset >= Text.size()) return 0;
    std::size_t length;
    char32_t cp = DecodeAt(Text, Offset, length);
    // CR LF is one line end.
    if (cp == '\r' && Offset + 1 < Text.size() && Text[Offset + 1] == '\n') return 2;
    Kind before = KindOf(cp);
    int regionalRun = before == Kind::Regional ? 1 : 0;
    bool pictographic = before == Kind::Pictographic;
    std::size_t end = Offset + length;
    while (end < Text.size()) {
        cp = DecodeAt(Text, end, length);
        const Kind after = KindOf(cp);
        if (!Continues(before, after, regionalRun, pictographic)) break;
        if (after == Kind::Regional) ++regionalRun;
        // The emoji flag survives marks and joiners, and any other kind clears it.
        if (after == Kind::Pictographic) pictographic = true;
        else if (after != Kind::Extend && after != Kind::Joiner) pictographic = false;
        // Marks after the joiner's emoji keep the emoji run going.
        if (after != Kind::Extend) before = after;
        end += length;
    }
    return end - Offset;
}

// Walks clusters from the start of the text, so the cost grows with Offset; an Offset at or past
// the end gives Text.size().
std::size_t GraphemeStartAtOrBefore(std::string_view Text, std::size_t Offset) {
    if (Offset >= Text.size()) return Text.size();
    std::size_t start = 0;
    for (;;) {
        const std::size_t next = start + GraphemeLengthAt(Text, start);
        if (next > Offset) return start;
        start = next;
    }
}

// The first code point is taken whatever its kind; after it only accent marks per IsAccentMark are
// added, stopping at undecodable input.
std::size_t AccentedCharacterLengthAt(std::string_view Text, std::size_t Offset) {
    if (Offset >= Text.size()) return 0;
    std::size_t length;
    DecodeAt(Text, Offset, length);
    std::size_t end = Offset + length;
    while (end < Text.size()) {
        const char32_t cp = DecodeAt(Text, end, length);
        if (cp == Invalid || !IsAccentMark(cp)) break;
        end += length;
    }
    return end - Offset;
}
