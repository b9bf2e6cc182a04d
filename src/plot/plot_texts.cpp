#include "plot/plot_texts.h"

#include <optional>

#include "numbers/real48.h"
#include "text/cp437.h"

namespace quolivar {

Cp437Text functionTitle(int function, Cp437View term) {
    return "f"_cp437 + cp437Decimal(function) + "(x)="_cp437 + term;
}

std::string parameterText(std::size_t slot, double value) {
    const std::optional<Real48> real = real48FromDouble(value);
    std::string text{kParameterNames[slot], '='};
    text += real ? formatReal(*real, 0, 3) : "?";
    return text;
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
