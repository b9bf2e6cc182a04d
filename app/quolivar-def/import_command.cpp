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

// The bytes behind the record of the file that the import replaces, which stay; the reason
// when they cannot all be known.
Result<std::vector<std::uint8_t>, std::string> bytesBehindTarget(std::string_view target) {
    Result<DefinitionsInput, ReadFailure> old = readInputToChange(target);
    if (!old) {
        if (old.reason().outcome == LoadOutcome::unreadable) {
            return Failure{old.reason().text};
        }
        return std::vector<std::uint8_t>();  // a missing or short file has none
    }
    if (!old->wholeRead()) {
        return Failure{behindTooLongText() + "; --record-only schreibt nur den Datensatz"};
    }
    return std::move(old->behind);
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
    if (const Result<void, std::string> destination = checkRecordDestination(target);
        !destination) {
        reportError(destination.reason());
        return 1;
    }
    const Result<std::string, std::string> text = readText(*source);
    if (!text) {
        reportFileError(*source, text.reason());
        return 1;
    }
    const JsonReading reading = recordFromJson(*text);
    if (!reading.record) {
        reportError(displayName(*source) + ": " + reading.error + "; nichts geschrieben");
        return 1;
    }
    // From the read of the target to its save no other writer comes between.
    const Result<FileLock, std::string> lock = lockToChange(target);
    if (!lock) {
        reportFileError(target, "nicht gespeichert: " + lock.reason());
        return 1;
    }
    // The JSON form holds the record; what a longer file holds behind it stays.
    std::vector<std::uint8_t> behind;
    if (target != kStandardOutput && !recordOnly) {
        Result<std::vector<std::uint8_t>, std::string> kept = bytesBehindTarget(target);
        if (!kept) {
            reportFileError(target, "nicht gespeichert: " + kept.reason());
            return 1;
        }
        behind = std::move(kept).value();
    }
    // A term the compiler rejects is kept as given, as the file may hold it; the user learns
    // of it as check would tell.
    reportRejectedTerms(*reading.record, "quolivar-def: " + displayName(*source),
                        "Warnung: ", stderr);
    return writeRecord(target, *reading.record, behind);
}

}  // namespace quolivar::def
