#include "record_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/cp437_text.h"
#include "definitions/file_io.h"
#include "definitions/system_error_text.h"
#include "screen/printable_text.h"

namespace quolivar::def {

namespace {

// The text behind a descriptor, up to its end; false with errno when a read fails.
bool readAll(int descriptor, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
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

void reportError(std::string_view message) {
    // A message quotes names and values from outside (a file name, a JSON key, a typed
    // value): none may reach the terminal as a control. It keeps its lines.
    std::string shown = "quolivar-def: ";
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        shown += printableText(message.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    std::fputs(shown.c_str(), stderr);
}

std::string loadFailureText(const LoadResult& result) {
    if (result.outcome == LoadOutcome::tooShort) {
        return "zu kurz (" + std::to_string(result.bytesRead) + " Bytes, ein Datensatz hat " +
               std::to_string(kRecordSize) + ")";
    }
    return readFailureText(result.error);
}

std::optional<std::string> readText(std::string_view argument) {
    if (argument == kStandardInput) {
        std::string text;
        if (!readAll(STDIN_FILENO, text)) {
            reportFileError(argument, readFailureText(errno));
            return std::nullopt;
        }
        return text;
    }
    // Never blocks on a FIFO without a writer; only a regular file is read.
    int error = 0;
    const FileDescriptor file(openRegularForReading(std::string(argument).c_str(), error));
    std::string text;
    if (file.valid() && !readAll(file.get(), text)) {
        error = errno;
    }
    if (!file.valid() || error != 0) {
        reportFileError(argument, readFailureText(error));
        return std::nullopt;
    }
    return text;
}

std::optional<DefinitionsRecord> readRecord(std::string_view argument) {
    DefinitionsRecord record;
    if (argument == kStandardInput) {
        const std::optional<std::string> text = readText(argument);
        if (!text) {
            return std::nullopt;
        }
        if (text->size() < kRecordSize) {
            LoadResult result;
            result.outcome = LoadOutcome::tooShort;
            result.bytesRead = text->size();
            reportFileError(argument, loadFailureText(result));
            return std::nullopt;
        }
        std::memcpy(record.bytes.data(), text->data(), kRecordSize);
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
