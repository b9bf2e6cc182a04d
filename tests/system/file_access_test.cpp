// A replaced file keeps who may do what with it: its ACL, extended attributes, owner and
// group, and never grants more than it did.
#include <acl/libacl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "failing_calls.h"
#include "file_kinds.h"
#include "system/atomic_replace.h"
#include "system/system_error_text.h"
#include "test_files.h"
#include "test_user.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const Bytes kOld(885, 7);
const Bytes kNew(885, 9);

// The ACL as text with numeric ids; for a file without one, the three entries of its mode.
std::string aclText(const fs::path& file) {
    const acl_t acl = acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) {
        return "none: " + std::to_string(errno);
    }
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    std::string result = text != nullptr ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

void setAcl(const fs::path& file, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    const acl_t acl = acl_from_text(text);
    ASSERT_NE(acl, nullptr) << text;
    EXPECT_EQ(acl_set_file(file.c_str(), type, acl), 0) << text << ": " << errno;
    acl_free(acl);
}

std::string attribute(const fs::path& file, const char* name) {
    std::array<char, 256> value{};
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    return size < 0 ? "none" : std::string(value.data(), static_cast<std::size_t>(size));
}

struct Ownership {
    uid_t user;
    gid_t group;
    friend bool operator==(const Ownership&, const Ownership&) = default;
};

Ownership ownershipOf(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return {info.st_uid, info.st_gid};
}

// What a save reports, handed back from a child that ran it as another user.
struct Report {
    bool saved;
    int error;
    SaveRoute route;
    SaveRoute expected;  // what expectedSaveRoute said before
};

Report replaceAndReport(const fs::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    const SaveRoute expected = expectedSaveRoute(status);
    const Result<SaveRoute> result = replaceFileContents(file, kNew);
    return result ? Report{true, 0, *result, expected}
                  : Report{false, result.reason(), SaveRoute::renamed, expected};
}

// Users and groups of the cases, by number: no names are needed to own a file.
constexpr uid_t kOwner = 65534;
constexpr uid_t kColleague = 65533;  // a member of the project group
constexpr uid_t kStranger = 65531;   // in no group of the file's
constexpr gid_t kProject = 65532;
constexpr gid_t kOthersGroup = 65530;

auto becomeUser(uid_t user, gid_t primary, std::vector<gid_t> groups) {
    return [=] {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(primary) != 0 ||
            ::setuid(user) != 0) {
            ::_exit(2);
        }
    };
}

class FileAccessTest : public TestUserDirectoryTest {
  protected:
    // A directory that every case's saver may write to, on the given file system; not sticky,
    // as that would let no one but the owner replace the file.
    fs::path openDirectory(const fs::path& directory) {
        const fs::path open = directory / "open";
        fs::create_directory(open);
        EXPECT_EQ(::chmod(open.c_str(), 0777), 0);
        return open;
    }
    // The same directories on a disk's file system and on a memory one (tmpfs), whose
    // support of ACLs and attributes is its own.
    std::vector<fs::path> fileSystems() {
        std::vector<fs::path> roots{directory_};
        if (fs::is_directory("/dev/shm")) {
            memory_.emplace("/dev/shm/quolivar-access");
            roots.push_back(memory_->path());
            fs::permissions(memory_->path(), fs::perms::owner_all | fs::perms::others_exec);
        }
        return roots;
    }

    std::optional<TemporaryDirectory> memory_;
};

