// Cases that run as an ordinary user, since root ignores permission bits: a forked child that
// drops its privileges and reports back, and a fixture directory such a child can reach.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <type_traits>

#include "test_files.h"

namespace quolivar::testing {

inline constexpr uid_t kUnprivilegedId = 65534;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}
inline uid_t testUser() {
    return runningAsRoot() ? kUnprivilegedId : ::getuid();
}
inline gid_t testGroup() {
    return runningAsRoot() ? kUnprivilegedId : ::getgid();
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

inline void becomeTestUser() {
    if (runningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(testGroup()) != 0 || ::setuid(testUser()) != 0)) {
        ::_exit(2);
    }
}

// An open that blocks (a FIFO) ends the child instead of hanging the test.
inline void becomeTestUserUnderAlarm() {
    becomeTestUser();
    ::alarm(10);
}

// A temporary directory that the test user can reach, emptied whatever a case locked.
class TestUserDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    }
    // Lets the owner remove what a case locked.
    void TearDown() override {
        namespace fs = std::filesystem;
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory_)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }

    // A directory inside the fixture that belongs to the test user.
    std::filesystem::path ownedDirectory(const std::string& name, mode_t mode) {
        const std::filesystem::path path = directory_ / name;
        std::filesystem::create_directory(path);
        EXPECT_EQ(::chown(path.c_str(), testUser(), testGroup()), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    TemporaryDirectory temporary_{"test-user"};
    const std::filesystem::path directory_ = temporary_.path();
};

}  // namespace quolivar::testing
