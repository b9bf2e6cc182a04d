#include "plot/plot_texts.h"

#include <optional>

#include "numbers/real48.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr Cp437View kGoBack = " andere Taste: zurück "_cp437;
constexpr char kCutMark = "»"_cp437[0];

std::string valueText(double value) {
    const std::optional<Real48> real = real48FromDouble(value);
    return real ? formatReal(*real, 0, 3) : "?";
}

// left, then right ending at the row's last column (right begins with its own blank);
// left is cut where the two would meet.
std::string leftAndRight(std::string left, std::string_view right) {
    const std::size_t room = kPlotRowWidth - std::min(right.size(), kPlotRowWidth);
    if (left.size() > room) {
        left.resize(room);
        if (room > 0) {
            left.back() = kCutMark;
        }
    }
    left.resize(room, ' ');
    left += right.substr(0, kPlotRowWidth);
    return left;
}

}  // namespace

std::string functionTitle(int function, std::string_view term) {
    return "f" + std::to_string(function) + "(x)=" + std::string(term);
}

std::string parameterValuesText(const ParameterValues& parameters) {
    std::string values;
    for (std::size_t slot = 0; slot < parameters.size(); ++slot) {
        if (slot > 0) {
            values += ' ';
        }
        values += kParameterNames[slot];
        values += '=';
        values += valueText(parameters[slot]);
    }
    return values;
}

std::string plotHeaderRow(int function, std::string_view term, const ParameterValues& parameters) {
    return leftAndRight(functionTitle(function, term), " " + parameterValuesText(parameters));
}

std::string plotNotice(const Plot& plot) {
    switch (plot.outcome) {
        case PlotOutcome::drawn:
            return {};
        case PlotOutcome::termRejected:
            return "Term fehlerhaft an Stelle " + std::to_string(plot.termCheck.typedPosition) +
                   ": " + std::string(compileErrorWords(plot.termCheck.result.error()));
        case PlotOutcome::zeroScale:
            return Cp437String("Maßstab 0: keine Kurve"_cp437);
        case PlotOutcome::undefinedInView:
            return "Im Bild nirgends definiert";
        case PlotOutcome::outsideView:
            return Cp437String("Kurve verläuft außerhalb des Bildes"_cp437);
    }
    return {};
}

std::string plotBottomRow(const Plot& plot, std::string_view keyHint) {
    const std::string notice = plotNotice(plot);
    return leftAndRight(" " + (notice.empty() ? std::string(keyHint) : notice), kGoBack);
}

}  // namespace quolivar
