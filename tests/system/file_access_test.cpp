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

#include "file_kinds.h"
#include "system/atomic_replace.h"
#include "system/system_error_text.h"
#include "test_files.h"
#include "test_user.h"

namespace quolivar {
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
    std::array<char, 80> notice;
};

Report replaceAndReport(const fs::path& file) {
    const SaveResult result = replaceFileContents(file, kNew);
    Report report{result.saved, result.error, {}};
    result.notice.copy(report.notice.data(), report.notice.size() - 1);
    return report;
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
                EXPECT_STREQ(report.notice.data(), "");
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
    const SaveResult result = replaceFileContents(file, kNew);
    EXPECT_TRUE(result.saved) << result.error;
    EXPECT_EQ(fileBytes(file), kNew);
    EXPECT_EQ(modeOf(file), 0640u);
}

// Where the file's access cannot be carried over, nothing is replaced: an attribute that only
// an administrator may set, a file whose attributes the saver may not read.
TEST_F(FileAccessTest, WhereTheAccessCannotBeCopiedTheFileStays) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "only root sets what an ordinary user cannot copy";
    }
    struct Case {
        const char* name;
        const char* attribute;
        mode_t mode;
        int error;
    };
    const Case kCases[] = {
        {"an attribute of the security namespace", "security.quolivar", 0644, EPERM},
        {"a file the saver may write but not read", "user.note", 0200, kRefusedUnreadable},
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
        EXPECT_FALSE(report.saved);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(fileBytes(file), kOld);
        EXPECT_EQ(attribute(file, c.attribute), "v");
        EXPECT_EQ(entriesOf(open), std::set<std::string>{"data.bin"});
        fs::remove_all(open);
    }
}

// Someone other than the owner saves a file they may write: the file becomes theirs, its group
// stays where they are a member of it; where it cannot stay, the save says so and the group
// the file has now gets no more than everyone else had.
TEST_F(FileAccessTest, AnotherUsersSaveKeepsTheGroupOrSaysSo) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "needs users and groups of its own";
    }
    struct Case {
        const char* name;
        uid_t saver;
        gid_t saversGroup;
        std::vector<gid_t> memberOf;
        const char* acl;  // of the file, owned by kOwner:kProject
        Ownership after;
        const char* aclAfter;
        const char* notice;
    };
    const Case kCases[] = {
        {"a member of the file's group",
         kColleague,
         kColleague,
         {kProject},
         "u::rw-,g::rw-,o::r--",
         {kColleague, kProject},
         "u::rw-,g::rw-,o::r--",
         ""},
        {"a user named in the ACL, in no group of the file's",
         kStranger,
         kOthersGroup,
         {},
         "u::rw-,u:65531:rw-,g::rw-,m::rw-,o::r--",
         {kStranger, kOthersGroup},
         "u::rw-,u:65531:rw-,g::r--,m::rw-,o::r--",
         "Besitzer und Gruppe nicht behalten"},
        {"the owner, no longer a member of the file's group",
         kOwner,
         kOwner,
         {},
         "u::rw-,g::rw-,o::---",
         {kOwner, kOwner},
         "u::rw-,g::---,o::---",
         "Gruppe der Datei nicht behalten"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path open = openDirectory(directory_);
        const fs::path file = open / "data.bin";
        writeFileBytes(file, kOld);
        ASSERT_EQ(::chown(file.c_str(), kOwner, kProject), 0);
        setAcl(file, c.acl);
        const Report report = inChild<Report>(becomeUser(c.saver, c.saversGroup, c.memberOf),
                                              [&] { return replaceAndReport(file); });
        EXPECT_TRUE(report.saved) << report.error;
        EXPECT_STREQ(report.notice.data(), c.notice);
        EXPECT_EQ(fileBytes(file), kNew);
        EXPECT_EQ(ownershipOf(file), c.after);
        EXPECT_EQ(aclText(file), c.aclAfter);
        EXPECT_EQ(entriesOf(open), std::set<std::string>{"data.bin"});
        fs::remove_all(open);
    }
}

}  // namespace
}  // namespace quolivar
