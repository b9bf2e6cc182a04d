// What the driver, the field loop and the input line share for one run.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "console/console.h"
#include "editor/message.h"
#include "record/definitions_record.h"

namespace quolivar {

struct EditorState {
    Console& console;           // screen in memory, keyboard, speaker and the sound switch
    DefinitionsRecord record;   // the one record; field commits change it in place
    bool messageShown = false;  // the message row holds a message, until the next key
    // Messages for the row once it is free, one a key: what the start found, say.
    std::deque<Message> pendingMessages{};

    using Clock = std::chrono::steady_clock;
    // When a full line last dropped a character; none once a key of another kind came.
    std::optional<Clock::time_point> lastDrop = std::nullopt;
    Clock::time_point (*now)() = [] { return Clock::now(); };  // another clock in tests
};

// The selected field of the form.
struct Selection {
    int function = kFirstUserFunction;  // 6..10, shown as f6(x) to f10(x)
    int field = 1;                      // 1..13, see FieldTable
    friend bool operator==(const Selection&, const Selection&) = default;
};

}  // namespace quolivar
