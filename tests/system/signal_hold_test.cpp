#include "system/signal_hold.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

namespace quolivar {
namespace {

// In a child with every default action: the signal, raised while held (inside a nested hold
// too), waits; it ends the process as that signal only when the outer hold goes.
struct HeldSignal {
    bool waitedWhileHeld = false;
    bool endedAsTheSignal = false;
};

HeldSignal raiseWhileHeld(int signal) {
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(signal, SIG_DFL);
        {
            const TerminationSignalHold outer;
            {
                const TerminationSignalHold inner;
                ::raise(signal);
            }
            ::raise(signal);
            const char alive = 1;
            ::write(channel[1], &alive, 1);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    HeldSignal result;
    char alive = 0;
    result.waitedWhileHeld = ::read(channel[0], &alive, 1) == 1;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.endedAsTheSignal = WIFSIGNALED(status) && WTERMSIG(status) == signal;
    return result;
}

TEST(TerminationSignalHold, EverySignalThatEndsAProgramWaitsForTheHoldsEnd) {
    const int kSignals[] = {SIGHUP,    SIGINT,  SIGQUIT,  SIGTERM,   SIGUSR1, SIGUSR2,
                            SIGALRM,   SIGPIPE, SIGXCPU,  SIGVTALRM, SIGPROF, SIGPOLL,
                            SIGSTKFLT, SIGPWR,  SIGRTMIN, SIGRTMAX};
    for (int signal : kSignals) {
        const HeldSignal held = raiseWhileHeld(signal);
        EXPECT_TRUE(held.waitedWhileHeld) << strsignal(signal);
        EXPECT_TRUE(held.endedAsTheSignal) << strsignal(signal);
    }
}

// A fault must still stop a thread at once, and a write past the size limit must still
// answer with EFBIG rather than end the program once the hold goes.
TEST(TerminationSignalHold, LeavesTheSynchronousSignalsAlone) {
    const sigset_t held = terminationSignals();
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGXFSZ, SIGCHLD,
                       SIGWINCH, SIGCONT, SIGTSTP}) {
        EXPECT_FALSE(sigismember(&held, signal)) << strsignal(signal);
    }
}

// A signal the caller held itself stays held after the hold.
TEST(TerminationSignalHold, RestoresTheMaskItFound) {
    sigset_t callers;
    sigemptyset(&callers);
    sigaddset(&callers, SIGUSR1);
    sigset_t original;
    pthread_sigmask(SIG_BLOCK, &callers, &original);
    sigset_t before;
    sigset_t during;
    sigset_t after;
    pthread_sigmask(SIG_SETMASK, nullptr, &before);
    {
        const TerminationSignalHold hold;
        pthread_sigmask(SIG_SETMASK, nullptr, &during);
    }
    pthread_sigmask(SIG_SETMASK, nullptr, &after);
    pthread_sigmask(SIG_SETMASK, &original, nullptr);
    EXPECT_TRUE(sigismember(&during, SIGTERM));
    for (int signal = 1; signal < NSIG; ++signal) {
        EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
    }
    EXPECT_TRUE(sigismember(&after, SIGUSR1));
}

}  // namespace
}  // namespace quolivar
