// The Linux virtual console: its speaker and its keyboard's shift state (console_ioctl(2)).
#pragma once

#include <optional>

namespace quolivar {

// True when fd is a virtual console (KDGETMODE answers only there).
bool isVirtualConsole(int fd);

// Sounds the console's speaker at the frequency, 0 silences it. Safe in a signal handler.
bool consoleTone(int fd, int frequencyHz);

struct ShiftState {
    bool shift;
    bool alt;
};
// The modifier keys held now (TIOCLINUX subcode 6); none when the console refuses.
std::optional<ShiftState> consoleShiftState(int fd);

}  // namespace quolivar
