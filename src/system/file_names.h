// Names made beside a file's own (a temporary file, a kept copy) must fit where the file's name
// fits: the file system limits the length of one name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace quolivar {

// The longest name, in bytes, that the directory holds: its file system's own limit, at most
// NAME_MAX; NAME_MAX when it cannot be asked (a missing directory).
std::size_t nameLengthLimit(const std::filesystem::path& directory);

// The name's first bytes up to length, fewer where the cut would split a UTF-8 character.
std::string_view cutName(std::string_view name, std::size_t length);

}  // namespace quolivar
