/*
 * Blocks signals in the calling thread for the life of an object, then puts back the mask it
 * found. Each object saves its own previous mask, so nested ones must be destroyed in reverse
 * order of construction. A held termination signal stays pending and acts at release, while a
 * SIGXFSZ raised in between is consumed first.
 */
#include "system/signal_hold.h"

#include <pthread.h>
#include <time.h>

#include <array>

namespace quolivar {

sigset_t terminationSignals() {
    constexpr std::array kSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGPIPE,   SIGXCPU, SIGVTALRM,
                                     SIGPROF, SIGPOLL, SIGSTKFLT, SIGPWR};
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals) {
        sigaddset(&set, signal);
    }
    // The bounds are read at run time, since the C library keeps the lowest real-time signals for
    // itself.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        sigaddset(&set, signal);
    }
    return set;
}

void ignoreTerminationSignals() {
    const sigset_t ignored = terminationSignals();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&ignored, signal) == 1) {
            sigaction(signal, &ignore, nullptr);
        }
    }
}

TerminationSignalHold::TerminationSignalHold() {
    const sigset_t held = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

TerminationSignalHold::~TerminationSignalHold() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

namespace {

sigset_t fileSizeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    return set;
}

bool fileSizeSignalPending() {
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
}

}  // namespace

FileSizeSignalHold::FileSizeSignalHold() {
    const sigset_t held = fileSizeSignal();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
    pendingBefore_ = fileSizeSignalPending();
}

FileSizeSignalHold::~FileSizeSignalHold() {
    if (!pendingBefore_ && fileSizeSignalPending()) {
        const sigset_t held = fileSizeSignal();
        const timespec now{};
        // The zero timeout takes what is pending without waiting. This must come before the mask
        // returns, or the signal would be delivered.
        sigtimedwait(&held, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace quolivar
