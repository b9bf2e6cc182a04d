// The plot's SVG, read back through an XML parser: the curve's points, the axes, the marks.
#include <gtest/gtest.h>

#include <string>

#include "plot/plot_svg.h"
#include "svg_reading.h"

namespace quolivar::testing {
namespace {

constexpr PlotFrame kFrame = {50, 35, 310, 155};
constexpr ParameterValues kOnes = {1, 1, 1, 1};

SvgPlot svgOf(const Plot& plot, const std::string& title = "t") {
    const std::optional<SvgPlot> read = readSvgPlot(plotSvg(plot, title, "A=1.000"));
    EXPECT_TRUE(read) << "not well-formed";
    return read.value_or(SvgPlot{});
}

TEST(PlotSvgTest, CurveHasExactlyThePlotsPoints) {
    const Plot plot = plotTerm("A*SIN(B*SQR(SIN(C*X)))"_cp437, kOnes, kFrame);
    const SvgPlot svg = svgOf(plot, "f6(x)=A*SIN(B*SQR(SIN(C*X)))");
    EXPECT_EQ(svg.width, "640");
    EXPECT_EQ(svg.height, "350");
    EXPECT_EQ(svg.title, "f6(x)=A*SIN(B*SQR(SIN(C*X)))");
    ASSERT_EQ(svg.texts.size(), 2u);
    EXPECT_EQ(svg.texts[0], svg.title);
    EXPECT_EQ(svg.texts[1], "A=1.000");
    EXPECT_EQ(svg.curve, svgPointsOf(plot.curve));
}

TEST(PlotSvgTest, AxesAndUnitMarks) {
    const SvgPlot svg = svgOf(plotTerm("X"_cp437, kOnes, kFrame));
    ASSERT_EQ(svg.axes.size(), 2u);
    EXPECT_EQ(svg.axes[0].from, (SvgPoint{0, 155}));
    EXPECT_EQ(svg.axes[0].to, (SvgPoint{640, 155}));
    EXPECT_EQ(svg.axes[1].from, (SvgPoint{310, 0}));
    EXPECT_EQ(svg.axes[1].to, (SvgPoint{310, 350}));
    // 12 marks across the x axis at 10, 60 ... 610, 9 across the y axis at 15, 50 ... 330.
    ASSERT_EQ(svg.marks.size(), 21u);
    EXPECT_EQ(svg.marks[0].from, (SvgPoint{10, 152}));
    EXPECT_EQ(svg.marks[0].to, (SvgPoint{10, 158}));
    EXPECT_EQ(svg.marks[12].from, (SvgPoint{307, 15}));
    EXPECT_EQ(svg.marks[12].to, (SvgPoint{313, 15}));

    // Axes off the canvas draw nothing, marks closer than 4 pixels neither.
    const SvgPlot away = svgOf(plotTerm("X"_cp437, kOnes, {3, 3, 65535, 65535}));
    EXPECT_TRUE(away.axes.empty());
    EXPECT_TRUE(away.marks.empty());
}

TEST(PlotSvgTest, PiecesBrokenAtGapsAndPoles) {
    EXPECT_EQ(svgOf(plotTerm("1/X"_cp437, kOnes, kFrame)).curve.size(), 2u);
    EXPECT_EQ(svgOf(plotTerm("TAN(X)"_cp437, kOnes, kFrame)).curve.size(), 5u);
    EXPECT_TRUE(svgOf(plotTerm("SIN("_cp437, kOnes, kFrame)).curve.empty());
    // One defined point is drawn as a line of no length.
    const SvgPlot point = svgOf(plotTerm("SQRT(-X*X)"_cp437, kOnes, kFrame));
    ASSERT_EQ(point.curve.size(), 1u);
    EXPECT_EQ(point.curve[0], (std::vector<SvgPoint>{{310, 155}, {310, 155}}));
}

TEST(PlotSvgTest, TextsAreEscaped) {
    const std::optional<SvgPlot> svg =
        readSvgPlot(plotSvg(plotTerm("X"_cp437, kOnes, kFrame), "a<b&c\"d>\x01", "ä"));
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->title, "a<b&c\"d>\uFFFD");  // the replacement character
    EXPECT_EQ(svg->texts[1], "ä");
}

}  // namespace
}  // namespace quolivar::testing
