// The field loop of one screen cycle: every key commits the selected field, the cursor
// keys move the selection with wrap-around, and Esc on the form ends the loop.
#pragma once

#include <optional>

#include "editor/editor_state.h"
#include "editor/message_row.h"
#include "text/cp437_text.h"

namespace quolivar {

// Runs until Esc on the form; returns with no field highlighted and the help area hidden.
// Starts at f6, field 1. The terminal's cursor stands on the selected field's first cell, and
// has no focus once the loop ends.
void editFields(EditorState& state);

struct CommitOutcome {
    Cp437Text shown;                 // the field's text after the commit
    std::optional<Message> message;  // why the text was refused
};

// Checks and stores the entry (typedEntry) in the selected field (commitTypedText) and gives the
// text to show there; a refused entry plays the error tune, says why, and is kept for F4 until
// an entry there is stored. No entry (nothing typed, or revoked) keeps the stored value exactly;
// only a stored term is checked again. movesAway: the key that ended the entry moves the
// selection on, so that a refusal names its field.
CommitOutcome commitField(EditorState& state, const Selection& selection,
                          const std::optional<Cp437Text>& entry, bool movesAway = false);

// One step for Up, Down, Left or Right: Left/Right walk all 65 fields function by
// function, Up/Down field by field; both wrap around. Tab and Shift+Tab move as Right and
// Left. Other keys change nothing.
void moveSelection(Selection& selection, KeyCode key);

// Effects 5, 6, 6, 6, 5, 6, 6, 6; with no sound device, also the terminal bell once.
void playErrorTune(Console& console);

}  // namespace quolivar
