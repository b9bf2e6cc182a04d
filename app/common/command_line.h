// The words of a command line, read as GNU programs read theirs: options anywhere among the
// operands up to a "--", a long option's value as "--file=F" or "--file F", a short one's as
// "-A2" or "-A 2". Take the options first, then the operands; fault() then tells whether every
// word was understood, and if not, why.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quolivar {

// The first word that was not understood.
struct ArgumentFault {
    enum class Kind {
        none,
        missingValue,    // an option without its value
        valueNotTaken,   // "--exact=1": a flag given a value
        repeatedOption,  // an option given twice
        unknownOption,
        extraOperand,
    };
    Kind kind = Kind::none;
    std::string_view word;
    std::string_view expected;  // missingValue: the value's name, such as "DATEI"
    std::string_view closest;   // unknownOption: the known option meant, if one is close
    std::string knownOptions;   // unknownOption: the options the command takes, "--a, --b"
    explicit operator bool() const { return kind != Kind::none; }
};

class CommandLine {
  public:
    // Every word after a "--" is an operand, one that begins with "-" too.
    explicit CommandLine(std::span<const std::string_view> words);

    // Whether the option stands there; takes it.
    bool flag(std::string_view name);
    // The option's value, when the option stands there; takes both. The value may begin with
    // "-" ("--x -2:2:1", "--svg -"); an option without one is a fault that names valueName.
    std::optional<std::string_view> option(std::string_view name, std::string_view valueName);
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
    // The first option word with this name, also in the form name=value (or, for a short
    // option, its name and the value in one word).
    std::vector<Word>::iterator find(std::string_view name);

    std::vector<Word> words_;
    std::vector<std::string_view> known_;  // every option asked for, to tell a slip
    std::vector<std::string_view> taken_;  // the options taken, to tell a repeated one
    ArgumentFault valueFault_;             // the first option given without its value, or with one
};

// The German words for the fault; extraOperand is said as "EXTRA \"word\"", where EXTRA says
// what the command takes ("nur eine Datei, nicht auch").
std::string faultText(const ArgumentFault& fault, std::string_view extra = "überzähliges Argument");

}  // namespace quolivar
