#include "terminal/window_size.h"

#include <sys/ioctl.h>

#include "console/text_screen.h"

namespace quolivar {

WindowSize windowSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return {0, 0};
    }
    return {size.ws_row, size.ws_col};
}

bool fitsTextScreen(WindowSize size) {
    return size.height >= kScreenRows && size.width >= kScreenColumns;
}

}  // namespace quolivar
