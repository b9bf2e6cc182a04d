// Where each of the form's 65 fields stands: its column, its row within the function's block,
// its width, and what it holds of the function's values.
#pragma once

#include <array>
#include <cstdint>

namespace quolivar {

// What a field holds of its function's values in the record.
enum class FieldKind : std::uint8_t { term, parameterDefault, stepWidth, axisSetting };

struct FieldEntry {
    std::uint8_t column;     // first cell, from 1
    std::uint8_t rowOffset;  // 0: the block's first row of fields, 1: the row below
    std::uint8_t width;      // cells
    FieldKind kind;
    std::uint8_t slot;  // parameter 1..4 (A..D), or the AxisSetting number 1..4
};

inline constexpr int kFieldCount = 13;
inline constexpr int kTermField = 1;  // the one field of FieldKind::term

// Fields count from 1: field n is FieldTable[n - 1] (see fieldEntry).
inline constexpr std::array<FieldEntry, kFieldCount> FieldTable = {{
    {2, 0, 37, FieldKind::term, 0},
    {41, 0, 6, FieldKind::parameterDefault, 1},
    {48, 0, 6, FieldKind::parameterDefault, 2},
    {55, 0, 6, FieldKind::parameterDefault, 3},
    {62, 0, 6, FieldKind::parameterDefault, 4},
    {70, 0, 4, FieldKind::axisSetting, 1},
    {75, 0, 4, FieldKind::axisSetting, 2},
    {41, 1, 6, FieldKind::stepWidth, 1},
    {48, 1, 6, FieldKind::stepWidth, 2},
    {55, 1, 6, FieldKind::stepWidth, 3},
    {62, 1, 6, FieldKind::stepWidth, 4},
    {70, 1, 4, FieldKind::axisSetting, 3},
    {75, 1, 4, FieldKind::axisSetting, 4},
}};

// field: 1..13
inline const FieldEntry& fieldEntry(int field) {
    return FieldTable[field - 1];
}

// Each function's block is three rows: its label, then its two rows of fields. The fields
// of f6 begin in row 7, those of f10 in row 19.
std::uint8_t fieldRow(int function, int field);

// The bottom row holds the status line; the input line's prompt and the last line of the
// save question cover it.
inline constexpr int kStatusRow = 25;

}  // namespace quolivar
