// parseReal, exactDecimal and numberLength: reading a number text as the exact value N * 10^k,
// rounded once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "numbers/hex_digits.h"
#include "numbers/internal/real48_bits.h"
#include "numbers/real48.h"

namespace quolivar {

namespace {

using namespace real48_bits;

// ---- N * 10^k for k >= 0: an exact product -------------------------------------------------

// 10^k = 5^k * 2^k: the power of two goes into the exponent.
PackedReal48 multipliedToReal48(Wide n, int k, bool negative) {
    if (n >> 64 == 0 && k <= 27) {  // 5^27 is the largest power of 5 below 2^63
        const Wide product =
            Wide{static_cast<std::uint64_t>(n)} * static_cast<std::uint64_t>(kPowersOfFive[k]);
        return roundedToReal48(product, k, negative);
    }
    if (bitLength(n) + bitLength(kPowersOfFive[k]) > 128) {
        return kOutOfRange;  // at least 2^127, beyond the largest Real48
    }
    return roundedToReal48(n * kPowersOfFive[k], k, negative);
}

// ---- N * 10^-j, exactly, by long division ---------------------------------------------------

// Enough for N * 2^s with N below 2^128 and s up to 42 + the bit length of 5^74.
constexpr int kLimbs = 4;
using Limbs = std::array<std::uint64_t, kLimbs>;

Limbs shiftedIntoLimbs(Wide value, int shift) {
    Limbs limbs{};
    const int limb = shift / 64;
    const int bits = shift % 64;
    const auto low = static_cast<std::uint64_t>(value);
    const auto high = static_cast<std::uint64_t>(value >> 64);
    limbs[limb] = low << bits;
    if (limb + 1 < kLimbs) {
        limbs[limb + 1] = (high << bits) | (bits != 0 ? low >> (64 - bits) : 0);
    }
    if (limb + 2 < kLimbs && bits != 0) {
        limbs[limb + 2] = high >> (64 - bits);
    }
    return limbs;
}

void divideLimbs(Limbs& limbs, std::uint64_t divisor) {
    Wide remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const Wide current = (remainder << 64) | limbs[i];
        limbs[i] = static_cast<std::uint64_t>(current / divisor);
        remainder = current % divisor;
    }
}

// floor(n * 2^shift / 5^fives); the caller keeps the quotient below 2^128.
Wide shiftedQuotient(Wide n, int shift, int fives) {
    constexpr int kFivesPerStep = 27;  // 5^27 is the largest power of 5 below 2^63
    if (fives <= kFivesPerStep && bitLength(n) + shift < 128) {
        return (n << shift) / static_cast<std::uint64_t>(kPowersOfFive[fives]);
    }
    // floor(floor(a / b) / c) = floor(a / (b * c)), so the divisor may come in steps.
    Limbs limbs = shiftedIntoLimbs(n, shift);
    for (int left = fives; left > 0; left -= kFivesPerStep) {
        divideLimbs(limbs,
                    static_cast<std::uint64_t>(kPowersOfFive[std::min(left, kFivesPerStep)]));
    }
    return (Wide{limbs[1]} << 64) | limbs[0];
}

// The slow and plain way, for the values that the faster ones below cannot decide.
PackedReal48 dividedExactly(Wide n, int fives, bool negative) {
    // A bound on the bit length of 5^fives (log2 5 < 2.322) so that the quotient has 42 bits.
    const int fiveBits = fives * 2322 / 1000 + 1;
    const int shift = std::max(0, kReal48SignificandBits + 2 + fiveBits - bitLength(n));
    return roundedToReal48(shiftedQuotient(n, shift, fives), -fives - shift, negative);
}

// ---- N * 10^-j by multiplying ---------------------------------------------------------------

constexpr int kMostFives = 74;       // k goes down to -74
constexpr int kMostExactFives = 27;  // 5^27 is the largest power of 5 below 2^64

// 5^-j as a 128-bit significand a little below it: floor(2^shift / 5^j), shift = 127 + the bit
// length of 5^j, so that the significand lies in [2^127, 2^128) and is less than one unit in
// its last place below 2^shift / 5^j.
struct ReciprocalOfFive {
    Wide significand = 0;
    int shift = 0;
};

constexpr std::array<ReciprocalOfFive, kMostFives + 1> reciprocalsOfFive() {
    std::array<ReciprocalOfFive, kMostFives + 1> table{};  // 5^0 is not needed: k < 0
    for (int j = 1; j <= kMostFives; ++j) {
        // The bit length of 5^j, from 5^j in three limbs (5^74 < 2^173).
        std::array<std::uint64_t, 3> power{1, 0, 0};
        for (int i = 0; i < j; ++i) {
            Wide carry = 0;
            for (std::uint64_t& limb : power) {
                carry += Wide{limb} * 5;
                limb = static_cast<std::uint64_t>(carry);
                carry >>= 64;
            }
        }
        int length = 0;
        for (int i = 2; i >= 0 && length == 0; --i) {
            length = power[i] == 0 ? 0 : 64 * i + std::bit_width(power[i]);
        }
        // floor(2^shift / 5^j), as floor(floor(a / b) / c) = floor(a / (b * c)): 2^shift in
        // five limbs (shift < 320), divided by powers of five that fit 64 bits.
        const int shift = 127 + length;
        std::array<std::uint64_t, 5> limbs{};
        limbs[shift / 64] = std::uint64_t{1} << (shift % 64);
        for (int left = j; left > 0; left -= kMostExactFives) {
            const auto divisor =
                static_cast<std::uint64_t>(kPowersOfFive[std::min(left, kMostExactFives)]);
            Wide remainder = 0;
            for (int i = 4; i >= 0; --i) {
                const Wide current = (remainder << 64) | limbs[i];
                limbs[i] = static_cast<std::uint64_t>(current / divisor);
                remainder = current % divisor;
            }
        }
        table[j] = {(Wide{limbs[1]} << 64) | limbs[0], shift};
    }
    return table;
}

constexpr auto kReciprocalsOfFive = reciprocalsOfFive();

// N is a multiple of 5^j exactly when N times the inverse of 5^j modulo 2^64 is at most
// (2^64 - 1) / 5^j; that product is then N / 5^j.
struct DivisibilityByFive {
    std::uint64_t inverse = 1;
    std::uint64_t largestQuotient = std::numeric_limits<std::uint64_t>::max();
};

constexpr std::array<DivisibilityByFive, kMostExactFives + 1> divisibilitiesByFive() {
    constexpr std::uint64_t kInverseOfFive = 0xCCCC'CCCC'CCCC'CCCD;  // 5 * this = 1 mod 2^64
    std::array<DivisibilityByFive, kMostExactFives + 1> table{};
    for (int j = 1; j <= kMostExactFives; ++j) {
        table[j].inverse = table[j - 1].inverse * kInverseOfFive;
        table[j].largestQuotient = std::numeric_limits<std::uint64_t>::max() /
                                   static_cast<std::uint64_t>(kPowersOfFive[j]);
    }
    return table;
}

constexpr auto kDivisibilitiesByFive = divisibilitiesByFive();

// The high 128 bits of n * r (r a reciprocal's significand) and how many bits were dropped.
// The exact n * 2^shift / 5^j lies in [result, result + 2) in units of the result's last
// place: the significand is short by less than one unit, which n turns into less than one
// unit of the result, and the dropped bits add less than one more.
Wide highProduct(Wide n, Wide r, int& dropped) {
    const auto rLow = static_cast<std::uint64_t>(r);
    const auto rHigh = static_cast<std::uint64_t>(r >> 64);
    const auto nLow = static_cast<std::uint64_t>(n);
    const auto nHigh = static_cast<std::uint64_t>(n >> 64);
    const Wide lowLow = Wide{nLow} * rLow;
    const Wide lowHigh = Wide{nLow} * rHigh;
    if (nHigh == 0) {
        dropped = 64;
        return lowHigh + (lowLow >> 64);
    }
    const Wide highLow = Wide{nHigh} * rLow;
    const Wide highHigh = Wide{nHigh} * rHigh;
    const Wide middle =
        (lowLow >> 64) + static_cast<std::uint64_t>(lowHigh) + static_cast<std::uint64_t>(highLow);
    dropped = 128;
    return highHigh + (lowHigh >> 64) + (highLow >> 64) + (middle >> 64);
}

// 10^-j = 5^-j * 2^-j. A multiple of 5^j divides exactly (the form's "2.5", "0.25"); any
// other N is multiplied by the reciprocal of 5^j, which decides the rounding unless the
// exact value lies within the product's small error of a rounding boundary.
PackedReal48 dividedToReal48(Wide n, int fives, bool negative) {
    if (n >> 64 == 0 && fives <= kMostExactFives) {
        const DivisibilityByFive& divisibility = kDivisibilitiesByFive[fives];
        const std::uint64_t quotient = static_cast<std::uint64_t>(n) * divisibility.inverse;
        if (quotient <= divisibility.largestQuotient) {
            return roundedToReal48(quotient, -fives, negative);
        }
    }
    const ReciprocalOfFive& reciprocal = kReciprocalsOfFive[fives];
    int dropped = 0;
    const Wide approximation = highProduct(n, reciprocal.significand, dropped);
    // Below the 41 bits that decide (the 40 kept and the rounding bit): one grid step.
    const Wide step = Wide{1} << (bitLength(approximation) - (kReal48SignificandBits + 1));
    if ((approximation & (step - 1)) >= step - 1) {
        return dividedExactly(n, fives, negative);  // the exact value may lie in the next step
    }
    return roundedToReal48(approximation, dropped - reciprocal.shift - fives, negative);
}

// ---- reading the text -----------------------------------------------------------------------

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSign(char c) {
    return c == '+' || c == '-';
}
bool isExponentLetter(char c) {
    return c == 'E' || c == 'e';
}
bool isHexDigit(char c) {
    return hexDigitValue(c) >= 0;
}

// Up to 19 digits, N fits 64 bits and is read as the digits go by (the form's texts).
constexpr int kNarrowDigits = 19;

// Takes digits into narrow; beyond 19 digits it wraps, and the caller reads them again.
const char* takeNarrowDigits(const char* p, const char* end, std::uint64_t& narrow) {
    std::uint64_t sum = narrow;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};  // wraps below '0'
        if (digit > 9) {
            break;
        }
        sum = sum * 10 + digit;
    }
    narrow = sum;
    return p;
}

