#include "record_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/file_io.h"
#include "system/system_error_text.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar::def {

namespace {

// A JSON form of a record has some 5 KB; no text of a hundred times a record's size is one.
constexpr std::size_t kLargestText = 16 * 1024 * 1024;

// The text behind a descriptor up to its end, but never more than limit bytes, so that an
// endless input cannot take all memory; false with errno when a read fails.
bool readUpTo(int descriptor, std::size_t limit, std::string& text) {
    char chunk[65536];
    while (text.size() < limit) {
        const ssize_t got = ::read(descriptor, chunk, std::min(sizeof chunk, limit - text.size()));
        if (got == 0) {
            return true;
        }
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            text.append(chunk, static_cast<std::size_t>(got));
        }
    }
    return true;
}

void reportFileError(std::string_view argument, std::string_view reason) {
    reportError(displayName(argument) + ": " + std::string(reason));
}

std::string readFailureText(int error) {
    return utf8FromCp437(systemErrorText(error, Access::read));
}

}  // namespace

std::string displayName(std::string_view argument) {
    return argument == kStandardInput ? std::string("Standardeingabe") : printableText(argument);
}

std::string loadFailureText(const LoadResult& result) {
    if (result.outcome == LoadOutcome::tooShort) {
        return "zu kurz (" + std::to_string(result.bytesRead) + " Bytes, ein Datensatz hat " +
               std::to_string(kRecordSize) + ")";
    }
    return readFailureText(result.error);
}

std::optional<std::string> readText(std::string_view argument) {
    // Never blocks on a FIFO without a writer; only a regular file is read.
    int error = 0;
    const FileDescriptor file(argument == kStandardInput
                                  ? ::dup(STDIN_FILENO)
                                  : openRegularForReading(std::string(argument).c_str(), error));
    std::string text;
    if (!file.valid() && error == 0) {
        error = errno;
    }
    // One byte more than the limit tells a text that is too long.
    if (file.valid() && !readUpTo(file.get(), kLargestText + 1, text)) {
        error = errno;
    }
    if (error != 0) {
        reportFileError(argument, readFailureText(error));
        return std::nullopt;
    }
    if (text.size() > kLargestText) {
        reportFileError(argument, "zu groß (mehr als " + std::to_string(kLargestText) + " Bytes)");
        return std::nullopt;
    }
    return text;
}

std::optional<DefinitionsRecord> readRecord(std::string_view argument) {
    DefinitionsRecord record;
    if (argument == kStandardInput) {
        // As the file's loader does, the first 885 bytes and nothing after them.
        std::string text;
        if (!readUpTo(STDIN_FILENO, kRecordSize, text)) {
            reportFileError(argument, readFailureText(errno));
            return std::nullopt;
        }
        if (text.size() < kRecordSize) {
            LoadResult result;
            result.outcome = LoadOutcome::tooShort;
            result.bytesRead = text.size();
            reportFileError(argument, loadFailureText(result));
            return std::nullopt;
        }
        std::memcpy(record.bytes.data(), text.data(), kRecordSize);
        return record;
    }
    const LoadResult result = loadDefinitions(std::string(argument), record);
    if (!result.recordRead()) {
        reportFileError(argument, loadFailureText(result));
        return std::nullopt;
    }
    return record;
}

bool writeRecord(std::string_view argument, const DefinitionsRecord& record) {
    if (argument == kStandardOutput) {
        // Checked with everything else written, at the end of the run.
        std::fwrite(record.bytes.data(), 1, record.bytes.size(), stdout);
        return true;
    }
    const SaveResult result = saveDefinitions(std::string(argument), record);
    if (!result.saved) {
        reportError(std::string(argument) + ": nicht gespeichert: " +
                    utf8FromCp437(systemErrorText(result.error, Access::write)));
    }
    return result.saved;
}

}  // namespace quolivar::def
