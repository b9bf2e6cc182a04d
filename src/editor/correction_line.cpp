#include "editor/correction_line.h"

#include <algorithm>
#include <optional>
#include <string>

#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/message_row.h"
#include "editor/palette.h"
#include "fields/field.h"
#include "fields/typed_entry.h"
#include "fields/value_text.h"
#include "numbers/shortest_real.h"
#include "text/blanks.h"

namespace quolivar {

namespace {

constexpr int kPromptColumn = 6;

// The cursor in view, and as much text as the window holds shown.
void scrollToCursor(CorrectionLine& line) {
    line.scroll = std::min(line.scroll, line.cursor);
    if (line.cursor >= line.scroll + line.window) {
        line.scroll = line.cursor + 1 - line.window;
    }
    const std::size_t cells = line.text.size() + 1;  // the cell behind the text included
    line.scroll = std::min(line.scroll, cells > line.window ? cells - line.window : 0);
}

// One blank, then the window's characters, exactly the field's width; the hardware cursor on
// the cell of the cursor.
void showCorrectionLine(TextScreen& screen, const Selection& selection,
                        const CorrectionLine& line) {
    const FieldEntry& entry = fieldEntry(selection.field);
    const std::uint8_t row = fieldRow(selection.function, selection.field);
    Cp437Text shown = " "_cp437 + line.text.substr(line.scroll, line.window);
    shown.resize(line.window + 1, ' ');
    writeAt(screen, entry.column, row, shown, kInputColours);
    moveCursor(screen, static_cast<std::uint8_t>(entry.column + 1 + line.cursor - line.scroll),
               row);
}

// The stored value exactly, as a text the commit reads back to it.
Cp437Text storedValueText(const EditorState& state, const Selection& selection) {
    const Field field = formField(selection.function, selection.field);
    if (field.kind == FieldKind::term) {
        return Cp437Text(term(state.record, field.function));
    }
    if (isReal(field)) {
        // No text gives a zero whose other bytes are set: the form's text then, kept
        // unchanged like any other.
        if (std::optional<std::string> exact = shortestReal(realValue(state.record, field))) {
            return cp437FromAscii([&] { return *std::move(exact); });
        }
        return Cp437Text(withoutLeadingBlanks(fieldValueText(state.record, field)));
    }
    // Both readings of an integer's bits give them back.
    return Cp437Text(
        withoutLeadingBlanks(shownText(state.shown, selection.function, selection.field)));
}

}  // namespace

std::size_t correctionCapacity(const Field& field) {
    return field.kind == FieldKind::term ? kTermCapacity : kNumberTextCapacity;
}

CorrectionLine openCorrectionLine(const Selection& selection, Cp437View text) {
    CorrectionLine line;
    line.capacity = correctionCapacity(formField(selection.function, selection.field));
    line.text = Cp437Text(text.substr(0, line.capacity));
    line.cursor = line.text.size();
    line.window = fieldEntry(selection.field).width;
    scrollToCursor(line);
    return line;
}

CorrectionStep applyCorrectionKey(CorrectionLine& line, KeyCode key) {
    switch (key) {
        case kKeyEnter:
        case kKeyUp:
        case kKeyDown:
            return CorrectionStep::commit;
        case kKeyEsc:
            return CorrectionStep::revoke;
        case kKeyLeft:
            line.cursor -= line.cursor > 0 ? 1 : 0;
            break;
        case kKeyRight:
            line.cursor += line.cursor < line.text.size() ? 1 : 0;
            break;
        case kKeyHome:
            line.cursor = 0;
            break;
        case kKeyEnd:
            line.cursor = line.text.size();
            break;
        case kKeyBackspace:
            if (line.cursor > 0) {
                line.text.erase(--line.cursor, 1);
            }
            break;
        case kKeyDelete:
            if (line.cursor < line.text.size()) {
                line.text.erase(line.cursor, 1);
            }
            break;
        case kKeyDeleteToEnd:
            line.text.erase(line.cursor);
            break;
        case kKeyEmptyLine:
        case kKeyEmptyLineToo:
            line.text.clear();
            line.cursor = 0;
            break;
        default:
            // No term or number holds a code above 126; a blank goes in, as the user may want
            // one inside a term.
            if (!isPrintableKey(key)) {
                break;
            }
            if (line.text.size() >= line.capacity) {
                return CorrectionStep::dropped;
            }
            line.text.insert(line.cursor++, inCapitals(Cp437Text(1, static_cast<char>(key))));
    }
    scrollToCursor(line);
    return CorrectionStep::goOn;
}

Cp437Text textToCorrect(const EditorState& state, const Selection& selection) {
    const Cp437Text& refused = state.refusedEntries[formFieldIndex(selection)];
    return refused.empty() ? storedValueText(state, selection) : refused;
}

InputResult correctFieldText(EditorState& state, const Selection& selection) {
    TextScreen& screen = state.console.screen;
    const Cp437Text opened = textToCorrect(state, selection);
    const bool storedValue = state.refusedEntries[formFieldIndex(selection)].empty();
    CorrectionLine line = openCorrectionLine(selection, opened);
    const Message full = fullLineMessage(line.capacity, std::nullopt);
    // Nothing of the field's text stays beside the line, a long term's tail in the gap say: the
    // commit that follows shows the field's text again.
    showFieldText(screen, state.shown, selection.function, selection.field, {});
    showPrompt(screen, kPromptColumn, kCorrectionPrompt);
    setCursorShape(screen, cursorUnderline);
    CorrectionStep step = CorrectionStep::goOn;
    KeyCode key = 0;
    while (step == CorrectionStep::goOn || step == CorrectionStep::dropped) {
        showCorrectionLine(screen, selection, line);
        key = readKeyClearingMessage(state);
        step = applyCorrectionKey(line, key);
        if (step == CorrectionStep::dropped) {
            dropCharacter(state, full);
        } else {
            endDropRun(state);
        }
    }
    closeFullLine(state);
    setCursorShape(screen, cursorHidden);
    restoreStatusRow(screen);
    if (step == CorrectionStep::revoke) {
        return {std::nullopt, kKeyEnter};
    }
    // The stored value's own text changes nothing: the value stays exactly as it is.
    if (storedValue && line.text == opened) {
        return {std::nullopt, key};
    }
    // An emptied line is an entry too, which the field refuses.
    return {typedEntry(line.text), key};
}

}  // namespace quolivar
