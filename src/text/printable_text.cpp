/*
 * Replaces what a terminal or the screen should not be sent by question marks. frontCharacter
 * measures and judges the next piece of text, and printableText copies or replaces it whole.
 * printableOnScreen works on that result and maps each remaining character to its byte.
 */
#include "text/printable_text.h"

#include <cstddef>

namespace quolivar {

namespace {

struct Character {
    std::size_t length;  // 1 for a byte that begins no UTF-8 character
    bool printable;
};

bool continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The character at the front of text (not empty). Overlong forms (leads C0 and C1) and leads
// beyond U+10FFFF begin none.
Character frontCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return {1, lead >= 0x20 && lead != 0x7F};
    }
    const std::size_t length = lead < 0xC2   ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || length > text.size()) {
        return {1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(text[i])) {
            return {1, false};
        }
    }
    // C1 controls are C2 80 to C2 9F. They keep their length of two, so C2 9B becomes one '?',
    // while C2 A0, the no-break space, stays.
    const bool c1Control = lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    return {length, !c1Control};
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const Character character = frontCharacter(text);
        shown.append(character.printable ? text.substr(0, character.length) : "?");
        text.remove_prefix(character.length);
    }
    return shown;
}

Cp437String printableOnScreen(std::string_view text) {
    const std::string printable = printableText(text);
    Cp437String shown;
    for (std::string_view rest = printable; !rest.empty();) {
        const std::optional<DecodedCharacter> decoded = decodeUtf8(rest);
        const std::optional<std::uint8_t> byte =
            decoded ? cp437FromTyped(decoded->character) : std::nullopt;
        shown.push_back(byte ? static_cast<char>(*byte) : '?');
        rest.remove_prefix(decoded ? decoded->length : 1);
    }
    return shown;
}

}  // namespace quolivar
