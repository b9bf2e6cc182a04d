#include "system/file_access.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

namespace quolivar {

namespace {

// The errno of a library call that failed, or EIO where it left none.
int failureOfCall() {
    return errno != 0 ? errno : EIO;
}

// Root gives the file to the old owner and group; anyone else may only choose among their own
// groups, and keeps the file as theirs.
AccessTakeover keepOwnerAndGroup(const struct stat& old, int newFd) {
    AccessTakeover takeover;
    struct stat fresh {};
    if (::fstat(newFd, &fresh) != 0) {
        takeover.error = errno;
        return takeover;
    }
    if ((fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid) ||
        ::fchown(newFd, old.st_uid, old.st_gid) == 0) {
        return takeover;
    }
    if (errno != EPERM) {
        takeover.error = errno;
        return takeover;
    }
    takeover.ownerKept = fresh.st_uid == old.st_uid;
    if (fresh.st_gid == old.st_gid || ::fchown(newFd, static_cast<uid_t>(-1), old.st_gid) == 0) {
        return takeover;
    }
    if (errno != EPERM) {
        takeover.error = errno;
    }
    takeover.groupKept = false;
    return takeover;
}

// Extended attributes (less the ones that stand for permissions, and those that
// /etc/xattr.conf says are never copied), then the ACL, or the mode where there is none.
int copyAttributesAndAcl(int oldFd, int newFd, const char* name) {
    // The names would only go into messages, and none are asked for (no error context).
    errno = 0;
    if (attr_copy_fd(name, oldFd, name, newFd, attr_copy_check_permissions, nullptr) != 0) {
        return failureOfCall();
    }
    errno = 0;
    if (perm_copy_fd(name, oldFd, name, newFd, nullptr) != 0) {
        return failureOfCall();
    }
    return 0;
}

// The mode as it was, with the setuid and setgid bits that the new owner and group would turn
// into a right of someone else.
mode_t modeToKeep(const struct stat& old, const AccessTakeover& takeover) {
    mode_t mode = old.st_mode & 07777;
    if (!takeover.ownerKept) {
        mode &= ~S_ISUID;
    }
    if (!takeover.groupKept) {
        mode &= ~S_ISGID;
    }
    return mode;
}

using AclHandle = std::unique_ptr<std::remove_pointer_t<acl_t>, decltype(&acl_free)>;

acl_permset_t permissionsOf(acl_t acl, acl_tag_t wanted) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (acl_get_tag_type(entry, &tag) == 0 && tag == wanted &&
            acl_get_permset(entry, &permissions) == 0) {
            return permissions;
        }
    }
    return nullptr;
}

// The group that the file has now gets at most what everyone else has: in the ACL's entry of
// the owning group, or in the mode's group bits where the file system keeps no ACL.
int narrowGroupToOthers(int newFd) {
    const AclHandle acl(acl_get_fd(newFd), acl_free);
    if (!acl) {
        struct stat now {};
        if ((errno != ENOTSUP && errno != ENOSYS) || ::fstat(newFd, &now) != 0) {
            return failureOfCall();
        }
        const mode_t others = now.st_mode & S_IRWXO;
        const mode_t mode = (now.st_mode & 07777 & ~S_IRWXG) | (now.st_mode & (others << 3));
        return ::fchmod(newFd, mode) == 0 ? 0 : errno;
    }
    acl_permset_t group = permissionsOf(acl.get(), ACL_GROUP_OBJ);
    acl_permset_t others = permissionsOf(acl.get(), ACL_OTHER);
    if (group == nullptr || others == nullptr) {
        return EINVAL;
    }
    for (const acl_perm_t permission : std::array{ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if (acl_get_perm(others, permission) != 1) {
            acl_delete_perm(group, permission);
        }
    }
    return acl_set_fd(newFd, acl.get()) == 0 ? 0 : errno;
}

}  // namespace

AccessTakeover takeOverAccess(int oldFd, const struct stat& old, int newFd,
                              const std::filesystem::path& newName) {
    // A change of owner clears setuid and setgid: the mode comes after it.
    AccessTakeover takeover = keepOwnerAndGroup(old, newFd);
    if (takeover.error == 0) {
        takeover.error = copyAttributesAndAcl(oldFd, newFd, newName.c_str());
    }
    // With an ACL the mode's group bits are its mask, which the ACL just set to these bits.
    if (takeover.error == 0 && ::fchmod(newFd, modeToKeep(old, takeover)) != 0) {
        takeover.error = errno;
    }
    if (takeover.error == 0 && !takeover.groupKept) {
        takeover.error = narrowGroupToOthers(newFd);
    }
    return takeover;
}

}  // namespace quolivar
