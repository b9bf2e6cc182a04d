/*
 * Builds the trailer of an executable and checks a file against it. The check makes the trailer
 * afresh from all bytes before the last kTrailerSize and compares the two whole, so stamping and
 * checking share one layout. A file that cannot be opened or read in full gives false, like a
 * wrong trailer.
 */
#include "selftest/self_test.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace quolivar {

namespace {

std::uint32_t checksumOf(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    constexpr std::size_t kChunk = 1 << 30;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kChunk) {
        const std::size_t length = std::min(kChunk, bytes.size() - offset);
        // The running CRC goes back in, so the chunks give the same result as one pass.
        crc = crc32(crc, bytes.data() + offset, static_cast<uInt>(length));
    }
    return static_cast<std::uint32_t>(crc);
}

template <typename Number>
void putLittleEndian(std::uint8_t* out, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        // Shifting keeps the order independent of the host: 0x01020304 goes out as 04 03 02 01.
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

Trailer makeTrailer(std::span<const std::uint8_t> checked) {
    Trailer trailer{};
    std::ranges::copy(kTrailerMagic, trailer.begin());
    std::uint8_t* numbers = trailer.data() + kTrailerMagic.size();
    putLittleEndian<std::uint64_t>(numbers, checked.size());
    putLittleEndian<std::uint32_t>(numbers + 8, checksumOf(checked));
    return trailer;
}

bool carriesValidTrailer(std::span<const std::uint8_t> bytes) {
    // Without this, the subtraction below would wrap for a short file.
    if (bytes.size() < kTrailerSize) {
        return false;
    }
    const std::span<const std::uint8_t> checked = bytes.first(bytes.size() - kTrailerSize);
    return std::ranges::equal(makeTrailer(checked), bytes.last(kTrailerSize));
}

bool executableIntact(const std::filesystem::path& executable) {
    // One read of the whole file: the check runs at every start, before the form shows.
    std::ifstream in(executable, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    // Opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    return in.gcount() == size && carriesValidTrailer(bytes);
}

}  // namespace quolivar
