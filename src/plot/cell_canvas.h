// The plot drawn into character cells for a terminal of 80 columns: the canvas takes the 23
// rows between the header row and the bottom row. A neutral result: glyphs and what each
// cell shows, for whatever screen puts them up.
#pragma once

#include <array>
#include <cstdint>

#include "plot/plot.h"

namespace quolivar {

inline constexpr int kCellColumns = 80;
inline constexpr int kCellRows = 23;

enum class CellGlyphs {
    braille,     // 2 x 4 dots a cell (U+2800 to U+28FF): 160 x 92 dots; needs UTF-8
    halfBlocks,  // 1 x 2 dots a cell, the half blocks of code page 437: 80 x 46 dots
};

// What a cell shows, for its colour; the curve wins over an axis in one cell.
enum class CellKind : std::uint8_t { empty, axis, curve };

struct CanvasCell {
    char32_t glyph = U' ';  // Unicode; a half block is U+2580, U+2584 or U+2588
    CellKind kind = CellKind::empty;
};

// Row by row from the top-left cell.
using CellCanvas = std::array<CanvasCell, kCellColumns * kCellRows>;

CellCanvas renderCells(const Plot& plot, CellGlyphs glyphs);

}  // namespace quolivar
