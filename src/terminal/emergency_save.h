// Unsaved edits on a hang-up or a termination (SIGHUP, SIGTERM), as terminal editors keep
// them: the record goes to FILE.save, or FILE.save.1 to FILE.save.99 when that is taken, a
// new file of mode 0600 (system's writeNewFile, with the names of SaveNames); FILE itself is
// never touched. Nothing is written when the record is as it was loaded, and never on Ctrl-C.
// What is here wires that to the signal handlers and words its outcome.
#pragma once

#include <filesystem>

#include "record/definitions_record.h"

namespace quolivar {

// From now on the signal handlers compare live with loaded and keep live when they differ.
// Both must stay valid until disarmEmergencySave; the names and messages are prepared here,
// since a handler may not allocate.
void armEmergencySave(const std::filesystem::path& file, const DefinitionsRecord& live,
                      const DefinitionsRecord& loaded);
void disarmEmergencySave();

// For the SIGHUP and SIGTERM handler, async-signal-safe. First the edits are kept, if there
// are any, before anything is written to a terminal that may no longer take it; then, once
// the terminal is restored, standard error tells where they went or why they could not be kept.
void keepEditsFromHandler();
void reportKeptEditsFromHandler();

// For the handler of a signal that ends the program otherwise (a crash, an abort), also when
// it cuts into a save, async-signal-safe: a save in progress is settled (settleSaveFromHandler),
// and an emergency save in progress is finished when its record is written (or removed when
// not), so that reportKeptEditsFromHandler can say where the edits are.
void settleSavesFromHandler();

}  // namespace quolivar
