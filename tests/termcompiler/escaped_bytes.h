// A term's bytes as the tests show them in messages: printable ASCII as it is, a backslash
// doubled, every other byte as \xHH, so that a NUL, a control character or a byte of code page
// 437 neither cuts nor garbles a message; and a term as the name of its test case.
#pragma once

#include <array>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace quolivar::testing {

inline constexpr std::string_view kHexDigits = "0123456789ABCDEF";

inline std::string escapedBytes(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHexDigits[byte >> 4];
            shown += kHexDigits[byte & 0xF];
        }
    }
    return shown;
}

// A term as a test's parameter in a failure's message: in quotes, escaped.
inline void printTermParameter(std::string_view term, std::ostream* out) {
    *out << '"' << escapedBytes(term) << '"';
}

// A term as the name of its case, which ends the test's name: letters and digits as they are,
// every other character as a word, the words joined by '_' (" A*SIN(X)" is
// A_times_SIN_open_X_close); a blank only parts two words. Blanks alone are "blank", nothing is
// "empty". A name of more than 80 characters keeps its first 60 and gets the term's length, so
// that two long terms keep two names.
inline std::string termCaseName(std::string_view term) {
    constexpr std::string_view kSymbols = "+-*/^().,$~=|";
    constexpr std::array<std::string_view, kSymbols.size()> kSymbolWords{
        "plus",  "minus", "times",  "over",  "pow",    "open", "close",
        "point", "comma", "dollar", "tilde", "equals", "bar"};
    std::string name;
    bool inWord = false;
    for (const char c : term) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte) != 0) {
            if (!inWord && !name.empty()) {
                name += '_';
            }
            name += c;
            inWord = true;
            continue;
        }
        inWord = false;
        if (c == ' ') {
            continue;
        }
        if (!name.empty()) {
            name += '_';
        }
        if (const std::size_t symbol = kSymbols.find(c); symbol != std::string_view::npos) {
            name += kSymbolWords[symbol];
        } else {
            name += 'x';
            name += kHexDigits[byte >> 4];
            name += kHexDigits[byte & 0xF];
        }
    }
    if (name.empty()) {
        return term.empty() ? "empty" : "blank";
    }
    constexpr std::size_t kLongName = 80;
    constexpr std::size_t kKeptOfLongName = 60;
    if (name.size() > kLongName) {
        name.resize(kKeptOfLongName);
        while (name.back() == '_') {
            name.pop_back();
        }
        name += "_etc_" + std::to_string(term.size()) + "_bytes";
    }
    return name;
}

}  // namespace quolivar::testing
