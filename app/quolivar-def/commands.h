// The commands of quolivar-def. Each takes the words after its name and returns the exit
// status: 0 done, 1 a file or data problem (check: a rejected term; diff: the files differ),
// 2 wrong arguments.
#pragma once

#include <span>
#include <string_view>

namespace quolivar::def {

using Arguments = std::span<const std::string_view>;

// Writes "quolivar-def: REASON" and the command's synopsis to standard error; returns 2.
int usageError(std::string_view name, std::string_view reason);

// The record: as text, as JSON, and back from JSON.
int runShow(Arguments arguments);
int runExport(Arguments arguments);
int runImport(Arguments arguments);
// The terms the compiler rejects and the values outside the advised ranges.
int runCheck(Arguments arguments);
// Single values by their field names, and the fields in which two files differ.
int runGet(Arguments arguments);
int runSet(Arguments arguments);
int runDiff(Arguments arguments);
// A function's values at chosen x, and its plot as SVG, computed as the editor's preview does.
int runEval(Arguments arguments);
int runPlot(Arguments arguments);

// Batch commands: one case per line of standard input, one line of output per case.
int runParseReal(Arguments arguments);
int runFormatReal(Arguments arguments);
int runRound(Arguments arguments);
// Each line is one term as compileTerm takes it: "<errorCode> <errorPosition> <trigFlag>
// <poleFlag> <code in hex up to END>"; with --explain each line is a typed term and gets the
// editor's words. disassemble prints the code as opcode texts.
int runCompile(Arguments arguments);
int runDisassemble(Arguments arguments);

}  // namespace quolivar::def
