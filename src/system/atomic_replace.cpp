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
#include <vector>

#include "system/file_access.h"
#include "system/file_io.h"
#include "system/file_names.h"
#include "system/internal/interrupted.h"
#include "system/new_file.h"
#include "system/signal_hold.h"
#include "system/system_calls.h"
#include "system/system_error_text.h"

namespace quolivar {

namespace {

namespace fs = std::filesystem;

// ---- The folder ---------------------------------------------------------------------

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Makes the rename or the copy's removal durable. Its failure cannot undo the save, so it does
// not turn a save that happened into a failed one.
void syncDirectory(const fs::path& target) {
    if (Result<FileDescriptor> fd =
            openFile(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        (void)syncToDisk(fd->get());
    }
}

// A folder that takes no new file is named as the folder: the file may well be writable.
int creationFailure(int error, const fs::path& target) {
    if (error == EACCES && ::access(folderOf(target).c_str(), W_OK | X_OK) != 0) {
        return kRefusedFolderNotWritable;
    }
    return error;
}

// ---- The temporary file of the rename route ------------------------------------------

// The temporary file of the replace in progress, for a handler of a fatal signal to remove.
// The name is written before the file exists and only marked once the file is ours.
struct TemporaryFile {
    std::array<char, PATH_MAX> name{};
    volatile std::sig_atomic_t ours = 0;
};

TemporaryFile temporary;

constexpr int kNameAttempts = 100;
constexpr std::uint64_t kNumberLimit = 1'000'000'000;  // the numbers have at most 9 digits
constexpr std::size_t kNumberDigits = 9;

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
std::string temporaryStem(const fs::path& target) {
    const std::string tail = ".new-" + std::to_string(::getpid()) + "-";
    const std::size_t limit = nameLengthLimit(target.parent_path());
    const std::size_t room = limit - std::min(limit, 1 + tail.size() + kNumberDigits);
    return "." + std::string(cutName(target.filename().native(), room)) + tail;
}

// A fresh file beside target, created exclusively so that nothing else is touched, with the
// mode it is created with until its own is set.
Result<FileDescriptor> createTemporaryFile(const fs::path& target, mode_t mode) {
    const fs::path stem = target.parent_path() / temporaryStem(target);
    std::uint64_t number = 0;
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const std::string name = stem.native() + std::to_string(number);
        if (name.size() >= temporary.name.size()) {
            return Failure{ENAMETOOLONG};
        }
        *std::copy(name.begin(), name.end(), temporary.name.begin()) = '\0';
        Result<FileDescriptor> fd =
            openFile(temporary.name.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd) {
            temporary.ours = 1;
            return fd;
        }
        if (fd.reason() != EEXIST) {
            return Failure{creationFailure(fd.reason(), target)};
        }
        number = anotherNumber(attempt);
    }
    return Failure{EEXIST};
}

void removeTemporaryFile() {
    ::unlink(temporary.name.data());
    temporary.ours = 0;
}

// ---- The copy of the old bytes of the in-place route ---------------------------------

// How far a save in place is, for a handler of a fatal signal.
struct InPlaceSave {
    enum Stage : std::sig_atomic_t {
        none,
        fileWhole,   // the copy exists; the file holds its old bytes or all the new ones
        fileInFlux,  // the file is being rewritten: the copy holds what it held
    };
    std::array<char, PATH_MAX> copyName{};
    NewFileProgress copy;
    volatile std::sig_atomic_t stage = none;
};

InPlaceSave inPlace;

// ---- The old file --------------------------------------------------------------------

// The file being saved over, as it was opened to carry its access over.
struct OldFile {
    FileDescriptor fd;
    struct stat status {};
};

// Why the file to be replaced cannot be opened to carry its access over: a file that cannot
// be read is not replaced, as its attributes would be lost.
int refusalToOpen(int error) {
    return error == EACCES ? kRefusedUnreadable : error;
}

Result<OldFile> openOldFile(const fs::path& target) {
    Result<FileDescriptor> fd = openRegularForReading(target.c_str());
    if (!fd) {
        return Failure{refusalToOpen(fd.reason())};
    }
    OldFile old{std::move(*fd), {}};
    if (::fstat(old.fd.get(), &old.status) != 0) {
        return Failure{errno};
    }
    return old;
}

// All the bytes of the old file, which the save in place keeps in memory and in its copy:
// EFBIG for a file far beyond any definitions file, whose save goes no further.
Result<std::vector<std::uint8_t>> oldBytesOf(const OldFile& old) {
    constexpr std::size_t kChunk = 64 * 1024;
    constexpr std::size_t kLargest = 16 * 1024 * 1024;
    std::vector<std::uint8_t> bytes;
    if (::lseek(old.fd.get(), 0, SEEK_SET) != 0) {
        return Failure{errno};
    }
    for (;;) {
        const std::size_t had = bytes.size();
        if (had > kLargest) {
            return Failure{EFBIG};
        }
        bytes.resize(had + kChunk);
        Result<std::size_t> got = readFully(old.fd.get(), std::span(bytes).subspan(had));
        if (!got) {
            return got.failure();
        }
        bytes.resize(had + *got);
        if (*got < kChunk) {
            return bytes;
        }
    }
}

// ---- The rename route ----------------------------------------------------------------

// What keeps the new file from having all the old one had: then the file is saved in place.
bool cannotKeep(int error) {
    return error == EPERM || error == EACCES || error == EINVAL;
}

// How the rename route ended where it did not fail: done, or the file is to be saved in place,
// as the new file cannot have the old one's owner, group or attributes, or the folder does not
// let the saver replace the name (its sticky bit).
enum class RenameOutcome { renamed, toSaveInPlace };

// Fills the created temporary file, gives it the old file's access and puts it in place.
Result<RenameOutcome> fillAndRename(FileDescriptor& fd, const fs::path& target, const OldFile* old,
                                    std::span<const std::uint8_t> bytes) {
    if (old != nullptr) {
        if (Result<> owner = keepOwnerAndGroup(old->status, fd.get()); !owner) {
            return cannotKeep(owner.reason()) ? Result<RenameOutcome>(RenameOutcome::toSaveInPlace)
                                              : owner.failure();
        }
    }
    if (Result<> written = writeFully(fd.get(), bytes); !written) {
        return written.failure();
    }
    if (old != nullptr) {
        if (Result<> access =
                copyAccess(old->fd.get(), old->status, fd.get(), temporary.name.data());
            !access) {
            return cannotKeep(access.reason()) ? Result<RenameOutcome>(RenameOutcome::toSaveInPlace)
                                               : access.failure();
        }
    }
    if (Result<> synced = syncToDisk(fd.get()); !synced) {
        return synced.failure();
    }
    if (Result<> closed = fd.close(); !closed) {
        return closed.failure();
    }
    if (retryInterrupted(
            [&] { return systemCalls.rename(temporary.name.data(), target.c_str()); }) != 0) {
        if (old != nullptr && (errno == EPERM || errno == EACCES)) {
            return RenameOutcome::toSaveInPlace;
        }
        return Failure{errno};
    }
    temporary.ours = 0;
    return RenameOutcome::renamed;
}

// The old file's bytes go, a new file takes its name; where it cannot, nothing is left of
// the attempt.
Result<RenameOutcome> replaceByRename(const fs::path& target, const OldFile* old,
                                      std::span<const std::uint8_t> bytes) {
    // The old file's bytes are no one else's to read while they are written: a reader could
    // keep what it opened. A new file is made as new files are.
    constexpr mode_t kWhileWritten = 0600;
    constexpr mode_t kNewFile = 0666;
    Result<FileDescriptor> fd =
        createTemporaryFile(target, old != nullptr ? kWhileWritten : kNewFile);
    if (!fd) {
        return fd.failure();
    }
    Result<RenameOutcome> outcome = fillAndRename(*fd, target, old, bytes);
    if (!outcome || *outcome != RenameOutcome::renamed) {
        removeTemporaryFile();
    }
    return outcome;
}

// ---- The in-place route --------------------------------------------------------------

// Writes bytes over the file's whole content, through a descriptor of the same file that the
// save looked at, and flushes it.
Result<> rewriteFile(const fs::path& target, const OldFile& old,
                     std::span<const std::uint8_t> bytes) {
    // Never O_CREAT: in a sticky folder that would be refused for someone else's file.
    Result<FileDescriptor> fd =
        openFile(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (!fd) {
        return fd.failure();
    }
    struct stat now {};
    if (::fstat(fd->get(), &now) != 0) {
        return Failure{errno};
    }
    if (now.st_dev != old.status.st_dev || now.st_ino != old.status.st_ino) {
        return Failure{kRefusedReplacedMeanwhile};
    }
    inPlace.stage = InPlaceSave::fileInFlux;
    if (Result<> written = writeFully(fd->get(), bytes); !written) {
        return written;
    }
    if (::ftruncate(fd->get(), static_cast<off_t>(bytes.size())) != 0) {
        return Failure{errno};
    }
    if (Result<> synced = syncToDisk(fd->get()); !synced) {
        return synced;
    }
    return fd->close();
}

// Why no route could save, where the file could not be written in place for want of a right
// and a sticky folder bars the rename to anyone but the owner of the file or the folder (and
// root): the folder's sticky bit is what stood in the way.
int inPlaceFailure(int error, const fs::path& target, const OldFile& old) {
    if (error != EACCES && error != EPERM) {
        return error;
    }
    struct stat folder {};
    const uid_t user = ::geteuid();
    const bool barred = ::stat(folderOf(target).c_str(), &folder) == 0 &&
                        (folder.st_mode & S_ISVTX) != 0 && user != 0 && user != old.status.st_uid &&
                        user != folder.st_uid;
    return barred ? kRefusedStickyFolder : error;
}

Result<> saveInPlace(const fs::path& target, const OldFile& old,
                     std::span<const std::uint8_t> bytes) {
    Result<std::vector<std::uint8_t>> oldBytes = oldBytesOf(old);
    if (!oldBytes) {
        return oldBytes.failure();
    }
    const std::string copyName = oldBytesName(target);
    if (copyName.size() >= inPlace.copyName.size()) {
        return Failure{ENAMETOOLONG};
    }
    *std::copy(copyName.begin(), copyName.end(), inPlace.copyName.begin()) = '\0';
    if (Result<> copied = writeNewFile(inPlace.copyName.data(), *oldBytes, 0600, inPlace.copy);
        !copied) {
        // One that an earlier save left is in the way: it holds what that save kept.
        return Failure{copied.reason() == EEXIST ? kRefusedOldBytesKept
                                                 : creationFailure(copied.reason(), target)};
    }
    inPlace.stage = InPlaceSave::fileWhole;
    Result<> rewritten = rewriteFile(target, old, bytes);
    // A rewrite that failed part-way gets the old bytes back; where even that fails, the copy
    // stays and holds them, to be named at the next start.
    if (!rewritten && inPlace.stage == InPlaceSave::fileInFlux &&
        !rewriteFile(target, old, *oldBytes)) {
        inPlace.stage = InPlaceSave::none;
        return rewritten;
    }
    inPlace.stage = InPlaceSave::none;
    ::unlink(inPlace.copyName.data());
    syncDirectory(target);
    return rewritten;
}

// ---- The save ------------------------------------------------------------------------

// With the termination signals held, so that the temporary file is renamed or removed, and a
// file rewritten in place is whole again, before such a signal acts. A write past the
// file-size limit fails the save instead of ending the program.
Result<SaveRoute> saveOverOldFile(const fs::path& target, const OldFile& old,
                                  std::span<const std::uint8_t> bytes) {
    const TerminationSignalHold hold;
    const FileSizeSignalHold sizeHold;
    const Result<RenameOutcome> outcome = replaceByRename(target, &old, bytes);
    if (!outcome) {
        return outcome.failure();
    }
    if (*outcome == RenameOutcome::renamed) {
        return SaveRoute::renamed;
    }
    if (Result<> saved = saveInPlace(target, old, bytes); !saved) {
        return Failure{inPlaceFailure(saved.reason(), target, old)};
    }
    return SaveRoute::inPlace;
}

Result<SaveRoute> createFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
    const TerminationSignalHold hold;
    const FileSizeSignalHold sizeHold;
    const Result<RenameOutcome> outcome = replaceByRename(target, nullptr, bytes);
    if (!outcome) {
        return outcome.failure();
    }
    return SaveRoute::renamed;
}

}  // namespace

Result<SaveRoute> replaceFileContents(const fs::path& file, std::span<const std::uint8_t> bytes) {
    const Result<fs::path> target = followLinks(file);
    if (!target) {
        return target.failure();
    }
    struct stat status {};
    if (::lstat(target->c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return Failure{errno};
        }
        Result<SaveRoute> created = createFile(*target, bytes);
        if (created) {
            syncDirectory(*target);
        }
        return created;
    }
    // Only a regular file is replaced: a rename would swap a device, a FIFO or a socket for a
    // plain file (and fails on a directory, for a reason that reads worse).
    if (Result<> kind = checkRegularKind(status.st_mode); !kind) {
        return kind.failure();
    }
    // A rename would replace even a file the user may not write; refuse that here.
    if (::access(target->c_str(), W_OK) != 0) {
        return Failure{errno};
    }
    const Result<OldFile> old = openOldFile(*target);
    if (!old) {
        return old.failure();
    }
    Result<SaveRoute> saved = saveOverOldFile(*target, *old, bytes);
    if (saved && *saved == SaveRoute::renamed) {
        syncDirectory(*target);
    }
    return saved;
}

SaveRoute expectedSaveRoute(const struct stat& status) {
    const uid_t user = ::geteuid();
    if (user == 0) {
        return SaveRoute::renamed;
    }
    if (user != status.st_uid) {
        return SaveRoute::inPlace;
    }
    if (status.st_gid == ::getegid()) {
        return SaveRoute::renamed;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    return std::find(groups.begin(), groups.end(), status.st_gid) != groups.end()
               ? SaveRoute::renamed
               : SaveRoute::inPlace;
}

void settleSaveFromHandler() {
    if (temporary.ours != 0) {
        removeTemporaryFile();
    }
    // The copy of the old bytes is needed only while the file is in flux: one cut short while
    // it was written, or the file whole, and it goes.
    const bool copyCutShort = settleNewFileFromHandler(inPlace.copy).has_value();
    if (copyCutShort || inPlace.stage == InPlaceSave::fileWhole) {
        ::unlink(inPlace.copyName.data());
    }
    inPlace.stage = InPlaceSave::none;
}

}  // namespace quolivar
