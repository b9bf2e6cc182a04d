// The two text rows around the preview's canvas, each exactly 80 characters of code page 437:
// above, the function and the values of its parameters; below, why no curve shows or else
// what the keys do, then the key that goes back. Each row says where its parts stand, so the
// page colours them without reading the text again.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "plot/plot.h"
#include "text/cp437.h"

namespace quolivar {

// Characters of a row: the first one's column, from 0, and how many.
struct RowSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// "B=1.000" as the header shows it: plot_texts's parameterText, in code page 437.
Cp437Text previewParameterText(std::size_t slot, double value);

struct PreviewHeader {
    Cp437Text text;
    // Where each parameter's "B=1.000" stands.
    std::array<RowSpan, kParameterNames.size()> values;
};

// The function's title on the left, the parameter values closing the row, each whole; a term
// too long for the room left is cut, its last character then "»".
PreviewHeader previewHeader(int function, Cp437View term, const ParameterValues& parameters);

struct PreviewBottomRow {
    Cp437Text text;
    std::optional<RowSpan> notice;  // the plot's notice; none when a curve shows
};

// The plot's notice, or else keyHint; then the key that goes back.
PreviewBottomRow previewBottomRow(const Plot& plot, Cp437View keyHint);

}  // namespace quolivar
