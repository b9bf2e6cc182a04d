// What the parts of the editor share for one run: the console, the record, the message row and
// what F4 needs of each field.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>

#include "console/console.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/message.h"
#include "editor/start_notices.h"
#include "editor/undo.h"
#include "fields/field.h"
#include "record/definitions_file.h"
#include "record/definitions_record.h"
#include "text/cp437.h"

namespace quolivar {

// The selected field of the form.
struct Selection {
    int function = kFirstUserFunction;  // 6..10, shown as f6(x) to f10(x)
    int field = 1;                      // 1..13, see FieldTable
    friend bool operator==(const Selection&, const Selection&) = default;
};

struct EditorState {
    Console& console;          // screen in memory, keyboard, speaker and the sound switch
    DefinitionsRecord record;  // the one record; field commits change it in place
    FieldTexts shown{};        // what each field of the form shows
    // The file being edited, as given, and a hang-up's copy newer than it: F1 names them.
    std::filesystem::path file = kDefinitionsFileName;
    std::optional<LeftOverCopy> leftOverSave = std::nullopt;
    bool messageShown = false;  // the message row holds a message, until the next key
    bool fullLineTold = false;  // it tells that the open line is full, until the line closes
    // The field whose refusal it tells, until the next key: F4 then goes back to it.
    std::optional<Selection> toldRefusal = std::nullopt;
    // Messages for the row once it is free, one a key: what the start found, say.
    std::deque<Message> pendingMessages{};
    // Of each field of the form (see formFieldIndex), the text of its last refused entry until
    // an entry there is stored, for F4 to correct; empty: none.
    std::array<Cp437Text, kFormFields> refusedEntries{};
    UndoHistory history{};  // the commits that changed the record, for F3 and Shift+F3

    using Clock = std::chrono::steady_clock;
    // When a key was last refused (a character a full line dropped, a step beyond the reals
    // in F2); none once a key of another kind came.
    std::optional<Clock::time_point> lastDrop = std::nullopt;
    Clock::time_point (*now)() = [] { return Clock::now(); };  // another clock in tests
};

// Keys that come closer together than this belong to one run of typing or a paste.
inline constexpr auto kDropRunPause = std::chrono::milliseconds(500);

// The bell for a refused key, for the first of a run of them only, so that a paste or a key
// held down rings once. A run goes on while refused keys keep coming; a pause or a key of
// another kind (endRefusedRun) ends it.
inline void ringForRefusedKey(EditorState& state) {
    const EditorState::Clock::time_point now = state.now();
    if (!state.lastDrop || now - *state.lastDrop >= kDropRunPause) {
        consoleWrite(state.console.screen, "\a"_cp437);
    }
    state.lastDrop = now;
}

inline void endRefusedRun(EditorState& state) {
    state.lastDrop.reset();
}

inline std::size_t formFieldIndex(const Selection& selection) {
    return formFieldIndex(selection.function, selection.field);
}

}  // namespace quolivar
