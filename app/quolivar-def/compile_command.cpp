// quolivar-def compile and disassemble: the term compiler over standard input, one term a
// line.
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "batch.h"
#include "commands.h"
#include "common/command_line.h"
#include "fields/typed_entry.h"
#include "messages.h"
#include "term_report.h"
#include "termcompiler/code_listing.h"
#include "termcompiler/term_check.h"
#include "termcompiler/term_compiler.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

// Each line as the user types it into the term field, small letters as capitals: the editor's
// words for its error and the position in the typed text.
int explainTerms() {
    int status = 0;
    const bool read = forEachInputLine([&](std::string_view line, std::size_t number) {
        const Utf8Entry typed = typedEntry(line);
        if (!typed.entry) {
            status = 1;
            reportError("Zeile " + std::to_string(number) + ": " + refusedEntryText(line, typed));
            return;
        }
        CompiledCode code{};
        const TypedTermCheck check = checkTypedTerm(*typed.entry, code);
        if (check.result.accepted()) {
            std::puts("in Ordnung");
            return;
        }
        status = 1;
        std::printf("%s\n", rejectedTermText(*typed.entry, compileErrorWords(check.result),
                                             check.typedPosition)
                                .c_str());
    });
    return read ? status : 1;
}

// Each line of standard input exactly as compileTerm takes it, as the "…"_cp437 literal reads
// UTF-8 (ASCII as it is), with its number; a line that is no UTF-8 or holds a character that the
// code page lacks is told with its number instead, and makes the status 1.
bool forEachTermLine(int& status, const std::function<void(Cp437View, std::size_t)>& handle) {
    return forEachInputLine([&](std::string_view line, std::size_t number) {
        const Cp437Conversion term = cp437FromUtf8(line);
        if (term.text) {
            handle(*term.text, number);
            return;
        }
        status = 1;
        reportError("Zeile " + std::to_string(number) + ": " + quotedText(line) + ": " +
                    conversionRefusal(term, kNotInCodePage));
    });
}

// The error's position counted in the line itself, for people: the compiler counts in its
// prepared text. A line that starts with a blank is the editor's form of the typed term.
std::size_t positionInLine(Cp437View line, const CompileResult& result) {
    const bool blankFirst = line.starts_with(" "_cp437);
    CompiledCode scratch{};
    const TypedTermCheck typed = checkTypedTerm(blankFirst ? line.substr(1) : line, scratch);
    if (typed.result.accepted() || typed.result.errorCode != result.errorCode) {
        return result.errorPosition;
    }
    return typed.typedPosition + (blankFirst ? 1 : 0);
}

}  // namespace

int runCompile(Arguments arguments) {
    CommandLine line(arguments);
    const bool explain = line.flag("--explain");
    if (const ArgumentFault fault = line.fault()) {
        return usageError("compile", faultText(fault));
    }
    if (explain) {
        return explainTerms();
    }
    // Each line exactly as compileTerm takes it, the editor's blank not added.
    int status = 0;
    const bool read = forEachTermLine(status, [](Cp437View term, std::size_t) {
        CompiledCode code{};
        const CompileResult result = compileTerm(term, code);
        const std::string hex = hexText(std::span(code.data(), codeLength(code)));
        std::printf("%d %d %d %d %s\n", result.errorCode, result.errorPosition, result.trigFlag,
                    result.poleFlag, hex.c_str());
    });
    return read ? status : 1;
}

int runDisassemble(Arguments arguments) {
    if (const ArgumentFault fault = CommandLine(arguments).fault()) {
        return usageError("disassemble", faultText(fault));
    }
    int status = 0;
    const bool read = forEachTermLine(status, [&](Cp437View term, std::size_t number) {
        CompiledCode code{};
        const CompileResult result = compileTerm(term, code);
        if (!result.accepted()) {
            status = 1;
            const std::string report =
                rejectedTermText(term, compileErrorWords(result), positionInLine(term, result));
            reportError("Zeile " + std::to_string(number) + ": " + report);
            return;
        }
        std::puts(listCode(code).c_str());
    });
    return read ? status : 1;
}

}  // namespace quolivar::def
