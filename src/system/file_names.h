// Names made beside a file's own (a temporary file, a kept copy) must fit where the file's name
// fits: the file system limits the length of one name.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quolivar {

// The longest name, in bytes, that the directory holds: its file system's own limit, at most
// NAME_MAX; NAME_MAX when it cannot be asked (a missing directory).
std::size_t nameLengthLimit(const std::filesystem::path& directory);

// The name's first bytes up to length, fewer where the cut would split a UTF-8 character.
std::string_view cutName(std::string_view name, std::size_t length);

// FILE with suffix behind its name, the name cut before the suffix where the whole would pass
// limit.
std::string nameBeside(const std::filesystem::path& file, std::string_view suffix,
                       std::size_t limit);

// The copies of a file's unsaved edits beside it: FILE.save (number 0), then FILE.save.1 to
// FILE.save.99.
inline constexpr std::string_view kSaveSuffix = ".save";
inline constexpr int kLastSaveNumber = 99;

// The names of one file's copies, made once; each name is then put together on demand, without
// allocating, so that a signal handler may.
class SaveNames {
  public:
    explicit SaveNames(const std::filesystem::path& file);

    // FILE.save, cut as it is for the number's suffix: what stands before ".N". The numbers
    // share kStems stems, by the length of their suffix (none, ".N", ".NN").
    static constexpr std::size_t kStems = 3;
    static std::size_t stemIndex(int number);
    std::string_view stem(int number) const;
    // ".N" for the numbers 1 to 99, nothing for 0.
    struct NumberSuffix {
        std::array<char, 3> chars{};
        std::size_t length = 0;
        std::string_view view() const { return {chars.data(), length}; }
    };
    static NumberSuffix numberSuffix(int number);

    // Name number 0..99 into buffer, ending in a NUL; false where it does not fit.
    bool nameInto(int number, std::span<char> buffer) const;
    std::string name(int number) const;

  private:
    std::array<std::string, kStems> stems_;
};

// Where a save that writes into the file itself keeps the old bytes until it is done:
// FILE.vorher. One that a crash left holds the file as it was before that save.
inline constexpr std::string_view kOldBytesSuffix = ".vorher";
std::string oldBytesName(const std::filesystem::path& file);

}  // namespace quolivar
