/*
 * Tests loading and saving the definitions record against real files, links, permissions and
 * limits. A load must report whether a whole record was read and otherwise leave the defaults in
 * place; a save must write exactly one record, keep mode, owner and link, and on failure leave the
 * old file and its directory as they were. Cases that depend on permissions or process limits run
 * in a forked child through inChild, which sends a plain report back for the parent to check. The
 * fixture supplies the directory and hands parts of it to the test user.
 */
#include "definitions/definitions_file.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "test_files.h"

namespace quolivar {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Root ignores permission bits, so permission cases run as this user in a child.
constexpr uid_t kUnprivilegedId = 65534;
// The effective id counts here, as it is the one that decides whether permission checks are
// bypassed.
bool runningAsRoot() {
    return ::geteuid() == 0;
}
// Without root this is the current user, so the chown calls in the tests change nothing and still
// succeed.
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
        // 151 is odd, so 256 neighbouring positions get 256 different values. The i / 256 term
        // shifts the next block, which would otherwise repeat the first: byte 0 is 7 and byte 256
        // is 8.
        bytes[i] = static_cast<std::uint8_t>((i * 151 + i / 256 + 7) & 0xFF);
    }
    // Term lengths a file from this editor can hold (0 to 40), all different.
    const std::uint8_t lengths[] = {40, 0, 1, 39, 23};
    // Terms lie 41 bytes apart, a length byte and room for 40 characters, so the lengths go to
    // offsets 0, 41, 82, 123 and 164. The second condition keeps short contents from being written
    // past their end. Without valid lengths here, loading would change the bytes and the
    // round-trip comparisons would fail.
    for (std::size_t t = 0; t < 5 && 41 * t < count; ++t) {
        bytes[41 * t] = lengths[t];
    }
    return bytes;
}

DefinitionsRecord recordOf(const Bytes& bytes) {
    DefinitionsRecord record;
    // Takes at most one record from longer contents; with shorter ones the rest stays as a new
    // record has it.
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
    // Drops the file type bits and keeps the permissions together with the set-id and sticky bits.
    return info.st_mode & 07777;
}

// Runs body in a forked child (after prepare, e.g. dropping privileges) and hands
// its plain-data result back through a pipe.
template <typename Report>
Report inChild(const std::function<void()>& prepare, const std::function<Report()>& body) {
    // The report crosses the pipe as raw bytes, so it must not hold pointers or own memory, as a
    // string would.
    static_assert(std::is_trivially_copyable_v<Report>);
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    // What prepare changes, such as user id, signal handling or limits, stays in the child; a
    // dropped user id could not be taken back in the test process. A failed EXPECT in the child
    // would not reach the parent's result either, so body returns its findings instead of checking
    // them.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        prepare();
        const Report report = body();
        // The child leaves through _exit, which skips destructors and exit handlers. Otherwise it
        // would unwind into the test framework's copy and could remove the directory the parent is
        // still using.
        const bool sent = ::write(channel[1], &report, sizeof report) == sizeof report;
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    // Zeroed, so that a child that dies early still leaves a defined value to return. The parent
    // has closed its own writing end, so in that case read sees the end of the pipe instead of
    // waiting for ever.
    Report report{};
    const bool received = ::read(channel[0], &report, sizeof report) == sizeof report;
    ::close(channel[0]);
    // Waiting also reaps the child. An exit status other than 0 fails the test even if a report
    // arrived.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child did not report";
    return report;
}

void becomeTestUser() {
    // The order matters: groups and group id have to go while the process is still root, since
    // after setuid it may no longer change them. If a step fails the child exits with 2, which the
    // parent reports, rather than running the case with root's rights.
    if (runningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(testGroup()) != 0 || ::setuid(testUser()) != 0)) {
        ::_exit(2);
    }
}

