// The two ways compileTerm compiles a term, and what they share. compileTerm tries the fast
// path and takes the full compiler when it gives up; the tests hold the two against each
// other. Internal to this folder and its tests.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "termcompiler/term_compiler.h"
#include "termcompiler/term_normalisation.h"

namespace quolivar {

// Positions are 8-bit and one past the end must not wrap to 0 ("no error").
inline constexpr std::size_t kMaxPreparedLength = 254;

// Room for everything but END, which always gets the last free byte.
inline constexpr std::size_t kCodeRoom = CompiledCode{}.size() - 1;

// Every emission can be charged to a character of its own in the term: an operator to its
// character (or its word's first letter), NEG to its minus sign, a name's opcode to the
// name's first letter, a constant to its first digit. Only a constant takes more than one
// byte, seven, and the character in front of its first digit, if any, is no digit (an
// operator, "(", a minus sign or a function name's last letter). So a term of n
// characters gives at most 4n + 3 bytes of code, and up to this length they always fit.
// Marked, such a term also stays within kMaxPreparedLength.
inline constexpr std::size_t kRoomyTermLength = (kCodeRoom - 3) / 4;
static_assert(kRoomyTermLength + kParameterMark.size() * ((kRoomyTermLength + 1) / 2) <=
              kMaxPreparedLength);

// Digit strings up to this length without fraction or exponent are integers below 2^30,
// exact in a Real48.
inline constexpr std::size_t kMaxSmallIntegerDigits = 9;

// The six bytes that parseReal gives for such an integer, byte 0 lowest: the value is exact,
// so no rounding is involved.
constexpr std::uint64_t smallIntegerBytes(std::uint32_t value) {
    if (value == 0) {
        return 0;
    }
    // The top bit is the hidden one; the 39 below it and the sign fill bytes 1 to 5.
    constexpr int kFractionBits = 39;
    constexpr int kBias = 129;
    const int top = std::bit_width(value) - 1;
    const std::uint64_t fraction =
        (std::uint64_t{value} << (kFractionBits - top)) & ((std::uint64_t{1} << kFractionBits) - 1);
    return static_cast<std::uint64_t>(kBias + top) | fraction << 8;
}

// The bytes of a Real48, byte 0 lowest, with "-" in front of its text: only the sign
// changes, and zero has none.
constexpr std::uint64_t negatedBytes(std::uint64_t bytes, bool negated) {
    constexpr std::uint64_t kSignBit = std::uint64_t{1} << 47;
    return negated && bytes != 0 ? bytes | kSignBit : bytes;
}

// The terms that users and files hold, in one pass over the text without preparing it: a
// term of at most kRoomyTermLength characters that it can show to be accepted. It gives up,
// with no value and the code untouched, at anything else; what it gives is what
// compileInFull gives.
std::optional<CompileResult> compileOnFastPath(std::string_view term, CompiledCode& code);

// Any term, with every error and its position.
CompileResult compileInFull(std::string_view term, CompiledCode& code);

}  // namespace quolivar
