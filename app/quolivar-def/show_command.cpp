// quolivar-def show and export: the whole definitions record as text or as JSON.
#include <cstdio>
#include <string>
#include <string_view>

#include "commands.h"
#include "common/command_line.h"
#include "field_text.h"
#include "fields/value_text.h"
#include "json_format.h"
#include "record_io.h"
#include "text/cp437.h"

namespace quolivar::def {

namespace {

constexpr int kFirstFunction = 1;
constexpr std::string_view kOneFileOnly = "nur eine Datei, nicht auch";

// The labels of the five parameter slots and of the four axis settings, in record order.
constexpr std::string_view kSlotLabels[] = {"A", "B", "C", "D", "Platz 5"};
struct AxisLabel {
    AxisSetting setting;
    std::string_view label;
};
constexpr AxisLabel kAxisLabels[] = {
    {AxisSetting::xScale, "x-Maßstab"},
    {AxisSetting::yScale, "y-Maßstab"},
    {AxisSetting::xOrigin, "x-Ursprung"},
    {AxisSetting::yOrigin, "y-Ursprung"},
};
// The rows of a function: "  Vorgaben", "  Schrittweiten", "  Achsen", the values behind
// them in one column (the labels are ASCII, so bytes count as characters).
constexpr int kRowLabelWidth = 13;

void printTerms(const DefinitionsRecord& record) {
    std::puts("Terme");
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        const std::string_view text = term(record, function);
        std::printf("  f%-2d  Länge %2zu  %s\n", function, text.size(),
                    utf8FromCp437(text).c_str());
    }
}

std::string realText(Real48 value, bool exact) {
    return exact ? exactRealText(value) : realFieldText(value);
}

void printLabel(std::string_view label) {
    std::printf("  %-*.*s", kRowLabelWidth, static_cast<int>(label.size()), label.data());
}

void printReals(std::string_view label, const DefinitionsRecord& record, int function, bool exact,
                Real48 (*value)(const DefinitionsRecord&, int, int)) {
    printLabel(label);
    for (int slot = 1; slot <= static_cast<int>(std::size(kSlotLabels)); ++slot) {
        const std::string_view name = kSlotLabels[slot - 1];
        std::printf("  %.*s %s", static_cast<int>(name.size()), name.data(),
                    realText(value(record, function, slot), exact).c_str());
    }
    std::putchar('\n');
}

void printAxisSettings(const DefinitionsRecord& record, int function) {
    printLabel("Achsen");
    for (const AxisLabel& axis : kAxisLabels) {
        std::printf("  %.*s %s", static_cast<int>(axis.label.size()), axis.label.data(),
                    integerFieldText(axisSetting(record, function, axis.setting)).c_str());
    }
    std::putchar('\n');
}

void printRecord(const DefinitionsRecord& record, bool exact) {
    printTerms(record);
    for (int function = kFirstFunction; function <= kLastUserFunction; ++function) {
        std::printf("\nFunktion %d\n", function);
        printReals("Vorgaben", record, function, exact, parameterDefault);
        printReals("Schrittweiten", record, function, exact, stepWidth);
        printAxisSettings(record, function);
    }
}

// Prints the record of the file (or of standard input), as JSON or as text.
int printRecordOf(std::string_view file, bool json, bool exact) {
    const std::optional<DefinitionsInput> input = readRecord(file);
    if (!input) {
        return 1;
    }
    if (json) {
        std::fputs(recordToJson(input->record).c_str(), stdout);
    } else {
        printRecord(input->record, exact);
    }
    return 0;
}

}  // namespace

int runShow(Arguments arguments) {
    CommandLine line(arguments);
    const bool exact = line.flag("--exact");
    const bool json = line.flag("--json");
    const std::optional<std::string_view> file = line.optionalOperand();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("show", faultText(fault, kOneFileOnly));
    }
    return printRecordOf(file.value_or(kDefinitionsFileName), json, exact);
}

int runExport(Arguments arguments) {
    CommandLine line(arguments);
    const std::optional<std::string_view> file = line.optionalOperand();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("export", faultText(fault, kOneFileOnly));
    }
    return printRecordOf(file.value_or(kDefinitionsFileName), true, false);
}

}  // namespace quolivar::def
