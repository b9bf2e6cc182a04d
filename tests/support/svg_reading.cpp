/*
 * Parses an SVG document with libxml2 and copies its size, title, texts and drawn points into an
 * SvgPlot. After checking the root, the reader walks the element tree recursively, picking
 * elements by name and id and turning their coordinate strings into points and lines. Strings are
 * copied out on the way, so the result outlives the tree, which is freed on return.
 */
#include "svg_reading.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <sstream>

namespace quolivar::testing {

namespace {

std::string_view nameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// A string that libxml2 handed over, which then goes.
std::string takeText(xmlChar* value) {
    // A missing attribute arrives as null, so it reads the same as an empty one.
    if (value == nullptr) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string attribute(const xmlNode* node, const char* name) {
    return takeText(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
}

std::string content(const xmlNode* node) {
    return takeText(xmlNodeGetContent(node));
}

// "x,y x,y ..."
std::vector<SvgPoint> polylinePoints(const std::string& points) {
    // Reading stops at the first pair that does not parse and keeps those before it: "1,2 3,4"
    // gives two points, an empty string none.
    std::vector<SvgPoint> read;
    std::istringstream in(points);
    SvgPoint point;
    char comma = 0;
    while (in >> point.x >> comma >> point.y) {
        read.push_back(point);
    }
    return read;
}

// Follows the pen through the path: M only moves it, the other commands add a line from the old
// position to the new. Capitals set a coordinate, small letters add to it, so "M 10 20 H 30 v 5"
// gives (10, 20) to (30, 20), then (30, 20) to (30, 25). An unknown command discards all lines,
// not just its own.
std::vector<SvgLine> pathLines(const std::string& d) {
    std::vector<SvgLine> lines;
    std::istringstream in(d);
    SvgPoint at;
    char command = 0;
    while (in >> command) {
        double a = 0;
        double b = 0;
        SvgPoint to = at;
        switch (command) {
            case 'M':
                in >> a >> b;
                at = {a, b};
                continue;
            case 'H':
                in >> a;
                to.x = a;
                break;
            case 'V':
                in >> a;
                to.y = a;
                break;
            case 'h':
                in >> a;
                to.x += a;
                break;
            case 'v':
                in >> a;
                to.y += a;
                break;
            default:
                return {};
        }
        lines.push_back({at, to});
        at = to;
    }
    return lines;
}

// Visits a node, its following siblings and everything below them in document order. inCurve is
// handed down to children only, so a polyline counts at any depth inside the group "curve", but
// not beside it.
void collect(const xmlNode* node, SvgPlot& plot, bool inCurve) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        const std::string_view name = nameOf(node);
        const std::string id = attribute(node, "id");
        if (name == "title") {
            plot.title = content(node);
        } else if (name == "text") {
            plot.texts.push_back(content(node));
        } else if (name == "polyline" && inCurve) {
            plot.curve.push_back(polylinePoints(attribute(node, "points")));
        } else if (name == "path" && id == "axes") {
            plot.axes = pathLines(attribute(node, "d"));
        } else if (name == "path" && id == "marks") {
            plot.marks = pathLines(attribute(node, "d"));
        }
        collect(node->children, plot, inCurve || id == "curve");
    }
}

}  // namespace

std::optional<SvgPlot> readSvgPlot(std::string_view document) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(document.data(), static_cast<int>(document.size()), "plot.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!doc) {
        return std::nullopt;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || nameOf(root) != "svg") {
        return std::nullopt;
    }
    SvgPlot plot;
    plot.width = attribute(root, "width");
    plot.height = attribute(root, "height");
    collect(root->children, plot, false);
    return plot;
}

}  // namespace quolivar::testing
