#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "terminal/linux_console.h"

namespace quolivar {

namespace {

// Everything a handler needs, filled in before it is armed.
struct RestoreState {
    volatile std::sig_atomic_t armed = 0;
    int fd = -1;
    termios original{};
    std::array<char, 256> bytes{};
    std::size_t length = 0;
    volatile std::sig_atomic_t speakerFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
};

RestoreState state;

constexpr int kInterruptStatus = 255;  // Ctrl-C, the PC's Ctrl-Break
constexpr int kSignalStatusBase = 128;
constexpr std::array kEndingSignals{SIGHUP, SIGTERM};
constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kWakeSignals{SIGWINCH, SIGCONT};

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, data, length);
        if (written <= 0) {
            return;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void restoreFromHandler() {
    if (state.speakerFd >= 0) {
        consoleTone(state.speakerFd, 0);
    }
    if (state.armed) {
        state.armed = 0;
        writeAll(state.fd, state.bytes.data(), state.length);
        tcsetattr(state.fd, TCSAFLUSH, &state.original);
    }
}

void onInterrupt(int) {
    restoreFromHandler();
    writeAll(STDOUT_FILENO, "^C\r\n", 4);
    _exit(kInterruptStatus);
}

void onEndingSignal(int signal) {
    restoreFromHandler();
    _exit(kSignalStatusBase + signal);
}

// The handler was installed with SA_RESETHAND, so raising again ends the program the
// default way (core dump included).
void onCrash(int signal) {
    restoreFromHandler();
    raise(signal);
}

void onWake(int) {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] auto ignored = write(state.wakeWrite, &byte, 1);
    errno = saved;
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

int installTerminalSignals() {
    if (state.wakeRead < 0) {
        std::array<int, 2> fds{};
        if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
            state.wakeRead = fds[0];
            state.wakeWrite = fds[1];
        }
    }
    install(SIGINT, onInterrupt, 0);
    for (int signal : kEndingSignals) {
        install(signal, onEndingSignal, 0);
    }
    for (int signal : kCrashSignals) {
        install(signal, onCrash, SA_RESETHAND | SA_NODEFER);
    }
    for (int signal : kWakeSignals) {
        install(signal, onWake, SA_RESTART);
    }
    return state.wakeRead;
}

void armTerminalRestore(int fd, const termios& original, std::string_view restoreBytes) {
    state.armed = 0;
    state.fd = fd;
    state.original = original;
    state.length = std::min(restoreBytes.size(), state.bytes.size());
    std::copy_n(restoreBytes.begin(), state.length, state.bytes.begin());
    state.armed = 1;
}

void disarmTerminalRestore() {
    state.armed = 0;
}

void setSpeakerToSilence(int fd) {
    state.speakerFd = fd;
}

void drainWakePipe() {
    std::array<char, 64> buffer{};
    while (read(state.wakeRead, buffer.data(), buffer.size()) > 0) {
    }
}

}  // namespace quolivar
