#include "record/definitions_file.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "system/system_error_text.h"
#include "test_files.h"

namespace quolivar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Root ignores permission bits, so permission cases run as this user in a child.
constexpr uid_t kUnprivilegedId = 65534;
bool runningAsRoot() {
    return ::geteuid() == 0;
}
uid_t testUser() {
    return runningAsRoot() ? kUnprivilegedId : ::getuid();
}
gid_t testGroup() {
    return runningAsRoot() ? kUnprivilegedId : ::getgid();
}

// Bytes that differ from position to position, so a moved or lost byte shows.
Bytes distinctiveBytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 151 + i / 256 + 7) & 0xFF);
    }
    // Term lengths a file from this editor can hold (0 to 40), all different.
    const std::uint8_t lengths[] = {40, 0, 1, 39, 23};
    for (std::size_t t = 0; t < 5 && 41 * t < count; ++t) {
        bytes[41 * t] = lengths[t];
    }
    return bytes;
}

DefinitionsRecord recordOf(const Bytes& bytes) {
    DefinitionsRecord record;
    std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), record.bytes.begin());
    return record;
}

std::set<std::string> entriesOf(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

mode_t modeOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// Runs body in a forked child (after prepare, e.g. dropping privileges) and hands
// its plain-data result back through a pipe.
template <typename Report>
Report inChild(const std::function<void()>& prepare, const std::function<Report()>& body) {
    static_assert(std::is_trivially_copyable_v<Report>);
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        prepare();
        const Report report = body();
        const bool sent = ::write(channel[1], &report, sizeof report) == sizeof report;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Report report{};
    const bool received = ::read(channel[0], &report, sizeof report) == sizeof report;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not report";
    return report;
}

void becomeTestUser() {
    if (runningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(testGroup()) != 0 || ::setuid(testUser()) != 0)) {
        ::_exit(2);
    }
}

// An open that blocks (a FIFO) ends the child instead of hanging the test.
void becomeTestUserUnderAlarm() {
    becomeTestUser();
    ::alarm(10);
}

class DefinitionsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The unprivileged user must reach the files inside.
        fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    }
    // Lets the owner remove what a case locked.
    void TearDown() override {
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory_)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }

    // A directory inside the fixture that belongs to the test user.
    fs::path ownedDirectory(const std::string& name, mode_t mode) {
        const fs::path path = directory_ / name;
        fs::create_directory(path);
        EXPECT_EQ(::chown(path.c_str(), testUser(), testGroup()), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    TemporaryDirectory temporary_{"definitions"};
    const fs::path directory_ = temporary_.path();
    const fs::path file_ = directory_ / kDefinitionsFileName;
};

// ---- Making files of every kind -------------------------------------------------

// A Unix socket's node, left behind as a server's socket is.
void makeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    std::copy(path.native().begin(), path.native().end(), address.sun_path);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

void makeFifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
}

// What stands at a name, without following a link: kind and, for a link, where it leads.
struct NodeState {
    fs::file_type type;
    fs::path linkTarget;
    fs::file_type targetType;
    friend bool operator==(const NodeState&, const NodeState&) = default;
};

NodeState nodeState(const fs::path& path) {
    std::error_code ignored;
    NodeState state{fs::symlink_status(path, ignored).type(), {}, fs::file_type::none};
    if (state.type == fs::file_type::symlink) {
        state.linkTarget = fs::read_symlink(path, ignored);
        state.targetType = fs::status(path, ignored).type();
    }
    return state;
}

// ---- Loading ---------------------------------------------------------------------

