#include "terminal/terminal_glyphs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr char32_t kReplacement = U'?';
constexpr char32_t kFirstLatin1Letter = 0xA0;  // 0x80 to 0x9F are the C1 controls
constexpr char32_t kLastLatin1 = 0xFF;
constexpr char32_t kFirstCombining = 0x300;  // below it every character takes one cell
constexpr char32_t kFirstBraille = 0x2800;
constexpr char32_t kLastBraille = 0x28FF;

// The glyphs of the bytes 128 to 254 and their bytes, by glyph, to be found in a few steps.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 127> kUpperGlyphs = [] {
    std::array<std::pair<char32_t, std::uint8_t>, 127> glyphs{};
    for (std::size_t byte = 128; byte < 255; ++byte) {
        glyphs[byte - 128] = {cp437Glyph(static_cast<std::uint8_t>(byte)),
                              static_cast<std::uint8_t>(byte)};
    }
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
}();

std::optional<std::uint8_t> upperByteOf(char32_t glyph) {
    const auto found = std::lower_bound(kUpperGlyphs.begin(), kUpperGlyphs.end(),
                                        std::pair<char32_t, std::uint8_t>{glyph, 0});
    if (found == kUpperGlyphs.end() || found->first != glyph) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace

GlyphEncoding glyphEncodingOfCodeset(std::string_view codeset) {
    if (codeset == "UTF-8") {
        return GlyphEncoding::utf8;
    }
    if (codeset == "ISO-8859-1") {
        return GlyphEncoding::latin1;
    }
    return GlyphEncoding::ascii;
}

GlyphEncoding glyphEncodingOfLocaleName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return GlyphEncoding::ascii;
    }
    const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    std::string normal;  // glibc's form: letters in lower case and digits, nothing else
    for (char c : codeset) {
        if (c >= 'A' && c <= 'Z') {
            normal += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            normal += c;
        }
    }
    return normal == "utf8"       ? GlyphEncoding::utf8
           : normal == "iso88591" ? GlyphEncoding::latin1
                                  : GlyphEncoding::ascii;
}

char32_t shownGlyph(char32_t glyph, GlyphEncoding encoding) {
    if (glyph >= 0x20 && glyph < 0x7F) {
        return glyph;
    }
    const bool latin1Letter = glyph >= kFirstLatin1Letter && glyph <= kLastLatin1;
    if (encoding == GlyphEncoding::utf8 &&
        ((glyph >= kFirstLatin1Letter && glyph < kFirstCombining) ||
         (glyph >= kFirstBraille && glyph <= kLastBraille))) {
        return glyph;
    }
    if (encoding == GlyphEncoding::latin1 && latin1Letter) {
        return glyph;
    }
    // The pictures of the controls, and 127, are glyphs of the code page too.
    std::optional<std::uint8_t> byte = upperByteOf(glyph);
    for (std::uint8_t control = 1; !byte && control < 32; ++control) {
        byte = cp437Glyph(control) == glyph ? std::optional(control) : std::nullopt;
    }
    if (!byte && glyph == cp437Glyph(127)) {
        byte = 127;
    }
    if (!byte) {
        return kReplacement;  // a control, a wide or combining glyph, no character at all
    }
    return encoding == GlyphEncoding::utf8 ? glyph
                                           : static_cast<unsigned char>(asciiStandIn(*byte));
}

void appendShownGlyph(std::string& bytes, char32_t shown, GlyphEncoding encoding) {
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    if (shown < 0x80 || encoding != GlyphEncoding::utf8) {
        bytes.push_back(unit(shown));
    } else if (shown < 0x800) {
        bytes.push_back(unit(0xC0 | (shown >> 6)));
        bytes.push_back(unit(0x80 | (shown & 0x3F)));
    } else {
        bytes.push_back(unit(0xE0 | (shown >> 12)));
        bytes.push_back(unit(0x80 | ((shown >> 6) & 0x3F)));
        bytes.push_back(unit(0x80 | (shown & 0x3F)));
    }
}

}  // namespace quolivar
