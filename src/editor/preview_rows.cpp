#include "editor/preview_rows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "numbers/shortest_real.h"
#include "plot/plot_texts.h"

namespace quolivar {

namespace {

constexpr std::size_t kRowWidth = kScreenColumns;
// So four values with their names and blanks take at most 52 of the header's 80 columns.
constexpr std::size_t kLongestNumber = 10;
constexpr Cp437View kGoBack = " andere Taste: zurück "_cp437;
constexpr char kCutMark = "»"_cp437[0];

// left, then right ending at the row's last column (right begins with its own blank); left is
// cut where the two would meet.
struct LeftAndRight {
    Cp437Text row;
    std::size_t rightStart;  // the column where right begins, or would
};

LeftAndRight leftAndRight(Cp437Text left, Cp437View right) {
    const std::size_t room = kRowWidth - std::min(right.size(), kRowWidth);
    if (left.size() > room) {
        left.resize(room, ' ');
        if (room > 0) {
            left.back() = kCutMark;
        }
    }
    left.resize(room, ' ');
    left += right.substr(0, kRowWidth);
    return {std::move(left), room};
}

// printf's exponent as a number text reads it: "E+05" as "E5", "E-39" as it is.
std::string tidiedExponent(std::string text) {
    const std::size_t e = text.find('E');
    const bool negative = text[e + 1] == '-';
    const std::size_t digits = text.find_first_not_of('0', e + 2);
    return text.substr(0, e + 1) + (negative ? "-" : "") +
           (digits == std::string::npos ? "0" : text.substr(digits));
}

// The most digits that fit: a value of a Real48 is exact as a double, and printf rounds it
// as decimal.
std::string exponentForm(double value) {
    for (int decimals = static_cast<int>(kLongestNumber);; --decimals) {
        std::array<char, 32> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%.*E", decimals, value);
        std::string text = tidiedExponent(buffer.data());
        if (text.size() <= kLongestNumber || decimals == 0) {
            return text;
        }
    }
}

// The part of length characters from start that stands before end.
std::optional<RowSpan> shownPart(std::size_t start, std::size_t length, std::size_t end) {
    if (start >= end) {
        return std::nullopt;
    }
    return RowSpan{start, std::min(length, end - start)};
}

}  // namespace

std::string previewNumber(Real48 value) {
    std::string text = formatReal(value, 0, 3);
    if (text.size() <= kLongestNumber) {
        return text;
    }
    if (std::optional<std::string> exact = shortestReal(value);
        exact && exact->size() <= kLongestNumber) {
        return *std::move(exact);
    }
    return exponentForm(real48ToDouble(value));
}

Cp437Text previewParameterText(std::size_t slot, double value) {
    const std::optional<Real48> real = real48FromDouble(value);
    return cp437FromAscii([&] {
        return std::string{kParameterNames[slot], '='} + (real ? previewNumber(*real) : "?");
    });
}

PreviewHeader previewHeader(int function, Cp437View term, const ParameterValues& parameters) {
    Cp437Text values;
    std::array<RowSpan, kParameterNames.size()> inValues{};  // where each stands in values
    for (std::size_t slot = 0; slot < parameters.size(); ++slot) {
        values += ' ';
        const Cp437Text parameter = previewParameterText(slot, parameters[slot]);
        inValues[slot] = {values.size(), parameter.size()};
        values += parameter;
    }
    LeftAndRight row = leftAndRight(functionTitle(function, term), values);
    PreviewHeader header{std::move(row.row), {}};
    for (std::size_t slot = 0; slot < inValues.size(); ++slot) {
        header.values[slot] = {row.rightStart + inValues[slot].start, inValues[slot].length};
    }
    return header;
}

PreviewBottomRow previewBottomRow(const Plot& plot, Cp437View keyHint) {
    const Cp437Text notice = plotNotice(plot);
    LeftAndRight row =
        leftAndRight(" "_cp437 + (notice.empty() ? keyHint : Cp437View(notice)), kGoBack);
    // The notice stands from the row's second column.
    return {std::move(row.row),
            notice.empty() ? std::nullopt : shownPart(1, notice.size(), row.rightStart)};
}

}  // namespace quolivar
