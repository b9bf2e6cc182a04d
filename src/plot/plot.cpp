#include "plot/plot.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quolivar {

namespace {

// Marks at origin + j * scale for every whole j but 0 that fall within [0, extent).
std::vector<double> unitMarks(int origin, int scale, int extent, double minimumSpacing) {
    std::vector<double> marks;
    if (scale == 0 || scale < minimumSpacing) {
        return marks;
    }
    // The first whole unit at or after the edge (the origin is never negative).
    int position = origin % scale;
    for (; position < extent; position += scale) {
        if (position != origin) {
            marks.push_back(position);
        }
    }
    return marks;
}

// The part of a segment within the canvas's height, as the fractions of its length where it
// enters and leaves; none when it misses the canvas.
struct VisibleSpan {
    double enter = 0;
    double leave = 1;
};

std::optional<VisibleSpan> visibleSpan(const CanvasPoint& from, const CanvasPoint& to) {
    const double rise = to.y - from.y;
    if (rise == 0) {
        return from.y >= 0 && from.y <= kCanvasHeight ? std::optional(VisibleSpan{}) : std::nullopt;
    }
    const double atTop = (0 - from.y) / rise;
    const double atBottom = (kCanvasHeight - from.y) / rise;
    const VisibleSpan span{std::max(0.0, std::min(atTop, atBottom)),
                           std::min(1.0, std::max(atTop, atBottom))};
    return span.enter <= span.leave ? std::optional(span) : std::nullopt;
}

// The ends keep their x exactly, and a point where the segment crosses an edge lies on it
// exactly: also an end, when a rounding error beside the edge put the crossing there.
CanvasPoint pointAlong(const CanvasPoint& from, const CanvasPoint& to, double fraction) {
    CanvasPoint point = fraction == 0   ? from
                        : fraction == 1 ? to
                                        : CanvasPoint{from.x + (to.x - from.x) * fraction,
                                                      from.y + (to.y - from.y) * fraction};
    point.y = std::clamp(point.y, 0.0, double{kCanvasHeight});
    return point;
}

bool onCanvas(const CanvasPoint& point) {
    return point.y >= 0 && point.y <= kCanvasHeight;
}

// Collects the visible pieces of the curve as its points arrive from left to right.
class CurveBuilder {
  public:
    explicit CurveBuilder(std::vector<Polyline>& pieces) : pieces_(pieces) {}

    // The next defined sample.
    void add(const CanvasPoint& point) {
        if (inRun_ && std::fabs(point.y - previous_.y) > kCanvasHeight) {
            endRun();
        }
        if (inRun_) {
            addSegment(previous_, point);
        } else if (onCanvas(point)) {
            pieces_.push_back({point});
            open_ = true;
        }
        previous_ = point;
        inRun_ = true;
    }

    // At an undefined sample.
    void endRun() {
        inRun_ = false;
        open_ = false;
    }

  private:
    void addSegment(const CanvasPoint& from, const CanvasPoint& to) {
        const std::optional<VisibleSpan> span = visibleSpan(from, to);
        if (!span) {
            open_ = false;
            return;
        }
        if (!open_ || span->enter > 0) {
            pieces_.push_back({pointAlong(from, to, span->enter)});
        }
        // A segment that only touches an edge adds no second point, and neither does one that
        // leaves the canvas so close behind its start that the two fall on the same x.
        const CanvasPoint leaving = pointAlong(from, to, span->leave);
        if (span->leave > span->enter && leaving.x > pieces_.back().back().x) {
            pieces_.back().push_back(leaving);
        }
        open_ = span->leave == 1;
    }

    std::vector<Polyline>& pieces_;
    bool inRun_ = false;    // defined samples since the last gap
    CanvasPoint previous_;  // the last of them
    bool open_ = false;     // the last piece ends at previous_
};

}  // namespace

PlotFrame plotFrame(const DefinitionsRecord& record, int function) {
    return {axisSetting(record, function, AxisSetting::xScale),
            axisSetting(record, function, AxisSetting::yScale),
            axisSetting(record, function, AxisSetting::xOrigin),
            axisSetting(record, function, AxisSetting::yOrigin)};
}

ParameterValues parameterDefaults(const DefinitionsRecord& record, int function) {
    ParameterValues values{};
    for (std::size_t slot = 1; slot <= values.size(); ++slot) {
        values[slot - 1] =
            real48ToDouble(parameterDefault(record, function, static_cast<int>(slot)));
    }
    return values;
}

Plot plotTerm(Cp437View term, const ParameterValues& parameters, const PlotFrame& frame) {
    Plot plot;
    plot.frame = frame;
    CompiledCode code{};
    plot.termCheck = checkTypedTerm(term, code);
    if (!plot.termCheck.result.accepted()) {
        plot.outcome = PlotOutcome::termRejected;
        return plot;
    }
    if (frame.xScale == 0 || frame.yScale == 0) {
        plot.outcome = PlotOutcome::zeroScale;
        return plot;
    }
    bool anyDefined = false;
    CurveBuilder curve(plot.curve);
    for (int column = 0; column < kCanvasWidth; ++column) {
        const double x = static_cast<double>(column - frame.xOrigin) / frame.xScale;
        const std::optional<double> value = evaluateCode(code, x, parameters);
        anyDefined = anyDefined || value.has_value();
        if (value) {
            curve.add({static_cast<double>(column), frame.yOrigin - *value * frame.yScale});
        } else {
            curve.endRun();
        }
    }
    if (!anyDefined) {
        plot.outcome = PlotOutcome::undefinedInView;
    } else if (plot.curve.empty()) {
        plot.outcome = PlotOutcome::outsideView;
    }
    return plot;
}

bool xAxisVisible(const PlotFrame& frame) {
    return frame.yOrigin < kCanvasHeight;
}

bool yAxisVisible(const PlotFrame& frame) {
    return frame.xOrigin < kCanvasWidth;
}

std::vector<double> xUnitMarks(const PlotFrame& frame, double minimumSpacing) {
    return unitMarks(frame.xOrigin, frame.xScale, kCanvasWidth, minimumSpacing);
}

std::vector<double> yUnitMarks(const PlotFrame& frame, double minimumSpacing) {
    return unitMarks(frame.yOrigin, frame.yScale, kCanvasHeight, minimumSpacing);
}

}  // namespace quolivar
