// quolivar-def show and export: the whole definitions record as text or as JSON.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "commands.h"
#include "common/command_line.h"
#include "field_text.h"
#include "fields/value_text.h"
#include "json_format.h"
#include "record_io.h"
#include "text/cp437.h"

namespace quolivar::def {

namespace {

// Parameter and axis rows are printed from function 1 on, while the list of terms starts at
// kFirstUserFunction.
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

// Exact, "Länge" is the length byte itself, also one above 40.
void printTerms(const DefinitionsRecord& record, bool exact) {
    std::puts("Terme");
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        const Cp437View text = term(record, function);
        const std::size_t length = exact ? termArea(record, function)[0] : text.size();
        std::printf("  f%-2d  Länge %2zu  %s\n", function, length, utf8FromCp437(text).c_str());
    }
}

// Bytes 0 and 255 show as blanks, as 32 does.
bool showsAsAnotherByte(Cp437View term) {
    return std::ranges::any_of(term, [](char c) { return c == '\0' || c == '\xff'; });
}

// Bytes a line of what stands behind the record.
constexpr std::size_t kBytesALine = 32;
constexpr std::size_t kHiddenNameWidth = 15;  // "f10.term.rest" and two blanks

std::string padded(std::string name) {
    name.resize(std::max(name.size(), kHiddenNameWidth), ' ');
    return name;
}

// What the text above does not tell of the file, so that the exact form shows every byte: the
// bytes of a term where a blank in it is another byte, the bytes behind a term in its area
// where one is not zero (named as in the JSON form), and every byte behind the record.
void printHiddenBytes(const DefinitionsInput& input) {
    const DefinitionsRecord& record = input.record;
    std::vector<std::string> lines;
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        const std::string name = "f" + std::to_string(function) + ".term";
        const Cp437View text = term(record, function);
        if (showsAsAnotherByte(text)) {
            lines.push_back(padded(name + ".hex") +
                            hexText(termArea(record, function).subspan(1, text.size())));
        }
        const std::span<const std::uint8_t> rest = bytesBehindTerm(record, function);
        if (std::ranges::any_of(rest, [](std::uint8_t byte) { return byte != 0; })) {
            lines.push_back(padded(name + ".rest") + hexText(rest));
        }
    }
    if (!lines.empty()) {
        std::puts("\nBytes, die kein Feld zeigt");
        for (const std::string& line : lines) {
            std::printf("  %s\n", line.c_str());
        }
    }
    if (!input.longer()) {
        return;
    }
    // The editor keeps only the record: these bytes are what a save with it would lose. Of a
    // stream only the first of them is read.
    const std::span<const std::uint8_t> behind = input.behind;
    std::printf("\nHinter dem Datensatz, vom Editor nicht gespeichert: %s%zu Byte%s\n",
                input.wholeRead() ? "" : "mindestens ", behind.size(),
                behind.size() == 1 ? "" : "s");
    for (std::size_t at = 0; at < behind.size(); at += kBytesALine) {
        std::printf("  %5zu  %s\n", kRecordSize + at,
                    hexText(behind.subspan(at, std::min(kBytesALine, behind.size() - at))).c_str());
    }
}

std::string realText(Real48 value, bool exact) {
    return exact ? exactRealText(value) : utf8FromCp437(realFieldText(value));
}

// The precision bounds the read, since a string_view need not end in a null. The width then pads:
// "Vorgaben" (8 characters) gets 5 blanks, "Schrittweiten" (13) none.
void printLabel(std::string_view label) {
    std::printf("  %-*.*s", kRowLabelWidth, static_cast<int>(label.size()), label.data());
}

// The accessor passed as value decides which row this is: parameterDefault or stepWidth. Slots
// count from 1 and the label array from 0, so slot 5 takes kSlotLabels[4], "Platz 5".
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
        std::printf(
            "  %.*s %s", static_cast<int>(axis.label.size()), axis.label.data(),
            utf8FromCp437(integerFieldText(axisSetting(record, function, axis.setting))).c_str());
    }
    std::putchar('\n');
}

void printRecord(const DefinitionsRecord& record, bool exact) {
    printTerms(record, exact);
    for (int function = kFirstFunction; function <= kLastUserFunction; ++function) {
        std::printf("\nFunktion %d\n", function);
        printReals("Vorgaben", record, function, exact, parameterDefault);
        printReals("Schrittweiten", record, function, exact, stepWidth);
        printAxisSettings(record, function);
    }
}

// Prints the record of the file (or of standard input), as JSON or as text.
int printRecordOf(std::string_view file, bool json, bool exact) {
    // The exact text shows what stands behind the record instead of warning of it.
    const Result<DefinitionsInput, std::string> input =
        readRecord(file, exact && !json ? BytesBehind::keepQuiet : BytesBehind::warn);
    if (!input) {
        reportFileError(file, input.reason());
        return 1;
    }
    if (json) {
        std::fputs(recordToJson(input->record).c_str(), stdout);
    } else {
        printRecord(input->record, exact);
        if (exact) {
            printHiddenBytes(*input);
        }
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
    // Takes the same path as show --json; the false for exact has no effect there.
    return printRecordOf(file.value_or(kDefinitionsFileName), true, false);
}

}  // namespace quolivar::def
