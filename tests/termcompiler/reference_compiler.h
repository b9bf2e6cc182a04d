// A plain reference compiler for terms, written with growing strings and vectors, each
// routine in its plainest form: what the term compiler must agree with, byte for byte.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quolivar::testing {

// What compiling a term gives: both error results, both flags and the code up to END; and what
// the first error was, the character there and where an unknown name of the first error begins.
struct Outcome {
    int errorCode = 0;
    int errorPosition = 0;
    int trigFlag = 0;
    int poleFlag = 0;
    std::vector<std::uint8_t> code;  // up to and including END
    int firstErrorCode = 0;
    int errorCharacter = 0;
    int characterBefore = 0;
    int unknownNamePosition = 0;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// The reference compiler's outcome for the term.
Outcome referenceOutcome(const std::string& term);

// compileTerm's outcome for the term.
Outcome compiledOutcome(const std::string& term);

}  // namespace quolivar::testing
