/*
 * Wraps descriptors and raw reads and writes so that a failure comes back as a Failure, mostly
 * holding errno. Opening, writing, flushing and closing go through systemCalls; reads and status
 * lookups call the system directly. A descriptor from openFile belongs to one FileDescriptor until
 * it is moved, released or closed. openRegularForReading joins openFile with checkRegularKind,
 * while followLinks works on the path alone and opens nothing.
 */
#include "system/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "system/internal/interrupted.h"
#include "system/system_calls.h"
#include "system/system_error_text.h"

namespace quolivar {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its stale
    // number.
    if (this != &other) {
        if (valid()) {
            systemCalls.close(fd_);
        }
        fd_ = other.release();
    }
    return *this;
}

// A failing close goes unseen here, so a writer that must know calls close() first; that leaves -1
// behind and this does nothing.
FileDescriptor::~FileDescriptor() {
    if (valid()) {
        systemCalls.close(fd_);
    }
}

Result<> FileDescriptor::close() {
    // Linux frees the descriptor even when close reports EINTR: a second close could hit a
    // descriptor opened since. What was written is flushed before, so nothing is lost.
    if (systemCalls.close(release()) != 0 && errno != EINTR) {
        return Failure{errno};
    }
    return {};
}

Result<FileDescriptor> openFile(const char* path, int flags, mode_t mode) {
    const int fd = retryInterrupted([&] { return systemCalls.open(path, flags, mode); });
    if (fd < 0) {
        return Failure{errno};
    }
    return FileDescriptor(fd);
}

// A short count is no failure: with a span of 10 bytes and 6 left in the file, the first read
// gives 6, the next 0, and the result is 6. The caller has to compare the count with what it
// expected.
Result<std::size_t> readFully(int fd, std::span<std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got =
            retryInterrupted([&] { return ::read(fd, data.data() + done, data.size() - done); });
        if (got < 0) {
            return Failure{errno};
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// The system may take only a part: of 100 bytes it takes 60, and the next round offers the 40 from
// offset 60. After a failure the bytes already taken stay in the file, and their count is not
// reported.
Result<> writeFully(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = retryInterrupted(
            [&] { return systemCalls.write(fd, data.data() + done, data.size() - done); });
        if (put < 0) {
            return Failure{errno};
        }
        // A write that kept returning 0 would otherwise loop here forever.
        if (put == 0) {
            return Failure{ENOSPC};
        }
        done += static_cast<std::size_t>(put);
    }
    return {};
}

Result<> syncToDisk(int fd) {
    if (retryInterrupted([&] { return systemCalls.fsync(fd); }) != 0) {
        return Failure{errno};
    }
    return {};
}

Result<> checkRegularKind(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return {};
        case S_IFDIR:
            return Failure{EISDIR};
        case S_IFIFO:
            return Failure{kRefusedFifo};
        case S_IFSOCK:
            return Failure{kRefusedSocket};
        case S_IFCHR:
        case S_IFBLK:
            return Failure{kRefusedDevice};
        default:
            return Failure{kRefusedOtherKind};
    }
}

Result<std::filesystem::path> followLinks(std::filesystem::path file) {
    namespace fs = std::filesystem;
    constexpr int kMaxLinkHops = 40;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code code;
        // The error code is not looked at: a path that is missing or cannot be examined has a type
        // other than symlink and is returned as it stands, so the caller's own open meets the
        // reason.
        const auto status = fs::symlink_status(file, code);
        if (status.type() != fs::file_type::symlink) {
            return file;
        }
        const fs::path target = fs::read_symlink(file, code);
        if (code) {
            return Failure{code.value()};
        }
        // A relative target counts from the link's folder, not from the working directory:
        // /a/b/link pointing to ../c becomes /a/b/../c, which the next round examines.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return Failure{ELOOP};
}

Result<FileDescriptor> openRegularForReading(const char* path) {
    // Looking first keeps devices closed: opening one can act (a tape rewinds, a modem dials).
    struct stat info {};
    if (::stat(path, &info) != 0) {
        return Failure{errno};
    }
    if (Result<> kind = checkRegularKind(info.st_mode); !kind) {
        return kind.failure();
    }
    // The name may have been given to a FIFO since: O_NONBLOCK keeps open from waiting for
    // a writer, and the kind is checked again on what was opened.
    Result<FileDescriptor> fd = openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!fd) {
        return fd;
    }
    if (::fstat(fd->get(), &info) != 0) {
        return Failure{errno};
    }
    if (Result<> kind = checkRegularKind(info.st_mode); !kind) {
        return kind.failure();
    }
    // O_NONBLOCK was wanted for the open only. F_SETFL replaces the status flags together, so the
    // present ones are read first and handed back without that one.
    const int flags = ::fcntl(fd->get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd->get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return Failure{errno};
    }
    return fd;
}

}  // namespace quolivar
