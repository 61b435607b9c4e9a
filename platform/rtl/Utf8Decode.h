#pragma once
// Reading UTF-8 one code point at a time, for the text routines that work
// on characters rather than bytes.
#include <cstddef>
#include <string_view>

namespace utf8 {

// What DecodeAt gives for a byte that begins no well-formed sequence.
inline constexpr char32_t InvalidCodePoint = 0xFFFFFFFF;

// The code point at Text[At] and its length in bytes. A malformed, overlong
// or cut sequence is one byte long and reported as InvalidCodePoint, so the
// caller can keep that byte as it is.
char32_t DecodeAt(std::string_view Text, std::size_t At, std::size_t& Length);

} // namespace utf8
