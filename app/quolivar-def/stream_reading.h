// Reading what a pipe or a FIFO delivers (a process substitution's /dev/fd/63 names a pipe), as
// standard input is read: up to a limit, and never waiting forever for a writer that does not
// come.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "system/result.h"

namespace quolivar::def {

// How long a FIFO that no one has opened for writing is waited for.
inline constexpr std::chrono::seconds kWriterWait{3};

struct StreamBytes {
    std::string bytes;
    bool ended = false;  // the stream ended: bytes are all it held (not so when the limit came)
};

// What was read, or why nothing could be, in German (UTF-8).
using StreamReading = Result<StreamBytes, std::string>;

// Up to limit bytes from an open descriptor, as a read delivers them (standard input).
StreamReading readStream(int descriptor, std::size_t limit);

// Up to limit bytes from the FIFO or pipe that path names. It is opened without waiting for a
// writer; when none has come after kWriterWait, nothing is read and the reason says so.
StreamReading readFifo(const char* path, std::size_t limit);

}  // namespace quolivar::def
