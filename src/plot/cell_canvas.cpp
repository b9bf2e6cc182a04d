#include "plot/cell_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quolivar {

namespace {

// How a cell divides into dots.
struct DotLayout {
    int across;  // dots in a cell's row
    int down;    // dots in a cell's column
};

DotLayout dotLayout(CellGlyphs glyphs) {
    return glyphs == CellGlyphs::braille ? DotLayout{2, 4} : DotLayout{1, 2};
}

// Unit marks closer than this many dots would merge into a line.
constexpr double kMarkSpacingInDots = 2;

// Bit of each dot of a braille cell, by column and row (the Unicode dot numbering).
constexpr std::uint8_t kBrailleBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// The dots set for one kind of drawing, kept as the bits of each cell: braille's, or bit 0
// for the upper and bit 1 for the lower half.
class DotGrid {
  public:
    explicit DotGrid(DotLayout layout)
        : layout_(layout), width_(kCellColumns * layout.across), height_(kCellRows * layout.down) {}

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t cellBits(std::size_t cell) const { return cells_[cell]; }

    // Dots off the grid are left out.
    void set(int x, int y) {
        if (x < 0 || x >= width_ || y < 0 || y >= height_) {
            return;
        }
        const int across = x % layout_.across;
        const int down = y % layout_.down;
        cells_[static_cast<std::size_t>(y / layout_.down * kCellColumns + x / layout_.across)] |=
            layout_.across == 2 ? kBrailleBits[across][down] : static_cast<std::uint8_t>(1 << down);
    }

    // The dot a canvas pixel falls into; the canvas's bottom edge belongs to the last row.
    int dotColumn(double pixelX) const {
        return clampedDot(pixelX * width_ / kCanvasWidth, width_);
    }
    int dotRow(double pixelY) const {
        return clampedDot(pixelY * height_ / kCanvasHeight, height_);
    }

    // Every dot that the straight line between two canvas points passes.
    void line(const CanvasPoint& from, const CanvasPoint& to) {
        const double x0 = from.x * width_ / kCanvasWidth;
        const double y0 = from.y * height_ / kCanvasHeight;
        const double x1 = to.x * width_ / kCanvasWidth;
        const double y1 = to.y * height_ / kCanvasHeight;
        const int steps =
            static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
        for (int step = 0; step <= steps; ++step) {
            const double t = steps == 0 ? 0 : static_cast<double>(step) / steps;
            set(clampedDot(x0 + (x1 - x0) * t, width_), clampedDot(y0 + (y1 - y0) * t, height_));
        }
    }

  private:
    static int clampedDot(double position, int count) {
        return std::clamp(static_cast<int>(std::floor(position)), 0, count - 1);
    }

    DotLayout layout_;
    int width_;
    int height_;
    std::array<std::uint8_t, kCellColumns * kCellRows> cells_{};
};

void drawAxes(const PlotFrame& frame, DotGrid& grid) {
    const double markSpacingX = kMarkSpacingInDots * kCanvasWidth / grid.width();
    const double markSpacingY = kMarkSpacingInDots * kCanvasHeight / grid.height();
    if (xAxisVisible(frame)) {
        const int row = grid.dotRow(frame.yOrigin);
        for (int column = 0; column < grid.width(); ++column) {
            grid.set(column, row);
        }
        for (double mark : xUnitMarks(frame, markSpacingX)) {
            grid.set(grid.dotColumn(mark), row - 1);
            grid.set(grid.dotColumn(mark), row + 1);
        }
    }
    if (yAxisVisible(frame)) {
        const int column = grid.dotColumn(frame.xOrigin);
        for (int row = 0; row < grid.height(); ++row) {
            grid.set(column, row);
        }
        for (double mark : yUnitMarks(frame, markSpacingY)) {
            grid.set(column - 1, grid.dotRow(mark));
            grid.set(column + 1, grid.dotRow(mark));
        }
    }
}

void drawCurve(const std::vector<Polyline>& curve, DotGrid& grid) {
    for (const Polyline& piece : curve) {
        grid.line(piece.front(), piece.front());
        for (std::size_t i = 1; i < piece.size(); ++i) {
            grid.line(piece[i - 1], piece[i]);
        }
    }
}

// Upper half, lower half, both: code page 437's 223, 220 and 219.
constexpr char32_t kHalfBlocks[4] = {U' ', U'\u2580', U'\u2584', U'\u2588'};

char32_t glyphOf(CellGlyphs glyphs, int bits) {
    if (bits == 0) {
        return U' ';
    }
    return glyphs == CellGlyphs::braille ? U'\u2800' + static_cast<char32_t>(bits)
                                         : kHalfBlocks[bits];
}

}  // namespace

CellCanvas renderCells(const Plot& plot, CellGlyphs glyphs) {
    const DotLayout layout = dotLayout(glyphs);
    DotGrid axes(layout);
    DotGrid curve(layout);
    drawAxes(plot.frame, axes);
    drawCurve(plot.curve, curve);

    CellCanvas cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int axisBits = axes.cellBits(i);
        const int curveBits = curve.cellBits(i);
        cells[i].glyph = glyphOf(glyphs, axisBits | curveBits);
        cells[i].kind = curveBits != 0  ? CellKind::curve
                        : axisBits != 0 ? CellKind::axis
                                        : CellKind::empty;
    }
    return cells;
}

}  // namespace quolivar
