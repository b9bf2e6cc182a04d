#include "terminal/terminal_modes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace quolivar {

termios programModes(const termios& original) {
    constexpr cc_t kCtrlC = 0x03;
    constexpr cc_t kCtrlZ = 0x1A;
    // The line itself (its speed, character size and parity, in c_cflag) stays the caller's;
    // what changes keys or output is set whole, so nothing of the caller's modes leaks in.
    termios modes = original;
    modes.c_iflag = original.c_iflag & (IGNPAR | INPCK);
    // No translation of output at all: the display places the cursor itself and sends every
    // byte as it means it.
    modes.c_oflag = 0;
    modes.c_lflag = ISIG;
    std::fill(std::begin(modes.c_cc), std::end(modes.c_cc), _POSIX_VDISABLE);
    modes.c_cc[VINTR] = kCtrlC;
    modes.c_cc[VSUSP] = kCtrlZ;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

int setProgramModes(int fd, const termios& original) {
    const termios modes = programModes(original);
    return tcsetattr(fd, TCSANOW, &modes) == 0 ? 0 : errno;
}

bool sameTerminal(int first, int second) {
    struct stat a {};
    struct stat b {};
    if (fstat(first, &a) != 0 || fstat(second, &b) != 0 || !S_ISCHR(a.st_mode) ||
        !S_ISCHR(b.st_mode)) {
        return false;
    }
    // /dev/tty and the device it stands for differ in number; a session has one controlling
    // terminal, so two that both are it are one.
    const pid_t session = tcgetsid(first);
    return a.st_rdev == b.st_rdev || (session >= 0 && session == tcgetsid(second));
}

}  // namespace quolivar
