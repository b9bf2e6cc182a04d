// The editor's main body: load, then screen cycles of form and save question, then the
// shutdown. The console has started; the integrity check has passed.
#pragma once

#include <filesystem>
#include <functional>

#include "console/console.h"
#include "record/definitions_record.h"

namespace quolivar {

// Told where the record is while the form runs, e.g. to keep unsaved edits when a signal ends
// the program: begin gets the record the form changes and the record as it was loaded, both
// valid until end, which comes once the save question has been answered for good.
struct RecordWatch {
    std::function<void(const DefinitionsRecord& live, const DefinitionsRecord& loaded)> begin;
    std::function<void()> end;
};

// Whether the user named the file on the command line: the start's notices then name it too, so
// that two windows on two files are told apart from the start.
enum class FileGiven { no, yes };

// Returns the exit status (0 after the save question was answered with J or Esc).
int runEditor(Console& console, const std::filesystem::path& file, const RecordWatch& watch = {},
              FileGiven given = FileGiven::no);

}  // namespace quolivar
