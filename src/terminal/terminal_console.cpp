#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "system/system_error_text.h"
#include "terminal/linux_console.h"
#include "terminal/ncurses_display.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_speaker.h"
#include "terminal/window_size.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

SCREEN* activeScreen = nullptr;  // set while the terminal is in the program's modes

bool utf8CharacterType() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The glyphs need a UTF-8 character type; where the user's locale has another, C.UTF-8
// (or its older name) takes over LC_CTYPE. False when there is none: ASCII stand-ins.
// Only the character type is taken from the user's locale: the program's texts are its own,
// and numbers must never be written with a locale's decimal comma.
bool chooseCharacterType() {
    std::setlocale(LC_CTYPE, "");
    if (utf8CharacterType()) {
        return true;
    }
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr && utf8CharacterType()) {
            return true;
        }
    }
    std::setlocale(LC_CTYPE, "");
    return false;
}

// Flow control off (Ctrl+S is a key), Ctrl+\ and Ctrl+V and Ctrl+O are ordinary keys, Enter
// arrives as 13. Ctrl-C and Ctrl-Z keep their signals.
// Returns 0, or the errno of the call that failed.
int setKeyModes() {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
        return errno;
    }
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) {
        return errno;
    }
    def_prog_mode();  // ncurses restores these after Ctrl-Z
    return 0;
}

// Why the terminal refused, for the message on standard error.
std::string modesFailureReason(int error) {
    if (error == EIO) {
        return "Ein-/Ausgabefehler, die Verbindung ist getrennt";
    }
    return "Systemfehler " + std::to_string(error);
}

std::string capability(const char* name) {
    char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<char*>(-1) ? value : "";
}

std::string cannotStart(int error) {
    return "Terminal nicht startbar: " + utf8FromCp437(systemErrorText(error)) + ".";
}

// The terminfo library says "not found" also when it could not open the database's file; so
// an unknown type is only believed when one more file can be opened.
std::string terminalTypeFailure(const char* term) {
    const int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOMEM)) {
        return cannotStart(errno);
    }
    if (fd >= 0) {
        close(fd);
    }
    return "Terminaltyp unbekannt: \"" + printableText(term) +
           "\" ist in der Terminfo-Datenbank nicht beschrieben.";
}

// The form needs a terminal that places the cursor anywhere and clears the screen. Looked up
// before ncurses starts, so nothing is sent to a terminal that cannot show the form.
std::optional<std::string> unsuitableTerminal(const char* term) {
    int status = 0;
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        return terminalTypeFailure(term);
    }
    const bool suitable = !capability("cup").empty() && !capability("clear").empty();
    del_curterm(cur_term);
    if (!suitable) {
        return "Terminaltyp ungeeignet: \"" + printableText(term) +
               "\" kann den Cursor nicht setzen oder den Bildschirm nicht löschen.";
    }
    return std::nullopt;
}

// NO_COLOR set and not empty: the user wants no colours (no-color.org).
bool coloursWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour == nullptr || *noColour == '\0';
}

// What endwin would send, for the signal handlers: colours off, cursor shown, alternate
// screen left.
std::string restoreSequence() {
    return capability("sgr0") + capability("cnorm") + capability("rmcup");
}

void endTerminal() {
    if (activeScreen != nullptr) {
        disarmTerminalRestore();
        endwin();
        delscreen(activeScreen);
        activeScreen = nullptr;
    }
}

KeyDialect dialectOf(const char* term) {
    return term != nullptr && std::strncmp(term, "linux", 5) == 0 ? KeyDialect::linuxConsole
                                                                  : KeyDialect::xterm;
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::start(std::string& errorMessage) {
    // The modes read here are what every way out puts back, so without them there is no start.
    termios original{};
    const int modesError = tcgetattr(STDIN_FILENO, &original) == 0 ? 0 : errno;
    if (!isatty(STDOUT_FILENO) || modesError == ENOTTY || modesError == EBADF) {
        errorMessage =
            "Kein Terminal: Standardeingabe und Standardausgabe müssen ein Terminal sein.";
        return nullptr;
    }
    if (modesError != 0) {
        errorMessage =
            "Die Einstellungen des Terminals sind nicht lesbar: " + modesFailureReason(modesError) +
            ".";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        errorMessage = "Terminaltyp unbekannt: die Umgebungsvariable TERM ist nicht gesetzt.";
        return nullptr;
    }
    if (auto unsuitable = unsuitableTerminal(term)) {
        errorMessage = *unsuitable;
        return nullptr;
    }
    bool unicodeGlyphs = chooseCharacterType();
    const int wakeFd = installTerminalSignals();
    if (wakeFd < 0) {
        errorMessage = cannotStart(errno);
        return nullptr;
    }

    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        errorMessage = terminalTypeFailure(term);
        return nullptr;
    }
    activeScreen = screen;
    static bool restoreAtExit = (std::atexit(endTerminal), true);
    (void)restoreAtExit;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    if (const int error = setKeyModes(); error != 0) {
        endTerminal();
        errorMessage =
            "Die Einstellungen des Terminals sind nicht änderbar: " + modesFailureReason(error) +
            ".";
        return nullptr;
    }
    armTerminalRestore(STDOUT_FILENO, original, restoreSequence());

    std::unique_ptr<TerminalConsole> console(new TerminalConsole);
    console->display_ = std::make_unique<NcursesDisplay>(unicodeGlyphs, coloursWanted());
    bool virtualConsole = isVirtualConsole(STDIN_FILENO);
    console->keyboard_ =
        std::make_unique<TerminalKeyboard>(STDIN_FILENO, dialectOf(term), virtualConsole, wakeFd,
                                           [raw = console.get()] { raw->onWake(); });
    console->speaker_ = std::make_unique<TerminalSpeaker>(STDIN_FILENO);
    console->keyboard_->discardTypeAhead();  // what was typed before the start
    return console;
}

TerminalConsole::~TerminalConsole() {
    speaker_.reset();
    endTerminal();
}

void TerminalConsole::onWake() {
    WindowSize size = windowSize(STDOUT_FILENO);
    if (size.height > 0 && size.width > 0) {
        resizeterm(size.height, size.width);
    }
    display_->redraw();
}

Display& TerminalConsole::display() {
    return *display_;
}
Keyboard& TerminalConsole::keyboard() {
    return *keyboard_;
}
Speaker& TerminalConsole::speaker() {
    return *speaker_;
}

}  // namespace quolivar
