// The conversions against a slow, plainly exact model: arbitrary big naturals, the
// rounding decided by comparing remainders, and decimal digit strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numbers/real48.h"
#include "numbers/shortest_real.h"

namespace quolivar {
namespace {

// ---- big naturals, 32-bit limbs, least significant first ----------------------------------

using Natural = std::vector<std::uint32_t>;

// Zero is the empty vector and a non-zero number has a non-zero last limb. compare() relies on
// this to decide by size, and bitLength() relies on it to find a set bit in the last limb.
void trim(Natural& a) {
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
}

// Splits the value into a low and a high limb. trim() then drops the high limb when the value fits
// in 32 bits, and both limbs when it is 0.
Natural natural(std::uint64_t value) {
    Natural a{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    trim(a);
    return a;
}

// Computes a = a * factor + addend in place. The addend enters as the first carry, so on an empty
// a, which is zero, it becomes the only limb.
void multiplyAdd(Natural& a, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : a) {
        // Cannot overflow: the largest product plus the largest carry is (2^32 - 1)^2 + (2^32 - 1)
        // = (2^32 - 1) * 2^32, which is below 2^64.
        carry += std::uint64_t{limb} * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        a.push_back(static_cast<std::uint32_t>(carry));
    }
    trim(a);
}

// Takes the digits from the left, so "305" runs through 3, 30 and 305. Leading zeros leave the
// number empty, so "000" and "" both give zero. The text must hold decimal digits only.
Natural fromDigits(const std::string& digits) {
    Natural a;
    for (char c : digits) {
        multiplyAdd(a, 10, static_cast<std::uint32_t>(c - '0'));
    }
    return a;
}

// An exponent of zero or less returns a unchanged; it does not divide. Callers put a negative
// power into the denominator instead.
Natural timesPowerOfTen(Natural a, int exponent) {
    for (int i = 0; i < exponent; ++i) {
        multiplyAdd(a, 10, 0);
    }
    return a;
}

// The position of the highest set bit, counted from 1, and 0 for zero. For the limbs {0, 1}, which
// is 2^32, top drops to 1 and the result is 32 + 1 = 33.
int bitLength(const Natural& a) {
    if (a.empty()) {
        return 0;
    }
    int top = 32;
    while (((a.back() >> (top - 1)) & 1) == 0) {
        --top;
    }
    return static_cast<int>(32 * (a.size() - 1)) + top;
}

// Multiplies by 2^bits: whole limbs of zeros go in first, then the rest of the shift moves bits
// from limb to limb. bits must not be negative.
Natural shifted(const Natural& a, int bits) {
    Natural result(static_cast<std::size_t>(bits / 32), 0);
    std::uint32_t carry = 0;
    const int within = bits % 32;
    for (std::uint32_t limb : a) {
        // A shift by whole limbs is handled apart, because it would make the carry below a shift
        // of a 32-bit value by 32, which C++ leaves undefined.
        result.push_back(within == 0 ? limb : (limb << within) | carry);
        carry = within == 0 ? 0 : limb >> (32 - within);
    }
    result.push_back(carry);
    trim(result);
    return result;
}

// Returns -1, 0 or 1. More limbs mean a larger number only because both sides are trimmed; at
// equal size the highest differing limb decides.
int compare(const Natural& a, const Natural& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// Requires a >= b, since a borrow left over after the last limb would be dropped.
void subtract(Natural& a, const Natural& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t difference = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = difference < 0;
        // A negative difference gets 2^32 added, and the next limb pays for it through borrow. For
        // example 0 - 1 stores 0xffffffff and borrows 1.
        a[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    trim(a);
}

// Divides by ten again and again, each pass yielding the lowest remaining digit, so the digits
// come out backwards and are reversed at the end. Zero yields no digits and is returned as "0".
std::string toDigits(Natural a) {
    std::string digits;
    while (!a.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = a.size(); i-- > 0;) {
            // The remainder is below 10, so current is below 10 * 2^32 and the quotient fits back
            // into one limb.
            std::uint64_t current = (remainder << 32) | a[i];
            a[i] = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        trim(a);
        digits.push_back(static_cast<char>('0' + remainder));
    }
    std::reverse(digits.begin(), digits.end());
    return digits.empty() ? "0" : digits;
}

// ---- the model of a Real48 -------------------------------------------------------------------

const Natural kLargestMagnitude = shifted(natural((std::uint64_t{1} << 40) - 1), 87);

// The Real48 nearest to numerator / denominator (> 0), halves away from zero.
std::optional<Real48> nearestReal48(const Natural& numerator, const Natural& denominator,
                                    bool negative) {
    // Find e with 2^e <= value < 2^(e+1).
    int e = bitLength(numerator) - bitLength(denominator);
    // Writes value / 2^exponent as a fraction of whole numbers: a negative exponent enlarges the
    // numerator, a positive one the denominator, so nothing is lost.
    auto scaledAt = [&](int exponent, Natural& top, Natural& bottom) {
        top = exponent < 0 ? shifted(numerator, -exponent) : numerator;
        bottom = exponent > 0 ? shifted(denominator, exponent) : denominator;
    };
    Natural top, bottom;
    scaledAt(e, top, bottom);
    // The bit lengths pin the quotient between 2^(e - 1) and 2^(e + 1), so the estimate is either
    // right or one too high. For 4 / 7 both lengths are 3, e starts at 0, and 4 < 7 lowers it to
    // -1.
    if (compare(top, bottom) < 0) {
        --e;
    }
    // significand = floor(value * 2^(39 - e)), then compare twice the remainder.
    scaledAt(e - 39, top, bottom);
    // Binary long division. The scaled quotient lies in [2^39, 2^40), so the loop yields a 40-bit
    // significand and leaves the exact remainder in top.
    std::uint64_t significand = 0;
    for (int bit = 40; bit >= 0; --bit) {
        Natural part = shifted(bottom, bit);
        if (compare(top, part) >= 0) {
            subtract(top, part);
            significand |= std::uint64_t{1} << bit;
        }
    }
    // Twice the remainder against the divisor tells whether the part cut off is at least one half.
    // Equality rounds up too, and as the sign is applied later, that means away from zero.
    if (compare(shifted(top, 1), bottom) >= 0) {
        ++significand;
    }
    // Rounding 2^40 - 1 up gives 2^40, one bit too many. Halving it to 2^39 and raising e keeps
    // the value.
    if (significand == std::uint64_t{1} << 40) {
        significand >>= 1;
        ++e;
    }
    // The stored exponent is e + 129 in one byte, with 0 kept for zero, so e may run from -128 to
    // 126. The check comes after rounding, because rounding can raise e past either limit.
    if (e + 129 > 255) {
        return std::nullopt;
    }
    Real48 value;
    // Too small a magnitude becomes plain zero, without the sign even when negative is set.
    if (e + 129 < 1) {
        return value;
    }
    value.bytes[0] = static_cast<std::uint8_t>(e + 129);
    for (int i = 1; i <= 5; ++i) {
        value.bytes[i] = static_cast<std::uint8_t>(significand >> (8 * (i - 1)));
    }
    // Bit 39 of the significand is always set here and lands in the top bit of byte 5. It need not
    // be stored, so the sign takes its place.
    value.bytes[5] = static_cast<std::uint8_t>((value.bytes[5] & 0x7f) | (negative ? 0x80 : 0));
    return value;
}

// The exact decimal expansion of |value|: integer digits and fraction digits.
struct Decimal {
    std::string whole;
    std::string fraction;
};

Decimal exactDecimal(Real48 value) {
    // A zero exponent byte means zero whatever the other bytes hold, so the sign and significand
    // bits are not looked at.
    if (value.bytes[0] == 0) {
        return {"0", ""};
    }
    // Puts back the leading one that the sign bit displaced, then gathers the low bytes, giving a
    // whole number from 2^39 to 2^40 - 1.
    std::uint64_t significand =
        (std::uint64_t{1} << 39) | (std::uint64_t{value.bytes[5] & 0x7fu} << 32);
    for (int i = 1; i <= 4; ++i) {
        significand |= std::uint64_t{value.bytes[i]} << (8 * (i - 1));
    }
    // The further 39 makes up for reading the significand as a whole number instead of as 1.xxx.
    int exponent = value.bytes[0] - 129 - 39;
    if (exponent >= 0) {
        return {toDigits(shifted(natural(significand), exponent)), ""};
    }
    // A negative power of two becomes decimal through m / 2^n = m * 5^n / 10^n. So 3 / 4 is 3 * 25
    // = 75 with two decimal places.
    Natural scaled = natural(significand);
    for (int i = 0; i < -exponent; ++i) {
        multiplyAdd(scaled, 5, 0);
    }
    std::string digits = toDigits(scaled);
    auto places = static_cast<std::size_t>(-exponent);
    // Pads so that at least one digit stands before the point: "75" with two places becomes "075"
    // and splits into "0" and "75".
    digits.insert(0, places + 1 > digits.size() ? places + 1 - digits.size() : 0, '0');
    return {digits.substr(0, digits.size() - places), digits.substr(digits.size() - places)};
}

// The decimal digits of |value| * 10^places rounded half up (places may be negative).
std::string roundedDigits(const Decimal& exact, int places) {
    // The zeros on both sides keep the cut inside the string for negative places and for places
    // past the last digit. Those in front also give a carry somewhere to stop.
    std::string all = std::string(64, '0') + exact.whole + exact.fraction + std::string(64, '0');
    auto cut = static_cast<std::size_t>(64 + static_cast<int>(exact.whole.size()) + places);
    std::string kept = all.substr(0, cut);
    // The first dropped digit alone decides, as half rounds up. The carry turns nines into zeros
    // and raises the digit before them, so 0.0625 at three places goes from 62 to 63 and 9.9996
    // goes from 9999 to 10000.
    if (all[cut] >= '5') {
        std::size_t i = kept.size();
        while (kept[--i] == '9') {
            kept[i] = '0';
        }
        ++kept[i];
    }
    // Removes the leading zeros but leaves one digit when all are zero: find_first_not_of then
    // returns npos, and min picks the last position.
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size() - 1));
    return kept;
}

// Rounds once, at the coarser of the wanted decimals and the eleventh significant digit, and fills
// the places after that with zeros. Sign and padding go on last, so the width counts both the sign
// and the point.
std::string modelFormat(Real48 value, int width, int decimals) {
    decimals = std::clamp(decimals, 0, 11);
    Decimal exact = exactDecimal(value);
    std::string all = exact.whole + exact.fraction;
    std::size_t firstNonZero = all.find_first_not_of('0');
    int places = decimals;
    if (firstNonZero != std::string::npos) {
        // The power of ten of the first non-zero digit. For 123456789.123 it is 8, so at most 10 -
        // 8 = 2 decimals are real: three decimals give 12345678912, then one zero, and show as
        // 123456789.120.
        int e10 = static_cast<int>(exact.whole.size()) - 1 - static_cast<int>(firstNonZero);
        places = std::min(decimals, 10 - e10);
    }
    std::string digits = roundedDigits(exact, places);
    if (digits != "0") {
        digits.append(static_cast<std::size_t>(decimals - places), '0');
    }
    // Gives numbers below one their zeros back: with three decimals, "63" becomes "0063" and then
    // "0.063".
    if (digits.size() < static_cast<std::size_t>(decimals) + 1) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    if (decimals > 0) {
        digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    }
    // The sign comes from the byte and not from the digits, so a negative value that rounds to
    // zero shows as "-0.000", and so does a zero with the sign bit set.
    if (value.bytes[5] & 0x80) {
        digits.insert(0, "-");
    }
    // Compared as int, so that a negative width pads nothing. A text longer than the width stays
    // whole.
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    }
    return digits;
}

std::optional<std::int32_t> modelRound(Real48 value) {
    std::string digits = roundedDigits(exactDecimal(value), 0);
    // Texts of equal length without leading zeros compare as their numbers do. The limit is
    // applied to the magnitude, so -2147483648 is rejected as well, although an int32_t could hold
    // it.
    if (digits.size() > 10 || (digits.size() == 10 && digits >= "2147483648")) {
        return std::nullopt;
    }
    auto magnitude = static_cast<std::int32_t>(std::stoll(digits));
    return (value.bytes[5] & 0x80) ? -magnitude : magnitude;
}

// ---- generated number texts -----------------------------------------------------------------

// A number text built from its parts, so that the model knows what it says.
struct NumberText {
    std::string blanks;
    std::string sign;
    std::string whole;
    bool point = false;
    std::string fraction;
    std::string letter;  // "", "E" or "e"
    std::string exponentSign;
    bool hex = false;
    std::string exponentDigits;
    std::string junk;  // starts with a character that cannot continue the number

