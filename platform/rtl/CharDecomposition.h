#pragma once
// Canonical decomposition of single code points, for comparisons that take
// a precomposed letter (é, ά, が) and the same letter written as its base
// and combining marks (e + U+0301) as one text.

#include <cstddef>
#include <string>
#include <string_view>

// Writes the full canonical decomposition of the code point (base first,
// then its marks) into Out, at most Capacity code points, and returns how
// many it wrote; a code point without one is written as itself. Hangul
// syllables stay whole: their order is already that of their letters.
std::size_t CanonicalDecompositionOf(char32_t CodePoint, char32_t* Out, std::size_t Capacity);
// Unicode's canonical combining class: 0 for a base character, above 0 for
// a mark that canonical ordering may move among its neighbours.
unsigned CombiningClassOf(char32_t CodePoint);
// Accents and vowel signs written after their letter that only tell apart
// words of the same letters: the combining diacritics, Hebrew points,
// Arabic vowel marks and the kana voicing marks.
bool IsAccentMark(char32_t CodePoint);
// The code points with their marks in canonical order and each letter
// and the marks after it joined into its precomposed form where Unicode has
// one that composition may give (e + U+0301 as é; a Hebrew letter with its
// point stays apart, as Unicode keeps it): one way of writing each text.
std::u32string CanonicalComposition(std::u32string_view CodePoints);
