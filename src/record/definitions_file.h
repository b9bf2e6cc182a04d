// Reading and writing the definitions file "mirelvax.def": the one way the record gets into a
// file and out of it, for the editor and the companion alike.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record/definitions_record.h"
#include "system/atomic_replace.h"
#include "system/file_lock.h"
#include "system/result.h"

namespace quolivar {

inline constexpr const char* kDefinitionsFileName = "mirelvax.def";

// What a readable file held at one moment.
struct FileContent {
    // All bytes of a file of up to kSnapshotBytes; of a longer one the first kSnapshotBytes,
    // and its identity and change time (which every write moves) stand for the rest.
    static constexpr std::size_t kSnapshotBytes = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;
};

// What a file was at one moment, so that a later look can tell whether someone changed it.
struct FileSnapshot {
    // Its content, or why it could not be read: ENOENT for a missing file (nor one behind a
    // link), another errno or a refusal for one that exists and is unreadable.
    Result<FileContent> content = Failure{ENOENT};
    // Where the name was a symbolic link: the file it leads to at last, which a save writes.
    std::optional<std::string> linkTarget;

    bool missing() const { return !content && content.reason() == ENOENT; }
};

// How the file is now; a file that cannot be read is unreadable, as loadDefinitions sees it.
FileSnapshot takeSnapshot(const std::filesystem::path& file);

// What a later look shows that an earlier one did not, the link first: that is what a save
// writes to.
enum class FileChange {
    none,
    link,     // the name leads through a link, to another file than before
    content,  // other bytes, or a file where there was none, or the other way round
};
// A file unreadable at either moment counts as changed: nothing tells.
FileChange changeSince(const FileSnapshot& earlier, const FileSnapshot& later);

enum class LoadOutcome {
    loaded,      // the first 885 bytes are the record
    missing,     // no file of that name (nor behind a link): a save creates it
    tooShort,    // fewer than 885 bytes, also none
    unreadable,  // exists but is no regular file, or could not be opened or read
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::missing;
    std::size_t bytesRead = 0;  // of the record, from the file (at most 885)
    FileSnapshot snapshot;      // the file as it was read
    bool recordRead() const { return outcome == LoadOutcome::loaded; }
    // For missing and unreadable: the errno or the refusal.
    ErrorCode failure() const { return snapshot.content.reason(); }
    // The bytes after the record, as far as the snapshot holds them.
    std::span<const std::uint8_t> behind() const;
    // behind() holds every byte after the record.
    bool wholeRead() const;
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

// How long a writer waits for another one's save before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// Taken by every writer of the file before it reads what it changes, and held until the save
// is done: a second writer waits for the first and then reads what the first saved, so that
// neither change is lost (file_lock.h). kRefusedLocked after kLockWait.
Result<FileLock> lockDefinitions(const std::filesystem::path& file);

// Saves the record and, behind it, the bytes given (what a longer file held after its record,
// where they are to stay) through replaceFileContents: the file keeps its owner and access and
// is either the old one or the whole new one, or rewritten in place from a flushed copy.
Result<SaveRoute> saveDefinitions(const std::filesystem::path& file,
                                  const DefinitionsRecord& record,
                                  std::span<const std::uint8_t> behind = {});

}  // namespace quolivar
