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

bool spellsAt(std::string_view text, std::size_t p, std::string_view word) {
    if (p + word.size() > text.size()) {
        return false;
    }
    return std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(p),
                      [](char w, char c) { return w == asCapital(c); });
}

void append(PreparedText& text, std::string_view characters) {
    std::copy(characters.begin(), characters.end(), text.characters.begin() + text.length);
    text.length += characters.size();
}

}  // namespace

// One pass does what scanning once per letter A, B, C, D does: a mark holds no capital and
// a marked letter has no capital beside it, so marking never changes whether another letter
// stands alone.
PreparedText markParameters(std::string_view term) {
    term = term.substr(0, std::min(term.size(), kMaxTermLength));
    PreparedText marked;
    for (std::size_t i = 0; i < term.size(); ++i) {
        marked.characters[marked.length++] = term[i];
        if (isParameterLetter(term[i]) && standsAlone(term, i)) {
            append(marked, kParameterMark);
        }
    }
    return marked;
}

PreparedText replaceOperatorWords(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kPreparedCapacity));
    PreparedText replaced;
    std::size_t p = 0;
    while (p < text.size()) {
        if (spellsAt(text, p, "MOD")) {
            append(replaced, "?");
            p += 3;
        } else if (spellsAt(text, p, "DIV")) {
            append(replaced, "\\");
            p += 3;
        } else {
            replaced.characters[replaced.length++] = text[p++];
        }
    }
    return replaced;
}

}  // namespace quolivar
