/*
 * Checks what the terminal shows for a glyph under each encoding, and that looking up a code page
 * 437 byte gives the same answer as looking up its glyph.
 */
#include "terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace quolivar {
namespace {

// Every glyph the terminal is sent takes one cell, and none is a control.
TEST(TerminalGlyphs, ShownGlyphsTakeOneCellAndAreNoControls) {
    for (GlyphEncoding glyphs :
         {GlyphEncoding::utf8, GlyphEncoding::latin1, GlyphEncoding::ascii}) {
        // Controls, a combining accent of no width, two glyphs two cells wide, and two numbers no
        // character literal may name: a surrogate and one past U+10FFFF.
        for (char32_t glyph : {U'\u0000', U'\u001b', U'\u007f', U'\u0085', U'\u0301', U'\u3000',
                               U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}}) {
            EXPECT_EQ(shownGlyph(glyph, glyphs), U'?') << static_cast<unsigned>(glyph);
        }
    }
    EXPECT_EQ(shownGlyph(U'ä', GlyphEncoding::utf8), U'ä');
    EXPECT_EQ(shownGlyph(U'ä', GlyphEncoding::latin1), U'ä');
    EXPECT_EQ(shownGlyph(U'ä', GlyphEncoding::ascii), U'a');
    EXPECT_EQ(shownGlyph(U'\u2592', GlyphEncoding::latin1), U'#');  // a shade of the code page
    EXPECT_EQ(shownGlyph(U'\u2801', GlyphEncoding::utf8), U'\u2801');
    // Braille has neither a Latin-1 code nor a look-alike, unlike the shade above.
    EXPECT_EQ(shownGlyph(U'\u2801', GlyphEncoding::latin1), U'?');
}

TEST(TerminalGlyphs, AByteShowsAsItsGlyphWould) {
    for (GlyphEncoding glyphs :
         {GlyphEncoding::utf8, GlyphEncoding::latin1, GlyphEncoding::ascii}) {
        // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
        // loop.
        for (int byte = 0; byte < 256; ++byte) {
            const auto code = static_cast<std::uint8_t>(byte);
            EXPECT_EQ(shownGlyphOfByte(code, glyphs), shownGlyph(cp437Glyph(code), glyphs)) << byte;
        }
    }
}

}  // namespace
}  // namespace quolivar
