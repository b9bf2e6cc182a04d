/*
 * Carries out console operations on an 80 x 25 screen held as bytes, a character and an attribute
 * for each cell. Two paths lead to the cells: consoleWrite follows the cursor and lets it wrap and
 * scroll, while writeText and paintAttribute take a cell index and leave the cursor alone. Both
 * end in setCharacter and setAttribute, which drop writes past the last cell. The colour setters
 * change only currentAttribute, so they affect later console output and blanked rows, not cells
 * already written.
 */
#include "console/text_screen.h"

#include <algorithm>

namespace quolivar {

namespace {

constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

// Only the upper bound is tested, so cell must not be negative.
void setCharacter(TextScreen& screen, int cell, std::uint8_t character) {
    if (cell < kScreenCells) {
        screen.cells[2 * cell] = character;
    }
}

void setAttribute(TextScreen& screen, int cell, TextAttribute attribute) {
    if (cell < kScreenCells) {
        screen.cells[2 * cell + 1] = attribute;
    }
}

void blankRow(TextScreen& screen, int row) {
    for (int column = 0; column < kScreenColumns; ++column) {
        setCharacter(screen, row * kScreenColumns + column, kBlank);
        setAttribute(screen, row * kScreenColumns + column, screen.currentAttribute);
    }
}

void scrollUp(TextScreen& screen) {
    auto rowBytes = 2 * kScreenColumns;
    // The ranges overlap; a forward copy is correct because the destination starts before the
    // source. The last row keeps its old content until blankRow, which counts rows from 0.
    std::copy(screen.cells.begin() + rowBytes, screen.cells.end(), screen.cells.begin());
    blankRow(screen, kScreenRows - 1);
}

// Line feed: down one row, or scroll when the cursor is on the last one.
void lineFeed(TextScreen& screen) {
    if (screen.cursorRow < kScreenRows) {
        ++screen.cursorRow;
    } else {
        scrollUp(screen);
    }
}

void putCharacter(TextScreen& screen, std::uint8_t character) {
    int cell = cellIndex(screen.cursorColumn, screen.cursorRow);
    setCharacter(screen, cell, character);
    setAttribute(screen, cell, screen.currentAttribute);
    // The wrap happens at once, not at the next character: writing at column 80 of row 25 scrolls,
    // so that character ends up in row 24.
    if (screen.cursorColumn < kScreenColumns) {
        ++screen.cursorColumn;
    } else {
        screen.cursorColumn = 1;
        lineFeed(screen);
    }
}

}  // namespace

std::uint16_t cellIndex(std::uint8_t column, std::uint8_t row) {
    // Byte arithmetic as on the PC: column or row 0 wraps to 255.
    auto r = static_cast<std::uint8_t>(row - 1);
    auto c = static_cast<std::uint8_t>(column - 1);
    // (80, 25) gives 24 * 80 + 79 = 1999, the last cell. Row 0 gives at least 20400, which the
    // writes drop, but column 0 in row 1 gives 255, a cell on the screen.
    return static_cast<std::uint16_t>(r * kScreenColumns + c);
}

TextAttribute makeAttribute(std::uint8_t foreground, std::uint8_t background) {
    return static_cast<TextAttribute>(background * 16 + foreground);
}

// Reads index the array directly, so cell must be below kScreenCells.
std::uint8_t cellCharacter(const TextScreen& screen, std::uint16_t cell) {
    return screen.cells[2 * cell];
}

TextAttribute cellAttribute(const TextScreen& screen, std::uint16_t cell) {
    return screen.cells[2 * cell + 1];
}

void paintAttribute(TextScreen& screen, std::uint16_t cell, std::uint8_t count,
                    TextAttribute attribute) {
    // An int counter keeps cell + count from wrapping at 16 bits.
    for (int k = cell; k < cell + count; ++k) {
        setAttribute(screen, k, attribute);
    }
}

// Control bytes are stored as characters here, and text too long for its row runs on into the
// next.
void writeText(TextScreen& screen, std::uint16_t cell, Cp437View text, TextAttribute attribute) {
    int length = static_cast<int>(text.size());
    for (int i = 0; i < length; ++i) {
        setCharacter(screen, cell + i, static_cast<std::uint8_t>(text[i]));
    }
    for (int i = 0; i < length; ++i) {
        setAttribute(screen, cell + i, attribute);
    }
}

void setTextColor(TextScreen& screen, std::uint8_t colour) {
    // Colours from 16 up blink, lower ones clear the blink bit: colour 30 on attribute 0x17 gives
    // 0x9E.
    TextAttribute blink = colour >= 16 ? 0x80 : 0;
    screen.currentAttribute =
        static_cast<TextAttribute>((screen.currentAttribute & 0x70) | (colour & 0x0F) | blink);
}

void setTextBackground(TextScreen& screen, std::uint8_t colour) {
    // The mask keeps blink and foreground; only three bits of colour count, so 12 acts as 4.
    screen.currentAttribute =
        static_cast<TextAttribute>((screen.currentAttribute & 0x8F) | ((colour & 7) << 4));
}

void clearScreen(TextScreen& screen) {
    for (int row = 0; row < kScreenRows; ++row) {
        blankRow(screen, row);
    }
    screen.cursorColumn = 1;
    screen.cursorRow = 1;
}

void moveCursor(TextScreen& screen, std::uint8_t column, std::uint8_t row) {
    // A place outside the screen is ignored whole; neither coordinate changes.
    if (column >= 1 && column <= kScreenColumns && row >= 1 && row <= kScreenRows) {
        screen.cursorColumn = column;
        screen.cursorRow = row;
    }
}

void consoleWrite(TextScreen& screen, Cp437View characters) {
    for (char raw : characters) {
        auto character = static_cast<std::uint8_t>(raw);
        switch (character) {
            case kBell:
                ++screen.pendingBells;
                break;
            case kBackspace:
                // Moves without erasing, and stops at column 1 instead of going back a row.
                if (screen.cursorColumn > 1) {
                    --screen.cursorColumn;
                }
                break;
            case kLineFeed:
                // The column stays; starting a new line at the left also takes a carriage return.
                lineFeed(screen);
                break;
            case kCarriageReturn:
                screen.cursorColumn = 1;
                break;
            default:
                putCharacter(screen, character);
        }
    }
}

void setCursorShape(TextScreen& screen, std::uint8_t shape) {
    // Any other value keeps the shape set last, as the BIOS call repeats the old lines.
    if (shape <= cursorBlock) {
        screen.cursorShape = shape;
    }
}

std::optional<ScreenPlace> shownCursorPlace(const TextScreen& screen) {
    if (screen.cursorShape != cursorHidden) {
        return ScreenPlace{screen.cursorColumn, screen.cursorRow};
    }
    // Only the focus needs the check, as the functions here keep the console cursor on the screen.
    if (screen.focus && onScreen(*screen.focus)) {
        return screen.focus;
    }
    return std::nullopt;
}

}  // namespace quolivar
