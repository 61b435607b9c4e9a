#pragma once
// Which characters an exported XML name may hold.
namespace grid {

// The characters XML 1.0 has taken in names since its first editions: the
// letters (Latin, Greek, Cyrillic, Arabic, Indic, Thai, Hangul, kana, the
// CJK ideographs and others) with "_" to start a name, and after the first
// character also digits, "-", ".", combining marks and extenders such as
// U+00B7. The fifth edition allows more ("€", emoji, CJK extensions), but
// readers in wide use (expat, and with it Python's) refuse those, so they
// are left out. The colon is left out too: namespace-aware readers take it
// for a prefix.
bool XMLNameStartChar(char32_t Cp);
bool XMLNameChar(char32_t Cp);

} // namespace grid
