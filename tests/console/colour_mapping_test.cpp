#include "console/colour_mapping.h"

#include <gtest/gtest.h>

#include "form_colours.h"

namespace quolivar {
namespace {

TEST(ColourMapping, PcColoursOnTheTerminalPalette) {
    EXPECT_EQ(paletteColour(1), 4);    // blue
    EXPECT_EQ(paletteColour(4), 1);    // red
    EXPECT_EQ(paletteColour(6), 3);    // brown is dark yellow
    EXPECT_EQ(paletteColour(14), 11);  // yellow is bright yellow
    EXPECT_EQ(paletteColour(9), 12);
    auto yellowOnCyanBlinking = static_cast<TextAttribute>(makeAttribute(14, 3) | 0x80);
    auto sixteen = cellLook(yellowOnCyanBlinking, ColourMode::sixteen);
    EXPECT_EQ(sixteen.foreground, 11);
    EXPECT_EQ(sixteen.background, 6);
    EXPECT_EQ(sixteen.video, kVideoBlink);
    auto eight = cellLook(makeAttribute(14, 3), ColourMode::eight);
    EXPECT_EQ(eight.foreground, 3);
    EXPECT_EQ(eight.background, 6);
    EXPECT_EQ(eight.video, kVideoBold);
}

// Worked out by hand from the cube levels 0, 95, 135, 175, 215, 255 and the greys 8 + 10 k:
// #AA is nearer 175 than 135, #55 nearer 95 than 0, and a grey #AAAAAA nearer 168 (entry 248)
// than the cube's 175.
TEST(ColourMapping, TheNearestEntriesOfThe256ColourPalette) {
    constexpr std::array<int, 16> kExpected{16,  19, 34, 37, 124, 127, 130, 248,
                                            240, 63, 83, 87, 203, 207, 227, 231};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(kNearestPaletteEntry[static_cast<std::size_t>(pc)],
                  kExpected[static_cast<std::size_t>(pc)])
            << "PC colour " << pc;
    }
    const CellLook selected = cellLook(testing::kYellowOnBrown, ColourMode::nearest256);
    EXPECT_EQ(selected.foreground, 227);
    EXPECT_EQ(selected.background, 130);
    EXPECT_EQ(selected.video, 0);
    const CellLook direct = cellLook(testing::kYellowOnBrown, ColourMode::direct);
    EXPECT_EQ(direct.foreground, 0xFFFF55);
    EXPECT_EQ(direct.background, 0xAA5500);
}

// Without colours the selected field and the input line differ from the fields at rest and
// from the form, and from each other; a refusal and a notice on the message row from the help
// row and from each other, and the character at an error from the refusal around it.
TEST(ColourMapping, WithoutColoursEachPartOfTheFormLooksItsOwn) {
    const auto video = [](TextAttribute attribute) {
        return cellLook(attribute, ColourMode::none).video;
    };
    const std::uint8_t form = video(testing::kBlueOnCyan);
    const std::uint8_t atRest = video(testing::kBlackOnLightGrey);
    const std::uint8_t selected = video(testing::kYellowOnBrown);
    const std::uint8_t inputLine = video(testing::kYellowOnMagenta);
    EXPECT_EQ(form, kVideoReverse);
    EXPECT_EQ(atRest, 0);
    EXPECT_EQ(selected, kVideoUnderline | kVideoBold);
    EXPECT_EQ(inputLine, kVideoReverse | kVideoUnderline | kVideoBold);
    const std::uint8_t help = video(testing::kYellowOnCyan);
    EXPECT_EQ(help, kVideoReverse | kVideoBold);
    const std::uint8_t refusal = video(testing::kBrightWhiteOnRed);
    const std::uint8_t notice = video(testing::kBrightWhiteOnBlue);
    EXPECT_EQ(refusal, kVideoReverse | kVideoUnderline | kVideoBold);
    EXPECT_EQ(notice, kVideoUnderline | kVideoBold);
    EXPECT_NE(video(testing::kBlackOnLightGrey), refusal);  // the mark
    EXPECT_EQ(cellLook(testing::kBlackOnLightGrey, ColourMode::none).foreground, -1);
    EXPECT_TRUE(hiddenByColours(makeAttribute(3, 3)));
    EXPECT_FALSE(hiddenByColours(makeAttribute(11, 3)));  // light cyan on cyan shows
    EXPECT_FALSE(hiddenByColours(testing::kYellowOnCyan));
}

}  // namespace
}  // namespace quolivar
