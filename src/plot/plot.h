// What the plotting program's screen shows of one function: the axes with their unit marks,
// and the curve sampled at every pixel column, as lines in pixels. No terminal involved.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "evaluator/evaluator.h"
#include "record/definitions_record.h"
#include "termcompiler/term_check.h"

namespace quolivar {

// The plotting program's screen, in pixels.
inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 350;

// A function's view of the canvas, as the record holds it.
struct PlotFrame {
    std::uint16_t xScale = 0;   // pixels per unit
    std::uint16_t yScale = 0;   // pixels per unit
    std::uint16_t xOrigin = 0;  // pixels from the left edge
    std::uint16_t yOrigin = 0;  // pixels from the top edge
};

PlotFrame plotFrame(const DefinitionsRecord& record, int function);
ParameterValues parameterDefaults(const DefinitionsRecord& record, int function);

// Pixels from the canvas's top-left corner; y grows downwards.
struct CanvasPoint {
    double x = 0;
    double y = 0;
};
using Polyline = std::vector<CanvasPoint>;

enum class PlotOutcome {
    drawn,            // some of the curve lies on the canvas
    termRejected,     // the compiler rejects the term: axes only
    zeroScale,        // a scale of 0 maps every x or y to one line: axes only
    undefinedInView,  // no x of the canvas has a value
    outsideView,      // values exist, but none within the canvas's height
};

struct Plot {
    PlotFrame frame;
    PlotOutcome outcome = PlotOutcome::drawn;
    TypedTermCheck termCheck;  // for telling why the term was rejected
    // Pieces of the curve within the canvas (edges included): consecutive defined points
    // joined, broken where a point is undefined, where a jump exceeds the canvas's height
    // (a pole), and where the curve leaves the canvas. A piece may be a single point.
    std::vector<Polyline> curve;
};

// term as the user typed it (the editor's form of the check: one blank goes before it).
Plot plotTerm(Cp437View term, const ParameterValues& parameters, const PlotFrame& frame);

// Whether the axes cross the canvas: the x axis at the y origin, the y axis at the x origin.
bool xAxisVisible(const PlotFrame& frame);
bool yAxisVisible(const PlotFrame& frame);

// Pixel positions along the x axis (from the left) or the y axis (from the top) of the marks
// at every whole unit on the canvas, the origin left out; none when marks would stand
// closer than minimumSpacing pixels.
std::vector<double> xUnitMarks(const PlotFrame& frame, double minimumSpacing);
std::vector<double> yUnitMarks(const PlotFrame& frame, double minimumSpacing);

}  // namespace quolivar
