#include "batch.h"

#include <cstdio>

#include "definitions/hex_digits.h"

namespace quolivar::def {

void forEachInputLine(const std::function<void(std::string_view line)>& handle) {
    std::string line;
    int c;
    bool pending = false;
    while ((c = std::getchar()) != EOF) {
        if (c == '\n') {
            handle(line);
            line.clear();
            pending = false;
        } else {
            line.push_back(static_cast<char>(c));
            pending = true;
        }
    }
    if (pending) {
        handle(line);
    }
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

std::optional<Real48> real48FromHex(std::string_view text) {
    Real48 value;
    if (text.size() != 2 * value.bytes.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < value.bytes.size(); ++i) {
        int high = hexDigitValue(text[2 * i]);
        int low = hexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        value.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return value;
}

}  // namespace quolivar::def
