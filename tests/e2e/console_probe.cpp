// A small program of the console for the end-to-end tests and the measurements: all 256
// glyphs, each in the attribute of its own number (rows 1 to 16, columns 1 to 16), and the
// KeyCode of every key typed. F2 recolours a field, F3 plays effect 1 three times (saying so
// on the screen before it starts), F9 crashes, F10 ends. "--palette=terminal" keeps the
// terminal's own sixteen colours.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "terminal/terminal_console.h"
#include "text/cp437.h"

namespace {

using namespace quolivar;

constexpr KeyCode kRecolourKey = 202;  // F2
constexpr KeyCode kEffectKey = 203;    // F3
constexpr KeyCode kCrashKey = 209;     // F9
constexpr KeyCode kEndKey = 210;       // F10
constexpr int kChirps = 3;
constexpr std::uint8_t kFieldRow = 18;
constexpr std::uint8_t kFieldWidth = 12;
constexpr std::size_t kHistoryLength = 78;

void drawGlyphGrid(TextScreen& screen) {
    for (int n = 0; n < 256; ++n) {
        auto column = static_cast<std::uint8_t>(1 + n % 16);
        auto row = static_cast<std::uint8_t>(1 + n / 16);
        writeText(screen, cellIndex(column, row), Cp437Text(1, static_cast<char>(n)),
                  static_cast<TextAttribute>(n));
    }
}

void showKey(TextScreen& screen, KeyCode key, std::string& history) {
    std::string line = "Taste: " + std::to_string(key) + "   ";
    writeText(screen, cellIndex(1, 20), cp437FromAscii([&] { return line; }), makeAttribute(7, 0));
    history += std::to_string(key) + " ";
    if (history.size() > kHistoryLength) {
        history.erase(0, history.size() - kHistoryLength);
    }
    writeText(screen, cellIndex(1, 21), cp437FromAscii([&] { return history; }),
              makeAttribute(7, 0));
}

}  // namespace

int main(int argc, char** argv) {
    TerminalOptions options;
    options.terminalPalette = argc > 1 && std::string(argv[1]) == "--palette=terminal";
    std::string error;
    auto terminal = TerminalConsole::start(error, options);
    if (!terminal) {
        std::fprintf(stderr, "console_probe: %s\n", error.c_str());
        return 1;
    }
    Console console{{}, true, terminal->display(), terminal->keyboard(), terminal->speaker()};
    TextScreen& screen = console.screen;
    setCursorShape(screen, cursorHidden);
    clearScreen(screen);
    drawGlyphGrid(screen);
    TextAttribute fieldColours = makeAttribute(0, 7);
    writeText(screen, cellIndex(1, kFieldRow), "Feld 1234567"_cp437, fieldColours);
    writeText(screen, cellIndex(1, 23), "Bereit"_cp437, makeAttribute(7, 0));
    std::string history;
    for (KeyCode key = readKey(console); key != kEndKey; key = readKey(console)) {
        if (key == kRecolourKey) {
            fieldColours =
                fieldColours == makeAttribute(0, 7) ? makeAttribute(14, 6) : makeAttribute(0, 7);
            paintAttribute(screen, cellIndex(1, kFieldRow), kFieldWidth, fieldColours);
        } else if (key == kEffectKey) {
            writeText(screen, cellIndex(1, 22), "Effekt spielt  "_cp437, makeAttribute(7, 0));
            for (int chirp = 0; chirp < kChirps; ++chirp) {
                playEffect(console, 1);  // shows the screen first
            }
            writeText(screen, cellIndex(1, 22), "Effekt gespielt"_cp437, makeAttribute(7, 0));
        } else if (key == kCrashKey) {
            std::abort();
        } else {
            showKey(screen, key, history);
        }
    }
    setCursorShape(screen, cursorUnderline);
    screen.currentAttribute = makeAttribute(7, 0);
    clearScreen(screen);
    flush(console);
    return 0;
}
