// Making files of every kind that can stand at a name, and telling afterwards what stands
// there: for the cases of reading and replacing files.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace quolivar::testing {

// A Unix socket's node, left behind as a server's socket is.
inline void makeSocket(const std::filesystem::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    std::copy(path.native().begin(), path.native().end(), address.sun_path);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

inline void makeFifo(const std::filesystem::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
}

// What stands at a name, without following a link: kind and, for a link, where it leads.
struct NodeState {
    std::filesystem::file_type type;
    std::filesystem::path linkTarget;
    std::filesystem::file_type targetType;
    friend bool operator==(const NodeState&, const NodeState&) = default;
};

inline NodeState nodeState(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    NodeState state{fs::symlink_status(path, ignored).type(), {}, fs::file_type::none};
    if (state.type == fs::file_type::symlink) {
        state.linkTarget = fs::read_symlink(path, ignored);
        state.targetType = fs::status(path, ignored).type();
    }
    return state;
}

inline std::set<std::string> entriesOf(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace quolivar::testing