// The largest Real48 as a whole number: 40 significand bits, all ones, times 2^87.
constexpr Wide kLargestMagnitude = ((Wide{1} << kReal48SignificandBits) - 1) << 87;

// N of more than 19 digits, from the mantissa's characters (digits and at most one point), in
// pieces of 19 digits; once N is beyond the largest Real48, only that is kept.
struct WideDigits {
    Wide value = 0;
    bool tooLarge = false;
};

constexpr std::array<Wide, kNarrowDigits + 1> largestBeforeScaling() {
    std::array<Wide, kNarrowDigits + 1> largest{};
    for (int count = 0; count <= kNarrowDigits; ++count) {
        largest[count] = kLargestMagnitude / kPowersOfTen[count];
    }
    return largest;
}

// N may take count more digits and stay at most the largest Real48 while it is at most this.
constexpr auto kLargestBeforeScaling = largestBeforeScaling();

WideDigits wideDigits(const char* p, const char* end) {
    WideDigits n;
    while (p != end && !n.tooLarge) {
        std::uint64_t piece = 0;
        int count = 0;
        for (; p != end && count < kNarrowDigits; ++p) {
            if (*p != '.') {
                piece = piece * 10 + static_cast<unsigned>(*p - '0');
                ++count;
            }
        }
        const auto scale = static_cast<std::uint64_t>(kPowersOfTen[count]);
        n.tooLarge = n.value > kLargestBeforeScaling[count];
        n.value = n.value * scale + piece;  // below 2^128 while not too large
    }
    return n;
}

