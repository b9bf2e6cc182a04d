#include "termcompiler/term_normalisation.h"

#include <algorithm>

namespace quolivar {

namespace {

// Only the capitals decide whether a parameter letter stands alone; small letters,
// digits, blanks and the tilde do not join a word.
bool isWordLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isParameterLetter(char c) {
    return c >= 'A' && c <= 'D';
}

// a to z as capitals, every other byte unchanged.
char asCapital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool standsAlone(std::string_view term, std::size_t i) {
    return (i == 0 || !isWordLetter(term[i - 1])) &&
           (i + 1 == term.size() || !isWordLetter(term[i + 1]));
}

// Whether the two characters after p, as capitals, are rest (of MOD or DIV).
bool continuesWith(std::string_view text, std::size_t p, std::string_view rest) {
    return p + 2 < text.size() && asCapital(text[p + 1]) == rest[0] &&
           asCapital(text[p + 2]) == rest[1];
}

// The operator that the word starting at p stands for, or 0.
char operatorWordAt(std::string_view text, std::size_t p) {
    switch (asCapital(text[p])) {
        case 'M':
            return continuesWith(text, p, "OD") ? '?' : 0;
        case 'D':
            return continuesWith(text, p, "IV") ? '\\' : 0;
        default:
            return 0;
    }
}

}  // namespace

// One pass does what scanning once per letter A, B, C, D does: a mark holds no capital and
// a marked letter has no capital beside it, so marking never changes whether another letter
// stands alone.
// The lengths are kept in locals: stores into the character buffer may alias a member.
PreparedText markParameters(std::string_view term) {
    term = term.substr(0, std::min(term.size(), kMaxTermLength));
    PreparedText marked;
    std::size_t length = 0;
    for (std::size_t i = 0; i < term.size(); ++i) {
        marked.characters[length++] = term[i];
        if (isParameterLetter(term[i]) && standsAlone(term, i)) {
            std::copy(kParameterMark.begin(), kParameterMark.end(),
                      marked.characters.begin() + static_cast<std::ptrdiff_t>(length));
            length += kParameterMark.size();
        }
    }
    marked.length = length;
    return marked;
}

PreparedText replaceOperatorWords(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kPreparedCapacity));
    PreparedText replaced;
    std::size_t length = 0;
    std::size_t p = 0;
    while (p < text.size()) {
        if (const char operation = operatorWordAt(text, p)) {
            replaced.characters[length++] = operation;
            p += 3;
        } else {
            replaced.characters[length++] = text[p++];
        }
    }
    replaced.length = length;
    return replaced;
}

}  // namespace quolivar
