#include "text/cp437.h"

#include <gtest/gtest.h>

namespace quolivar {
namespace {

TEST(Cp437, GlyphsOfTheControlCodesAndTheUpperHalf) {
    const std::pair<int, char32_t> glyphs[] = {
        {0, U' '},        {1, U'\u263A'},   {8, U'\u25D8'},   {10, U'\u25D9'},  {31, U'\u25BC'},
        {65, U'A'},       {127, U'\u2302'}, {129, U'\u00FC'}, {132, U'\u00E4'}, {176, U'\u2591'},
        {196, U'\u2500'}, {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U' '},
    };
    for (auto [byte, glyph] : glyphs) {
        EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(byte)), glyph) << byte;
    }
}

TEST(Cp437, TypedCharactersRoundTripExceptControlPictures) {
    for (int byte = 32; byte <= 255; ++byte) {
        if (byte == 127) {
            EXPECT_EQ(cp437FromTyped(cp437Glyph(127)), std::nullopt);
            continue;
        }
        char32_t glyph = byte == 255 ? U'\u00A0' : cp437Glyph(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(cp437FromTyped(glyph), byte) << byte;
    }
    EXPECT_EQ(cp437FromTyped(U'\u263A'), std::nullopt);  // would be Shift+Left
    EXPECT_EQ(cp437FromTyped(U'\u20AC'), std::nullopt);
}

// The literal the sources write their texts with: UTF-8 in, code page 437 bytes out, at compile
// time; a character the code page lacks does not compile.
static_assert("Für Maß, Bestätigen"_cp437 == "F\x81r Ma\xe1, Best\x84tigen");
static_assert("Änderung » ↑↓"_cp437 == "\x8enderung \xaf \x18\x19");
static_assert(""_cp437.empty());

TEST(Cp437, TheLiteralGivesTheBytesOfTheTypedForm) {
    EXPECT_EQ(cp437FromTypedUtf8("Für Maß, Bestätigen"), Cp437String("Für Maß, Bestätigen"_cp437));
}

TEST(Cp437, TextsAsUtf8) {
    EXPECT_EQ(utf8FromCp437("Datentr\x84ger voll"), "Datentr\u00e4ger voll");
    EXPECT_EQ(utf8FromCp437("\x1b[2J\xdb"), "\u2190[2J\u2588");  // Esc as its arrow
    EXPECT_EQ(utf8FromCp437(std::string_view("\0\xff", 2)), "  ");
}

TEST(Cp437, AsciiStandInsArePrintable) {
    for (int byte = 0; byte <= 255; ++byte) {
        char c = asciiStandIn(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(c >= 32 && c < 127) << byte;
    }
    EXPECT_EQ(asciiStandIn(132), 'a');
    EXPECT_EQ(asciiStandIn(196), '-');
    // The half blocks of the plot keep their halves apart: lower, upper and both.
    EXPECT_EQ(asciiStandIn(0xDC), '.');
    EXPECT_EQ(asciiStandIn(0xDF), '"');
    EXPECT_EQ(asciiStandIn(0xDB), '#');
    EXPECT_EQ(asciiStandIn('Z'), 'Z');
}

TEST(Cp437, AGlyphStandsInAsItsBytesLookAlikeOrAsAQuestionMark) {
    for (int byte = 1; byte <= 254; ++byte) {
        const auto code = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(asciiStandInOfGlyph(cp437Glyph(code)), asciiStandIn(code)) << byte;
    }
    EXPECT_EQ(asciiStandInOfGlyph(U'\u2847'), '?');  // a braille pattern
    EXPECT_EQ(asciiStandInOfGlyph(U'\u20AC'), '?');
}

}  // namespace
}  // namespace quolivar
