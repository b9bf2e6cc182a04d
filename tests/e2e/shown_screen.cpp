/*
 * Compares the emulator's cells with the look that a text screen or a page should have there. Both
 * entry points hand firstMismatch a function that supplies the wanted cells, and cellMismatch
 * judges each pair. The result is text, so a test can wait until it is empty and print it when it
 * is not.
 */
#include "shown_screen.h"

#include <functional>

namespace quolivar::e2e {

namespace {

bool blank(const std::string& text) {
    return text.empty() || text == " ";
}

bool on(std::uint8_t video, std::uint8_t bit) {
    return (video & bit) != 0;
}

// The first cell that differs, where cellAt(n) gives the glyph and attribute of cell n.
std::string firstMismatch(const VirtualTerminal& terminal, ShownStyle style,
                          const std::function<PageCell(int)>& cellAt) {
    // Cells are numbered row by row: with 80 columns, cell 85 is row 1, column 5.
    for (int n = 0; n < kScreenCells; ++n) {
        const PageCell wanted = cellAt(n);
        const int row = n / kScreenColumns;
        const int column = n % kScreenColumns;
        const std::string mismatch =
            cellMismatch(terminal.cell(row, column), wanted.glyph, wanted.attribute, style);
        if (!mismatch.empty()) {
            return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": " +
                   mismatch;
        }
    }
    return {};
}

}  // namespace

std::string cellMismatch(const ScreenCell& cell, char32_t glyph, TextAttribute attribute,
                         ShownStyle style) {
    // With colours such a cell keeps its glyph and is compared by text like the others.
    const bool hidden = style.colours == ColourMode::none && hiddenByColours(attribute);
    const char32_t shown = hidden ? U' ' : shownGlyph(glyph, style.glyphs);
    const CellLook look = cellLook(attribute, style.colours);
    const bool glyphShown = shown == U' ' ? blank(cell.text) : cell.text == utf8(shown);
    // These show even in a blank. A reversed cell paints its ground in the foreground colour, so
    // there the foreground counts as well.
    const bool backgroundShown = cell.background == look.background &&
                                 cell.reverse == on(look.video, kVideoReverse) &&
                                 cell.underline == on(look.video, kVideoUnderline) &&
                                 (!cell.reverse || cell.foreground == look.foreground);
    const bool restShown = shown == U' ' || (cell.foreground == look.foreground &&
                                             cell.bold == on(look.video, kVideoBold) &&
                                             cell.blink == on(look.video, kVideoBlink));
    if (glyphShown && backgroundShown && restShown) {
        return {};
    }
    // What the terminal shows comes first, what was wanted after "for": "7" in 11 on 3, bold for
    // "A" in attribute 30.
    return "\"" + cell.text + "\" in " + std::to_string(cell.foreground) + " on " +
           std::to_string(cell.background) + (cell.bold ? ", bold" : "") +
           (cell.blink ? ", blinking" : "") + (cell.reverse ? ", reversed" : "") +
           (cell.underline ? ", underlined" : "") + " for \"" + utf8(shown) + "\" in attribute " +
           std::to_string(attribute);
}

std::string screenMismatch(const VirtualTerminal& terminal, const TextScreen& screen,
                           ShownStyle style) {
    // A text screen holds character codes, which become glyphs here; a page's cells are passed on
    // as they are.
    return firstMismatch(terminal, style, [&screen](int n) {
        const auto cell = static_cast<std::uint16_t>(n);
        return PageCell{cp437Glyph(cellCharacter(screen, cell)), cellAttribute(screen, cell)};
    });
}

std::string pageMismatch(const VirtualTerminal& terminal, const Page& page, ShownStyle style) {
    return firstMismatch(terminal, style,
                         [&page](int n) { return page.cells[static_cast<std::size_t>(n)]; });
}

}  // namespace quolivar::e2e
