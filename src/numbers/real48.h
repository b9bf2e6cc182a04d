// The six-byte real number format of the definitions file and the compiled code,
// and its text forms. All functions are pure and never allocate except where they
// return a std::string.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace quolivar {

// Byte 0: biased exponent (0 means zero); bytes 1-5: 39-bit fraction, least
// significant byte first; bit 7 of byte 5: sign.
struct Real48 {
    std::array<std::uint8_t, 6> bytes{};
    friend bool operator==(const Real48&, const Real48&) = default;
};

// Byte 0 holds the exponent with this bias: 1.0 is 81 00 00 00 00 00.
inline constexpr int kReal48ExponentBias = 129;
// The 39 fraction bits of bytes 1 to 5 and the hidden leading 1.
inline constexpr int kReal48SignificandBits = 40;

// The smallest magnitude above zero (exponent byte 1) and the largest (2^127 - 2^87).
inline constexpr double kSmallestReal48 = 0x1p-128;
inline constexpr double kLargestReal48 = 0x1p127 - 0x1p87;
// Half a unit of the last place beyond the largest: from here on real48FromDouble gives none.
inline constexpr double kBeyondReal48 = kLargestReal48 + 0x1p86;

// Exact for every Real48 (zero gives +0.0).
double real48ToDouble(Real48 value);

// Nearest Real48, halves away from zero; no value when out of range.
std::optional<Real48> real48FromDouble(double value);

// A Real48 in one register: byte 0 in the lowest eight bits, byte 5 in bits 40 to 47. Built
// there and stored once, rather than byte by byte into memory and copied about.
using PackedReal48 = std::uint64_t;

inline Real48 real48FromPacked(PackedReal48 packed) {
    static_assert(std::endian::native == std::endian::little, "the bytes are stored as they lie");
    Real48 value;
    std::memcpy(value.bytes.data(), &packed, value.bytes.size());
    return value;
}

// The integer with the sign given, exactly: what parseReal gives for its digits (zero has no
// sign). Inline, as the compiler makes one for each whole number of a term.
inline Real48 real48FromInteger(std::uint32_t magnitude, bool negative) {
    if (magnitude == 0) {
        return {};
    }
    constexpr int kFractionBits = kReal48SignificandBits - 1;
    const int top = std::bit_width(magnitude) - 1;  // where the hidden bit is
    const std::uint64_t fraction = (std::uint64_t{magnitude} << (kFractionBits - top)) &
                                   ((std::uint64_t{1} << kFractionBits) - 1);
    return real48FromPacked(static_cast<PackedReal48>(kReal48ExponentBias + top) |
                            (fraction | std::uint64_t{negative} << kFractionBits) << 8);
}

// Fixed-point text right-aligned in width (never cut); decimals above 11 count as 11.
std::string formatReal(Real48 value, int width, int decimals);

// Decimal text right-aligned in width (never cut).
std::string formatInteger(std::int32_t value, int width);

struct ParsedReal {
    Real48 value;           // six zero bytes when errorPosition != 0
    int errorPosition = 0;  // 0: the whole text is one valid number; else 1-based position
};

// Reads one number that must fill the whole text (up to 255 characters).
// Rounds the exact decimal value once; allocates nothing.
ParsedReal parseReal(std::string_view text);

// The exact value of a text that parseReal reads whole: digits * 10^exponent, the digits
// without leading zeros (none for zero, which is never negative); none for a text parseReal
// refuses.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};
std::optional<ExactDecimal> exactDecimal(std::string_view text);

// How many characters from the start of text, a digit, make one number: digits, "." and
// digits, then "E" or "e", a sign, and digits or "$" and hexadecimal digits, each part
// optional. That is where parseReal stops when a character that cannot continue a number
// follows them; parseReal of those characters alone then finds the number's own faults (an
// exponent cut short, a value out of range). Allocates nothing.
std::size_t numberLength(std::string_view text);

// Nearest integer, halves away from zero; no value when its magnitude would
// reach 2^31.
std::optional<std::int32_t> roundToInteger(Real48 value);

}  // namespace quolivar
