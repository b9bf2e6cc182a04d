/*
 * Converts between code page 437 and UTF-8, and finds ASCII look-alikes for both bytes and glyphs.
 * The three conversions from UTF-8 share one loop, convertCharacters, and differ only in the rule
 * that maps a character to a byte. The first character without a byte ends the loop, and the
 * result then holds its place instead of a text.
 */
#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

namespace quolivar {

namespace {

constexpr std::uint8_t kFirstUpper = 127;

// ASCII look-alikes of 0 to 31 and of 127 to 255, in the order of the glyphs.
constexpr std::string_view kControlStandIns = " oo<>**.#o#MFdd*><|!PS-|^v><L-^v";
constexpr std::string_view kUpperStandIns =
    "^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#.##\""
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";

// The strings are indexed by position, so a character too few or too many would shift every
// look-alike after it.
static_assert(kControlStandIns.size() == 32);
static_assert(kUpperStandIns.size() == 256 - kFirstUpper);

// Byte 0 as U+0000 and byte 255 as U+00A0, every other byte as its glyph.
constexpr char32_t exactGlyph(std::uint8_t byte) {
    // cp437Glyph shows 0, 32 and 255 alike as a blank; these two exceptions keep all 256
    // characters distinct, which the reverse search relies on.
    return byte == 0 ? 0x0000 : byte == 255 ? 0x00A0 : cp437Glyph(byte);
}

std::optional<std::uint8_t> byteOfExactGlyph(char32_t character) {
    for (int byte = 0; byte < 256; ++byte) {
        if (exactGlyph(static_cast<std::uint8_t>(byte)) == character) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    return std::nullopt;
}

// Each character of a UTF-8 text as the byte that toByte gives for it.
template <typename ToByte>
Cp437Conversion convertCharacters(std::string_view utf8, ToByte toByte) {
    Cp437Text cp437;
    while (!utf8.empty()) {
        const Utf8Step step = stepUtf8(utf8);
        const bool whole = step.status == Utf8Status::character;
        const std::optional<std::uint8_t> byte = whole ? toByte(step.character) : std::nullopt;
        if (!byte) {
            // Each character taken added exactly one byte, so the size plus one is the place of
            // the one that failed: "a€" stops at 2. What was converted before it is dropped.
            return {std::nullopt, cp437.size() + 1, !whole};
        }
        cp437.push_back(static_cast<char>(*byte));
        utf8.remove_prefix(step.length);
    }
    return {std::move(cp437)};
}

}  // namespace

Cp437Text cp437Decimal(long long value) {
    return cp437FromAscii([value] { return std::to_string(value); });
}

std::ostream& operator<<(std::ostream& out, Cp437View text) {
    return out << '"' << utf8FromCp437(text) << '"';
}

std::string utf8FromCp437(Cp437View cp437) {
    std::string text;
    for (char byte : cp437) {
        appendUtf8(text, cp437Glyph(static_cast<std::uint8_t>(byte)));
    }
    return text;
}

std::string exactUtf8FromCp437(Cp437View cp437) {
    std::string text;
    for (char byte : cp437) {
        appendUtf8(text, exactGlyph(static_cast<std::uint8_t>(byte)));
    }
    return text;
}

Cp437Conversion cp437FromExactUtf8(std::string_view utf8) {
    return convertCharacters(utf8, byteOfExactGlyph);
}

Cp437Conversion cp437FromTypedUtf8(std::string_view utf8) {
    return convertCharacters(utf8, cp437FromTyped);
}

Cp437Conversion cp437FromUtf8(std::string_view utf8) {
    return convertCharacters(utf8, cp437FromCharacter);
}

std::string conversionRefusal(const Cp437Conversion& stopped, std::string_view notTaken) {
    // Meant for a conversion that stopped; a successful one still has stop at 0.
    return (stopped.noUtf8 ? std::string("kein gültiges UTF-8") : std::string(notTaken)) +
           " (Stelle " + std::to_string(stopped.stop) + ")";
}

char asciiStandIn(std::uint8_t byte) {
    if (byte < kControlStandIns.size()) {
        return kControlStandIns[byte];
    }
    if (byte < kFirstUpper) {
        return static_cast<char>(byte);
    }
    // Byte 129 (ü) is at index 129 - 127 = 2, a "u".
    return kUpperStandIns[byte - kFirstUpper];
}

char asciiStandInOfGlyph(char32_t glyph) {
    if (glyph >= 32 && glyph < kFirstUpper) {
        return static_cast<char>(glyph);
    }
    // U+2191 gives byte 24, whose look-alike is "^".
    const std::optional<std::uint8_t> byte = byteOfGlyph(glyph);
    return byte ? asciiStandIn(*byte) : '?';
}

}  // namespace quolivar
