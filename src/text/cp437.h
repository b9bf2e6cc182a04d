// Code page 437, the character set of the text screen and the record, to and from Unicode.
//
// A text of code page 437 bytes is a Cp437Text or a Cp437View (cp437_text.h); a plain
// std::string or std::string_view holds UTF-8. Texts in the sources are written once, in UTF-8;
// where the screen needs their bytes, "Für"_cp437 turns them into code page 437 at compile
// time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/cp437_text.h"
#include "text/utf8.h"

namespace quolivar {

// The glyph a PC shows for each byte, the pictures of 1 to 31 and 127 included (IBM's code
// page 437 as the PC's character generator draws it; Unicode's mapping table for CP437 lists the
// same); 0 and 255 show as blanks.
inline constexpr std::array<char32_t, 256> kCp437Glyphs = [] {
    constexpr std::array<char32_t, 32> kControls{
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
        0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
        0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    constexpr std::array<char32_t, 129> kUpper{
        0x2302,                                                          // 127
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
    };
    std::array<char32_t, 256> glyphs{};
    for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
        glyphs[byte] = byte < kControls.size() ? kControls[byte]
                       : byte < 127            ? static_cast<char32_t>(byte)
                       : byte == 255           ? U' '
                                               : kUpper[byte - 127];
    }
    return glyphs;
}();

constexpr char32_t cp437Glyph(std::uint8_t byte) {
    return kCp437Glyphs[byte];
}

namespace cp437_detail {

// The glyphs of the bytes 1 to 254 with their bytes, by glyph, to be found in a few steps.
inline constexpr std::array<std::pair<char32_t, std::uint8_t>, 254> kBytesByGlyph = [] {
    std::array<std::pair<char32_t, std::uint8_t>, 254> glyphs{};
    for (std::size_t byte = 1; byte < 255; ++byte) {
        glyphs[byte - 1] = {kCp437Glyphs[byte], static_cast<std::uint8_t>(byte)};
    }
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}();

}  // namespace cp437_detail

// The byte whose glyph this is, the pictures of the control codes included (U+2191 is byte
// 24); none for a glyph the code page lacks. A blank is byte 32.
constexpr std::optional<std::uint8_t> byteOfGlyph(char32_t glyph) {
    const auto& table = cp437_detail::kBytesByGlyph;
    const auto* const found =
        std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{glyph, 0});
    if (found == table.end() || found->first != glyph) {
        return std::nullopt;
    }
    return found->second;
}

// The byte a typed character stands for: ASCII as itself, any other glyph of 128 to 254 as its
// byte; none for characters the code page lacks and for the pictures of the control codes,
// which must not turn into cursor keys.
constexpr std::optional<std::uint8_t> cp437FromTyped(char32_t character) {
    if (character >= 32 && character < 127) {
        return static_cast<std::uint8_t>(character);
    }
    // Byte 255 shows as a blank; it is typed as the no-break space that stands for it.
    if (character == 0x00A0) {
        return 255;
    }
    const std::optional<std::uint8_t> byte = byteOfGlyph(character);
    return byte && *byte >= 128 ? byte : std::nullopt;
}

// The literal's rule: ASCII passes as it is (a newline, a bell); every other character becomes
// the byte whose glyph it is, the pictures of the control codes included ("↑" is byte 24); none
// for a character the code page lacks.
constexpr std::optional<std::uint8_t> cp437FromCharacter(char32_t character) {
    if (character < 127) {
        return static_cast<std::uint8_t>(character);
    }
    if (character == 0x00A0) {
        return 255;
    }
    return byteOfGlyph(character);
}

namespace cp437_detail {

// A character the code page lacks does not compile (a throw is no constant expression).
constexpr std::uint8_t byteOf(char32_t character) {
    if (const std::optional<std::uint8_t> byte = cp437FromCharacter(character)) {
        return *byte;
    }
    throw "a character that code page 437 lacks";
}

// How many characters the literal holds; it does not compile when it is no UTF-8.
constexpr std::size_t literalLength(std::string_view utf8) {
    std::size_t count = 0;
    for (; !utf8.empty(); ++count) {
        const Utf8Step step = stepUtf8(utf8);
        if (step.status != Utf8Status::character) {
            throw "no UTF-8";
        }
        utf8.remove_prefix(step.length);
    }
    return count;
}

template <Utf8Literal Text>
struct Encoded {
    static constexpr std::size_t kSize = literalLength(Text.view());
    static constexpr std::array<char, kSize + 1> kBytes = [] {
        std::array<char, kSize + 1> bytes{};
        const std::string_view utf8 = Text.view();
        for (std::size_t at = 0, i = 0; at < utf8.size(); ++i) {
            const Utf8Step step = stepUtf8(utf8.substr(at));
            bytes[i] = static_cast<char>(byteOf(step.character));
            at += step.length;
        }
        return bytes;
    }();
};

}  // namespace cp437_detail

// "Für f"_cp437: the UTF-8 text as code page 437 bytes, made at compile time.
template <cp437_detail::Utf8Literal Text>
consteval Cp437View operator""_cp437() {
    using Bytes = cp437_detail::Encoded<Text>;
    return Cp437View(std::string_view(Bytes::kBytes.data(), Bytes::kSize));
}

// Each byte as its glyph, e.g. a German message for standard error, so that no byte reaches a
// terminal as a control.
std::string utf8FromCp437(Cp437View cp437);

// A lossless form for machine formats: as utf8FromCp437, but byte 0 is U+0000 and byte 255
// U+00A0, so that every byte has a character of its own.
std::string exactUtf8FromCp437(Cp437View cp437);

// A UTF-8 text in code page 437, or the character that stopped it.
struct Cp437Conversion {
    std::optional<Cp437Text> text;  // none when a character stopped it
    std::size_t stop = 0;           // that character, counted from 1 (a byte of no UTF-8 is one)
    bool noUtf8 = false;            // it is no UTF-8, rather than one the code page lacks
};
// The reverse of exactUtf8FromCp437.
Cp437Conversion cp437FromExactUtf8(std::string_view utf8);
// A text typed as the editor's input line takes it: each character as cp437FromTyped gives it,
// so that neither a picture of a control code nor a control gets in.
Cp437Conversion cp437FromTypedUtf8(std::string_view utf8);
// Each character as the "…"_cp437 literal takes it (cp437FromCharacter): ASCII, controls
// included, as it is.
Cp437Conversion cp437FromUtf8(std::string_view utf8);
// Why a conversion stopped, in German (UTF-8), with the place: "kein gültiges UTF-8 (Stelle 3)",
// or notTaken, the words for a character that its rule does not take, and the place.
std::string conversionRefusal(const Cp437Conversion& stopped, std::string_view notTaken);
// Those words where the code page lacks the character.
inline constexpr std::string_view kNotInCodePage = "ein Zeichen, das Codepage 437 nicht hat";

// A plain ASCII look-alike, for terminals that cannot show Unicode.
char asciiStandIn(std::uint8_t byte);
// The look-alike of the byte whose glyph this is; "?" for a glyph outside code page 437.
char asciiStandInOfGlyph(char32_t glyph);

}  // namespace quolivar
