// The two text rows around the preview's canvas, each exactly 80 characters of code page 437:
// above, the function and the values of its parameters; below, why no curve shows or else
// what the keys do, then the key that goes back. Each row says where its parts stand, so the
// page colours them without reading the text again.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "numbers/real48.h"
#include "plot/plot.h"
#include "text/cp437.h"

namespace quolivar {

// Characters of a row: the first one's column, from 0, and how many.
struct RowSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// A value as the preview's rows show it: with the form's three decimals where that takes at
// most 10 characters, else in a short form: its shortest exact text where that is short
// enough, or with an exponent and as many digits as fit ("-1.7E38", "1.26765E30").
std::string previewNumber(Real48 value);
// "B=1.000": the name of parameter slot (0..3 for A..D) and its value as previewNumber gives
// it; "?" for a value no Real48 holds.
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