// Gives each test a directory of its own, opened to other users for reading, and undoes locked
// permissions at the end. A test that needs the unprivileged user to write makes a subdirectory
// with ownedDirectory or hands over the directory itself.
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
        // The iterator enters a directory only when it is advanced, after the body has run, so a
        // locked directory gets its permissions back before it is opened. Errors are ignored
        // because an entry may be a link that leads nowhere or round in a loop.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory_)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }

    // A directory inside the fixture that belongs to the test user.
    fs::path ownedDirectory(const std::string& name, mode_t mode) {
        const fs::path path = directory_ / name;
        fs::create_directory(path);
        EXPECT_EQ(::chown(path.c_str(), testUser(), testGroup()), 0);
        // Set by chmod after creation, because the mode given at creation would be reduced by the
        // process's umask.
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    // Must stay the first member: directory_ is initialised from it, and file_ from directory_, in
    // the order of declaration.
    TemporaryDirectory temporary_{"definitions"};
    const fs::path directory_ = temporary_.path();
    const fs::path file_ = directory_ / kDefinitionsFileName;
};

// ---- Loading ---------------------------------------------------------------------

TEST_F(DefinitionsFileTest, IncompleteFileGivesDefaultsOverWhatWasRead) {
    struct Case {
        const char* name;
        bool create;
        std::size_t size;
        int error;
    };
    // Only the file that does not exist counts as an error. A file that is too short gives error
    // 0, so a caller has to look at recordRead to know that defaults were filled in.
    const Case kCases[] = {
        {"missing", false, 0, ENOENT},
        {"empty", true, 0, 0},
        {"500 bytes", true, 500, 0},
        {"one byte short", true, kRecordSize - 1, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous case, so that the missing one is really missing.
        fs::remove(file_);
        const Bytes content = distinctiveBytes(c.size);
        if (c.create) {
            writeFileBytes(file_, content);
        }
        DefinitionsRecord record;
        const LoadResult result = loadDefinitions(file_, record);
        EXPECT_FALSE(result.recordRead);
        EXPECT_EQ(result.error, c.error);

        // What the file delivered stays wherever the presets do not write.
        DefinitionsRecord expected = recordOf(content);
        fillDefaults(expected);
        EXPECT_EQ(record, expected);
        EXPECT_EQ(fs::exists(file_), c.create) << "a missing file must not be created";
    }
}

TEST_F(DefinitionsFileTest, WholeRecordIsLoadedUnchanged) {
    // A longer file is accepted as well: the first record is taken and the rest ignored.
    for (std::size_t size : {kRecordSize, std::size_t{1000}}) {
        SCOPED_TRACE(size);
        const Bytes content = distinctiveBytes(size);
        writeFileBytes(file_, content);
        DefinitionsRecord record;
        const LoadResult result = loadDefinitions(file_, record);
        EXPECT_TRUE(result.recordRead);
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(record, recordOf(content));
    }
}

TEST_F(DefinitionsFileTest, TermLengthAboveFortyIsLoadedAsForty) {
    Bytes content = distinctiveBytes(kRecordSize);
    // Offsets 41 and 164 are length bytes. 41 is the first value above the limit and 255 the
    // largest a byte can hold; both must come back as 40, with all other bytes unchanged.
    content[41] = 41;
    content[164] = 255;
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead);

    DefinitionsRecord expected = recordOf(content);
    expected.bytes[41] = 40;
    expected.bytes[164] = 40;
    EXPECT_EQ(record, expected);
    EXPECT_EQ(term(record, 7).size(), 40u);
}

TEST_F(DefinitionsFileTest, DirectoryInPlaceOfTheFileIsUnreadable) {
    fs::create_directory(file_);
    DefinitionsRecord record;
    const LoadResult result = loadDefinitions(file_, record);
    EXPECT_FALSE(result.recordRead);
    EXPECT_EQ(result.error, EISDIR);
    // Nothing could be read from a directory, so the expected record is a new one with the
    // defaults and no leftover bytes.
    DefinitionsRecord expected;
    fillDefaults(expected);
    EXPECT_EQ(record, expected);
}

