#include "definitions/definitions_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace quolivar {

namespace {

// Closes the descriptor on every way out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close (a late write error) can be seen.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Reads until count bytes arrived or the file ended; -1 on a read error.
ssize_t readFully(int fd, std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, data + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Writes all bytes or fails; a short write that makes no progress reports its errno.
bool writeFully(int fd, const std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd, data + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// A term longer than its capacity cannot come from this editor; keep the record
// consistent with what the form shows and what the next save writes.
void limitTermLengths(DefinitionsRecord& record) {
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        setTerm(record, function, term(record, function));
    }
}

LoadResult failedLoad(DefinitionsRecord& record, int error) {
    fillDefaults(record);
    return {false, error};
}

// Up to the kernel's own limit on links in one lookup.
constexpr int kMaxLinkHops = 40;

// The file a save must replace: a symbolic link is followed to its final target,
// also when that target does not exist yet.
std::filesystem::path resolveLinks(std::filesystem::path file, int& error) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code code;
        const auto status = std::filesystem::symlink_status(file, code);
        if (status.type() != std::filesystem::file_type::symlink) {
            return file;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(file, code);
        if (code) {
            error = code.value();
            return {};
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    error = ELOOP;
    return {};
}

// A fresh file beside target, created exclusively so that nothing else is touched.
// Its mode is the usual one for new files; the caller adjusts it.
int createTemporaryFile(const std::filesystem::path& target, std::filesystem::path& name) {
    const std::filesystem::path directory = target.parent_path();
    const std::string stem =
        "." + target.filename().string() + ".new-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory / (stem + "-" + std::to_string(attempt));
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Gives the new file the old one's permissions and, where allowed, its owner.
bool takeOverAttributes(int fd, const struct stat& old) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        return false;
    }
    struct stat fresh {};
    if (::fstat(fd, &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
        // Only root may give a file away; anyone else keeps the file as theirs.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
            return false;
        }
    }
    return true;
}

// Makes the rename itself durable. Its failure cannot undo the replacement, so it
// does not turn a save that happened into a failed one.
void syncDirectory(const std::filesystem::path& target) {
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

SaveResult failedSave(int error) {
    return {false, error};
}

// Writes the record to an already created temporary file and puts it in place.
bool writeAndReplace(FileDescriptor& fd, const std::filesystem::path& temporary,
                     const std::filesystem::path& target, const struct stat* old,
                     const DefinitionsRecord& record) {
    if (old != nullptr && !takeOverAttributes(fd.get(), *old)) {
        return false;
    }
    if (!writeFully(fd.get(), record.bytes.data(), record.bytes.size())) {
        return false;
    }
    if (::fsync(fd.get()) != 0 || fd.close() != 0) {
        return false;
    }
    return ::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

LoadResult loadDefinitions(const std::filesystem::path& file, DefinitionsRecord& record) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        return failedLoad(record, errno);
    }
    const ssize_t got = readFully(fd.get(), record.bytes.data(), record.bytes.size());
    if (got < 0) {
        return failedLoad(record, errno);
    }
    if (static_cast<std::size_t>(got) < record.bytes.size()) {
        return failedLoad(record, 0);
    }
    limitTermLengths(record);
    return {true, 0};
}

SaveResult saveDefinitions(const std::filesystem::path& file, const DefinitionsRecord& record) {
    int error = 0;
    const std::filesystem::path target = resolveLinks(file, error);
    if (error != 0) {
        return failedSave(error);
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return failedSave(errno);
    }
    // A rename would replace even a file the user may not write; refuse that here.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        return failedSave(errno);
    }

    std::filesystem::path temporary;
    FileDescriptor fd(createTemporaryFile(target, temporary));
    if (!fd.valid()) {
        return failedSave(errno);
    }
    if (!writeAndReplace(fd, temporary, target, exists ? &old : nullptr, record)) {
        const int writeError = errno;
        ::unlink(temporary.c_str());
        return failedSave(writeError);
    }
    syncDirectory(target);
    return {true, 0};
}

}  // namespace quolivar
