#include "system/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace quolivar {

namespace {

// open is variadic; the table's entry always passes the mode.
int openWithMode(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

constexpr SystemCalls kReal = {
    openWithMode, ::write, ::fsync, ::close, ::rename, ::fchmod, ::fsetxattr,
};

}  // namespace

constinit SystemCalls systemCalls = kReal;

const SystemCalls& realSystemCalls() {
    return kReal;
}

}  // namespace quolivar
