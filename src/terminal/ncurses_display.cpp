#include "terminal/ncurses_display.h"

#include <ncurses.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/colour_mapping.h"
#include "terminal/window_size.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr std::string_view kTooSmallNotice = "Fenster zu klein: mindestens 80 x 25 Zeichen";

// Colour pairs: all 128 foreground/background pairs as 1 + attribute & 0x7F where 16
// colours are there; else 8 x 8 pairs, pair 0 (white on black) swapped with pair 7.
int pairIndex(const CellColours& colours, bool sixteenColours) {
    if (sixteenColours) {
        return 1 + colours.background * 16 + colours.foreground;
    }
    int pair = colours.background * 8 + colours.foreground;
    return pair == 7 ? 0 : pair == 0 ? 7 : pair;
}

// All pairs at the start, in the order of their numbers: made as cells first need them,
// ncurses 6.4 leaks some of its index of pairs at the end.
void initialisePairs(bool sixteenColours) {
    if (!sixteenColours) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    }
    int foregrounds = sixteenColours ? 16 : 8;
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            CellColours colours{foreground, background, false, false};
            int pair = pairIndex(colours, sixteenColours);
            if (pair != 0) {
                init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                          static_cast<short>(background));
            }
        }
    }
}

// Foreground and background in one colour: the form's way of hiding a text.
bool hiddenCell(TextAttribute attribute) {
    return (attribute & 0x0F) == ((attribute >> 4) & 0x07);
}

cchar_t glyphCell(const NcursesDisplay::Palette& palette, char32_t glyph, TextAttribute attribute) {
    CellColours colours = cellColours(attribute, palette.sixteenColours);
    attr_t attributes = (colours.bold ? A_BOLD : 0) | (colours.blink ? A_BLINK : 0);
    short pair = 0;
    if (palette.colours) {
        pair = static_cast<short>(pairIndex(colours, palette.sixteenColours));
    } else {
        if ((attribute & 0x70) != 0) {
            attributes |= A_REVERSE;  // without colours: coloured backgrounds stand out
        }
        if (hiddenCell(attribute)) {
            glyph = U' ';  // what the form hides in its own colour stays hidden
        }
    }
    std::array<wchar_t, 2> text{static_cast<wchar_t>(glyph), 0};
    cchar_t cell{};
    setcchar(&cell, text.data(), attributes, pair, nullptr);
    return cell;
}

// Hands ncurses a run of `count` cells of a row from `column`, both from 0; cellAt(k) is the
// glyph and attribute of the run's k-th cell. Unlike adding one character after another, this
// leaves the cursor where it is. Blanks and padding come in long runs of one cell, which go
// over as a line of it, made once.
template <typename CellAt>
void drawRun(const NcursesDisplay::Palette& palette, int row, int column, int count,
             CellAt cellAt) {
    constexpr int kLongRepeat = 8;
    std::array<cchar_t, kScreenColumns> cells;
    int handed = 0;  // cells before this one have gone to ncurses
    for (int k = 0; k < count;) {
        const PageCell cell = cellAt(k);
        const auto at = static_cast<std::size_t>(k);
        cells[at] = glyphCell(palette, cell.glyph, cell.attribute);
        int end = k + 1;
        for (; end < count; ++end) {
            const PageCell next = cellAt(end);
            if (next.glyph != cell.glyph || next.attribute != cell.attribute) {
                break;
            }
            cells[static_cast<std::size_t>(end)] = cells[at];
        }
        if (end - k >= kLongRepeat) {
            if (handed < k) {
                mvadd_wchnstr(row, column + handed, &cells[static_cast<std::size_t>(handed)],
                              k - handed);
            }
            mvhline_set(row, column + k, &cells[at], end - k);
            handed = end;
        }
        k = end;
    }
    if (handed < count) {
        mvadd_wchnstr(row, column + handed, &cells[static_cast<std::size_t>(handed)],
                      count - handed);
    }
}

}  // namespace

NcursesDisplay::NcursesDisplay(bool unicodeGlyphs, bool colours) : unicodeGlyphs_(unicodeGlyphs) {
    if (colours && has_colors()) {
        start_color();
        palette_.colours = true;
        palette_.sixteenColours = COLORS >= 16 && COLOR_PAIRS >= 129;
        initialisePairs(palette_.sixteenColours);
    }
}

