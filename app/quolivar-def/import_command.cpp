// quolivar-def import: a definitions file from its JSON form, all or nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "common/command_line.h"
#include "json_format.h"
#include "record_io.h"
#include "term_report.h"

namespace quolivar::def {

namespace {

// The bytes behind the record of the file that the import replaces, which stay; none, after
// a message, when they cannot all be known.
std::optional<std::vector<std::uint8_t>> bytesBehindTarget(std::string_view target) {
    InputToChange old = readInputToChange(target);
    switch (old.outcome) {
        case LoadOutcome::missing:
        case LoadOutcome::tooShort:
            return std::vector<std::uint8_t>();
        case LoadOutcome::unreadable:
            reportError(displayName(target) + ": nicht gespeichert: " + old.failure);
            return std::nullopt;
        case LoadOutcome::loaded:
            break;
    }
    if (!old.input.wholeRead()) {
        reportError(displayName(target) + ": nicht gespeichert: " + behindTooLongText() +
                    "; --record-only schreibt nur den Datensatz");
        return std::nullopt;
    }
    return std::move(old.input.behind);
}

}  // namespace

int runImport(Arguments arguments) {
    CommandLine line(arguments);
    const std::string_view target = line.option("--to", "DATEI").value_or(kDefinitionsFileName);
    const bool recordOnly = line.flag("--record-only");
    const std::optional<std::string_view> source = line.optionalOperand();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("import", faultText(fault, "nur ein JSON-Text, nicht auch"));
    }
    if (!source) {
        return usageError("import", "JSON fehlt: eine Datei, oder - für die Standardeingabe");
    }
    if (!mayWriteRecordTo(target)) {
        return 1;
    }
    const std::optional<std::string> text = readText(*source);
    if (!text) {
        return 1;
    }
    const JsonReading reading = recordFromJson(*text);
    if (!reading.record) {
        reportError(displayName(*source) + ": " + reading.error + "; nichts geschrieben");
        return 1;
    }
    // The JSON form holds the record; what a longer file holds behind it stays.
    std::vector<std::uint8_t> behind;
    if (target != kStandardOutput && !recordOnly) {
        std::optional<std::vector<std::uint8_t>> kept = bytesBehindTarget(target);
        if (!kept) {
            return 1;
        }
        behind = std::move(*kept);
    }
    // A term the compiler rejects is kept as given, as the file may hold it; the user learns
    // of it as check would tell.
    reportRejectedTerms(*reading.record, "quolivar-def: " + displayName(*source),
                        "Warnung: ", stderr);
    return writeRecord(target, *reading.record, behind) ? 0 : 1;
}

}  // namespace quolivar::def
