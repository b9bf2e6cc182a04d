#include "terminal/terminal_glyphs.h"

#include <optional>

#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr char32_t kReplacement = U'?';
constexpr char32_t kFirstLatin1Letter = 0xA0;  // 0x80 to 0x9F are the C1 controls
constexpr char32_t kLastLatin1 = 0xFF;
constexpr char32_t kFirstCombining = 0x300;  // below it every character takes one cell
constexpr char32_t kFirstBraille = 0x2800;
constexpr char32_t kLastBraille = 0x28FF;

}  // namespace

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
    const std::optional<std::uint8_t> byte = byteOfGlyph(glyph);
    if (!byte) {
        return kReplacement;  // a control, a wide or combining glyph, no character at all
    }
    return encoding == GlyphEncoding::utf8 ? glyph
                                           : static_cast<unsigned char>(asciiStandIn(*byte));
}

char32_t shownGlyphOfByte(std::uint8_t byte, GlyphEncoding encoding) {
    const char32_t glyph = cp437Glyph(byte);
    // The glyphs of bytes 1 to 254 are the code page's own: UTF-8 has each, no need to look.
    if (encoding == GlyphEncoding::utf8 && byte >= 1 && byte <= 254) {
        return glyph;
    }
    return shownGlyph(glyph, encoding);
}

void appendShownGlyph(std::string& bytes, char32_t shown, GlyphEncoding encoding) {
    if (encoding == GlyphEncoding::utf8) {
        appendUtf8(bytes, shown);
    } else {
        bytes.push_back(static_cast<char>(shown));
    }
}

}  // namespace quolivar
