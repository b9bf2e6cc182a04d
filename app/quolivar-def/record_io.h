// Reading and writing a definitions record or a text for a command: a file name, or "-" for
// standard input or output; a failure is reported on standard error in German.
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

namespace quolivar::def {

inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardOutput = "-";

// How a file argument is named in messages: "-" is the standard input.
std::string displayName(std::string_view argument);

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

// The record of the file, FIFO or pipe, or of standard input; none, after a message, when no
// whole record could be read. Of a stream one byte more is read, to tell whether it is longer.
// A longer input is warned of (longerInputText) unless told otherwise.
std::optional<DefinitionsInput> readRecord(std::string_view argument,
                                           BytesBehind behind = BytesBehind::warn);

// "länger als 885 Bytes (1105 Bytes) - der Editor speichert nur die ersten 885": what the
// editor says of such a file.
std::string longerInputText(const DefinitionsInput& input);

// A regular file or standard input that a command changes, read with all the bytes behind
// its record (up to FileSnapshot::kSnapshotBytes): the outcome of the load, its German reason
// when no record came, and the input (the presets when no record came).
struct InputToChange {
    LoadOutcome outcome = LoadOutcome::missing;
    std::string failure;
    DefinitionsInput input;
};
InputToChange readInputToChange(std::string_view argument);

// Why an input whose bytes behind the record were not all read is not changed.
std::string behindTooLongText();

// The whole text of the file, FIFO or pipe; none, after a message, when it cannot be read or
// holds more than 16 MiB.
std::optional<std::string> readText(std::string_view argument);

// Whether the record may go where argument names: "-" not onto a terminal, where its bytes
// would act as controls. False, after a message naming the way out.
bool mayWriteRecordTo(std::string_view argument);

// Says what became of a save to the file that argument names: why it failed, or what of the
// old file's access it could not keep. Returns whether it was saved.
bool reportSave(std::string_view argument, const SaveResult& result);

// Saves the record, with the bytes behind it, as the editor saves (atomically, into a regular
// file); "-" writes them to standard output. False, after a message, when it was not saved.
bool writeRecord(std::string_view argument, const DefinitionsRecord& record,
                 std::span<const std::uint8_t> behind = {});

}  // namespace quolivar::def
