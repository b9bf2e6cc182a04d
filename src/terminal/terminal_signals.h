// What happens on Ctrl-C, hang-up, termination, a crash, a resize and a resume: the
// terminal is put back from the signal handler itself, with async-signal-safe calls only.
#pragma once

#include <string_view>

#include <termios.h>

namespace quolivar {

// Installs the handlers; call before ncurses starts, so it keeps its own off them.
// Returns the read end of a pipe that becomes readable on SIGWINCH and SIGCONT.
int installTerminalSignals();

// From now on a fatal signal writes `restoreBytes` to fd and sets its modes to `original`.
void armTerminalRestore(int fd, const termios& original, std::string_view restoreBytes);
void disarmTerminalRestore();

// The console speaker to silence when a signal ends the program (-1: none).
void setSpeakerToSilence(int fd);

// Empties the wake pipe.
void drainWakePipe();

}  // namespace quolivar
