// The points at which eval computes a function: its --x list of numbers and ranges.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quolivar::def {

// More points than this in one list are refused, so that an absurd range cannot flood the
// output.
inline constexpr std::size_t kMaxPoints = 100000;

struct PointList {
    std::vector<double> points;
    std::string error;  // why the list was refused, German (UTF-8); empty when read
    std::string note;   // what the list may not mean as it was meant ("0,5"), or empty
};

// Numbers and ranges FROM:TO:STEP, separated by commas ("-2:2:0.25,10"), each number as the
// form takes it (blanks do not count). A range holds FROM + i * STEP up to TO, each point
// computed exactly in decimal and then taken as the nearest double: 0.1 steps from -2 meet 0
// as 0. A single number is the double nearest its decimal value too.
PointList readPointList(std::string_view list);

}  // namespace quolivar::def
