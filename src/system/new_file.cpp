/*
 * Creates a file, fills and flushes it, and records in NewFileProgress how far it got, so that a
 * signal handler can finish or undo the work. The stage runs from none to writing to written and
 * back to none. settleNewFileFromHandler reads it to choose between removing the file and flushing
 * it.
 */
#include "system/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_io.h"
#include "system/internal/interrupted.h"
#include "system/system_calls.h"

namespace quolivar {

namespace {

// The file's mode exactly, then its bytes, then the flush; the first failure's reason.
Result<> fillNewFile(int fd, std::span<const std::uint8_t> bytes, mode_t mode,
                     NewFileProgress& progress) {
    // The umask takes bits away from the mode given to open, but not from fchmod.
    if (retryInterrupted([&] { return systemCalls.fchmod(fd, mode); }) != 0) {
        return Failure{errno};
    }
    if (Result<> written = writeFully(fd, bytes); !written) {
        return written;
    }
    // From here on a handler flushes and keeps the file instead of removing it.
    progress.stage = NewFileProgress::written;
    return syncToDisk(fd);
}

}  // namespace

Result<> writeNewFile(const char* name, std::span<const std::uint8_t> bytes, mode_t mode,
                      NewFileProgress& progress) {
    // O_NOFOLLOW with O_EXCL: not even a dangling link is followed to make a file elsewhere.
    Result<FileDescriptor> fd =
        openFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (!fd) {
        return fd.failure();
    }
    // Name and descriptor come before the stage, since a handler uses them as soon as the stage is
    // not none. The name is not copied and must outlive the write.
    progress.name = name;
    progress.fd = fd->get();
    progress.stage = NewFileProgress::writing;
    Result<> filled = fillNewFile(fd->get(), bytes, mode, progress);
    Result<> closed = fd->close();
    progress.stage = NewFileProgress::none;
    // The first failure is the one reported; a failing close counts only when all before it went
    // well.
    if (filled && !closed) {
        filled = closed;
    }
    if (!filled) {
        ::unlink(name);  // part of the bytes keeps nothing
    }
    return filled;
}

std::optional<Result<>> settleNewFileFromHandler(NewFileProgress& progress) {
    const std::sig_atomic_t stage = progress.stage;
    // Cleared before acting, so that a second call finds nothing to settle.
    progress.stage = NewFileProgress::none;
    switch (stage) {
        case NewFileProgress::writing:
            ::unlink(progress.name);
            return Result<>(Failure{EINTR});
        case NewFileProgress::written:
            if (Result<> synced = syncToDisk(progress.fd); !synced) {
                ::unlink(progress.name);
                return synced;
            }
            return Result<>();
        default:
            return std::nullopt;
    }
}

}  // namespace quolivar