// The file's owner saves, as root would: the new file carries the ACL, the attribute and the
// mode, and a directory's default ACL gives it nothing more.
TEST_F(FileAccessTest, AclAndExtendedAttributesAreKept) {
    struct Case {
        const char* name;
        const char* acl;         // nullptr: none beyond the mode
        const char* defaultAcl;  // of the directory, nullptr: none
        mode_t mode;
    };
    const Case kCases[] = {
        {"named user and group entries", "u::rw-,u:65533:rw-,g::r--,g:65532:r--,m::rw-,o::---",
         nullptr, 0640},
        {"named entries beyond the mask", "u::rwx,u:65533:rwx,g::r-x,m::r--,o::---", nullptr, 0740},
        {"no ACL, in a directory whose default ACL grants more", nullptr,
         "u::rwx,u:65533:rwx,g::rwx,m::rwx,o::rwx", 0600},
    };
    for (const fs::path& root : fileSystems()) {
        for (const bool asOwner : {false, true}) {
            for (const Case& c : kCases) {
                SCOPED_TRACE(root.string() + (asOwner ? ", the owner: " : ", root: ") + c.name);
                const fs::path open = openDirectory(root);
                const fs::path file = open / "data.bin";
                writeFileBytes(file, kOld);
                ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
                ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
                if (c.acl != nullptr) {
                    setAcl(file, c.acl);
                }
                if (c.defaultAcl != nullptr) {
                    setAcl(open, c.defaultAcl, ACL_TYPE_DEFAULT);
                }
                ASSERT_EQ(::setxattr(file.c_str(), "user.note", "kept", 4, 0), 0);
                const std::string acl = aclText(file);
                const mode_t mode = modeOf(file);

                const Report report = inChild<Report>(
                    asOwner ? becomeTestUser : [] {}, [&] { return replaceAndReport(file); });
                EXPECT_TRUE(report.saved) << report.error;
                EXPECT_EQ(report.route, SaveRoute::renamed);
                EXPECT_EQ(fileBytes(file), kNew);
                EXPECT_EQ(aclText(file), acl);
                EXPECT_EQ(modeOf(file), mode);
                EXPECT_EQ(attribute(file, "user.note"), "kept");
                EXPECT_EQ(ownershipOf(file), (Ownership{testUser(), testGroup()}));
                EXPECT_EQ(entriesOf(open), std::set<std::string>{"data.bin"});
                fs::remove_all(open);
            }
        }
    }
}

// A file system that keeps neither ACLs nor attributes (ramfs) saves all the same: the old
// file has none to lose.
TEST_F(FileAccessTest, AFileSystemWithoutAttributesIsNoFailure) {
    const fs::path mounted = directory_ / "ramfs";
    fs::create_directory(mounted);
    if (::mount("ramfs", mounted.c_str(), "ramfs", 0, nullptr) != 0) {
        GTEST_SKIP() << "no ramfs to mount here (" << errno << ")";
    }
    struct Unmount {
        const fs::path& point;
        ~Unmount() { EXPECT_EQ(::umount(point.c_str()), 0); }
    } unmount{mounted};
    const fs::path file = mounted / "data.bin";
    writeFileBytes(file, kOld);
    ::chmod(file.c_str(), 0640);
    ASSERT_NE(::setxattr(file.c_str(), "user.note", "x", 1, 0), 0) << "ramfs keeps attributes";
    const Result<SaveRoute> result = replaceFileContents(file, kNew);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(fileBytes(file), kNew);
    EXPECT_EQ(modeOf(file), 0640u);
}

// Where the new file could not carry the old one's access, the file is written in place and
// keeps it all; a file that cannot be read is not replaced, as its bytes could not be kept.
TEST_F(FileAccessTest, WhereTheAccessCannotBeCopiedTheFileIsRewrittenOrStays) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "only root sets what an ordinary user cannot copy";
    }
    struct Case {
        const char* name;
        const char* attribute;
        mode_t mode;
        bool saved;
        int error;
    };
    const Case kCases[] = {
        {"an attribute of the security namespace", "security.quolivar", 0644, true, 0},
        {"a file the saver may write but not read", "user.note", 0200, false, kRefusedUnreadable},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path open = openDirectory(directory_);
        const fs::path file = open / "data.bin";
        writeFileBytes(file, kOld);
        ASSERT_EQ(::chown(file.c_str(), testUser(), testGroup()), 0);
        ASSERT_EQ(::setxattr(file.c_str(), c.attribute, "v", 1, 0), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const Report report =
            inChild<Report>(becomeTestUser, [&] { return replaceAndReport(file); });
        EXPECT_EQ(report.saved, c.saved);
        EXPECT_EQ(report.error, c.error);
        if (c.saved) {
            EXPECT_EQ(report.route, SaveRoute::inPlace);
        }
        EXPECT_EQ(fileBytes(file), c.saved ? kNew : kOld);
        EXPECT_EQ(attribute(file, c.attribute), "v");
        EXPECT_EQ(entriesOf(open), std::set<std::string>{"data.bin"});
        fs::remove_all(open);
    }
}

