#pragma once
// User-perceived characters (grapheme clusters) of UTF-8 text: a letter
// with its combining marks, a Hangul syllable of conjoining letters, an
// emoji with its skin tone, variation selector and joined emoji, a pair of
// regional indicators (a flag). A text cut between two of them shows every
// character whole; a cut inside one drops an accent or breaks an emoji.

#include <cstddef>
#include <string_view>

// The bytes of the grapheme cluster that starts at Offset (0 at the end of
// the text). A byte that begins no well-formed UTF-8 sequence stands alone.
std::size_t GraphemeLengthAt(std::string_view Text, std::size_t Offset);
// The start of the grapheme cluster that holds the byte at Offset: Offset
// itself where a cluster starts there, and the text's length for an
// offset at or past its end.
std::size_t GraphemeStartAtOrBefore(std::string_view Text, std::size_t Offset);
// The bytes of the character at Offset with the accents written after it
// (see IsAccentMark), the unit a typed search goes by: é typed matches
// e + U+0301 and e typed does not, while the parts of an emoji sequence or
// a flag, typed one by one, each count alone.
std::size_t AccentedCharacterLengthAt(std::string_view Text, std::size_t Offset);
