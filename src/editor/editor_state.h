// What the driver, the field loop and the input line share for one run.
#pragma once

#include "console/console.h"
#include "record/definitions_record.h"

namespace quolivar {

struct EditorState {
    Console& console;           // screen in memory, keyboard, speaker and the sound switch
    DefinitionsRecord record;   // the one record; field commits change it in place
    bool messageShown = false;  // the message row holds a message, until the next key
};

// The selected field of the form.
struct Selection {
    int function = kFirstUserFunction;  // 6..10, shown as f6(x) to f10(x)
    int field = 1;                      // 1..13, see FieldTable
    friend bool operator==(const Selection&, const Selection&) = default;
};

}  // namespace quolivar
