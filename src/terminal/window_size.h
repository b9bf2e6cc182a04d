// The terminal's size in characters.
#pragma once

namespace quolivar {

struct WindowSize {
    int height;  // rows
    int width;   // columns
};

// TIOCGWINSZ on fd; 0 x 0 when the terminal does not say.
WindowSize windowSize(int fd);

bool fitsTextScreen(WindowSize size);

}  // namespace quolivar
