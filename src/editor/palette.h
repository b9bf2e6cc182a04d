// The form's colours, foreground on background in the PC's sixteen text colours.
#pragma once

#include <cstdint>

#include "console/text_screen.h"

namespace quolivar {

struct ColourPair {
    std::uint8_t foreground;
    std::uint8_t background;
};

inline constexpr std::uint8_t kFormBackground = 3;                   // cyan
inline constexpr ColourPair kLabelColours{1, kFormBackground};       // blue on cyan
inline constexpr ColourPair kFieldColours{0, 7};                     // black on light grey
inline constexpr ColourPair kSelectedColours{14, 6};                 // yellow on brown
inline constexpr ColourPair kInputColours{14, 5};                    // yellow on magenta
inline constexpr ColourPair kHelpColours{14, kFormBackground};       // yellow on cyan
inline constexpr ColourPair kHiddenHelpColours{3, kFormBackground};  // cyan on cyan
// The message row, set apart from the help row in every rendering: a refusal or a failure, a
// notice, and in a refusal the character where it went wrong.
inline constexpr ColourPair kRefusalColours{15, 4};  // bright white on red
inline constexpr ColourPair kNoticeColours{15, 1};   // bright white on blue
inline constexpr ColourPair kMarkColours{0, 7};      // black on light grey

inline TextAttribute attributeOf(ColourPair colours) {
    return makeAttribute(colours.foreground, colours.background);
}

}  // namespace quolivar