// What the load of each kind of file tells, as an ordinary user (root reads anything).
TEST_F(DefinitionsFileTest, EachKindOfFileHasItsLoadOutcome) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        LoadOutcome outcome;
        int error;
        std::size_t bytesRead;
    };
    const auto regular = [](std::size_t size, mode_t mode) {
        return [size, mode](const fs::path& file) {
            writeFileBytes(file, distinctiveBytes(size));
            ::chmod(file.c_str(), mode);
        };
    };
    const auto linkTo = [](const fs::path& target) {
        return [target](const fs::path& file) { fs::create_symlink(target, file); };
    };
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path other = open / "other.def";
    const Case kCases[] = {
        {"missing", [](const fs::path&) {}, LoadOutcome::missing, ENOENT, 0},
        {"dangling link", linkTo("nowhere.def"), LoadOutcome::missing, ENOENT, 0},
        {"empty", regular(0, 0644), LoadOutcome::tooShort, 0, 0},
        {"500 bytes", regular(500, 0644), LoadOutcome::tooShort, 0, 500},
        {"one byte short", regular(kRecordSize - 1, 0644), LoadOutcome::tooShort, 0, 884},
        {"a record", regular(kRecordSize, 0644), LoadOutcome::loaded, 0, kRecordSize},
        {"1000 bytes", regular(1000, 0644), LoadOutcome::loaded, 0, kRecordSize},
        {"read-only", regular(kRecordSize, 0444), LoadOutcome::loaded, 0, kRecordSize},
        {"write-only", regular(kRecordSize, 0200), LoadOutcome::unreadable, EACCES, 0},
        {"no permissions", regular(kRecordSize, 0000), LoadOutcome::unreadable, EACCES, 0},
        {"directory", [](const fs::path& file) { fs::create_directory(file); },
         LoadOutcome::unreadable, EISDIR, 0},
        {"FIFO", makeFifo, LoadOutcome::unreadable, kRefusedFifo, 0},
        {"socket", makeSocket, LoadOutcome::unreadable, kRefusedSocket, 0},
        {"link to /dev/null", linkTo("/dev/null"), LoadOutcome::unreadable, kRefusedDevice, 0},
        {"link to a FIFO",
         [&](const fs::path& file) {
             makeFifo(other);
             fs::create_symlink(other, file);
         },
         LoadOutcome::unreadable, kRefusedFifo, 0},
        {"link to a record",
         [&](const fs::path& file) {
             writeFileBytes(other, distinctiveBytes(kRecordSize));
             fs::create_symlink(other, file);
         },
         LoadOutcome::loaded, 0, kRecordSize},
    };
    struct LoadReport {
        LoadOutcome outcome;
        int error;
        std::size_t bytesRead;
        bool mayReplace;
        bool snapshotIsFresh;
        bool recordAsExpected;
    };
    const fs::path file = open / kDefinitionsFileName;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        fs::remove(other);
        c.make(file);
        const NodeState before = nodeState(file);
        const LoadReport report = inChild<LoadReport>(becomeTestUserUnderAlarm, [&] {
            DefinitionsRecord record;
            const LoadResult result = loadDefinitions(file, record);
            // What was read stays where the presets do not write.
            DefinitionsRecord expected =
                recordOf(distinctiveBytes(c.outcome == LoadOutcome::unreadable ? 0 : c.bytesRead));
            if (c.outcome != LoadOutcome::loaded) {
                fillDefaults(expected);
            }
            return LoadReport{result.outcome,
                              result.error,
                              result.bytesRead,
                              mayReplace(result),
                              !changedSince(result.snapshot, takeSnapshot(file)),
                              record == expected};
        });
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(report.bytesRead, c.bytesRead);
        EXPECT_EQ(report.mayReplace, c.outcome != LoadOutcome::unreadable);
        // Nothing tells whether a file that cannot be read has changed.
        EXPECT_EQ(report.snapshotIsFresh, c.outcome != LoadOutcome::unreadable);
        EXPECT_TRUE(report.recordAsExpected);
        EXPECT_EQ(nodeState(file), before) << "a load changes nothing";
    }
}

// What a program makes of a length byte that no editor writes is its own business.
TEST_F(DefinitionsFileTest, TermLengthAboveFortyIsLoadedAsItIs) {
    Bytes content = distinctiveBytes(kRecordSize);
    content[41] = 41;
    content[164] = 255;
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead());
    EXPECT_EQ(record, recordOf(content));
}

// ---- Telling whether the file changed since it was loaded ------------------------

