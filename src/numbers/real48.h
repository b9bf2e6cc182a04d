// The six-byte real number format of the definitions file and the compiled code,
// and its text forms. All functions are pure and never allocate except where they
// return a std::string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// Exact for every Real48 (zero gives +0.0).
double real48ToDouble(Real48 value);

// Nearest Real48, halves away from zero; no value when out of range.
std::optional<Real48> real48FromDouble(double value);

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
