// Replacing a file's whole contents at once: a reader sees either the old file or all of
// the new one, never a part.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "text/cp437.h"

namespace quolivar {

struct SaveResult {
    bool saved = false;
    int error = 0;  // errno of the failure, or a refusal of system_error_text.h
    // A saved file that could not keep all of its access (its group): what to tell the user,
    // who is not the file's owner any more, or none. At most 34 characters, as the editor's
    // report of a save is wide.
    Cp437String notice;
};

// Writes the bytes to a new file beside the target, flushes it to disk and renames it over the
// target. Follows a symbolic link to its final target; writes only into a regular file or
// creates a missing one; carries the old file's access over (file_access.h) and fails where
// that cannot be done; leaves a file the user may not write or read alone, and leaves nothing
// stray behind. The termination signals are held from the temporary file's creation until it
// is renamed or removed; past the file-size limit the save fails with EFBIG.
SaveResult replaceFileContents(const std::filesystem::path& file,
                               std::span<const std::uint8_t> bytes);

// For a handler of a signal that ends the program (a crash, an abort), async-signal-safe:
// removes the temporary file of a replace in progress, whose content is no one's.
void removeTemporaryFileFromHandler();

}  // namespace quolivar
