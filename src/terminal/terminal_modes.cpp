#include "terminal/terminal_modes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quolivar {

termios programModes(const termios& original) {
    termios modes = original;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    // The display places the cursor itself; a line feed that became CR LF would move it.
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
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
