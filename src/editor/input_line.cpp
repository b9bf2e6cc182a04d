#include "editor/input_line.h"

#include <algorithm>

#include "editor/correction_line.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/message_row.h"
#include "editor/palette.h"
#include "fields/field.h"
#include "fields/typed_entry.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr int kPromptColumn = 20;  // the prompt's first column, over the status row

bool isEndKey(KeyCode key) {
    return std::ranges::find(EndKeys, key) != EndKeys.end();
}

// A position that holds a blank is free; a full buffer ignores the character (false).
bool enterCharacter(Cp437Text& buffer, KeyCode key) {
    const std::size_t firstFree = buffer.find(' ');
    if (firstFree == Cp437Text::npos) {
        return false;
    }
    buffer[firstFree] = static_cast<char>(key);
    return true;
}

// Backspace empties the last position that holds a character: the characters stand together
// from the first position on, as each goes into the first blank.
void deleteLastCharacter(Cp437Text& buffer) {
    const std::size_t last = Cp437View(buffer).find_last_not_of(' ');
    if (last != Cp437Text::npos) {
        buffer[last] = ' ';
    }
}

}  // namespace

void dropCharacter(EditorState& state, const Message& full) {
    if (!state.fullLineTold) {
        showMessage(state, full);
        state.fullLineTold = true;
    }
    ringForRefusedKey(state);
}

void endDropRun(EditorState& state) {
    endRefusedRun(state);
}

void closeFullLine(EditorState& state) {
    endDropRun(state);
    if (state.fullLineTold) {
        state.fullLineTold = false;
        clearMessage(state);
    }
}

InputResult fieldInputLine(EditorState& state, const Selection& selection, KeyCode firstKey) {
    TextScreen& screen = state.console.screen;
    const FieldEntry& entry = fieldEntry(selection.field);
    const std::uint8_t row = fieldRow(selection.function, selection.field);
    showPrompt(screen, kPromptColumn, kInputPrompt);
    Cp437Text buffer(static_cast<std::size_t>(entry.width - 1), ' ');
    buffer[0] = static_cast<char>(firstKey);
    const Message full = fullLineMessage(
        buffer.size(), correctionCapacity(formField(selection.function, selection.field)));
    KeyCode key = 0;
    do {
        // One blank, then the buffer: exactly the field's width. The terminal's cursor stands
        // where the next character goes, behind the field once it is full.
        writeAt(screen, entry.column, row, " "_cp437 + buffer, kInputColours);
        const std::size_t typed = std::min(buffer.find(' '), buffer.size());
        screen.focus = ScreenPlace{entry.column + 1 + static_cast<int>(typed), row};
        key = readKeyClearingMessage(state);
        if (key == kKeyBackspace) {
            deleteLastCharacter(buffer);
            endDropRun(state);
        } else if (!isEndKey(key) && !enterCharacter(buffer, key)) {
            dropCharacter(state, full);
        }
    } while (!isEndKey(key));
    closeFullLine(state);
    restoreStatusRow(screen);
    Cp437Text typed = typedEntry(buffer);
    if (key == kKeyEsc || typed.empty()) {
        return {std::nullopt, key};
    }
    return {std::move(typed), key};
}

}  // namespace quolivar
