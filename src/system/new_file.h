// A file that must not exist yet, written whole and flushed, or not at all: the copies of
// edits and of old bytes that a program leaves beside a file. Everything here is
// async-signal-safe, since a hang-up's handler writes one.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <span>

#include "system/result.h"

namespace quolivar {

// How far the write of one new file got, for a handler of a fatal signal that cuts into it.
// One for each writer: a crash during the one settles that one.
struct NewFileProgress {
    enum Stage : std::sig_atomic_t { none, writing, written };
    volatile std::sig_atomic_t stage = none;
    int fd = -1;
    const char* name = nullptr;  // valid while the stage is not none
};

// Creates name exclusively (an existing name, a link planted there included, is left alone:
// EEXIST) with mode, whatever the umask, writes the bytes and flushes them to disk. A file
// that could not be written whole is removed.
Result<> writeNewFile(const char* name, std::span<const std::uint8_t> bytes, mode_t mode,
                      NewFileProgress& progress);

// For the handler of a fatal signal: finishes the write in progress where all its bytes are
// written (flushed, kept) and removes it where not (EINTR). None when no write was in progress.
std::optional<Result<>> settleNewFileFromHandler(NewFileProgress& progress);

}  // namespace quolivar
