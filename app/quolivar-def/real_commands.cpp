// The batch commands over the real-number conversions: parse-real, format-real and round.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "batch.h"
#include "commands.h"
#include "numbers/real48.h"

namespace quolivar::def {

namespace {

constexpr std::string_view kNotHex = "error: not a hex12 value";

void printLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

std::optional<int> integerArgument(std::string_view word, int lowest, int highest) {
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// Runs describe on every line that is a hex12 value; other lines get kNotHex and make
// the status 1.
template <typename Describe>
int forEachHexLine(Describe describe) {
    int status = 0;
    forEachInputLine([&](std::string_view line) {
        std::optional<Real48> value = real48FromHex(line);
        if (!value) {
            printLine(kNotHex);
            status = 1;
            return;
        }
        printLine(describe(*value));
    });
    return status;
}

}  // namespace

int runParseReal(Arguments arguments) {
    if (!arguments.empty()) {
        return usageError("parse-real");
    }
    forEachInputLine([](std::string_view line) {
        ParsedReal parsed = parseReal(line);
        std::printf("%d %s\n", parsed.errorPosition, hexText(parsed.value.bytes).c_str());
    });
    return 0;
}

int runFormatReal(Arguments arguments) {
    if (arguments.size() != 2) {
        return usageError("format-real");
    }
    std::optional<int> width = integerArgument(arguments[0], 0, 255);
    std::optional<int> decimals = integerArgument(arguments[1], 0, 1'000'000);
    if (!width || !decimals) {
        return usageError("format-real");
    }
    return forEachHexLine([&](Real48 value) { return formatReal(value, *width, *decimals); });
}

int runRound(Arguments arguments) {
    if (!arguments.empty()) {
        return usageError("round");
    }
    return forEachHexLine([](Real48 value) {
        std::optional<std::int32_t> rounded = roundToInteger(value);
        return rounded ? std::to_string(*rounded) : std::string("none");
    });
}

}  // namespace quolivar::def