// A read-only file is still shown (saving it fails, below); one the user may not read is not.
TEST_F(DefinitionsFileTest, FileIsLoadedWhenTheUserMayReadIt) {
    struct Case {
        mode_t mode;
        bool recordRead;
        int error;
    };
    // 0200 lets the owner write but not read, and must fail just like no permission at all.
    constexpr Case kCases[] = {{0444, true, 0}, {0200, false, EACCES}, {0000, false, EACCES}};
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path file = open / kDefinitionsFileName;
    const Bytes content = distinctiveBytes(kRecordSize);
    writeFileBytes(file, content);
    // With the file in the test user's hands, the owner digit of each mode is the one that
    // applies.
    ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);

    struct LoadReport {
        bool recordRead;
        int error;
        bool sameRecord;
        bool defaults;
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        // The record is compared inside the child, so only four plain values have to cross the
        // pipe.
        const LoadReport report = inChild<LoadReport>(becomeTestUser, [&] {
            DefinitionsRecord record;
            const LoadResult result = loadDefinitions(file, record);
            DefinitionsRecord defaults;
            fillDefaults(defaults);
            return LoadReport{result.recordRead, result.error, record == recordOf(content),
                              record == defaults};
        });
        EXPECT_EQ(report.recordRead, c.recordRead);
        EXPECT_EQ(report.error, c.error);
        // A case must match exactly one of the two: the file's record if it could be read, the
        // defaults if not.
        EXPECT_EQ(report.sameRecord, c.recordRead);
        EXPECT_EQ(report.defaults, !c.recordRead);
    }
}

// ---- Saving ----------------------------------------------------------------------

TEST_F(DefinitionsFileTest, LoadAndSaveGiveTheSameBytes) {
    const Bytes content = distinctiveBytes(kRecordSize);
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead);
    const SaveResult result = saveDefinitions(file_, record);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(fileBytes(file_), content);
    // The listing holds just the one name, so the save left no helper file next to it.
    EXPECT_EQ(entriesOf(directory_), std::set<std::string>{kDefinitionsFileName});
}

TEST_F(DefinitionsFileTest, SavingCutsALongerFileToOneRecord) {
    const Bytes content = distinctiveBytes(1000);
    writeFileBytes(file_, content);
    DefinitionsRecord record;
    ASSERT_TRUE(loadDefinitions(file_, record).recordRead);
    ASSERT_TRUE(saveDefinitions(file_, record).saved);
    // The content is 1000 bytes long; what lies behind the first record must be gone, not left
    // over from the old file.
    EXPECT_EQ(fileBytes(file_), Bytes(content.begin(), content.begin() + kRecordSize));
}

TEST_F(DefinitionsFileTest, DefaultsSavedToANewFile) {
    // A new file's mode depends on the umask, so it is fixed here to make 0644 predictable. It is
    // put back right after the save, before an assertion can leave the test early.
    const mode_t previousMask = ::umask(022);
    DefinitionsRecord record;
    // There is no file yet, so this call fills the record with the defaults that are saved next.
    loadDefinitions(file_, record);
    const SaveResult result = saveDefinitions(file_, record);
    ::umask(previousMask);

    ASSERT_TRUE(result.saved);
    EXPECT_EQ(fileBytes(file_), Bytes(record.bytes.begin(), record.bytes.end()));
    EXPECT_EQ(modeOf(file_), 0644u);
    DefinitionsRecord reloaded;
    EXPECT_TRUE(loadDefinitions(file_, reloaded).recordRead);
    EXPECT_EQ(term(reloaded, 6), "A*SIN(B*SQR(SIN(C*X)))");
}

