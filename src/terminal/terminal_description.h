// What the display needs of a terminal, read once from its terminfo description (terminfo(5),
// through ncurses' terminfo library): the strings without parameters ready to write, the
// formats with parameters for tiparm, the colours and the flags that change how to draw; and
// the bytes its keys send.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"

namespace quolivar {

struct TerminalDescription {
    // Without parameters, padding removed; empty where the terminal has no such string.
    std::string clearScreen;         // clear: blanks everywhere, the cursor home
    std::string eraseToLineEnd;      // el
    std::string enterFullScreen;     // smcup: the alternate screen
    std::string leaveFullScreen;     // rmcup
    std::string hideCursor;          // civis
    std::string showCursor;          // cnorm
    std::string showCursorStrongly;  // cvvis
    std::string ringBell;            // bel
    std::string carriageReturn;      // cr
    std::string cursorDown;          // cud1
    std::string cursorLeft;          // cub1
    std::string cursorRight;         // cuf1
    std::string resetVideo;          // sgr0: no video attributes, the default colours
    std::string autoMarginsOff;      // rmam
    std::string autoMarginsOn;       // smam
    // Each video attribute on its own (bold, smul, blink, rev), by the bit of kVideo...
    std::array<std::string, 4> videoOn;
    // With parameters, as the description gives them, for tiparm; empty where it has none.
    std::string moveCursor;       // cup (row, column from 0)
    std::string moveToColumn;     // hpa
    std::string moveRight;        // cuf
    std::string moveLeft;         // cub
    std::string moveUp;           // cuu
    std::string moveDown;         // cud
    std::string moveToRow;        // vpa
    std::string eraseCharacters;  // ech
    std::string setForeground;    // setaf
    std::string setBackground;    // setab
    std::string setVideo;         // sgr: all video attributes in one string
    int colours = 0;              // colors; 0 when the terminal has none
    bool directColour = false;    // colour numbers are 0xRRGGBB (the RGB flag)
    bool autoMargins = false;     // am: writing the last column wraps
    bool deferredWrap = false;    // xenl: ... only at the next character
    bool erasesInColour = false;  // bce: erasing takes the current background
    bool movesInVideo = false;    // msgr: the cursor may move with attributes on
    // The keys it names that the editor knows (kcuu1, khome, kf1 to kf10, kcbt ...).
    std::vector<KeyString> keys;
};

// setupterm's status: found, an unknown type, no terminfo database.
enum class DescriptionStatus { found, unknownType, noDatabase };

// The description of `term` for the terminal on fd; none when setupterm fails, status says why.
std::optional<TerminalDescription> describeTerminal(const char* term, int fd,
                                                    DescriptionStatus& status);

// Whose sequences the terminal's keys send where its description does not say: the Linux
// console's for the types named linux..., xterm's for all others.
KeyDialect keyDialect(std::string_view term);

// True when the terminfo database describes `term` (setupterm finds it for the terminal on fd).
bool isDescribed(const char* term, int fd);

// For a type the database lacks, the closest one it has (`described` says which it has): for a
// terminal that speaks xterm's language (kitty, alacritty, foot...) xterm-256color, else the
// name cut back at a '-', '.' or '+' ("screen.xterm-new" gives "screen"); none where neither is
// there, or for a name longer than any terminal's.
std::optional<std::string> closestDescription(
    std::string_view term, const std::function<bool(const std::string&)>& described);

// A capability with its delays ("$<5>", "$<2.5*/>") taken out: a terminal behind a
// pseudo-terminal needs none, and the bytes that tputs would pad with are of no use to it.
// Anything else that looks like a delay but is none stays as it is.
std::string withoutPadding(std::string_view capability);

// True when the format takes only numbers: tiparm would read a string parameter (%s, %l) of a
// description, which the display never passes, from an int.
bool takesOnlyNumbers(std::string_view format);

// The format with its parameters filled in by tiparm, padding removed; empty for an empty
// format, one that takes a string, or one tiparm refuses.
std::string madeString(const std::string& format, int first, int second = 0);
// How a format with one or two parameters writes them where tiparm makes it as fixed text
// around decimal numbers, each its parameter plus an offset ("\E[%i%p1%d;%p2%dH", every ANSI
// cursor address, is "\E[", row + 1, ";", column + 1, "H"): then its strings need no tiparm.
struct NumberPattern {
    std::string before;
    std::string between;  // empty with one parameter
    std::string after;
    int firstOffset = 0;
    int secondOffset = 0;
    bool secondFirst = false;  // the second parameter is written first
    bool oneParameter = false;

    std::string make(int first, int second = 0) const;
    void appendTo(std::string& bytes, int first, int second = 0) const;
    std::size_t length(int first, int second = 0) const;
};
// The format's pattern, found from tiparm's strings and checked against more of them; none
// where the format is not of that kind.
std::optional<NumberPattern> numberPattern(const std::string& format);
// The pattern of a format that most terminals' descriptions share, known from its text
// (ECMA-48's cursor moves and erase as xterm, screen, tmux and the Linux console write them,
// their colours of eight and of 256), for every first value from `least` on: no tiparm to find
// or check it. None for another format, or where the format writes values from `least` on
// otherwise (the 256 colours' first sixteen).
std::optional<NumberPattern> knownNumberPattern(std::string_view format, int least = 0);

// sgr with the video attributes of kVideo... bits (its parameters 2, 3, 4 and 6).
std::string madeVideoString(const std::string& setVideo, std::uint8_t video);

}  // namespace quolivar
