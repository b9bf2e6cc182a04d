// The number texts the reals benchmarks read: the form's short ones and 20-digit ones.
#pragma once

#include <string>
#include <vector>

namespace quolivar::bench {

inline const std::vector<std::string> kShortTexts = {"1.7", "0.1", "-0.4", "0.075", "12.5",
                                                     "2",   "-5",  "0.25", "100",   "3.125"};
inline const std::vector<std::string> kLongTexts = {
    "12345678901234567890",  "0.12345678901234567890",   "-9876543210.9876543210",
    "3.1415926535897932384", "27182818284590452353e-19", "0.00000000001234567890",
    "16180339887498948482",  "-1.4142135623730950488"};

}  // namespace quolivar::bench