TEST_F(DefinitionsFileTest, SnapshotsTellWhetherTheBytesChanged) {
    constexpr std::size_t kLarge = FileSnapshot::kSnapshotBytes + 1000;
    const auto rewrite = [this](const Bytes& bytes) {
        // Another editor's atomic save: a new file renamed over the old one.
        writeFileBytes(directory_ / "next", bytes);
        fs::rename(directory_ / "next", file_);
    };
    struct Case {
        const char* name;
        std::optional<Bytes> before;  // none: no file
        std::function<void()> change;
        bool changed;
    };
    const Bytes record = distinctiveBytes(kRecordSize);
    Bytes oneByteOther = record;
    oneByteOther[700] ^= 1;
    Bytes large = distinctiveBytes(kLarge);
    Bytes largeChangedAtTheEnd = large;
    largeChangedAtTheEnd.back() ^= 1;
    const Case kCases[] = {
        {"untouched", record, [] {}, false},
        {"the same bytes again", record, [&] { rewrite(record); }, false},
        {"one byte other", record, [&] { rewrite(oneByteOther); }, true},
        {"one byte longer", record, [&] { rewrite(distinctiveBytes(kRecordSize + 1)); }, true},
        {"emptied", record, [&] { rewrite({}); }, true},
        {"removed", record, [&] { fs::remove(file_); }, true},
        {"still missing", std::nullopt, [] {}, false},
        {"created since", std::nullopt, [&] { rewrite(record); }, true},
        {"made unreadable", record,
         [&] {
             fs::remove(file_);
             makeFifo(file_);
         },
         true},
        {"large, untouched", large, [] {}, false},
        {"large, changed behind the bytes kept", large, [&] { rewrite(largeChangedAtTheEnd); },
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        if (c.before) {
            writeFileBytes(file_, *c.before);
        }
        DefinitionsRecord loaded;
        const FileSnapshot atLoad = loadDefinitions(file_, loaded).snapshot;
        c.change();
        EXPECT_EQ(changedSince(atLoad, takeSnapshot(file_)), c.changed);
    }
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(DefinitionsFileTest, LoadAndSaveGiveTheSameBytes) {
    const Bytes content = distinctiveBytes(kRecordSize);
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead());
    const SaveResult result = saveDefinitions(file_, record);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(fileBytes(file_), content);
    EXPECT_EQ(entriesOf(directory_), std::set<std::string>{kDefinitionsFileName});
}

TEST_F(DefinitionsFileTest, SavingCutsALongerFileToOneRecord) {
    const Bytes content = distinctiveBytes(1000);
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead());
    ASSERT_TRUE(saveDefinitions(file_, record).saved);
    EXPECT_EQ(fileBytes(file_), Bytes(content.begin(), content.begin() + kRecordSize));
}

TEST_F(DefinitionsFileTest, DefaultsSavedToANewFile) {
    const mode_t previousMask = ::umask(022);
    DefinitionsRecord record;
    loadDefinitions(file_, record);
    const SaveResult result = saveDefinitions(file_, record);
    ::umask(previousMask);

    ASSERT_TRUE(result.saved);
    EXPECT_EQ(fileBytes(file_), Bytes(record.bytes.begin(), record.bytes.end()));
    EXPECT_EQ(modeOf(file_), 0644u);
    DefinitionsRecord reloaded;
    EXPECT_TRUE(loadDefinitions(file_, reloaded).recordRead());
    EXPECT_EQ(term(reloaded, 6), "A*SIN(B*SQR(SIN(C*X)))");
}

