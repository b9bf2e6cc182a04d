// quolivar-def import: a definitions file from its JSON form, all or nothing.
#include <cstdio>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "json_format.h"
#include "record_io.h"
#include "term_report.h"

namespace quolivar::def {

int runImport(Arguments arguments) {
    CommandLine line(arguments);
    const std::string_view target = line.option("--to").value_or(kDefinitionsFileName);
    const std::optional<std::string_view> source = line.optionalOperand();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("import", faultText(fault, "nur ein JSON-Text, nicht auch"));
    }
    if (!source) {
        return usageError("import", "JSON fehlt: eine Datei, oder - für die Standardeingabe");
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
    // A term the compiler rejects is kept as given, as the file may hold it; the user learns
    // of it as check would tell.
    reportRejectedTerms(*reading.record, "quolivar-def: " + displayName(*source),
                        "Warnung: ", stderr);
    return writeRecord(target, *reading.record) ? 0 : 1;
}

}  // namespace quolivar::def
