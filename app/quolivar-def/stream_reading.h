// Reading what a pipe or a FIFO delivers (a process substitution's /dev/fd/63 names a pipe), as
// standard input is read: up to a limit, and never waiting forever for a writer that does not
// come.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace quolivar::def {

// How long a FIFO that no one has opened for writing is waited for.
inline constexpr std::chrono::seconds kWriterWait{3};

struct StreamReading {
    std::string bytes;
    bool ended = false;   // the stream ended: bytes are all it held (not so when the limit came)
    std::string failure;  // why nothing could be read, German (UTF-8); empty when read
};

// Up to limit bytes from an open descriptor, as a read delivers them (standard input).
StreamReading readStream(int descriptor, std::size_t limit);

// Up to limit bytes from the FIFO or pipe that path names. It is opened without waiting for a
// writer; when none has come after kWriterWait, nothing is read and failure says so.
StreamReading readFifo(const char* path, std::size_t limit);

}  // namespace quolivar::def
