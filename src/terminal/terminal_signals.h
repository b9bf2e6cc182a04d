// What happens on Ctrl-C, hang-up, termination, a crash, any other signal that ends the
// program, a resize and a resume: the terminal is put back from the signal handler itself,
// with async-signal-safe calls only.
#pragma once

#include <string_view>

#include <termios.h>

namespace quolivar {

// Installs the handlers; call before ncurses starts, so it keeps its own off them. Ctrl-C ends
// with status 255 and "^C", SIGHUP and SIGTERM keep the edits (emergency_save.h) and end with
// 128 + the signal; every other signal whose default action ends the program ends it so, a
// core dump included. Returns the read end of a pipe that becomes readable on SIGWINCH and
// SIGCONT, or -1 with errno when no pipe could be made.
int installTerminalSignals();

// From now on a fatal signal writes `restoreBytes` to fd and sets its modes to `original`.
void armTerminalRestore(int fd, const termios& original, std::string_view restoreBytes);
void disarmTerminalRestore();

// The console speaker to silence when a signal ends the program (-1: none).
void setSpeakerToSilence(int fd);

// Empties the wake pipe.
void drainWakePipe();

// Writes all of text to fd, as far as it goes; for handlers, async-signal-safe. False when a
// write failed (errno tells why).
bool writeAllFromHandler(int fd, std::string_view text);

}  // namespace quolivar
