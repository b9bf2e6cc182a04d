// The terminal's own modes while the program runs, set with termios: each key as it is typed,
// without echo and without flow control, Enter as 13; output without any translation.
#pragma once

#include <termios.h>

namespace quolivar {

// The program's modes, whatever the terminal's were but for the line's own settings: Ctrl-C
// the interrupt and Ctrl-Z the suspend, every other key an ordinary one (Ctrl+S, Ctrl+Q,
// Ctrl+\, Ctrl+V, Ctrl+O, a key the caller made a signal's); a byte sent is only that byte.
termios programModes(const termios& original);

// Sets them on fd at once; 0, or the errno of the call that failed.
int setProgramModes(int fd, const termios& original);

// True when both descriptors are the same terminal device.
bool sameTerminal(int first, int second);

}  // namespace quolivar
