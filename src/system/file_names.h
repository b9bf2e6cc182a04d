// Names made beside a file's own (a temporary file, a kept copy) must fit where the file's name
// fits: the file system limits the length of one name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quolivar {

// The longest name, in bytes, that the directory holds: its file system's own limit, at most
// NAME_MAX; NAME_MAX when it cannot be asked (a missing directory).
std::size_t nameLengthLimit(const std::filesystem::path& directory);

// The name's first bytes up to length, fewer where the cut would split a UTF-8 character.
std::string_view cutName(std::string_view name, std::size_t length);

// The copies of a file's unsaved edits beside it: FILE.save (number 0), then FILE.save.1 to
// FILE.save.99.
inline constexpr std::string_view kSaveSuffix = ".save";
inline constexpr int kLastSaveNumber = 99;

// ".save", or ".save.N" for number 1..99.
std::string saveSuffix(int number);

// FILE.save, FILE.save.1 ... FILE.save.99 beside file, by number, with FILE's name cut before
// the suffix where the whole would pass the directory's limit on a name.
std::vector<std::string> saveNames(const std::filesystem::path& file);

}  // namespace quolivar
