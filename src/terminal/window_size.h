// The terminal's size in characters.
#pragma once

#include <string_view>

namespace quolivar {

struct WindowSize {
    int height;  // rows
    int width;   // columns
};

// TIOCGWINSZ on fd; 0 x 0 when the terminal does not say.
WindowSize windowSize(int fd);

// LINES and COLUMNS (null where unset); 0 x 0 unless both are whole numbers above 0.
WindowSize environmentWindowSize(const char* lines, const char* columns);

// The size to go by: what the terminal reports; where it reports none (a serial line, a
// pseudo-terminal nobody sized says 0 x 0), what the environment says; else 0 x 0, unknown.
// A description's lines and columns are no guess for it: they are the terminal's default.
WindowSize effectiveWindowSize(WindowSize reported, WindowSize fromEnvironment);

bool knownWindowSize(WindowSize size);
bool fitsTextScreen(WindowSize size);

// What stands instead of the form while the window cannot show it, and the room it may take:
// that the window is too small, or, where its size is unknown, how to set it.
struct WindowNotice {
    std::string_view text;  // ASCII, for every terminal
    WindowSize room;
};
WindowNotice windowNotice(WindowSize window);

}  // namespace quolivar
