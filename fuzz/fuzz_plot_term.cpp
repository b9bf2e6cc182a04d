// Any frame and term: the plot must keep its curve on the canvas, left to right, without a
// jump higher than the canvas, the cells must hold only blanks, braille or half blocks, and a
// notice must say why exactly when no curve shows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "plot/cell_canvas.h"
#include "plot/plot_texts.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void requireOnCanvas(const Plot& plot) {
    for (const Polyline& piece : plot.curve) {
        require(!piece.empty());
        for (std::size_t i = 0; i < piece.size(); ++i) {
            require(piece[i].x >= 0 && piece[i].x < kCanvasWidth);
            require(piece[i].y >= 0 && piece[i].y <= kCanvasHeight);
            if (i > 0) {
                require(piece[i].x > piece[i - 1].x);
                require(std::fabs(piece[i].y - piece[i - 1].y) <= kCanvasHeight);
            }
        }
    }
    require(plot.curve.empty() == (plot.outcome != PlotOutcome::drawn));
}

bool validGlyph(char32_t glyph, CellGlyphs glyphs) {
    if (glyph == U' ') {
        return true;
    }
    if (glyphs == CellGlyphs::braille) {
        return glyph > U'\u2800' && glyph <= U'\u28ff';
    }
    return glyph == U'\u2580' || glyph == U'\u2584' || glyph == U'\u2588';
}

}  // namespace

// Bytes 0 to 7: the frame, x scale, y scale, x and y origin, little-endian; then the term
// (up to the 40 characters a record holds, and some beyond).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kFrameSize = 8;
    if (size < kFrameSize || size > kFrameSize + 64) {
        return 0;
    }
    const auto setting = [&](std::size_t i) {
        return static_cast<std::uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
    };
    const PlotFrame frame = {setting(0), setting(1), setting(2), setting(3)};
    const Cp437View term = cp437FromBytes(std::span(data + kFrameSize, size - kFrameSize));
    const ParameterValues parameters = {1, -0.5, 2, 1e6};
    const Plot plot = plotTerm(term, parameters, frame);
    requireOnCanvas(plot);
    for (CellGlyphs glyphs : {CellGlyphs::braille, CellGlyphs::halfBlocks}) {
        for (const CanvasCell& cell : renderCells(plot, glyphs)) {
            require(validGlyph(cell.glyph, glyphs));
            require((cell.glyph == U' ') == (cell.kind == CellKind::empty));
        }
    }
    require(plotNotice(plot).empty() == (plot.outcome == PlotOutcome::drawn));
    return 0;
}
