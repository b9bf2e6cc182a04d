#include "system/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>

#include "system/file_io.h"
#include "system/file_names.h"
#include "system/signal_hold.h"

namespace quolivar {

namespace {

// Up to the kernel's own limit on links in one lookup.
constexpr int kMaxLinkHops = 40;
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

// A fresh file beside target, created exclusively so that nothing else is touched.
// Its mode is the usual one for new files; the caller adjusts it.
int createTemporaryFile(const std::filesystem::path& target, std::filesystem::path& name) {
    constexpr int kAttempts = 100;
    const std::string stem = temporaryStem(target);
    std::uint64_t number = 0;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        name = target.parent_path() / (stem + std::to_string(number));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
        number = anotherNumber(attempt);
    }
    return -1;
}

// Gives the new file the old one's owner (where allowed) and permissions. After the data,
// because a write, and a change of owner, clear the setuid and setgid bits.
bool takeOverAttributes(int fd, const struct stat& old) {
    struct stat fresh {};
    if (::fstat(fd, &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
        // Only root may give a file away; anyone else keeps the file as theirs.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
            return false;
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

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
    return {false, error};
}

// Writes the bytes to an already created temporary file and puts it in place.
bool writeAndReplace(FileDescriptor& fd, const std::filesystem::path& temporary,
                     const std::filesystem::path& target, const struct stat* old,
                     std::span<const std::uint8_t> bytes) {
    if (!writeFully(fd.get(), bytes.data(), bytes.size())) {
        return false;
    }
    if (old != nullptr && !takeOverAttributes(fd.get(), *old)) {
        return false;
    }
    if (::fsync(fd.get()) != 0 || fd.close() != 0) {
        return false;
    }
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

// Creates, writes and renames the temporary file as one step that no termination signal
// cuts short: the name is renamed or removed before such a signal acts. A write past the
// file-size limit fails the save instead of ending the program.
SaveResult replaceTarget(const std::filesystem::path& target, const struct stat* old,
                         std::span<const std::uint8_t> bytes) {
    const TerminationSignalHold hold;
    const FileSizeSignalHold sizeHold;
    std::filesystem::path temporary;
    FileDescriptor fd(createTemporaryFile(target, temporary));
    if (!fd.valid()) {
        return failedSave(errno);
    }
    if (!writeAndReplace(fd, temporary, target, old, bytes)) {
        const int writeError = errno;
        ::unlink(temporary.c_str());
        return failedSave(writeError);
    }
    return {true, 0};
}

}  // namespace

SaveResult replaceFileContents(const std::filesystem::path& file,
                               std::span<const std::uint8_t> bytes) {
    int error = 0;
    const std::filesystem::path target = resolveLinks(file, error);
    if (error != 0) {
        return failedSave(error);
    }

    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return failedSave(errno);
    }
    if (exists) {
        // Only a regular file is replaced: a rename would swap a device, a FIFO or a socket
        // for a plain file (and fails on a directory, for a reason that reads worse).
        if (const int refusal = refusalOfKind(old.st_mode); refusal != 0) {
            return failedSave(refusal);
        }
        // A rename would replace even a file the user may not write; refuse that here.
        if (::access(target.c_str(), W_OK) != 0) {
            return failedSave(errno);
        }
    }
    const SaveResult result = replaceTarget(target, exists ? &old : nullptr, bytes);
    if (result.saved) {
        syncDirectory(target);
    }
    return result;
}

}  // namespace quolivar
