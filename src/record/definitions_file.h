// Reading and writing the definitions file "mirelvax.def".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "record/definitions_record.h"
#include "system/atomic_replace.h"

namespace quolivar {

inline constexpr const char* kDefinitionsFileName = "mirelvax.def";

// What a file held at one moment, so that a later look can tell whether someone changed it.
struct FileSnapshot {
    enum class State { missing, unreadable, read };
    State state = State::missing;
    // All bytes of a file of up to kSnapshotBytes; of a longer one the first kSnapshotBytes,
    // and its identity and change time (which every write moves) stand for the rest.
    static constexpr std::size_t kSnapshotBytes = 64 * 1024;
    std::vector<std::uint8_t> content;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;
};

// How the file is now; a file that cannot be read is unreadable, as loadDefinitions sees it.
FileSnapshot takeSnapshot(const std::filesystem::path& file);

// True when later shows other bytes than earlier, or a file where there was none or the
// other way round. A file unreadable at either moment counts as changed: nothing tells.
bool changedSince(const FileSnapshot& earlier, const FileSnapshot& later);

enum class LoadOutcome {
    loaded,      // the first 885 bytes are the record
    missing,     // no file of that name (nor behind a link): a save creates it
    tooShort,    // fewer than 885 bytes, also none
    unreadable,  // exists but is no regular file, or could not be opened or read
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::missing;
    int error = 0;              // for missing and unreadable: the errno or a refusal
    std::size_t bytesRead = 0;  // of the record, from the file (at most 885)
    FileSnapshot snapshot;      // the file as it was read
    bool recordRead() const { return outcome == LoadOutcome::loaded; }
};

// Reads the first 885 bytes of the file into the record, each as the file holds it (a
// read-only file is read too); a FIFO, device, socket or directory is not opened for reading
// and counts as unreadable. When no whole record could be read, the bytes delivered stay and
// fillDefaults runs. What a program makes of the record and of the outcome is its own: the
// editor warns audibly and limits the term lengths, the companion shows every byte.
LoadResult loadDefinitions(const std::filesystem::path& file, DefinitionsRecord& record);

// Whether a save may replace the file that the load looked at: not one that exists but could
// not be read, as its content would be lost unseen.
bool mayReplace(const LoadResult& load);

// Replaces the file atomically by the 885 bytes of the record (replaceFileContents): the
// file is either the old one or the whole new record.
SaveResult saveDefinitions(const std::filesystem::path& file, const DefinitionsRecord& record);

}  // namespace quolivar
