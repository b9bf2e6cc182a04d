// The plot as an SVG document at the canvas's full resolution, 640 x 350: the axes, their
// unit marks, and the curve as one polyline per piece.
#pragma once

#include <string>
#include <string_view>

#include "plot/plot.h"

namespace quolivar {

// title and caption are UTF-8: the title names the function and its term (the document's
// <title>, and written at the top left), the caption stands at the top right (the values of
// A to D). The drawing's coordinates are the canvas's pixels, each point of the curve exactly
// as the plot has it; the group "canvas" moves all of it by half a pixel, to the centres
// of the pixels.
std::string plotSvg(const Plot& plot, std::string_view title, std::string_view caption);

}  // namespace quolivar
