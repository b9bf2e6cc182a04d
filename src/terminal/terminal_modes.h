// The terminal's own modes while the program runs, set with termios: each key as it is typed,
// without echo and without flow control, Enter as 13; output without line-feed translation.
#pragma once

#include <termios.h>

namespace quolivar {

// The program's modes made from the terminal's: Ctrl+S, Ctrl+Q, Ctrl+\, Ctrl+V and Ctrl+O are
// ordinary keys; Ctrl-C and Ctrl-Z keep their signals; a line feed sent is only a line feed.
termios programModes(const termios& original);

// Sets them on fd at once; 0, or the errno of the call that failed.
int setProgramModes(int fd, const termios& original);

// True when both descriptors are the same terminal device.
bool sameTerminal(int first, int second);

}  // namespace quolivar
