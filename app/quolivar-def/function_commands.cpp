// quolivar-def eval and plot: a function's values at chosen x, and its plot as an SVG file,
// computed as the editor's preview computes them.
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands.h"
#include "common/command_line.h"
#include "evaluator/evaluator.h"
#include "fields/commit_rules.h"
#include "fields/typed_entry.h"
#include "plot/plot_svg.h"
#include "plot/plot_texts.h"
#include "point_list.h"
#include "record/definitions_file.h"
#include "record_io.h"
#include "system/atomic_replace.h"
#include "system/system_error_text.h"
#include "term_report.h"
#include "termcompiler/term_check.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

// Without --x: from -5 to 5 in steps of 0.5.
constexpr std::string_view kDefaultPoints = "-5:5:0.5";
// Without a file the parameters are 1, as in most presets.
constexpr ParameterValues kUnitParameters = {1, 1, 1, 1};
constexpr std::string_view kParameterOptions[] = {"-A", "-B", "-C", "-D"};

// The function a term comes from: one of the record, or a term typed on the command line.
struct FunctionSource {
    int function = 0;  // 6 to 10; 0 for a typed term
    Cp437Text term;
    ParameterValues parameters = kUnitParameters;
    PlotFrame frame;
};

// "f6" to "f10"; none for anything else.
std::optional<int> functionNumber(std::string_view word) {
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        if (word == "f" + std::to_string(function)) {
            return function;
        }
    }
    return std::nullopt;
}

// "f" and digits, "f11" or "f1": a function's name, though of none with a term; no term reads
// so (a term "F1" has no operator between F and 1).
bool looksLikeFunctionName(std::string_view word) {
    return word.size() > 1 && (word[0] == 'f' || word[0] == 'F') &&
           word.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

// A number as a real field of the form takes it; none, after a message, otherwise.
std::optional<double> numberArgument(std::string_view text, std::string_view what) {
    const ReadNumber read = readNumber(text);
    if (!read.value) {
        reportError(std::string(what) + ": " + read.refusal);
        return std::nullopt;
    }
    return real48ToDouble(*read.value);
}

// The words given with -A to -D.
using ParameterTexts = std::array<std::optional<std::string_view>, 4>;

// The values given over the source's own; false after a message.
bool applyParameters(const ParameterTexts& texts, ParameterValues& parameters) {
    for (std::size_t slot = 0; slot < texts.size(); ++slot) {
        if (texts[slot]) {
            const std::optional<double> value =
                numberArgument(*texts[slot], kParameterOptions[slot]);
            if (!value) {
                return false;
            }
            parameters[slot] = *value;
        }
    }
    return true;
}

// Function fN of the file.
std::optional<FunctionSource> recordFunction(std::string_view file, int function) {
    const Result<DefinitionsInput, std::string> input = readRecord(file);
    if (!input) {
        reportFileError(file, input.reason());
        return std::nullopt;
    }
    const DefinitionsRecord& record = input->record;
    return FunctionSource{function, Cp437Text(term(record, function)),
                          parameterDefaults(record, function), plotFrame(record, function)};
}

// fN names a function of the file (mirelvax.def unless given); any other operand of eval
// is a term. none, after a message, when there is no such function or the file cannot be
// read; wrongCall then tells whether the operand named none that could be meant.
std::optional<FunctionSource> functionSource(std::string_view operand,
                                             std::optional<std::string_view> file, bool termAllowed,
                                             bool& wrongCall) {
    if (const std::optional<int> function = functionNumber(operand)) {
        return recordFunction(file.value_or(kDefinitionsFileName), *function);
    }
    if (!termAllowed || file || looksLikeFunctionName(operand)) {
        reportError("f6 bis f10 erwartet, nicht " + quotedText(operand));
        wrongCall = true;
        return std::nullopt;
    }
    // As the form's input line takes it: small letters as capitals, at most 40 characters.
    const Utf8Entry typed = typedEntry(operand);
    if (!typed.entry) {
        reportError("Term abgelehnt: " + refusedEntryText(operand, typed));
        return std::nullopt;
    }
    const TermVerdict verdict = checkTermText(*typed.entry);
    if (verdict.refusal == Refusal::termTooLong) {
        reportError("Term abgelehnt: " + refusedTermText(*typed.entry, verdict.refusal,
                                                         verdict.compiled, verdict.errorPosition));
        return std::nullopt;
    }
    return FunctionSource{0, verdict.term, kUnitParameters, {}};
}

// The code of the source's term; none, after the explained error, when it is rejected.
std::optional<CompiledCode> compiledTerm(const FunctionSource& source) {
    CompiledCode code{};
    const TypedTermCheck check = checkTypedTerm(source.term, code);
    if (!check.result.accepted()) {
        reportError("Term abgelehnt: " + rejectedTermText(source.term,
                                                          compileErrorWords(check.result),
                                                          check.typedPosition));
        return std::nullopt;
    }
    return code;
}

// What eval and plot read alike: the file, the parameters and the function's operand. Taken
// after the command's own options, since the operand comes last.
struct FunctionArguments {
    std::optional<std::string_view> file;
    ParameterTexts parameters;
    std::optional<std::string_view> operand;
};

FunctionArguments takeFunctionArguments(CommandLine& line) {
    FunctionArguments taken;
    taken.file = line.option("--file", "DATEI");
    for (std::size_t slot = 0; slot < taken.parameters.size(); ++slot) {
        taken.parameters[slot] = line.option(kParameterOptions[slot], "ZAHL");
    }
    taken.operand = line.optionalOperand();
    return taken;
}

// The function the arguments name, with the parameters given, and its code; none after a
// message, with the status to end with.
std::optional<FunctionSource> preparedFunction(const FunctionArguments& arguments, bool termAllowed,
                                               CompiledCode& code, int& status) {
    bool wrongCall = false;
    std::optional<FunctionSource> source =
        functionSource(*arguments.operand, arguments.file, termAllowed, wrongCall);
    status = wrongCall ? 2 : 1;
    if (!source) {
        return std::nullopt;
    }
    if (!applyParameters(arguments.parameters, source->parameters)) {
        status = 2;
        return std::nullopt;
    }
    const std::optional<CompiledCode> compiled = compiledTerm(*source);
    if (!compiled) {
        return std::nullopt;
    }
    code = *compiled;
    status = 0;
    return source;
}

// Twelve significant digits: what a Real48 holds; never "-0".
std::string valueText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value + 0.0);
    return text;
}

