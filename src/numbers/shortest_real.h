// The exact text form of a Real48: the shortest decimal text that reads back to it.
#pragma once

#include <optional>
#include <string>

#include "numbers/real48.h"

namespace quolivar {

// The decimal text with the fewest significant digits that parseReal reads back to exactly
// these six bytes; among texts of that length the one nearest to the exact value (an exact
// tie takes the even last digit). None for six bytes that no text gives: an exponent byte of
// 0 with any other bit set (parseReal gives a zero as six zero bytes, also for "-0").
//
// The form: "-" for a negative value, then for a magnitude from 1E-5 to below 1E15 plain
// decimal with a point only where a fraction follows ("0", "2.5", "-0.4", "0.00012",
// "123456789012000"); otherwise one digit, the other digits after a point, and "E" with the
// decimal exponent ("1.7E38", "-2.9387358771E-39", "1E15"). Either form stays within
// parseReal's limits on the exponent and the digits. At most 14 significant digits, at most 21
// characters ("-0.0000" and 14 digits).
std::optional<std::string> shortestReal(Real48 value);

}  // namespace quolivar
