// How well two colours read one on the other (the contrast ratio of WCAG 2, 1:1 to 21:1), on
// the palettes that terminals most often have in their first sixteen colours: where a terminal
// draws in its own palette, a look is only as legible as on the worst of them.
#pragma once

#include <array>
#include <string_view>

#include "console/colour_mapping.h"

namespace quolivar {

struct NamedPalette {
    std::string_view name;
    std::array<Rgb, 16> colours;  // by the terminal's numbers: black, red, green, yellow, ...
};

constexpr Rgb rgbOf(int value) {
    return {value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF};
}

constexpr std::array<Rgb, 16> paletteOf(const std::array<int, 16>& values) {
    std::array<Rgb, 16> colours{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        colours[k] = rgbOf(values[k]);
    }
    return colours;
}

// xterm's own; GNOME Terminal's default, Tango; Solarized dark, a theme of many terminals; the
// VGA's, which the Linux console has. Each as its maker gives it: xterm's resources, GNOME
// Terminal's Tango scheme, the Solarized definition of base and accent colours, the Linux console's
// default_red/grn/blu.
inline constexpr std::array<NamedPalette, 4> kCommonPalettes{{
    {"xterm",
     paletteOf({0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
                0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF})},
    {"Tango",
     paletteOf({0x2E3436, 0xCC0000, 0x4E9A06, 0xC4A000, 0x3465A4, 0x75507B, 0x06989A, 0xD3D7CF,
                0x555753, 0xEF2929, 0x8AE234, 0xFCE94F, 0x729FCF, 0xAD7FA8, 0x34E2E2, 0xEEEEEC})},
    {"Solarized dark",
     paletteOf({0x073642, 0xDC322F, 0x859900, 0xB58900, 0x268BD2, 0xD33682, 0x2AA198, 0xEEE8D5,
                0x002B36, 0xCB4B16, 0x586E75, 0x657B83, 0x839496, 0x6C71C4, 0x93A1A1, 0xFDF6E3})},
    {"VGA",
     paletteOf({0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF})},
}};

double contrastRatio(Rgb a, Rgb b);

// A colour number as the rendering draws it on a terminal whose first sixteen colours are the
// palette's: those sixteen from it, the 256-colour palette's others as xterm has them, or the
// number itself as 0xRRGGBB.
Rgb renderedColour(int number, ColourMode mode, const NamedPalette& palette);

// The least contrast of two of a terminal's first sixteen colours over the common palettes.
double leastContrast(int foreground, int background);

// How an attribute's foreground reads on its background in the rendering, on a terminal whose
// first sixteen colours are the palette's, with bold not drawn bright.
double renderedContrast(TextAttribute attribute, ColourMode mode, const NamedPalette& palette);

}  // namespace quolivar
