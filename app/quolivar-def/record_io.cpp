/*
 * Brings definitions records and texts in from files, standard input and FIFOs, and writes records
 * out to a file or standard output. Both record readers go through one function that turns a
 * loaded file or a stream into the same InputReading: the record, the bytes behind it and the size
 * where it is known. One of them reports a failure itself, the other hands outcome and reason to
 * its caller. On the way out, record and following bytes are joined again, and a save to a file
 * ends in a report of its result.
 */
#include "record_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "stream_reading.h"
#include "system/file_io.h"
#include "system/system_error_text.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar::def {

namespace {

// A JSON form of a record has some 5 KB; no text of a hundred times a record's size is one.
constexpr std::size_t kLargestText = 16 * 1024 * 1024;

void reportFileError(std::string_view argument, std::string_view reason) {
    reportError(displayName(argument) + ": " + std::string(reason));
}

std::string tooShortText(std::size_t bytesRead) {
    return "zu kurz (" + std::to_string(bytesRead) + " Bytes, ein Datensatz hat " +
           std::to_string(kRecordSize) + ")";
}

// What readRecord and readInputToChange make of a file or a stream.
struct InputReading {
    // Starts as loaded because fromStream sets nothing but the input when it succeeds.
    LoadOutcome outcome = LoadOutcome::loaded;
    std::string failure;  // German, when no record came
    DefinitionsInput input;
};

// The failure is tested before the length, so a stream that broke off early is reported with its
// reason and not as too short. From there on at least kRecordSize bytes are present, which the
// copy and the split below rely on.
InputReading fromStream(const StreamReading& stream) {
    InputReading reading;
    if (!stream.failure.empty()) {
        return {LoadOutcome::unreadable, stream.failure, {}};
    }
    if (stream.bytes.size() < kRecordSize) {
        return {LoadOutcome::tooShort, tooShortText(stream.bytes.size()), {}};
    }
    std::copy_n(stream.bytes.begin(), kRecordSize, reading.input.record.bytes.begin());
    reading.input.behind.assign(stream.bytes.begin() + kRecordSize, stream.bytes.end());
    // When the stream's end was not seen, the count tells only how much was read, so the size
    // stays unknown and longerInputText leaves it out.
    reading.input.size =
        stream.ended ? std::optional<std::uint64_t>(stream.bytes.size()) : std::nullopt;
    return reading;
}

InputReading fromLoad(const LoadResult& load, const DefinitionsRecord& record) {
    InputReading reading{load.outcome, "", {record, {}, load.snapshot.size}};
    switch (load.outcome) {
        case LoadOutcome::loaded: {
            // The loaded content begins with the record itself, so the bytes behind start at
            // kRecordSize; a file of exactly that size leaves them empty.
            const std::vector<std::uint8_t>& content = load.snapshot.content;
            reading.input.behind.assign(content.begin() + kRecordSize, content.end());
            break;
        }
        case LoadOutcome::tooShort:
            reading.failure = tooShortText(load.bytesRead);
            break;
        case LoadOutcome::missing:
        case LoadOutcome::unreadable:
            reading.failure = readFailureText(load.error);
            break;
    }
    return reading;
}

// The file, standard input, or (where fifos) a FIFO or a pipe; of a stream at most limit bytes.
InputReading readInput(std::string_view argument, std::size_t limit, bool fifos) {
    if (argument == kStandardInput) {
        return fromStream(readStream(STDIN_FILENO, limit));
    }
    const std::string path(argument);
    DefinitionsRecord record;
    const LoadResult load = loadDefinitions(path, record);
    // A FIFO is tried only after the loader has refused the path as one. Without fifos that
    // refusal goes on to fromLoad and becomes an ordinary failure text.
    if (fifos && load.outcome == LoadOutcome::unreadable && load.error == kRefusedFifo) {
        return fromStream(readFifo(path.c_str(), limit));
    }
    return fromLoad(load, record);
}

}  // namespace

std::string displayName(std::string_view argument) {
    return argument == kStandardInput ? std::string("Standardeingabe") : printableText(argument);
}

std::string longerInputText(const DefinitionsInput& input) {
    const std::string record = std::to_string(kRecordSize);
    return "länger als " + record + " Bytes" +
           (input.size ? " (" + std::to_string(*input.size) + " Bytes)" : std::string()) +
           " - der Editor speichert nur die ersten " + record;
}

