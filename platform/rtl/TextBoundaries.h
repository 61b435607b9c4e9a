#pragma once
// Where the characters of a text begin as a reader sees them: a letter
// with its combining marks, a Hangul syllable written in jamo, a flag of
// two regional indicators or an emoji joined by zero-width joiners is one
// character, however many code points and bytes it takes.
#include "platform/rtl/AnsiString.h"

#include <cstddef>
#include <vector>

// The byte offsets of the UTF-8 text at which such characters start, in
// order; 0 comes first unless the text is empty. A byte that starts no
// well-formed sequence is a character of its own.
std::vector<std::size_t> CharacterStarts(const AnsiString& S);
