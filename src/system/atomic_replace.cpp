#include "system/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <string>
#include <system_error>

#include "system/file_access.h"
#include "system/file_io.h"
#include "system/file_names.h"
#include "system/signal_hold.h"
#include "system/system_error_text.h"

namespace quolivar {

namespace {

// ---- The temporary file ------------------------------------------------------------

// The temporary file of the replace in progress, for a handler of a fatal signal to remove.
// The name is written before the file exists and only marked once the file is ours.
struct TemporaryFile {
    std::array<char, PATH_MAX> name{};
    volatile std::sig_atomic_t ours = 0;
};

TemporaryFile temporary;

// Up to the kernel's own limit on links in one lookup.
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;
constexpr std::uint64_t kNumberLimit = 1'000'000'000;  // the numbers have at most 9 digits
constexpr std::size_t kNumberDigits = 9;

// The file a save must replace: a symbolic link is followed to its final target,
// also when that target does not exist yet.
std::filesystem::path resolveLinks(std::filesystem::path file, int& error) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code code;
        const auto status = std::filesystem::symlink_status(file, code);
        if (status.type() != std::filesystem::file_type::symlink) {
            return file;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(file, code);
        if (code) {
            error = code.value();
            return {};
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    error = ELOOP;
    return {};
}

// A number for the next name to try once a name is taken, most likely by a temporary file
// that a killed save left: any other number will do, as long as it is not foreseeable.
std::uint64_t anotherNumber(int attempt) {
    auto mixed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
        0x9E3779B97F4A7C15u * static_cast<std::uint64_t>(attempt);
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
    return (mixed ^ (mixed >> 31)) % kNumberLimit;
}

// ".NAME.new-PID-" before the number: NAME is cut where the whole would pass the directory's
// limit on a name, so that any file the directory holds can be replaced.
std::string temporaryStem(const std::filesystem::path& target) {
    const std::string tail = ".new-" + std::to_string(::getpid()) + "-";
    const std::size_t limit = nameLengthLimit(target.parent_path());
    const std::size_t room = limit - std::min(limit, 1 + tail.size() + kNumberDigits);
    return "." + std::string(cutName(target.filename().native(), room)) + tail;
}

// A fresh file beside target, created exclusively so that nothing else is touched, with the
// mode it is created with until its own is set.
int createTemporaryFile(const std::filesystem::path& target, mode_t mode) {
    const std::filesystem::path stem = target.parent_path() / temporaryStem(target);
    std::uint64_t number = 0;
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const std::string name = stem.native() + std::to_string(number);
        if (name.size() >= temporary.name.size()) {
            errno = ENAMETOOLONG;
            return -1;
        }
        *std::copy(name.begin(), name.end(), temporary.name.begin()) = '\0';
        const int fd = ::open(temporary.name.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            temporary.ours = 1;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
        number = anotherNumber(attempt);
    }
    return -1;
}

void removeTemporaryFile() {
    ::unlink(temporary.name.data());
    temporary.ours = 0;
}

// ---- The replace -------------------------------------------------------------------

// The file being replaced, as it was opened to carry its access over.
struct OldFile {
    int fd = -1;
    struct stat status {};
};

// Makes the rename itself durable. Its failure cannot undo the replacement, so it
// does not turn a save that happened into a failed one.
void syncDirectory(const std::filesystem::path& target) {
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

SaveResult failedSave(int error) {
    return {false, error, {}};
}

// What the user is told about a save that succeeded but could not keep the file's group.
Cp437String noticeOf(const AccessTakeover& takeover) {
    if (takeover.groupKept) {
        return {};
    }
    return Cp437String(takeover.ownerKept ? "Gruppe der Datei nicht behalten"
                                          : "Besitzer und Gruppe nicht behalten");
}

// Writes the bytes to the created temporary file, gives it the old file's access and puts it
// in place; 0 or the errno of the step that failed.
int writeAndReplace(FileDescriptor& fd, const std::filesystem::path& target, const OldFile* old,
                    std::span<const std::uint8_t> bytes, Cp437String& notice) {
    if (!writeFully(fd.get(), bytes.data(), bytes.size())) {
        return errno;
    }
    if (old != nullptr) {
        const AccessTakeover takeover =
            takeOverAccess(old->fd, old->status, fd.get(), temporary.name.data());
        if (takeover.error != 0) {
            return takeover.error;
        }
        notice = noticeOf(takeover);
    }
    if (::fsync(fd.get()) != 0 || fd.close() != 0 ||
        ::rename(temporary.name.data(), target.c_str()) != 0) {
        return errno;
    }
    temporary.ours = 0;
    return 0;
}

// Creates, writes and renames the temporary file as one step that no termination signal
// cuts short: the name is renamed or removed before such a signal acts. A write past the
// file-size limit fails the save instead of ending the program.
SaveResult replaceTarget(const std::filesystem::path& target, const OldFile* old,
                         std::span<const std::uint8_t> bytes) {
    const TerminationSignalHold hold;
    const FileSizeSignalHold sizeHold;
    // The old file's bytes are no one else's to read while they are written: a reader could
    // keep what it opened. A new file is made as new files are.
    constexpr mode_t kWhileWritten = 0600;
    constexpr mode_t kNewFile = 0666;
    FileDescriptor fd(createTemporaryFile(target, old != nullptr ? kWhileWritten : kNewFile));
    if (!fd.valid()) {
        return failedSave(errno);
    }
    SaveResult result{true, 0, {}};
    result.error = writeAndReplace(fd, target, old, bytes, result.notice);
    if (result.error != 0) {
        removeTemporaryFile();
        return failedSave(result.error);
    }
    return result;
}

// Why the file to be replaced cannot be opened to carry its access over: a file that cannot
// be read is not replaced, as its attributes would be lost.
int refusalToOpen(int error) {
    return error == EACCES ? kRefusedUnreadable : error;
}

}  // namespace

SaveResult replaceFileContents(const std::filesystem::path& file,
                               std::span<const std::uint8_t> bytes) {
    int error = 0;
    const std::filesystem::path target = resolveLinks(file, error);
    if (error != 0) {
        return failedSave(error);
    }

    struct stat status {};
    const bool exists = ::lstat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) {
        return failedSave(errno);
    }
    if (exists) {
        // Only a regular file is replaced: a rename would swap a device, a FIFO or a socket
        // for a plain file (and fails on a directory, for a reason that reads worse).
        if (const int refusal = refusalOfKind(status.st_mode); refusal != 0) {
            return failedSave(refusal);
        }
        // A rename would replace even a file the user may not write; refuse that here.
        if (::access(target.c_str(), W_OK) != 0) {
            return failedSave(errno);
        }
    }
    int openError = 0;
    const FileDescriptor oldFd(exists ? openRegularForReading(target.c_str(), openError) : -1);
    OldFile old{oldFd.get(), {}};
    if (exists && (!oldFd.valid() || ::fstat(old.fd, &old.status) != 0)) {
        return failedSave(oldFd.valid() ? errno : refusalToOpen(openError));
    }
    SaveResult result = replaceTarget(target, exists ? &old : nullptr, bytes);
    if (result.saved) {
        syncDirectory(target);
    }
    return result;
}

void removeTemporaryFileFromHandler() {
    if (temporary.ours != 0) {
        removeTemporaryFile();
    }
}

}  // namespace quolivar
