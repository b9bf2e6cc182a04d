// The terminal's size in characters.
#pragma once

namespace quolivar {

struct WindowSize {
    int height;  // rows
    int width;   // columns
};

// TIOCGWINSZ on fd; 0 x 0 when the terminal does not say.
WindowSize windowSize(int fd);

// The size to go by: what the terminal reports; where it reports nothing (a serial line says
// 0 x 0), what its description says (LINES and COLUMNS override that); where neither says, the
// form's own, so that the form shows.
WindowSize effectiveWindowSize(WindowSize reported, WindowSize described);

bool fitsTextScreen(WindowSize size);

}  // namespace quolivar
