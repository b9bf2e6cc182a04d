#include "system/atomic_replace.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "file_kinds.h"
#include "system/system_error_text.h"
#include "test_files.h"
#include "test_user.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from position to position and from seed to seed, so that a moved, lost or
// old byte shows.
Bytes someBytes(std::size_t count, std::uint8_t seed) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 151 + i / 256 + seed) & 0xFF);
    }
    return bytes;
}

const Bytes kOld = someBytes(885, 7);
const Bytes kNew = someBytes(600, 99);

bool replace(const fs::path& file, const Bytes& bytes) {
    return replaceFileContents(file, bytes).ok();
}

class AtomicReplaceTest : public TestUserDirectoryTest {
  protected:
    const fs::path file_ = directory_ / "data.bin";
};

TEST_F(AtomicReplaceTest, TheFileHoldsExactlyTheNewBytesAndNothingStaysBeside) {
    const mode_t previousMask = ::umask(022);
    const Result<SaveRoute> created = replaceFileContents(file_, kOld);
    ::umask(previousMask);
    ASSERT_TRUE(created.ok()) << created.reason();
    EXPECT_EQ(*created, SaveRoute::renamed);
    EXPECT_EQ(fileBytes(file_), kOld);
    EXPECT_EQ(modeOf(file_), 0644u) << "a new file has the usual mode";

    for (const Bytes& bytes : {kNew, someBytes(1000, 3), Bytes{}}) {
        ASSERT_TRUE(replace(file_, bytes));
        EXPECT_EQ(fileBytes(file_), bytes) << "shorter and longer alike";
    }
    EXPECT_EQ(entriesOf(directory_), std::set<std::string>{"data.bin"});
}

// Run as root, replacing someone else's file also leaves it theirs; handing the file over
// clears setuid and setgid, so the mode is set after it.
TEST_F(AtomicReplaceTest, KeepsThePermissionsAndTheOwner) {
    for (mode_t mode : {0600u, 0640u, 0664u, 04755u, 02750u, 06755u}) {
        writeFileBytes(file_, kOld);
        ASSERT_EQ(::chown(file_.c_str(), testUser(), testGroup()), 0);
        ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
        ASSERT_TRUE(replace(file_, kNew));
        EXPECT_EQ(modeOf(file_), mode);
        struct stat info {};
        ASSERT_EQ(::stat(file_.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, testUser());
        EXPECT_EQ(info.st_gid, testGroup());
        EXPECT_EQ(fileBytes(file_), kNew);
    }
}

// The link stays a link; the file it leads to gets the bytes, also a new one.
TEST_F(AtomicReplaceTest, SymbolicLinkIsFollowed) {
    struct Case {
        const char* name;
        bool targetExists;
        bool absoluteLink;
    };
    const Case kCases[] = {
        {"relative link to a file", true, false},
        {"absolute link to a file", true, true},
        {"link to a file yet to be made", false, false},
    };
    const fs::path data = directory_ / "data";
    fs::create_directory(data);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path target = data / "real.bin";
        fs::remove(file_);
        fs::remove(target);
        if (c.targetExists) {
            writeFileBytes(target, kOld);
            ::chmod(target.c_str(), 0640);
        }
        fs::create_symlink(c.absoluteLink ? target : fs::path("data/real.bin"), file_);

        ASSERT_TRUE(replace(file_, kNew));
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fileBytes(target), kNew);
        if (c.targetExists) {
            EXPECT_EQ(modeOf(target), 0640u);
        }
        EXPECT_EQ(entriesOf(data), std::set<std::string>{"real.bin"});
    }
}

// The owner's own replace: writing into the new file clears setuid and setgid.
TEST_F(AtomicReplaceTest, OwnersReplaceKeepsSetuidAndSetgid) {
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path file = open / "data.bin";
    for (mode_t mode : {04755u, 02755u, 06750u}) {
        SCOPED_TRACE(mode);
        writeFileBytes(file, kOld);
        ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_TRUE(inChild<bool>(becomeTestUser, [&] { return replace(file, kNew); }));
        EXPECT_EQ(modeOf(file), mode);
    }
}

