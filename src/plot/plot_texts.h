// What a plot says in words: the function it shows, the values of its parameters, and why no
// curve shows. The preview's rows and the SVG's title and caption are made of them.
#pragma once

#include <cstddef>
#include <string>

#include "numbers/real48.h"
#include "plot/plot.h"
#include "text/cp437.h"

namespace quolivar {

// "f6(x)=" and the term.
Cp437Text functionTitle(int function, Cp437View term);
// The most characters a value takes in these texts.
inline constexpr std::size_t kLongestNumber = 10;
// A value as these texts show it: with the form's three decimals where that takes at most
// kLongestNumber characters, else in a short form: its shortest exact text where that is
// short enough, or with an exponent and as many digits as fit ("-1.7E38", "1.26765E30").
std::string plotNumber(Real48 value);
// "B=1.000": the name of parameter slot (0..3 for A..D) and its value as plotNumber gives it;
// "?" for a value no Real48 holds.
std::string parameterText(std::size_t slot, double value);
// All four, "A=1.000 B=1.000 C=1.000 D=1.000".
std::string parameterValuesText(const ParameterValues& parameters);

// Why no curve shows (for a rejected term, where in the typed text and why); empty when
// one does.
Cp437Text plotNotice(const Plot& plot);

}  // namespace quolivar
