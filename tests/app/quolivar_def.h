// Runs the built quolivar-def.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "run_program.h"

namespace quolivar {

// Blank-separated words, for tables of command lines.
inline std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> split;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        split.push_back(word);
    }
    return split;
}

inline ProgramRun runQuolivarDef(std::vector<std::string> arguments, std::string_view input = {},
                                 const RunOptions& options = {}) {
    arguments.insert(arguments.begin(), QUOLIVAR_DEF_PATH);
    return runProgram(arguments, input, options);
}

}  // namespace quolivar
