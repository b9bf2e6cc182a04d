// Runs compiled code for one X: the value the term gives there, or none where it is undefined.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "termcompiler/term_compiler.h"

namespace quolivar {

// The values of the parameters A, B, C and D, in that order.
using ParameterValues = std::array<double, 4>;
// Their names, in the same order.
inline constexpr std::string_view kParameterNames = "ABCD";
static_assert(kParameterNames.size() == ParameterValues{}.size());

// The value of the code at x, computed in doubles on a stack. No value where the term is
// undefined: a division by zero, a root or logarithm out of its domain, a negative base
// with a fractional exponent, a result beyond the largest Real48, an unknown opcode, an
// opcode without its operands, code that ends with other than one value or meets no END
// inside the buffer. A result below the smallest Real48 counts as zero, as a Real48 holds it.
// Operands are checked before each operation, so nothing divides by zero or leaves its
// domain; nothing is thrown, and no NaN or infinity comes out. Reads nothing behind END or
// outside the buffer; allocates nothing.
std::optional<double> evaluateCode(const CompiledCode& code, double x,
                                   const ParameterValues& parameters);

}  // namespace quolivar
