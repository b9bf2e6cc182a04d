#include "plot/plot_texts.h"

#include <optional>

#include "numbers/real48.h"

namespace quolivar {

Cp437String functionTitle(int function, Cp437View term) {
    return "f" + std::to_string(function) + "(x)=" + Cp437String(term);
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

Cp437String plotNotice(const Plot& plot) {
    switch (plot.outcome) {
        case PlotOutcome::drawn:
            return {};
        case PlotOutcome::termRejected:
            return "Term fehlerhaft an Stelle " + std::to_string(plot.termCheck.typedPosition) +
                   ": " + Cp437String(compileErrorWords(plot.termCheck.result));
        case PlotOutcome::zeroScale:
            return Cp437String("Maßstab 0: keine Kurve"_cp437);
        case PlotOutcome::undefinedInView:
            return "Im Bild nirgends definiert";
        case PlotOutcome::outsideView:
            return Cp437String("Kurve verläuft außerhalb des Bildes"_cp437);
    }
    return {};
}

}  // namespace quolivar
