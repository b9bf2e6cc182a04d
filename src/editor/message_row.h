// The message row under the form: after a refused entry, a character dropped from a full
// input line or a start without a usable file, one German line says what happened and where,
// counted in the user's own typed text. It stays until the next key is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/message.h"
#include "fields/commit_rules.h"
#include "record/definitions_file.h"

namespace quolivar {

// Where a refused term came from: typed into the field, or already stored (from the file).
enum class TermSource { typed, stored };

// A refused term: the compiler's words for its first error (when the compiler refused it), the
// position in the term, and as much of the term as fits, the character at the error set apart.
// field: the field's name ("f6 Term", see fieldLabel) first, where the selection moved away
// from it; empty: none.
Message termMessage(const Verdict& verdict, const CompileResult& compiled, Cp437View term,
                    TermSource source, Cp437View field = {});
// A refused number: where the typed text stops being one, a decimal comma named as such; out
// of range, the range. field as above.
Message numberMessage(const Verdict& verdict, Cp437View number, Cp437View field = {});
// A refusal, ending with the key that corrects the text where the row has room for it.
Message pointingToF4(Message refusal);
// The whole text of the selected field where the fields after it cut it short.
Message wholeTextMessage(Cp437View shown);
// What F3 took back or Shift+F3 made again: the field and the text of its value now
// ("Rückgängig: f6 A wieder 1.000"); or that there was nothing to.
enum class UndoStep { undo, redo };
Message undoMessage(UndoStep step, Cp437View field, Cp437View value);
Message nothingToUndoMessage(UndoStep step);
// A character dropped because the line open in a field holds no more; from the input line,
// with what F4's line on the field holds.
Message fullLineMessage(std::size_t capacity, std::optional<std::size_t> correctionCapacity);
// Which way the file could not be used, and that the presets are shown; after a load, that a
// longer file keeps only its first record on a save, or with a name that it was loaded, else
// none. file: the file's name, where it is to be told (one given on the command line), as
// much of it as the row holds.
std::optional<Message> startMessage(const LoadResult& load, Cp437View file = {});

void showMessage(EditorState& state, const Message& message);
// The next of the messages waiting for the row, when the row is free.
void showPendingMessage(EditorState& state);
// Cyan blanks again, if a message is shown.
void clearMessage(EditorState& state);
// Waits for a key; a message shown goes once the key is there, a full line's only once the
// line closes.
KeyCode readKeyClearingMessage(EditorState& state);

}  // namespace quolivar
