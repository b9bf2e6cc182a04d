// The executable self-test: the build appends a trailer to each executable (a magic text,
// the length of the checked part and its CRC-32), and the program checks its own file
// against it at start-up, as a guard against an altered executable.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace quolivar {

inline constexpr std::string_view kTrailerMagic = "QUOLIVAR-STAMP-1";
// Magic, then the checked length (8 bytes) and the CRC-32 (4 bytes), little-endian.
inline constexpr std::size_t kTrailerSize = kTrailerMagic.size() + 8 + 4;

using Trailer = std::array<std::uint8_t, kTrailerSize>;

// UTF-8, for standard error.
inline constexpr std::string_view kExecutableAlteredMessage =
    "Programmdatei wurde ver\xc3\xa4ndert - Start abgebrochen.";

// The trailer for a file whose bytes before the trailer are checked.
Trailer makeTrailer(std::span<const std::uint8_t> checked);

// True when the bytes end with a trailer that matches everything before it.
bool carriesValidTrailer(std::span<const std::uint8_t> bytes);

// Reads the file whole; false when it cannot be read or its trailer is missing or wrong.
bool executableIntact(const std::filesystem::path& executable);

// The running program's own file.
inline bool ownExecutableIntact() {
    return executableIntact("/proc/self/exe");
}

}  // namespace quolivar
