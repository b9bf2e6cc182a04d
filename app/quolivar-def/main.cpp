// quolivar-def: inspect and check definitions files, and batch commands for scripts.
#include <cstdio>
#include <string_view>
#include <vector>

#include "commands.h"

namespace {

using quolivar::def::Arguments;

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(Arguments);
};

constexpr Command kCommands[] = {
    {"parse-real", "parse-real                 < texts", quolivar::def::runParseReal},
    {"format-real", "format-real WIDTH DECIMALS < hex12 values", quolivar::def::runFormatReal},
    {"round", "round                      < hex12 values", quolivar::def::runRound},
    {"compile", "compile                    < terms", quolivar::def::runCompile},
    {"disassemble", "disassemble                < terms", quolivar::def::runDisassemble},
    {"show", "show [FILE]                (default mirelvax.def)", quolivar::def::runShow},
};

void printUsage(std::FILE* out) {
    std::fputs("usage: quolivar-def COMMAND [ARGUMENTS]\n", out);
    for (const Command& command : kCommands) {
        std::fprintf(out, "  quolivar-def %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.empty()) {
        printUsage(stderr);
        return 2;
    }
    if (words[0] == "--help") {
        printUsage(stdout);
        return 0;
    }
    if (words[0] == "--version") {
        std::puts("quolivar-def " QUOLIVAR_VERSION);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (words[0] == command.name) {
            return command.run(Arguments(words).subspan(1));
        }
    }
    printUsage(stderr);
    return 2;
}
