// The form's colours as attribute bytes, background * 16 + foreground, in the PC palette's
// numbers. Written out here, not taken from the editor, so that a test notices when the
// editor's colours change.
#pragma once

#include "console/text_screen.h"

namespace quolivar::testing {

// Labels, the status line, the rows of the help page and of the preview.
inline constexpr TextAttribute kBlueOnCyan = 1 + 3 * 16;  // 49
// Fields at rest; where a refused entry went wrong on the message row.
inline constexpr TextAttribute kBlackOnLightGrey = 0 + 7 * 16;  // 112
// The selected field; the chosen parameter of the preview.
inline constexpr TextAttribute kYellowOnBrown = 14 + 6 * 16;  // 110
// The input line.
inline constexpr TextAttribute kYellowOnMagenta = 14 + 5 * 16;  // 94
// The help of a field, the message row when empty, the save question and its reports.
inline constexpr TextAttribute kYellowOnCyan = 14 + 3 * 16;  // 62
// A refusal or failure on the message row.
inline constexpr TextAttribute kBrightWhiteOnRed = 15 + 4 * 16;  // 79
// A notice on the message row and on the preview.
inline constexpr TextAttribute kBrightWhiteOnBlue = 15 + 1 * 16;  // 31
// The help hidden.
inline constexpr TextAttribute kCyanOnCyan = 3 + 3 * 16;  // 51
// The preview's curve.
inline constexpr TextAttribute kYellowOnBlack = 14 + 0 * 16;  // 14
// The screen left at the end; the preview's axes.
inline constexpr TextAttribute kLightGreyOnBlack = 7 + 0 * 16;  // 7

}  // namespace quolivar::testing
