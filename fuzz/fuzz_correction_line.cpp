// Any key stream into the line that F4 opens, on any field of any record, with or without a
// refused entry to correct: nothing crashes, the text never passes the line's capacity, the
// cursor and the window stay on it, the line draws only in its field, the message row and the
// prompt row, the record is untouched while the line is open, and afterwards it changes only
// through the field's one commit of the text that the line hands on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "editor/correction_line.h"
#include "editor/field_loop.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "fields/field_commit.h"
#include "fields/typed_entry.h"
#include "fuzz_console.h"

namespace {

using namespace quolivar;
using namespace quolivar::fuzzing;

void requireInLine(const CorrectionLine& line) {
    require(line.text.size() <= line.capacity);
    require(line.cursor <= line.text.size());
    require(line.scroll <= line.cursor && line.cursor < line.scroll + line.window);
}

constexpr int kMessageRow = kStatusRow - 1;

// The screen's cells that the line may write: its field and the cell after it, the rest of
// the field's text (a long one's tail, taken away while the line is open), the message row (a
// character dropped) and the prompt row.
bool mayWrite(const Selection& selection, Cp437View fieldText, int cell) {
    const FieldEntry& entry = fieldEntry(selection.field);
    const int row = cell / kScreenColumns + 1;
    const int column = cell % kScreenColumns + 1;
    const auto covered =
        static_cast<int>(std::max<std::size_t>(entry.width + 1u, fieldText.size()));
    return row == kStatusRow || row == kMessageRow ||
           (row == fieldRow(selection.function, selection.field) && column >= entry.column &&
            column < entry.column + covered);
}

}  // namespace

// Byte 0: the field (f6 field 1 to f10 field 13); byte 1: the length of a refused entry to
// correct, 0 for none, its bytes next; then the record's 885 bytes; then the keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size < 2 + data[1] + kRecordSize) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto index = static_cast<int>(data[0] % kFormFields);
    const Selection selection{kFirstUserFunction + index / kFieldCount, 1 + index % kFieldCount};
    const Cp437View refused = cp437FromBytes(std::span(data + 2, data[1]));
    DefinitionsRecord original;
    std::memcpy(original.bytes.data(), data + 2 + refused.size(), kRecordSize);
    const std::string_view keys = input.substr(2 + refused.size() + kRecordSize);

    // The line's own steps, key by key.
    QuietDisplay display;
    SilentSpeaker speaker;
    FuzzKeyboard unused("", [] {});
    Console modelConsole{{}, true, display, unused, speaker};
    EditorState model{modelConsole, original};
    model.refusedEntries[formFieldIndex(selection)] = Cp437Text(refused);
    // What the fields show, which F4 opens an integer with.
    drawFunctionBlock(modelConsole.screen, model.shown, model.record, selection.function);
    CorrectionLine line = openCorrectionLine(selection, textToCorrect(model, selection));
    requireInLine(line);
    for (char key : keys) {
        const CorrectionStep step = applyCorrectionKey(line, static_cast<KeyCode>(key));
        requireInLine(line);
        if (step == CorrectionStep::commit || step == CorrectionStep::revoke) {
            break;
        }
    }

    // The line on a console: the record as it was at every key, the screen changed only in the
    // field and the prompt row.
    TextScreen opened{};
    Cp437Text fieldText;
    bool first = true;
    EditorState* running = nullptr;
    FuzzKeyboard keyboard(keys, [&] {
        require(running->record == original);
        const TextScreen& now = running->console.screen;
        if (first) {
            opened = now;
            first = false;
        }
        for (int cell = 0; cell < kScreenCells; ++cell) {
            require(mayWrite(selection, fieldText, cell) ||
                    (now.cells[2 * cell] == opened.cells[2 * cell] &&
                     now.cells[2 * cell + 1] == opened.cells[2 * cell + 1]));
        }
    });
    Console console{{}, true, display, keyboard, speaker};
    EditorState state{console, original};
    running = &state;
    state.refusedEntries[formFieldIndex(selection)] = Cp437Text(refused);
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        drawFunctionBlock(console.screen, state.shown, state.record, function);
    }
    fieldText = Cp437Text(shownText(state.shown, selection.function, selection.field));
    const InputResult result = correctFieldText(state, selection);
    require(state.record == original);
    // What the line hands on: no entry, or the entry of its text, an emptied line's included.
    require(!result.entry || *result.entry == typedEntry(line.text));

    // The commit of that entry, and nothing else, changes the record.
    commitField(state, selection, result.entry);
    DefinitionsRecord expected = original;
    if (result.entry) {
        commitTypedText(expected, formField(selection.function, selection.field), *result.entry);
    }
    require(state.record == expected);
    return 0;
}
