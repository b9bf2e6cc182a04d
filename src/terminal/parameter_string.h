// A capability with number parameters, made ready at the start for the values the display
// passes: by the format's number pattern where it has one (nothing made, no tiparm), else made
// with tiparm for each pair of values and kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal_description.h"

namespace quolivar {

class ParameterString {
  public:
    ParameterString() = default;
    // For first from 0 to firstValues - 1 and second from 0 to secondValues - 1.
    ParameterString(const std::string& format, int firstValues, int secondValues = 1);

    // 0 where the terminal has no such string, or gives none for these values.
    std::size_t length(int first, int second = 0) const;
    void appendTo(std::string& bytes, int first, int second = 0) const;

  private:
    const std::string& made(int first, int second) const;

    std::optional<NumberPattern> pattern_;
    std::vector<std::string> made_;  // without a pattern: by first * secondValues_ + second
    int secondValues_ = 1;
};

}  // namespace quolivar
