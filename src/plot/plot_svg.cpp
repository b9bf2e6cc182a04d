#include "plot/plot_svg.h"

#include <charconv>

namespace quolivar {

namespace {

// Unit marks on the full canvas stand at least this far apart, and reach this far to each
// side of their axis.
constexpr double kMarkSpacing = 4;
constexpr int kMarkLength = 3;

// Text for XML character data and attribute values; characters XML forbids (the C0 controls
// but tab and newline) become U+FFFD.
std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    escaped += "\uFFFD";  // XML 1.0 has no place for these controls
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

// The shortest text that reads back as the same double.
std::string number(double value) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string axesPath(const PlotFrame& frame) {
    std::string path;
    if (xAxisVisible(frame)) {
        path += "M0 " + number(frame.yOrigin) + "H" + number(kCanvasWidth);
    }
    if (yAxisVisible(frame)) {
        path += (path.empty() ? "M" : " M") + number(frame.xOrigin) + " 0V" + number(kCanvasHeight);
    }
    return path;
}

std::string marksPath(const PlotFrame& frame) {
    std::string path;
    const auto add = [&](const std::string& step) { path += (path.empty() ? "" : " ") + step; };
    if (xAxisVisible(frame)) {
        for (double mark : xUnitMarks(frame, kMarkSpacing)) {
            add("M" + number(mark) + " " + number(frame.yOrigin - kMarkLength) + "v" +
                number(2 * kMarkLength));
        }
    }
    if (yAxisVisible(frame)) {
        for (double mark : yUnitMarks(frame, kMarkSpacing)) {
            add("M" + number(frame.xOrigin - kMarkLength) + " " + number(mark) + "h" +
                number(2 * kMarkLength));
        }
    }
    return path;
}

// A piece of one point has it twice: a line of no length, which the round caps show as a dot.
std::string polylinePoints(const Polyline& piece) {
    std::string points;
    for (const CanvasPoint& point : piece) {
        if (!points.empty()) {
            points += ' ';
        }
        points += number(point.x) + "," + number(point.y);
    }
    return piece.size() == 1 ? points + " " + points : points;
}

}  // namespace

std::string plotSvg(const Plot& plot, std::string_view title, std::string_view caption) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"350\" "
        "viewBox=\"0 0 640 350\">\n"
        "<title>" +
        xmlEscaped(title) +
        "</title>\n"
        "<rect width=\"640\" height=\"350\" fill=\"#ffffff\"/>\n"
        "<g id=\"canvas\" transform=\"translate(0.5 0.5)\" fill=\"none\">\n";
    const std::string axes = axesPath(plot.frame);
    if (!axes.empty()) {
        svg += "<path id=\"axes\" stroke=\"#000000\" stroke-width=\"1\" d=\"" + axes + "\"/>\n";
    }
    const std::string marks = marksPath(plot.frame);
    if (!marks.empty()) {
        svg += "<path id=\"marks\" stroke=\"#000000\" stroke-width=\"1\" d=\"" + marks + "\"/>\n";
    }
    svg +=
        "<g id=\"curve\" stroke=\"#0000c0\" stroke-width=\"1.5\" stroke-linejoin=\"round\" "
        "stroke-linecap=\"round\">\n";
    for (const Polyline& piece : plot.curve) {
        svg += "<polyline points=\"" + polylinePoints(piece) + "\"/>\n";
    }
    svg +=
        "</g>\n</g>\n"
        "<g font-family=\"monospace\" font-size=\"12\" fill=\"#000000\">\n"
        "<text x=\"4\" y=\"14\">" +
        xmlEscaped(title) +
        "</text>\n"
        "<text x=\"636\" y=\"14\" text-anchor=\"end\">" +
        xmlEscaped(caption) + "</text>\n</g>\n</svg>\n";
    return svg;
}

}  // namespace quolivar
