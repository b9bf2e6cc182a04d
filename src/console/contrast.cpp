/*
 * Turns colours into luminances and those into contrast ratios, by two routes. leastContrast
 * compares two palette numbers over the common palettes, from a static table filled on its first
 * call. renderedContrast takes an attribute's colour numbers from cellLook, resolves them to RGB
 * on one palette and compares those.
 */
#include "console/contrast.h"

#include <algorithm>
#include <cmath>

namespace quolivar {

namespace {

// One channel of sRGB as light, 0 to 1.
double linearChannel(int value) {
    const double channel = value / 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(Rgb colour) {
    return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
           0.0722 * linearChannel(colour.blue);
}

// The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21, equal colours
// 1, in either order.
double ratioOfLuminances(double first, double second) {
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace

double contrastRatio(Rgb a, Rgb b) {
    return ratioOfLuminances(relativeLuminance(a), relativeLuminance(b));
}

Rgb renderedColour(int number, ColourMode mode, const NamedPalette& palette) {
    // Numbers below 8 stay palette entries even here, so 0 is the palette's black, while 0x0000AA
    // (170) is split into channels.
    if (mode == ColourMode::direct && number >= 8) {
        return rgbOf(number);
    }
    // A CellLook's default of -1 must not get here: it would index outside the array.
    if (number < 16) {
        return palette.colours[static_cast<std::size_t>(number)];
    }
    return xtermPaletteEntry(number);
}

double leastContrast(int foreground, int background) {
    // Worked out once: a display asks for hundreds of pairs as it starts.
    using Luminances = std::array<std::array<double, 16>, kCommonPalettes.size()>;
    static const Luminances luminances = [] {
        Luminances each{};
        for (std::size_t palette = 0; palette < kCommonPalettes.size(); ++palette) {
            std::ranges::transform(kCommonPalettes[palette].colours, each[palette].begin(),
                                   relativeLuminance);
        }
        return each;
    }();
    // The highest ratio there is, so any pair can only lower it.
    double least = 21;
    for (const std::array<double, 16>& palette : luminances) {
        least = std::min(least, ratioOfLuminances(palette[static_cast<std::size_t>(foreground)],
                                                  palette[static_cast<std::size_t>(background)]));
    }
    return least;
}

double renderedContrast(TextAttribute attribute, ColourMode mode, const NamedPalette& palette) {
    const CellLook look = cellLook(attribute, mode);
    return contrastRatio(renderedColour(look.foreground, mode, palette),
                         renderedColour(look.background, mode, palette));
}

}  // namespace quolivar
