#include "editor/preview_rows.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "console/text_screen.h"
#include "plot/plot_texts.h"

namespace quolivar {

namespace {

constexpr std::size_t kRowWidth = kScreenColumns;
// Four values with their names and blanks take at most 4 * (3 + kLongestNumber) = 52 of the
// header's 80 columns.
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

// The part of length characters from start that stands before end.
std::optional<RowSpan> shownPart(std::size_t start, std::size_t length, std::size_t end) {
    if (start >= end) {
        return std::nullopt;
    }
    return RowSpan{start, std::min(length, end - start)};
}

}  // namespace

Cp437Text previewParameterText(std::size_t slot, double value) {
    return cp437FromAscii([&] { return parameterText(slot, value); });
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