// X as written; a decimal one saturated far outside -63 to 63.
struct Exponent {
    std::int64_t value = 0;
    bool tooWide = false;  // hexadecimal digits beyond 32 bits
};

const char* takeDecimalExponent(const char* p, const char* end, Exponent& exponent) {
    constexpr std::int64_t kSaturated = 1'000'000;
    for (; p != end && isDigit(*p); ++p) {
        exponent.value = std::min(kSaturated, exponent.value * 10 + (*p - '0'));
    }
    return p;
}

// The digits form a 32-bit pattern read as a signed number: "$FFFFFFFF" is -1.
[[gnu::always_inline]] inline const char* takeHexExponent(const char* p, const char* end,
                                                          Exponent& exponent) {
    std::uint64_t pattern = 0;
    for (; p != end && isHexDigit(*p); ++p) {
        pattern = pattern * 16 + static_cast<unsigned>(hexDigitValue(*p));
        if (pattern > 0xffff'ffff) {
            exponent.tooWide = true;
            pattern &= 0xffff'ffff;
        }
    }
    exponent.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
    return p;
}

ParsedReal invalidAt(const char* begin, const char* at) {
    return {Real48{}, static_cast<int>(at - begin) + 1};
}

// The digits of the mantissa without its point and leading zeros.
std::string significantDigits(const char* mantissa, const char* mantissaEnd) {
    std::string digits;
    for (const char* p = mantissa; p != mantissaEnd; ++p) {
        if (*p != '.' && (*p != '0' || !digits.empty())) {
            digits.push_back(*p);
        }
    }
    return digits;
}

