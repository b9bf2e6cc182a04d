// Runs a program directly (fork and exec, no shell), so arguments and input reach it exactly
// as written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quolivar::testing {

struct ProgramRun {
    int status = -1;  // the exit status, or 128 + the signal that ended the program
    std::string out;  // standard output
    std::string err;  // standard error
};

struct RunOptions {
    std::filesystem::path directory = {};   // the working directory; empty: the test's own
    std::filesystem::path outputFile = {};  // standard output goes there instead of into out
    bool unprivileged = false;              // run as "nobody" when the test runs as root, so that
                                            // file permissions hold for the program
    std::string locale = "C.UTF-8";         // LC_ALL
};

// argv[0] is the program's path. input is the whole of standard input.
ProgramRun runProgram(const std::vector<std::string>& argv, std::string_view input = {},
                      const RunOptions& options = {});

}  // namespace quolivar::testing