// Run as root, saving someone else's file also leaves it theirs; handing the file over clears
// setuid and setgid, so the mode is set after it.
TEST_F(DefinitionsFileTest, SavingKeepsThePermissionsAndTheOwner) {
    for (mode_t mode : {0600u, 0640u, 0664u, 04755u, 02750u, 06755u}) {
        writeFileBytes(file_, distinctiveBytes(kRecordSize));
        ASSERT_EQ(::chown(file_.c_str(), testUser(), testGroup()), 0);
        ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
        DefinitionsRecord record;
        fillDefaults(record);
        ASSERT_TRUE(saveDefinitions(file_, record).saved);
        EXPECT_EQ(modeOf(file_), mode);
        struct stat info {};
        ASSERT_EQ(::stat(file_.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, testUser());
        EXPECT_EQ(info.st_gid, testGroup());
        EXPECT_EQ(fileBytes(file_), Bytes(record.bytes.begin(), record.bytes.end()));
    }
}

// The link stays a link; the file it leads to gets the record, also a new one.
TEST_F(DefinitionsFileTest, SymbolicLinkIsFollowed) {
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
        const fs::path target = data / "real.def";
        fs::remove(file_);
        fs::remove(target);
        if (c.targetExists) {
            writeFileBytes(target, distinctiveBytes(kRecordSize));
            ::chmod(target.c_str(), 0640);
        }
        fs::create_symlink(c.absoluteLink ? target : fs::path("data/real.def"), file_);

        DefinitionsRecord record;
        fillDefaults(record);
        ASSERT_TRUE(saveDefinitions(file_, record).saved);
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fileBytes(target), Bytes(record.bytes.begin(), record.bytes.end()));
        if (c.targetExists) {
            EXPECT_EQ(modeOf(target), 0640u);
        }
        EXPECT_EQ(entriesOf(data), std::set<std::string>{"real.def"});
    }
}

// ---- Failing saves: the old file stays and nothing is left behind ----------------

// The owner's own save: writing into the new file clears setuid and setgid.
TEST_F(DefinitionsFileTest, OwnersSaveKeepsSetuidAndSetgid) {
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path file = open / kDefinitionsFileName;
    for (mode_t mode : {04755u, 02755u, 06750u}) {
        SCOPED_TRACE(mode);
        writeFileBytes(file, distinctiveBytes(kRecordSize));
        ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const bool saved = inChild<bool>(becomeTestUser, [&] {
            DefinitionsRecord record;
            fillDefaults(record);
            return saveDefinitions(file, record).saved;
        });
        EXPECT_TRUE(saved);
        EXPECT_EQ(modeOf(file), mode);
    }
}

// A crash or SIGKILL during a save leaves its temporary file; that is nobody's data, so it
// stays, and later saves of a process with the same number take other names.
TEST_F(DefinitionsFileTest, StaleTemporaryFilesDoNotStopASave) {
    writeFileBytes(file_, distinctiveBytes(kRecordSize));
    const std::string stem =
        "." + std::string(kDefinitionsFileName) + ".new-" + std::to_string(::getpid()) + "-";
    std::set<std::string> before = entriesOf(directory_);
    for (int n = 0; n < 100; ++n) {
        writeFileBytes(directory_ / (stem + std::to_string(n)), {static_cast<std::uint8_t>(n)});
        before.insert(stem + std::to_string(n));
    }
    DefinitionsRecord record;
    fillDefaults(record);
    for (int save = 0; save < 3; ++save) {
        ASSERT_TRUE(saveDefinitions(file_, record).saved);
    }
    EXPECT_EQ(fileBytes(file_), Bytes(record.bytes.begin(), record.bytes.end()));
    EXPECT_EQ(entriesOf(directory_), before);
    EXPECT_EQ(fileBytes(directory_ / (stem + "42")), Bytes{42});
}

// A termination signal at any moment of a save ends the process only once the temporary
// file is renamed or removed: the file is the old record or the new one, and nothing else
// stays in the directory.
TEST_F(DefinitionsFileTest, ASignalDuringSavesLeavesOneWholeRecord) {
    DefinitionsRecord first;
    DefinitionsRecord second;
    fillDefaults(first);
    second.bytes.fill(0x5A);
    const auto bytesOf = [](const DefinitionsRecord& record) {
        return Bytes(record.bytes.begin(), record.bytes.end());
    };
    ASSERT_TRUE(saveDefinitions(file_, first).saved);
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
                saveDefinitions(file_, save % 2 == 0 ? second : first);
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
        EXPECT_TRUE(content == bytesOf(first) || content == bytesOf(second)) << run;
        ASSERT_EQ(entriesOf(directory_), std::set<std::string>{kDefinitionsFileName}) << run;
    }
}

