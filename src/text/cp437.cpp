#include "text/cp437.h"

#include <array>
#include <string_view>

namespace quolivar {

namespace {

// Unicode of bytes 0 to 31, then of 127 to 255 (IBM's code page 437 as the PC's
// character generator draws it; Unicode's own mapping table for CP437 lists the same).
constexpr std::array<char32_t, 32> kControlGlyphs{
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 129> kUpperGlyphs{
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

constexpr std::uint8_t kFirstUpper = 127;

// ASCII look-alikes of 0 to 31 and of 127 to 255, in the same order as the glyphs.
constexpr std::string_view kControlStandIns = " oo<>**.#o#MFdd*><|!PS-|^v><L-^v";
constexpr std::string_view kUpperStandIns =
    "^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#.##\""
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";

static_assert(kControlStandIns.size() == kControlGlyphs.size());
static_assert(kUpperStandIns.size() == kUpperGlyphs.size());

}  // namespace

char32_t cp437Glyph(std::uint8_t byte) {
    if (byte < kControlGlyphs.size()) {
        return kControlGlyphs[byte];
    }
    if (byte < kFirstUpper) {
        return byte;
    }
    if (byte == 255) {
        return U' ';
    }
    return kUpperGlyphs[byte - kFirstUpper];
}

std::string utf8FromCp437(std::string_view cp437) {
    std::string text;
    for (char byte : cp437) {
        const char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
        const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
        if (glyph < 0x80) {
            text.push_back(unit(glyph));
        } else if (glyph < 0x800) {
            text.push_back(unit(0xC0 | (glyph >> 6)));
            text.push_back(unit(0x80 | (glyph & 0x3F)));
        } else {  // the code page has nothing beyond the basic multilingual plane
            text.push_back(unit(0xE0 | (glyph >> 12)));
            text.push_back(unit(0x80 | ((glyph >> 6) & 0x3F)));
            text.push_back(unit(0x80 | (glyph & 0x3F)));
        }
    }
    return text;
}

char asciiStandIn(std::uint8_t byte) {
    if (byte < kControlStandIns.size()) {
        return kControlStandIns[byte];
    }
    if (byte < kFirstUpper) {
        return static_cast<char>(byte);
    }
    return kUpperStandIns[byte - kFirstUpper];
}

char asciiStandInOfGlyph(char32_t glyph) {
    if (glyph >= 32 && glyph < kFirstUpper) {
        return static_cast<char>(glyph);
    }
    for (int byte = 0; byte <= 255; ++byte) {
        if (cp437Glyph(static_cast<std::uint8_t>(byte)) == glyph) {
            return asciiStandIn(static_cast<std::uint8_t>(byte));
        }
    }
    return '?';
}

std::optional<std::uint8_t> cp437FromTyped(char32_t character) {
    if (character >= 32 && character < kFirstUpper) {
        return static_cast<std::uint8_t>(character);
    }
    for (int byte = kFirstUpper + 1; byte <= 255; ++byte) {
        if (kUpperGlyphs[byte - kFirstUpper] == character) {
            return static_cast<std::uint8_t>(byte);
        }
    }
    return std::nullopt;
}

}  // namespace quolivar
