// What each character of a prepared term is to the parser: one table for the parser and for the
// words that tell its errors. Internal to this folder, its tests and its fuzz target.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quolivar {

// From a table, so that a test is one look.
enum CharacterClass : std::uint8_t {
    kDigit = 1,
    kNameCharacter = 2,    // the capitals, and the tilde of a parameter's mark
    kMayFollowNumber = 4,  // NUL, ")" and the operators
    kOperator = 8,         // + - * / ^, and ? and \ for MOD and DIV
    kForeign = 16,         // has no place anywhere in a term, as typed or prepared
};

inline constexpr auto kCharacterClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (char c = '0'; c <= '9'; ++c) {
        classes[static_cast<unsigned char>(c)] |= kDigit;
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        classes[static_cast<unsigned char>(c)] |= kNameCharacter;
    }
    classes['~'] |= kNameCharacter;
    for (unsigned char c : std::string_view("*+-/?\\^")) {
        classes[c] |= kOperator | kMayFollowNumber;
    }
    classes[')'] |= kMayFollowNumber;
    classes['\0'] |= kMayFollowNumber;
    // Small letters are read as capitals; "." and "$" are parts of numbers.
    constexpr std::string_view kOtherParts = " ().$";
    for (std::size_t c = 0; c < classes.size(); ++c) {
        const bool small = c >= 'a' && c <= 'z';
        if (classes[c] == 0 && !small &&
            kOtherParts.find(static_cast<char>(c)) == std::string_view::npos) {
            classes[c] = kForeign;
        }
    }
    return classes;
}();

inline bool hasClass(char c, CharacterClass characterClass) {
    return (kCharacterClasses[static_cast<unsigned char>(c)] & characterClass) != 0;
}

inline bool isDigit(char c) {
    return hasClass(c, kDigit);
}

inline bool isNameCharacter(char c) {
    return hasClass(c, kNameCharacter);
}

inline bool mayFollowNumber(char c) {
    return hasClass(c, kMayFollowNumber);
}

}  // namespace quolivar