struct SaveReport {
    bool saved;
    int error;
};

SaveReport saveReport(const fs::path& file) {
    DefinitionsRecord record;
    fillDefaults(record);
    const SaveResult result = saveDefinitions(file, record);
    return {result.saved, result.error};
}

class FailingSaveTest : public DefinitionsFileTest {
  protected:
    // Checks that a save through path failed with error and left directory as it was.
    void expectFailedSave(const fs::path& path, const fs::path& directory, int error,
                          const std::function<void()>& prepare) {
        const std::set<std::string> before = entriesOf(directory);
        const Bytes oldContent = fileBytes(path);
        const SaveReport report = inChild<SaveReport>(prepare, [&] { return saveReport(path); });
        EXPECT_FALSE(report.saved);
        EXPECT_EQ(report.error, error);
        EXPECT_EQ(fileBytes(path), oldContent);
        EXPECT_EQ(entriesOf(directory), before);
    }
};

TEST_F(FailingSaveTest, DirectoryTheUserMayNotWrite) {
    const fs::path locked = ownedDirectory("locked", 0755);
    const fs::path file = locked / kDefinitionsFileName;
    writeFileBytes(file, distinctiveBytes(kRecordSize));
    ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    expectFailedSave(file, locked, EACCES, becomeTestUser);
}

// The directory allows a rename, yet the file itself is not the user's to write.
TEST_F(FailingSaveTest, FileTheUserMayNotWrite) {
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path file = open / kDefinitionsFileName;
    writeFileBytes(file, distinctiveBytes(kRecordSize));
    ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    expectFailedSave(file, open, EACCES, becomeTestUser);
    EXPECT_EQ(modeOf(file), 0444u);
}

TEST_F(FailingSaveTest, FullDisk) {
    const Bytes content = distinctiveBytes(kRecordSize);
    writeFileBytes(file_, content);
    // A file-size limit below one record stops the write part-way, as a full disk does.
    expectFailedSave(file_, directory_, EFBIG, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{500, 500};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(fileBytes(file_), content);
}

TEST_F(FailingSaveTest, SymbolicLinkIntoADirectoryTheUserMayNotWrite) {
    const fs::path locked = ownedDirectory("locked", 0755);
    const fs::path target = locked / "real.def";
    writeFileBytes(target, distinctiveBytes(kRecordSize));
    ASSERT_EQ(::chown(target.c_str(), testUser(), testGroup()), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    fs::create_symlink(target, file_);
    ASSERT_EQ(::chown(directory_.c_str(), testUser(), testGroup()), 0);

    // The link's own directory is writable: swapping the link for a plain file would succeed.
    expectFailedSave(file_, directory_, EACCES, becomeTestUser);
    EXPECT_EQ(entriesOf(locked), std::set<std::string>{"real.def"});
    EXPECT_TRUE(fs::is_symlink(file_));
}

// Only a regular file is replaced; whatever else stands at the name (or behind a link) stays
// as it is. Saved as an ordinary user, so that a fault could not reach /dev.
TEST_F(FailingSaveTest, NothingButARegularFileIsReplaced) {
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
    const fs::path file = open / kDefinitionsFileName;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        fs::remove_all(other);
        c.make(file);
        const std::set<std::string> entries = entriesOf(open);
        const NodeState before = nodeState(file);
        const SaveReport report =
            inChild<SaveReport>(becomeTestUserUnderAlarm, [&] { return saveReport(file); });
        EXPECT_FALSE(report.saved);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(nodeState(file), before);
        EXPECT_EQ(entriesOf(open), entries);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FailingSaveTest, SymbolicLinkLoop) {
    fs::create_symlink("other.def", file_);
    fs::create_symlink(kDefinitionsFileName, directory_ / "other.def");
    const std::set<std::string> before = entriesOf(directory_);
    const SaveReport report = saveReport(file_);
    EXPECT_FALSE(report.saved);
    EXPECT_EQ(report.error, ELOOP);
    EXPECT_EQ(entriesOf(directory_), before);
}

}  // namespace
}  // namespace quolivar
