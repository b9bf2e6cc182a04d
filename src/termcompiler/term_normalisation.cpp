#include "termcompiler/term_normalisation.h"

#include <algorithm>
#include <array>

namespace quolivar {

namespace {

// a to z as capitals, every other byte unchanged.
char asCapital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only the capitals decide whether a parameter letter stands alone; small letters,
// digits, blanks and the tilde do not join a word.
bool isWordLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Most characters are neither a parameter letter nor the first letter of MOD or DIV, and
// one look into this table lets them pass.
constexpr auto kMayBeRewritten = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : std::string_view("ABCDMmd")) {
        table[c] = true;
    }
    return table;
}();

bool mayBeRewritten(char c) {
    return kMayBeRewritten[static_cast<unsigned char>(c)];
}

// A capital A, B, C or D with no capital on either side.
bool getsMark(std::string_view term, std::size_t i) {
    return term[i] >= 'A' && term[i] <= 'D' && (i == 0 || !isWordLetter(term[i - 1])) &&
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

struct Passes {
    bool markLetters;
    bool replaceWords;
};

// Both passes in one scan of the unmarked text, with the result of running them one after
// the other. All four letters are marked in this one scan: a mark holds no capital and a
// marked letter has none beside it, so no mark changes whether another letter stands alone.
// A word of the marked text is a word of the unmarked one whose first letter got no mark:
// its second letter, O or I, never gets one, and the mark of a D that ends MOD follows the
// operator.
// The length is kept in a local: stores into the character buffer may alias a member.
template <Passes passes>
PreparedText prepare(std::string_view text) {
    PreparedText prepared;
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!mayBeRewritten(text[i])) {
            prepared.characters[length++] = text[i];
            continue;
        }
        bool marked = passes.markLetters && getsMark(text, i);
        const char operation = passes.replaceWords && !marked ? operatorWordAt(text, i) : 0;
        if (operation != 0) {
            prepared.characters[length++] = operation;
            i += 2;  // to the word's last letter
            marked = passes.markLetters && getsMark(text, i);
        } else {
            prepared.characters[length++] = text[i];
        }
        if (marked) {
            std::copy(kParameterMark.begin(), kParameterMark.end(),
                      prepared.characters.begin() + static_cast<std::ptrdiff_t>(length));
            length += kParameterMark.size();
        }
    }
    prepared.length = length;
    return prepared;
}

std::string_view asCountedString(std::string_view term) {
    return term.substr(0, std::min(term.size(), kMaxTermLength));
}

}  // namespace

PreparedText markParameters(std::string_view term) {
    return prepare<{.markLetters = true, .replaceWords = false}>(asCountedString(term));
}

PreparedText replaceOperatorWords(std::string_view text) {
    return prepare<{.markLetters = false, .replaceWords = true}>(
        text.substr(0, std::min(text.size(), kPreparedCapacity)));
}

PreparedText prepareTerm(std::string_view term) {
    return prepare<{.markLetters = true, .replaceWords = true}>(asCountedString(term));
}

}  // namespace quolivar
