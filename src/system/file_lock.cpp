/*
 * Takes an exclusive flock on what a path names right now, and goes round again until lock and
 * path agree. Each round opens a candidate, tries the lock without blocking, and on success looks
 * at the path once more. Trying and sleeping in turn, instead of blocking in flock, is what lets
 * the wait end at a deadline. Where no lock can be had at all, the result is still a success, with
 * an empty FileLock.
 */
#include "system/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>

#include "system/internal/interrupted.h"
#include "system/system_error_text.h"

namespace quolivar {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollInterval{5};

enum class Taken { yes, busy, unsupported };

// Only EWOULDBLOCK means that somebody else holds the lock; another error counts as unsupported,
// so that the caller does not wait for something that cannot come.
Taken tryLock(int fd) {
    if (retryInterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) {
        return Taken::yes;
    }
    return errno == EWOULDBLOCK ? Taken::busy : Taken::unsupported;
}

void waitAMoment() {
    // The interval goes wholly into the nanoseconds field (5 ms are 5,000,000), which must stay
    // below one second. A signal that ends the sleep early only brings the next try forward.
    const timespec interval{0, std::chrono::nanoseconds(kPollInterval).count()};
    ::nanosleep(&interval, nullptr);
}

// Inode numbers are unique only within one device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What is to be locked now: the file, or its folder where there is none.
struct Candidate {
    FileDescriptor fd;
    bool isFolder = false;
};

Result<Candidate> openCandidate(const fs::path& file) {
    Result<FileDescriptor> opened = openRegularForReading(file.c_str());
    if (opened) {
        return Candidate{std::move(*opened), false};
    }
    // Only a missing file leads to the folder's lock. A dangling link counts as missing too, and
    // then the folder of the link itself is taken.
    if (opened.reason() != ENOENT) {
        return opened.failure();
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    Result<FileDescriptor> directory = openFile(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!directory) {
        return directory.failure();
    }
    return Candidate{std::move(*directory), true};
}

// Whether the lock just taken still stands for what the path names.
bool stillTheOne(const Candidate& candidate, const fs::path& file) {
    struct stat now {};
    const bool exists = ::stat(file.c_str(), &now) == 0;
    if (candidate.isFolder) {
        // A folder's lock counts only while the file is still missing; once another writer has
        // created it, the file itself must be locked. errno is still the one that stat left.
        return !exists && errno == ENOENT;
    }
    struct stat locked {};
    return exists && ::fstat(candidate.fd.get(), &locked) == 0 && sameFile(now, locked);
}

}  // namespace

Result<FileLock> lockForChange(const fs::path& file, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        // Opened afresh in each round, since the name may have moved on; the old descriptor closes
        // at the round's end, and a lock on an outdated file goes with it.
        Result<Candidate> candidate = openCandidate(file);
        if (!candidate) {
            return FileLock(FileDescriptor());
        }
        switch (tryLock(candidate->fd.get())) {
            case Taken::unsupported:
                return FileLock(FileDescriptor());
            case Taken::yes:
                if (stillTheOne(*candidate, file)) {
                    return FileLock(std::move(candidate->fd));
                }
                continue;  // the name went to another file meanwhile: lock that one
            case Taken::busy:
                break;
        }
        // Tested after the try, so a wait of 0 still makes one attempt.
        if (Clock::now() >= deadline) {
            return Failure{kRefusedLocked};
        }
        waitAMoment();
    }
}

}  // namespace quolivar
