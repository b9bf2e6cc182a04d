#include "system/file_io.h"

#include <fcntl.h>

#include <cerrno>

#include "system/system_error_text.h"

namespace quolivar {

ssize_t readFully(int fd, std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, data + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool writeFully(int fd, const std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd, data + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

int refusalOfKind(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return 0;
        case S_IFDIR:
            return EISDIR;
        case S_IFIFO:
            return kRefusedFifo;
        case S_IFSOCK:
            return kRefusedSocket;
        case S_IFCHR:
        case S_IFBLK:
            return kRefusedDevice;
        default:
            return kRefusedOtherKind;
    }
}

int openRegularForReading(const char* path, int& error) {
    // Looking first keeps devices closed: opening one can act (a tape rewinds, a modem dials).
    struct stat info {};
    if (::stat(path, &info) != 0) {
        error = errno;
        return -1;
    }
    error = refusalOfKind(info.st_mode);
    if (error != 0) {
        return -1;
    }
    // The name may have been given to a FIFO since: O_NONBLOCK keeps open from waiting for
    // a writer, and the kind is checked again on what was opened.
    FileDescriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
        error = errno;
        return -1;
    }
    error = refusalOfKind(info.st_mode);
    if (error != 0) {
        return -1;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
        return -1;
    }
    return fd.release();
}

}  // namespace quolivar
