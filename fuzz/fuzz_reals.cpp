// Any bytes, read twice: as a text for parseReal, and (from eight bytes on) as six bytes of a
// Real48, a width and a number of decimals for formatReal, roundToInteger and shortestReal.
//
// Properties beyond the absence of undefined behaviour:
// - parseReal: the error position lies within the text or just behind it, and an invalid
//   text gives six zero bytes; a valid one gives a canonical value whose shortest text reads
//   back, and "?" behind it is rejected just behind the number.
// - formatReal: blanks up to the width, then "-", digits and exactly the decimals asked for
//   (at most 11). Where the text shows the value exactly, that is where the value has at most
//   11 significant digits and no more places than the text, parseReal gives the value back.
//   Checked below 10^15: beyond, the trailing zeros of the places make N larger than any
//   Real48, which parseReal refuses by its range rule.
// - shortestReal: reads back to the same six bytes; none only for an exponent byte of 0 with
//   another bit set.
// - roundToInteger: the nearest integer, halves away from zero, or none beyond 2^31 - 1.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/real48.h"
#include "numbers/shortest_real.h"

namespace {

using namespace quolivar;

__extension__ typedef unsigned __int128 Wide;  // NOLINT: GCC and Clang both offer it

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool isZero(Real48 value) {
    return std::all_of(value.bytes.begin(), value.bytes.end(),
                       [](std::uint8_t b) { return b == 0; });
}

void checkParse(std::string_view text) {
    const ParsedReal parsed = parseReal(text);
    require(parsed.errorPosition >= 0 && parsed.errorPosition <= static_cast<int>(text.size()) + 1);
    if (parsed.errorPosition != 0) {
        require(isZero(parsed.value));
        return;
    }
    require(parsed.value.bytes[0] != 0 || isZero(parsed.value));
    const std::optional<std::string> shortest = shortestReal(parsed.value);
    require(shortest && parseReal(*shortest).value == parsed.value);
    if (text.size() < 255) {
        require(parseReal(std::string(text) + "?").errorPosition ==
                static_cast<int>(text.size()) + 1);
    }
}

int decimalLength(Wide value) {
    int length = 1;
    for (; value >= 10; value /= 10) {
        ++length;
    }
    return length;
}

// When the value is below 10^15 and has a finite decimal form of at most 11 significant
// digits: its number of places behind the point and the exponent of its leading digit.
struct ExactDecimal {
    int places;
    int leadingExponent;
};

std::optional<ExactDecimal> exactDecimal(Real48 value) {
    const auto bits = std::bit_cast<std::uint64_t>(real48ToDouble(value));
    std::uint64_t odd = ((bits >> 13) & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39);
    int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023 - 39;
    const int zeros = std::countr_zero(odd);
    odd >>= zeros;
    exponent += zeros;
    if (exponent >= 0) {
        if (std::bit_width(odd) + exponent > 50) {
            return std::nullopt;  // 2^50 and above: 10^15 is not far
        }
        Wide integer = Wide{odd} << exponent;
        const int length = decimalLength(integer);
        while (integer % 10 == 0) {
            integer /= 10;  // an integer's trailing zeros are no significant digits
        }
        if (decimalLength(integer) > 11 || length > 15) {
            return std::nullopt;
        }
        return ExactDecimal{0, length - 1};
    }
    // odd * 2^-j is odd * 5^j / 10^j, whose digits end in 5.
    const int places = -exponent;
    if (places > 11) {
        return std::nullopt;
    }
    Wide digits = odd;
    for (int i = 0; i < places; ++i) {
        digits *= 5;
    }
    const int length = decimalLength(digits);
    if (length > 11) {
        return std::nullopt;
    }
    return ExactDecimal{places, length - 1 - places};
}

void checkFormat(Real48 value, int width, int decimals) {
    const std::string text = formatReal(value, width, decimals);
    const auto shownDecimals = static_cast<std::size_t>(std::clamp(decimals, 0, 11));
    const std::size_t start = text.find_first_not_of(' ');
    require(start != std::string::npos &&
            text.size() >= static_cast<std::size_t>(std::clamp(width, 0, 255)));
    require(start == 0 || text.size() == static_cast<std::size_t>(width));
    const std::string_view shown = std::string_view(text).substr(start);
    require(shown.size() <= 52);
    const std::size_t point = shown.find('.');
    require(shownDecimals == 0
                ? point == std::string_view::npos
                : point != std::string_view::npos && shown.size() - point - 1 == shownDecimals);
    require(((value.bytes[5] & 0x80) != 0) == (shown[0] == '-'));

    const ParsedReal back = parseReal(shown);
    if (value.bytes[0] == 0) {
        require(back.errorPosition == 0 && isZero(back.value));
        return;
    }
    const std::optional<ExactDecimal> exact = exactDecimal(value);
    const int placesShown =
        std::min(static_cast<int>(shownDecimals), exact ? 10 - exact->leadingExponent : 0);
    if (exact && exact->places <= placesShown) {
        require(back.errorPosition == 0 && back.value == value);
    }
}

void checkRounding(Real48 value) {
    const std::optional<std::int32_t> rounded = roundToInteger(value);
    const double exact = real48ToDouble(value);
    if (!rounded) {
        require(std::fabs(exact) >= 2147483647.5);
        return;
    }
    const double difference = std::fabs(static_cast<double>(*rounded) - exact);
    require(difference < 0.5 ||
            (difference == 0.5 && std::fabs(static_cast<double>(*rounded)) > std::fabs(exact)));
}

void checkShortest(Real48 value) {
    const std::optional<std::string> text = shortestReal(value);
    const bool noText = value.bytes[0] == 0 && !isZero(value);
    require(text.has_value() != noText);
    if (text) {
        const ParsedReal back = parseReal(*text);
        require(back.errorPosition == 0 && back.value == value && text->size() <= 21);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 255) {
        return 0;
    }
    checkParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= 8) {
        Real48 value;
        std::copy_n(data, value.bytes.size(), value.bytes.begin());
        checkFormat(value, static_cast<std::int8_t>(data[6]), static_cast<std::int8_t>(data[7]));
        checkRounding(value);
        checkShortest(value);
    }
    return 0;
}
