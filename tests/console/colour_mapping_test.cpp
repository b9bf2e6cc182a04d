#include "console/colour_mapping.h"

#include <gtest/gtest.h>

namespace quolivar {
namespace {

TEST(ColourMapping, PcColoursOnTheTerminalPalette) {
    EXPECT_EQ(paletteColour(1), 4);    // blue
    EXPECT_EQ(paletteColour(4), 1);    // red
    EXPECT_EQ(paletteColour(6), 3);    // brown is dark yellow
    EXPECT_EQ(paletteColour(14), 11);  // yellow is bright yellow
    EXPECT_EQ(paletteColour(9), 12);
    auto yellowOnBrownBlinking = makeAttribute(14, 6) | 0x80;
    auto sixteen = cellColours(static_cast<TextAttribute>(yellowOnBrownBlinking), true);
    EXPECT_EQ(sixteen.foreground, 11);
    EXPECT_EQ(sixteen.background, 3);
    EXPECT_FALSE(sixteen.bold);
    EXPECT_TRUE(sixteen.blink);
    auto eight = cellColours(makeAttribute(14, 3), false);
    EXPECT_EQ(eight.foreground, 3);
    EXPECT_EQ(eight.background, 6);
    EXPECT_TRUE(eight.bold);
    EXPECT_FALSE(eight.blink);
}

}  // namespace
}  // namespace quolivar
