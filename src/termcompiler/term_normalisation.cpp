#include "termcompiler/internal/term_normalisation.h"

#include <algorithm>
#include <array>

namespace quolivar {

namespace {

// a to z as capitals, every other byte unchanged; from a table, so that listing the
// characters has no branch that depends on them.
constexpr auto kCapitals = [] {
    std::array<char, 256> capitals{};
    for (std::size_t c = 0; c < capitals.size(); ++c) {
        capitals[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return capitals;
}();

char asCapital(char c) {
    return kCapitals[static_cast<unsigned char>(c)];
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

// A capital A, B, C or D with no capital on either side. Declared inline, a hint that GCC
// takes: it is asked for every such letter, and the call costs more than the test.
inline bool getsMark(std::string_view term, std::size_t i) {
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
    bool listNonBlanks;
    bool keepText = true;
    bool traceOrigins = false;
};
constexpr Passes kMarking{.markLetters = true, .replaceWords = false, .listNonBlanks = false};
constexpr Passes kReplacing{.markLetters = false, .replaceWords = true, .listNonBlanks = false};
constexpr Passes kPreparing{.markLetters = true, .replaceWords = true, .listNonBlanks = true};
constexpr Passes kListing{
    .markLetters = true, .replaceWords = true, .listNonBlanks = true, .keepText = false};
constexpr Passes kTracing{.markLetters = true,
                          .replaceWords = true,
                          .listNonBlanks = false,
                          .keepText = false,
                          .traceOrigins = true};

// Both passes in one scan of the unmarked text, with the result of running them one after
// the other. All four letters are marked in this one scan: a mark holds no capital and a
// marked letter has none beside it, so no mark changes whether another letter stands alone.
// A word of the marked text is a word of the unmarked one whose first letter got no mark:
// its second letter, O or I, never gets one, and the mark of a D that ends MOD follows the
// operator.
// The lengths are kept in locals: stores into the character buffers may alias a member.
// Returns the length of the result, which goes to prepared when the text is kept.
template <Passes passes>
std::size_t prepare(std::string_view text, PreparedText* prepared, NonBlankCharacters* nonBlanks,
                    PreparedOrigins* origins = nullptr) {
    std::size_t length = 0;
    std::size_t count = 0;
    // Blanks are rare in terms, so the branch on them is well predicted.
    const auto append = [&](char c, std::size_t origin) {
        if constexpr (passes.keepText) {
            prepared->characters[length] = c;
        }
        if constexpr (passes.traceOrigins) {
            origins->termIndices[length] = static_cast<std::uint8_t>(origin);
        }
        ++length;
        if constexpr (passes.listNonBlanks) {
            if (c != ' ') {
                ++count;
                nonBlanks->capitals[count] = asCapital(c);
                nonBlanks->positions[count] = static_cast<std::uint16_t>(length);
            }
        }
    };
    // The mark stems from the gap after its letter, which is at letter. Its blanks are
    // appended as the constant they are, so that no test of them is left to run.
    static_assert(kParameterMark.substr(1).find_first_not_of(' ') == std::string_view::npos);
    const auto appendMark = [&](std::size_t letter) {
        append(kParameterMark[0], letter + 1);
        for (std::size_t blank = 1; blank < kParameterMark.size(); ++blank) {
            append(' ', letter + 1);
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!mayBeRewritten(text[i])) {
            append(text[i], i);
            continue;
        }
        bool marked = passes.markLetters && getsMark(text, i);
        const char operation = passes.replaceWords && !marked ? operatorWordAt(text, i) : 0;
        if (operation != 0) {
            append(operation, i);
            i += 2;  // to the word's last letter
            marked = passes.markLetters && getsMark(text, i);
        } else {
            append(text[i], i);
        }
        if (marked) {
            appendMark(i);
        }
    }
    if constexpr (passes.keepText) {
        prepared->length = length;
    }
    if constexpr (passes.traceOrigins) {
        origins->length = length;
    }
    if constexpr (passes.listNonBlanks) {
        nonBlanks->positions[0] = 0;
        nonBlanks->capitals[count + 1] = '\0';
        nonBlanks->count = count;
    }
    return length;
}

std::string_view asCountedString(std::string_view term) {
    return term.substr(0, std::min(term.size(), kMaxTermLength));
}

}  // namespace

PreparedText markParameters(std::string_view term) {
    PreparedText marked;
    prepare<kMarking>(asCountedString(term), &marked, nullptr);
    return marked;
}

PreparedText replaceOperatorWords(std::string_view text) {
    PreparedText replaced;
    prepare<kReplacing>(text.substr(0, std::min(text.size(), kPreparedCapacity)), &replaced,
                        nullptr);
    return replaced;
}

PreparedText prepareTerm(std::string_view term, NonBlankCharacters& nonBlanks) {
    PreparedText prepared;
    prepare<kPreparing>(asCountedString(term), &prepared, &nonBlanks);
    return prepared;
}

PreparedOrigins traceOrigins(std::string_view term) {
    PreparedOrigins origins;
    prepare<kTracing>(asCountedString(term), nullptr, nullptr, &origins);
    return origins;
}

std::size_t listPreparedTerm(std::string_view term, NonBlankCharacters& nonBlanks) {
    return prepare<kListing>(asCountedString(term), nullptr, &nonBlanks);
}

}  // namespace quolivar
