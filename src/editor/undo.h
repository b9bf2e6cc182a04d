// The commits that changed the record, for F3 to take back one by one, back to the state of
// the start, and for Shift+F3 to make again. Only what a commit stored is kept: the record
// itself is saved and kept on a hang-up as it stands.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "editor/form_layout.h"
#include "fields/field_commit.h"

namespace quolivar {

// The changes kept: a day's commits; the oldest goes first, so that no paste of commits can
// fill the memory.
inline constexpr std::size_t kMaxUndoneChanges = 10000;

// A commit that changed the record: its field of the form, the field's bytes before and after.
struct FieldChange {
    int function = kFirstUserFunction;
    int field = 1;
    FieldBytes before;
    FieldBytes after;
};

struct UndoHistory {
    std::deque<FieldChange> changes;  // oldest first
    std::size_t applied = 0;          // changes[0, applied) are in the record, the rest undone
};

// A new change: what was undone can no longer be made again.
void recordChange(UndoHistory& history, const FieldChange& change);
// The change to take back (F3), or to make again (Shift+F3); none when there is none.
std::optional<FieldChange> changeToUndo(UndoHistory& history);
std::optional<FieldChange> changeToRedo(UndoHistory& history);

}  // namespace quolivar
