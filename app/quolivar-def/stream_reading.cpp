#include "stream_reading.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "messages.h"
#include "system/file_io.h"
#include "system/system_error_text.h"

namespace quolivar::def {

namespace {

constexpr std::size_t kChunk = 65536;

// Appends what one read gives; the count as read() returns it.
ssize_t readSome(int descriptor, std::size_t limit, std::string& bytes) {
    char chunk[kChunk];
    const ssize_t got = ::read(descriptor, chunk, std::min(sizeof chunk, limit - bytes.size()));
    if (got > 0) {
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return got;
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits until the descriptor has something to say: data, or that its writers left.
bool awaitData(int descriptor, int milliseconds) {
    pollfd watched{descriptor, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace

StreamReading readStream(int descriptor, std::size_t limit) {
    StreamBytes reading;
    while (reading.bytes.size() < limit) {
        const ssize_t got = readSome(descriptor, limit, reading.bytes);
        if (got == 0) {
            reading.ended = true;
            break;
        }
        if (got < 0 && errno != EINTR) {
            return Failure{readFailureText(errno)};
        }
    }
    return reading;
}

StreamReading readFifo(const char* path, std::size_t limit) {
    // Opening without O_NONBLOCK would wait in open for a writer, for ever if none comes.
    const Result<FileDescriptor> opened =
        openFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!opened) {
        return Failure{readFailureText(opened.reason())};
    }
    const FileDescriptor& fifo = *opened;
    struct stat info {};
    if (::fstat(fifo.get(), &info) != 0) {
        return Failure{readFailureText(errno)};
    }
    if (!S_ISFIFO(info.st_mode)) {
        // Given to something else since the load looked.
        const Result<> kind = checkRegularKind(info.st_mode);
        return Failure{readFailureText(kind ? kRefusedOtherKind : kind.reason())};
    }
    // Without a writer a read gives 0 at once, as at the end: only once a writer has been
    // there (a read that waits for data, or poll telling of data or of writers gone) does 0
    // mean the end. poll tells nothing while no writer has come at all.
    const auto deadline = std::chrono::steady_clock::now() + kWriterWait;
    bool writerCame = false;
    StreamBytes reading;
    while (reading.bytes.size() < limit) {
        const ssize_t got = readSome(fifo.get(), limit, reading.bytes);
        if (got > 0) {
            writerCame = true;
        } else if (got == 0 && writerCame) {
            reading.ended = true;
            break;
        } else if (got == 0) {
            if (millisecondsUntil(deadline) == 0) {
                return Failure{"niemand schreibt hinein (" + std::to_string(kWriterWait.count()) +
                               " Sekunden gewartet)"};
            }
            writerCame = awaitData(fifo.get(), millisecondsUntil(deadline));
        } else if (errno == EAGAIN) {
            // A writer holds it open: wait for its data as a read of standard input would.
            writerCame = true;
            awaitData(fifo.get(), -1);
        } else if (errno != EINTR) {
            return Failure{readFailureText(errno)};
        }
    }
    return reading;
}

}  // namespace quolivar::def
