#include "definitions/real48.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "definitions/hex_digits.h"

namespace quolivar {

namespace {

__extension__ typedef unsigned __int128 Wide;  // NOLINT: GCC and Clang both offer it

constexpr int kBias = 129;
constexpr int kSignificandBits = 40;  // the 39 stored fraction bits and the hidden 1
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << (kSignificandBits - 1);
constexpr int kMaxDecimals = 11;
constexpr int kMaxWidth = 255;  // a counted string holds no more

template <std::size_t Count>
constexpr std::array<Wide, Count> powersOf(unsigned base) {
    std::array<Wide, Count> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < Count; ++i) {
        powers[i] = powers[i - 1] * base;
    }
    return powers;
}

// 5^38 and 10^38 are the largest powers the conversions need that still fit 128 bits.
constexpr auto kPowersOfFive = powersOf<39>(5);
constexpr auto kPowersOfTen = powersOf<39>(10);

int bitLength(Wide value) {
    auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
        return 64 + std::bit_width(high);
    }
    return std::bit_width(static_cast<std::uint64_t>(value));
}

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
    parts.exponent = value.bytes[0] - kBias - (kSignificandBits - 1);
    return parts;
}

Real48 compose(int biasedExponent, std::uint64_t significand, bool negative) {
    std::uint64_t packed = static_cast<std::uint64_t>(biasedExponent) |
                           ((significand & (kHiddenBit - 1)) << 8) |
                           (std::uint64_t{negative} << 47);
    Real48 value;
    for (std::size_t i = 0; i < value.bytes.size(); ++i) {
        value.bytes[i] = static_cast<std::uint8_t>(packed >> (8 * i));
    }
    return value;
}

// The Real48 nearest to magnitude * 2^exponent (magnitude > 0), halves away from zero.
// Only the first bit behind the 40 kept ones decides, so a caller may pass the floor of
// an exact value as long as it has at least 42 bits.
std::optional<Real48> roundToReal48(Wide magnitude, int exponent, bool negative) {
    constexpr int kKept = kSignificandBits + 1;  // with the rounding bit
    int length = bitLength(magnitude);
    std::uint64_t kept;
    if (length > kKept) {
        kept = static_cast<std::uint64_t>(magnitude >> (length - kKept));
        exponent += length - kKept;
    } else {
        kept = static_cast<std::uint64_t>(magnitude) << (kKept - length);
        exponent -= kKept - length;
    }
    std::uint64_t significand = (kept + 1) >> 1;
    int leadingExponent = exponent + kSignificandBits;
    if (significand == kHiddenBit << 1) {
        significand = kHiddenBit;
        ++leadingExponent;
    }
    int biased = leadingExponent + kBias;
    if (biased > 255) {
        return std::nullopt;
    }
    if (biased < 1) {
        return Real48{};
    }
    return compose(biased, significand, negative);
}

// ---- the exact value of N * 10^k ------------------------------------------------------------

// Enough for N * 2^s with N below 2^128 and s up to 42 + the bit length of 5^74.
constexpr int kLimbs = 4;
using Limbs = std::array<std::uint64_t, kLimbs>;

Limbs shiftedIntoLimbs(Wide value, int shift) {
    Limbs limbs{};
    int limb = shift / 64;
    int bits = shift % 64;
    auto low = static_cast<std::uint64_t>(value);
    auto high = static_cast<std::uint64_t>(value >> 64);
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
        Wide current = (remainder << 64) | limbs[i];
        limbs[i] = static_cast<std::uint64_t>(current / divisor);
        remainder = current % divisor;
    }
}

// floor(n * 2^shift / 5^fives); the caller keeps the quotient below 2^128.
Wide shiftedQuotient(Wide n, int shift, int fives) {
    constexpr int kFivesPerStep = 27;  // 5^27 is the largest power of 5 below 2^63
    if (fives <= kFivesPerStep && bitLength(n) + shift < 128) {
        auto divisor = static_cast<std::uint64_t>(kPowersOfFive[fives]);
        if (bitLength(n) + shift <= 64) {
            return (static_cast<std::uint64_t>(n) << shift) / divisor;  // the short form texts
        }
        return (n << shift) / divisor;
    }
    // floor(floor(a / b) / c) = floor(a / (b * c)), so the divisor may come in steps.
    Limbs limbs = shiftedIntoLimbs(n, shift);
    for (int left = fives; left > 0; left -= kFivesPerStep) {
        divideLimbs(limbs,
                    static_cast<std::uint64_t>(kPowersOfFive[std::min(left, kFivesPerStep)]));
    }
    return (Wide{limbs[1]} << 64) | limbs[0];
}

// N * 10^k rounded once, for N > 0 below 2^128 and k from -74 to 38.
std::optional<Real48> scaledToReal48(Wide n, int k, bool negative) {
    // 10^k = 5^k * 2^k: the power of two goes into the exponent.
    if (k >= 0) {
        if (bitLength(n) + bitLength(kPowersOfFive[k]) > 128) {
            return std::nullopt;  // at least 2^127, beyond the largest Real48
        }
        return roundToReal48(n * kPowersOfFive[k], k, negative);
    }
    int fives = -k;
    // A bound on the bit length of 5^fives (log2 5 < 2.322) so that the quotient has 42 bits.
    int fiveBits = fives * 2322 / 1000 + 1;
    int shift = std::max(0, kSignificandBits + 2 + fiveBits - bitLength(n));
    return roundToReal48(shiftedQuotient(n, shift, fives), k - shift, negative);
}

// ---- reading a number ---------------------------------------------------------------------

struct Scanner {
    std::string_view text;
    std::size_t position = 0;  // 0-based index of the next character

