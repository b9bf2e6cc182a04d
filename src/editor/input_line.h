// The input line of the selected field: characters are only ever added, each into the
// first blank of a fixed buffer that fills the field; Esc revokes the whole input.
#pragma once

#include <array>
#include <string>

#include "editor/editor_state.h"

namespace quolivar {

inline constexpr std::array<KeyCode, 6> EndKeys = {kKeyRight, kKeyUp,   kKeyEnter,
                                                   kKeyLeft,  kKeyDown, kKeyEsc};

// state.key holds the key that opened the line and, afterwards, the key that ended it:
// Right, Up, Enter, Left or Down; Esc comes back as Enter so the form does not end.
// Returns the buffer in capitals, trailing blanks included (field width - 1 characters),
// or the empty text after Esc.
std::string fieldInputLine(EditorState& state, const Selection& selection);

}  // namespace quolivar
