#include "point_list.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "fields/commit_rules.h"
#include "numbers/real48.h"
#include "term_report.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

// ---- Decimals, exactly -------------------------------------------------------------

// digits * 10^exponent, as numbers/ reads a number text; the sums below keep the digits
// without leading zeros, empty for zero.
using Decimal = ExactDecimal;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

Decimal normalised(Decimal value) {
    value.digits.erase(0, value.digits.find_first_not_of('0'));
    value.negative = value.negative && !value.digits.empty();
    return value;
}

// The digits of the value at the smaller exponent.
std::string digitsAt(const Decimal& value, int exponent) {
    return value.digits.empty() ? std::string()
                                : value.digits + std::string(value.exponent - exponent, '0');
}

// -1, 0 or 1 as a's magnitude is below, equal to or above b's (digit strings of one exponent).
int compareMagnitudes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a < b ? -1 : a > b ? 1 : 0;
}

std::string addedMagnitudes(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int digit = carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) +
                          (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        sum.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    std::ranges::reverse(sum);
    return sum;
}

// a - b for a magnitude a of at least b.
std::string subtractedMagnitudes(const std::string& a, const std::string& b) {
    std::string difference;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int digit =
            a[a.size() - 1 - i] - '0' - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
        borrow = digit < 0 ? 1 : 0;
        difference.push_back(static_cast<char>('0' + digit + 10 * borrow));
    }
    std::ranges::reverse(difference);
    return difference;
}

Decimal sum(const Decimal& a, const Decimal& b) {
    const int exponent = std::min(a.exponent, b.exponent);
    const std::string x = digitsAt(a, exponent);
    const std::string y = digitsAt(b, exponent);
    if (a.negative == b.negative) {
        return normalised({a.negative, addedMagnitudes(x, y), exponent});
    }
    return compareMagnitudes(x, y) >= 0
               ? normalised({a.negative, subtractedMagnitudes(x, y), exponent})
               : normalised({b.negative, subtractedMagnitudes(y, x), exponent});
}

Decimal negated(Decimal value) {
    value.negative = !value.negative && !value.digits.empty();
    return value;
}

// -1, 0 or 1.
int signOf(const Decimal& value) {
    return value.digits.empty() ? 0 : value.negative ? -1 : 1;
}

// The nearest double, as the C library reads the decimal text (correctly rounded).
double nearestDouble(const Decimal& value) {
    if (value.digits.empty()) {
        return 0.0;
    }
    const std::string text =
        (value.negative ? "-" : "") + value.digits + "e" + std::to_string(value.exponent);
    double nearest = 0;
    std::from_chars(text.data(), text.data() + text.size(), nearest);
    return nearest;
}

// ---- The list ----------------------------------------------------------------------

// A number as a real field of the form takes it; the reason otherwise.
std::optional<Decimal> number(std::string_view text, std::string& error) {
    const ReadNumber read = readNumber(text);
    if (!read.value) {
        error = "--x: " + read.refusal;
        return std::nullopt;
    }
    std::string withoutBlanks(read.entry.bytes());
    std::erase(withoutBlanks, ' ');
    return exactDecimal(withoutBlanks);
}

// The range and the one condition it breaks.
std::string badRangeText(std::string_view item, std::string_view broken) {
    return "--x: " + quotedText(item) + ": " + std::string(broken);
}

// Which condition of a range FROM:TO:STEP the numbers break; empty when they make one.
std::string brokenRangeCondition(const Decimal& from, const Decimal& to, const Decimal& step) {
    const int direction = signOf(step);
    const Decimal span = sum(to, negated(from));
    if (direction == 0) {
        return "SCHRITT ist 0, der Bereich käme nie bei BIS an";
    }
    if (signOf(span) * direction < 0) {
        return direction > 0 ? "BIS liegt unter VON, der SCHRITT müsste negativ sein"
                             : "BIS liegt über VON, der SCHRITT müsste positiv sein";
    }
    // The count is only judged here; the points themselves are exact.
    if (nearestDouble(span) / nearestDouble(step) >= static_cast<double>(kMaxPoints)) {
        return "mehr als " + std::to_string(kMaxPoints) + " Punkte";
    }
    return "";
}

// The points of "FROM:TO:STEP", appended; false with the error set when it is no such range.
bool appendRange(std::string_view item, PointList& list) {
    const std::size_t first = item.find(':');
    const std::size_t second = item.find(':', first + 1);
    if (second == std::string_view::npos || item.find(':', second + 1) != std::string_view::npos) {
        list.error = badRangeText(item, "kein Bereich VON:BIS:SCHRITT (drei Zahlen, zwei \":\")");
        return false;
    }
    const std::optional<Decimal> from = number(item.substr(0, first), list.error);
    const std::optional<Decimal> to =
        from ? number(item.substr(first + 1, second - first - 1), list.error) : std::nullopt;
    const std::optional<Decimal> step =
        to ? number(item.substr(second + 1), list.error) : std::nullopt;
    if (!step) {
        return false;
    }
    if (const std::string broken = brokenRangeCondition(*from, *to, *step); !broken.empty()) {
        list.error = badRangeText(item, broken);
        return false;
    }
    const int direction = signOf(*step);
    for (Decimal x = *from;
         signOf(sum(*to, negated(x))) * direction >= 0 && list.points.size() <= kMaxPoints;
         x = sum(x, *step)) {
        list.points.push_back(nearestDouble(x));
    }
    return true;
}

// "0,5", as a German writes a half: two points, 0 and 5, which the user learns of.
bool looksLikeDecimalComma(std::string_view list) {
    const std::size_t comma = list.find(',');
    const auto allDigits = [](std::string_view digits) {
        return !digits.empty() && std::ranges::all_of(digits, isDigit);
    };
    if (comma == std::string_view::npos) {
        return false;
    }
    std::string_view whole = list.substr(0, comma);
    whole.remove_prefix(whole.starts_with('-') ? 1 : 0);
    return allDigits(whole) && allDigits(list.substr(comma + 1));
}

}  // namespace

PointList readPointList(std::string_view list) {
    PointList read;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        if (item.find(':') != std::string_view::npos) {
            if (!appendRange(item, read)) {
                return {{}, read.error, {}};
            }
        } else if (const std::optional<Decimal> x = number(item, read.error)) {
            read.points.push_back(nearestDouble(*x));
        } else {
            return {{}, read.error, {}};
        }
        if (read.points.size() > kMaxPoints) {
            return {{}, "--x: mehr als " + std::to_string(kMaxPoints) + " Punkte", {}};
        }
        start = comma + 1;
    }
    if (looksLikeDecimalComma(list)) {
        const std::size_t comma = list.find(',');
        read.note =
            "--x " + quotedText(list) + " sind zwei Punkte, " + std::string(list.substr(0, comma)) +
            " und " + std::string(list.substr(comma + 1)) +
            "; eine Dezimalzahl schreibt sich mit Punkt: " + std::string(list.substr(0, comma)) +
            "." + std::string(list.substr(comma + 1));
    }
    return read;
}

}  // namespace quolivar::def
