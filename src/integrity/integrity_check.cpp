/*
 * Computes a CRC-32 over the loaded parts of an ELF file and compares it with a stamp embedded in
 * that file. stampProgram finds the stamp through the section headers, writes its offset and then
 * the checksum. checkOwnExecutable takes the stamp from the running image instead, maps the
 * program file and recomputes the checksum. Both sides go through loadedPartsChecksum, so a change
 * to its order or masking makes programs stamped earlier count as altered.
 */
#include "integrity/integrity_check.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quolivar {

// The stamp of this program: written into the file by the stamping tool after the link, read
// here from the loaded image.
extern const std::uint8_t kOwnStamp[kStampSize];
// Only the 16 magic bytes are given; the other 16 start as zero, so an unstamped program carries
// file offset 0. The attribute "used" keeps the array even if nothing seems to refer to it.
[[gnu::section(".quolivar_stamp"), gnu::used]] const std::uint8_t kOwnStamp[kStampSize] = {
    'Q', 'U', 'O', 'L', 'I', 'V', 'A', 'R', '-', 'S', 'T', 'A', 'M', 'P', '-', '2'};

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// A byte range of the file [offset, offset + size).
struct Range {
    std::uint64_t offset;
    std::uint64_t size;
};

bool inside(std::span<const std::uint8_t> file, Range range) {
    // Subtracting after the first test avoids a sum that could wrap. With a file of 100 bytes,
    // offset 10 and size 2^64 - 1 would add up to 9 and seem to fit, whereas comparing the size
    // with 90 refuses it.
    return range.offset <= file.size() && range.size <= file.size() - range.offset;
}

template <typename Plain>
Plain readAt(std::span<const std::uint8_t> file, std::uint64_t offset) {
    // Copied rather than cast, because the offset may not be aligned for the type. There is no
    // bounds check here: callers first test the range with inside or the file size.
    Plain value{};
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

template <typename Number>
Number littleEndianAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    Number value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        value |= static_cast<Number>(static_cast<Number>(bytes[offset + i]) << (8 * i));
    }
    return value;
}

template <typename Number>
void putLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, Number value) {
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::optional<Header> elfHeader(std::span<const std::uint8_t> file) {
    if (file.size() < sizeof(Header)) {
        return std::nullopt;
    }
    const Header header = readAt<Header>(file, 0);
    // The class must match this build's pointer size, since the ElfW structures used for reading
    // have that layout.
    const bool ours = std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
                      header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
                      header.e_ident[EI_DATA] == ELFDATA2LSB;
    return ours ? std::optional(header) : std::nullopt;
}

// The parts of the file that are counted as zeros: the section-header fields of the ELF
// header, which a strip rewrites, and the stamp's checksum.
struct Masked {
    // Three ranges cover four fields, because e_shnum and e_shstrndx lie side by side, which the
    // assertion below guarantees. In a 64-bit ELF header the first two ranges are bytes 40 to 47
    // and 60 to 63; the third starts 24 bytes into the stamp.
    std::array<Range, 3> ranges;

    explicit Masked(std::uint64_t stampOffset)
        : ranges{{{offsetof(Header, e_shoff), sizeof(Header::e_shoff)},
                  {offsetof(Header, e_shnum), sizeof(Header::e_shnum) + sizeof(Header::e_shstrndx)},
                  {stampOffset + kStampChecksumField, 4}}} {}
};
static_assert(offsetof(Header, e_shstrndx) == offsetof(Header, e_shnum) + sizeof(Header::e_shnum));

// Adds the range's bytes to the CRC, the masked ones as zeros.
std::uint32_t addRange(std::uint32_t crc, std::span<const std::uint8_t> file, Range range,
                       const Masked& masked) {
    // As long as the widest mask, the eight bytes of a 64-bit e_shoff. A wider mask needs a longer
    // array, as a masked stretch is fed to the CRC in one call.
    static constexpr std::uint8_t kZeros[8] = {};
    std::uint64_t at = range.offset;
    const std::uint64_t end = range.offset + range.size;
    // Each turn consumes either a masked stretch, cut at the range's end, or plain bytes up to the
    // nearest mask ahead. For a 64-bit ELF header that gives 0 to 39 plain, 40 to 47 zeros, 48 to
    // 59 plain and 60 to 63 zeros. A range may also begin in the middle of a mask.
    while (at < end) {
        std::uint64_t next = end;
        const Range* within = nullptr;
        for (const Range& mask : masked.ranges) {
            if (at >= mask.offset && at < mask.offset + mask.size) {
                within = &mask;
            } else if (mask.offset > at && mask.offset < next) {
                next = mask.offset;
            }
        }
        if (within != nullptr) {
            const std::uint64_t length = std::min(end, within->offset + within->size) - at;
            crc = libdeflate_crc32(crc, kZeros, length);
            at += length;
            continue;
        }
        crc = libdeflate_crc32(crc, file.data() + at, next - at);
        at = next;
    }
    return crc;
}

std::optional<std::uint32_t> checksumAgainst(std::span<const std::uint8_t> file, Stamp stamp) {
    // Offset 0 marks a program that was never stamped. The empty result compares unequal to every
    // checksum, so matchesStamp gives false.
    if (stamp.fileOffset == 0) {
        return std::nullopt;
    }
    return loadedPartsChecksum(file, stamp.fileOffset);
}

}  // namespace

