/*
 * Reads a window size from the terminal or from the environment, chooses between the two, and
 * picks the notice shown in place of the form. A size of 0 x 0 means unknown throughout, so a
 * failed ioctl and unusable variables both end at the same knownWindowSize test.
 */
#include "terminal/window_size.h"

#include <sys/ioctl.h>

#include <charconv>

#include "console/text_screen.h"

namespace quolivar {

namespace {

// The numbers are spelled out in both notices, while fitsTextScreen compares with kScreenRows and
// kScreenColumns, so the texts and the constants must change together.
constexpr std::string_view kTooSmallNotice =
    "Fenster zu klein: mindestens 80 x 25 Zeichen. Strg-C beendet ohne Speichern.";
constexpr std::string_view kUnknownSizeNotice =
    "Zeilen und Spalten des Fensters unbekannt: stty rows 25 cols 80 setzt sie. Strg-C beendet "
    "ohne Speichern.";

// A whole number above 0; 0 for anything else.
int positiveNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const std::string_view digits = text;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the text: "25x" stops before the x and gives 0, as do "", "-5" and a
    // value too large for int.
    return error == std::errc() && end == digits.data() + digits.size() && value > 0 ? value : 0;
}

}  // namespace

WindowSize windowSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return {0, 0};
    }
    return {size.ws_row, size.ws_col};
}

WindowSize environmentWindowSize(const char* lines, const char* columns) {
    const WindowSize size{positiveNumber(lines), positiveNumber(columns)};
    // One usable variable is not enough: 50 lines without columns becomes 0 x 0, not 50 x 0.
    return knownWindowSize(size) ? size : WindowSize{0, 0};
}

WindowSize effectiveWindowSize(WindowSize reported, WindowSize fromEnvironment) {
    return knownWindowSize(reported) ? reported : fromEnvironment;
}

bool knownWindowSize(WindowSize size) {
    return size.height > 0 && size.width > 0;
}

bool fitsTextScreen(WindowSize size) {
    return size.height >= kScreenRows && size.width >= kScreenColumns;
}

WindowNotice windowNotice(WindowSize window) {
    if (knownWindowSize(window)) {
        return {kTooSmallNotice, window};
    }
    return {kUnknownSizeNotice, {kScreenRows, kScreenColumns}};
}

}  // namespace quolivar
