/*
 * Gives tests a directory that disappears with its object, whole-file reading and writing, and a
 * way to catch standard error.
 */
#include "test_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quolivar::testing {

namespace fs = std::filesystem;

TemporaryDirectory::TemporaryDirectory(std::string_view prefix) {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and
    // afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> fileBytes(const fs::path& file) {
    const std::string text = fileText(file);
    return {text.begin(), text.end()};
}

void writeFileBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Redirects descriptor 2 itself, so output written past the C++ streams is caught too. The
// duplicate in saved keeps the former target reachable, and the file is read only after that
// target is back.
std::string standardErrorOf(const std::function<void()>& fn, const fs::path& capture) {
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    fn();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    return fileText(capture);
}

}  // namespace quolivar::testing
