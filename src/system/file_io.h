// The pieces of POSIX file handling that reading and replacing files share: descriptors, full
// reads and writes, and which kinds of file are neither read nor replaced.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace quolivar {

// Closes the descriptor on every way out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, so that a failing close (a late write error) can be seen.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Reads until count bytes arrived or the file ended; -1 on a read error.
ssize_t readFully(int fd, std::uint8_t* data, std::size_t count);

// Writes all bytes or fails; a write that makes no progress reports ENOSPC. Async-signal-safe:
// the emergency save writes with it from a signal handler.
bool writeFully(int fd, const std::uint8_t* data, std::size_t count);

// 0 for a regular file; otherwise why a file of this mode is neither read nor replaced:
// EISDIR or one of the kRefused codes of system_error_text.h.
int refusalOfKind(mode_t mode);

// Opens an existing regular file for reading without ever blocking in open (a FIFO would)
// and without opening anything else. On failure -1, and error is the errno or the refusal of
// the file's kind.
int openRegularForReading(const char* path, int& error);

}  // namespace quolivar