// What parseReal reads of a text: its value, or, for exactDecimal (kExact), the exact value as
// written into exact, without the range rule, which parseReal alone applies. Two copies, so that
// parseReal pays nothing for the other.
template <bool kExact>
[[gnu::always_inline]] inline ParsedReal readNumber(std::string_view text, ExactDecimal* exact) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p != end && *p == ' ') {
        ++p;
    }
    bool negative = false;
    if (p != end && isSign(*p)) {
        negative = *p == '-';
        ++p;
    }

    std::uint64_t narrow = 0;
    const char* const mantissa = p;
    const char* const wholeEnd = takeNarrowDigits(p, end, narrow);
    const bool point = wholeEnd != end && *wholeEnd == '.';
    if (!point && wholeEnd == mantissa) {
        return invalidAt(begin, p);  // neither a digit nor "."
    }
    p = point ? takeNarrowDigits(wholeEnd + 1, end, narrow) : wholeEnd;
    const auto fractionDigits = static_cast<int>(point ? p - wholeEnd - 1 : 0);
    const char* const mantissaEnd = p;

    Exponent exponent;
    if (p != end && isExponentLetter(*p)) {
        // Cut off after the letter, its sign or "$": invalid just behind the text.
        if (++p == end) {
            return invalidAt(begin, p);
        }
        const bool negativeExponent = *p == '-';
        if (isSign(*p) && ++p == end) {
            return invalidAt(begin, p);
        }
        if (*p == '$') {
            if (++p == end) {
                return invalidAt(begin, p);
            }
            p = takeHexExponent(p, end, exponent);
        } else {
            p = takeDecimalExponent(p, end, exponent);
        }
        exponent.value = negativeExponent ? -exponent.value : exponent.value;
    }
    if (p != end) {
        return invalidAt(begin, p);
    }
    if constexpr (kExact) {
        exact->digits = significantDigits(mantissa, mantissaEnd);
        exact->negative = negative && !exact->digits.empty();
        exact->exponent = static_cast<int>(exponent.value) - fractionDigits;
        return {};
    }

    // The range rule: X, k and N as written; then the rounded value.
    const std::int64_t k = exponent.value - fractionDigits;
    const bool exponentInRange =
        !exponent.tooWide && exponent.value >= -63 && exponent.value <= 63 && k >= -74 && k <= 38;
    const bool narrowDigits = mantissaEnd - mantissa - (point ? 1 : 0) <= kNarrowDigits;
    const WideDigits digits = narrowDigits ? WideDigits{narrow} : wideDigits(mantissa, mantissaEnd);
    if (!exponentInRange || digits.tooLarge || digits.value > kLargestMagnitude) {
        return invalidAt(begin, end);
    }
    if (digits.value == 0) {
        return {Real48{}, 0};
    }
    const PackedReal48 value = k >= 0
                                   ? multipliedToReal48(digits.value, static_cast<int>(k), negative)
                                   : dividedToReal48(digits.value, static_cast<int>(-k), negative);
    if (value == kOutOfRange) {
        return invalidAt(begin, end);
    }
    return {real48FromPacked(value), 0};
}

}  // namespace

std::size_t numberLength(std::string_view text) {
    const char* const end = text.data() + text.size();
    const auto skip = [end](const char* p, bool (*belongs)(char)) {
        while (p != end && belongs(*p)) {
            ++p;
        }
        return p;
    };
    const char* p = skip(text.data(), isDigit);
    if (p != end && *p == '.') {
        p = skip(p + 1, isDigit);
    }
    if (p != end && isExponentLetter(*p)) {
        ++p;
        p += p != end && isSign(*p) ? 1 : 0;
        p = p != end && *p == '$' ? skip(p + 1, isHexDigit) : skip(p, isDigit);
    }
    return static_cast<std::size_t>(p - text.data());
}

// Not inlined into exactDecimal: its one copy keeps the steps of the range rule to itself.
[[gnu::noinline]] ParsedReal parseReal(std::string_view text) {
    return readNumber<false>(text, nullptr);
}

std::optional<ExactDecimal> exactDecimal(std::string_view text) {
    if (parseReal(text).errorPosition != 0) {
        return std::nullopt;
    }
    ExactDecimal exact;
    readNumber<true>(text, &exact);
    return exact;
}

}  // namespace quolivar
