// Reading and writing a definitions record or a text for a command: a file name, or "-" for
// standard input or output; a failure is reported on standard error in German.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "messages.h"
#include "record/definitions_file.h"

namespace quolivar::def {

inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardOutput = "-";

// How a file argument is named in messages: "-" is the standard input.
std::string displayName(std::string_view argument);

// The whole record of the file (its first 885 bytes, each as it is); none, after a message,
// when the file is missing, shorter, or unreadable.
std::optional<DefinitionsRecord> readRecord(std::string_view argument);

// The whole text of the file; none, after a message, when it cannot be read or holds more
// than 16 MiB.
std::optional<std::string> readText(std::string_view argument);

// Saves the record as the editor does (atomically, into a regular file); "-" writes its 885
// bytes to standard output. False, after a message, when it was not saved.
bool writeRecord(std::string_view argument, const DefinitionsRecord& record);

// The German reason of a load that gave no record, as UTF-8.
std::string loadFailureText(const LoadResult& result);

}  // namespace quolivar::def
