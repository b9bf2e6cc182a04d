/*
 * Checks the six-byte Real48 format: conversion to and from doubles and integers, formatting to
 * text, parsing with error positions, exact decimals and rounding to an integer. Tests mostly run
 * a table of cases through one function and compare results exactly, without tolerance. Expected
 * values are either raw bytes or come through real48FromDouble, so the conversion tests at the top
 * carry much of what follows. Global operator new and delete are replaced for the whole binary and
 * share a counter with the one test that reads it before and after parsing.
 */
#include "numbers/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

// Counts the heap allocations of the whole test binary, to show that parseReal makes none.
namespace {
// Only the difference between two readings means anything, because the test framework and the
// strings in the tables allocate as well.
int allocationCount = 0;
}  // namespace

// The library's default array and nothrow forms forward to this one, so what they allocate is
// counted too.
void* operator new(std::size_t size) {
    ++allocationCount;
    // malloc may return null for size 0, which would look like exhausted memory here, while
    // operator new must return a non-null pointer. One byte is asked for instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
// Must stay paired with the malloc in operator new: replacing only one of the two would free
// memory with the wrong allocator.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
// Since C++14 the compiler may call this sized form, so it has to release in the same way; free
// needs no size.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace quolivar {
namespace {

// b0 is the exponent plus 129. b1 to b5 hold 39 fraction bits, lowest byte first, below a hidden
// leading 1, and the top bit of b5 is the sign. For example 0x82 with b5 = 0x20 is 2^1 * (1 +
// 0x20/0x80) = 2 * 1.25 = 2.5.
Real48 bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
             std::uint8_t b5) {
    return Real48{{b0, b1, b2, b3, b4, b5}};
}

// Rounds to the nearest Real48, so 0.1 becomes the same bytes as parsing "0.1". The number must be
// in range: value() throws on the empty optional that an overflow gives.
Real48 fromDouble(double value) {
    return real48FromDouble(value).value();
}

// Zero without a sign bit. The bytes with exponent 0 and the sign bit set are also zero, but
// formatReal shows them with a minus.
constexpr Real48 kZero{};
const Real48 kOne = bytes(0x81, 0, 0, 0, 0, 0);
// Exponent byte 1 gives 2^(1 - 129) = 2^-128. Byte 0 is reserved for zero, so no smaller magnitude
// exists.
const Real48 kSmallest = bytes(0x01, 0, 0, 0, 0, 0);
// Exponent 255 - 129 = 126 and all fraction bits set. The last byte is 0x7f, not 0xff, because its
// top bit is the sign.
const Real48 kLargest = bytes(0xff, 0xff, 0xff, 0xff, 0xff, 0x7f);

// ---- the format and doubles ----------------------------------------------------------------

TEST(Real48Double, KnownBytesConvertBothWays) {
    struct Case {
        Real48 value;
        double number;
    };
    // -0.4 and 0.1 are both 1.6 times a power of two and so share their fraction bytes; the sign
    // bit turns 0x4c into 0xcc. The hexadecimal literals spell out the value already rounded to 39
    // fraction bits, so both directions can be compared exactly.
    const Case cases[] = {
        {kOne, 1.0},
        {bytes(0x82, 0, 0, 0, 0, 0x20), 2.5},
        {bytes(0x7f, 0xcd, 0xcc, 0xcc, 0xcc, 0xcc), -0x1.999999999ap-2},
        {bytes(0x7d, 0xcd, 0xcc, 0xcc, 0xcc, 0x4c), 0x1.999999999ap-4},
        {kSmallest, std::ldexp(1.0, -128)},
        {kLargest, std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(real48ToDouble(c.value), c.number);
        EXPECT_EQ(real48FromDouble(c.number), c.value) << c.number;
    }
}

TEST(Real48Double, ZeroExponentIsZeroWhateverTheOtherBytes) {
    EXPECT_EQ(real48ToDouble(bytes(0, 0xff, 0xff, 0xff, 0xff, 0xff)), 0.0);
    // 0.0 and -0.0 compare equal, so only signbit can show that the sign byte was ignored.
    EXPECT_FALSE(std::signbit(real48ToDouble(bytes(0, 0, 0, 0, 0, 0x80))));
    EXPECT_EQ(real48FromDouble(-0.0), kZero);
}

TEST(Real48Double, RoundsHalvesAwayFromZeroAndCarriesIntoTheExponent) {
    // With 39 fraction bits, neighbouring values from 1 up to 2 lie 2^-39 apart. A double has 52,
    // so it holds the midpoints exactly.
    const double ulp = std::ldexp(1.0, -39);
    EXPECT_EQ(real48FromDouble(1.0 + ulp / 2), bytes(0x81, 1, 0, 0, 0, 0));
    EXPECT_EQ(real48FromDouble(-(1.0 + ulp / 2)), bytes(0x81, 1, 0, 0, 0, 0x80));
    EXPECT_EQ(real48FromDouble(std::nextafter(1.0 + ulp / 2, 0.0)), kOne);
    // Midway between the largest value below 2 and 2 itself. Rounding up overflows all fraction
    // bits, so they become 0 and the exponent byte goes from 0x81 to 0x82.
    EXPECT_EQ(real48FromDouble(2.0 - ulp / 2), bytes(0x82, 0, 0, 0, 0, 0));
}

TEST(Real48Double, RangeLimits) {
    EXPECT_EQ(real48ToDouble(kLargest), kLargestReal48);
    EXPECT_EQ(real48ToDouble(kSmallest), kSmallestReal48);
    // At exponent 126 the step is 2^(126 - 39) = 2^87, so the largest value is 2^127 - 2^87. Half
    // a step more, 2^127 - 2^86, is the first double that would round to 2^127, which has no
    // exponent byte.
    EXPECT_EQ(kBeyondReal48, std::ldexp(1.0, 127) - std::ldexp(1.0, 86));
    EXPECT_EQ(real48FromDouble(std::nextafter(kBeyondReal48, 0.0)), kLargest);
    EXPECT_EQ(real48FromDouble(kBeyondReal48), std::nullopt);
    EXPECT_EQ(real48FromDouble(kLargestReal48 * 4), std::nullopt);
    EXPECT_EQ(real48FromDouble(INFINITY), std::nullopt);
    EXPECT_EQ(real48FromDouble(NAN), std::nullopt);
    // Just below 2^-128 rounds up to it; a little lower becomes zero, as do subnormals.
    const double smallest = std::ldexp(1.0, -128);
    // Just below 2^-128 the step would be 2^-40 of it, so 2^-41 less is a midpoint and rounds up.
    // One whole step less needs exponent byte 0, which already means zero.
    EXPECT_EQ(real48FromDouble(smallest * (1 - std::ldexp(1.0, -41))), kSmallest);
    EXPECT_EQ(real48FromDouble(smallest * (1 - std::ldexp(1.0, -40))), kZero);
    EXPECT_EQ(real48FromDouble(-smallest / 2), kZero);
    EXPECT_EQ(real48FromDouble(4.9e-324), kZero);
}

// Exact for every 32-bit magnitude: the hidden bit's place moves, nothing is rounded.
TEST(Real48Integer, IsWhatParseRealGivesForTheDigits) {
    for (const std::uint32_t magnitude :
         {0u, 1u, 2u, 3u, 10u, 255u, 256u, 999'999'999u, 0x8000'0000u, 0xffff'ffffu}) {
        // Includes magnitude 0 with the negative flag: "-0" parses to zero without a sign, so the
        // integer conversion must drop it too.
        for (const bool negative : {false, true}) {
            const std::string digits = (negative ? "-" : "") + std::to_string(magnitude);
            EXPECT_EQ(real48FromInteger(magnitude, negative), parseReal(digits).value) << digits;
        }
    }
}

// ---- formatReal and formatInteger ------------------------------------------------------------

struct FormatCase {
    Real48 value;
    int width;
    int decimals;
    std::string text;
};

TEST(FormatReal, FormFieldsAndOtherWidths) {
    // The width is only a minimum, and a minus survives rounding to zero: -0.0001 gives "-0.000".
    // In 123456789.123 the eleventh significant digit is the second decimal, so the third shows 0.
    const FormatCase cases[] = {
        {kOne, 6, 3, " 1.000"},
        {kZero, 6, 3, " 0.000"},
        {bytes(0x7d, 0xcd, 0xcc, 0xcc, 0xcc, 0x4c), 6, 3, " 0.100"},
        {bytes(0x7f, 0xcd, 0xcc, 0xcc, 0xcc, 0xcc), 6, 3, "-0.400"},
        {fromDouble(0.0625), 6, 3, " 0.063"},
        {fromDouble(-0.0625), 6, 3, "-0.063"},
        {fromDouble(-0.0001), 6, 3, "-0.000"},
        {bytes(0, 0, 0, 0, 0, 0x80), 6, 3, "-0.000"},
        {fromDouble(9.9996), 6, 3, "10.000"},
        {fromDouble(99.9996), 6, 3, "100.000"},
        {fromDouble(1234.5678), 6, 3, "1234.568"},
        {fromDouble(123456789.123), 6, 3, "123456789.120"},
        {fromDouble(1e15), 6, 3, "1000000000000000.000"},
        {bytes(0x7d, 0x9a, 0x99, 0x99, 0x99, 0x19), 5, 2, " 0.08"},
        {fromDouble(2.5), 0, 0, "3"},
        {bytes(0x7f, 0xcd, 0xcc, 0xcc, 0xcc, 0xcc), 0, 0, "-0"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(formatReal(c.value, c.width, c.decimals), c.text) << c.text;
    }
}

TEST(FormatReal, ElevenSignificantDigitsAtMost) {
    // 12345678901234 keeps 12345678901 and shows 000 for the rest. In 99999999999.6 the rounding
    // carries through all eleven digits into a twelfth. A negative count of decimals acts as 0, so
    // 1.5 gives "2".
    const FormatCase cases[] = {
        // The 11th digit is rounded by what follows, every place after it shows 0.
        {fromDouble(1.0 / 3), 0, 11, "0.33333333333"},
        {fromDouble(10.0 / 3), 0, 11, "3.33333333330"},
        {fromDouble(99999999999.6), 0, 2, "100000000000.00"},
        {fromDouble(12345678901234.0), 0, 0, "12345678901000"},
        {fromDouble(0.5), 0, 0, "1"},
        {fromDouble(0.49999), 0, 0, "0"},
        {fromDouble(1.0), 0, 40, "1.00000000000"},  // decimals above 11 count as 11
        {fromDouble(1.5), 0, -3, "2"},
        {kSmallest, 0, 11, "0.00000000000"},
        {kLargest, 0, 11, "-170141183460000000000000000000000000000.00000000000"},
    };
    for (FormatCase c : cases) {
        // The table holds the positive value but the text of the negative one, so the sign bit is
        // set here. The loop copies each case to allow that.
        if (c.value == kLargest) {
            c.value.bytes[5] |= 0x80;
        }
        EXPECT_EQ(formatReal(c.value, c.width, c.decimals), c.text) << c.text;
    }
    // 39 digits, the point and 11 decimals make 51 characters; the 1 added stands for a minus
    // sign.
    EXPECT_EQ(formatReal(kLargest, 0, 11).size() + 1, 52u);
}

TEST(FormatReal, WidthPadsButNeverCuts) {
    EXPECT_EQ(formatReal(kOne, 255, 0), std::string(254, ' ') + "1");
    EXPECT_EQ(formatReal(kOne, 1, 3), "1.000");
    EXPECT_EQ(formatReal(kOne, -4, 0), "1");
}

TEST(FormatInteger, RightAligned) {
    struct Case {
        std::int32_t value;
        int width;
        std::string text;
    };
    // The lowest 32-bit value is a case of its own because its magnitude does not fit in a signed
    // 32-bit integer. Like formatReal, a text longer than the width is not cut.
    const Case cases[] = {
        {50, 4, "  50"},
        {0, 4, "   0"},
        {-5, 4, "  -5"},
        {65531, 4, "65531"},
        {-32768, 0, "-32768"},
        {INT32_MIN, 4, "-2147483648"},
        {7, 255, std::string(254, ' ') + "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatInteger(c.value, c.width), c.text);
    }
}

// ---- parseReal ---------------------------------------------------------------------------------

struct ParseCase {
    std::string text;
    // 0 for a valid text, otherwise a position counted from 1. A text that ends too early gives
    // the place just behind it: "1e" gives 3.
    int errorPosition;
    // A refused text gives kZero in all these tables, so no partly read value gets out.
    Real48 value;
};

void expectParses(const ParseCase& c) {
    ParsedReal parsed = parseReal(c.text);
    EXPECT_EQ(parsed.errorPosition, c.errorPosition) << '"' << c.text << '"';
    EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
}

TEST(ParseReal, ValidTexts) {
    // After $ the exponent is hexadecimal and read as a signed 32-bit number: $FFFFFFFF is -1, so
    // 1E$FFFFFFFF is 0.1, and a minus before it gives 10. Too small a value, as in 1e-63, becomes
    // zero and is no error.
    const ParseCase cases[] = {
        {"1.7", 0, bytes(0x81, 0x9a, 0x99, 0x99, 0x99, 0x59)},
        {"  -5", 0, fromDouble(-5)},
        {"+5", 0, fromDouble(5)},
        {".5", 0, fromDouble(0.5)},
        {"5.", 0, fromDouble(5)},
        {".", 0, kZero},
        {"-0", 0, kZero},
        {"-0.000e-50", 0, kZero},
        {"1E5", 0, fromDouble(100000)},
        {"1e+5", 0, fromDouble(100000)},
        {"1E$A", 0, fromDouble(1e10)},
        {"1E$FFFFFFFF", 0, fromDouble(0.1)},
        {"1E-$FFFFFFFF", 0, fromDouble(10)},
        {"1e$0000000000000A", 0, fromDouble(1e10)},
        {"1e000000000000005", 0, fromDouble(1e5)},
        {"1e-63", 0, kZero},
        {"1.7e38", 0, fromDouble(1.7e38)},
        {"0.1", 0, bytes(0x7d, 0xcd, 0xcc, 0xcc, 0xcc, 0x4c)},
        {"-0.4", 0, bytes(0x7f, 0xcd, 0xcc, 0xcc, 0xcc, 0xcc)},
        {"0.075", 0, bytes(0x7d, 0x9a, 0x99, 0x99, 0x99, 0x19)},
        {std::string(250, '0') + "12", 0, fromDouble(12)},
        {std::string(200, ' ') + "-." + std::string(50, '0'), 0, kZero},
    };
    for (const ParseCase& c : cases) {
        expectParses(c);
    }
}

TEST(ParseReal, SyntaxErrors) {
    // The position is that of the first character that cannot continue the number. Blanks may only
    // lead, so "5 " fails at 2, and a tab is not skipped. In "2EXP(X)?" the E is taken as an
    // exponent, so the X at 3 is the error.
    const ParseCase cases[] = {
        {"", 1, kZero},
        {"   ", 4, kZero},
        {"5 ", 2, kZero},
        {"- 5", 2, kZero},
        {"-", 2, kZero},
        {"x", 1, kZero},
        {"1,5", 2, kZero},
        {"..5", 2, kZero},
        {"12.3.4", 5, kZero},
        {"1e", 3, kZero},
        {"1e+", 4, kZero},
        {"1ex", 3, kZero},
        {"1e$", 4, kZero},
        {"+-1", 2, kZero},
        {"\t1", 1, kZero},
        {"1e5.", 4, kZero},
        {"1e$1g", 5, kZero},
        {"1e-x", 4, kZero},
        {"1E1E1", 4, kZero},
        // As the term compiler sees them: a character that cannot continue a number follows.
        {"5?", 2, kZero},
        {"1.5?", 4, kZero},
        {"1.?", 3, kZero},
        {".?", 2, kZero},
        {"2E?", 3, kZero},
        {"2EXP(X)?", 3, kZero},
        {"1E$?", 4, kZero},
    };
    for (const ParseCase& c : cases) {
        expectParses(c);
    }
}

TEST(ParseReal, RangeErrorsStandJustBehindTheNumber) {
    // The value is N * 10^k: N is the digits without the point, X the written exponent, and k is X
    // less the number of decimals. Each is limited separately, so 1e63 passes the limit on X but
    // fails on k, and 10^39 with e-10 fails on N though 10^29 would fit.
    const ParseCase cases[] = {
        {"1e63", 5, kZero},           // k above 38
        {"1e-64", 6, kZero},          // X below -63
        {"1e64", 5, kZero},           // X above 63
        {"1.8e38", 7, kZero},         // the value is too large
        {"1e$100000000", 13, kZero},  // more than 32 bits
        {"1e-$80000000", 13, kZero},
        {"0." + std::string(74, '0') + "1", 78, kZero},    // k below -74
        {"1" + std::string(39, '0') + "e-10", 45, kZero},  // N too large, value not
        {"1" + std::string(38, '0') + "?", 40, kZero},     // range errors before junk: same place
        {"1e-63" + std::string(250, '0'), 256, kZero},
    };
    for (const ParseCase& c : cases) {
        expectParses(c);
    }
}

TEST(ParseReal, RoundsTheExactDecimalOnce) {
    // Near 2^19 the ulp is 2^-20; 2^19 + 2^-21 is the midpoint above 2^19.
    const Real48 power = bytes(0x94, 0, 0, 0, 0, 0);
    // Exponent byte 0x94 is 148 - 129 = 19, and the lowest fraction bit adds 2^(19 - 39) = 2^-20.
    const Real48 successor = bytes(0x94, 1, 0, 0, 0, 0);
    expectParses({"524288.000000476837158203125", 0, successor});
    expectParses({"-524288.000000476837158203125", 0, bytes(0x94, 1, 0, 0, 0, 0x80)});
    expectParses({"524288.000000476837158203124", 0, power});
    // Going through a double first would round these to the midpoint and then up.
    expectParses({"524288.00000047683715820312499999", 0, power});
    // At 2^40 the step is 2, so the midpoint is 2^40 + 1 and this text lies just below it. As a
    // double it would first become that midpoint and then round up to 2^40 + 2.
    expectParses({"1099511627776.99999999999999999999999999", 0, fromDouble(1099511627776)});
}

TEST(ParseReal, RangeLimits) {
    // N itself may not exceed the largest value, whatever N * 10^k rounds to.
    expectParses({"170141183460314489226776631181521715200", 0, kLargest});
    expectParses({"1.70141183460314489226776631181521715200e38", 0, kLargest});
    expectParses({"170141183460314489226776631181521715201", 40, kZero});
    expectParses({"170141183460314489226776631181521716000", 40, kZero});
    // As a value this is ...463, still below the midpoint ...464, but its digits without the point
    // already exceed the largest value.
    expectParses({"17014118346039186047923196744870291046.3e1", 43, kZero});
    // The leading zero does not matter, but the zero behind the point is a digit of N and makes it
    // ten times as large.
    expectParses({"0170141183460314489226776631181521715200.0", 43, kZero});
    expectParses({"170141183460469231731687303715884105727e0", 42, kZero});  // 2^127 - 1
    // A smaller N whose value rounds to the largest is valid, up to just below half an ulp
    // above it (170141183460391860479231967448702910464).
    expectParses({"17014118346039186047923196744870291046e1", 0, kLargest});
    expectParses({"-17014118346039186047923196744870291046e1", 0,
                  bytes(0xff, 0xff, 0xff, 0xff, 0xff, 0xff)});
    expectParses({"17014118346039186047923196744870291047e1", 41, kZero});
    // 2^-128 and the midpoint below it, 2.938735877054382387566795245232543926313...e-39.
    expectParses({"2.9387358770557187699218413430556e-39", 0, kSmallest});
    expectParses({"-2.9387358770557187699218413430556e-39", 0, bytes(0x01, 0, 0, 0, 0, 0x80)});
    // The two texts differ in the last digit and enclose the midpoint. Their 35 decimals with e-39
    // give k = -74, the lowest allowed.
    expectParses({"2.93873587705438238756679524523254393e-39", 0, kSmallest});
    expectParses({"2.93873587705438238756679524523254392e-39", 0, kZero});
    // A negative number that is too small loses its sign and becomes plain zero.
    expectParses({"-2.93873587705438238756679524523254392e-39", 0, kZero});
}

TEST(ParseReal, AllocatesNothing) {
    // Every path: the short division, the 128-bit one, the stepwise one, the errors.
    const std::string texts[] = {"1.7",
                                 "12345678901234567890",
                                 "0.1234567890123456789012345",
                                 "1e-60",
                                 "0." + std::string(70, '0') + "1",
                                 std::string(255, '9'),
                                 "1e$FFFFFFFFF",
                                 "12.3.4"};
    // Read after the strings are built, because the long ones allocate. Nothing that allocates may
    // stand between here and the comparison below.
    const int before = allocationCount;
    int positions = 0;
    for (const std::string& text : texts) {
        // Adding up the positions uses each result without an assertion inside the loop, which
        // could itself allocate.
        positions += parseReal(text).errorPosition;
    }
    EXPECT_EQ(allocationCount, before);
    EXPECT_GT(positions, 0);
}

// The value as written, for what computes with it exactly (quolivar-def's point lists): the
// digits without the point and leading zeros, the power of ten; none where parseReal refuses.
TEST(ExactDecimal, TheDigitsAndThePowerOfTenAsWritten) {
    struct Case {
        const char* text;
        bool negative;
        const char* digits;
        int exponent;
    };
    // The value is digits * 10^exponent, so -0.0625 is 625 and -4. Trailing zeros stay: 1.50 is
    // 150 and -2. Zero has no digits and is never negative, yet keeps its exponent.
    const Case cases[] = {
        {"1.50", false, "150", -2},
        {"-0.0625", true, "625", -4},
        {"007E2", false, "7", 2},
        {"+.5e-3", false, "5", -4},
        {"-0.00", false, "", -2},
        {"1E$A", false, "1", 10},
        {"2E$FFFFFFFF", false, "2", -1},
        {"123456789012345678901234", false, "123456789012345678901234", 0},
    };
    for (const Case& c : cases) {
        const std::optional<ExactDecimal> decimal = exactDecimal(c.text);
        // Ends the test on an empty result, which the lines below would otherwise dereference.
        ASSERT_TRUE(decimal) << c.text;
        EXPECT_EQ(decimal->negative, c.negative) << c.text;
        EXPECT_EQ(decimal->digits, c.digits) << c.text;
        EXPECT_EQ(decimal->exponent, c.exponent) << c.text;
    }
    for (const char* refused : {"", "1,5", "1E", "1E64", "1E39", "--1"}) {
        EXPECT_FALSE(exactDecimal(refused)) << refused;
    }
}

// ---- roundToInteger ----------------------------------------------------------------------------

TEST(RoundToInteger, NearestHalvesAwayFromZero) {
    struct Case {
        Real48 value;
        std::optional<std::int32_t> result;
    };
    // The range is symmetric: -2147483648 is refused although 32 bits could hold it. The limit
    // applies after rounding, so 2147483647.4 passes and 2147483647.5 does not.
    const Case cases[] = {
        {fromDouble(3.7), 4},
        {fromDouble(-3.7), -4},
        {fromDouble(0.49999), 0},
        {fromDouble(0.5), 1},
        {fromDouble(2.5), 3},
        {fromDouble(-0.5), -1},
        {fromDouble(-2.5), -3},
        {fromDouble(32767.5), 32768},
        {fromDouble(2147483647.4), 2147483647},
        {fromDouble(-2147483647.4), -2147483647},
        {fromDouble(2147483647.5), std::nullopt},
        {fromDouble(-2147483647.5), std::nullopt},
        {fromDouble(-2147483648.0), std::nullopt},
        {fromDouble(1e10), std::nullopt},
        {kLargest, std::nullopt},
        {kSmallest, 0},
        {bytes(0, 0, 0, 0, 0, 0x80), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInteger(c.value), c.result) << real48ToDouble(c.value);
    }
}

}  // namespace
}  // namespace quolivar
