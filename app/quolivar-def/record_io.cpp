/*
 * Brings a definitions record in from a file, a pipe or standard input, and sends one out again
 * with the bytes that followed it. Regular files go through loadDefinitions and streams through
 * readStream or readFifo; fromLoad and fromStream then turn either result into the same
 * DefinitionsInput or ReadFailure. A command that changes a file calls lockToChange first, keeps
 * the lock while it uses readInputToChange, and releases it after writeRecord, which takes no lock
 * itself. Failures travel back as German text, and the commands decide whether to print it.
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

std::string tooShortText(std::size_t bytesRead) {
    return "zu kurz (" + std::to_string(bytesRead) + " Bytes, ein Datensatz hat " +
           std::to_string(kRecordSize) + ")";
}

using InputReading = Result<DefinitionsInput, ReadFailure>;

// Gives a stream the same outcomes as a loaded file, so that callers need not know where the bytes
// came from.
InputReading fromStream(const StreamReading& stream) {
    if (!stream) {
        return Failure{ReadFailure{LoadOutcome::unreadable, stream.reason()}};
    }
    const std::string& bytes = stream->bytes;
    // Exactly kRecordSize bytes are enough and leave behind empty. The check must come before
    // copy_n, which would otherwise read past the end of the string.
    if (bytes.size() < kRecordSize) {
        return Failure{ReadFailure{LoadOutcome::tooShort, tooShortText(bytes.size())}};
    }
    DefinitionsInput input;
    std::copy_n(bytes.begin(), kRecordSize, input.record.bytes.begin());
    input.behind.assign(bytes.begin() + kRecordSize, bytes.end());
    // The length is known only if the end was seen. With a limit of 886, a stream of 885 bytes
    // ends on the next read and has size 885; one of 886 fills the limit first, gets no size, and
    // so counts as longer.
    input.size = stream->ended ? std::optional<std::uint64_t>(bytes.size()) : std::nullopt;
    return input;
}

InputReading fromLoad(const LoadResult& load, const DefinitionsRecord& record) {
    // Only loaded goes on past the switch; the code below uses the snapshot's content, which it
    // takes to be there.
    switch (load.outcome) {
        case LoadOutcome::loaded:
            break;
        case LoadOutcome::tooShort:
            return Failure{ReadFailure{load.outcome, tooShortText(load.bytesRead)}};
        case LoadOutcome::missing:
        case LoadOutcome::unreadable:
            return Failure{ReadFailure{load.outcome, readFailureText(load.failure())}};
    }
    const std::span<const std::uint8_t> behind = load.behind();
    // The bytes are copied, because load is gone once the caller returns. The size is that of the
    // file, which can exceed what behind holds; wholeRead() tells the two apart.
    return DefinitionsInput{record, {behind.begin(), behind.end()}, load.snapshot.content->size};
}

// The file, standard input, or (where fifos) a FIFO or a pipe; of a stream at most limit bytes.
InputReading readInput(std::string_view argument, std::size_t limit, bool fifos) {
    if (argument == kStandardInput) {
        return fromStream(readStream(STDIN_FILENO, limit));
    }
    const std::string path(argument);
    DefinitionsRecord record;
    const LoadResult load = loadDefinitions(path, record);
    // The loader goes first and a FIFO shows up as its refusal. Without fifos that refusal stays
    // an error, so a command that changes its input does not take its record from a pipe.
    if (fifos && load.outcome == LoadOutcome::unreadable && load.failure() == kRefusedFifo) {
        return fromStream(readFifo(path.c_str(), limit));
    }
    return fromLoad(load, record);
}

}  // namespace

std::string displayName(std::string_view argument) {
    return argument == kStandardInput ? std::string("Standardeingabe") : printableText(argument);
}

void reportFileError(std::string_view argument, std::string_view reason) {
    reportError(displayName(argument) + ": " + std::string(reason));
}

// Without a known size the bracket is dropped, since a stream cut at the limit has no total to
// name.
std::string longerInputText(const DefinitionsInput& input) {
    const std::string record = std::to_string(kRecordSize);
    return "länger als " + record + " Bytes" +
           (input.size ? " (" + std::to_string(*input.size) + " Bytes)" : std::string()) +
           " - der Editor speichert nur die ersten " + record;
}

Result<DefinitionsInput, std::string> readRecord(std::string_view argument, BytesBehind behind,
                                                 StreamExtent extent) {
    // The limit bears on streams alone; loadDefinitions is not given it. The extra byte is what
    // makes a longer stream show.
    const std::size_t limit =
        extent == StreamExtent::all ? FileContent::kSnapshotBytes + 1 : kRecordSize + 1;
    InputReading reading = readInput(argument, limit, true);
    if (!reading) {
        return Failure{reading.reason().text};
    }
    if (behind == BytesBehind::warn && reading->longer()) {
        reportFileError(argument, "Warnung: " + longerInputText(*reading));
    }
    return std::move(reading).value();
}

// Standard input yields a lock around an empty descriptor, so callers can hold the result in the
// same way in both cases.
Result<FileLock, std::string> lockToChange(std::string_view argument) {
    if (argument == kStandardInput) {
        return FileLock(FileDescriptor());
    }
    Result<FileLock> lock = lockDefinitions(std::string(argument));
    if (!lock) {
        return Failure{utf8FromCp437(systemErrorText(lock.reason(), Access::write))};
    }
    return std::move(lock).value();
}

// Keeps the LoadOutcome that readRecord drops, so the caller can treat a missing file differently
// from an unreadable one.
Result<DefinitionsInput, ReadFailure> readInputToChange(std::string_view argument) {
    // As much as the loader keeps of a file, and one byte more to tell a longer stream.
    return readInput(argument, FileContent::kSnapshotBytes + 1, false);
}

std::string behindTooLongText() {
    return "länger als " + std::to_string(FileContent::kSnapshotBytes) +
           " Bytes: so viel hinter dem Datensatz erhält quolivar-def nicht";
}

Result<std::string, std::string> readText(std::string_view argument) {
    // One byte more than the limit tells a text that is too long.
    constexpr std::size_t kLimit = kLargestText + 1;
    // A placeholder that both branches below overwrite.
    StreamReading reading = Failure{std::string()};
    if (argument == kStandardInput) {
        reading = readStream(STDIN_FILENO, kLimit);
    } else {
        // Never blocks on a FIFO without a writer: it is opened without waiting for one.
        const std::string path(argument);
        // file owns the descriptor and must outlive the readStream call, which only borrows it.
        const Result<FileDescriptor> file = openRegularForReading(path.c_str());
        reading = file                            ? readStream(file->get(), kLimit)
                  : file.reason() == kRefusedFifo ? readFifo(path.c_str(), kLimit)
                                                  : Failure{readFailureText(file.reason())};
    }
    if (!reading) {
        return reading.failure();
    }
    // Looking at the size is enough without asking whether the stream ended: a text of exactly
    // 16777216 bytes passes, and anything longer arrives as 16777217 and is refused.
    if (reading->bytes.size() > kLargestText) {
        return Failure{"zu groß (mehr als " + std::to_string(kLargestText) + " Bytes)"};
    }
    return std::move(reading->bytes);
}

// The terminal test applies to "-" alone; a redirected or piped standard output passes, as does
// any file name.
Result<void, std::string> checkRecordDestination(std::string_view argument) {
    if (argument != kStandardOutput || ::isatty(STDOUT_FILENO) == 0) {
        return {};
    }
    return Failure{
        std::string("die Standardausgabe ist ein Terminal: die Bytes einer Definitionsdatei "
                    "gehören in eine Datei, etwa mit > neu.def umgeleitet")};
}

int reportSave(std::string_view argument, const Result<SaveRoute>& saved) {
    if (!saved) {
        reportFileError(argument, "nicht gespeichert: " + utf8FromCp437(systemErrorText(
                                                              saved.reason(), Access::write)));
        return 1;
    }
    // A notice, not a failure: the status is still 0. Other routes succeed silently.
    if (*saved == SaveRoute::inPlace) {
        reportFileError(argument,
                        "in die Datei selbst gespeichert: Besitzer, Gruppe und Links bleiben");
    }
    return 0;
}

int writeRecord(std::string_view argument, const DefinitionsRecord& record,
                std::span<const std::uint8_t> behind) {
    if (argument == kStandardOutput) {
        // Checked with everything else written, at the end of the run.
        std::fwrite(record.bytes.data(), 1, record.bytes.size(), stdout);
        if (!behind.empty()) {
            std::fwrite(behind.data(), 1, behind.size(), stdout);
        }
        return 0;
    }
    // A file name takes the record and behind together, so a caller that leaves behind out hands
    // over no trailing bytes to be saved.
    return reportSave(argument, saveDefinitions(std::string(argument), record, behind));
}

}  // namespace quolivar::def
