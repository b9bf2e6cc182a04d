/*
 * Loads, compares and saves the definitions file. loadDefinitions takes a snapshot and fills the
 * record from its bytes instead of reading again, so the record, the outcome and behind() all come
 * from the same read. changeSince compares two such snapshots, and saveDefinitions writes the
 * record and the bytes behind it in one replacement.
 */
#include "record/definitions_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "system/file_io.h"

namespace quolivar {

namespace {

// ---- Reading -----------------------------------------------------------------------

// The file's bytes up to the snapshot's limit, in one read for a file of the usual size.
Result<FileContent> readContent(const std::filesystem::path& file) {
    Result<FileDescriptor> fd = openRegularForReading(file.c_str());
    if (!fd) {
        return fd.failure();
    }
    struct stat info {};
    if (::fstat(fd->get(), &info) != 0) {
        return Failure{errno};
    }
    FileContent content;
    std::vector<std::uint8_t>& bytes = content.bytes;
    // One byte more than the file is said to hold shows whether it grew; a size that lies
    // (0 for files the kernel makes up) only costs more reads.
    const auto announced = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // At least 886 bytes below the limit: a file of exactly 885 leaves one byte unfilled, so the
    // first read already shows its end.
    bytes.resize(std::min(std::max(announced, kRecordSize) + 1, FileContent::kSnapshotBytes));
    std::size_t got = 0;
    for (;;) {
        const Result<std::size_t> now = readFully(fd->get(), std::span(bytes).subspan(got));
        if (!now) {
            return now.failure();
        }
        got += *now;
        // A buffer left unfilled counts as the end of the file. A full one below the limit may
        // hide more, so it grows, say from 886 to 1772, and the next read goes on at got.
        if (got < bytes.size() || bytes.size() == FileContent::kSnapshotBytes) {
            break;
        }
        bytes.resize(std::min(2 * bytes.size(), FileContent::kSnapshotBytes));
    }
    bytes.resize(got);
    // Below the limit the count of bytes read is the size, whatever fstat said. At the limit the
    // announced size covers the part not read, but is never taken as less than got.
    content.size = got < FileContent::kSnapshotBytes ? got : std::max(announced, got);
    content.device = info.st_dev;
    content.inode = info.st_ino;
    content.changeSeconds = info.st_ctim.tv_sec;
    content.changeNanoseconds = info.st_ctim.tv_nsec;
    return content;
}

// The file a save through the name would write, where the name is a symbolic link.
std::optional<std::string> linkTargetOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return std::nullopt;
    }
    const Result<std::filesystem::path> target = followLinks(file);
    // A loop leads nowhere; it still is a link.
    return target ? target->native() : file.native();
}

LoadOutcome outcomeOf(const FileSnapshot& snapshot, std::size_t bytesRead) {
    if (!snapshot.content) {
        return snapshot.missing() ? LoadOutcome::missing : LoadOutcome::unreadable;
    }
    return bytesRead < kRecordSize ? LoadOutcome::tooShort : LoadOutcome::loaded;
}

bool sameContent(const FileContent& earlier, const FileContent& later) {
    if (earlier.size != later.size || earlier.bytes != later.bytes) {
        return false;
    }
    // Below the limit equal bytes settle it, so a file rewritten with the same bytes counts as
    // unchanged. From 65536 bytes on, identity and change time must agree too.
    return earlier.bytes.size() < FileContent::kSnapshotBytes ||
           (earlier.device == later.device && earlier.inode == later.inode &&
            earlier.changeSeconds == later.changeSeconds &&
            earlier.changeNanoseconds == later.changeNanoseconds);
}

}  // namespace

FileSnapshot takeSnapshot(const std::filesystem::path& file) {
    return {readContent(file), linkTargetOf(file)};
}

FileChange changeSince(const FileSnapshot& earlier, const FileSnapshot& later) {
    // A link that became a plain file is not reported here; the contents decide below.
    if (later.linkTarget && later.linkTarget != earlier.linkTarget) {
        return FileChange::link;
    }
    if (!earlier.content || !later.content) {
        return earlier.missing() && later.missing() ? FileChange::none : FileChange::content;
    }
    return sameContent(*earlier.content, *later.content) ? FileChange::none : FileChange::content;
}

std::span<const std::uint8_t> LoadResult::behind() const {
    if (outcome != LoadOutcome::loaded) {
        return {};
    }
    // The loaded outcome guarantees the 885 bytes that subspan needs. The span points into this
    // result's snapshot and must not outlive it.
    return std::span(snapshot.content->bytes).subspan(kRecordSize);
}

bool LoadResult::wholeRead() const {
    // False for a loaded file of 70000 bytes, say: 65536 are held, and behind() lacks the last
    // 4464.
    return outcome != LoadOutcome::loaded ||
           snapshot.content->size == snapshot.content->bytes.size();
}

LoadResult loadDefinitions(const std::filesystem::path& file, DefinitionsRecord& record) {
    LoadResult load{LoadOutcome::missing, 0, takeSnapshot(file)};
    if (load.snapshot.content) {
        const std::vector<std::uint8_t>& bytes = load.snapshot.content->bytes;
        load.bytesRead = std::min(bytes.size(), kRecordSize);
        std::copy_n(bytes.begin(), load.bytesRead, record.bytes.begin());
    }
    load.outcome = outcomeOf(load.snapshot, load.bytesRead);
    if (load.outcome != LoadOutcome::loaded) {
        fillDefaults(record);
    }
    return load;
}

bool mayReplace(const LoadResult& load) {
    return load.outcome != LoadOutcome::unreadable;
}

Result<FileLock> lockDefinitions(const std::filesystem::path& file) {
    return lockForChange(file, kLockWait);
}

Result<SaveRoute> saveDefinitions(const std::filesystem::path& file,
                                  const DefinitionsRecord& record,
                                  std::span<const std::uint8_t> behind) {
    if (behind.empty()) {
        return replaceFileContents(file, record.bytes);
    }
    // Both parts go into one buffer, so that a single replacement carries them together.
    std::vector<std::uint8_t> bytes(record.bytes.begin(), record.bytes.end());
    bytes.insert(bytes.end(), behind.begin(), behind.end());
    return replaceFileContents(file, bytes);
}

}  // namespace quolivar
