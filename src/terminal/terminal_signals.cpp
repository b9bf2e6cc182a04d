#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>

#include "system/signal_hold.h"
#include "terminal/emergency_save.h"
#include "terminal/linux_console.h"

namespace quolivar {

namespace {

// Everything a handler needs, filled in before it is armed.
struct RestoreState {
    volatile std::sig_atomic_t armed = 0;
    int fd = -1;
    termios original{};
    std::string bytes;  // sized when armed: a handler may not allocate, nor cut a sequence
    volatile std::sig_atomic_t speakerFd = -1;
    volatile std::sig_atomic_t suspendRequested = 0;
    volatile std::sig_atomic_t terminalStalled = 0;  // a write from a handler gave up waiting
    int wakeRead = -1;
    int wakeWrite = -1;
};

RestoreState state;

constexpr int kInterruptStatus = 255;  // Ctrl-C, the PC's Ctrl-Break
constexpr int kSignalStatusBase = 128;
constexpr std::array kEndingSignals{SIGHUP, SIGTERM};
// The faults a program raises by what it executes; the asynchronous signals that end a
// program are those of terminationSignals(). SIGXFSZ is neither: a write raises it, and the
// editor ignores it so that the write fails with EFBIG instead.
constexpr std::array kFaultSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array kWakeSignals{SIGWINCH, SIGCONT};
// How long a handler waits in all for a terminal to take the bytes that restore it.
constexpr long kTerminalWaitMs = 250;

long millisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1'000'000;
}
void restoreFromHandler() {
    if (state.speakerFd >= 0) {
        consoleTone(state.speakerFd, 0);
    }
    if (state.armed) {
        state.armed = 0;
        writeToTerminalFromHandler(state.fd, state.bytes);
        // At once: waiting for the output to drain could wait for ever.
        tcsetattr(state.fd, TCSANOW, &state.original);
        tcflush(state.fd, TCIFLUSH);  // keys typed for the program are not the shell's
    }
}

void wake() {
    char byte = 1;
    [[maybe_unused]] auto ignored = write(state.wakeWrite, &byte, 1);
}

void onInterrupt(int) {
    restoreFromHandler();
    writeToTerminalFromHandler(STDOUT_FILENO, "^C\r\n");
    _exit(kInterruptStatus);
}

[[noreturn]] void endKeepingEdits(int signal) {
    keepEditsFromHandler();
    restoreFromHandler();
    reportKeptEditsFromHandler();
    _exit(kSignalStatusBase + signal);
}

void onEndingSignal(int signal) {
    endKeepingEdits(signal);
}

// Raised again with the default action, the signal ends the program as it would have
// without the handler, core dump included, once the handler unblocks it. A save it cuts
// short leaves no stray file, and the user learns where the kept edits are.
void onFatalSignal(int signal) {
    settleSavesFromHandler();
    restoreFromHandler();
    reportKeptEditsFromHandler();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    sigset_t raised;
    sigemptyset(&raised);
    sigaddset(&raised, signal);
    sigprocmask(SIG_UNBLOCK, &raised, nullptr);
}

void onWake(int) {
    const int saved = errno;
    wake();
    errno = saved;
}

// The suspension itself waits for the program's next key wait, where the screen is whole:
// a handler that cut into a frame would leave half of it behind.
void onSuspend(int) {
    const int saved = errno;
    state.suspendRequested = 1;
    wake();
    errno = saved;
}

// The handlers to install, and the signals that none of them lets cut in: while one handler
// restores the terminal and keeps the edits, no other signal that ends the program does (a
// hang-up often brings SIGHUP, SIGCONT and SIGTERM at once).
struct Installation {
    sigset_t ending = terminationSignals();
    sigset_t handled{};

    Installation() { sigemptyset(&handled); }

    void install(int signal, void (*handler)(int), int flags) {
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_flags = flags;
        action.sa_mask = ending;
        sigaction(signal, &action, nullptr);
        sigaddset(&handled, signal);
    }
};

bool ignoredByParent(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

int installTerminalSignals() {
    if (state.wakeRead < 0) {
        std::array<int, 2> fds{};
        if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
            return -1;
        }
        state.wakeRead = fds[0];
        state.wakeWrite = fds[1];
    }
    Installation signals;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&signals.ending, signal) == 1) {
            signals.install(signal, onFatalSignal, 0);
        }
    }
    for (int signal : kFaultSignals) {
        signals.install(signal, onFatalSignal, SA_NODEFER);
    }
    signals.install(SIGINT, onInterrupt, 0);
    for (int signal : kEndingSignals) {
        signals.install(signal, onEndingSignal, 0);
    }
    for (int signal : kWakeSignals) {
        signals.install(signal, onWake, SA_RESTART);
    }
    if (!ignoredByParent(SIGTSTP)) {
        signals.install(SIGTSTP, onSuspend, SA_RESTART);
    }
    // Blocked, a hang-up would never end the program: its poll would return at once for ever.
    sigprocmask(SIG_UNBLOCK, &signals.handled, nullptr);
    return state.wakeRead;
}

void armTerminalRestore(int fd, const termios& original, std::string_view restoreBytes) {
    state.armed = 0;
    // No handler reads the state while it changes, however the compiler orders the stores.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    state.fd = fd;
    state.original = original;
    state.bytes.assign(restoreBytes);
    std::atomic_signal_fence(std::memory_order_seq_cst);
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

bool takeSuspendRequest() {
    if (!state.suspendRequested) {
        return false;
    }
    state.suspendRequested = 0;
    return true;
}

void stopUntilContinued() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction own {};
    sigaction(SIGTSTP, &standard, &own);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &own, nullptr);
}

void endOnHangUp() {
    // As a handler would run: no signal that ends the program cuts in.
    const sigset_t held = terminationSignals();
    sigprocmask(SIG_BLOCK, &held, nullptr);
    endKeepingEdits(SIGHUP);
}

void writeToTerminalFromHandler(int fd, std::string_view text) {
    const int flags = fcntl(fd, F_GETFL);
    const bool madeNonBlocking =
        flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        // Once a terminal took nothing for the whole wait, the next writes do not wait again.
        const long left = state.terminalStalled ? 0 : kTerminalWaitMs - millisecondsSince(start);
        if (written < 0 && (errno == EINTR || errno == EAGAIN) && left > 0) {
            pollfd writable{fd, POLLOUT, 0};
            poll(&writable, 1, static_cast<int>(left));
            continue;
        }
        state.terminalStalled = written < 0 && errno == EAGAIN;
        break;
    }
    if (madeNonBlocking) {
        fcntl(fd, F_SETFL, flags);  // the file description is the shell's too
    }
}

}  // namespace quolivar
