// Where each of the form's 65 fields stands: its column, its row within the function's block
// and its width. What a field holds is the field's own (fields/field.h).
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "fields/field.h"

namespace quolivar {

struct FieldEntry {
    std::uint8_t column;     // first cell, from 1
    std::uint8_t rowOffset;  // 0: the block's first row of fields, 1: the row below
    std::uint8_t width;      // cells
};

// Fields count from 1: field n is FieldTable[n - 1] (see fieldEntry).
inline constexpr std::array<FieldEntry, kFieldCount> FieldTable = {{
    {2, 0, 37},
    {41, 0, 6},
    {48, 0, 6},
    {55, 0, 6},
    {62, 0, 6},
    {70, 0, 4},
    {75, 0, 4},
    {41, 1, 6},
    {48, 1, 6},
    {55, 1, 6},
    {62, 1, 6},
    {70, 1, 4},
    {75, 1, 4},
}};

// field: 1..13
inline const FieldEntry& fieldEntry(int field) {
    assert(field >= 1 && field <= static_cast<int>(FieldTable.size()));
    return FieldTable[field - 1];
}

inline constexpr std::size_t kFormFields =
    (kLastUserFunction - kFirstUserFunction + 1) * static_cast<std::size_t>(kFieldCount);

// 0 for f6 field 1 to 64 for f10 field 13.
inline std::size_t formFieldIndex(int function, int field) {
    return static_cast<std::size_t>((function - kFirstUserFunction) * kFieldCount + field - 1);
}

// Each function's block is three rows: its label, then its two rows of fields. The fields
// of f6 begin in row 7, those of f10 in row 19.
std::uint8_t fieldRow(int function, int field);

// The bottom row holds the status line; the input line's prompt and the last line of the
// save question cover it.
inline constexpr int kStatusRow = 25;

}  // namespace quolivar
