// PC text colours on a terminal: on its own palette, or, without colours, as video attributes.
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

enum class ColourMode {
    none,     // no colours: video attributes stand for them
    eight,    // the terminal's eight colours, a bright foreground as bold
    sixteen,  // the terminal's sixteen colours
};

// Video attributes, as bits.
inline constexpr std::uint8_t kVideoBold = 1;
inline constexpr std::uint8_t kVideoUnderline = 2;
inline constexpr std::uint8_t kVideoBlink = 4;
inline constexpr std::uint8_t kVideoReverse = 8;

// Without colours, coloured backgrounds stand out in reverse video; a bright foreground is bold.
inline constexpr std::array<std::uint8_t, 8> kVideoOfBackground{
    0,
    kVideoReverse,
    kVideoReverse,
    kVideoReverse,
    kVideoReverse,
    kVideoReverse,
    kVideoReverse,
    kVideoReverse,
};

struct CellLook {
    int foreground = -1;  // colour number for the terminal; -1 its default (no colours)
    int background = -1;
    std::uint8_t video = 0;  // kVideo... bits
};

constexpr CellLook cellLook(TextAttribute attribute, ColourMode mode) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const bool bright = foreground >= 8;
    const std::uint8_t blink = (attribute & 0x80) != 0 ? kVideoBlink : 0;
    const std::uint8_t bold = bright ? kVideoBold : 0;
    switch (mode) {
        case ColourMode::none:
            return {-1, -1,
                    static_cast<std::uint8_t>(kVideoOfBackground[background] | bold | blink)};
        case ColourMode::eight:
            return {paletteColour(foreground % 8), paletteColour(background),
                    static_cast<std::uint8_t>(bold | blink)};
        case ColourMode::sixteen:
            return {paletteColour(foreground), paletteColour(background), blink};
    }
    return {};
}

// Foreground and background in one colour: the form's way of hiding a text, which a terminal
// without colours must show blank.
constexpr bool hiddenByColours(TextAttribute attribute) {
    return (attribute & 0x0F) == ((attribute >> 4) & 0x07);
}

}  // namespace quolivar
