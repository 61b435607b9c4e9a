/*
 * Answers canonical decomposition, combining class and composition questions from Qt's Unicode
 * data without exposing Qt types to callers. Decomposition is expanded fully by recursion. For
 * code points below U+3100 it is computed once into a table holding up to four parts each, and for
 * higher ones it is cached per thread on first use. Code points below U+00C0, Hangul syllables and
 * decompositions that are not canonical all return themselves. Composition hands the whole
 * sequence to Qt's NFC normalisation.
 */
#include "platform/rtl/CharDecomposition.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Each part of Qt's single-level decomposition is decomposed again, so nested decompositions
// expand fully; for example U+00C0 gives U+0041 U+0300.
std::u32string FullDecomposition(char32_t cp) {
    const bool hangul = cp >= 0xAC00 && cp <= 0xD7A3;
    if (cp < 0xC0 || hangul || QChar::decompositionTag(cp) != QChar::Canonical)
        return std::u32string(1, cp);
    std::u32string result;
    for (const char32_t part : QChar::decomposition(cp).toUcs4())
        result += FullDecomposition(part);
    return result;
}

// The decompositions of the alphabets below U+3100, made once: comparisons
// ask for the same letters again and again.
constexpr char32_t TableEnd = 0x3100;
// Count holds the number of Parts in use, from 1 up to at most 4.
struct TTableEntry {
    std::array<char32_t, 4> Parts;
    std::uint8_t Count;
};

// A function-local static, built once on first call even across threads, then shared read-only.
const std::vector<TTableEntry>& Table() {
    static const std::vector<TTableEntry> table = [] {
        std::vector<TTableEntry> made(TableEnd);
        for (char32_t cp = 0; cp < TableEnd; ++cp) {
            const std::u32string parts = FullDecomposition(cp);
            // A decomposition longer than four parts is cut to four in the table.
            const std::size_t n = std::min<std::size_t>(parts.size(), 4);
            std::copy_n(parts.begin(), n, made[cp].Parts.begin());
            made[cp].Count = static_cast<std::uint8_t>(n);
        }
        return made;
    }();
    return table;
}

// Writes at most capacity parts and returns how many it wrote, which can be fewer than the full
// decomposition; with capacity 0 it writes nothing.
std::size_t Decompose(char32_t cp, char32_t* out, std::size_t capacity) {
    if (capacity == 0) return 0;
    if (cp < 0xC0) {
        out[0] = cp;
        return 1;
    }
    if (cp < TableEnd) {
        const TTableEntry& entry = Table()[cp];
        const std::size_t written = std::min<std::size_t>(entry.Count, capacity);
        std::copy_n(entry.Parts.begin(), written, out);
        return written;
    }
    // The per-thread cache needs no lock; it grows with each distinct code point asked for and is
    // never cleared.
    thread_local std::unordered_map<char32_t, std::u32string> made;
    auto found = made.find(cp);
    if (found == made.end()) found = made.emplace(cp, FullDecomposition(cp)).first;
    const std::size_t written = std::min(found->second.size(), capacity);
    std::copy_n(found->second.begin(), written, out);
    return written;
}

} // namespace

std::size_t CanonicalDecompositionOf(char32_t CodePoint, char32_t* Out, std::size_t Capacity) {
    return Decompose(CodePoint, Out, Capacity);
}

unsigned CombiningClassOf(char32_t CodePoint) {
    // Below U+0300 the result is always 0, without asking Qt.
    return CodePoint < 0x300 ? 0 : QChar::combiningClass(CodePoint);
}

// True only for the listed ranges and single code points; a few points inside the 0x591 to 0x5C7
// range are excluded.
bool IsAccentMark(char32_t cp) {
    return (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x591 && cp <= 0x5C7 && cp != 0x5BE &&
                                            cp != 0x5C0 && cp != 0x5C3 && cp != 0x5C6) ||
           (cp >= 0x64B && cp <= 0x65F) || cp == 0x670 || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F) || cp == 0x3099 || cp == 0x309A;
}

// The input is converted to UTF-32 text for Qt, normalised to NFC, and converted back.
std::u32string CanonicalComposition(std::u32string_view CodePoints) {
    const QList<uint> composed =
        QString::fromUcs4(CodePoints.data(), static_cast<qsizetype>(CodePoints.size()))
            .normalized(QString::NormalizationForm_C)
            .toUcs4();
    return std::u32string(composed.begin(), composed.end());
}
