// The system calls through which this program changes files, in one table that holds the real
// calls unless a test puts a failing one in its place: so every branch of a failed write,
// flush, close, rename, mode change or attribute copy can be run.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace quolivar {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsetxattr)(int fd, const char* name, const void* value, std::size_t size, int flags);
};

// The calls in use: read by system/ at each call, also from a signal handler.
extern SystemCalls systemCalls;

// The real ones, for a test to go back to or to call from its own.
const SystemCalls& realSystemCalls();

}  // namespace quolivar
