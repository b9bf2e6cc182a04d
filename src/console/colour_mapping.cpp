#include "console/colour_mapping.h"

#include "console/contrast.h"

namespace quolivar {

namespace {

constexpr double kLegibleContrast = 3.0;
constexpr int kBlack = 0;

// The backgrounds of what the user reads at a glance: a notice (blue), a refusal (red), the
// input and F4 lines (magenta), the selected field (brown).
constexpr bool readAtAGlance(int pcBackground) {
    return pcBackground == 1 || pcBackground == 4 || pcBackground == 5 || pcBackground == 6;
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

CellLook legibleOnOwnPalette(CellLook look, int colours) {
    if (leastContrast(look.foreground, look.background) >= kLegibleContrast) {
        return look;
    }
    Foreground foreground = bestForeground(look.background, colours);
    if (foreground.contrast < kLegibleContrast) {
        look.background = kBlack;  // on black every palette has colours that read
        if (leastContrast(look.foreground, kBlack) >= kLegibleContrast) {
            return look;
        }
        foreground = bestForeground(kBlack, colours);
    }
    look.foreground = foreground.colour;
    look.video &= static_cast<std::uint8_t>(~kVideoBold);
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
            return legibleFirst ? legibleOnOwnPalette(look, 8) : look;
        }
        case ColourMode::sixteen: {
            const CellLook look{paletteColour(foreground), paletteColour(background), blink};
            return legibleFirst ? legibleOnOwnPalette(look, 16) : look;
        }
        case ColourMode::nearest256:
            return {kNearestPaletteEntry[foreground], kNearestPaletteEntry[background], blink};
        case ColourMode::direct:
            return {rgbNumber(kPcPalette[foreground]), rgbNumber(kPcPalette[background]), blink};
    }
    return {};
}

}  // namespace quolivar
