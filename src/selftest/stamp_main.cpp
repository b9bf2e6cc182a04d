// quolivar-stamp FILE: appends the self-test trailer to a freshly linked executable.
// A file that already carries a valid trailer is left as it is, so a second run is harmless.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "selftest/self_test.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quolivar-stamp EXECUTABLE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, "quolivar-stamp: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "quolivar-stamp: cannot read %s\n", argv[1]);
        return 1;
    }
    if (quolivar::carriesValidTrailer(bytes)) {
        return 0;
    }
    const quolivar::Trailer trailer = quolivar::makeTrailer(bytes);
    std::ofstream out(argv[1], std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(trailer.data()),
              static_cast<std::streamsize>(trailer.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "quolivar-stamp: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
