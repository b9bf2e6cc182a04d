// The console on a Linux terminal: what the editor's main starts. Ctrl-C ends the program
// with status 255 ("^C"), SIGHUP and SIGTERM with 128 + the signal, a crash by its signal;
// the terminal is restored on each of these ways out and on a normal end.
#pragma once

#include <memory>
#include <string>

#include "console/devices.h"

namespace quolivar {

class NcursesDisplay;
class TerminalKeyboard;
class TerminalSpeaker;

class TerminalConsole {
  public:
    // Starts the terminal; on failure returns nullptr and a German message for stderr.
    static std::unique_ptr<TerminalConsole> start(std::string& errorMessage);
    ~TerminalConsole();  // restores the terminal
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    Display& display();
    Keyboard& keyboard();
    Speaker& speaker();

  private:
    TerminalConsole() = default;
    void onWake();

    std::unique_ptr<NcursesDisplay> display_;
    std::unique_ptr<TerminalKeyboard> keyboard_;
    std::unique_ptr<TerminalSpeaker> speaker_;
};

}  // namespace quolivar
