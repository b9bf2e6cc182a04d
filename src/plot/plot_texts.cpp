/*
 * Turns numbers and plot outcomes into short texts. plotNumber tries up to three notations in turn
 * and takes the first that fits kLongestNumber. parameterText converts a double to a Real48 and
 * hands it to plotNumber, and parameterValuesText joins the results with blanks. plotNotice
 * chooses its sentence by the plot's outcome alone.
 */
#include "plot/plot_texts.h"

#include <array>
#include <cstdio>
#include <optional>

#include "numbers/real48.h"
#include "numbers/shortest_real.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

// printf's exponent as a number text reads it: "E+05" as "E5", "E-39" as it is.
std::string tidiedExponent(std::string text) {
    // The text must hold an 'E' followed by a sign, as %E prints it; e + 2 skips both. "E+00" has
    // nothing but zeros there, so a single 0 is put in.
    const std::size_t e = text.find('E');
    const bool negative = text[e + 1] == '-';
    const std::size_t digits = text.find_first_not_of('0', e + 2);
    return text.substr(0, e + 1) + (negative ? "-" : "") +
           (digits == std::string::npos ? "0" : text.substr(digits));
}

// The most digits that fit: a value of a Real48 is exact as a double, and printf rounds it
// as decimal.
std::string exponentForm(double value) {
    // Drops one decimal a round until the text fits: 2 to the power of 100 starts as
    // 1.2676506002E30, 15 characters, and fits with five decimals as 1.26765E30. At zero decimals
    // the loop ends whatever the length.
    for (int decimals = static_cast<int>(kLongestNumber);; --decimals) {
        std::array<char, 32> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%.*E", decimals, value);
        std::string text = tidiedExponent(buffer.data());
        if (text.size() <= kLongestNumber || decimals == 0) {
            return text;
        }
    }
}

}  // namespace

Cp437Text functionTitle(int function, Cp437View term) {
    return "f"_cp437 + cp437Decimal(function) + "(x)="_cp437 + term;
}

std::string plotNumber(Real48 value) {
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

std::string parameterText(std::size_t slot, double value) {
    const std::optional<Real48> real = real48FromDouble(value);
    // The braces make a string of these two characters; parentheses would take the first as a
    // count.
    return std::string{kParameterNames[slot], '='} + (real ? plotNumber(*real) : "?");
}

std::string parameterValuesText(const ParameterValues& parameters) {
    std::string values;
    for (std::size_t slot = 0; slot < parameters.size(); ++slot) {
        if (slot > 0) {
            values += ' ';
        }
        values += parameterText(slot, parameters[slot]);
    }
    return values;
}

Cp437Text plotNotice(const Plot& plot) {
    switch (plot.outcome) {
        case PlotOutcome::drawn:
            return {};
        case PlotOutcome::termRejected:
            return "Term fehlerhaft an Stelle "_cp437 + cp437Decimal(plot.termCheck.typedPosition) +
                   ": "_cp437 + compileErrorWords(plot.termCheck.result);
        case PlotOutcome::zeroScale:
            return Cp437Text("Maßstab 0: keine Kurve"_cp437);
        case PlotOutcome::undefinedInView:
            return Cp437Text("Im Bild nirgends definiert"_cp437);
        case PlotOutcome::outsideView:
            return Cp437Text("Kurve verläuft außerhalb des Bildes"_cp437);
    }
    return {};
}

}  // namespace quolivar
