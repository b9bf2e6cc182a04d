/*
 * Undo and redo only move a count over one list of changes and hand out the change; the record
 * itself is never touched here.
 */
#include "editor/undo.h"

namespace quolivar {

void recordChange(UndoHistory& history, const FieldChange& change) {
    // Drops the undone tail: of 5 changes with 3 applied, two go.
    history.changes.resize(history.applied);
    if (history.changes.size() == kMaxUndoneChanges) {
        history.changes.pop_front();
    }
    history.changes.push_back(change);
    history.applied = history.changes.size();
}

std::optional<FieldChange> changeToUndo(UndoHistory& history) {
    if (history.applied == 0) {
        return std::nullopt;
    }
    return history.changes[--history.applied];
}

std::optional<FieldChange> changeToRedo(UndoHistory& history) {
    if (history.applied == history.changes.size()) {
        return std::nullopt;
    }
    return history.changes[history.applied++];
}

}  // namespace quolivar
