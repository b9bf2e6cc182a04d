// The console on a Linux terminal: what the editor's main starts. Ctrl-C ends the program
// with status 255 ("^C"), SIGHUP and SIGTERM with 128 + the signal, a crash by its signal;
// the terminal is restored on each of these ways out, on a normal end and on Ctrl-Z.
#pragma once

#include <memory>
#include <string>

#include <termios.h>

#include "console/devices.h"
#include "terminal/window_size.h"

namespace quolivar {

class TerminalDisplay;
class TerminalKeyboard;
class TerminalSpeaker;

struct TerminalOptions {
    // The terminal's own sixteen colours where it has 256, instead of the PC's.
    bool terminalPalette = false;
};

class TerminalConsole {
  public:
    // Starts the terminal; on failure returns nullptr and a German message for stderr.
    static std::unique_ptr<TerminalConsole> start(std::string& errorMessage,
                                                  const TerminalOptions& options = {});
    ~TerminalConsole();  // restores the terminal
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    Display& display();
    Keyboard& keyboard();
    Speaker& speaker();

  private:
    TerminalConsole() = default;
    // After a resize, Ctrl-Z or a resume.
    void onWake();
    void suspend();
    // Into the program's modes and screen, and armed to come back out on any signal.
    int enterProgramModes();
    void leaveProgramModes();
    // For an exit() while a console is up.
    static void restoreAtExit();

    WindowSize sizeFromEnvironment_{0, 0};  // LINES and COLUMNS at the start
    termios original_{};                    // the terminal's modes before the program's
    bool entered_ = false;                  // the terminal is in the program's modes and screen
    std::unique_ptr<TerminalDisplay> display_;
    std::unique_ptr<TerminalKeyboard> keyboard_;
    std::unique_ptr<TerminalSpeaker> speaker_;
};

}  // namespace quolivar
