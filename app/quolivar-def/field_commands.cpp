// quolivar-def get, set and diff: the record's values by their field names.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "batch.h"
#include "commands.h"
#include "common/command_line.h"
#include "field_text.h"
#include "fields/commit_rules.h"
#include "fields/field.h"
#include "fields/field_commit.h"
#include "fields/typed_entry.h"
#include "record_io.h"
#include "term_report.h"
#include "termcompiler/term_check.h"
#include "text/cp437.h"
#include "text/quoted_text.h"
#include "text/utf8.h"

namespace quolivar::def {

namespace {

std::optional<Field> fieldOrReport(std::string_view name) {
    const std::optional<Field> field = findField(name);
    if (!field) {
        reportError(unknownFieldText(name));
    }
    return field;
}

// Why the field does not take the value, in German; empty when it takes it, and then it is
// stored into the record.
std::string commitText(const Field& field, std::string_view value, DefinitionsRecord& record) {
    const Utf8Entry typed = typedEntry(value);
    if (!typed.entry) {
        return refusedEntryText(value, typed);
    }
    const FieldCommit commit = commitTypedText(record, field, *typed.entry);
    const Verdict& verdict = commit.verdict;
    if (verdict.accepted()) {
        return "";
    }
    if (field.kind == FieldKind::term) {
        return refusedTermText(*typed.entry, verdict.refusal, commit.compiled,
                               verdict.errorPosition);
    }
    return refusedNumberText(value, *typed.entry, verdict);
}

// What diff compares of a field: its bytes, and the text that shows them.
struct Shown {
    std::string name;
    std::string bytes;
    std::string text;
    bool behindTerm = false;  // bytes behind a term, which a shorter new term leaves as they were
};

std::vector<Shown> shownFields(const DefinitionsRecord& record) {
    std::vector<Shown> shown;
    for (const Field& field : recordFields()) {
        const std::string name = fieldName(field);
        const std::string text = fieldText(record, field, TextForm::exact);
        if (field.kind != FieldKind::term) {
            shown.push_back({name, text, text});
            continue;
        }
        // Beside the term, the bytes the editor never shows: the length byte, and what the
        // term area holds behind the term.
        const Cp437View characters = term(record, field.function);
        const std::span<const std::uint8_t> area = termArea(record, field.function);
        const std::span<const std::uint8_t> rest = bytesBehindTerm(record, field.function);
        shown.push_back({name, std::string(characters.bytes()), text});
        // A length byte of 40 or less is the term's length, shown by the term.
        const std::string length = std::to_string(area[0]);
        shown.push_back({name + ".length", area[0] > kTermCapacity ? length : "", length});
        shown.push_back({name + ".rest", hexText(rest), hexText(rest), true});
    }
    return shown;
}

std::string sizeText(const DefinitionsInput& input) {
    return input.size ? std::to_string(*input.size)
                      : "mehr als " + std::to_string(kRecordSize + input.behind.size());
}

// Where the bytes behind the two records first differ, as diff's line for them, with the
// lengths where they differ; none where they are the same. Of an input longer than the loader
// reads, what was read is compared, and where that is all the same, the line says so.
std::optional<std::string> behindDifference(const DefinitionsInput& old,
                                            const DefinitionsInput& now) {
    const auto [oldEnd, nowEnd] = std::ranges::mismatch(old.behind, now.behind);
    const std::string offset =
        std::to_string(kRecordSize + static_cast<std::size_t>(oldEnd - old.behind.begin()));
    const bool sameLength = old.size && now.size && *old.size == *now.size;
    const std::string lengths =
        sameLength ? "" : " (" + sizeText(old) + " und " + sizeText(now) + " Bytes)";
    if (oldEnd != old.behind.end() || nowEnd != now.behind.end()) {
        return "hinter dem Datensatz: verschieden ab Offset " + offset + lengths;
    }
    if (old.wholeRead() && now.wholeRead()) {
        return std::nullopt;
    }
    return "hinter dem Datensatz: bis Offset " + offset + " gleich, der Rest nicht verglichen" +
           lengths;
}

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - utf8CharacterCount(text), ' ');
}

}  // namespace

int runGet(Arguments arguments) {
    CommandLine line(arguments);
    const std::string_view file = line.option("--file", "DATEI").value_or(kDefinitionsFileName);
    const bool exact = line.flag("--exact");
    const std::vector<std::string_view> names = line.operands();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("get", faultText(fault));
    }
    if (names.empty()) {
        return usageError("get", "NAME fehlt, z. B. f6.term");
    }
    std::vector<Field> fields;
    for (std::string_view name : names) {
        const std::optional<Field> field = fieldOrReport(name);
        if (!field) {
            return 2;
        }
        fields.push_back(*field);
    }
    const Result<DefinitionsInput, std::string> input = readRecord(file);
    if (!input) {
        reportFileError(file, input.reason());
        return 1;
    }
    for (const Field& field : fields) {
        const std::string text =
            fieldText(input->record, field, exact ? TextForm::exact : TextForm::editor);
        std::printf("%s\n", text.c_str());
    }
    return 0;
}

