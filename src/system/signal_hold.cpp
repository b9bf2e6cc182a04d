#include "system/signal_hold.h"

#include <pthread.h>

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

}  // namespace quolivar