// One byte past the record is enough to tell a longer stream, so of a stream at most that byte
// stands in behind: not enough to write the input back whole. The warning does not stop the read,
// and the record is returned all the same.
std::optional<DefinitionsInput> readRecord(std::string_view argument, BytesBehind behind) {
    InputReading reading = readInput(argument, kRecordSize + 1, true);
    if (reading.outcome != LoadOutcome::loaded) {
        reportFileError(argument, reading.failure);
        return std::nullopt;
    }
    if (behind == BytesBehind::warn && reading.input.longer()) {
        reportFileError(argument, "Warnung: " + longerInputText(reading.input));
    }
    // A member is not moved by a plain return; without std::move the record and the bytes behind
    // it would be copied.
    return std::move(reading.input);
}

// Prints nothing, so the caller can treat a missing file differently from an unreadable one. A
// FIFO named as the argument is refused here, unlike in readRecord.
InputToChange readInputToChange(std::string_view argument) {
    // As much as the loader keeps of a file, and one byte more to tell a longer stream.
    InputReading reading = readInput(argument, FileSnapshot::kSnapshotBytes + 1, false);
    return {reading.outcome, std::move(reading.failure), std::move(reading.input)};
}

std::string behindTooLongText() {
    return "länger als " + std::to_string(FileSnapshot::kSnapshotBytes) +
           " Bytes: so viel hinter dem Datensatz erhält quolivar-def nicht";
}

std::optional<std::string> readText(std::string_view argument) {
    // One byte more than the limit tells a text that is too long.
    constexpr std::size_t kLimit = kLargestText + 1;
    StreamReading reading;
    if (argument == kStandardInput) {
        reading = readStream(STDIN_FILENO, kLimit);
    } else {
        // Never blocks on a FIFO without a writer: it is opened without waiting for one.
        const std::string path(argument);
        int error = 0;
        const FileDescriptor file(openRegularForReading(path.c_str(), error));
        // A refused FIFO is opened anew by its path; any other error becomes a failure text in the
        // same StreamReading, so the checks below serve all sources alike.
        reading = file.valid()            ? readStream(file.get(), kLimit)
                  : error == kRefusedFifo ? readFifo(path.c_str(), kLimit)
                                          : StreamReading{{}, false, readFailureText(error)};
    }
    if (!reading.failure.empty()) {
        reportFileError(argument, reading.failure);
        return std::nullopt;
    }
    // A text of exactly 16777216 bytes passes; the read stops at 16777217, so a larger one is
    // refused without being taken in whole.
    if (reading.bytes.size() > kLargestText) {
        reportFileError(argument, "zu groß (mehr als " + std::to_string(kLargestText) + " Bytes)");
        return std::nullopt;
    }
    return std::move(reading.bytes);
}

// Only asks and explains, it writes nothing; writeRecord does not ask it, so the question belongs
// before the write. A file, or standard output that is no terminal, passes.
bool mayWriteRecordTo(std::string_view argument) {
    if (argument != kStandardOutput || ::isatty(STDOUT_FILENO) == 0) {
        return true;
    }
    reportError(
        "die Standardausgabe ist ein Terminal: die Bytes einer Definitionsdatei "
        "gehören in eine Datei, etwa mit > neu.def umgeleitet");
    return false;
}

bool writeRecord(std::string_view argument, const DefinitionsRecord& record,
                 std::span<const std::uint8_t> behind) {
    // Joined in one buffer because replaceFileContents takes the complete new contents; with
    // nothing behind, just the record is written.
    std::vector<std::uint8_t> bytes(record.bytes.begin(), record.bytes.end());
    bytes.insert(bytes.end(), behind.begin(), behind.end());
    if (argument == kStandardOutput) {
        // Checked with everything else written, at the end of the run.
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return true;
    }
    return reportSave(argument, replaceFileContents(std::string(argument), bytes));
}

// A notice can come with a successful save: it is printed, but the result stays true. On a failure
// only the error is told.
bool reportSave(std::string_view argument, const SaveResult& result) {
    if (!result.saved) {
        reportError(displayName(argument) + ": nicht gespeichert: " +
                    utf8FromCp437(systemErrorText(result.error, Access::write)));
    } else if (!result.notice.empty()) {
        reportError(displayName(argument) + ": " + utf8FromCp437(result.notice));
    }
    return result.saved;
}

}  // namespace quolivar::def
