// The narrow interfaces behind which the terminal, the keyboard and the speaker sit,
// so the editor runs in tests on an in-memory console.
#pragma once

#include <cstdint>

#include "console/page.h"
#include "console/text_screen.h"

namespace quolivar {

using KeyCode = std::uint8_t;

// The KeyCodes that the console and the editor both name. The cursor keys share theirs with
// Ctrl+D, Ctrl+E, Ctrl+S and Ctrl+X, as on the PC.
inline constexpr KeyCode kKeyRight = 4;
inline constexpr KeyCode kKeyUp = 5;
inline constexpr KeyCode kKeyDelete = 7;
inline constexpr KeyCode kKeyBackspace = 8;
inline constexpr KeyCode kKeyTab = 9;
inline constexpr KeyCode kKeyEnter = 13;
inline constexpr KeyCode kKeyShiftTab = 15;
inline constexpr KeyCode kKeyLeft = 19;
inline constexpr KeyCode kKeyHome = 23;
inline constexpr KeyCode kKeyDown = 24;
inline constexpr KeyCode kKeyEnd = 26;
inline constexpr KeyCode kKeyEsc = 27;
inline constexpr KeyCode kKeyAlt = 200;  // a press of Alt alone
inline constexpr KeyCode kKeyF1 = 201;   // F1 to F10 are 201 to 210
inline constexpr KeyCode kKeyF2 = 202;
inline constexpr KeyCode kKeyF3 = 203;
inline constexpr KeyCode kKeyF4 = 204;
inline constexpr KeyCode kKeyShiftF3 = 213;  // Shift+F1 to Shift+F10 are 211 to 220

// A key that stands for a character of its own, ASCII 32 to 126: the codes above are also the
// codes of keys (Ctrl+PgUp is 132, the code of ä), those below the control and cursor keys'.
constexpr bool isPrintableKey(KeyCode key) {
    return key >= ' ' && key <= '~';
}

class Display {
  public:
    virtual ~Display() = default;
    // Shows the screen; only what changed since the last show goes out. The terminal's cursor
    // then stands where the console cursor shows, else at the screen's focus, else hides.
    virtual void show(const TextScreen& screen) = 0;
    // The screen the program ends on, shown where it stays after the end; where the end takes
    // the program's screen away (the terminal's alternate screen), nothing needs to go out.
    virtual void showAtEnd(const TextScreen& screen) { show(screen); }
    // Sounds the terminal's bell `count` times.
    virtual void ringBells(int count) = 0;
    // Shows the page instead of the screen, the cursor at the page's focus or hidden, until the
    // next show(), which brings the screen back whole.
    virtual void showPage(const Page& page) = 0;
    // True when a page may use any Unicode glyph (braille patterns, say); false when the
    // terminal shows only the glyphs of code page 437, as ASCII look-alikes, and any other
    // glyph as "?".
    virtual bool showsUnicode() const = 0;
};

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Blocks until a key arrives and returns its KeyCode.
    virtual KeyCode waitForKey() = 0;
    // Drops every key that has arrived and not been taken.
    virtual void discardTypeAhead() = 0;
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void soundOn(std::uint16_t frequencyHz) = 0;
    virtual void soundOff() = 0;
    virtual void delayMs(std::uint16_t milliseconds) = 0;
    // The effect has ended (after its soundOff): returns once it has been heard.
    virtual void finishEffect() {}
    // False when no sound device could be opened (opens it on first use).
    virtual bool audible() = 0;
};

}  // namespace quolivar
