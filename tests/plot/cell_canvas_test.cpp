// The plot in character cells: braille dots and half blocks, axes, marks and the curve.
#include <gtest/gtest.h>

#include <string>

#include "plot/cell_canvas.h"
#include "text/cp437.h"

namespace quolivar {
namespace {

constexpr PlotFrame kFrame = {50, 35, 310, 155};
constexpr ParameterValues kOnes = {1, 1, 1, 1};

const CanvasCell& cellAt(const CellCanvas& cells, int column, int row) {
    return cells[static_cast<std::size_t>(row * kCellColumns + column)];
}

CellCanvas cellsOf(Cp437View term, CellGlyphs glyphs, const PlotFrame& frame = kFrame) {
    return renderCells(plotTerm(term, kOnes, frame), glyphs);
}

// Where the preset frame's axes fall. Braille: the x axis in dot row 40 (155 * 92 / 350),
// the top dots of cell row 10; the y axis in dot column 77 (310 / 4), the right dots of cell
// column 38. Half blocks: dot row 20 (155 * 46 / 350), the upper halves of cell row 10.
constexpr int kAxisRow = 10;
constexpr int kAxisColumn = 38;

TEST(CellCanvasTest, BrailleAxesAndMarks) {
    // A term the compiler rejects: the axes alone.
    const CellCanvas cells = cellsOf("("_cp437, CellGlyphs::braille);
    EXPECT_EQ(cellAt(cells, 0, kAxisRow).glyph, U'\u2809');  // dots 1 and 4: the top row
    EXPECT_EQ(cellAt(cells, 0, kAxisRow).kind, CellKind::axis);
    EXPECT_EQ(cellAt(cells, kAxisColumn, 1).glyph, U'\u28b8');         // dots 4 5 6 8: right column
    EXPECT_EQ(cellAt(cells, kAxisColumn, kAxisRow).glyph, U'\u28b9');  // where they cross
    EXPECT_EQ(cellAt(cells, 0, 0).glyph, U' ');
    EXPECT_EQ(cellAt(cells, 0, 0).kind, CellKind::empty);

    // The unit mark at x = 1 (pixel 360, dot column 90, cell 45 left) stands above and
    // below the axis: dot 7 of the cell above is not it, dot 2 of the axis cell is.
    EXPECT_EQ(cellAt(cells, 45, kAxisRow).glyph, U'\u280b');      // dots 1 2 4
    EXPECT_EQ(cellAt(cells, 45, kAxisRow - 1).glyph, U'\u2840');  // dot 7
    // The mark at y = 1 (pixel 120, dot row 31, the bottom row of cell 7) beside the axis.
    EXPECT_EQ(cellAt(cells, kAxisColumn, 7).glyph, U'\u28f8');      // 4 5 6 8 and 7
    EXPECT_EQ(cellAt(cells, kAxisColumn + 1, 7).glyph, U'\u2840');  // dot 7
}

TEST(CellCanvasTest, HalfBlocksOfCodePage437) {
    // One dot a cell across: the y axis fills cell column 38 (310 * 80 / 640) whole.
    const CellCanvas cells = cellsOf("("_cp437, CellGlyphs::halfBlocks);
    EXPECT_EQ(cellAt(cells, 0, kAxisRow).glyph, U'\u2580');  // upper half
    EXPECT_EQ(cellAt(cells, kAxisColumn, 2).glyph, U'\u2588');
    EXPECT_EQ(cellAt(cells, kAxisColumn + 1, 2).glyph, U' ');
    // The mark at x = 1 (cell 45) above the axis is the lower half of row 9; below it the
    // lower half of row 10, which with the axis makes a full block.
    EXPECT_EQ(cellAt(cells, 45, kAxisRow - 1).glyph, U'\u2584');
    EXPECT_EQ(cellAt(cells, 45, kAxisRow).glyph, U'\u2588');
    // The mark at y = 1 (pixel 120, dot row 15: the lower half of row 7) beside the axis.
    EXPECT_EQ(cellAt(cells, kAxisColumn - 1, 7).glyph, U'\u2584');
    EXPECT_EQ(cellAt(cells, kAxisColumn + 1, 7).glyph, U'\u2584');
}

TEST(CellCanvasTest, CurveCellsAndTheirKind) {
    // y = 1 at pixel row 120: braille dot row 31, dots 7 and 8 of cell row 7 all across.
    const CellCanvas line = cellsOf("0*X+1"_cp437, CellGlyphs::braille);
    EXPECT_EQ(cellAt(line, 0, 7).glyph, U'\u28c0');
    EXPECT_EQ(cellAt(line, 0, 7).kind, CellKind::curve);
    EXPECT_EQ(cellAt(line, 79, 7).kind, CellKind::curve);
    // Where it crosses the y axis and its mark, the curve's kind wins.
    EXPECT_EQ(cellAt(line, kAxisColumn, 7).kind, CellKind::curve);
    EXPECT_EQ(cellAt(line, kAxisColumn, 7).glyph, U'\u28f8');
    EXPECT_EQ(cellAt(line, kAxisColumn, 6).kind, CellKind::axis);
}

// Rows of one cell column that the curve touches.
int curveRowsIn(const CellCanvas& cells, int column) {
    int rows = 0;
    for (int row = 0; row < kCellRows; ++row) {
        rows += cellAt(cells, column, row).kind == CellKind::curve;
    }
    return rows;
}

TEST(CellCanvasTest, NoLineAcrossAPoleAndGapsStayEmpty) {
    for (CellGlyphs glyphs : {CellGlyphs::braille, CellGlyphs::halfBlocks}) {
        // At the pole of 1/X the branches run up and down beside the y axis, but never
        // across the whole height in one column.
        const CellCanvas reciprocal = cellsOf("1/X"_cp437, glyphs);
        for (int column = 0; column < kCellColumns; ++column) {
            EXPECT_LT(curveRowsIn(reciprocal, column), kCellRows) << column;
        }
        // TAN's pole at pi/2 is at pixel 388.5, cell 48.
        const CellCanvas tangent = cellsOf("TAN(X)"_cp437, glyphs);
        EXPECT_LT(curveRowsIn(tangent, 48), kCellRows);
        EXPECT_GT(curveRowsIn(tangent, 47), 0);
        // SQRT and LN: nothing left of the y axis.
        for (const Cp437View term : {"SQRT(X)"_cp437, "LN(X)"_cp437}) {
            const CellCanvas cells = cellsOf(term, glyphs);
            for (int column = 0; column < kAxisColumn; ++column) {
                EXPECT_EQ(curveRowsIn(cells, column), 0) << term << " " << column;
            }
            EXPECT_GT(curveRowsIn(cells, kAxisColumn + 10), 0) << term;
        }
    }
}

}  // namespace
}  // namespace quolivar
