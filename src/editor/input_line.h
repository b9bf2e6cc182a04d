// The input line of the selected field: each character goes into the first blank of a fixed
// buffer that fills the field, Backspace takes the last one back; Esc revokes the whole input.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "editor/editor_state.h"
#include "text/cp437_text.h"

namespace quolivar {

inline constexpr std::array<KeyCode, 6> EndKeys = {kKeyRight, kKeyUp,   kKeyEnter,
                                                   kKeyLeft,  kKeyDown, kKeyEsc};

struct InputResult {
    std::optional<Cp437Text> entry;  // the buffer as typedEntry makes it; none after Esc
    KeyCode endKey;                  // one of the EndKeys
};

// Opens the line on the selected field with firstKey, a printable key, as its first character,
// and takes keys until one of the EndKeys. A character that no longer fits is dropped, with a
// message (see dropCharacter). A line that holds only blanks gives no entry, as nothing was
// typed.
InputResult fieldInputLine(EditorState& state, const Selection& selection, KeyCode firstKey);

// A character that the open line no longer holds: the message row says so (full) until the
// line closes (closeFullLine), and the bell rings for the first of a run of them, so that a
// paste into a full line rings once. A run goes on while such characters keep coming; a pause
// or a key of another kind (endDropRun) ends it.
void dropCharacter(EditorState& state, const Message& full);
void endDropRun(EditorState& state);
// The line closes: its full line's message goes, and a run with it.
void closeFullLine(EditorState& state);

}  // namespace quolivar
