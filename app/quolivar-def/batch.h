// Shared plumbing of the batch commands: standard input one case per line, hex texts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/real48.h"

namespace quolivar::def {

// No term or number comes near a line of this many bytes; a longer one ends the run, so that
// an input without line ends (/dev/zero) cannot take all memory.
inline constexpr std::size_t kLongestLine = 4096;

// Calls handle for each line of standard input, without its '\n' but with every other
// byte (leading and trailing blanks belong to the line), and its number from 1. A last line
// without '\n' counts. False, after a message, when a line was longer than kLongestLine or
// standard input could not be read: the lines before it were handled, none after.
bool forEachInputLine(const std::function<void(std::string_view line, std::size_t number)>& handle);

// Lowercase hex of the bytes, no separators.
std::string hexText(std::span<const std::uint8_t> bytes);

// Pairs of hex digits (either case) as bytes; none for an odd count or another character.
std::optional<std::vector<std::uint8_t>> bytesFromHex(std::string_view text);

// Exactly twelve hex digits (either case) as the six bytes of a Real48, byte 0 first.
std::optional<Real48> real48FromHex(std::string_view text);

}  // namespace quolivar::def
