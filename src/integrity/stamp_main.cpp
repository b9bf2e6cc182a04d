// quolivar-stamp FILE: writes the integrity check's stamp into a freshly linked program. Running it
// again on a stamped file changes nothing, so a second run is harmless.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "integrity/integrity_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quolivar-stamp PROGRAM\n", stderr);
        return 2;
    }
    std::fstream file(argv[1], std::ios::binary | std::ios::in | std::ios::out);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
    if (!file.is_open() || file.bad()) {
        std::fprintf(stderr, "quolivar-stamp: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::optional<std::uint64_t> offset = quolivar::findStampOffset(bytes);
    if (!offset || !quolivar::stampProgram(bytes)) {
        std::fprintf(stderr, "quolivar-stamp: %s has no section %s to stamp\n", argv[1],
                     quolivar::kStampSection);
        return 1;
    }
    file.clear();
    file.seekp(static_cast<std::streamoff>(*offset));
    file.write(reinterpret_cast<const char*>(bytes.data() + *offset), quolivar::kStampSize);
    file.close();
    if (!file) {
        std::fprintf(stderr, "quolivar-stamp: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
