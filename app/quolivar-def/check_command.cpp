// quolivar-def check: the terms the compiler rejects, and the values outside the ranges that
// the editor's help texts advise.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "common/command_line.h"
#include "record_io.h"
#include "term_report.h"

namespace quolivar::def {

namespace {

// Both ends belong to the range: an xorigin of 30 passes, 29 gets a warning.
struct AdvisedRange {
    AxisSetting setting;
    std::string_view name;
    int lowest;
    int highest;
};
constexpr AdvisedRange kAdvisedRanges[] = {
    {AxisSetting::xScale, "xscale", 1, 9999},
    {AxisSetting::yScale, "yscale", 1, 6999},
    {AxisSetting::xOrigin, "xorigin", 30, 610},
    {AxisSetting::yOrigin, "yorigin", 30, 310},
};

// Prints a line for each value outside its range and returns how many there were, so that the
// caller can withhold "in Ordnung". The names are views without a terminating zero, hence "%.*s"
// with an explicit length.
int warnOutsideRanges(const DefinitionsRecord& record, std::string_view label) {
    int warnings = 0;
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        for (const AdvisedRange& range : kAdvisedRanges) {
            const int value = axisSetting(record, function, range.setting);
            if (value >= range.lowest && value <= range.highest) {
                continue;
            }
            ++warnings;
            std::printf("%.*s: f%d.%.*s: Warnung: %d liegt außerhalb von %d bis %d\n",
                        static_cast<int>(label.size()), label.data(), function,
                        static_cast<int>(range.name.size()), range.name.data(), value, range.lowest,
                        range.highest);
        }
    }
    return warnings;
}

}  // namespace

int runCheck(Arguments arguments) {
    CommandLine line(arguments);
    // This command asks for no options, so once the operands are taken, a word still left is an
    // unknown option and ends the run with the usage error.
    std::vector<std::string_view> files = line.operands();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("check", faultText(fault));
    }
    if (files.empty()) {
        files.emplace_back(kDefinitionsFileName);
    }
    int status = 0;
    for (std::string_view file : files) {
        // Bytes behind the record are reported further down, where they count as one of this
        // command's warnings.
        const Result<DefinitionsInput, std::string> input =
            readRecord(file, BytesBehind::keepQuiet);
        // An unreadable file sets the status, but the files after it are still checked.
        if (!input) {
            reportFileError(file, input.reason());
            status = 1;
            continue;
        }
        const std::string label = displayName(file);
        const int rejected = reportRejectedTerms(input->record, label, "", stdout);
        int warnings = warnOutsideRanges(input->record, label);
        // As the editor warns at its start: a save there keeps only the record.
        if (input->longer()) {
            ++warnings;
            std::printf("%s: Warnung: %s\n", label.c_str(), longerInputText(*input).c_str());
        }
        // Rejected terms decide the status; warnings do not. A file with one warning and no
        // rejected term leaves the status as it was, yet gets no "in Ordnung". Status 1 from an
        // earlier file is not reset by a later good one.
        if (rejected > 0) {
            status = 1;
        } else if (warnings == 0) {
            std::printf("%s: in Ordnung\n", label.c_str());
        }
    }
    return status;
}

}  // namespace quolivar::def
