// A plain reference compiler for terms, written with growing strings and vectors, each
// routine in its plainest form: what the term compiler must agree with, byte for byte.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quolivar {

// What compiling a term gives: both error results, both flags and the code up to END.
struct Outcome {
    int errorCode = 0;
    int errorPosition = 0;
    int trigFlag = 0;
    int poleFlag = 0;
    std::vector<std::uint8_t> code;  // up to and including END

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

// The reference compiler's outcome for the term.
Outcome referenceOutcome(const std::string& term);

// compileTerm's outcome for the term.
Outcome compiledOutcome(const std::string& term);

}  // namespace quolivar
