#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quolivar::testing {

// A fresh directory under the system's temporary directory, named prefix plus a unique
// suffix; the whole tree goes when the object does.
class TemporaryDirectory {
  public:
    // Throws std::system_error when the directory cannot be made.
    explicit TemporaryDirectory(std::string_view prefix);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The whole content of file; empty when it cannot be read.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file);
std::string fileText(const std::filesystem::path& file);

// Replaces the content of file with bytes, creating it if need be.
void writeFileBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// What fn writes to standard error, caught in the file capture.
std::string standardErrorOf(const std::function<void()>& fn, const std::filesystem::path& capture);

}  // namespace quolivar::testing