void NcursesDisplay::drawCells(int row, int column, int count) {
    drawRun(palette_, row, column, count, [&](int k) {
        const int cell = row * kScreenColumns + column + k;
        const std::uint8_t character = shown_[2 * cell];
        return PageCell{
            unicodeGlyphs_ ? cp437Glyph(character) : static_cast<char32_t>(asciiStandIn(character)),
            static_cast<TextAttribute>(shown_[2 * cell + 1])};
    });
}

void NcursesDisplay::placeCursor() {
    curs_set(cursorShape_);  // 0 hidden, 1 visible (underline), 2 very visible (block)
    // A hidden cursor stays wherever the output ends, instead of being moved there.
    leaveok(stdscr, cursorShape_ == cursorHidden);
    if (cursorShape_ != cursorHidden) {
        move(cursorRow_ - 1, cursorColumn_ - 1);
    }
}

void NcursesDisplay::show(const TextScreen& screen) {
    constexpr std::size_t kRowBytes = 2 * kScreenColumns;
    for (int row = 0; row < kScreenRows; ++row) {
        std::uint8_t* shownRow = shown_.data() + row * kRowBytes;
        const std::uint8_t* newRow = screen.cells.data() + row * kRowBytes;
        if (std::memcmp(shownRow, newRow, kRowBytes) == 0) {
            continue;  // most rows, on most keys
        }
        const auto differs = [&](int column) {
            return std::memcmp(shownRow + 2 * column, newRow + 2 * column, 2) != 0;
        };
        // ncurses gets each run of changed cells; it sends what differs from the terminal.
        for (int column = 0; column < kScreenColumns;) {
            if (!differs(column)) {
                ++column;
                continue;
            }
            const int first = column;
            for (; column < kScreenColumns && differs(column); ++column) {
                std::memcpy(shownRow + 2 * column, newRow + 2 * column, 2);
            }
            if (!stale_) {
                drawCells(row, first, column - first);
            }
        }
    }
    cursorShape_ = screen.cursorShape;
    cursorColumn_ = screen.cursorColumn;
    cursorRow_ = screen.cursorRow;
    if (page_) {
        page_.reset();
        stale_ = true;  // the page is on the terminal, not the screen
    }
    present();
}

void NcursesDisplay::showPage(const Page& page) {
    page_ = std::make_unique<Page>(page);
    stale_ = true;
    present();
}

bool NcursesDisplay::showsUnicode() const {
    return unicodeGlyphs_;
}

void NcursesDisplay::ringBells(int count) {
    for (int bell = 0; bell < count; ++bell) {
        beep();
    }
}

void NcursesDisplay::redraw() {
    clearok(curscr, TRUE);
    stale_ = true;
    tooSmall_ = false;
    present();
}

void NcursesDisplay::present() {
    if (!fitsTextScreen({LINES, COLS})) {
        if (!tooSmall_) {
            erase();
            curs_set(0);
            mvaddnstr(0, 0, kTooSmallNotice.data(), std::min<int>(COLS, kTooSmallNotice.size()));
            tooSmall_ = true;
            stale_ = true;
        }
        refresh();
        return;
    }
    if (tooSmall_) {
        erase();
        tooSmall_ = false;
    }
    if (page_) {
        for (int row = 0; row < kScreenRows; ++row) {
            drawRun(palette_, row, 0, kScreenColumns, [&](int column) {
                const PageCell& shown =
                    page_->cells[static_cast<std::size_t>(row * kScreenColumns + column)];
                return PageCell{unicodeGlyphs_
                                    ? shown.glyph
                                    : static_cast<char32_t>(asciiStandInOfGlyph(shown.glyph)),
                                shown.attribute};
            });
        }
        curs_set(0);
        leaveok(stdscr, TRUE);
        refresh();
        return;
    }
    if (stale_) {
        for (int row = 0; row < kScreenRows; ++row) {
            drawCells(row, 0, kScreenColumns);
        }
        stale_ = false;
    }
    placeCursor();
    refresh();
}

}  // namespace quolivar
