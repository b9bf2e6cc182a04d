#include "editor/field_loop.h"

#include <algorithm>
#include <optional>

#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/help_page.h"
#include "editor/input_line.h"
#include "editor/plot_preview.h"
#include "fields/commit_rules.h"
#include "fields/field.h"
#include "fields/value_text.h"
#include "system/signal_hold.h"

namespace quolivar {

namespace {

// A value is copied into the record under a TerminationSignalHold: a hang-up writes the record
// to the emergency file from its signal handler, and must never find a value half stored.

constexpr std::array<int, 8> kErrorTuneEffects = {5, 6, 6, 6, 5, 6, 6, 6};

bool isStartKey(KeyCode key) {
    return std::ranges::find(StartKeys, key) != StartKeys.end();
}

// Nothing typed commits the stored term again, so that a term the compiler rejects (only a
// file can bring one in) plays the error tune at every key on its field, moving away
// included: a warning. The term itself is only ever replaced by a typed one.
CommitOutcome commitTerm(EditorState& state, int function, std::string_view editText) {
    const bool typed = !editText.empty();
    const TermVerdict verdict = checkTermText(typed ? editText : term(state.record, function));
    CommitOutcome outcome;
    if (!verdict.accepted()) {
        playErrorTune(state.console);
        outcome.message = termMessage(verdict, typed ? TermSource::typed : TermSource::stored);
    } else if (typed) {
        const TerminationSignalHold wholeValue;
        setTerm(state.record, function, verdict.term);
    }
    outcome.shown = termFieldText(term(state.record, function));
    return outcome;
}

// Stores a typed number and gives the text to show, or the message of the refusal.
CommitOutcome storeNumber(DefinitionsRecord& record, const Field& field,
                          std::string_view editText) {
    switch (field.kind) {
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth: {
            const RealVerdict verdict = checkRealText(editText);
            if (!verdict.accepted()) {
                return {{}, numberMessage(verdict, editText)};
            }
            const TerminationSignalHold wholeValue;
            setRealValue(record, field, verdict.value);
            return {realFieldText(verdict.value), std::nullopt};
        }
        case FieldKind::axisSetting: {
            const IntegerVerdict verdict = checkIntegerText(editText);
            if (!verdict.accepted()) {
                return {{}, numberMessage(verdict, editText)};
            }
            const TerminationSignalHold wholeValue;
            setAxisSetting(record, field.function, axisSettingOf(field), verdict.bits);
            // Right after a commit the stored bits are shown as a signed number.
            return {integerFieldText(static_cast<std::int16_t>(verdict.bits)), std::nullopt};
        }
        case FieldKind::term:
            break;
    }
    return {};
}

// Nothing typed keeps the stored number exactly, all its precision or bits; a refused text
// leaves the field showing its value.
CommitOutcome commitNumber(EditorState& state, const Field& field, std::string_view editText) {
    if (editText.empty()) {
        return {fieldValueText(state.record, field), std::nullopt};
    }
    CommitOutcome outcome = storeNumber(state.record, field, editText);
    if (outcome.message) {
        playErrorTune(state.console);
        outcome.shown = fieldValueText(state.record, field);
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
            showPageUntilKey(state.console, helpPage());
            return true;
        case kKeyF2:
            showPlotPreview(state.console, state.record, selection.function);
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

// One key on the form, from the help and the highlight to the commit and the move; returns
// the key read on the form. Esc ends an input line without ending the form: only the key
// that ended the line steers the selection.
KeyCode editOneKey(EditorState& state, Selection& selection) {
    TextScreen& screen = state.console.screen;
    const std::uint8_t row = fieldRow(selection.function, selection.field);
    showFieldHelp(screen, selection.function, selection.field);
    highlightField(screen, selection.field, row);
    const KeyCode key = readFormKey(state, selection);
    const InputResult input =
        isStartKey(key) ? fieldInputLine(state, selection, key) : InputResult{{}, key};
    const CommitOutcome commit = commitField(state, selection, input.text);
    redrawFieldRow(screen, state.record, selection.function, selection.field, commit.shown);
    if (commit.message) {
        showMessage(state, *commit.message);
    }
    moveSelection(selection, input.endKey);
    hideFieldHelp(screen);
    return key;
}

}  // namespace

void playErrorTune(Console& console) {
    if (!console.speaker.audible()) {
        consoleWrite(console.screen, "\a");
    }
    for (int effect : kErrorTuneEffects) {
        playEffect(console, effect);
    }
}

CommitOutcome commitField(EditorState& state, const Selection& selection,
                          std::string_view editText) {
    const Field field = formField(selection.function, selection.field);
    if (field.kind == FieldKind::term) {
        return commitTerm(state, selection.function, editText);
    }
    return commitNumber(state, field, editText);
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
            if (stepWraps(field, 1, kFieldCount, -1)) {
                stepWraps(function, kFirstUserFunction, kLastUserFunction, -1);
            }
            break;
        case kKeyRight:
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
}

}  // namespace quolivar
