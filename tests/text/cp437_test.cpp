#include "text/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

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
// time; a character the code page lacks does not compile. The bytes are escapes on purpose.
static_assert("Für Maß, Bestätigen"_cp437.bytes() == "F\x81r Ma\xe1, Best\x84tigen");
static_assert("Änderung » ↑↓"_cp437.bytes() == "\x8enderung \xaf \x18\x19");
static_assert(""_cp437.empty());

TEST(Cp437, TextsAsUtf8) {
    EXPECT_EQ(utf8FromCp437("Datenträger voll"_cp437), "Datenträger voll");
    EXPECT_EQ(utf8FromCp437("\x1b[2J█"_cp437), "←[2J█");  // Esc as its arrow
    const std::array<std::uint8_t, 2> blanks = {0, 255};
    EXPECT_EQ(utf8FromCp437(cp437FromBytes(blanks)), "  ");
    EXPECT_EQ(exactUtf8FromCp437(cp437FromBytes(blanks)), std::string_view("\0\u00a0", 3));
}

struct ConversionCase {
    std::string_view utf8;
    std::optional<Cp437View> typed;  // cp437FromTypedUtf8
    std::optional<Cp437View> plain;  // cp437FromUtf8, the literal's rule
    std::size_t stop;                // of the typed form
};

// The typed form takes what the keyboard types; the literal's rule also the controls and their
// pictures; both stop at the first character they do not take, and say where.
TEST(Cp437, FromUtf8ByTheTypedAndTheLiteralsRule) {
    const ConversionCase cases[] = {
        {"Für Maß", "Für Maß"_cp437, "Für Maß"_cp437, 0},
        {"a\u00a0b", "a\u00a0b"_cp437, "a\u00a0b"_cp437, 0},  // the no-break space is byte 255
        {"X☺", std::nullopt, "X☺"_cp437, 2},
        {"X\tY", std::nullopt, "X\tY"_cp437, 2},
        {"ab€", std::nullopt, std::nullopt, 3},
        {"a\xc1\x81", std::nullopt, std::nullopt, 2},  // an overlong "A"
        {"ä\xe2\x82", std::nullopt, std::nullopt, 2},  // cut short
    };
    for (const ConversionCase& c : cases) {
        const Cp437Conversion typed = cp437FromTypedUtf8(c.utf8);
        EXPECT_EQ(typed.text, c.typed) << c.utf8;
        EXPECT_EQ(typed.stop, c.stop) << c.utf8;
        EXPECT_EQ(cp437FromUtf8(c.utf8).text, c.plain) << c.utf8;
    }
}

TEST(Cp437, ARefusedConversionSaysWhyAndWhere) {
    EXPECT_EQ(conversionRefusal(cp437FromExactUtf8("AB€"), kNotInCodePage),
              "ein Zeichen, das Codepage 437 nicht hat (Stelle 3)");
    EXPECT_EQ(conversionRefusal(cp437FromExactUtf8("A\xff"), kNotInCodePage),
              "kein gültiges UTF-8 (Stelle 2)");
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
