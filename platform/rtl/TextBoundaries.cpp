#include "platform/rtl/TextBoundaries.h"

// Unicode's rules for character (grapheme cluster) boundaries come from Qt
// Core; only this file reads them, so no Qt type reaches a header.
#include <QString>
#include <QTextBoundaryFinder>

namespace {

// The code point at S[At] and its length in bytes; a byte that starts no
// well-formed sequence (a surrogate included) is one byte of U+FFFD.
char32_t CodePointAt(const AnsiString& S, std::size_t At, std::size_t& Length) {
    const auto Lead = static_cast<unsigned char>(S[At]);
    Length = 1;
    if (Lead < 0x80) return Lead;
    const std::size_t Extra = Lead >= 0xF0 && Lead <= 0xF4   ? 3
                              : Lead >= 0xE0 && Lead <= 0xEF ? 2
                              : Lead >= 0xC2 && Lead <= 0xDF ? 1
                                                             : 0;
    if (Extra == 0 || At + Extra >= S.size()) return 0xFFFD;
    char32_t Cp = Lead & (0x3F >> Extra);
    for (std::size_t K = 1; K <= Extra; ++K) {
        const auto Next = static_cast<unsigned char>(S[At + K]);
        if ((Next & 0xC0) != 0x80) return 0xFFFD;
        Cp = (Cp << 6) | (Next & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (Cp < Least[Extra] || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return 0xFFFD;
    Length = Extra + 1;
    return Cp;
}

} // namespace

std::vector<std::size_t> CharacterStarts(const AnsiString& S) {
    // The text in UTF-16 for the boundary finder, with the byte offset at
    // which each UTF-16 unit's code point starts in S.
    QString Text;
    std::vector<std::size_t> ByteOf;
    Text.reserve(static_cast<qsizetype>(S.size()));
    ByteOf.reserve(S.size() + 1);
    for (std::size_t At = 0; At < S.size();) {
        std::size_t Length = 1;
        const char32_t Cp = CodePointAt(S, At, Length);
        if (QChar::requiresSurrogates(Cp)) {
            Text += QChar(QChar::highSurrogate(Cp));
            Text += QChar(QChar::lowSurrogate(Cp));
            ByteOf.push_back(At);
        } else {
            Text += QChar(static_cast<char16_t>(Cp));
        }
        ByteOf.push_back(At);
        At += Length;
    }
    ByteOf.push_back(S.size());
    std::vector<std::size_t> Starts;
    if (S.empty()) return Starts;
    QTextBoundaryFinder Finder(QTextBoundaryFinder::Grapheme, Text);
    for (qsizetype At = 0; At >= 0 && At < Text.size(); At = Finder.toNextBoundary())
        Starts.push_back(ByteOf[static_cast<std::size_t>(At)]);
    return Starts;
}
