#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>

#include "system/system_error_text.h"
#include "terminal/linux_console.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_speaker.h"
#include "terminal/window_size.h"
#include "text/cp437.h"
#include "text/printable_text.h"
#include "text/quoted_text.h"

namespace quolivar {

namespace {

TerminalConsole* activeConsole = nullptr;  // the console whose modes the terminal is in

// Why the terminal refused, for the message on standard error.
std::string modesFailureReason(int error) {
    if (error == EIO) {
        return "Ein-/Ausgabefehler, die Verbindung ist getrennt";
    }
    return "Systemfehler " + std::to_string(error);
}

std::string cannotStart(int error) {
    return "Terminal nicht startbar: " + utf8FromCp437(systemErrorText(error)) + ".";
}

// The terminfo library says "not found" also when it could not open the database's file; so
// an unknown type is only believed when one more file can be opened. The refusal names the
// closest type the database has, with the command that uses it.
std::string terminalTypeFailure(const char* term) {
    const int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE || errno == ENOMEM)) {
        return cannotStart(errno);
    }
    if (fd >= 0) {
        close(fd);
    }
    std::string failure = "Terminaltyp unbekannt: " + quotedText(term) +
                          " ist in der Terminfo-Datenbank nicht beschrieben.";
    const std::optional<std::string> closest = closestDescription(
        term, [](const std::string& name) { return isDescribed(name.c_str(), STDOUT_FILENO); });
    if (closest) {
        const std::string name = printableText(*closest);
        failure += "\nAm nächsten kommt ihm \"" + name + "\": TERM=" + name + " quolivar";
    }
    return failure;
}

// The form needs a terminal that places the cursor anywhere and clears the screen. Looked up
// before anything is sent, so nothing reaches a terminal that cannot show the form. A cup that
// makes no address (one that takes a string, %s or %l, or that tiparm refuses) is none.
std::optional<TerminalDescription> suitableTerminal(const char* term, std::string& errorMessage) {
    DescriptionStatus status{};
    std::optional<TerminalDescription> description = describeTerminal(term, STDOUT_FILENO, status);
    if (!description) {
        errorMessage = terminalTypeFailure(term);
    } else if (madeString(description->moveCursor, 0, 0).empty() ||
               description->clearScreen.empty()) {
        errorMessage = "Terminaltyp ungeeignet: " + quotedText(term) +
                       " kann den Cursor nicht setzen oder den Bildschirm nicht löschen.";
        description.reset();
    }
    return description;
}

// NO_COLOR set and not empty: the user wants no colours (no-color.org).
bool coloursWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    return noColour == nullptr || *noColour == '\0';
}

// A frame to the terminal, all of it; a terminal that takes nothing for now is waited for,
// one that has hung up ends the program as a hang-up does.
void writeToTerminal(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            pollfd writable{fd, POLLOUT, 0};
            poll(&writable, 1, -1);
        } else if (written < 0 && errno == EIO) {
            endOnHangUp();
        } else if (!(written < 0 && errno == EINTR)) {
            return;
        }
    }
}

WindowSize currentWindow(WindowSize fromEnvironment) {
    return effectiveWindowSize(windowSize(STDOUT_FILENO), fromEnvironment);
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::start(std::string& errorMessage,
                                                        const TerminalOptions& options) {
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
    // Keys from one terminal, the form on another: neither would be put back as it was.
    if (!sameTerminal(STDIN_FILENO, STDOUT_FILENO)) {
        errorMessage =
            "Zwei Terminals: Standardeingabe und Standardausgabe müssen dasselbe Terminal sein.";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        errorMessage = "Terminaltyp unbekannt: die Umgebungsvariable TERM ist nicht gesetzt.";
        return nullptr;
    }
    // Nothing here needs more memory the larger the window: what can run out is memory itself.
    try {
        std::optional<TerminalDescription> description = suitableTerminal(term, errorMessage);
        if (!description) {
            return nullptr;
        }
        const GlyphEncoding glyphs = localeGlyphEncoding();
        const int wakeFd = installTerminalSignals();
        if (wakeFd < 0) {
            errorMessage = cannotStart(errno);
            return nullptr;
        }
        std::unique_ptr<TerminalConsole> console(new TerminalConsole);
        console->original_ = original;
        console->sizeFromEnvironment_ =
            environmentWindowSize(std::getenv("LINES"), std::getenv("COLUMNS"));
        KeyDecoder keys(keyDialect(term), std::move(description->keys));
        const ColourMode colours =
            colourModeFor(*description, coloursWanted(), options.terminalPalette);
        console->display_ = std::make_unique<TerminalDisplay>(
            std::move(*description), colours, glyphs, currentWindow(console->sizeFromEnvironment_),
            [](std::string_view bytes) { writeToTerminal(STDOUT_FILENO, bytes); });
        if (const int error = console->enterProgramModes(); error != 0) {
            errorMessage = "Die Einstellungen des Terminals sind nicht änderbar: " +
                           modesFailureReason(error) + ".";
            return nullptr;
        }
        TerminalDisplay& display = *console->display_;
        console->keyboard_ = std::make_unique<TerminalKeyboard>(
            STDIN_FILENO, std::move(keys), escapeWaitMs(std::getenv("ESCDELAY")),
            isVirtualConsole(STDIN_FILENO), wakeFd, [raw = console.get()] { raw->onWake(); },
            KeyGate{[&display] { return display.showsForm(); },
                    [&display] { display.ringBells(1); }});
        console->speaker_ = std::make_unique<TerminalSpeaker>(STDIN_FILENO);
        activeConsole = console.get();
        static bool restoreOnExit = (std::atexit(restoreAtExit), true);
        (void)restoreOnExit;
        console->keyboard_->discardTypeAhead();  // what was typed before the start
        return console;
    } catch (const std::bad_alloc&) {
        errorMessage = cannotStart(ENOMEM);
        return nullptr;
    }
}

void TerminalConsole::restoreAtExit() {
    if (activeConsole != nullptr) {
        activeConsole->leaveProgramModes();
    }
}

TerminalConsole::~TerminalConsole() {
    speaker_.reset();
    leaveProgramModes();
    activeConsole = nullptr;
}

int TerminalConsole::enterProgramModes() {
    if (const int error = setProgramModes(STDIN_FILENO, original_); error != 0) {
        return error;
    }
    armTerminalRestore(STDOUT_FILENO, original_, display_->leaveSequence());
    display_->enter();
    entered_ = true;
    return 0;
}

void TerminalConsole::leaveProgramModes() {
    if (!entered_) {
        return;
    }
    display_->leave();
    tcsetattr(STDIN_FILENO, TCSANOW, &original_);
    disarmTerminalRestore();  // only now: a signal meanwhile still restores
    entered_ = false;
}

void TerminalConsole::onWake() {
    if (takeSuspendRequest()) {
        suspend();
    }
    display_->resize(currentWindow(sizeFromEnvironment_));
}

// As every full-screen program does on Ctrl-Z: the terminal as the shell had it, and on the
// resume the program's modes again, with the screen drawn anew.
void TerminalConsole::suspend() {
    leaveProgramModes();
    stopUntilContinued();
    drainWakePipe();  // the resume's own wake
    termios now{};
    if (tcgetattr(STDIN_FILENO, &now) == 0) {
        original_ = now;  // the shell's modes now are what the end puts back
    }
    enterProgramModes();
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
