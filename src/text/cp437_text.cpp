/*
 * Turns code page 437 bytes into UTF-8 and back without loss, and converts typed text to bytes.
 * Both ways back share convertCharacters, which steps through the text with nextCharacter and asks
 * the given mapping for each byte. The position is passed by reference, so decoding a character
 * also moves the loop on.
 */
#include "text/cp437_text.h"

#include <array>
#include <cstdint>

#include "text/cp437.h"

namespace quolivar {

namespace {

// The next character of a UTF-8 text, from position at; none when the text is no UTF-8 there.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
    // The caller must make sure that at is inside the text. After a failure at may stand in the
    // middle of a sequence, so decoding cannot go on from there.
    const auto byte = static_cast<std::uint8_t>(text[at++]);
    if (byte < 0x80) {
        return byte;
    }
    const int following = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
    // Since at is at most the size here, the subtraction cannot wrap; a sequence cut off by the
    // end of the text is refused before its bytes are read.
    if (following < 0 || text.size() - at < static_cast<std::size_t>(following)) {
        return std::nullopt;
    }
    // The mask keeps the lead's payload: 1F for one following byte, 0F for two, 07 for three. C3
    // BC starts with 3, and the loop makes it 3 << 6 | 3C, which is U+00FC.
    char32_t character = byte & (0x3F >> following);
    for (int i = 0; i < following; ++i) {
        const auto continuation = static_cast<std::uint8_t>(text[at++]);
        if ((continuation & 0xC0) != 0x80) {
            return std::nullopt;
        }
        character = (character << 6) | (continuation & 0x3F);
    }
    return character;
}

constexpr char32_t kExactZero = 0x0000;
constexpr char32_t kExactLast = 0x00A0;

char32_t exactGlyph(std::uint8_t byte) {
    return byte == 0 ? kExactZero : byte == 255 ? kExactLast : cp437Glyph(byte);
}

// The byte of each exact glyph, searched once.
std::optional<std::uint8_t> byteOfExactGlyph(char32_t character) {
    // Built at the first call and kept for later ones, as the search below runs for every
    // character of a text.
    static const auto kGlyphs = [] {
        std::array<char32_t, 256> glyphs{};
        for (int byte = 0; byte < 256; ++byte) {
            glyphs[static_cast<std::size_t>(byte)] = exactGlyph(static_cast<std::uint8_t>(byte));
        }
        return glyphs;
    }();
    for (std::size_t byte = 0; byte < kGlyphs.size(); ++byte) {
        if (kGlyphs[byte] == character) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    return std::nullopt;
}

// Each character of a UTF-8 text as the byte that toByte gives for it.
template <typename ToByte>
std::optional<std::string> convertCharacters(std::string_view utf8, ToByte toByte) {
    std::string cp437;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> character = nextCharacter(utf8, at);
        const std::optional<std::uint8_t> byte = character ? toByte(*character) : std::nullopt;
        // A broken sequence and a character without a byte end here alike, and what was converted
        // so far is dropped.
        if (!byte) {
            return std::nullopt;
        }
        cp437.push_back(static_cast<char>(*byte));
    }
    return cp437;
}

}  // namespace

std::string exactUtf8FromCp437(std::string_view cp437) {
    std::string text;
    for (const char byte : cp437) {
        if (byte == '\0') {
            // Appended as a single character, because a string literal would end at its zero and
            // add nothing.
            text.push_back('\0');  // U+0000
        } else if (static_cast<std::uint8_t>(byte) == 255) {
            text += "\xc2\xa0";  // U+00A0
        } else {
            text += utf8FromCp437(std::string_view(&byte, 1));
        }
    }
    return text;
}

std::optional<std::string> cp437FromExactUtf8(std::string_view utf8) {
    return convertCharacters(utf8, byteOfExactGlyph);
}

std::optional<std::string> cp437FromTypedUtf8(std::string_view utf8) {
    return convertCharacters(utf8, cp437FromTyped);
}

}  // namespace quolivar
