// Who may do what with a file, carried over to the new file that replaces it: owner, group,
// extended attributes, ACL and mode.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace quolivar {

struct AccessTakeover {
    int error = 0;  // errno of the step that failed, 0 when all was carried over
    bool ownerKept = true;
    bool groupKept = true;
};

// Gives the new file (written already: a write clears setuid and setgid) the access of the old
// one, read through oldFd. Root keeps owner and group; anyone else keeps the file as theirs and
// its group where they are a member of it. Extended attributes and the ACL are copied by
// libattr and libacl, the mode follows; where the group could not be kept, the group that the
// file has now gets no more than everyone else had, so that no one gains access by the save.
// A file system without attributes or ACLs is no failure when the old file has none.
AccessTakeover takeOverAccess(int oldFd, const struct stat& old, int newFd,
                              const std::filesystem::path& newName);

}  // namespace quolivar