int runSet(Arguments arguments) {
    CommandLine line(arguments);
    const std::string_view file = line.option("--file", "DATEI").value_or(kDefinitionsFileName);
    const std::vector<std::string_view> assignments = line.operands();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("set", faultText(fault));
    }
    if (assignments.empty()) {
        return usageError("set", "NAME=WERT fehlt, z. B. f6.A=2");
    }
    if (const Result<void, std::string> destination = checkRecordDestination(file); !destination) {
        reportError(destination.reason());
        return 1;
    }
    // From the read to the save no other writer comes between, so that no change is lost.
    const Result<FileLock, std::string> lock = lockToChange(file);
    if (!lock) {
        reportFileError(file, lock.reason() + " - nichts geändert");
        return 1;
    }
    // Only the fields named change: every other byte stays, those behind the record too.
    Result<DefinitionsInput, ReadFailure> loaded = readInputToChange(file);
    DefinitionsInput input;
    if (loaded) {
        input = std::move(loaded).value();
    } else if (loaded.reason().outcome == LoadOutcome::missing) {
        // As the editor does on a missing file: the presets, and the save makes the file.
        reportFileError(file, "fehlt, wird mit den Voreinstellungen angelegt");
        fillDefaults(input.record);
    } else {
        reportFileError(file, loaded.reason().text);
        return 1;
    }
    if (!input.wholeRead()) {
        reportFileError(file, behindTooLongText() + " - nichts geändert");
        return 1;
    }
    DefinitionsRecord& record = input.record;
    bool refused = false;
    bool wrongCall = false;  // a word that is no NAME=WERT of a known field
    for (std::string_view assignment : assignments) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string_view::npos) {
            reportError(quotedText(assignment) + ": NAME=WERT erwartet");
            wrongCall = true;
            continue;
        }
        const std::optional<Field> field = fieldOrReport(assignment.substr(0, equals));
        if (!field) {
            wrongCall = true;
            continue;
        }
        const std::string refusal = commitText(*field, assignment.substr(equals + 1), record);
        if (!refusal.empty()) {
            reportError(fieldName(*field) + ": " + refusal);
            refused = true;
        }
    }
    if (refused || wrongCall) {
        reportError(displayName(file) + ": nichts geändert");
        return wrongCall ? 2 : 1;
    }
    return writeRecord(file, record, input.behind);
}

int runDiff(Arguments arguments) {
    CommandLine line(arguments);
    const std::vector<std::string_view> files = line.operands();
    if (const ArgumentFault fault = line.fault()) {
        return usageError("diff", faultText(fault));
    }
    if (files.size() != 2) {
        return usageError("diff", files.size() < 2
                                      ? "zwei Dateien erwartet"
                                      : "nur zwei Dateien, nicht auch " + quotedText(files[2]));
    }
    if (files[0] == kStandardInput && files[1] == kStandardInput) {
        return usageError("diff", "nur eine der beiden Dateien kann die Standardeingabe sein");
    }
    const Result<DefinitionsInput, std::string> first =
        readRecord(files[0], BytesBehind::warn, StreamExtent::all);
    if (!first) {
        reportFileError(files[0], first.reason());
        return 2;
    }
    const Result<DefinitionsInput, std::string> second =
        readRecord(files[1], BytesBehind::warn, StreamExtent::all);
    if (!second) {
        reportFileError(files[1], second.reason());
        return 2;
    }
    const std::vector<Shown> old = shownFields(first->record);
    const std::vector<Shown> now = shownFields(second->record);
    std::vector<std::size_t> differing;
    std::size_t nameWidth = 0;
    std::size_t oldWidth = 0;
    bool termDiffers = false;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const bool differs = old[i].bytes != now[i].bytes;
        // The bytes behind a term count when they are all that differs of it.
        if (old[i].behindTerm ? differs && !termDiffers : differs) {
            differing.push_back(i);
            nameWidth = std::max(nameWidth, utf8CharacterCount(old[i].name));
            oldWidth = std::max(oldWidth, utf8CharacterCount(old[i].text));
        }
        if (findField(old[i].name)) {
            termDiffers = differs;
        }
    }
    for (std::size_t i : differing) {
        std::printf("%s  %s  %s\n", padded(old[i].name, nameWidth).c_str(),
                    padded(old[i].text, oldWidth).c_str(), now[i].text.c_str());
    }
    const std::optional<std::string> behind = behindDifference(*first, *second);
    if (behind) {
        std::printf("%s\n", behind->c_str());
    }
    return differing.empty() && !behind ? 0 : 1;
}

}  // namespace quolivar::def
