// The pieces of POSIX file handling that reading and replacing files share: descriptors, full
// reads and writes, and which kinds of file are neither read nor replaced.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "system/result.h"

namespace quolivar {

// Closes the descriptor on every way out of a function.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, so that a failing close (a late write error) can be seen. Async-signal-safe.
    Result<> close();

  private:
    int fd_ = -1;
};

// Opens path (the mode for a file that O_CREAT makes), through systemCalls; a call cut short
// by a signal is made again. Async-signal-safe.
Result<FileDescriptor> openFile(const char* path, int flags, mode_t mode = 0);

// Reads until the span is full or the file ended; how many bytes came.
Result<std::size_t> readFully(int fd, std::span<std::uint8_t> data);

// Writes all bytes or fails; a write that makes no progress reports ENOSPC. Async-signal-safe:
// the emergency save writes with it from a signal handler.
Result<> writeFully(int fd, std::span<const std::uint8_t> data);

// Flushes the file's data to the disk (fsync). Async-signal-safe.
Result<> syncToDisk(int fd);

// Whether a file of this mode is read and replaced: a regular file is; anything else is not,
// with EISDIR or one of the kRefused codes of system_error_text.h as the reason.
Result<> checkRegularKind(mode_t mode);

// The file that path leads to at last: a symbolic link is followed, also to a target that does
// not exist yet; ELOOP past the kernel's own limit of links in one lookup.
Result<std::filesystem::path> followLinks(std::filesystem::path file);

// Opens an existing regular file for reading without ever blocking in open (a FIFO would)
// and without opening anything else; the reason is the errno or the refusal of its kind.
Result<FileDescriptor> openRegularForReading(const char* path);

}  // namespace quolivar
