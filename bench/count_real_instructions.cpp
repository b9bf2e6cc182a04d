// Reads a set of number texts a given number of times with one reader, for counting the
// instructions under callgrind: the difference between two counts, divided by the texts read,
// is what one text costs, without what starting the program costs.
//   count_real_instructions parseReal|strtod|fast_float short|twenty REPEATS
#include <fast_float/fast_float.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/real48.h"
#include "real_texts.h"

namespace {

// Keeps the compiler from dropping a result it can see is unused.
volatile unsigned sink = 0;

void readWithParseReal(const std::string& text) {
    sink = sink + quolivar::parseReal(text).value.bytes[0];
}

void readWithStrtod(const std::string& text) {
    char* end = nullptr;
    sink = sink + static_cast<unsigned>(std::strtod(text.c_str(), &end) > 0);
}

void readWithFastFloat(const std::string& text) {
    double value = 0;
    fast_float::from_chars(text.data(), text.data() + text.size(), value);
    sink = sink + static_cast<unsigned>(value > 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs(
            "usage: count_real_instructions parseReal|strtod|fast_float short|twenty REPEATS\n",
            stderr);
        return 2;
    }
    const std::string_view reader = argv[1];
    void (*read)(const std::string&) = reader == "parseReal"    ? readWithParseReal
                                       : reader == "strtod"     ? readWithStrtod
                                       : reader == "fast_float" ? readWithFastFloat
                                                                : nullptr;
    const auto& texts = std::string_view(argv[2]) == "short" ? quolivar::bench::kShortTexts
                                                             : quolivar::bench::kLongTexts;
    const long repeats = std::atol(argv[3]);
    if (read == nullptr) {
        return 2;
    }
    for (long i = 0; i < repeats; ++i) {
        for (const std::string& text : texts) {
            read(text);
        }
    }
    return 0;
}
