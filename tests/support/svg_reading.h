// Reads back what a plot's SVG draws, through a real XML parser, so that tests look at the
// drawing's points rather than at its text.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quolivar::testing {

struct SvgPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SvgPoint&, const SvgPoint&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SvgPoint& point) {
        return out << '(' << point.x << ", " << point.y << ')';
    }
};

struct SvgLine {
    SvgPoint from;
    SvgPoint to;
};

struct SvgPlot {
    std::string width;
    std::string height;
    std::string title;                         // the <title> element's text
    std::vector<std::string> texts;            // of every <text> element, in order
    std::vector<std::vector<SvgPoint>> curve;  // the points of each polyline in group "curve"
    std::vector<SvgLine> axes;                 // the lines of the path "axes"
    std::vector<SvgLine> marks;                // the lines of the path "marks"
};

// None when the document is not well-formed XML or its root is no svg element. Paths are
// read in the commands M, H, V, h and v, which is all a plot uses.
std::optional<SvgPlot> readSvgPlot(std::string_view document);

// Pieces of points with x and y (a plot's curve) as an SVG's curve holds them, for comparing.
template <typename Pieces>
std::vector<std::vector<SvgPoint>> svgPointsOf(const Pieces& pieces) {
    std::vector<std::vector<SvgPoint>> points;
    for (const auto& piece : pieces) {
        points.emplace_back();
        for (const auto& point : piece) {
            points.back().push_back({point.x, point.y});
        }
    }
    return points;
}

}  // namespace quolivar::testing
