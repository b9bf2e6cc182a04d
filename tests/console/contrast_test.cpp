#include "console/contrast.h"

#include <gtest/gtest.h>

#include "form_colours.h"

namespace quolivar {
namespace {

using namespace testing;

TEST(Contrast, TheRatioOfWcag) {
    EXPECT_DOUBLE_EQ(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio({0xAA, 0x55, 0}, {0xAA, 0x55, 0}), 1.0);
    // Yellow on cyan in the 256-colour rendering, as measured for the old message row.
    EXPECT_NEAR(contrastRatio(xtermPaletteEntry(227), xtermPaletteEntry(37)), 2.54, 0.005);
}

// What the user reads at a glance reads at 3:1 or more in every rendering on every common
// palette, without bold drawn bright, and a refusal at 4.5:1. On a terminal's own palette no
// colour reaches 4.5:1 on red or bright red on all of them (Solarized dark's red, Tango's bright
// red on its black), so there a refusal is bright white on black, underlined: still unlike the
// help row and a notice.
TEST(Contrast, WhatIsReadAtAGlanceIsLegibleEverywhere) {
    struct Element {
        const char* name;
        TextAttribute attribute;
        double goal;
    };
    const Element elements[] = {
        {"selected field", kYellowOnBrown, 3.0},  {"input line", kYellowOnMagenta, 3.0},
        {"refusal", kBrightWhiteOnRed, 4.5},      {"notice", kBrightWhiteOnBlue, 3.0},
        {"error's mark", kBlackOnLightGrey, 3.0},
    };
    const ColourMode modes[] = {ColourMode::eight, ColourMode::sixteen, ColourMode::nearest256,
                                ColourMode::direct};
    for (const Element& element : elements) {
        for (const NamedPalette& palette : kCommonPalettes) {
            for (const ColourMode mode : modes) {
                EXPECT_GE(renderedContrast(element.attribute, mode, palette), element.goal)
                    << element.name << " on " << palette.name << ", mode " << int(mode);
            }
        }
    }
    for (const int red : {1, 9}) {
        for (int colour = 0; colour < 16; ++colour) {
            EXPECT_LT(leastContrast(colour, red), 4.5) << colour << " on " << red;
        }
    }
    const auto same = [](const CellLook& a, const CellLook& b) {
        return a.foreground == b.foreground && a.background == b.background && a.video == b.video;
    };
    for (const ColourMode mode : modes) {
        const CellLook refusal = cellLook(kBrightWhiteOnRed, mode);
        EXPECT_FALSE(same(refusal, cellLook(kYellowOnCyan, mode))) << int(mode);
        EXPECT_FALSE(same(refusal, cellLook(kBrightWhiteOnBlue, mode))) << int(mode);
    }
}

// Only where the pair is hard to read does it change, and then as little as it takes: the
// selected field's yellow on yellow of eight colours becomes black, without its bold; where no
// colour reads on magenta, the input line keeps its yellow on black. Text the form hides in its
// background's colour stays hidden, and the rest of the form keeps the terminal's colours.
TEST(Contrast, OnTheTerminalsOwnPaletteOnlyWhatIsHardToReadChanges) {
    struct Case {
        TextAttribute attribute;
        ColourMode mode;
        CellLook look;
    };
    const Case cases[] = {
        {kYellowOnBrown, ColourMode::eight, {0, 3, 0}},
        {kYellowOnBrown, ColourMode::sixteen, {0, 3, 0}},
        {kYellowOnMagenta, ColourMode::eight, {3, 0, kVideoBold}},
        {kYellowOnMagenta, ColourMode::sixteen, {15, 5, 0}},
        {kBrightWhiteOnRed, ColourMode::eight, {7, 0, kVideoBold | kVideoUnderline}},
        {kBrightWhiteOnRed, ColourMode::sixteen, {15, 0, kVideoUnderline}},
        {kBrightWhiteOnRed, ColourMode::nearest256, {231, 124, 0}},
        {makeAttribute(6, 6), ColourMode::eight, {3, 3, 0}},
        {makeAttribute(5, 5), ColourMode::sixteen, {5, 5, 0}},
        {kBlueOnCyan, ColourMode::eight, {4, 6, 0}},
        {kYellowOnCyan, ColourMode::sixteen, {11, 6, 0}},
        {kYellowOnBlack, ColourMode::eight, {3, 0, kVideoBold}},
        {kYellowOnBrown, ColourMode::nearest256, {227, 130, 0}},
    };
    for (const Case& c : cases) {
        const CellLook look = cellLook(c.attribute, c.mode);
        EXPECT_EQ(look.foreground, c.look.foreground) << int(c.attribute) << " " << int(c.mode);
        EXPECT_EQ(look.background, c.look.background) << int(c.attribute) << " " << int(c.mode);
        EXPECT_EQ(look.video, c.look.video) << int(c.attribute) << " " << int(c.mode);
    }
}

}  // namespace
}  // namespace quolivar
