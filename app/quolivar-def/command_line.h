// The words after a command's name: its options (anywhere among them, up to a "--") and its
// operands. Take the options first, then the operands; fault() then tells whether every word
// was understood, and if not, why.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"

namespace quolivar::def {

// The first word that was not understood.
struct ArgumentFault {
    enum class Kind { none, missingValue, repeatedOption, unknownOption, extraOperand };
    Kind kind = Kind::none;
    std::string_view word;
    explicit operator bool() const { return kind != Kind::none; }
};

class CommandLine {
  public:
    // Every word after a "--" is an operand, one that begins with "-" too.
    explicit CommandLine(Arguments words);

    // Whether the option stands there; takes it.
    bool flag(std::string_view name);
    // The word after the option, when it stands there; takes both. An option without its word
    // is a fault.
    std::optional<std::string_view> option(std::string_view name);
    // The next operand, if there is one.
    std::optional<std::string_view> optionalOperand();
    // Every operand left.
    std::vector<std::string_view> operands();

    ArgumentFault fault() const;

  private:
    struct Word {
        std::string_view text;
        bool operandOnly;  // behind "--"
    };
    static bool isOperand(const Word& word);

    std::vector<Word> words_;
    std::vector<std::string_view> taken_;  // the options taken, to tell a repeated one
    std::optional<std::string_view> withoutValue_;
};

// The German words for the fault; extraOperand is said as "EXTRA \"word\"", where EXTRA says
// what the command takes ("nur eine Datei, nicht auch").
std::string faultText(const ArgumentFault& fault, std::string_view extra = "überzähliges Argument");

}  // namespace quolivar::def
