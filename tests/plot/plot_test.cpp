// The plot's geometry: where the curve lies, where it breaks, what shows when nothing does.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "plot/plot.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

// The frame of the first preset: 50 and 35 pixels a unit, the origin at (310, 155).
constexpr PlotFrame kFrame = {50, 35, 310, 155};
constexpr ParameterValues kOnes = {1, 1, 1, 1};

Plot plotOf(Cp437View term, const PlotFrame& frame = kFrame) {
    return plotTerm(term, kOnes, frame);
}

// Every point of every piece lies on the canvas, and no piece jumps further than the
// canvas is high from one point to the next.
void expectWellFormed(const Plot& plot) {
    for (const Polyline& piece : plot.curve) {
        ASSERT_FALSE(piece.empty());
        for (std::size_t i = 0; i < piece.size(); ++i) {
            EXPECT_GE(piece[i].x, 0);
            EXPECT_LT(piece[i].x, kCanvasWidth);
            EXPECT_GE(piece[i].y, 0);
            EXPECT_LE(piece[i].y, kCanvasHeight);
            if (i > 0) {
                EXPECT_GT(piece[i].x, piece[i - 1].x);
            }
        }
    }
}

// Whether some piece has points on both sides of the pixel column (a line across it).
bool joinedAcross(const Plot& plot, double column) {
    for (const Polyline& piece : plot.curve) {
        if (piece.front().x < column && piece.back().x > column) {
            return true;
        }
    }
    return false;
}

TEST(PlotTest, PresetTakesItsFrameAndDefaultsFromTheRecord) {
    DefinitionsRecord record;
    fillDefaults(record);
    const PlotFrame frame = plotFrame(record, 6);
    EXPECT_EQ(frame.xScale, 50);
    EXPECT_EQ(frame.yScale, 35);
    EXPECT_EQ(frame.xOrigin, 310);
    EXPECT_EQ(frame.yOrigin, 155);
    EXPECT_EQ(parameterDefaults(record, 6), kOnes);

    const Plot plot = plotTerm(term(record, 6), parameterDefaults(record, 6), frame);
    EXPECT_EQ(plot.outcome, PlotOutcome::drawn);
    expectWellFormed(plot);
    ASSERT_EQ(plot.curve.size(), 1u);  // continuous, within the canvas everywhere
    ASSERT_EQ(plot.curve[0].size(), static_cast<std::size_t>(kCanvasWidth));
    EXPECT_EQ(plot.curve[0][310].y, 155);  // through the origin
    // x = 1 at column 360: sin(sin(1)^2) = 0.6504
    EXPECT_NEAR(plot.curve[0][360].y, 155 - std::sin(std::pow(std::sin(1.0), 2)) * 35, 1e-9);
}

TEST(PlotTest, ParametersAreThoseGiven) {
    const Plot plot = plotTerm("A*X+B"_cp437, {2, -1, 0, 0}, kFrame);
    ASSERT_EQ(plot.curve.size(), 1u);
    // y = 2x - 1 meets the x axis at x = 0.5, column 335.
    for (const CanvasPoint& point : plot.curve[0]) {
        if (point.x == 335) {
            EXPECT_EQ(point.y, 155);
        }
    }
}

TEST(PlotTest, PolesAndUndefinedStretchesBreakTheCurve) {
    const Plot reciprocal = plotOf("1/X"_cp437);
    expectWellFormed(reciprocal);
    EXPECT_FALSE(joinedAcross(reciprocal, 310));
    EXPECT_EQ(reciprocal.curve.size(), 2u);

    // TAN has its poles at odd multiples of pi/2: columns 310 + 50 k pi/2.
    const Plot tangent = plotOf("TAN(X)"_cp437);
    expectWellFormed(tangent);
    for (int k = -3; k <= 3; k += 2) {
        EXPECT_FALSE(joinedAcross(tangent, 310 + 50 * k * std::numbers::pi / 2)) << k;
    }
    EXPECT_EQ(tangent.curve.size(), 5u);  // x from -6.2 to 6.58 holds four poles

    for (const Cp437View term : {"SQRT(X)"_cp437, "LN(X)"_cp437}) {
        const Plot plot = plotOf(term);
        expectWellFormed(plot);
        ASSERT_FALSE(plot.curve.empty()) << term;
        EXPECT_GE(plot.curve.front().front().x, 310) << term;
    }
    // SQRT starts at the origin itself, LN one column right of it.
    EXPECT_EQ(plotOf("SQRT(X)"_cp437).curve.front().front().y, 155);
    EXPECT_EQ(plotOf("LN(X)"_cp437).curve.front().front().x, 311);
}

TEST(PlotTest, SteepContinuousCurveIsJoinedAndCutAtTheEdge) {
    // A step of SIGN is 70 pixels: joined. EXP leaves through the top edge at y = 0.
    const Plot sign = plotOf("SIGN(X)"_cp437);
    EXPECT_EQ(sign.curve.size(), 1u);
    const Plot growth = plotOf("EXP(X)"_cp437);
    expectWellFormed(growth);
    ASSERT_EQ(growth.curve.size(), 1u);
    EXPECT_EQ(growth.curve[0].back().y, 0);
    // e^x = 155 / 35 at the edge.
    EXPECT_NEAR(growth.curve[0].back().x, 310 + 50 * std::log(155.0 / 35), 1.0);
}

