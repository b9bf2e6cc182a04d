#include "terminal/terminal_description.h"

#include "console/colour_mapping.h"

// Last: its macros name every capability (bell, lines, columns...).
#include <term.h>

namespace quolivar {

namespace {

constexpr int kSetupSucceeded = 0;  // setupterm's OK
constexpr int kNoDatabase = -1;     // its status when no terminfo database could be read

// A string capability; empty where the description has none or cancels it.
std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    return value;
}

std::string plainCapability(const char* name) {
    return withoutPadding(stringCapability(name));
}

bool flagCapability(const char* name) {
    return tigetflag(name) > 0;
}

int numberCapability(const char* name) {
    const int value = tigetnum(name);
    return value > 0 ? value : 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the delay at the front of text: "$<", a number with perhaps a decimal point,
// "*" (a delay a line) and "/" (a mandatory one) in any order, ">"; 0 when none is there.
std::size_t delayLength(std::string_view text) {
    if (!text.starts_with("$<")) {
        return 0;
    }
    std::size_t at = 2;
    bool digits = false;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        digits = true;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at) {
            digits = true;
        }
    }
    while (at < text.size() && (text[at] == '*' || text[at] == '/')) {
        ++at;
    }
    if (!digits || at >= text.size() || text[at] != '>') {
        return 0;
    }
    return at + 1;
}

}  // namespace

std::string withoutPadding(std::string_view capability) {
    std::string plain;
    plain.reserve(capability.size());
    for (std::size_t at = 0; at < capability.size();) {
        if (const std::size_t delay = delayLength(capability.substr(at)); delay > 0) {
            at += delay;
        } else {
            plain += capability[at++];
        }
    }
    return plain;
}

bool takesOnlyNumbers(std::string_view format) {
    // After %: "%" itself, or flags, width and precision (":-+# " and digits), then what is done.
    constexpr std::string_view kFormatting = ":-+# .0123456789";
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%' || ++at >= format.size() || format[at] == '%') {
            continue;
        }
        if (format[at] == 'l') {
            return false;
        }
        while (at < format.size() && kFormatting.find(format[at]) != std::string_view::npos) {
            ++at;
        }
        if (at < format.size() && format[at] == 's') {
            return false;
        }
    }
    return true;
}

std::string madeString(const std::string& format, int first, int second) {
    if (format.empty() || !takesOnlyNumbers(format)) {
        return {};
    }
    const char* made = tiparm(format.c_str(), first, second);
    return made != nullptr ? withoutPadding(made) : std::string();
}

std::string madeVideoString(const std::string& setVideo, std::uint8_t video) {
    if (setVideo.empty() || !takesOnlyNumbers(setVideo)) {
        return {};
    }
    const auto on = [video](std::uint8_t bit) { return (video & bit) != 0 ? 1 : 0; };
    // standout, underline, reverse, blink, dim, bold, invisible, protected, alternate charset
    const char* made = tiparm(setVideo.c_str(), 0, on(kVideoUnderline), on(kVideoReverse),
                              on(kVideoBlink), 0, on(kVideoBold), 0, 0, 0);
    return made != nullptr ? withoutPadding(made) : std::string();
}

std::optional<TerminalDescription> describeTerminal(const char* term, int fd,
                                                    DescriptionStatus& status) {
    int result = 0;
    if (setupterm(term, fd, &result) != kSetupSucceeded) {
        status =
            result == kNoDatabase ? DescriptionStatus::noDatabase : DescriptionStatus::unknownType;
        return std::nullopt;
    }
    TerminalDescription d;
    d.clearScreen = plainCapability("clear");
    d.eraseToLineEnd = plainCapability("el");
    d.enterFullScreen = plainCapability("smcup");
    d.leaveFullScreen = plainCapability("rmcup");
    d.hideCursor = plainCapability("civis");
    d.showCursor = plainCapability("cnorm");
    d.showCursorStrongly = plainCapability("cvvis");
    d.ringBell = plainCapability("bel");
    d.carriageReturn = plainCapability("cr");
    d.cursorDown = plainCapability("cud1");
    d.cursorLeft = plainCapability("cub1");
    d.cursorRight = plainCapability("cuf1");
    d.resetVideo = plainCapability("sgr0");
    d.autoMarginsOff = plainCapability("rmam");
    d.autoMarginsOn = plainCapability("smam");
    d.videoOn = {plainCapability("bold"), plainCapability("smul"), plainCapability("blink"),
                 plainCapability("rev")};
    d.moveCursor = stringCapability("cup");
    d.moveToColumn = stringCapability("hpa");
    d.moveRight = stringCapability("cuf");
    d.eraseCharacters = stringCapability("ech");
    d.setForeground = stringCapability("setaf");
    d.setBackground = stringCapability("setab");
    d.setVideo = stringCapability("sgr");
    d.colours = numberCapability("colors");
    d.autoMargins = flagCapability("am");
    d.deferredWrap = flagCapability("xenl");
    d.erasesInColour = flagCapability("bce");
    d.movesInVideo = flagCapability("msgr");
    d.described = {numberCapability("lines"), numberCapability("cols")};
    del_curterm(cur_term);
    status = DescriptionStatus::found;
    return d;
}

}  // namespace quolivar
