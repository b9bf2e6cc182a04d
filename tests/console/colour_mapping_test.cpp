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
    auto yellowOnBrownBlinking = static_cast<TextAttribute>(makeAttribute(14, 6) | 0x80);
    auto sixteen = cellLook(yellowOnBrownBlinking, ColourMode::sixteen);
    EXPECT_EQ(sixteen.foreground, 11);
    EXPECT_EQ(sixteen.background, 3);
    EXPECT_EQ(sixteen.video, kVideoBlink);
    auto eight = cellLook(makeAttribute(14, 3), ColourMode::eight);
    EXPECT_EQ(eight.foreground, 3);
    EXPECT_EQ(eight.background, 6);
    EXPECT_EQ(eight.video, kVideoBold);
}

// Without colours a coloured background is reverse video, a bright foreground bold.
TEST(ColourMapping, WithoutColoursBackgroundsStandOutInReverse) {
    EXPECT_EQ(cellLook(testing::kBlackOnLightGrey, ColourMode::none).video, kVideoReverse);
    EXPECT_EQ(cellLook(testing::kYellowOnBrown, ColourMode::none).video,
              kVideoReverse | kVideoBold);
    EXPECT_EQ(cellLook(testing::kLightGreyOnBlack, ColourMode::none).video, 0);
    EXPECT_EQ(cellLook(testing::kBlackOnLightGrey, ColourMode::none).foreground, -1);
    EXPECT_TRUE(hiddenByColours(testing::kCyanOnCyan));
    EXPECT_FALSE(hiddenByColours(makeAttribute(11, 3)));  // light cyan on cyan shows
}

}  // namespace
}  // namespace quolivar
