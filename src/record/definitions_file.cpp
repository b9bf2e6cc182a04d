/*
 * Reads the definitions file into a bounded snapshot and takes the record from that same reading.
 * The snapshot goes back with the load result, so that a caller can take another one later and let
 * changedSince compare the two. Saving makes neither this comparison nor the mayReplace check
 * itself; both are left to the caller.
 */
#include "record/definitions_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "system/file_io.h"

namespace quolivar {

namespace {

// ---- Reading -----------------------------------------------------------------------

struct Reading {
    FileSnapshot snapshot;
    int error = 0;  // why the file is missing or unreadable
};

Reading notRead(FileSnapshot::State state, int error) {
    Reading reading;
    reading.snapshot.state = state;
    reading.error = error;
    return reading;
}

// The file's bytes up to the snapshot's limit, in one read for a file of the usual size.
Reading readFile(const std::filesystem::path& file) {
    int error = 0;
    FileDescriptor fd(openRegularForReading(file.c_str(), error));
    if (!fd.valid()) {
        return notRead(
            error == ENOENT ? FileSnapshot::State::missing : FileSnapshot::State::unreadable,
            error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        // errno is copied into the result before fd is destroyed, since closing may change it.
        return notRead(FileSnapshot::State::unreadable, errno);
    }
    Reading reading;
    FileSnapshot& snapshot = reading.snapshot;
    std::vector<std::uint8_t>& content = snapshot.content;
    // One byte more than the file is said to hold shows whether it grew; a size that lies
    // (0 for files the kernel makes up) only costs more reads.
    const auto announced = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // A file of 885 bytes gets a buffer of 886: the read returns 885, the buffer is not full, and
    // the loop ends after one round.
    content.resize(std::min(std::max(announced, kRecordSize) + 1, FileSnapshot::kSnapshotBytes));
    std::size_t got = 0;
    for (;;) {
        const ssize_t now = readFully(fd.get(), content.data() + got, content.size() - got);
        if (now < 0) {
            return notRead(FileSnapshot::State::unreadable, errno);
        }
        got += static_cast<std::size_t>(now);
        // A buffer not filled means the end of the file; at the snapshot limit the loop stops
        // without looking further.
        if (got < content.size() || content.size() == FileSnapshot::kSnapshotBytes) {
            break;
        }
        content.resize(std::min(2 * content.size(), FileSnapshot::kSnapshotBytes));
    }
    content.resize(got);
    snapshot.state = FileSnapshot::State::read;
    // A buffer full at the limit may not be the whole file: an announced 100000 stays the size
    // beside 65536 bytes read, while an announced 0 gives way to 65536.
    snapshot.size = got < FileSnapshot::kSnapshotBytes ? got : std::max(announced, got);
    snapshot.device = info.st_dev;
    snapshot.inode = info.st_ino;
    snapshot.changeSeconds = info.st_ctim.tv_sec;
    snapshot.changeNanoseconds = info.st_ctim.tv_nsec;
    return reading;
}

LoadOutcome outcomeOf(FileSnapshot::State state, std::size_t bytesRead) {
    switch (state) {
        case FileSnapshot::State::missing:
            return LoadOutcome::missing;
        case FileSnapshot::State::unreadable:
            return LoadOutcome::unreadable;
        case FileSnapshot::State::read:
            break;
    }
    return bytesRead < kRecordSize ? LoadOutcome::tooShort : LoadOutcome::loaded;
}

}  // namespace

FileSnapshot takeSnapshot(const std::filesystem::path& file) {
    return readFile(file).snapshot;
}

bool changedSince(const FileSnapshot& earlier, const FileSnapshot& later) {
    using State = FileSnapshot::State;
    if (earlier.state != State::read || later.state != State::read) {
        return earlier.state != State::missing || later.state != State::missing;
    }
    if (earlier.size != later.size || earlier.content != later.content) {
        return true;
    }
    // Below the limit equal bytes settle it, so a file replaced by an identical copy is unchanged;
    // with 65536 bytes held, the inode and change time must match too.
    return earlier.content.size() == FileSnapshot::kSnapshotBytes &&
           (earlier.device != later.device || earlier.inode != later.inode ||
            earlier.changeSeconds != later.changeSeconds ||
            earlier.changeNanoseconds != later.changeNanoseconds);
}

LoadResult loadDefinitions(const std::filesystem::path& file, DefinitionsRecord& record) {
    Reading reading = readFile(file);
    const std::vector<std::uint8_t>& content = reading.snapshot.content;
    const std::size_t bytesRead = std::min(content.size(), kRecordSize);
    std::copy_n(content.begin(), bytesRead, record.bytes.begin());
    const LoadOutcome outcome = outcomeOf(reading.snapshot.state, bytesRead);
    if (outcome != LoadOutcome::loaded) {
        // The defaults go over the copied bytes, so the copy has to come first; what neither of
        // them writes keeps the value the caller's record had.
        fillDefaults(record);
    }
    // content refers into the snapshot that is moved out here, so it must not be used afterwards.
    return {outcome, reading.error, bytesRead, std::move(reading.snapshot)};
}

bool mayReplace(const LoadResult& load) {
    return load.outcome != LoadOutcome::unreadable;
}

SaveResult saveDefinitions(const std::filesystem::path& file, const DefinitionsRecord& record) {
    return replaceFileContents(file, record.bytes);
}

}  // namespace quolivar
