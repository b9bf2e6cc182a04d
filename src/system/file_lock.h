// The lock that writers of one file take before they read it, so that two at once never lose
// a change: the second waits until the first has saved, then reads what the first wrote.
#pragma once

#include <chrono>
#include <filesystem>

#include "system/file_io.h"
#include "system/result.h"

namespace quolivar {

// An advisory lock (flock) on the file that a path names, held while the object lives: on the
// file itself, or on its folder while there is no file, since a writer that creates it must
// not race another. Only writers that lock see it; a reader needs none, as a save never shows
// a part.
class FileLock {
  public:
    explicit FileLock(FileDescriptor locked) : locked_(std::move(locked)) {}

  private:
    FileDescriptor locked_;  // closing it releases the lock
};

// Waits for the lock up to wait; kRefusedLocked when another writer still holds it then.
// After the lock is taken the path is looked at again: a save by rename gives the name to a
// new file, whose lock is taken in turn. A path that names no regular file, or one that
// cannot be opened, gets a lock that holds nothing, as the save refuses it all the same; so
// does a file system without locks.
Result<FileLock> lockForChange(const std::filesystem::path& file, std::chrono::milliseconds wait);

}  // namespace quolivar
