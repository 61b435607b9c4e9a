#include "platform/rtl/CharDecomposition.h"

#include <QChar>
#include <QList>
#include <QString>

namespace {

std::size_t Decompose(char32_t cp, char32_t* out, std::size_t capacity) {
    if (capacity == 0) return 0;
    const bool hangul = cp >= 0xAC00 && cp <= 0xD7A3;
    if (cp < 0xC0 || hangul || QChar::decompositionTag(cp) != QChar::Canonical) {
        out[0] = cp;
        return 1;
    }
    const QString parts = QChar::decomposition(cp);
    std::size_t written = 0;
    for (const char32_t part : parts.toUcs4())
        written += Decompose(part, out + written, capacity - written);
    return written;
}

} // namespace

std::size_t CanonicalDecompositionOf(char32_t CodePoint, char32_t* Out, std::size_t Capacity) {
    return Decompose(CodePoint, Out, Capacity);
}

unsigned CombiningClassOf(char32_t CodePoint) {
    return CodePoint < 0x300 ? 0 : QChar::combiningClass(CodePoint);
}

bool IsAccentMark(char32_t cp) {
    return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x591 && cp <= 0x5C7 && cp != 0x5BE &&
                                            cp != 0x5C0 && cp != 0x5C3 && cp != 0x5C6) ||
           (cp >= 0x64B && cp <= 0x65F) || cp == 0x670 || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x3099 || cp == 0x309A;
}