std::optional<std::uint32_t> loadedPartsChecksum(std::span<const std::uint8_t> file,
                                                 std::uint64_t stampOffset) {
    const std::optional<Header> header = elfHeader(file);
    // The entry size must be exact because the table below is stepped through by
    // sizeof(ProgramHeader).
    if (!header || header->e_phentsize != sizeof(ProgramHeader) ||
        !inside(file, {stampOffset, kStampSize})) {
        return std::nullopt;
    }
    const Range programHeaders{header->e_phoff,
                               std::uint64_t{header->e_phnum} * sizeof(ProgramHeader)};
    if (!inside(file, programHeaders)) {
        return std::nullopt;
    }
    const Masked masked(stampOffset);
    std::uint32_t crc = 0;
    // The header and the program headers are counted even if no segment contains them. Where a
    // segment does, those bytes enter the CRC twice, masked the same way both times.
    crc = addRange(crc, file, {0, sizeof(Header)}, masked);
    crc = addRange(crc, file, programHeaders, masked);
    for (std::uint64_t i = 0; i < header->e_phnum; ++i) {
        const auto segment =
            readAt<ProgramHeader>(file, programHeaders.offset + i * sizeof(ProgramHeader));
        if (segment.p_type != PT_LOAD) {
            continue;
        }
        // The size in the file, not in memory: zero-filled data such as .bss has no bytes here to
        // count.
        const Range contents{segment.p_offset, segment.p_filesz};
        if (!inside(file, contents)) {
            return std::nullopt;
        }
        crc = addRange(crc, file, contents, masked);
    }
    return crc;
}

std::optional<std::uint64_t> findStampOffset(std::span<const std::uint8_t> file) {
    const std::optional<Header> header = elfHeader(file);
    // The last condition also refuses a file with no section headers, since any index is at least
    // 0. It makes reading the name table's header below stay within the checked range.
    if (!header || header->e_shentsize != sizeof(SectionHeader) ||
        !inside(file, {header->e_shoff, std::uint64_t{header->e_shnum} * sizeof(SectionHeader)}) ||
        header->e_shstrndx >= header->e_shnum) {
        return std::nullopt;
    }
    const auto section = [&](std::uint64_t index) {
        return readAt<SectionHeader>(file, header->e_shoff + index * sizeof(SectionHeader));
    };
    const SectionHeader names = section(header->e_shstrndx);
    const std::string_view wanted = kStampSection;
    for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
        const SectionHeader candidate = section(i);
        // A name's offset that wraps around points nowhere.
        const std::uint64_t nameAt = names.sh_offset + candidate.sh_name;
        // The extra byte compares the terminating zero too, so a section whose name merely begins
        // with the wanted one does not match.
        if (nameAt < names.sh_offset || !inside(file, {nameAt, wanted.size() + 1}) ||
            std::memcmp(file.data() + nameAt, wanted.data(), wanted.size() + 1) != 0) {
            continue;
        }
        // A section with the right name but a short size or the wrong magic ends the search; no
        // later section is tried.
        if (candidate.sh_size < kStampSize || !inside(file, {candidate.sh_offset, kStampSize}) ||
            !std::ranges::equal(file.subspan(candidate.sh_offset, kStampMagic.size()),
                                kStampMagic)) {
            return std::nullopt;
        }
        return candidate.sh_offset;
    }
    return std::nullopt;
}

std::optional<Stamp> readStamp(std::span<const std::uint8_t> file) {
    const std::optional<std::uint64_t> offset = findStampOffset(file);
    if (!offset) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> stamp = file.subspan(*offset, kStampSize);
    return Stamp{littleEndianAt<std::uint64_t>(stamp, kStampOffsetField),
                 littleEndianAt<std::uint32_t>(stamp, kStampChecksumField)};
}

bool matchesStamp(std::span<const std::uint8_t> file, const Stamp& stamp) {
    return checksumAgainst(file, stamp) == stamp.checksum;
}

bool stampProgram(std::vector<std::uint8_t>& file) {
    const std::optional<std::uint64_t> offset = findStampOffset(file);
    if (!offset) {
        return false;
    }
    const std::span<std::uint8_t> stamp = std::span(file).subspan(*offset, kStampSize);
    // The offset must be in place before the checksum is computed, since only the CRC's own four
    // bytes of the stamp are masked. If the checksum then fails, the buffer already holds the new
    // offset, so a caller should not write it out.
    putLittleEndian<std::uint64_t>(stamp, kStampOffsetField, *offset);
    const std::optional<std::uint32_t> checksum = loadedPartsChecksum(file, *offset);
    if (!checksum) {
        return false;
    }
    putLittleEndian<std::uint32_t>(stamp, kStampChecksumField, *checksum);
    return true;
}

IntegrityResult checkOwnExecutable() {
    // The compiler must not fold the zeros the stamp starts with into the check: the bytes
    // are changed after the link.
    const std::uint8_t* own = kOwnStamp;
    asm("" : "+r"(own));
    const std::span<const std::uint8_t> image(own, kStampSize);
    const Stamp stamp{littleEndianAt<std::uint64_t>(image, kStampOffsetField),
                      littleEndianAt<std::uint32_t>(image, kStampChecksumField)};

    const int descriptor = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        // errno is captured before close, which could overwrite it.
        const IntegrityResult unreadable{IntegrityOutcome::unreadable, errno};
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return unreadable;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // Mapped, not read: the loaded parts are in the page cache already, since they run.
    void* mapped =
        size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    // Saved before close for the same reason; the mapping itself outlives the descriptor.
    const int mapError = errno;
    ::close(descriptor);
    // An empty file never reaches mmap, which refuses length 0. It counts as altered with error 0,
    // not as unreadable.
    if (mapped == MAP_FAILED) {
        return {size == 0 ? IntegrityOutcome::altered : IntegrityOutcome::unreadable,
                size == 0 ? 0 : mapError};
    }
    const bool intact = matchesStamp({static_cast<const std::uint8_t*>(mapped), size}, stamp);
    ::munmap(mapped, size);
    return {intact ? IntegrityOutcome::intact : IntegrityOutcome::altered, 0};
}

}  // namespace quolivar
