#include "editor/field_loop.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "definitions/real48.h"
#include "editor/form.h"
#include "editor/input_line.h"
#include "termcompiler/term_compiler.h"

namespace quolivar {

namespace {

constexpr std::array<int, 8> kErrorTuneEffects = {5, 6, 6, 6, 5, 6, 6, 6};

// What a 16-bit integer field accepts as the nearest integer: its signed and its
// unsigned reading together.
constexpr std::int32_t kSmallestInteger = -32768;
constexpr std::int32_t kLargestInteger = 65535;

bool isStartKey(KeyCode key) {
    return std::ranges::find(StartKeys, key) != StartKeys.end();
}

bool isMovementKey(KeyCode key) {
    return key == kKeyUp || key == kKeyDown || key == kKeyLeft || key == kKeyRight;
}

bool termAccepted(std::string_view text) {
    CompiledCode code{};
    return compileTerm(" " + std::string(text), code).errorPosition == 0;
}

std::string shownTerm(const EditorState& state, int function) {
    return " " + std::string(term(state.record, function));
}

std::string withoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

std::string withoutBlanks(std::string_view text) {
    std::string result;
    std::ranges::copy_if(text, std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

std::optional<std::uint16_t> integerBits(Real48 value) {
    const std::optional<std::int32_t> rounded = roundToInteger(value);
    if (!rounded || *rounded < kSmallestInteger || *rounded > kLargestInteger) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*rounded);
}

std::string commitTerm(EditorState& state, int function, std::string_view editText) {
    const std::string text = withoutTrailingBlanks(editText);
    if (termAccepted(text)) {
        setTerm(state.record, function, text);
    } else {
        playErrorTune(state.console);
    }
    return shownTerm(state, function);
}

// Stores a parsed number; returns the text to show, or nothing when the field refuses it.
std::optional<std::string> storeNumber(DefinitionsRecord& record, int function,
                                       const FieldEntry& entry, Real48 value) {
    switch (entry.kind) {
        case FieldKind::parameterDefault:
            setParameterDefault(record, function, entry.slot, value);
            return realFieldText(value);
        case FieldKind::stepWidth:
            setStepWidth(record, function, entry.slot, value);
            return realFieldText(value);
        case FieldKind::axisSetting: {
            const std::optional<std::uint16_t> bits = integerBits(value);
            if (!bits) {
                return std::nullopt;
            }
            setAxisSetting(record, function, static_cast<AxisSetting>(entry.slot), *bits);
            // Right after a commit the stored bits are shown as a signed number.
            return integerFieldText(static_cast<std::int16_t>(*bits));
        }
        case FieldKind::term:
            break;
    }
    return std::nullopt;
}

std::string commitNumber(EditorState& state, const Selection& selection,
                         std::string_view editText) {
    const ParsedReal parsed = parseReal(withoutBlanks(editText));
    std::optional<std::string> shown;
    if (parsed.errorPosition == 0) {
        shown = storeNumber(state.record, selection.function, fieldEntry(selection.field),
                            parsed.value);
    }
    if (!shown) {
        playErrorTune(state.console);
        return fieldValueText(state.record, selection.function, selection.field);
    }
    return *shown;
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

}  // namespace

void playErrorTune(Console& console) {
    if (!console.speaker.audible()) {
        consoleWrite(console.screen, "\a");
    }
    for (int effect : kErrorTuneEffects) {
        playEffect(console, effect);
    }
}

std::string commitField(EditorState& state, const Selection& selection, std::string_view editText) {
    const bool isTerm = fieldEntry(selection.field).kind == FieldKind::term;
    if (editText.empty()) {
        if (isTerm) {
            if (!termAccepted(term(state.record, selection.function))) {
                playErrorTune(state.console);
            }
            return shownTerm(state, selection.function);
        }
        return fieldValueText(state.record, selection.function, selection.field);
    }
    if (isTerm) {
        return commitTerm(state, selection.function, editText);
    }
    return commitNumber(state, selection, editText);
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
    TextScreen& screen = state.console.screen;
    Selection selection;
    do {
        const std::uint8_t row = fieldRow(selection.function, selection.field);
        showFieldHelp(screen, selection.function, selection.field);
        highlightField(screen, selection.field, row);
        state.key = readKey(state.console);
        std::string editText;
        if (isStartKey(state.key)) {
            editText = fieldInputLine(state, selection);
        }
        showFieldValue(screen, selection.field, row, commitField(state, selection, editText));
        if (isMovementKey(state.key)) {
            moveSelection(selection, state.key);
        }
        hideFieldHelp(screen);
    } while (state.key != kKeyEsc);
}

}  // namespace quolivar
