// Holding back the signals that end a program while a step must not be cut short.
#pragma once

#include <signal.h>

namespace quolivar {

// The asynchronous signals whose default action ends the process: HUP, INT, QUIT, TERM, USR1,
// USR2, ALRM, PIPE, XCPU, VTALRM, PROF, POLL, STKFLT, PWR and the real-time ones. Not the
// faults a thread raises itself by what it executes (SEGV, BUS, FPE, ILL, TRAP, SYS, ABRT),
// and not XFSZ, which a write raises and which answers that write with EFBIG when held.
sigset_t terminationSignals();

// For a program that has done what it was for and only finishes: from now on the termination
// signals are ignored, one held and pending among them, so that none ends the program with a
// status that misreports what was done.
void ignoreTerminationSignals();

// While an object lives, the calling thread holds back the termination signals; when it goes
// the previous mask returns, and a signal that arrived meanwhile acts only then. Holds nest.
class TerminationSignalHold {
  public:
    TerminationSignalHold();
    ~TerminationSignalHold();
    TerminationSignalHold(const TerminationSignalHold&) = delete;
    TerminationSignalHold& operator=(const TerminationSignalHold&) = delete;

  private:
    sigset_t previous_{};
};

// While an object lives, a write past the file-size limit (ulimit -f) fails with EFBIG and no
// more, whatever the process does with SIGXFSZ: the calling thread holds the signal, and one
// that a write raised meanwhile is taken back before the previous mask returns.
class FileSizeSignalHold {
  public:
    FileSizeSignalHold();
    ~FileSizeSignalHold();
    FileSizeSignalHold(const FileSizeSignalHold&) = delete;
    FileSizeSignalHold& operator=(const FileSizeSignalHold&) = delete;

  private:
    sigset_t previous_{};
    bool pendingBefore_;  // one held by the caller stays for the caller
};

}  // namespace quolivar
