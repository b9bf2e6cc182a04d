// The two passes that prepare a term text for the parser: parameter letters get a mark,
// the operator words MOD and DIV become one-character operators. Internal to this folder,
// its tests and its fuzz target.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quolivar {

// A term as the editor and the file hold it: a counted string of at most 255 characters.
inline constexpr std::size_t kMaxTermLength = 255;

// What follows every stand-alone parameter letter.
inline constexpr std::string_view kParameterMark = "~    ";

// Stand-alone letters need a non-capital between them, so a term holds at most 128.
inline constexpr std::size_t kPreparedCapacity =
    kMaxTermLength + kParameterMark.size() * ((kMaxTermLength + 1) / 2);

// A term during preparation, in a fixed buffer so that preparing never allocates.
struct PreparedText {
    std::array<char, kPreparedCapacity> characters;  // only the first length are meaningful
    std::size_t length = 0;

    std::string_view view() const { return {characters.data(), length}; }
};

// The term with "~    " behind each capital A, B, C or D that has no capital A to Z on
// either side. A term longer than kMaxTermLength is cut to that length first, as a counted
// string would hold it.
PreparedText markParameters(std::string_view term);

// The text with every MOD replaced by "?" and every DIV by "\", in any mix of capitals and
// small letters, also inside longer words. A text longer than kPreparedCapacity is cut first.
PreparedText replaceOperatorWords(std::string_view text);

// The characters of a prepared text other than blanks, in order, as a reader that skips
// blanks meets them: small letters as capitals, each with its position in the text, from 1.
// Entry 0 stands for position 0, before the first character; entries 1 to count hold them,
// and capital count + 1 is NUL.
struct NonBlankCharacters {
    std::array<char, kPreparedCapacity + 2> capitals;
    std::array<std::uint16_t, kPreparedCapacity + 1> positions;
    std::size_t count = 0;
};

// replaceOperatorWords of markParameters of the term, in one pass that also lists the
// result's non-blank characters.
PreparedText prepareTerm(std::string_view term, NonBlankCharacters& nonBlanks);

// Where each character of the prepared text comes from, so that a position in it can be
// counted back in the term: the index in the term of the character it stems from. An
// operator stems from its word's first letter, the characters of a mark from the gap after
// its letter (the letter's index + 1).
struct PreparedOrigins {
    std::array<std::uint8_t, kPreparedCapacity>
        termIndices;  // only the first length are meaningful
    std::size_t length = 0;
};

// The origins of prepareTerm's result, cut to a counted string as it cuts the term.
PreparedOrigins traceOrigins(std::string_view term);

// The listing of prepareTerm without writing the prepared text, for a reader that needs
// no more; returns that text's length.
std::size_t listPreparedTerm(std::string_view term, NonBlankCharacters& nonBlanks);

}  // namespace quolivar