    // The order of the parts is the syntax that modelParse() takes for granted; its size also
    // gives the error position, so junk must stay out of it.
    std::string numberPart() const {
        return blanks + sign + whole + (point ? "." : "") + fraction + letter + exponentSign +
               (hex ? "$" : "") + exponentDigits;
    }
    std::string text() const { return numberPart() + junk; }
};

// Works from the parts and not from the text, so it shares no scanning with parseReal(). An error
// position of 0 means success; otherwise it counts from 1 and the value is zero.
ParsedReal modelParse(const NumberText& t) {
    const int behind = static_cast<int>(t.numberPart().size()) + 1;
    // Junk stands just behind the number, where a range error would be reported too.
    const bool cutOff = !t.letter.empty() && t.exponentDigits.empty();  // after E, sign or $
    if (!t.junk.empty() || cutOff) {
        return {Real48{}, behind};
    }
    const Real48 zero{};
    // X, judged by value; a hexadecimal one is a signed 32-bit pattern.
    Natural written = t.hex ? Natural{} : fromDigits(t.exponentDigits);
    if (t.hex) {
        for (char c : t.exponentDigits) {
            int digit =
                std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
            multiplyAdd(written, 16, static_cast<std::uint32_t>(digit));
        }
        // Counts the bits of the value and not the digits written, so 0000000001F is accepted as
        // 31 while 100000000 needs 33 bits and fails.
        if (bitLength(written) > 32) {
            return {zero, behind};
        }
    } else if (bitLength(written) > 20) {
        // Beyond 20 bits an exponent is far outside the limits below, and failing here means that
        // the single limb read next holds the whole value.
        return {zero, behind};
    }
    std::int64_t exponent = written.empty() ? 0 : written[0];
    if (t.hex) {
        // The pattern is read as two's complement, so FFFFFFC1 stands for -63.
        exponent = static_cast<std::int32_t>(static_cast<std::uint32_t>(exponent));
    }
    // A minus in front of a negative pattern makes it positive. In 64 bits even -2^31 can be
    // negated.
    if (t.exponentSign == "-") {
        exponent = -exponent;
    }
    // Reads whole and fraction as one integer n, so the value is n * 10^k. "1.25E3" gives n = 125
    // and k = 3 - 2 = 1.
    std::int64_t k = exponent - static_cast<std::int64_t>(t.fraction.size());
    // Both the written exponent and k have limits. They are tested before n is looked at, so a
    // zero with an exponent out of range is still an error.
    if (exponent < -63 || exponent > 63 || k < -74 || k > 38) {
        return {zero, behind};
    }
    Natural n = fromDigits(t.whole + t.fraction);
    // Returned early because nearestReal48() needs a numerator above zero. The minus of "-0" is
    // dropped.
    if (n.empty()) {
        return {zero, 0};
    }
    // The limit holds for the digits alone: a 1 with 39 zeros fails even if its exponent would
    // bring the value back into range.
    if (compare(n, kLargestMagnitude) > 0) {
        return {zero, behind};
    }
    std::optional<Real48> value =
        k >= 0 ? nearestReal48(timesPowerOfTen(n, static_cast<int>(k)), natural(1), t.sign == "-")
               : nearestReal48(n, timesPowerOfTen(natural(1), static_cast<int>(-k)), t.sign == "-");
    if (!value) {
        return {zero, behind};
    }
    return {*value, 0};
}

class Generator {
  public:
    // A fixed seed repeats the same run. Each draw advances the one engine, so adding or removing
    // a draw changes the texts that follow it.
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    int below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }
    bool chance(int percent) { return below(100) < percent; }
    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text.push_back(static_cast<char>('0' + below(10)));
        }
        return text;
    }

    // Splits a digit string into whole and fraction at a random place and compensates in
    // a decimal exponent when there is room, so that the value stays the same.
    NumberText spelled(const std::string& all, int pointFromEnd) {
        NumberText t;
        // Moves the point by up to 45 places either way. "125" with two fraction digits and a
        // shift of 3 becomes ".00125E3", and with a shift of -4 it becomes "12500E-4"; both are
        // 1.25.
        int shift = chance(40) ? below(91) - 45 : 0;
        int fractionDigits = pointFromEnd + shift;
        std::string padded = all;
        if (fractionDigits < 0) {
            padded.append(static_cast<std::size_t>(-fractionDigits), '0');
            fractionDigits = 0;
        }
        // Zeros in front supply the missing fraction digits; without them the size computed for
        // whole would wrap around.
        if (fractionDigits > static_cast<int>(padded.size())) {
            padded.insert(0, static_cast<std::size_t>(fractionDigits) - padded.size(), '0');
        }
        t.whole = padded.substr(0, padded.size() - static_cast<std::size_t>(fractionDigits));
        t.fraction = padded.substr(t.whole.size());
        // A fraction needs its point; a whole number sometimes gets one as well, as in "5.".
        t.point = !t.fraction.empty() || chance(30);
        if (t.whole.empty() && !t.point) {
            t.whole = "0";
        }
        if (shift != 0) {
            t.letter = chance(50) ? "E" : "e";
            t.exponentSign = shift < 0 ? "-" : (chance(50) ? "+" : "");
            t.exponentDigits =
                std::string(static_cast<std::size_t>(chance(20) ? below(4) : 0), '0') +
                std::to_string(shift < 0 ? -shift : shift);
        }
        decorate(t);
        return t;
    }

    void decorate(NumberText& t) {
        t.blanks = std::string(static_cast<std::size_t>(chance(20) ? below(4) : 0), ' ');
        const char* signs[] = {"", "", "+", "-"};
        t.sign = signs[below(4)];
    }

    // A midpoint between two neighbouring Real48 values that has a short decimal form:
    // (2m + 1) * 2^(e - 1) with e from -37 to 87; nudged a little up or down, or not at all.
    NumberText nearMidpoint() {
        // Setting bit 39 makes m a full 40-bit significand, so 2m + 1 lies exactly halfway between
        // m and m + 1 at twice the scale.
        std::uint64_t m = (std::uint64_t{1} << 39) | (random_() & ((std::uint64_t{1} << 39) - 1));
        int e = below(125) - 37;
        Natural odd = natural(2 * m + 1);
        std::string all;
        int places = 0;
        if (e - 1 >= 0) {
            all = toDigits(shifted(odd, e - 1));
        } else {
            // The same step as in exactDecimal(): dividing by 2^places equals multiplying by
            // 5^places and moving the point by places.
            places = 1 - e;
            for (int i = 0; i < places; ++i) {
                multiplyAdd(odd, 5, 0);
            }
            all = toDigits(odd);
        }
        int nudge = below(3);  // 0 exact, 1 above, 2 below
        if (nudge != 0) {
            // The extra zeros make room for a change far smaller than the last digit: "5" with two
            // of them is 500, and the nudge gives 501 or 499, that is 5.01 or 4.99.
            int extra = 1 + below(6);
            Natural scaled = fromDigits(all + std::string(static_cast<std::size_t>(extra), '0'));
            if (nudge == 1) {
                multiplyAdd(scaled, 1, 1);
            } else {
                subtract(scaled, natural(1));
            }
            all = toDigits(scaled);
            places += extra;
        }
        return spelled(all, places);
    }

    // Around the largest value, half an ulp above it and 2^127; around 2^-128 and the
    // midpoint below it. Cut to a random length and varied in the last digits.
    NumberText nearLimits() {
        const std::string bases[] = {
            "170141183460314489226776631181521715200", "170141183460391860479231967448702910464",
            "170141183460469231731687303715884105728", "293873587705571876992184134305561419454",
            "293873587705438238756679524523254392631"};
        int which = below(5);
        // Keeps 8 to 39 of the 39 digits, so the texts range from coarse neighbours of a limit to
        // the limit itself.
        std::string all = bases[which].substr(0, 8 + static_cast<std::size_t>(below(32)));
        all += digits(below(3));
        int size = static_cast<int>(all.size());
        // The first three bases are whole numbers of 39 digits, so a shorter cut gets a negative
        // point position and spelled() fills it up with zeros. The other two read as d.ddd *
        // 10^-39.
        return spelled(all, which < 3 ? size - 39 : size - 1 + 39);
    }

    // The long runs of leading zeros leave n as it is, but behind the point they count as fraction
    // digits and can push k below its limit.
    NumberText longDigits() {
        std::string all = std::string(static_cast<std::size_t>(chance(30) ? below(200) : 0), '0') +
                          digits(1 + below(45));
        return spelled(all, below(static_cast<int>(all.size()) + 1));
    }

    NumberText hexExponent() {
        NumberText t;
        t.whole = digits(1 + below(4));
        t.point = chance(30);
        t.fraction = t.point ? digits(below(4)) : "";
        t.letter = chance(50) ? "E" : "e";
        const char* signs[] = {"", "+", "-"};
        t.exponentSign = signs[below(3)];
        t.hex = true;
        // Chosen around the edges: no digits at all, the exponent limit -63 as FFFFFFC1, both ends
        // of the signed range, a pattern of 33 bits, and a small one with more than eight digits.
        const char* patterns[] = {"",         "0",         "A",          "3f",
                                  "FFFFFFC1", "ffffffff",  "FFFFFFFE",   "7FFFFFFF",
                                  "80000000", "100000000", "0000000001F"};
        t.exponentDigits = patterns[below(11)];
        if (chance(30)) {
            const char* hexDigits = "0123456789abcdefABCDEF";
            t.exponentDigits.clear();
            for (int i = below(12); i > 0; --i) {
                t.exponentDigits.push_back(hexDigits[below(22)]);
            }
        }
        decorate(t);
        return t;
    }

    // A character that the syntax cannot take where the number ends, then anything.
    void addJunk(NumberText& t) {
        const std::string never = " ?x,;)(*/#\t\x81\xff";
        t.junk = never.substr(static_cast<std::size_t>(below(static_cast<int>(never.size()))), 1);
        // A second point cannot continue a number that already has one, as long as no exponent has
        // begun.
        if (chance(30) && t.point && t.letter.empty()) {
            t.junk = ".";
        } else if (chance(30) && !t.exponentDigits.empty() && !t.hex) {
            // An E ends a decimal exponent, but it is a digit in a hexadecimal one, hence the test
            // for hex.
            t.junk = "E";
        }
        for (int i = below(4); i > 0; --i) {
            t.junk.push_back(static_cast<char>(32 + below(95)));
        }
    }

  private:
    std::mt19937_64 random_;
};

