/*
 * Fills a page with blanks and writes text into it byte by byte, through the one function that
 * turns a column and row into an index.
 */
#include "console/page.h"

#include "text/cp437.h"

namespace quolivar {

Page blankPage(TextAttribute attribute) {
    Page page;
    page.cells.fill({U' ', attribute});
    return page;
}

// Does no range check: (80, 25) gives index 1999, the last cell.
PageCell& pageCell(Page& page, int column, int row) {
    return page.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

void writePageText(Page& page, int column, int row, Cp437View text, TextAttribute attribute) {
    for (char byte : text) {
        if (column > kScreenColumns) {
            return;
        }
        pageCell(page, column++, row) = {cp437Glyph(static_cast<std::uint8_t>(byte)), attribute};
    }
}

}  // namespace quolivar
