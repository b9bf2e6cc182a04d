#include "terminal/ncurses_display.h"

#include <ncurses.h>

#include <algorithm>
#include <string_view>

#include "screen/colour_mapping.h"
#include "screen/cp437.h"
#include "terminal/window_size.h"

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

}  // namespace

NcursesDisplay::NcursesDisplay(bool unicodeGlyphs, bool colours) : unicodeGlyphs_(unicodeGlyphs) {
    if (colours && has_colors()) {
        start_color();
        colours_ = true;
        sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 129;
        initialisePairs(sixteenColours_);
    }
}

void NcursesDisplay::drawGlyph(int cell, char32_t glyph, TextAttribute attribute) {
    CellColours colours = cellColours(attribute, sixteenColours_);
    attr_t attributes = (colours.bold ? A_BOLD : 0) | (colours.blink ? A_BLINK : 0);
    short pair = 0;
    if (colours_) {
        pair = static_cast<short>(pairIndex(colours, sixteenColours_));
    } else {
        if ((attribute & 0x70) != 0) {
            attributes |= A_REVERSE;  // without colours: coloured backgrounds stand out
        }
        if (hiddenCell(attribute)) {
            glyph = U' ';  // what the form hides in its own colour stays hidden
        }
    }
    std::array<wchar_t, 2> text{static_cast<wchar_t>(glyph), 0};
    cchar_t shownGlyph{};
    setcchar(&shownGlyph, text.data(), attributes, pair, nullptr);
    mvadd_wch(cell / kScreenColumns, cell % kScreenColumns, &shownGlyph);
}

void NcursesDisplay::drawCell(int cell) {
    std::uint8_t character = shown_[2 * cell];
    drawGlyph(cell, unicodeGlyphs_ ? cp437Glyph(character) : asciiStandIn(character),
              static_cast<TextAttribute>(shown_[2 * cell + 1]));
}

void NcursesDisplay::placeCursor() {
    curs_set(cursorShape_);  // 0 hidden, 1 visible (underline), 2 very visible (block)
    if (cursorShape_ != cursorHidden) {
        move(cursorRow_ - 1, cursorColumn_ - 1);
    }
}

void NcursesDisplay::show(const TextScreen& screen) {
    for (int cell = 0; cell < kScreenCells; ++cell) {
        if (shown_[2 * cell] != screen.cells[2 * cell] ||
            shown_[2 * cell + 1] != screen.cells[2 * cell + 1]) {
            shown_[2 * cell] = screen.cells[2 * cell];
            shown_[2 * cell + 1] = screen.cells[2 * cell + 1];
            if (!stale_) {
                drawCell(cell);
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
        for (int cell = 0; cell < kScreenCells; ++cell) {
            const PageCell& shown = page_->cells[static_cast<std::size_t>(cell)];
            drawGlyph(cell, unicodeGlyphs_ ? shown.glyph : asciiStandInOfGlyph(shown.glyph),
                      shown.attribute);
        }
        curs_set(0);
        refresh();
        return;
    }
    if (stale_) {
        for (int cell = 0; cell < kScreenCells; ++cell) {
            drawCell(cell);
        }
        stale_ = false;
    }
    placeCursor();
    refresh();
}

}  // namespace quolivar
