/*
 * Decodes the one code point that starts at a given byte offset. The lead byte's high bits give a
 * sequence length of one to four bytes, and six bits are folded in from each continuation byte.
 * Any failure returns with Length still 1.
 */
#include "platform/rtl/Utf8Decode.h"

namespace utf8 {

char32_t DecodeAt(std::string_view Text, std::size_t At, std::size_t& Length) {
    const auto lead = static_cast<unsigned char>(Text[At]);
    Length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return InvalidCodePoint;
    }
    if (At + extra >= Text.size()) return InvalidCodePoint;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(Text[At + k]);
        if ((next & 0xC0) != 0x80) return InvalidCodePoint;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The table is indexed by the count of continuation bytes, so an overlong form fails: C0 80
    // folds to 0, which is below 0x80.
    constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF) return InvalidCodePoint;
    Length = extra + 1;
    return cp;
}

} // namespace utf8