// A crash or SIGKILL during a replace leaves its temporary file; that is nobody's data, so it
// stays, and later replaces of a process with the same number take other names.
TEST_F(AtomicReplaceTest, StaleTemporaryFilesDoNotStopAReplace) {
    writeFileBytes(file_, kOld);
    const std::string stem = ".data.bin.new-" + std::to_string(::getpid()) + "-";
    std::set<std::string> before = entriesOf(directory_);
    for (int n = 0; n < 100; ++n) {
        writeFileBytes(directory_ / (stem + std::to_string(n)), {static_cast<std::uint8_t>(n)});
        before.insert(stem + std::to_string(n));
    }
    for (int save = 0; save < 3; ++save) {
        ASSERT_TRUE(replace(file_, kNew));
    }
    EXPECT_EQ(fileBytes(file_), kNew);
    EXPECT_EQ(entriesOf(directory_), before);
    EXPECT_EQ(fileBytes(directory_ / (stem + "42")), Bytes{42});
}

// A termination signal at any moment of a replace ends the process only once the temporary
// file is renamed or removed: the file holds the old bytes or the new ones, and nothing else
// stays in the directory.
TEST_F(AtomicReplaceTest, ASignalDuringReplacesLeavesOneWholeContent) {
    ASSERT_TRUE(replace(file_, kOld));
    std::mt19937 random(9);
    constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int run = 0; run < 90; ++run) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            for (int signal : kSignals) {
                ::signal(signal, SIG_DFL);
            }
            ::close(ready[0]);
            ::close(ready[1]);
            for (int save = 0;; ++save) {
                replace(file_, save % 2 == 0 ? kNew : kOld);
            }
        }
        ::close(ready[1]);
        char none = 0;
        ::read(ready[0], &none, 1);  // the child has started when its end closes
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
        const int signal = kSignals[run % 3];
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << run;
        const Bytes content = fileBytes(file_);
        EXPECT_TRUE(content == kOld || content == kNew) << run;
        ASSERT_EQ(entriesOf(directory_), std::set<std::string>{"data.bin"}) << run;
    }
}

// ---- Failing replaces: the old file stays and nothing is left behind -------------

struct ReplaceReport {
    bool saved;
    int error;
};

ReplaceReport replaceReport(const fs::path& file) {
    const Result<SaveRoute> result = replaceFileContents(file, kNew);
    return {result.ok(), result.ok() ? 0 : result.reason()};
}

class FailingReplaceTest : public AtomicReplaceTest {
  protected:
    // Checks that a replace through path failed with error and left directory as it was.
    void expectFailedReplace(const fs::path& path, const fs::path& directory, int error,
                             const std::function<void()>& prepare) {
        const std::set<std::string> before = entriesOf(directory);
        const Bytes oldContent = fileBytes(path);
        const ReplaceReport report =
            inChild<ReplaceReport>(prepare, [&] { return replaceReport(path); });
        EXPECT_FALSE(report.saved);
        EXPECT_EQ(report.error, error);
        EXPECT_EQ(fileBytes(path), oldContent);
        EXPECT_EQ(entriesOf(directory), before);
    }
};

// What the user may not write stays as it was: the file, its mode, the link that leads to it
// and the directories of both.
TEST_F(FailingReplaceTest, WhatTheUserMayNotWrite) {
    struct Case {
        const char* name;
        const char* folder;  // holds the file
        mode_t folderMode;
        mode_t fileMode;
        bool throughLink;  // replaced through a link in a directory that the user may write
        int error;         // the folder is named where it is the folder that refuses
    };
    const Case kCases[] = {
        {"directory the user may not write", "locked", 0555, 0644, false,
         kRefusedFolderNotWritable},
        // The directory allows a rename, yet the file itself is not the user's to write.
        {"file the user may not write", "open", 0755, 0444, false, EACCES},
        // Swapping the link for a plain file would succeed.
        {"link into a directory the user may not write", "behind-link", 0555, 0644, true,
         kRefusedFolderNotWritable},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = ownedDirectory(c.folder, 0755);
        const fs::path file = folder / (c.throughLink ? "real.bin" : "data.bin");
        writeFileBytes(file, kOld);
        ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        fs::path replaced = file;
        if (c.throughLink) {
            fs::create_symlink(file, file_);
            ASSERT_EQ(::chown(directory_.c_str(), testUser(), testGroup()), 0);
            replaced = file_;
        }
        const NodeState node = nodeState(replaced);
        const std::set<std::string> inFolder = entriesOf(folder);

        expectFailedReplace(replaced, replaced.parent_path(), c.error, becomeTestUser);
        EXPECT_EQ(nodeState(replaced), node);
        EXPECT_EQ(modeOf(file), c.fileMode);
        EXPECT_EQ(entriesOf(folder), inFolder);
    }
}

