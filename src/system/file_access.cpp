#include "system/file_access.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "system/internal/interrupted.h"
#include "system/system_calls.h"

namespace quolivar {

namespace {

// The errno of a library call that failed, or EIO where it left none.
int failureOfCall() {
    return errno != 0 ? errno : EIO;
}

// What a call that asks for a size and then fills it gives, asked again while it grows in
// between (ERANGE).
template <typename Call>
Result<std::vector<char>> grownInto(Call call) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) {
            return Failure{errno};
        }
        std::vector<char> buffer(static_cast<std::size_t>(size));
        const ssize_t got = call(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE) {
            return Failure{errno};
        }
    }
}

Result<> copyAttribute(int oldFd, int newFd, const char* name) {
    Result<std::vector<char>> value = grownInto(
        [&](char* data, std::size_t size) { return ::fgetxattr(oldFd, name, data, size); });
    if (!value) {
        // Removed since the names were listed: nothing to keep.
        return value.reason() == ENODATA ? Result<>() : value.failure();
    }
    if (retryInterrupted([&] {
            return systemCalls.fsetxattr(newFd, name, value->data(), value->size(), 0);
        }) != 0) {
        return Failure{errno};
    }
    return {};
}

// Each attribute through systemCalls, so that a test can make the copy fail.
Result<> copyExtendedAttributes(int oldFd, int newFd) {
    Result<std::vector<char>> names =
        grownInto([&](char* data, std::size_t size) { return ::flistxattr(oldFd, data, size); });
    if (!names) {
        const int error = names.reason();
        return error == ENOTSUP || error == ENOSYS ? Result<>() : names.failure();
    }
    for (std::size_t at = 0; at < names->size();) {
        const char* name = names->data() + at;
        at += std::strlen(name) + 1;
        if (*name == '\0' || attr_copy_check_permissions(name, nullptr) == 0) {
            continue;
        }
        if (Result<> copied = copyAttribute(oldFd, newFd, name); !copied) {
            return copied;
        }
    }
    return {};
}

}  // namespace

Result<> keepOwnerAndGroup(const struct stat& old, int newFd) {
    struct stat fresh {};
    if (::fstat(newFd, &fresh) != 0) {
        return Failure{errno};
    }
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
        ::fchown(newFd, old.st_uid, old.st_gid) != 0) {
        return Failure{errno};
    }
    return {};
}

Result<> copyAccess(int oldFd, const struct stat& old, int newFd,
                    const std::filesystem::path& newName) {
    if (Result<> attributes = copyExtendedAttributes(oldFd, newFd); !attributes) {
        return attributes;
    }
    // The names would only go into messages, and none are asked for (no error context).
    errno = 0;
    if (perm_copy_fd(newName.c_str(), oldFd, newName.c_str(), newFd, nullptr) != 0) {
        return Failure{failureOfCall()};
    }
    // With an ACL the mode's group bits are its mask, which the ACL just set to these bits.
    if (retryInterrupted([&] { return systemCalls.fchmod(newFd, old.st_mode & 07777); }) != 0) {
        return Failure{errno};
    }
    return {};
}

}  // namespace quolivar