    bool atEnd() const { return position == text.size(); }
    template <typename Accepts>
    bool takeIf(Accepts accepts) {
        if (atEnd() || !accepts(text[position])) {
            return false;
        }
        ++position;
        return true;
    }
    bool take(char wanted) {
        return takeIf([wanted](char c) { return c == wanted; });
    }
    char previous() const { return text[position - 1]; }
    int errorHere() const { return static_cast<int>(position) + 1; }
};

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

struct ScannedNumber {
    bool negative = false;
    Wide digits = 0;               // N, exact unless digitsTooLarge
    bool digitsTooLarge = false;   // N would not fit 128 bits
    int fractionDigits = 0;        // d
    std::int64_t exponent = 0;     // X, saturated far outside its range
    bool exponentTooWide = false;  // hexadecimal digits beyond 32 bits
};

void takeMantissaDigit(ScannedNumber& number, char digit) {
    constexpr Wide kLimit = (~Wide{0} - 9) / 10;
    if (number.digits > kLimit) {
        number.digitsTooLarge = true;
    } else {
        number.digits = number.digits * 10 + static_cast<unsigned>(digit - '0');
    }
}

// Returns the error position, 0 when the mantissa was there.
int scanMantissa(Scanner& scanner, ScannedNumber& number) {
    bool anyDigit = false;
    while (scanner.takeIf(isDigit)) {
        takeMantissaDigit(number, scanner.previous());
        anyDigit = true;
    }
    if (scanner.take('.')) {
        while (scanner.takeIf(isDigit)) {
            takeMantissaDigit(number, scanner.previous());
            ++number.fractionDigits;
        }
        return 0;
    }
    return anyDigit ? 0 : scanner.errorHere();
}

// After the exponent letter. Returns the error position, 0 when the exponent is complete.
int scanExponent(Scanner& scanner, ScannedNumber& number) {
    constexpr std::int64_t kSaturated = 1'000'000;  // far outside -63 to 63
    if (scanner.atEnd()) {
        return scanner.errorHere();
    }
    bool negative = scanner.takeIf(isSign) && scanner.previous() == '-';
    if (scanner.atEnd()) {
        return scanner.errorHere();
    }
    std::int64_t value = 0;
    if (scanner.take('$')) {
        if (scanner.atEnd()) {
            return scanner.errorHere();
        }
        std::uint64_t pattern = 0;
        while (scanner.takeIf(isHexDigit)) {
            pattern = pattern * 16 + static_cast<unsigned>(hexDigitValue(scanner.previous()));
            if (pattern > 0xffff'ffff) {
                number.exponentTooWide = true;
                pattern &= 0xffff'ffff;
            }
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
    } else {
        while (scanner.takeIf(isDigit)) {
            value = std::min(kSaturated, value * 10 + (scanner.previous() - '0'));
        }
    }
    number.exponent = negative ? -value : value;
    return 0;
}

// The largest Real48 as a whole number: 40 significand bits, all ones, times 2^87.
constexpr Wide kLargestMagnitude = ((Wide{1} << kSignificandBits) - 1) << 87;

// N is judged as written, before any rounding: digits beyond the largest value make the
// text invalid even where N * 10^k would round to a value in range.
bool inRange(const ScannedNumber& number) {
    std::int64_t k = number.exponent - number.fractionDigits;
    return !number.exponentTooWide && number.exponent >= -63 && number.exponent <= 63 && k >= -74 &&
           k <= 38 && !number.digitsTooLarge && number.digits <= kLargestMagnitude;
}

// ---- writing a number ----------------------------------------------------------------------

// floor(|value|); below 2^127, so it always fits.
Wide integerPart(const Real48Parts& parts) {
    if (parts.exponent >= 0) {
        return Wide{parts.significand} << parts.exponent;
    }
    return -parts.exponent >= kSignificandBits ? 0 : parts.significand >> -parts.exponent;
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
    return roundToReal48((bits & kFractionMask) | (kFractionMask + 1), exponentField - 1023 - 52,
                         (bits >> 63) != 0);
}

std::size_t numberLength(std::string_view text) {
    std::size_t end = 0;
    const auto skipWhile = [&](auto belongs) {
        while (end < text.size() && belongs(text[end])) {
            ++end;
        }
    };
    const auto takeIf = [&](auto belongs) {
        const bool taken = end < text.size() && belongs(text[end]);
        end += taken ? 1 : 0;
        return taken;
    };
    skipWhile(isDigit);
    if (takeIf([](char c) { return c == '.'; })) {
        skipWhile(isDigit);
    }
    if (takeIf(isExponentLetter)) {
        takeIf(isSign);
        skipWhile(takeIf([](char c) { return c == '$'; }) ? isHexDigit : isDigit);
    }
    return end;
}

ParsedReal parseReal(std::string_view text) {
    Scanner scanner{text};
    while (scanner.take(' ')) {
    }
    ScannedNumber number;
    number.negative = scanner.takeIf(isSign) && scanner.previous() == '-';
    int error = scanMantissa(scanner, number);
    if (error == 0 && scanner.takeIf(isExponentLetter)) {
        error = scanExponent(scanner, number);
    }
    if (error == 0 && !scanner.atEnd()) {
        error = scanner.errorHere();
    }
    if (error != 0) {
        return {Real48{}, error};
    }
    if (!inRange(number)) {
        return {Real48{}, scanner.errorHere()};
    }
    if (number.digits == 0) {
        return {Real48{}, 0};
    }
    auto k = static_cast<int>(number.exponent - number.fractionDigits);
    std::optional<Real48> value = scaledToReal48(number.digits, k, number.negative);
    if (!value) {
        return {Real48{}, scanner.errorHere()};
    }
    return {*value, 0};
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
    if (shift > kSignificandBits + 1) {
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
