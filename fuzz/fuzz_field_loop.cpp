// Any key stream into the form, on any record, in screen cycles as the driver runs them: nothing
// crashes; the record changes only in the form's fields; the rows of the fields show what a
// block drawing of the fields' texts shows, however little each commit drew again; and F3 takes
// every change back to the record of the start, byte for byte, and Shift+F3 makes them again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/field_loop.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/palette.h"
#include "fuzz_console.h"

namespace {

using namespace quolivar;
using namespace quolivar::fuzzing;

// The bytes of the record that a field of the form holds: the terms' areas, and of f6 to f10
// the defaults and the steps of A to D and the four axis settings.
bool ofAFormField(std::size_t offset) {
    constexpr std::size_t kTerms = 5 * (1 + kTermCapacity);
    if (offset < kTerms) {
        return true;
    }
    for (const std::size_t group : {std::size_t{205}, std::size_t{505}}) {
        if (offset >= group + 5 * 30 && offset < group + 10 * 30) {  // f6 to f10, 30 bytes each
            return (offset - group) % 30 < 4 * 6;                    // slots 1 to 4
        }
    }
    return offset >= 805 + 5 * 8;  // the axis settings of f6 to f10
}

// The rows of the fields, cell for cell, as the form draws them from the fields' texts on a
// cleared row: the fields at rest, then each text in the table's order up to the row's end.
void requireFieldRowsAsDrawn(const EditorState& state) {
    const TextScreen& screen = state.console.screen;
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        for (int rowOffset : {0, 1}) {
            const int row = fieldRow(function, rowOffset == 0 ? 1 : 8);
            std::array<std::uint8_t, 2 * kScreenColumns> expected{};
            const TextAttribute cleared = cellAttribute(screen, cellIndex(1, std::uint8_t(row)));
            for (int column = 0; column < kScreenColumns; ++column) {
                expected[2 * column] = ' ';
                expected[2 * column + 1] = cleared;
            }
            const TextAttribute rest = attributeOf(kFieldColours);
            for (const FieldEntry& entry : FieldTable) {
                for (int cell = 0; entry.rowOffset == rowOffset && cell < entry.width; ++cell) {
                    expected[2 * (entry.column - 1 + cell) + 1] = rest;
                }
            }
            for (int field = 1; field <= kFieldCount; ++field) {
                const FieldEntry& entry = fieldEntry(field);
                const Cp437View text = shownText(state.shown, function, field);
                for (std::size_t i = 0; entry.rowOffset == rowOffset && i < text.size() &&
                                        entry.column + int(i) <= kScreenColumns;
                     ++i) {
                    const std::size_t column = entry.column - 1 + i;
                    expected[2 * column] = static_cast<std::uint8_t>(text[i]);
                    expected[2 * column + 1] = rest;
                }
            }
            require(std::memcmp(expected.data(), &screen.cells[2 * cellIndex(1, std::uint8_t(row))],
                                expected.size()) == 0);
        }
    }
}

// One screen cycle's form, as the driver draws it, until Esc.
void runForm(EditorState& state) {
    TextScreen& screen = state.console.screen;
    setTextBackground(screen, kFormBackground);
    clearScreen(screen);
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        drawFunctionBlock(screen, state.shown, state.record, function);
    }
    editFields(state);
    requireFieldRowsAsDrawn(state);
}

}  // namespace

// The record's 885 bytes, then the keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kRecordSize) {
        return 0;
    }
    DefinitionsRecord original;
    std::memcpy(original.bytes.data(), data, kRecordSize);
    const std::string_view keys(reinterpret_cast<const char*>(data) + kRecordSize,
                                size - kRecordSize);

    QuietDisplay display;
    SilentSpeaker speaker;
    FuzzKeyboard keyboard;
    Console console{{}, true, display, keyboard, speaker};
    EditorState state{console, original};
    keyboard.give(keys);
    do {
        runForm(state);
    } while (!keyboard.done());
    const DefinitionsRecord edited = state.record;
    for (std::size_t offset = 0; offset < kRecordSize; ++offset) {
        require(ofAFormField(offset) || edited.bytes[offset] == original.bytes[offset]);
    }

    // Every change taken back, then made again: one F3 or Shift+F3 for each.
    const std::size_t changes = state.history.applied;
    const std::string undoAll(changes, static_cast<char>(kKeyF3));
    keyboard.give(undoAll);
    runForm(state);
    require(state.record == original);
    const std::string redoAll(changes, static_cast<char>(kKeyShiftF3));
    keyboard.give(redoAll);
    runForm(state);
    require(state.record == edited);
    return 0;
}
