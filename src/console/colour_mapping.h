// PC text colours on a terminal's palette.
#pragma once

#include <array>

#include "console/text_screen.h"

namespace quolivar {

// The PC numbers blue 1 and red 4, the ANSI palette red 1 and blue 4.
inline constexpr std::array<int, 8> kPcToPalette{0, 4, 2, 6, 1, 5, 3, 7};

constexpr int paletteColour(int pcColour) {
    return kPcToPalette[pcColour % 8] + (pcColour >= 8 ? 8 : 0);
}

struct CellColours {
    int foreground;  // palette index
    int background;
    bool bold;   // stands for a bright foreground on an 8-colour terminal
    bool blink;  // attribute bit 7
};

constexpr CellColours cellColours(TextAttribute attribute, bool sixteenColours) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    bool bright = foreground >= 8;
    return {sixteenColours ? paletteColour(foreground) : paletteColour(foreground % 8),
            paletteColour(background), bright && !sixteenColours, (attribute & 0x80) != 0};
}

}  // namespace quolivar
