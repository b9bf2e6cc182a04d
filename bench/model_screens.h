// The editor's screens for a script of keys, from its model on an in-memory console: what the
// floor program (floor.c) shows, and what its test holds the floor's terminal against.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/devices.h"

namespace quolivar::bench {

// The screen before each key of the script, as the user saw it when pressing the key; the
// editor runs on the definitions file until the script has ended it.
std::vector<TextScreen> modelScreens(const std::filesystem::path& definitions,
                                     const std::vector<KeyCode>& keys);

// The screens as the floor reads them: for each the terminal's cursor (column and row from
// 1, a row of 0 where it is hidden), then each cell's attribute and its glyph in UTF-8, padded
// with zeros to three bytes.
std::string floorScreens(const std::vector<TextScreen>& screens);

}  // namespace quolivar::bench
