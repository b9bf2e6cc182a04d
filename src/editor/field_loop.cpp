#include "editor/field_loop.h"

#include <algorithm>
#include <optional>

#include "editor/correction_line.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/help_page.h"
#include "editor/input_line.h"
#include "editor/plot_preview.h"
#include "fields/commit_rules.h"
#include "fields/field.h"
#include "fields/field_commit.h"
#include "fields/value_text.h"
#include "text/blanks.h"

namespace quolivar {

namespace {

constexpr std::array<int, 8> kErrorTuneEffects = {5, 6, 6, 6, 5, 6, 6, 6};

// Nothing typed keeps the stored value exactly, all its precision or bits, and the term its
// bytes. The stored term is checked again, so that a term the compiler rejects (only a file
// can bring one in) plays the error tune at every key on its field, moving away included: a
// warning. The term itself is only ever replaced by a typed one.
CommitOutcome keepStoredValue(EditorState& state, const Field& field, Cp437View named) {
    if (field.kind != FieldKind::term) {
        return {fieldValueText(state.record, field), std::nullopt};
    }
    const Cp437View stored = term(state.record, field.function);
    CommitOutcome outcome{termFieldText(stored), std::nullopt};
    // Checked as the field shows it, without the blanks behind it.
    const Cp437View shown = withoutTrailingBlanks(stored);
    const TermVerdict verdict = checkTermText(shown);
    if (!verdict.accepted()) {
        playErrorTune(state.console);
        outcome.message =
            pointingToF4(termMessage(verdict, verdict.compiled, shown, TermSource::stored, named));
    }
    return outcome;
}

// One step within first..last; true when it wrapped around to the other end.
bool stepWraps(int& value, int first, int last, int direction) {
    value += direction;
    if (value < first || value > last) {
        value = direction > 0 ? first : last;
        return true;
    }
    return false;
}

// Keys on the form that show a page over it instead of acting on the selected field: F1 the
// help, F2 the preview of the selected function's plot. The key that leaves the page brings
// the form back as it was and does nothing else. False for any other key.
bool showPageOfKey(EditorState& state, const Selection& selection, KeyCode key) {
    switch (key) {
        case kKeyF1:
            showPageUntilKey(state.console, helpPage(state.file, state.leftOverSave));
            return true;
        case kKeyF2:
            showPlotPreview(state, selection.function);
            return true;
        default:
            return false;
    }
}

// The next key that acts on the form, past the pages shown meanwhile.
KeyCode readFormKey(EditorState& state, const Selection& selection) {
    for (;;) {
        const KeyCode key = readKeyClearingMessage(state);
        if (!showPageOfKey(state, selection, key)) {
            return key;
        }
    }
}

// Before a key: the message row shows the whole text of the selected field where the fields
// after it cut it short, unless it has something else to say.
void tellWholeTextIfCut(EditorState& state, const Selection& selection) {
    const Cp437View shown = shownText(state.shown, selection.function, selection.field);
    if (!state.messageShown && shown.size() > fieldTextRoom(selection.field)) {
        showMessage(state, wholeTextMessage(shown));
    }
}

// F4 while a refusal is told goes back to the refused field, where the key that ended the
// entry moved the selection on: that field at rest again, the refused one selected.
void goBackToRefusedField(EditorState& state, Selection& selection, const Selection& refused) {
    TextScreen& screen = state.console.screen;
    restField(screen, selection.field, fieldRow(selection.function, selection.field));
    selection = refused;
    showFieldHelp(screen, selection.function, selection.field);
    highlightField(screen, selection.field, fieldRow(selection.function, selection.field));
}

// F3 takes back the last commit that changed the record, Shift+F3 makes again the last one
// taken back: the field selected, its bytes as they were, its text shown, and the message row
// says what came back. False for any other key.
bool undoOrRedo(EditorState& state, Selection& selection, KeyCode key) {
    if (key != kKeyF3 && key != kKeyShiftF3) {
        return false;
    }
    const UndoStep step = key == kKeyF3 ? UndoStep::undo : UndoStep::redo;
    const std::optional<FieldChange> change =
        step == UndoStep::undo ? changeToUndo(state.history) : changeToRedo(state.history);
    if (!change) {
        showMessage(state, nothingToUndoMessage(step));
        return true;
    }
    selection = {change->function, change->field};
    restoreFieldBytes(state.record, formField(selection.function, selection.field),
                      step == UndoStep::undo ? change->before : change->after);
    const Cp437Text shown = blockText(state.record, selection.function, selection.field);
    showFieldText(state.console.screen, state.shown, selection.function, selection.field, shown);
    showMessage(state, undoMessage(step, fieldLabel(selection.function, selection.field), shown));
    return true;
}

// One key on the form, from the help and the highlight to the commit and the move; returns
// the key read on the form. Esc ends an input line without ending the form: only the key
// that ended the line steers the selection.
KeyCode editOneKey(EditorState& state, Selection& selection) {
    TextScreen& screen = state.console.screen;
    const std::uint8_t row = fieldRow(selection.function, selection.field);
    showFieldHelp(screen, selection.function, selection.field);
    highlightField(screen, selection.field, row);
    screen.focus = ScreenPlace{fieldEntry(selection.field).column, row};
    showPendingMessage(state);
    tellWholeTextIfCut(state, selection);
    // Taken before the key, which clears the message.
    const std::optional<Selection> refused = state.toldRefusal;
    const KeyCode key = readFormKey(state, selection);
    if (key == kKeyF4 && refused && *refused != selection) {
        goBackToRefusedField(state, selection, *refused);
    }
    // Every printable key opens the input line: what the user types is never dropped.
    const InputResult input = isPrintableKey(key) ? fieldInputLine(state, selection, key)
                              : key == kKeyF4     ? correctFieldText(state, selection)
                                                  : InputResult{std::nullopt, key};
    Selection next = selection;
    moveSelection(next, input.endKey);
    const CommitOutcome commit = commitField(state, selection, input.entry, next != selection);
    showFieldText(screen, state.shown, selection.function, selection.field, commit.shown);
    if (commit.message) {
        showMessage(state, *commit.message);
        state.toldRefusal = selection;
    }
    selection = next;
    if (undoOrRedo(state, selection, key)) {
        state.toldRefusal.reset();
    }
    hideFieldHelp(screen);
    return key;
}

}  // namespace

void playErrorTune(Console& console) {
    if (!console.speaker.audible()) {
        consoleWrite(console.screen, "\a"_cp437);
    }
    for (int effect : kErrorTuneEffects) {
        playEffect(console, effect);
    }
}

CommitOutcome commitField(EditorState& state, const Selection& selection,
                          const std::optional<Cp437Text>& entry, bool movesAway) {
    const Field field = formField(selection.function, selection.field);
    const Cp437Text named =
        movesAway ? fieldLabel(selection.function, selection.field) : Cp437Text();
    if (!entry) {
        return keepStoredValue(state, field, named);
    }
    const FieldBytes before = fieldBytes(state.record, field);
    const FieldCommit commit = commitTypedText(state.record, field, *entry);
    CommitOutcome outcome{commit.shown, std::nullopt};
    Cp437Text& refused = state.refusedEntries[formFieldIndex(selection)];
    if (commit.verdict.accepted()) {
        refused.clear();
        if (const FieldBytes after = fieldBytes(state.record, field); after != before) {
            recordChange(state.history, {selection.function, selection.field, before, after});
        }
        return outcome;
    }
    refused = *entry;
    playErrorTune(state.console);
    outcome.message =
        pointingToF4(field.kind == FieldKind::term ? termMessage(commit.verdict, commit.compiled,
                                                                 *entry, TermSource::typed, named)
                                                   : numberMessage(commit.verdict, *entry, named));
    return outcome;
}

void moveSelection(Selection& selection, KeyCode key) {
    int& function = selection.function;
    int& field = selection.field;
    switch (key) {
        case kKeyUp:
            if (stepWraps(function, kFirstUserFunction, kLastUserFunction, -1)) {
                stepWraps(field, 1, kFieldCount, -1);
            }
            break;
        case kKeyDown:
            if (stepWraps(function, kFirstUserFunction, kLastUserFunction, +1)) {
                stepWraps(field, 1, kFieldCount, +1);
            }
            break;
        case kKeyLeft:
        case kKeyShiftTab:
            if (stepWraps(field, 1, kFieldCount, -1)) {
                stepWraps(function, kFirstUserFunction, kLastUserFunction, -1);
            }
            break;
        case kKeyRight:
        case kKeyTab:
            if (stepWraps(field, 1, kFieldCount, +1)) {
                stepWraps(function, kFirstUserFunction, kLastUserFunction, +1);
            }
            break;
        default:
            break;
    }
}

void editFields(EditorState& state) {
    Selection selection;
    while (editOneKey(state, selection) != kKeyEsc) {
    }
    state.console.screen.focus.reset();
}

}  // namespace quolivar
