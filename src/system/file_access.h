// Who may do what with a file, carried over to the new file that replaces it: owner, group,
// extended attributes, ACL and mode.
#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "system/result.h"

namespace quolivar {

// Gives the new file the old one's owner and group: root may; anyone else only keeps the
// file as theirs, in a group they are a member of. EPERM (or EINVAL, an id the saver's user
// namespace cannot name) where the new file cannot have them.
Result<> keepOwnerAndGroup(const struct stat& old, int newFd);

// Copies the old file's extended attributes (less the ones that stand for permissions, and
// those that /etc/xattr.conf says are never copied) and its ACL, read through oldFd, then
// sets its mode; after the write, which clears setuid and setgid. A file system without
// attributes or ACLs is no failure when the old file has none. EPERM or EACCES where an
// attribute is not the saver's to set (one of the security namespace).
Result<> copyAccess(int oldFd, const struct stat& old, int newFd,
                    const std::filesystem::path& newName);

}  // namespace quolivar
