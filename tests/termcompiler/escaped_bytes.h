// A term's bytes as the tests show them, in messages and in test names: printable ASCII as it
// is, a backslash doubled, every other byte as \xHH. So a NUL, a control character or a byte
// of code page 437 neither cuts nor garbles a name, and names are the same from build to build.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace quolivar::testing {

inline std::string escapedBytes(std::string_view text) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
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

// A term as a test's parameter, which names the test: in quotes, and a text of more than 60
// bytes by its first 40 and its length, since test listings cut a parameter at 250
// characters and two long texts would share a name.
inline void printTermParameter(std::string_view term, std::ostream* out) {
    constexpr std::size_t kLongText = 60;
    constexpr std::size_t kShownOfLongText = 40;
    if (term.size() <= kLongText) {
        *out << '"' << escapedBytes(term) << '"';
    } else {
        *out << '"' << escapedBytes(term.substr(0, kShownOfLongText)) << "\"... (" << term.size()
             << " bytes)";
    }
}

}  // namespace quolivar::testing
