// What happens on Ctrl-C, hang-up, termination, a crash, any other signal that ends the
// program, a resize, Ctrl-Z and a resume: the terminal is put back from the signal handler
// itself, with async-signal-safe calls only, and a terminal that takes no output is waited for
// only briefly, so that nothing keeps a signal from ending the program.
#pragma once

#include <string_view>

#include <termios.h>

namespace quolivar {

// Installs the handlers and unblocks their signals, which a parent may have blocked. Ctrl-C
// ends with status 255 and "^C", SIGHUP and SIGTERM keep the edits (emergency_save.h) and end
// with 128 + the signal; every other signal whose default action ends the program ends it so,
// a core dump included. Ctrl-Z asks for a suspension (takeSuspendRequest), unless the parent
// ignores it (a shell without job control). Returns the read end of a pipe that becomes
// readable on SIGWINCH, SIGCONT and Ctrl-Z, or -1 with errno when no pipe could be made.
int installTerminalSignals();

// From now on a fatal signal writes `restoreBytes` to fd and sets its modes to `original`.
void armTerminalRestore(int fd, const termios& original, std::string_view restoreBytes);
void disarmTerminalRestore();

// The console speaker to silence when a signal ends the program (-1: none).
void setSpeakerToSilence(int fd);

// Empties the wake pipe.
void drainWakePipe();

// True once after each Ctrl-Z: the program is to suspend itself.
bool takeSuspendRequest();
// Stops the program as Ctrl-Z does without a handler, until it is continued; returns then. In a
// process group that no shell controls the stop does not happen and it returns at once.
void stopUntilContinued();

// The terminal has hung up (a read gives EIO or end of file): as on SIGHUP the edits are kept
// and the program ends with 129, whether or not SIGHUP can be delivered.
[[noreturn]] void endOnHangUp();

// Writes text to a terminal from a handler, but waits at most a quarter of a second in all for
// one that takes no output, and not at all once one has taken nothing for that long; then the
// rest is dropped. Async-signal-safe.
void writeToTerminalFromHandler(int fd, std::string_view text);

}  // namespace quolivar
