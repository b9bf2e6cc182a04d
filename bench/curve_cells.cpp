// The floor of a parameter step in F2: f6's preset term with A one step further, plotted at the
// 640 pixel columns and drawn into braille cells, as any program that shows the new curve must;
// nothing is shown. Under callgrind, with steps and without, it gives the instructions a step.
// Usage: curve_cells STEPS
#include <cstdio>
#include <cstdlib>

#include "numbers/real48.h"
#include "plot/cell_canvas.h"
#include "plot/plot.h"
#include "record/definitions_record.h"

int main(int argc, char** argv) {
    using namespace quolivar;
    if (argc != 2) {
        std::fprintf(stderr, "usage: curve_cells STEPS\n");
        return 2;
    }
    constexpr int kFunction = 6;
    const int steps = std::atoi(argv[1]);
    DefinitionsRecord record;
    fillDefaults(record);
    ParameterValues parameters = parameterDefaults(record, kFunction);
    const double step = real48ToDouble(stepWidth(record, kFunction, 1));
    const PlotFrame frame = plotFrame(record, kFunction);
    std::size_t curveCells = 0;
    for (int k = 0; k < steps; ++k) {
        parameters[0] += step;
        const CellCanvas canvas =
            renderCells(plotTerm(term(record, kFunction), parameters, frame), CellGlyphs::braille);
        for (const CanvasCell& cell : canvas) {
            curveCells += cell.kind == CellKind::curve ? 1 : 0;
        }
    }
    std::printf("%zu cells of curve\n", curveCells);
    return 0;
}
