#include "numbers/real48.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "numbers/internal/real48_bits.h"

namespace quolivar {

namespace {

using namespace real48_bits;

constexpr int kMaxDecimals = 11;
constexpr int kMaxWidth = 255;  // a counted string holds no more

// ---- the six bytes ------------------------------------------------------------------------

struct Real48Parts {
    std::uint64_t significand = 0;  // with the hidden bit; 0 for zero
    int exponent = 0;               // the value is significand * 2^exponent
    bool negative = false;          // the sign bit, also of a zero
};

Real48Parts decompose(Real48 value) {
    Real48Parts parts;
    parts.negative = (value.bytes[5] & 0x80) != 0;
    if (value.bytes[0] == 0) {
        return parts;
    }
    std::uint64_t fraction = value.bytes[5] & 0x7f;
    for (int i = 4; i >= 1; --i) {
        fraction = (fraction << 8) | value.bytes[i];
    }
    parts.significand = kHiddenBit | fraction;
    parts.exponent = value.bytes[0] - kReal48ExponentBias - (kReal48SignificandBits - 1);
    return parts;
}

// ---- writing a number ----------------------------------------------------------------------

// floor(|value|); below 2^127, so it always fits.
Wide integerPart(const Real48Parts& parts) {
    if (parts.exponent >= 0) {
        return Wide{parts.significand} << parts.exponent;
    }
    return -parts.exponent >= kReal48SignificandBits ? 0 : parts.significand >> -parts.exponent;
}

// |value| * 10^places rounded half away from zero, for the places formatReal chooses; the
// result stays below 10^12. Every product and divisor here fits 128 bits.
std::uint64_t roundedAtPlaces(const Real48Parts& parts, int places) {
    if (parts.significand == 0) {
        return 0;
    }
    if (places >= 0) {
        // The value is below 10^11 here, so the exponent is negative.
        int shift = -parts.exponent;
        if (shift > 100) {
            return 0;  // the product stays below 2^77
        }
        Wide product = Wide{parts.significand} * kPowersOfTen[places];
        return static_cast<std::uint64_t>((product + (Wide{1} << (shift - 1))) >> shift);
    }
    Wide divisor = kPowersOfTen[-places];
    Wide dividend = parts.significand;
    if (parts.exponent >= 0) {
        dividend <<= parts.exponent;
    } else {
        divisor <<= -parts.exponent;
    }
    return static_cast<std::uint64_t>((dividend + divisor / 2) / divisor);
}

int decimalLength(Wide value) {
    int length = 1;
    while (length < static_cast<int>(kPowersOfTen.size()) && value >= kPowersOfTen[length]) {
        ++length;
    }
    return length;
}

std::string rightAligned(std::string_view text, int width) {
    auto padding = static_cast<std::size_t>(std::clamp(width, 0, kMaxWidth));
    padding = padding > text.size() ? padding - text.size() : 0;
    std::string aligned(padding, ' ');
    aligned.append(text);
    return aligned;
}

}  // namespace

// ---- conversions --------------------------------------------------------------------------

double real48ToDouble(Real48 value) {
    if (value.bytes[0] == 0) {
        return 0.0;
    }
    Real48Parts parts = decompose(value);
    std::uint64_t bits = (std::uint64_t{parts.negative} << 63) |
                         (std::uint64_t{value.bytes[0] + 894u} << 52) |
                         ((parts.significand & (kHiddenBit - 1)) << 13);
    return std::bit_cast<double>(bits);
}

std::optional<Real48> real48FromDouble(double value) {
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    auto bits = std::bit_cast<std::uint64_t>(value);
    int exponentField = static_cast<int>((bits >> 52) & 0x7ff);
    if (exponentField == 0) {
        return Real48{};  // zero of either sign, or a subnormal
    }
    if (exponentField == 0x7ff) {
        return std::nullopt;  // infinity or not a number
    }
    const PackedReal48 rounded = roundedToReal48((bits & kFractionMask) | (kFractionMask + 1),
                                                 exponentField - 1023 - 52, (bits >> 63) != 0);
    if (rounded == kOutOfRange) {
        return std::nullopt;
    }
    return real48FromPacked(rounded);
}

std::string formatReal(Real48 value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    Real48Parts parts = decompose(value);
    // At most 11 significant digits: fewer places when the integer part is long.
    Wide whole = integerPart(parts);
    int places = whole == 0 ? decimals : std::min(decimals, kMaxDecimals - decimalLength(whole));
    std::uint64_t rounded = roundedAtPlaces(parts, places);

    // The longest text: "-", 39 digits, ".", 11 decimals.
    std::array<char, 64> buffer{};
    char* end = buffer.data();
    if (parts.negative) {
        *end++ = '-';
    }
    std::array<char, 24> digits{};
    char* digitsEnd = std::to_chars(digits.data(), digits.data() + digits.size(), rounded).ptr;
    auto digitCount = static_cast<int>(digitsEnd - digits.data());
    int trailingZeros = decimals - places;  // places behind the 11th significant digit
    int totalDigits = std::max(digitCount + trailingZeros, decimals + 1);
    int leadingZeros = totalDigits - digitCount - trailingZeros;
    for (int i = 0; i < totalDigits; ++i) {
        if (i == totalDigits - decimals) {
            *end++ = '.';
        }
        int fromDigits = i - leadingZeros;
        *end++ = (fromDigits >= 0 && fromDigits < digitCount) ? digits[fromDigits] : '0';
    }
    return rightAligned(std::string_view(buffer.data(), end), width);
}

std::string formatInteger(std::int32_t value, int width) {
    std::array<char, 16> buffer{};
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return rightAligned(std::string_view(buffer.data(), end), width);
}

std::optional<std::int32_t> roundToInteger(Real48 value) {
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    Real48Parts parts = decompose(value);
    if (parts.significand == 0) {
        return 0;
    }
    if (parts.exponent >= 0) {
        return std::nullopt;  // at least 2^39
    }
    int shift = -parts.exponent;
    if (shift > kReal48SignificandBits + 1) {
        return 0;  // below 1/4
    }
    std::uint64_t magnitude = (parts.significand + (std::uint64_t{1} << (shift - 1))) >> shift;
    if (magnitude >= kLimit) {
        return std::nullopt;
    }
    auto result = static_cast<std::int32_t>(magnitude);
    return parts.negative ? -result : result;
}

}  // namespace quolivar
