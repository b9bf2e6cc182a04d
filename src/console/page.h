// A whole screen of Unicode cells that a Display shows in place of the text screen, for help
// and previews. The text screen is left as it is, so the form comes back exactly as it was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "console/text_screen.h"
#include "text/cp437.h"

namespace quolivar {

struct PageCell {
    char32_t glyph = U' ';
    TextAttribute attribute = 7;
    std::array<std::uint8_t, 3> unused{};  // so that a row of cells compares as its bytes

    bool operator==(const PageCell& other) const {
        return glyph == other.glyph && attribute == other.attribute;
    }
};
static_assert(std::has_unique_object_representations_v<PageCell>);

// 80 x 25 cells, row by row, like the text screen's: cell (column, row) is
// cells[(row - 1) * 80 + column - 1].
struct Page {
    std::array<PageCell, kScreenCells> cells{};
    std::optional<ScreenPlace> focus;  // the terminal's cursor, visible there; none: hidden
};

// Every cell a blank in one attribute.
Page blankPage(TextAttribute attribute);

// Column and row from 1.
PageCell& pageCell(Page& page, int column, int row);

// Code page 437 bytes as their glyphs, from a column and row counted from 1; what does not fit
// into the row is dropped.
void writePageText(Page& page, int column, int row, Cp437View text, TextAttribute attribute);

}  // namespace quolivar
