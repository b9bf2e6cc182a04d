// The commands of quolivar-def. Each takes the words after its name and returns the
// exit status: 0 done, 1 a file or data problem, 2 wrong arguments.
#pragma once

#include <span>
#include <string_view>

namespace quolivar::def {

using Arguments = std::span<const std::string_view>;

// Batch commands: one case per line of standard input, one line of output per case.
int runParseReal(Arguments arguments);
int runFormatReal(Arguments arguments);
int runRound(Arguments arguments);
// Each line is one term as compileTerm takes it: "<errorCode> <errorPosition> <trigFlag>
// <poleFlag> <code in hex up to END>"; disassemble prints the code as opcode texts.
int runCompile(Arguments arguments);
int runDisassemble(Arguments arguments);

// Lists a whole definitions file: terms, and for functions 1 to 10 all values.
int runShow(Arguments arguments);

}  // namespace quolivar::def
