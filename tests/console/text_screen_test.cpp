/*
 * Checks the text screen model on plain TextScreen values, with no terminal involved. Cells are
 * numbered 0 to 1999 row by row, while columns and rows count from 1; cellIndex joins the two.
 * writeText and paintAttribute work on cell numbers and leave the cursor alone, whereas
 * consoleWrite writes at the cursor in currentAttribute, moves on and scrolls. Every test builds
 * its own screen, so their order does not matter.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace quolivar {
namespace {

TEST(TextScreen, CellIndexAndAttributeArithmetic) {
    EXPECT_EQ(cellIndex(1, 1), 0);
    EXPECT_EQ(cellIndex(80, 25), 1999);
    // The column comes first: (3 - 1) * 80 + (14 - 1) = 173.
    EXPECT_EQ(cellIndex(14, 3), 173);
    EXPECT_EQ(cellIndex(1, 0), 255 * 80);  // byte arithmetic: row 0 wraps
    // Foreground plus 16 times background: 14 + 3 * 16 = 62.
    EXPECT_EQ(makeAttribute(14, 3), 62);
    EXPECT_EQ(makeAttribute(1, 3), 49);
    EXPECT_EQ(makeAttribute(15, 15), 255);  // a background of 8 or more sets the blink bit
}

TEST(TextScreen, WriteTextRunsAcrossTheRowEndAndTouchesNothingElse) {
    TextScreen screen;
    TextScreen before = screen;
    // Cell 78 is column 79 of row 1, so "Ha" ends that row and "llo" starts row 2.
    writeText(screen, 78, "Hallo"_cp437, 0x1E);
    for (int cell = 0; cell < kScreenCells; ++cell) {
        bool inRun = cell >= 78 && cell <= 82;
        if (inRun) {
            EXPECT_EQ(cellCharacter(screen, cell), "Hallo"[cell - 78]);
            EXPECT_EQ(cellAttribute(screen, cell), 0x1E);
        } else {
            EXPECT_EQ(cellCharacter(screen, cell), 0) << cell;
            EXPECT_EQ(cellAttribute(screen, cell), 0) << cell;
        }
    }
    EXPECT_EQ(screen.cursorColumn, before.cursorColumn);
    EXPECT_EQ(screen.cursorRow, before.cursorRow);
}

TEST(TextScreen, EmptyRunsChangeNothingAndPaintKeepsCharacters) {
    TextScreen screen;
    writeText(screen, 100, "abc"_cp437, 0x07);
    TextScreen before = screen;
    // The attribute differs from the 0x07 already there, so a stray write at cell 100 would show.
    writeText(screen, 100, ""_cp437, 0x4F);
    paintAttribute(screen, 100, 0, 0x4F);
    EXPECT_EQ(screen.cells, before.cells);
    // Five cells from 99 take in one empty cell on either side of "abc"; 104 is the first cell
    // beyond.
    paintAttribute(screen, 99, 5, 0x4F);
    for (int cell = 99; cell < 104; ++cell) {
        EXPECT_EQ(cellAttribute(screen, cell), 0x4F);
        EXPECT_EQ(cellCharacter(screen, cell), cellCharacter(before, cell));
    }
    EXPECT_EQ(cellAttribute(screen, 104), 0);
}

TEST(TextScreen, WritesPastTheLastCellAreDropped) {
    TextScreen screen;
    // The z would fall on cell 2000, one past the end.
    writeText(screen, 1998, "xyz"_cp437, 0x70);
    paintAttribute(screen, 1999, 255, 0x71);
    EXPECT_EQ(cellCharacter(screen, 1998), 'x');
    EXPECT_EQ(cellCharacter(screen, 1999), 'y');
    EXPECT_EQ(cellAttribute(screen, 1999), 0x71);
}

TEST(TextScreen, CurrentAttributeColours) {
    TextScreen screen;
    screen.currentAttribute = 0x37;
    setTextColor(screen, 14);
    EXPECT_EQ(screen.currentAttribute, 0x3E);
    // 18 keeps its low four bits, 2, as the colour and sets 0x80; background 3 stays: 0x80 + 0x30
    // + 2 = 0xB2.
    setTextColor(screen, 16 + 2);  // 16 or more blinks
    EXPECT_EQ(screen.currentAttribute, 0xB2);
    setTextBackground(screen, 9);  // kept to 0..7; blink stays
    EXPECT_EQ(screen.currentAttribute, 0x92);
    // A colour below 16 clears the blink bit again, so 0x92 becomes 0x14.
    setTextColor(screen, 4);
    EXPECT_EQ(screen.currentAttribute, 0x14);
}

TEST(TextScreen, ClearScreenAndMoveCursor) {
    TextScreen screen;
    screen.currentAttribute = 0x30;
    // Away from the corner first, or the return to column 1, row 1 would prove nothing.
    moveCursor(screen, 10, 5);
    clearScreen(screen);
    for (int cell = 0; cell < kScreenCells; ++cell) {
        ASSERT_EQ(cellCharacter(screen, cell), ' ');
        ASSERT_EQ(cellAttribute(screen, cell), 0x30);
    }
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(screen.cursorRow, 1);
    moveCursor(screen, 80, 25);
    moveCursor(screen, 81, 1);  // outside: the cursor stays
    moveCursor(screen, 1, 0);
    EXPECT_EQ(screen.cursorColumn, 80);
    EXPECT_EQ(screen.cursorRow, 25);
}

TEST(TextScreen, ConsoleWriteControlCharacters) {
    TextScreen screen;
    screen.currentAttribute = 0x1F;
    moveCursor(screen, 1, 2);
    consoleWrite(screen, "ab\x08X\x07\r>\n\x08!"_cp437);
    // "ab", back over b, X overwrites it; the bell writes nothing; CR to column 1.
    EXPECT_EQ(cellCharacter(screen, cellIndex(1, 2)), '>');
    EXPECT_EQ(cellCharacter(screen, cellIndex(2, 2)), 'X');
    EXPECT_EQ(cellAttribute(screen, cellIndex(2, 2)), 0x1F);
    EXPECT_EQ(screen.pendingBells, 1);
    // LF keeps the column (2), then backspace goes to 1.
    EXPECT_EQ(cellCharacter(screen, cellIndex(1, 3)), '!');
    EXPECT_EQ(screen.cursorColumn, 2);
    EXPECT_EQ(screen.cursorRow, 3);
    moveCursor(screen, 1, 3);
    consoleWrite(screen, "\x08"_cp437);  // no further left than column 1
    EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(TextScreen, ConsoleWriteWrapsAndScrolls) {
    TextScreen screen;
    screen.currentAttribute = 0x07;
    clearScreen(screen);
    writeText(screen, cellIndex(1, 2), "second"_cp437, 0x07);
    moveCursor(screen, 80, 25);
    // Changed after the clear, so that the row scrolled in can be told from the old 0x07 cells.
    screen.currentAttribute = 0x40;
    consoleWrite(screen, "AB"_cp437);  // A in the last cell, then B after a scroll
    EXPECT_EQ(cellCharacter(screen, cellIndex(1, 1)), 's');
    EXPECT_EQ(cellCharacter(screen, cellIndex(80, 24)), 'A');
    EXPECT_EQ(cellCharacter(screen, cellIndex(1, 25)), 'B');
    EXPECT_EQ(cellCharacter(screen, cellIndex(2, 25)), ' ');
    EXPECT_EQ(cellAttribute(screen, cellIndex(2, 25)), 0x40);  // new row in the current colours
    EXPECT_EQ(screen.cursorColumn, 2);
    EXPECT_EQ(screen.cursorRow, 25);
    // CR goes to column 1; LF on the bottom row scrolls, lifting B to row 24 while the cursor
    // stays on row 25.
    consoleWrite(screen, "\r\n"_cp437);
    EXPECT_EQ(cellCharacter(screen, cellIndex(1, 24)), 'B');
    EXPECT_EQ(screen.cursorRow, 25);
}

TEST(TextScreen, CursorShapeKeepsTheLastValidShape) {
    TextScreen screen;
    setCursorShape(screen, cursorHidden);
    EXPECT_EQ(screen.cursorShape, cursorHidden);
    // 7 is no known shape: it is ignored, and the hidden cursor set before remains.
    setCursorShape(screen, 7);
    EXPECT_EQ(screen.cursorShape, cursorHidden);
    setCursorShape(screen, cursorBlock);
    EXPECT_EQ(screen.cursorShape, cursorBlock);
}

}  // namespace
}  // namespace quolivar