// A save never takes the file from its owner: whoever may write it, owner and group, the
// inode with all its hard links, the mode and the ACL stay. Only where the new file can have
// them all does a new file take the name; a sticky folder refuses that to anyone but the
// file's (or the folder's) owner.
TEST_F(FileAccessTest, ASaveNeverTakesTheFileFromItsOwner) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "needs users and groups of its own";
    }
    struct Case {
        const char* name;
        uid_t saver;
        std::vector<gid_t> memberOf;  // the first is the saver's own group
        Ownership file;
        const char* acl;
        mode_t folderMode;
        SaveRoute route;
    };
    const Case kCases[] = {
        {"the owner",
         kOwner,
         {kOwner, kProject},
         {kOwner, kProject},
         "u::rw-,g::rw-,o::r--",
         0777,
         SaveRoute::renamed},
        {"a member of the file's group",
         kColleague,
         {kColleague, kProject},
         {kOwner, kProject},
         "u::rw-,g::rw-,o::r--",
         0777,
         SaveRoute::inPlace},
        {"another user, named in the ACL",
         kStranger,
         {kOthersGroup},
         {kOwner, kProject},
         "u::rw-,u:65531:rw-,g::rw-,m::rw-,o::r--",
         0777,
         SaveRoute::inPlace},
        {"the owner, no longer a member of the file's group",
         kOwner,
         {kOwner},
         {kOwner, kProject},
         "u::rw-,g::rw-,o::---",
         0777,
         SaveRoute::inPlace},
        {"root's file for everyone, in a sticky folder",
         kStranger,
         {kOthersGroup},
         {0, 0},
         "u::rw-,g::rw-,o::rw-",
         01777,
         SaveRoute::inPlace},
        {"the owner in someone's sticky folder",
         kOwner,
         {kOwner, kProject},
         {kOwner, kProject},
         "u::rw-,g::rw-,o::r--",
         01777,
         SaveRoute::renamed},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path open = openDirectory(directory_);
        ASSERT_EQ(::chmod(open.c_str(), c.folderMode), 0);
        const fs::path file = open / "data.bin";
        const fs::path otherName = open / "link.bin";
        writeFileBytes(file, kOld);
        ASSERT_EQ(::chown(file.c_str(), c.file.user, c.file.group), 0);
        setAcl(file, c.acl);
        fs::create_hard_link(file, otherName);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const Report report = inChild<Report>(becomeUser(c.saver, c.memberOf.front(), c.memberOf),
                                              [&] { return replaceAndReport(file); });
        ASSERT_TRUE(report.saved) << report.error;
        EXPECT_EQ(report.route, c.route);
        // The start's notice of hard links goes by what the saver's ids foretell.
        EXPECT_EQ(report.expected, c.route);
        EXPECT_EQ(fileBytes(file), kNew);
        EXPECT_EQ(ownershipOf(file), c.file);
        EXPECT_EQ(aclText(file), c.acl);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // The rename gives the name a new file; the other name keeps the old one.
        const bool renamed = c.route == SaveRoute::renamed;
        EXPECT_EQ(after.st_ino == before.st_ino, !renamed);
        EXPECT_EQ(fileBytes(otherName), renamed ? kOld : kNew);
        EXPECT_EQ(entriesOf(open), (std::set<std::string>{"data.bin", "link.bin"}));
        fs::remove_all(open);
    }
}

// Where no route can save in a sticky folder, the reason is the folder's sticky bit; a folder
// that takes no new file is named as the folder.
TEST_F(FileAccessTest, TheFolderIsNamedWhereItIsWhatRefuses) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "needs users of its own";
    }
    struct Case {
        const char* name;
        mode_t folderMode;
        bool fileRefused;  // writing into the file itself fails for want of a right
        int error;
    };
    const Case kCases[] = {
        {"sticky, and the file cannot be rewritten either", 01777, true, kRefusedStickyFolder},
        {"a folder that takes no new file", 0755, false, kRefusedFolderNotWritable},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path open = openDirectory(directory_);
        ASSERT_EQ(::chmod(open.c_str(), c.folderMode), 0);
        const fs::path file = open / "data.bin";
        writeFileBytes(file, kOld);
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        const Report report = inChild<
            Report>(becomeUser(kStranger, kOthersGroup, {kOthersGroup}), [&] {
            std::optional<FailingCalls> failing;
            if (c.fileRefused) {
                failing.emplace(std::vector<InjectedFault>{{Call::open, EACCES, "/data.bin", -1}});
            }
            return replaceAndReport(file);
        });
        EXPECT_FALSE(report.saved);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(fileBytes(file), kOld);
        EXPECT_EQ(entriesOf(open), std::set<std::string>{"data.bin"});
        fs::remove_all(open);
    }
}

}  // namespace
}  // namespace quolivar::testing
