// System calls that fail as a disk or the kernel makes them fail, put into system/'s table of
// calls for as long as an object lives: a chosen call on a chosen file, once or every time.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "system/system_calls.h"

namespace quolivar::testing {

enum class Call { open, write, fsync, close, rename, fchmod, fsetxattr };

struct InjectedFault {
    Call call;
    int error;
    // Only calls about a file whose path ends so (a rename: its new name); empty: any file
    // opened for writing. A file opened for reading, or a directory, is never made to fail.
    std::string onPath;
    int times = 1;  // -1: every time
};

class FailingCalls {
  public:
    explicit FailingCalls(std::vector<InjectedFault> faults) {
        state() = {std::move(faults), {}};
        systemCalls = {open, write, fsync, close, rename, fchmod, fsetxattr};
    }
    ~FailingCalls() {
        systemCalls = realSystemCalls();
        state() = {};
    }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

  private:
    struct State {
        std::vector<InjectedFault> faults;
        std::map<int, std::string> written;  // descriptors opened for writing, and their paths
    };
    static State& state() {
        static State current;
        return current;
    }

    // Whether the call fails now; then errno is set.
    static bool fails(Call call, const std::string& path) {
        for (InjectedFault& fault : state().faults) {
            if (fault.call == call && fault.times != 0 && path.ends_with(fault.onPath)) {
                if (fault.times > 0) {
                    --fault.times;
                }
                errno = fault.error;
                return true;
            }
        }
        return false;
    }
    static bool failsOn(Call call, int fd) {
        const auto found = state().written.find(fd);
        return found != state().written.end() && fails(call, found->second);
    }

    static int open(const char* path, int flags, mode_t mode) {
        const bool writing = (flags & O_ACCMODE) != O_RDONLY;
        if (writing && fails(Call::open, path)) {
            return -1;
        }
        const int fd = realSystemCalls().open(path, flags, mode);
        if (writing && fd >= 0) {
            state().written[fd] = path;
        }
        return fd;
    }
    static ssize_t write(int fd, const void* data, std::size_t count) {
        return failsOn(Call::write, fd) ? -1 : realSystemCalls().write(fd, data, count);
    }
    static int fsync(int fd) { return failsOn(Call::fsync, fd) ? -1 : realSystemCalls().fsync(fd); }
    // A close that fails has closed the descriptor all the same, as Linux does.
    static int close(int fd) {
        const bool failing = failsOn(Call::close, fd);
        const int saved = errno;
        state().written.erase(fd);
        const int result = realSystemCalls().close(fd);
        if (failing) {
            errno = saved;
            return -1;
        }
        return result;
    }
    static int rename(const char* from, const char* to) {
        return fails(Call::rename, to) ? -1 : realSystemCalls().rename(from, to);
    }
    static int fchmod(int fd, mode_t mode) {
        return failsOn(Call::fchmod, fd) ? -1 : realSystemCalls().fchmod(fd, mode);
    }
    static int fsetxattr(int fd, const char* name, const void* value, std::size_t size, int flags) {
        return failsOn(Call::fsetxattr, fd)
                   ? -1
                   : realSystemCalls().fsetxattr(fd, name, value, size, flags);
    }
};

}  // namespace quolivar::testing