TEST(PlotTest, CurveThatReturnsIntoViewStartsAnewPiece) {
    // The parabola leaves through the top and comes back: two pieces, each ending on the
    // edge, none across the gap above the canvas.
    const Plot plot = plotOf("X*X*X*X-20*X*X"_cp437);
    expectWellFormed(plot);
    for (const Polyline& piece : plot.curve) {
        EXPECT_TRUE(piece.front().x == 0 || piece.front().y == 0 ||
                    piece.front().y == kCanvasHeight);
    }
    EXPECT_GE(plot.curve.size(), 3u);
}

TEST(PlotTest, CurveThatLeavesRightAtASampleEndsThere) {
    // With the x axis on the top edge, y = x leaves the canvas exactly at the origin.
    const Plot plot = plotOf("X"_cp437, {50, 35, 310, 0});
    expectWellFormed(plot);
    ASSERT_EQ(plot.curve.size(), 1u);
    EXPECT_EQ(plot.curve[0].back().x, 310);
    EXPECT_EQ(plot.curve[0].back().y, 0);
}

TEST(PlotTest, CurveThatLeavesJustBehindASampleAddsNoPointAtItsX) {
    // Steep lines whose sample lands a hair inside the top edge: the crossing just behind it
    // rounds to the same x, and the piece must still run strictly left to right.
    for (const PlotFrame frame :
         {PlotFrame{253, 64768, 1, 16384}, PlotFrame{23644, 23644, 120, 103},
          PlotFrame{9088, 9088, 26, 28}}) {
        const Plot plot = plotOf("X"_cp437, frame);
        expectWellFormed(plot);
        ASSERT_EQ(plot.curve.size(), 1u);
    }
}

TEST(PlotTest, CurveThatCreepsUpToAnEdgeEntersOnIt) {
    // With the x axis on the top edge, X^226 climbs from far above the canvas to a hair
    // above its edge: the crossing, computed at the sample itself, must lie on the edge.
    const Plot plot = plotOf("X^226"_cp437, {7, 40, 100, 0});
    expectWellFormed(plot);
    EXPECT_FALSE(plot.curve.empty());
}

TEST(PlotTest, IsolatedPointIsAPieceOfItsOwn) {
    const Plot plot = plotOf("SQRT(-X*X)"_cp437);
    ASSERT_EQ(plot.curve.size(), 1u);
    ASSERT_EQ(plot.curve[0].size(), 1u);
    EXPECT_EQ(plot.curve[0][0].x, 310);
    EXPECT_EQ(plot.curve[0][0].y, 155);
}

TEST(PlotTest, OutcomeWhenNoCurveShows) {
    struct Case {
        Cp437View term;
        PlotFrame frame;
        PlotOutcome outcome;
    };
    const Case cases[] = {
        {"SIN(X"_cp437, kFrame, PlotOutcome::termRejected},
        {""_cp437, kFrame, PlotOutcome::termRejected},
        {"X"_cp437, {0, 35, 310, 155}, PlotOutcome::zeroScale},
        {"X"_cp437, {50, 0, 310, 155}, PlotOutcome::zeroScale},
        {"SQRT(-1-X*X)"_cp437, kFrame, PlotOutcome::undefinedInView},
        {"LN(X)"_cp437,
         {50, 35, 700, 155},
         PlotOutcome::undefinedInView},  // the origin right of view
        {"X+1000"_cp437, kFrame, PlotOutcome::outsideView},
        {"X"_cp437, {50, 35, 65535, 65535}, PlotOutcome::outsideView},
    };
    for (const Case& c : cases) {
        const Plot plot = plotOf(c.term, c.frame);
        EXPECT_EQ(plot.outcome, c.outcome) << c.term;
        EXPECT_TRUE(plot.curve.empty()) << c.term;
    }
    EXPECT_EQ(plotOf("SIN(X"_cp437).termCheck.typedPosition, 6u);
}

TEST(PlotTest, UnitMarksAndAxes) {
    const std::vector<double> xMarks = xUnitMarks(kFrame, 4);
    ASSERT_EQ(xMarks.size(), 12u);  // 10, 60, ... 610 without 310
    EXPECT_EQ(xMarks.front(), 10);
    EXPECT_EQ(xMarks.back(), 610);
    const std::vector<double> yMarks = yUnitMarks(kFrame, 4);
    ASSERT_EQ(yMarks.size(), 9u);  // 15, 50, ... 330 without 155
    EXPECT_EQ(yMarks.front(), 15);

    EXPECT_TRUE(xUnitMarks({3, 3, 310, 155}, 4).empty());  // too close together
    EXPECT_EQ(xUnitMarks({4, 4, 310, 155}, 4).size(), 159u);
    EXPECT_EQ(xUnitMarks({50, 35, 65535, 155}, 4).size(), 13u);  // the axis is off view

    EXPECT_TRUE(xAxisVisible(kFrame) && yAxisVisible(kFrame));
    EXPECT_FALSE(xAxisVisible({50, 35, 310, 350}));
    EXPECT_FALSE(yAxisVisible({50, 35, 640, 155}));
}

}  // namespace
}  // namespace quolivar::testing
