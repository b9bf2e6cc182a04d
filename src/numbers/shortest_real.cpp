#include "numbers/shortest_real.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace quolivar {

namespace {

// ---- the exact decimal digits of m * 2^q -------------------------------------------------

// Enough for the 40-bit significand times 5^167 (the smallest values) or times 2^87 (the
// largest): below 2^430.
constexpr int kLimbs = 14;

class Natural {
  public:
    explicit Natural(std::uint64_t value) : limbs_{} {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = limbs_[1] != 0 ? 2 : 1;
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < used_; ++i) {
            carry += std::uint64_t{limbs_[i]} * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) {
            limbs_[used_++] = static_cast<std::uint32_t>(carry);
        }
    }

    // Divides in place and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = used_ - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (used_ > 1 && limbs_[used_ - 1] == 0) {
            --used_;
        }
        return static_cast<std::uint32_t>(remainder);
    }

    bool isZero() const { return used_ == 1 && limbs_[0] == 0; }

  private:
    std::array<std::uint32_t, kLimbs> limbs_;
    int used_;
};

// A decimal number: digits with no zero at either end, the last of them at 10^lastPlace.
struct Decimal {
    std::string digits;
    int lastPlace = 0;
    int leadingPlace() const { return lastPlace + static_cast<int>(digits.size()) - 1; }
};

// m * 2^q, exactly: for a negative q as m * 5^-q digits at 10^q.
Decimal exactDecimal(std::uint64_t m, int q) {
    Natural scaled(m);
    for (int left = std::abs(q); left > 0;) {
        const int step = std::min(left, q < 0 ? 13 : 31);  // 5^13 and 2^31 fit 32 bits
        std::uint32_t factor = 1;
        for (int i = 0; i < step; ++i) {
            factor *= q < 0 ? 5 : 2;
        }
        scaled.multiply(factor);
        left -= step;
    }
    Decimal exact;
    while (!scaled.isZero()) {
        std::uint32_t chunk = scaled.divide(1'000'000'000);
        for (int i = 0; i < 9; ++i) {
            exact.digits.push_back(static_cast<char>('0' + chunk % 10));
            chunk /= 10;
        }
    }
    exact.lastPlace = std::min(q, 0);
    const std::size_t firstNonZero = exact.digits.find_first_not_of('0');
    exact.digits.erase(0, firstNonZero);
    exact.lastPlace += static_cast<int>(firstNonZero);
    exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
    std::reverse(exact.digits.begin(), exact.digits.end());
    return exact;
}

// ---- candidates of n significant digits --------------------------------------------------

// The exact value cut after its first count digits.
Decimal truncated(const Decimal& exact, std::size_t count) {
    Decimal cut{exact.digits.substr(0, count), exact.leadingPlace() - static_cast<int>(count) + 1};
    const std::size_t last = cut.digits.find_last_not_of('0');
    cut.lastPlace += static_cast<int>(cut.digits.size() - last - 1);
    cut.digits.erase(last + 1);
    return cut;
}

// The next number of count digits above the cut, as truncated gives it.
Decimal incremented(const Decimal& exact, std::size_t count) {
    std::string digits = exact.digits.substr(0, count);
    int lastPlace = exact.leadingPlace() - static_cast<int>(count) + 1;
    while (!digits.empty() && digits.back() == '9') {
        digits.pop_back();
        ++lastPlace;
    }
    if (digits.empty()) {
        return {"1", lastPlace};
    }
    ++digits.back();
    return {digits, lastPlace};
}

// How the digits the cut drops compare with half a unit of its last place.
int comparedWithHalf(const Decimal& exact, std::size_t count) {
    if (count >= exact.digits.size()) {
        return -1;
    }
    if (exact.digits[count] != '5') {
        return exact.digits[count] < '5' ? -1 : 1;
    }
    return count + 1 < exact.digits.size() ? 1 : 0;  // no zero ends the digits
}

// ---- the text ----------------------------------------------------------------------------

constexpr int kPlainFrom = -5;   // 1E-5
constexpr int kPlainBelow = 15;  // 1E15

std::string textOf(const Decimal& number, bool negative) {
    std::string text = negative ? "-" : "";
    const int leading = number.leadingPlace();
    const auto digitCount = static_cast<int>(number.digits.size());
    if (leading < kPlainFrom || leading >= kPlainBelow) {
        text += number.digits[0];
        if (digitCount > 1) {
            text += '.';
            text.append(number.digits, 1);
        }
        return text + "E" + std::to_string(leading);
    }
    if (number.lastPlace >= 0) {
        return text + number.digits + std::string(static_cast<std::size_t>(number.lastPlace), '0');
    }
    if (leading >= 0) {
        const auto whole = static_cast<std::size_t>(leading + 1);
        return text + number.digits.substr(0, whole) + "." + number.digits.substr(whole);
    }
    return text + "0." + std::string(static_cast<std::size_t>(-leading - 1), '0') + number.digits;
}

bool readsBackAs(const std::string& text, Real48 value) {
    const ParsedReal parsed = parseReal(text);
    return parsed.errorPosition == 0 && parsed.value == value;
}

bool endsEven(const Decimal& number) {
    return (number.digits.back() - '0') % 2 == 0;
}

}  // namespace

std::optional<std::string> shortestReal(Real48 value) {
    if (value.bytes[0] == 0) {
        const bool allZero = std::all_of(value.bytes.begin(), value.bytes.end(),
                                         [](std::uint8_t byte) { return byte == 0; });
        return allZero ? std::optional<std::string>("0") : std::nullopt;
    }
    // The double holds the value exactly: its 52-bit fraction ends in 13 zero bits.
    const auto bits = std::bit_cast<std::uint64_t>(real48ToDouble(value));
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t significand =
        (((bits >> 13) & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39));
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023 - 39;
    const Decimal exact = exactDecimal(significand, exponent);

    // The values that read back as these bytes form one interval around the exact value: if
    // any number of count digits lies in it, the one just below or just above the value does.
    for (std::size_t count = 1; count <= exact.digits.size(); ++count) {
        const Decimal below = truncated(exact, count);
        const Decimal above = incremented(exact, count);
        const std::string belowText = textOf(below, negative);
        const std::string aboveText = textOf(above, negative);
        const bool belowFits = readsBackAs(belowText, value);
        const bool aboveFits = count < exact.digits.size() && readsBackAs(aboveText, value);
        if (belowFits && aboveFits) {
            const int half = comparedWithHalf(exact, count);
            return half < 0 || (half == 0 && endsEven(below)) ? belowText : aboveText;
        }
        if (belowFits || aboveFits) {
            return belowFits ? belowText : aboveText;
        }
    }
    return std::nullopt;  // not reached: all the exact digits read back
}

}  // namespace quolivar
