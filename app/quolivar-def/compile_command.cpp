// quolivar-def compile and disassemble: the term compiler over standard input, one term a
// line, each line handed over exactly as it stands.
#include <cstdio>
#include <span>
#include <string>

#include "batch.h"
#include "commands.h"
#include "termcompiler/code_listing.h"
#include "termcompiler/term_compiler.h"

namespace quolivar::def {

namespace {

int refuseArguments(const char* command) {
    std::fprintf(stderr, "usage: quolivar-def %s < terms\n", command);
    return 2;
}

}  // namespace

int runCompile(Arguments arguments) {
    if (!arguments.empty()) {
        return refuseArguments("compile");
    }
    forEachInputLine([](std::string_view term) {
        CompiledCode code{};
        const CompileResult result = compileTerm(term, code);
        const std::string hex = hexText(std::span(code.data(), codeLength(code)));
        std::printf("%d %d %d %d %s\n", result.errorCode, result.errorPosition, result.trigFlag,
                    result.poleFlag, hex.c_str());
    });
    return 0;
}

int runDisassemble(Arguments arguments) {
    if (!arguments.empty()) {
        return refuseArguments("disassemble");
    }
    forEachInputLine([](std::string_view term) {
        CompiledCode code{};
        compileTerm(term, code);
        std::puts(listCode(code).c_str());
    });
    return 0;
}

}  // namespace quolivar::def
