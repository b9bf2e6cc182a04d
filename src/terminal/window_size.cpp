/*
 * Reads the size from the terminal driver and chooses between it, the described size and the
 * form's.
 */
#include "terminal/window_size.h"

#include <sys/ioctl.h>

#include "console/text_screen.h"

namespace quolivar {

namespace {

bool known(WindowSize size) {
    return size.height > 0 && size.width > 0;
}

}  // namespace

WindowSize windowSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return {0, 0};
    }
    return {size.ws_row, size.ws_col};
}

WindowSize effectiveWindowSize(WindowSize reported, WindowSize described) {
    // A size counts only as a whole: reported 0 x 80 and described 24 x 80 give 24 x 80, not a
    // mixture.
    if (known(reported)) {
        return reported;
    }
    return known(described) ? described : WindowSize{kScreenRows, kScreenColumns};
}

bool fitsTextScreen(WindowSize size) {
    return size.height >= kScreenRows && size.width >= kScreenColumns;
}

}  // namespace quolivar
