// The words after a command's name: its options (anywhere among them) and its operands.
// Take the options first, then the operands; complete() then tells whether every word was
// understood.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "commands.h"

namespace quolivar::def {

class CommandLine {
  public:
    explicit CommandLine(Arguments words) : words_(words.begin(), words.end()) {}

    // Whether the option stands there; takes it.
    bool flag(std::string_view name);
    // The word after the option, when it stands there; takes both. An option without its word
    // makes the line incomplete.
    std::optional<std::string_view> option(std::string_view name);
    // The next operand, if there is one.
    std::optional<std::string_view> optionalOperand();
    // Every operand left.
    std::vector<std::string_view> operands();

    // No word left over, no unknown option, no option without its word.
    bool complete() const { return words_.empty() && !faulty_; }

  private:
    std::vector<std::string_view> words_;
    bool faulty_ = false;
};

}  // namespace quolivar::def