// Run as root, saving someone else's file also leaves it theirs.
TEST_F(DefinitionsFileTest, SavingKeepsThePermissionsAndTheOwner) {
    // 0664 carries a group write bit that a usual umask of 022 would strip, so it shows that the
    // mode is carried over and not made anew.
    for (mode_t mode : {0600u, 0640u, 0664u}) {
        writeFileBytes(file_, distinctiveBytes(kRecordSize));
        ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
        ASSERT_EQ(::chown(file_.c_str(), testUser(), testGroup()), 0);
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
        // Removes the link itself and not what it points to, which is why the target is removed
        // separately.
        fs::remove(file_);
        fs::remove(target);
        if (c.targetExists) {
            writeFileBytes(target, distinctiveBytes(kRecordSize));
            ::chmod(target.c_str(), 0640);
        }
        // The relative target counts from the directory of the link, not from the working
        // directory of the process.
        fs::create_symlink(c.absoluteLink ? target : fs::path("data/real.def"), file_);

        DefinitionsRecord record;
        fillDefaults(record);
        ASSERT_TRUE(saveDefinitions(file_, record).saved);
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(fileBytes(target), Bytes(record.bytes.begin(), record.bytes.end()));
        // Only a target that was there before has a mode to keep.
        if (c.targetExists) {
            EXPECT_EQ(modeOf(target), 0640u);
        }
        EXPECT_EQ(entriesOf(data), std::set<std::string>{"real.def"});
    }
}

// ---- Failing saves: the old file stays and nothing is left behind ----------------

struct SaveReport {
    bool saved;
    int error;
};

// Returns the outcome instead of checking it, so it can run in the child as well as directly in
// the test.
SaveReport saveReport(const fs::path& file) {
    DefinitionsRecord record;
    fillDefaults(record);
    const SaveResult result = saveDefinitions(file, record);
    return {result.saved, result.error};
}

// Adds the check that the failing cases share: the directory listing and the file's bytes are
// taken before the save and must be the same after it.
class FailingSaveTest : public DefinitionsFileTest {
  protected:
    // Checks that a save through path failed with error and left directory as it was.
    void expectFailedSave(const fs::path& path, const fs::path& directory, int error,
                          const std::function<void()>& prepare) {
        // Both are read in the parent before the fork, so they show the state the child's save
        // begins with.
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
    // Locked only now, since the file has to be created in the directory first. The save must then
    // fail although the file itself belongs to the user.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    expectFailedSave(file, locked, EACCES, becomeTestUser);
}

// The directory allows a rename, yet the file itself is not the user's to write.
TEST_F(FailingSaveTest, FileTheUserMayNotWrite) {
    const fs::path open = ownedDirectory("open", 0755);
    const fs::path file = open / kDefinitionsFileName;
    writeFileBytes(file, distinctiveBytes(kRecordSize));
    ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
    // A rename would need write permission on the directory only, so the save has to respect the
    // file's own mode to fail here.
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
        // With SIGXFSZ ignored, a write beyond 500 bytes fails with EFBIG instead of killing the
        // child. The limit covers files and not pipes, so the report still gets through.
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
    // The test user may now write where the link lies, so the error can only come from the locked
    // directory behind it.
    ASSERT_EQ(::chown(directory_.c_str(), testUser(), testGroup()), 0);

    // The link's own directory is writable: swapping the link for a plain file would succeed.
    expectFailedSave(file_, directory_, EACCES, becomeTestUser);
    // The shared check watched only the link's directory, so the target's directory is looked at
    // here.
    EXPECT_EQ(entriesOf(locked), std::set<std::string>{"real.def"});
    EXPECT_TRUE(fs::is_symlink(file_));
}

TEST_F(FailingSaveTest, SymbolicLinkLoop) {
    fs::create_symlink("other.def", file_);
    // The two links point at each other, so following them never reaches a file.
    fs::create_symlink(kDefinitionsFileName, directory_ / "other.def");
    const std::set<std::string> before = entriesOf(directory_);
    // Runs in the test process itself, since a loop stops root as well and no other user is
    // needed.
    const SaveReport report = saveReport(file_);
    EXPECT_FALSE(report.saved);
    EXPECT_EQ(report.error, ELOOP);
    EXPECT_EQ(entriesOf(directory_), before);
}

}  // namespace
}  // namespace quolivar