std::string hex(Real48 value) {
    std::string text;
    for (std::uint8_t b : value.bytes) {
        const char* digits = "0123456789abcdef";
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

TEST(Real48Differential, ParseRealMatchesTheExactModel) {
    Generator generator(20240611);
    int failures = 0;
    for (int i = 0; i < 40000 && failures < 10; ++i) {
        NumberText t;
        switch (i % 4) {
            case 0:
                t = generator.nearMidpoint();
                break;
            case 1:
                t = generator.nearLimits();
                break;
            case 2:
                t = generator.longDigits();
                break;
            default:
                t = generator.hexExponent();
                break;
        }
        if (generator.chance(10)) {
            generator.addJunk(t);
        }
        std::string text = t.text();
        // Longer texts, which the runs of zeros can produce, are passed over instead of compared.
        if (text.size() > 255) {
            continue;
        }
        ParsedReal expected = modelParse(t);
        ParsedReal actual = parseReal(text);
        // The value is compared on errors too, so a rejected text must also give zero.
        if (actual.errorPosition != expected.errorPosition || actual.value != expected.value) {
            ++failures;
            ADD_FAILURE() << '"' << text << "\": got " << actual.errorPosition << ' '
                          << hex(actual.value) << ", expected " << expected.errorPosition << ' '
                          << hex(expected.value);
        }
    }
}

// The term compiler finds a number's end with numberLength, where it used to ask parseReal.
TEST(Real48Differential, NumberLengthIsWhereParseRealStops) {
    Generator generator(4711);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        NumberText t = i % 2 == 0 ? generator.hexExponent() : generator.longDigits();
        // numberLength() is tried on texts that start with a digit, so blanks and sign go; the
        // check below also drops those that start with a point.
        t.blanks.clear();
        t.sign.clear();
        if (generator.chance(50)) {
            generator.addJunk(t);
        }
        const std::string text = t.text();
        if (text.size() > 254 || text.empty() || text[0] < '0' || text[0] > '9') {
            continue;
        }
        // The "?" forces an error even after a valid number, where parseReal() would otherwise
        // report 0 and no position. It adds one character, hence the limit of 254 above.
        const int stop = parseReal(text + "?").errorPosition;
        // The position counts from 1 and names the character behind the number, so it is the
        // length plus one.
        if (numberLength(text) + 1 != static_cast<std::size_t>(stop)) {
            ++failures;
            ADD_FAILURE() << '"' << text << "\": numberLength " << numberLength(text)
                          << ", parseReal stops at " << stop;
        }
    }
}

TEST(Real48Differential, FormatRealAndRoundToIntegerMatchTheExactModel) {
    Generator generator(77);
    std::mt19937_64 random(5);
    int failures = 0;
    for (int i = 0; i < 30000 && failures < 10; ++i) {
        Real48 value;
        for (std::uint8_t& b : value.bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        // Mostly values a form shows, so that every digit position gets rounded.
        if (i % 3 != 0) {
            // Gives binary exponents from -50 to 49. The remaining third keeps its random exponent
            // byte, which also brings in zeros and very large values.
            value.bytes[0] = static_cast<std::uint8_t>(129 - 50 + generator.below(100));
        }
        if (i % 17 == 0) {
            value.bytes[1] = value.bytes[2] = 0;  // short binary fractions hit exact halves
        }
        int width = generator.below(60);
        // Runs from -2 to 13, past both ends of the 0 to 11 that modelFormat() clamps to.
        int decimals = generator.below(16) - 2;
        std::string expected = modelFormat(value, width, decimals);
        std::string actual = formatReal(value, width, decimals);
        std::optional<std::int32_t> expectedInteger = modelRound(value);
        std::optional<std::int32_t> actualInteger = roundToInteger(value);
        if (actual != expected || actualInteger != expectedInteger) {
            ++failures;
            ADD_FAILURE() << hex(value) << ' ' << width << ' ' << decimals << ": \"" << actual
                          << "\", expected \"" << expected << '"';
        }
    }
}

// ---- shortestReal against a brute-force search ----------------------------------------------

// D * 10^place, D without a zero at either end.
struct DecimalNumber {
    std::string digits;
    int place = 0;
    friend bool operator==(const DecimalNumber&, const DecimalNumber&) = default;
};

// Gives equal numbers one form, so that they can be compared member by member: "01200" with place
// -3 becomes "12" with place -1. At least one digit must not be zero.
DecimalNumber normalised(std::string digits, int place) {
    digits.erase(0, digits.find_first_not_of('0'));
    const std::size_t last = digits.find_last_not_of('0');
    place += static_cast<int>(digits.size() - last - 1);
    digits.erase(last + 1);
    return {digits, place};
}

// Ignores the sign and folds the point into the place: "-1.25E3" becomes "125" with place 3 - 2 =
// 1.
DecimalNumber decimalOfText(const std::string& text) {
    const std::size_t letter = text.find('E');
    const int exponent = letter == std::string::npos ? 0 : std::stoi(text.substr(letter + 1));
    const std::size_t start = text[0] == '-' ? 1 : 0;
    // Without an E, letter is npos, and the count is still large enough to take the rest of the
    // text.
    std::string mantissa = text.substr(start, letter - start);
    const std::size_t point = mantissa.find('.');
    int fractionDigits = 0;
    if (point != std::string::npos) {
        fractionDigits = static_cast<int>(mantissa.size() - point - 1);
        mantissa.erase(point, 1);
    }
    return normalised(mantissa, exponent - fractionDigits);
}

// |number - value|, both scaled by 2^twos * 10^tens so that they are whole.
Natural distance(const DecimalNumber& number, Real48 value, int twos, int tens) {
    std::uint64_t significand =
        (std::uint64_t{1} << 39) | (std::uint64_t{value.bytes[5] & 0x7fu} << 32);
    for (int i = 1; i <= 4; ++i) {
        significand |= std::uint64_t{value.bytes[i]} << (8 * (i - 1));
    }
    const int exponent = value.bytes[0] - 129 - 39;
    // exponent + twos and place + tens must not be negative. With 200 and 80 that holds: the
    // smallest exponent gives -167 + 200 = 33, and the lowest place tried is -53.
    Natural scaledValue = timesPowerOfTen(shifted(natural(significand), exponent + twos), tens);
    Natural scaledNumber =
        shifted(timesPowerOfTen(fromDigits(number.digits), number.place + tens), twos);
    // Puts the larger number first, as subtract() cannot go below zero.
    if (compare(scaledNumber, scaledValue) < 0) {
        std::swap(scaledNumber, scaledValue);
    }
    subtract(scaledNumber, scaledValue);
    return scaledNumber;
}

// Tries, for every count of digits up to 15, the seven numbers around the value cut there,
// and keeps those that read back: the fewest digits win, then the nearest, then an even end.
DecimalNumber bruteForceShortest(Real48 value) {
    const Decimal exact = exactDecimal(value);
    const std::string all = exact.whole + exact.fraction;
    const std::size_t first = all.find_first_not_of('0');
    // The power of ten of the first non-zero digit. The value must not be zero, or there is no
    // such digit.
    const int leadingPlace = static_cast<int>(exact.whole.size()) - 1 - static_cast<int>(first);
    const std::string sign = (value.bytes[5] & 0x80) ? "-" : "";
    std::vector<DecimalNumber> found;
    for (int count = 1; count <= 15; ++count) {
        std::string cut = all.substr(first, static_cast<std::size_t>(count));
        cut.resize(static_cast<std::size_t>(count), '0');
        const int place = leadingPlace - count + 1;
        const auto base = static_cast<std::int64_t>(std::stoll(cut));
        // Starts at 1 at the lowest, so that zero is not tried. Going three past the cut may add a
        // digit, as from 99 to 102; normalised() then sorts out the true digit count.
        for (std::int64_t d = std::max<std::int64_t>(1, base - 3); d <= base + 3; ++d) {
            const ParsedReal back =
                parseReal(sign + std::to_string(d) + "E" + std::to_string(place));
            if (back.errorPosition == 0 && back.value == value) {
                // The same number turns up again at higher counts, as 15 and then 150, and
                // normalising makes these equal.
                found.push_back(normalised(std::to_string(d), place));
            }
        }
    }
    EXPECT_FALSE(found.empty());
    const int twos = 200;
    const int tens = 80;
    DecimalNumber best = found.front();
    for (const DecimalNumber& other : found) {
        if (other.digits.size() != best.digits.size()) {
            if (other.digits.size() < best.digits.size()) {
                best = other;
            }
            continue;
        }
        // Both distances use the same scale, so comparing them as whole numbers is exact and a tie
        // is a real tie.
        const int nearer =
            compare(distance(other, value, twos, tens), distance(best, value, twos, tens));
        if (nearer < 0 || (nearer == 0 && (other.digits.back() - '0') % 2 == 0)) {
            best = other;
        }
    }
    return best;
}

TEST(Real48Differential, ShortestRealIsWhatABruteForceSearchFinds) {
    std::mt19937_64 random(1939);
    int failures = 0;
    for (int i = 0; i < 3000 && failures < 10; ++i) {
        Real48 value;
        for (std::uint8_t& b : value.bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        // The first two values take the smallest and the largest exponent. Byte 0 is kept from
        // being 0, because the search needs a non-zero value.
        value.bytes[0] = static_cast<std::uint8_t>(i < 2 ? 1 + 254 * i : 1 + random() % 255);
        const std::optional<std::string> text = shortestReal(value);
        const DecimalNumber expected = bruteForceShortest(value);
        if (!text || decimalOfText(*text) != expected) {
            ++failures;
            ADD_FAILURE() << hex(value) << ": \"" << text.value_or("none") << "\", expected "
                          << expected.digits << "E" << expected.place;
        }
    }
}

}  // namespace
}  // namespace quolivar
