// Reading and writing the definitions file "mirelvax.def".
#pragma once

#include <filesystem>

#include "definitions/definitions_record.h"

namespace quolivar {

inline constexpr const char* kDefinitionsFileName = "mirelvax.def";

struct LoadResult {
    bool recordRead = false;  // false: missing, short or unreadable; defaults were filled in
    int error = 0;            // errno of the failure, 0 for a short file or success
};

// Reads the first 885 bytes of the file into the record (a read-only file is read too).
// When no whole record could be read, the bytes delivered stay and fillDefaults runs;
// the caller gives the audible warning.
LoadResult loadDefinitions(const std::filesystem::path& file, DefinitionsRecord& record);

struct SaveResult {
    bool saved = false;
    int error = 0;  // errno of the failure
};

// Replaces the file atomically by the 885 bytes of the record: the file is either the
// old one or the whole new record. Keeps the old file's permissions, follows a symbolic
// link, leaves a file the user may not write alone, and leaves nothing stray behind.
SaveResult saveDefinitions(const std::filesystem::path& file, const DefinitionsRecord& record);

}  // namespace quolivar
