/*
 * Writes one code point as one to three UTF-8 bytes; the string version goes through a stack
 * buffer and the same encoder.
 */
#include "text/utf8.h"

namespace quolivar {

std::size_t encodeUtf8(char32_t character, char* out) {
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    switch (utf8Length(character)) {
        case 1:
            out[0] = unit(character);
            return 1;
        case 2:
            out[0] = unit(0xC0 | (character >> 6));
            out[1] = unit(0x80 | (character & 0x3F));
            return 2;
        default:
            // U+2026 gives E2 80 A6: the top four bits, then six and six.
            out[0] = unit(0xE0 | (character >> 12));
            out[1] = unit(0x80 | ((character >> 6) & 0x3F));
            out[2] = unit(0x80 | (character & 0x3F));
            return 3;
    }
}

void appendUtf8(std::string& text, char32_t character) {
    char units[3];
    text.append(units, encodeUtf8(character, units));
}

}  // namespace quolivar
