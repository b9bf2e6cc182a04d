// Any words as a command line (split at NUL bytes), read with options of each kind: no UB; a
// suggestion is always a known option, and a fault's text never carries a control character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "common/suggestion.h"

namespace {

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

constexpr std::string_view kKnown[] = {"--file", "--exact", "-A", "--x", "--record-only"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    quolivar::CommandLine line(words);
    // An empty word after an option is its value, as getopt takes it; an empty value after
    // "=" is none.
    line.option("--file", "DATEI");
    line.flag("--exact");
    line.option("-A", "ZAHL");
    line.operands();
    const quolivar::ArgumentFault fault = line.fault();
    if (fault.kind == quolivar::ArgumentFault::Kind::unknownOption && !fault.closest.empty()) {
        require(std::ranges::find(kKnown, fault.closest) != std::end(kKnown));
    }
    const std::string said = quolivar::faultText(fault);
    require(std::ranges::none_of(
        said, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }));
    for (std::string_view word : words) {
        if (const auto closest = quolivar::closestWord(word, kKnown)) {
            require(std::ranges::find(kKnown, *closest) != std::end(kKnown));
        }
    }
    return 0;
}