void printValueTable(const FunctionSource& source, const CompiledCode& code,
                     std::span<const double> points) {
    const std::string name = source.function == 0 ? "f" : "f" + std::to_string(source.function);
    std::printf("X\t%s(X)\n", name.c_str());
    for (double x : points) {
        const std::optional<double> value = evaluateCode(code, x, source.parameters);
        std::printf("%s\t%s\n", valueText(x).c_str(), value ? valueText(*value).c_str() : "-");
    }
}

}  // namespace

int runEval(Arguments arguments) {
    CommandLine line(arguments);
    const std::optional<std::string_view> list = line.option("--x", "LISTE");
    const FunctionArguments function = takeFunctionArguments(line);
    if (const ArgumentFault fault = line.fault()) {
        // A term that begins with a minus sign reads as an option, unless it is a slip of one.
        if (fault.kind == ArgumentFault::Kind::unknownOption && fault.closest.empty() &&
            !fault.word.starts_with("--")) {
            return usageError("eval", "unbekannte Option " + quotedText(fault.word) +
                                          "; ein Term, der mit - beginnt, steht hinter --: "
                                          "quolivar-def eval -- '" +
                                          shortenedText(fault.word) + "'");
        }
        return usageError("eval", faultText(fault, "nur ein Term oder fN, nicht auch"));
    }
    if (!function.operand) {
        return usageError("eval", "TERM oder fN fehlt");
    }
    const PointList points = readPointList(list.value_or(kDefaultPoints));
    if (!points.error.empty()) {
        reportError(points.error);
        return 2;
    }
    if (!points.note.empty()) {
        reportError("Hinweis: " + points.note);
    }
    CompiledCode code{};
    int status = 0;
    const std::optional<FunctionSource> source = preparedFunction(function, true, code, status);
    if (source) {
        printValueTable(*source, code, points.points);
    }
    return status;
}

int runPlot(Arguments arguments) {
    CommandLine line(arguments);
    const std::optional<std::string_view> output = line.option("--svg", "AUSGABE");
    const FunctionArguments function = takeFunctionArguments(line);
    if (const ArgumentFault fault = line.fault()) {
        return usageError("plot", faultText(fault, "nur eine Funktion, nicht auch"));
    }
    if (!function.operand) {
        return usageError("plot", "fN fehlt (f6 bis f10)");
    }
    if (!output) {
        return usageError("plot",
                          "--svg AUSGABE fehlt: eine Datei, oder - für die Standardausgabe");
    }
    CompiledCode code{};
    int status = 0;
    const std::optional<FunctionSource> source = preparedFunction(function, false, code, status);
    if (!source) {
        return status;
    }
    const Plot plot = plotTerm(source->term, source->parameters, source->frame);
    if (const Cp437Text notice = plotNotice(plot); !notice.empty()) {
        reportError("Hinweis: " + utf8FromCp437(notice));
    }
    const std::string svg =
        plotSvg(plot, utf8FromCp437(functionTitle(source->function, source->term)),
                parameterValuesText(source->parameters));
    if (*output == kStandardOutput) {
        // Checked with everything else written, at the end of the run.
        std::fwrite(svg.data(), 1, svg.size(), stdout);
        return 0;
    }
    return reportSave(
        *output, replaceFileContents(
                     std::string(*output),
                     std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size())));
}

}  // namespace quolivar::def
