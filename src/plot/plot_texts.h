// The texts of a plot, in code page 437: the two rows around the preview's canvas, each
// exactly 80 characters, and their parts.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot.h"

namespace quolivar {

inline constexpr std::size_t kPlotRowWidth = 80;

// "f6(x)=" and the term.
std::string functionTitle(int function, std::string_view term);
// "A=1.000 B=1.000 C=1.000 D=1.000": the form's three decimals; "?" for a value no Real48
// holds.
std::string parameterValuesText(const ParameterValues& parameters);

// The function's title on the left, the parameter values on the right; a term too long for
// the room left is cut, its last character then "»".
std::string plotHeaderRow(int function, std::string_view term, const ParameterValues& parameters);

// Why no curve shows (for a rejected term, where in the typed text and why); empty when
// one does.
std::string plotNotice(const Plot& plot);

// The notice, or else keyHint (what the keys of the preview do); then the key that goes back.
std::string plotBottomRow(const Plot& plot, std::string_view keyHint);

}  // namespace quolivar
