// UTF-8, the encoding of every text from outside (an argument, a file name, a key, JSON): the
// one reader that takes it apart, and the writer of the screen's glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quolivar {

enum class Utf8Status : std::uint8_t {
    character,   // a whole character of length bytes
    incomplete,  // the text ends inside a character that more bytes may complete
    invalid,     // its first byte begins no character
};

struct Utf8Step {
    Utf8Status status = Utf8Status::invalid;
    char32_t character = 0;  // of a character
    std::size_t length = 1;  // the character's bytes, 1 to 4; 1 otherwise
};

// The character at the front of text (not empty). Only the well-formed sequences of the
// Unicode standard (its table 3-7) make one: the second byte's range shuts out overlong forms
// (leads C0 and C1, E0 before A0, F0 before 90), the surrogates (ED from A0 on) and values above
// U+10FFFF (F4 from 90 on, leads from F5 on).
constexpr Utf8Step stepUtf8(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) {
        return {Utf8Status::character, lead, 1};
    }
    if (lead < 0xC2 || lead > 0xF4) {
        return {};
    }
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    std::uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    char32_t character = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) {
            return {Utf8Status::incomplete};
        }
        const auto unit = static_cast<std::uint8_t>(text[i]);
        if (unit < low || unit > high) {
            return {};
        }
        character = (character << 6) | (unit & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {Utf8Status::character, character, length};
}

// How many characters the text holds, each byte that begins none counted as one: the cells a
// terminal gives it.
constexpr std::size_t utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count) {
        text.remove_prefix(stepUtf8(text).length);
    }
    return count;
}

// The front of text that holds at most characters characters and at most bytes bytes, cut where
// a character begins; as in utf8CharacterCount, a byte that begins none is one.
constexpr std::string_view utf8Front(std::string_view text, std::size_t characters,
                                     std::size_t bytes = std::string_view::npos) {
    std::size_t taken = 0;
    for (; characters > 0 && taken < text.size(); --characters) {
        const std::size_t length = stepUtf8(text.substr(taken)).length;
        if (length > bytes - taken) {
            break;
        }
        taken += length;
    }
    return text.substr(0, taken);
}

// How many UTF-8 bytes a character of the basic multilingual plane takes: 1 to 3. The code
// page's glyphs and the braille patterns all lie in that plane.
constexpr std::size_t utf8Length(char32_t character) {
    return character < 0x80 ? 1 : character < 0x800 ? 2 : 3;
}

// The UTF-8 bytes of a character of the basic multilingual plane, into out (room for three);
// returns how many. Allocates nothing, so a signal handler may call it.
std::size_t encodeUtf8(char32_t character, char* out);
// Appends them.
void appendUtf8(std::string& text, char32_t character);

}  // namespace quolivar
