#include "console/colour_mapping.h"

#include "console/contrast.h"

namespace quolivar {

namespace {

constexpr double kLegibleContrast = 3.0;
// A refusal is read, word for word, before the next key: the contrast WCAG asks of text.
constexpr double kRefusalContrast = 4.5;
constexpr int kBlack = 0;
constexpr int kPcRed = 4;

// The backgrounds of what the user reads at a glance: a notice (blue), a refusal (red), the
// input and F4 lines (magenta), the selected field (brown).
constexpr bool readAtAGlance(int pcBackground) {
    return pcBackground == 1 || pcBackground == kPcRed || pcBackground == 5 || pcBackground == 6;
}

struct Foreground {
    int colour;
    double contrast;  // the least on the common palettes
};

// Of the terminal's first `colours`, the one that reads best on the background.
Foreground bestForeground(int background, int colours) {
    Foreground best{kBlack, 0};
    for (int colour = 0; colour < colours; ++colour) {
        if (const double contrast = leastContrast(colour, background); contrast > best.contrast) {
            best = {colour, contrast};
        }
    }
    return best;
}

// The look as it is where it reads at the goal; else the colour of the set that reads best on
// its background; with sixteen colours else on the bright form of that background, which keeps
// its hue (red stays the colour of a refusal); else on black, where every palette has colours
// that read, and then a refusal underlined, so that it still differs from the help row and from
// a notice.
CellLook legibleOnOwnPalette(CellLook look, int colours, bool refusal) {
    const double goal = refusal ? kRefusalContrast : kLegibleContrast;
    if (leastContrast(look.foreground, look.background) >= goal) {
        return look;
    }
    const auto onBackground = [&](int background) {
        const Foreground best = bestForeground(background, colours);
        if (best.contrast < goal) {
            return false;
        }
        look.foreground = best.colour;
        look.background = background;
        look.video &= static_cast<std::uint8_t>(~kVideoBold);
        return true;
    };
    constexpr int kBright = 8;
    if (onBackground(look.background) || (colours > kBright && look.background < kBright &&
                                          onBackground(look.background + kBright))) {
        return look;
    }
    if (refusal) {
        look.video |= kVideoUnderline;
    }
    if (leastContrast(look.foreground, kBlack) >= goal) {
        look.background = kBlack;
        return look;
    }
    onBackground(kBlack);
    return look;
}

}  // namespace

CellLook cellLook(TextAttribute attribute, ColourMode mode) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const bool bright = foreground >= 8;
    const std::uint8_t blink = (attribute & 0x80) != 0 ? kVideoBlink : 0;
    const std::uint8_t bold = bright ? kVideoBold : 0;
    const bool legibleFirst = readAtAGlance(background) && !hiddenByColours(attribute);
    switch (mode) {
        case ColourMode::none:
            return {-1, -1,
                    static_cast<std::uint8_t>(kVideoOfBackground[background] | bold | blink)};
        case ColourMode::eight: {
            const CellLook look{paletteColour(foreground % 8), paletteColour(background),
                                static_cast<std::uint8_t>(bold | blink)};
            return legibleFirst ? legibleOnOwnPalette(look, 8, background == kPcRed) : look;
        }
        case ColourMode::sixteen: {
            const CellLook look{paletteColour(foreground), paletteColour(background), blink};
            return legibleFirst ? legibleOnOwnPalette(look, 16, background == kPcRed) : look;
        }
        case ColourMode::nearest256:
            return {kNearestPaletteEntry[foreground], kNearestPaletteEntry[background], blink};
        case ColourMode::direct:
            return {rgbNumber(kPcPalette[foreground]), rgbNumber(kPcPalette[background]), blink};
    }
    return {};
}

}  // namespace quolivar
