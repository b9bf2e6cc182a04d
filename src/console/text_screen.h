// The 80 x 25 text screen kept in memory (character, then attribute, per cell) and
// the console operations on it. Every write lands here; a Display shows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/cp437.h"

namespace quolivar {

using TextAttribute = std::uint8_t;  // background * 16 + foreground; bit 7 blinks

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;

enum CursorShape : std::uint8_t { cursorHidden = 0, cursorUnderline = 1, cursorBlock = 2 };

// A cell of the screen, column and row from 1.
struct ScreenPlace {
    int column = 1;
    int row = 1;
    bool operator==(const ScreenPlace&) const = default;
};

constexpr bool onScreen(ScreenPlace place) {
    return place.column >= 1 && place.column <= kScreenColumns && place.row >= 1 &&
           place.row <= kScreenRows;
}

struct TextScreen {
    std::array<std::uint8_t, 2 * kScreenCells> cells{};  // cell n: bytes 2n (char), 2n+1 (attr)
    TextAttribute currentAttribute = 7;                  // colours of clearScreen and consoleWrite
    int cursorColumn = 1;                                // console cursor, from 1
    int cursorRow = 1;
    std::uint8_t cursorShape = cursorUnderline;
    int pendingBells = 0;  // bells written by consoleWrite, rung by the next flush
    // Where the terminal's cursor stands, visible, for the eye and for the screen readers that
    // follow it, while the console cursor is hidden; without a focus it stays hidden.
    std::optional<ScreenPlace> focus;
};

// Where a display puts the terminal's cursor once the screen shows: where the console cursor
// shows, else at the focus (where that is on the screen); none: hidden.
std::optional<ScreenPlace> shownCursorPlace(const TextScreen& screen);

std::uint16_t cellIndex(std::uint8_t column, std::uint8_t row);
TextAttribute makeAttribute(std::uint8_t foreground, std::uint8_t background);
std::uint8_t cellCharacter(const TextScreen& screen, std::uint16_t cell);
TextAttribute cellAttribute(const TextScreen& screen, std::uint16_t cell);

// Writes past cell 1999 are dropped.
void paintAttribute(TextScreen& screen, std::uint16_t cell, std::uint8_t count,
                    TextAttribute attribute);
void writeText(TextScreen& screen, std::uint16_t cell, Cp437View text, TextAttribute attribute);

void setTextColor(TextScreen& screen, std::uint8_t colour);
void setTextBackground(TextScreen& screen, std::uint8_t colour);
void clearScreen(TextScreen& screen);
void moveCursor(TextScreen& screen, std::uint8_t column, std::uint8_t row);
// Handles 7 (bell), 8, 10 and 13 and scrolls at the bottom.
void consoleWrite(TextScreen& screen, Cp437View characters);
void setCursorShape(TextScreen& screen, std::uint8_t shape);

}  // namespace quolivar
