// What a plot says in words: the function it shows, the values of its parameters, and why no
// curve shows. The preview's rows and the SVG's title and caption are made of them.
#pragma once

#include <cstddef>
#include <string>

#include "plot/plot.h"
#include "text/cp437.h"

namespace quolivar {

// "f6(x)=" and the term.
Cp437Text functionTitle(int function, Cp437View term);
// "B=1.000": the name of parameter slot (0..3 for A..D) and its value with the form's three
// decimals; "?" for a value no Real48 holds.
std::string parameterText(std::size_t slot, double value);
// All four, "A=1.000 B=1.000 C=1.000 D=1.000".
std::string parameterValuesText(const ParameterValues& parameters);

// Why no curve shows (for a rejected term, where in the typed text and why); empty when
// one does.
Cp437Text plotNotice(const Plot& plot);

}  // namespace quolivar
