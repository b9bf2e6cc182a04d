// The program's integrity check, a guard against an altered program file.
//
// What is checked is what the loader reads and runs: the ELF header, the program headers and
// the file contents of every loadable segment (PT_LOAD). Section headers, symbols and debug
// information are not loaded, so stripping (at install, or by Debian's packaging) leaves the
// check intact, and the start-up reads only the program's loaded bytes, through a read-only
// mapping.
//
// The expected CRC-32 lives in a stamp inside the program's own read-only data (the section
// ".quolivar_stamp"), written by the stamping tool after the link: a magic text, the stamp's
// file offset and the CRC. The CRC's own four bytes count as zeros, and so do the ELF header's
// three fields that name the section headers (their offset, number and name table), which a
// strip rewrites.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quolivar {

inline constexpr std::string_view kStampMagic = "QUOLIVAR-STAMP-2";
inline constexpr const char* kStampSection = ".quolivar_stamp";
// Magic, the stamp's file offset (8 bytes) and the CRC-32 (4 bytes), little-endian, then
// four zero bytes.
inline constexpr std::size_t kStampSize = 32;
inline constexpr std::size_t kStampOffsetField = kStampMagic.size();
inline constexpr std::size_t kStampChecksumField = kStampOffsetField + 8;

struct Stamp {
    std::uint64_t fileOffset = 0;  // 0: never stamped
    std::uint32_t checksum = 0;
};

enum class IntegrityOutcome {
    intact,
    altered,     // not stamped, malformed, or the checksum differs
    unreadable,  // the program file could not be opened or mapped; see error
};

struct IntegrityResult {
    IntegrityOutcome outcome = IntegrityOutcome::altered;
    int error = 0;  // errno when unreadable
};

// UTF-8, for standard error.
inline constexpr std::string_view kExecutableAlteredMessage =
    "Programmdatei wurde verändert - Start abgebrochen.";

// The CRC-32 over what the loader reads of an ELF file of this machine's class, with the
// stamp's checksum at stampOffset counted as zeros; none when the file is no such ELF file or
// a part lies outside it.
std::optional<std::uint32_t> loadedPartsChecksum(std::span<const std::uint8_t> file,
                                                 std::uint64_t stampOffset);

// The file offset of the stamp section, from the section headers of an unstripped or
// stripped program; none when it has no such section or the magic is not there.
std::optional<std::uint64_t> findStampOffset(std::span<const std::uint8_t> file);

// The stamp as it stands in the file's stamp section.
std::optional<Stamp> readStamp(std::span<const std::uint8_t> file);

// Whether the file's loaded parts match the stamp.
bool matchesStamp(std::span<const std::uint8_t> file, const Stamp& stamp);

// Writes the stamp into a freshly linked program's bytes: its offset and the checksum. Run
// again on a stamped file it gives the same bytes. False when the file has no stamp section.
bool stampProgram(std::vector<std::uint8_t>& file);

// Checks the running program's own file (/proc/self/exe) against the stamp in its image.
IntegrityResult checkOwnExecutable();

}  // namespace quolivar
