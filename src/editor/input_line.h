// The input line of the selected field: characters are only ever added, each into the
// first blank of a fixed buffer that fills the field; Esc revokes the whole input.
#pragma once

#include <array>
#include <string>

#include "editor/editor_state.h"

namespace quolivar {

inline constexpr std::array<KeyCode, 6> EndKeys = {kKeyRight, kKeyUp,   kKeyEnter,
                                                   kKeyLeft,  kKeyDown, kKeyEsc};

struct InputResult {
    // The buffer in capitals, trailing blanks included (field width - 1 characters); empty
    // after Esc.
    std::string text;
    KeyCode endKey;  // one of the EndKeys
};

// Opens the line on the selected field with firstKey, one of the StartKeys, as its first
// character, and takes keys until one of the EndKeys. A character that no longer fits is
// dropped, with one bell and a message.
InputResult fieldInputLine(EditorState& state, const Selection& selection, KeyCode firstKey);

}  // namespace quolivar
