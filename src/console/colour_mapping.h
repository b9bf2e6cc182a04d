// PC text colours on a terminal: on its own palette, as the nearest colours of the standard
// 256-colour palette to the PC's, as the PC's own colours where it takes any colour, or, without
// colours, as video attributes chosen by the part a background plays on the form.
#pragma once

#include <array>
#include <cstdint>

#include "console/text_screen.h"

namespace quolivar {

// The PC numbers blue 1 and red 4, the ANSI palette red 1 and blue 4.
inline constexpr std::array<int, 8> kPcToPalette{0, 4, 2, 6, 1, 5, 3, 7};

constexpr int paletteColour(int pcColour) {
    return kPcToPalette[pcColour % 8] + (pcColour >= 8 ? 8 : 0);
}

struct Rgb {
    int red;
    int green;
    int blue;
};

// The sixteen text colours as the PC's colour adapters show them: brown is #AA5500, the one
// colour whose green the adapter halves, not the dark yellow of a terminal's palette.
inline constexpr std::array<Rgb, 16> kPcPalette{{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

// Entries 16 to 255 of the standard 256-colour palette, which terminals take from xterm's
// 256colres.pl and leave alone when a theme sets the first sixteen: a 6 x 6 x 6 cube (16 + 36 r
// + 6 g + b) on the levels below, then 24 greys of 8 + 10 k.
inline constexpr std::array<int, 6> kCubeLevels{0, 95, 135, 175, 215, 255};
inline constexpr int kFirstCubeEntry = 16;
inline constexpr int kFirstGreyEntry = 232;

constexpr Rgb xtermPaletteEntry(int entry) {
    if (entry >= kFirstGreyEntry) {
        const int grey = 8 + 10 * (entry - kFirstGreyEntry);
        return {grey, grey, grey};
    }
    const int cube = entry - kFirstCubeEntry;
    return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

constexpr int squaredDistance(Rgb a, Rgb b) {
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
}

// For each PC colour the entry of 16 to 255 nearest to it in RGB (the lower entry of two as
// near), worked out by the compiler: brown is 130 (#AF5F00), cyan 37, yellow 227.
inline constexpr std::array<int, 16> kNearestPaletteEntry = [] {
    std::array<int, 16> nearest{};
    for (std::size_t pc = 0; pc < nearest.size(); ++pc) {
        int best = kFirstCubeEntry;
        for (int entry = kFirstCubeEntry; entry < 256; ++entry) {
            if (squaredDistance(xtermPaletteEntry(entry), kPcPalette[pc]) <
                squaredDistance(xtermPaletteEntry(best), kPcPalette[pc])) {
                best = entry;
            }
        }
        nearest[pc] = best;
    }
    return nearest;
}();

enum class ColourMode {
    none,        // no colours: video attributes stand for them
    eight,       // the terminal's eight colours, a bright foreground as bold
    sixteen,     // the terminal's sixteen colours
    nearest256,  // the 256-colour palette's nearest entries to the PC's colours
    direct,      // colour numbers are 0xRRGGBB: the PC's colours (black, 0, the terminal's)
};

// Video attributes, as bits.
inline constexpr std::uint8_t kVideoBold = 1;
inline constexpr std::uint8_t kVideoUnderline = 2;
inline constexpr std::uint8_t kVideoBlink = 4;
inline constexpr std::uint8_t kVideoReverse = 8;

// Without colours a background says what a cell is on the form, and the cell shows so: the
// form's cyan (and the other dark surfaces) in reverse video, so that the fields at rest, in
// light grey, stand in it as plain text; the selected field (brown) plain, underlined and bold,
// and the input line (magenta) underlined and bold in reverse, so that neither reads as a field
// at rest or as the form around it. On the message row a refusal (red) is underlined in reverse
// and a notice (blue) underlined, both unlike the help row's reverse. Black, the plot's canvas
// and the last screen, stays plain, and so does an error's mark on the message row. A bright
// foreground is bold besides.
inline constexpr std::array<std::uint8_t, 8> kVideoOfBackground{
    0,                                             // black
    kVideoUnderline,                               // blue: a notice
    kVideoReverse,                                 // green
    kVideoReverse,                                 // cyan: the form
    kVideoReverse | kVideoUnderline,               // red: a refusal
    kVideoReverse | kVideoUnderline | kVideoBold,  // magenta: the input line
    kVideoUnderline | kVideoBold,                  // brown: the selected field
    0,                                             // light grey: the fields at rest
};

struct CellLook {
    int foreground = -1;  // colour number for the terminal; -1 its default (no colours)
    int background = -1;
    std::uint8_t video = 0;  // kVideo... bits
};

constexpr int rgbNumber(Rgb colour) {
    return colour.red << 16 | colour.green << 8 | colour.blue;
}

// The look of an attribute in the rendering. On the terminal's own eight or sixteen colours,
// what the user reads at a glance (the selected field, the input and F4 lines, a message) takes
// another foreground where its own reads at less than 3:1 on one of the common palettes
// (console/contrast.h), a refusal (on red) at less than 4.5:1: the one of the set that reads
// best on the background there; where none reads, with sixteen colours on the bright form of
// the background, else on black, and a refusal there underlined. Bold, which some terminals
// draw bright, goes with the bright foreground it stood for where the foreground changes.
CellLook cellLook(TextAttribute attribute, ColourMode mode);

// Foreground and background in one colour: the form's way of hiding a text, which a terminal
// without colours must show blank.
constexpr bool hiddenByColours(TextAttribute attribute) {
    return (attribute & 0x0F) == ((attribute >> 4) & 0x07);
}

}  // namespace quolivar
