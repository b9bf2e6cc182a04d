// The line that F4 opens on the selected field, to correct its text in place instead of
// typing it anew: the text of the last refused entry there, else the stored value exactly.
// Unlike the input line it has a cursor: Left, Right, Home and End move it, Backspace and Del
// delete, Ctrl-U and Ctrl-Y empty the line, Ctrl-K deletes to its end, a character is
// inserted. Enter, Up and Down hand the text to the field's commit, Esc revokes it.
//
// The line takes the field's cells and the cell after it, which every field of the form has
// free: a text as long as the field shows whole with the cursor behind it, and only a longer
// one scrolls.
#pragma once

#include <cstddef>

#include "editor/editor_state.h"
#include "editor/input_line.h"
#include "fields/field.h"
#include "text/cp437.h"

namespace quolivar {

// How many characters the line holds: the record's 40 for a term; for a number, the longest
// shortest exact text of any value ("-0.0000" and 14 digits), since the input line's 5 or 3
// would not hold 0.0625 or 65531.
inline constexpr std::size_t kNumberTextCapacity = 21;

// Of the field's kind.
std::size_t correctionCapacity(const Field& field);

struct CorrectionLine {
    Cp437Text text;  // never longer than capacity
    std::size_t capacity = 0;
    std::size_t cursor = 0;  // 0..text.size(): where a character goes in, before text[cursor]
    std::size_t window = 0;  // how many characters the line shows: the field's width
    std::size_t scroll = 0;  // the first character shown; the cursor always shows
};

// The line on the selected field with text, the cursor behind it.
CorrectionLine openCorrectionLine(const Selection& selection, Cp437View text);

enum class CorrectionStep {
    goOn,     // the key moved the cursor, changed the text, or did nothing
    dropped,  // a character the full line no longer holds
    commit,   // Enter, Up or Down: the text goes to the commit
    revoke,   // Esc
};

// Ctrl-K, Ctrl-U and Ctrl-Y.
inline constexpr KeyCode kKeyDeleteToEnd = 11;
inline constexpr KeyCode kKeyEmptyLine = 21;
inline constexpr KeyCode kKeyEmptyLineToo = 25;

// One key: printable characters (small letters as capitals) go in at the cursor while the
// line has room.
CorrectionStep applyCorrectionKey(CorrectionLine& line, KeyCode key);

// What F4 opens the selected field with: the last refused entry there, if no entry was
// stored there since (see commitField); else the stored value as text: the term as stored, a
// real as its shortest exact text, an integer as the field shows it (signed right after its
// commit).
Cp437Text textToCorrect(const EditorState& state, const Selection& selection);

// Opens the line on the selected field with textToCorrect, the field's own text taken away
// meanwhile, and takes keys until it ends. There is
// no entry after Esc, nor when the stored value's text comes back unchanged, so that the commit
// keeps the value exactly; Esc comes back as Enter, as from the input line.
InputResult correctFieldText(EditorState& state, const Selection& selection);

}  // namespace quolivar
