/*
 * Reads standard input byte by byte, hands each finished line to a callback, and converts between
 * bytes and hex text. The line reader holds one line at a time, so its buffer stays within
 * kLongestLine. real48FromHex builds on bytesFromHex and adds the length check.
 */
#include "batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "messages.h"
#include "numbers/hex_digits.h"

namespace quolivar::def {

bool forEachInputLine(
    const std::function<void(std::string_view line, std::size_t number)>& handle) {
    std::string line;
    std::size_t number = 0;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c == '\n') {
            handle(line, ++number);
            line.clear();
        } else if (line.size() == kLongestLine) {
            // number counts the lines already handled, so the line being read is number + 1. A
            // line of exactly 4096 bytes still passes when '\n' comes next; one more byte ends the
            // run.
            reportError("Zeile " + std::to_string(number + 1) + ": länger als " +
                        std::to_string(kLongestLine) + " Bytes - abgebrochen");
            return false;
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // getchar gives EOF for a failure as well as for the end, so this must come before the rest in
    // line is handled as a last line.
    if (std::ferror(stdin) != 0) {
        reportError("Standardeingabe: " + readFailureText(errno));
        return false;
    }
    if (!line.empty()) {
        handle(line, ++number);
    }
    return true;
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> bytesFromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 2);
    // "1f" gives 1 * 16 + 15 = 31. An empty text gives an empty vector, not nullopt.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigitValue(text[2 * i]);
        const int low = hexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

std::optional<Real48> real48FromHex(std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> bytes = bytesFromHex(text);
    Real48 value;
    if (!bytes || bytes->size() != value.bytes.size()) {
        return std::nullopt;
    }
    std::ranges::copy(*bytes, value.bytes.begin());
    return value;
}

}  // namespace quolivar::def
