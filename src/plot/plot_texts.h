// The two text rows around the preview's canvas, in code page 437, each exactly 80
// characters.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot.h"

namespace quolivar {

inline constexpr std::size_t kPlotRowWidth = 80;

// "f6(x)=" and the term on the left, the values of A to D on the right with the form's three
// decimals ("A=1.000"); a term too long for the room left is cut, its last character then
// "»". A value no Real48 holds shows as "?".
std::string plotHeaderRow(int function, std::string_view term, const ParameterValues& parameters);

// Why no curve shows, when none does (for a rejected term, where in the typed text and
// why); else the keys that change a parameter. Then the key that goes back.
std::string plotBottomRow(const Plot& plot);

}  // namespace quolivar
