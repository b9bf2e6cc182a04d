// Reading and writing a definitions record or a text for a command: a file name, or "-" for
// standard input or output. A read or a check that fails gives its German reason, which the
// command reports on standard error with reportFileError.
//
// What a command only reads may also come from a FIFO or a pipe (a process substitution's
// /dev/fd/63): it is read as standard input is. What a command writes, and the file that set
// changes, is a regular file, a missing one, or "-"; devices, sockets and directories are
// neither read nor written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"
#include "record/definitions_file.h"
#include "system/result.h"

namespace quolivar::def {

inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardOutput = "-";

// How a file argument is named in messages: "-" is the standard input.
std::string displayName(std::string_view argument);

// "quolivar-def: NAME: reason".
void reportFileError(std::string_view argument, std::string_view reason);

// A definitions file as a command read it: its record (the first 885 bytes, each as it is)
// and what stands behind it.
struct DefinitionsInput {
    DefinitionsRecord record;
    std::vector<std::uint8_t> behind;  // the bytes behind the record, as far as they were read
    // The whole length, where known: a stream that was not read to its end has none.
    std::optional<std::uint64_t> size = kRecordSize;

    bool longer() const { return !size || *size > kRecordSize; }
    // behind holds every byte after the record.
    bool wholeRead() const { return size && *size == kRecordSize + behind.size(); }
};

// Whether a command that reads a record tells of the bytes behind it on standard error.
enum class BytesBehind { warn, keepQuiet };
// How much of a stream a command reads: one byte more than the record, to tell whether it is
// longer; or as much as a file is read (FileContent::kSnapshotBytes), to compare what follows.
enum class StreamExtent { record, all };

// The record of the file, FIFO or pipe, or of standard input; the reason when no whole record
// could be read. A longer input is warned of (longerInputText) unless told otherwise.
Result<DefinitionsInput, std::string> readRecord(std::string_view argument,
                                                 BytesBehind behind = BytesBehind::warn,
                                                 StreamExtent extent = StreamExtent::record);

// "länger als 885 Bytes (1105 Bytes) - der Editor speichert nur die ersten 885": what the
// editor says of such a file.
std::string longerInputText(const DefinitionsInput& input);

// Why a file that a command was to change gave no record: how the load came out (a missing
// file, one too short, one unreadable), and the reason in German.
struct ReadFailure {
    LoadOutcome outcome;
    std::string text;
};

// Held by set and import from before they read the file they change until it is saved, so
// that a change by another writer meanwhile is never lost (lockDefinitions); standard input
// needs none. The reason when another writer held it too long.
Result<FileLock, std::string> lockToChange(std::string_view argument);

// A regular file or standard input that a command changes, read with all the bytes behind
// its record (up to FileContent::kSnapshotBytes).
Result<DefinitionsInput, ReadFailure> readInputToChange(std::string_view argument);

// Why an input whose bytes behind the record were not all read is not changed.
std::string behindTooLongText();

// The whole text of the file, FIFO or pipe; the reason when it cannot be read or holds more
// than 16 MiB.
Result<std::string, std::string> readText(std::string_view argument);

// Whether the record may go where argument names: "-" not onto a terminal, where its bytes
// would act as controls. The reason names the way out.
Result<void, std::string> checkRecordDestination(std::string_view argument);

// Says what became of a save to the file that argument names: why it failed, or that it was
// written into the file itself; the command's exit status, 0 when it was saved.
int reportSave(std::string_view argument, const Result<SaveRoute>& saved);

// Saves the record, with the bytes behind it, as the editor saves (saveDefinitions); "-"
// writes them to standard output. The exit status, as reportSave gives it.
int writeRecord(std::string_view argument, const DefinitionsRecord& record,
                std::span<const std::uint8_t> behind = {});

}  // namespace quolivar::def
