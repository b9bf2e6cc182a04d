// The batch commands over the real-number conversions: parse-real, format-real and round.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "batch.h"
#include "commands.h"
#include "common/command_line.h"
#include "messages.h"
#include "numbers/real48.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

// The top of BREITE's range. The bound is inclusive, so 255 is taken and 256 ends in a usage
// error.
constexpr int kWidestText = 255;
constexpr int kMostDecimals = 1'000'000;

void printLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// Takes the whole word or nothing. from_chars skips no blanks and knows no plus sign, so " 5" and
// "+5" give none. "12x" stops at the x, so end is not the word's end. An empty word and one too
// large for int come back as errors, and "-1" is read but falls below a lowest of 0.
std::optional<int> integerArgument(std::string_view word, int lowest, int highest) {
    int value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// Runs describe on every line that is a hex12 value; any other line is reported on standard
// error with its number and makes the status 1.
template <typename Describe>
int forEachHexLine(Describe describe) {
    int status = 0;
    // The callback changes status by reference, so a bad line is remembered after later good ones.
    const bool read = forEachInputLine([&](std::string_view line, std::size_t number) {
        std::optional<Real48> value = real48FromHex(line);
        if (!value) {
            reportError("Zeile " + std::to_string(number) + ": " + quotedText(line) +
                        ": keine 12 Hexadezimalziffern (die sechs Bytes einer Zahl)");
            status = 1;
            // Leaves the callback for this line without printing to standard output. The lines
            // after it are still converted, so output lines can be fewer than input lines.
            return;
        }
        printLine(describe(*value));
    });
    // A failed read gives 1 even when every line that did arrive was good.
    return read ? status : 1;
}

}  // namespace

int runParseReal(Arguments arguments) {
    if (const ArgumentFault fault = CommandLine(arguments).fault()) {
        return usageError("parse-real", faultText(fault));
    }
    const bool read = forEachInputLine([](std::string_view line, std::size_t) {
        ParsedReal parsed = parseReal(line);
        // Printed whatever errorPosition says: a text that does not parse still gets its line with
        // position and bytes, and does not change the exit status. That keeps one output line for
        // each input line.
        std::printf("%d %s\n", parsed.errorPosition, hexText(parsed.value.bytes).c_str());
    });
    return read ? 0 : 1;
}

int runFormatReal(Arguments arguments) {
    // Both words are numbers, a negative one too: no options to tell apart.
    if (arguments.size() != 2) {
        return usageError("format-real", arguments.size() < 2
                                             ? "BREITE und NACHKOMMA fehlen"
                                             : "überzähliges Argument " + quotedText(arguments[2]));
    }
    const std::optional<int> width = integerArgument(arguments[0], 0, kWidestText);
    if (!width) {
        return usageError("format-real", "BREITE " + quotedText(arguments[0]) +
                                             ": eine ganze Zahl von 0 bis " +
                                             std::to_string(kWidestText) + " erwartet");
    }
    const std::optional<int> decimals = integerArgument(arguments[1], 0, kMostDecimals);
    if (!decimals) {
        return usageError("format-real", "NACHKOMMA " + quotedText(arguments[1]) +
                                             ": eine ganze Zahl von 0 bis " +
                                             std::to_string(kMostDecimals) + " erwartet");
    }
    // Both optionals were checked above, so they can be dereferenced here. The lambda may hold
    // them by reference because forEachHexLine has finished with it before this function returns.
    return forEachHexLine([&](Real48 value) { return formatReal(value, *width, *decimals); });
}

int runRound(Arguments arguments) {
    if (const ArgumentFault fault = CommandLine(arguments).fault()) {
        return usageError("round", faultText(fault));
    }
    // A value without a rounded integer prints "none" and leaves the status alone; a line that is
    // not hex12 goes to standard error and makes it 1.
    return forEachHexLine([](Real48 value) {
        std::optional<std::int32_t> rounded = roundToInteger(value);
        return rounded ? std::to_string(*rounded) : std::string("none");
    });
}

}  // namespace quolivar::def