// Past the file-size limit (ulimit -f) the write stops part-way, as on a full disk: the save
// fails with EFBIG and ends nothing, whether the program ignores SIGXFSZ or not.
TEST_F(FailingReplaceTest, FileSizeLimit) {
    struct Case {
        const char* name;
        rlim_t limit;
        void (*disposition)(int);
        bool oldFileExists;
    };
    const Case kCases[] = {
        {"ulimit -f 0", 0, SIG_DFL, true},
        {"a limit below the new bytes", 500, SIG_DFL, true},
        {"SIGXFSZ ignored", 500, SIG_IGN, true},
        {"a file yet to be made", 0, SIG_DFL, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        if (c.oldFileExists) {
            writeFileBytes(file_, kOld);
        }
        expectFailedReplace(file_, directory_, EFBIG, [&c] {
            ::signal(SIGXFSZ, c.disposition);
            const rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_EQ(fs::exists(file_), c.oldFileExists);
    }
}

// Any name the directory holds can be replaced: the temporary name beside it stays within
// the limit on a name, also where its cut falls inside a character.
TEST_F(AtomicReplaceTest, NamesUpToTheLimitAreReplaced) {
    const std::string umlaut = "ä";
    struct Case {
        const char* name;
        std::string fileName;
    };
    const Case kCases[] = {
        {"244 bytes", std::string(244, 'n')},
        {"245 bytes", std::string(245, 'n')},
        {"255 bytes", std::string(255, 'n')},
        {"255 bytes of two-byte characters", "n" +
                                                 [&] {
                                                     std::string text;
                                                     for (int i = 0; i < 127; ++i) {
                                                         text += umlaut;
                                                     }
                                                     return text;
                                                 }()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path file = directory_ / c.fileName;
        writeFileBytes(file, kOld);
        ASSERT_TRUE(replace(file, kNew));
        EXPECT_EQ(fileBytes(file), kNew);
        EXPECT_EQ(entriesOf(directory_), std::set<std::string>{c.fileName});
        fs::remove(file);
    }
}

// Only a regular file is replaced; whatever else stands at the name (or behind a link) stays
// as it is. Replaced as an ordinary user, so that a fault could not reach /dev.
TEST_F(FailingReplaceTest, NothingButARegularFileIsReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        int error;
    };
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path other = open / "other";
    const auto linkTo = [](const fs::path& target,
                           const std::function<void(const fs::path&)>& make) {
        return [target, make](const fs::path& file) {
            make(target);
            fs::create_symlink(target, file);
        };
    };
    const auto directory = [](const fs::path& path) { fs::create_directory(path); };
    const auto nothing = [](const fs::path&) {};
    const Case kCases[] = {
        {"directory", directory, EISDIR},
        {"FIFO", makeFifo, kRefusedFifo},
        {"socket", makeSocket, kRefusedSocket},
        {"link to /dev/null", linkTo("/dev/null", nothing), kRefusedDevice},
        {"link to a directory", linkTo(other, directory), EISDIR},
        {"link to a FIFO", linkTo(other, makeFifo), kRefusedFifo},
    };
    const fs::path file = open / "data.bin";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        fs::remove_all(other);
        c.make(file);
        const std::set<std::string> entries = entriesOf(open);
        const NodeState before = nodeState(file);
        const ReplaceReport report =
            inChild<ReplaceReport>(becomeTestUserUnderAlarm, [&] { return replaceReport(file); });
        EXPECT_FALSE(report.saved);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(nodeState(file), before);
        EXPECT_EQ(entriesOf(open), entries);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FailingReplaceTest, SymbolicLinkLoop) {
    fs::create_symlink("other.bin", file_);
    fs::create_symlink("data.bin", directory_ / "other.bin");
    const std::set<std::string> before = entriesOf(directory_);
    const ReplaceReport report = replaceReport(file_);
    EXPECT_FALSE(report.saved);
    EXPECT_EQ(report.error, ELOOP);
    EXPECT_EQ(entriesOf(directory_), before);
}

}  // namespace
}  // namespace quolivar::testing
