// The bit-level pieces that the conversions of real48.cpp and parse_real.cpp share.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/real48.h"

namespace quolivar::real48_bits {

__extension__ typedef unsigned __int128 Wide;  // NOLINT: GCC and Clang both offer it

inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << (kReal48SignificandBits - 1);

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
inline constexpr auto kPowersOfFive = powersOf<39>(5);
inline constexpr auto kPowersOfTen = powersOf<39>(10);

constexpr int bitLength(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
        return 64 + std::bit_width(high);
    }
    return std::bit_width(static_cast<std::uint64_t>(value));
}

inline constexpr PackedReal48 kOutOfRange = ~PackedReal48{0};  // beyond the largest Real48

// The Real48 nearest to magnitude * 2^exponent (magnitude > 0), halves away from zero.
// Only the first bit behind the 40 kept ones decides, so a caller may pass the floor of
// an exact value as long as it has at least 42 bits.
inline PackedReal48 roundedToReal48(Wide magnitude, int exponent, bool negative) {
    constexpr int kKept = kReal48SignificandBits + 1;  // with the rounding bit
    const int length = bitLength(magnitude);
    const std::uint64_t kept = length > kKept
                                   ? static_cast<std::uint64_t>(magnitude >> (length - kKept))
                                   : static_cast<std::uint64_t>(magnitude) << (kKept - length);
    // The carry of a significand of all ones reaches bit 40, which adds one to the exponent.
    const std::uint64_t rounded = (kept + 1) >> 1;
    const int carry = static_cast<int>(rounded >> kReal48SignificandBits);
    const int biased = exponent + length - 1 + kReal48ExponentBias + carry;
    if (biased > 255) {
        return kOutOfRange;
    }
    if (biased < 1) {
        return 0;
    }
    const std::uint64_t fraction = (rounded >> carry) & (kHiddenBit - 1);
    return static_cast<PackedReal48>(biased) | (fraction << 8) | (PackedReal48{negative} << 47);
}

}  // namespace quolivar::real48_bits
