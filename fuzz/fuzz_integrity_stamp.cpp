// Any bytes as a program file for the integrity check and its stamping tool: nothing is read
// outside the bytes, and the stamp's own checksum counts as zeros wherever the stamp lies, so
// that writing it cannot change what it checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "integrity/integrity_check.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    if (const std::optional<Stamp> stamp = readStamp(file)) {
        matchesStamp(file, *stamp);
    }
    const std::optional<std::uint64_t> offset = findStampOffset(file);
    if (!offset) {
        return 0;
    }
    const std::optional<std::uint32_t> checksum = loadedPartsChecksum(file, *offset);
    for (std::size_t i = 0; i < 4; ++i) {
        file[*offset + kStampChecksumField + i] ^= 0xA5;
    }
    require(loadedPartsChecksum(file, *offset) == checksum);
    stampProgram(file);
    return 0;
}
