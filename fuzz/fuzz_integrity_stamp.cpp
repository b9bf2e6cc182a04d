// Any bytes as a program file for the integrity check and its stamping tool: nothing is read
// outside the bytes, and the stamp's own checksum counts as zeros, so that writing it cannot
// change what it checks (unless the stamp lies over the headers that say what is loaded).
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Whether the stamp's checksum lies over the ELF header or the program headers, where its
// bytes say which parts are loaded.
bool checksumOverHeaders(const std::vector<std::uint8_t>& file, std::uint64_t stampOffset) {
    ElfW(Ehdr) header;
    std::memcpy(&header, file.data(), sizeof header);
    const std::uint64_t start = stampOffset + kStampChecksumField;
    const std::uint64_t headersEnd =
        header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    return start < sizeof header || (start + 4 > header.e_phoff && start < headersEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    if (const std::optional<Stamp> stamp = readStamp(file)) {
        matchesStamp(file, *stamp);
    }
    const std::optional<std::uint64_t> offset = findStampOffset(file);
    if (!offset || checksumOverHeaders(file, *offset)) {
        stampProgram(file);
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
