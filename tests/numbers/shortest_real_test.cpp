/*
 * Turns six-byte Real48 values into decimal text and checks the result in two ways. A table pins
 * exact texts and the bit patterns that have none; a sweep with a fixed random seed then sends
 * values of each exponent from 1 to 255 through shortestReal and back through parseReal. Both rely
 * on parseReal, the table to build most of its inputs and the sweep to close the round trip.
 */
#include "numbers/shortest_real.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace quolivar {
namespace {

Real48 parsed(const char* text) {
    const ParsedReal result = parseReal(text);
    // EXPECT_EQ, because ASSERT_EQ does not compile in a function that returns a value; after a
    // failure the table still runs on.
    EXPECT_EQ(result.errorPosition, 0) << text;
    return result.value;
}

TEST(ShortestReal, KnownValues) {
    struct Case {
        Real48 value;
        std::optional<std::string> text;
    };
    const Case kCases[] = {
        {Real48{}, "0"},
        {parsed("1"), "1"},
        {parsed("-7"), "-7"},
        {parsed("2.5"), "2.5"},
        {parsed("0.1"), "0.1"},
        {parsed("-0.4"), "-0.4"},
        {parsed("0.075"), "0.075"},
        {parsed("1234567.125"), "1234567.125"},
        {parsed("0.00012"), "0.00012"},
        {parsed("1E-5"), "0.00001"},
        {parsed("9.99E-6"), "9.99E-6"},
        {parsed("123456789012"), "123456789012"},
        // Within half a unit of the last place of 10^14, which has one digit.
        {parsed("99999999999999"), "100000000000000"},
        {parsed("1E15"), "1E15"},
        {parsed("-1E38"), "-1E38"},
        {Real48{{0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}}, "1.701411834603E38"},
        {Real48{{0x01, 0, 0, 0, 0, 0}}, "2.938735877056E-39"},
        {Real48{{0x01, 0, 0, 0, 0, 0x80}}, "-2.938735877056E-39"},
        // Zero is six zero bytes, also after "-": nothing else with exponent 0 has a text.
        {Real48{{0, 0, 0, 0, 0, 0x80}}, std::nullopt},
        {Real48{{0, 1, 0, 0, 0, 0}}, std::nullopt},
        {Real48{{0, 0xff, 0xff, 0xff, 0xff, 0xff}}, std::nullopt},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(shortestReal(c.value), c.text) << c.text.value_or("none");
    }
}

// Counts from the first nonzero digit to the last, so inner zeros count and outer ones do not:
// 0.00012 leaves 000012, first 4, last 5, hence 2 digits.
std::size_t significantDigits(const std::string& mantissa) {
    std::string digits;
    std::copy_if(mantissa.begin(), mantissa.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : digits.find_last_not_of('0') - first + 1;
}

// Every exponent, with fractions of every shape: the text reads back, in the form the
// header promises, with at most 14 significant digits (40 bits never need more: 1 + 40 log10 2).
TEST(ShortestReal, EveryExponentReadsBack) {
    std::mt19937_64 random(48);
    for (int exponent = 1; exponent <= 255; ++exponent) {
        for (int i = 0; i < 300; ++i) {
            Real48 value;
            for (std::uint8_t& byte : value.bytes) {
                byte = static_cast<std::uint8_t>(random());
            }
            // Replaces the random exponent byte. The loop leaves out exponent 0, where only zero
            // has a text.
            value.bytes[0] = static_cast<std::uint8_t>(exponent);
            if (i < 4) {  // the ends of the fraction: all zero or all one, either sign
                std::fill(value.bytes.begin() + 1, value.bytes.end(), i < 2 ? 0x00 : 0xff);
                // The top bit of byte 5 is the sign, so that byte is set apart from the fill: i =
                // 0 to 3 give 0x00, 0x80, 0x7f and 0xff.
                value.bytes[5] = static_cast<std::uint8_t>((i % 2 ? 0x80 : 0) | (i < 2 ? 0 : 0x7f));
            }
            const std::optional<std::string> text = shortestReal(value);
            ASSERT_TRUE(text.has_value()) << exponent;
            const ParsedReal back = parseReal(*text);
            ASSERT_EQ(back.errorPosition, 0) << *text;
            ASSERT_EQ(back.value, value) << *text;
            const std::size_t exponentLetter = text->find('E');
            // Without an E the position is npos, and substr takes the whole text.
            const std::string mantissa = text->substr(0, exponentLetter);
            EXPECT_LE(significantDigits(mantissa), 14u) << *text;
            if (exponentLetter != std::string::npos) {
                // The first nonzero digit must lead: index 0 in 9.99E-6, index 1 in -1E38, behind
                // the sign.
                EXPECT_TRUE(mantissa.find_first_of("123456789") == (mantissa[0] == '-' ? 1u : 0u))
                    << "one digit before the point: " << *text;
                const int decimalExponent = std::stoi(text->substr(exponentLetter + 1));
                // Exponents from -5 to 14 must be written out: 1E-5 becomes 0.00001, while 9.99E-6
                // keeps its letter.
                EXPECT_TRUE(decimalExponent < -5 || decimalExponent >= 15) << *text;
            }
        }
    }
}

}  // namespace
}  // namespace quolivar
