// End-to-end test harness: a program in a pseudo-terminal whose output goes through a real
// terminal emulator (libvterm); tests read back cells and colours and type keys as a
// terminal sends them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <termios.h>

#include "virtual_terminal.h"

namespace quolivar::e2e {

using std::chrono::milliseconds;

struct SessionOptions {
    std::vector<std::string> command;  // program, then its arguments
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
    std::string workingDirectory;                                  // empty: ours
    // Standard input becomes another terminal whose other end is already closed, so every
    // call on it fails with EIO; output still goes to the session's terminal.
    bool hungUpInput = false;
    // Standard input becomes another terminal, open at its other end (inputTerminalModes).
    bool inputOnOtherTerminal = false;
    std::vector<int> blockedSignals;  // held back in the program from its start
    bool latin1 = false;              // the terminal takes ISO 8859-1, not UTF-8
    // The size the terminal reports to the program, where it differs from the emulator's.
    int reportedRows = 0;
    int reportedColumns = 0;
};

struct ExitStatus {
    bool exited;  // false: ended by a signal
    int code;     // exit status, or the signal number
};

class PtySession {
  public:
    explicit PtySession(const SessionOptions& options);
    ~PtySession();  // ends the program if it still runs
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Keys by name as xterm sends them: "Up", "Shift+Up", "Ctrl+Left", "F1", "Shift+F1",
    // "Ctrl+F10", "Alt+F10", "Esc", "Enter", "Tab", "Shift+Tab", "Backspace", "Ctrl+C",
    // "Alt+o", "PgUp", "Del"...; anything else is sent as plain text.
    void sendKey(std::string_view name);
    void sendText(std::string_view utf8);
    void sendBytes(std::string_view bytes);
    void sendSignal(int signal);
    // Changes the terminal's size; the program gets SIGWINCH.
    void resize(int rows, int columns);
    // Only the size the terminal reports changes, the emulator keeps its own (for sizes no
    // emulator could hold); the program gets SIGWINCH.
    void reportSize(int rows, int columns);
    // Closes the terminal's other end, as a terminal window closed or a connection lost: the
    // kernel hangs up the program's side.
    void hangUp();

    // Reads output until the screen meets the condition; false after the timeout, or when
    // the program has closed the terminal without it.
    bool waitFor(const std::function<bool()>& condition, milliseconds timeout = milliseconds(5000));
    // Reads output until the text shows anywhere on the screen; false after the timeout.
    bool waitForText(std::string_view utf8, milliseconds timeout = milliseconds(5000));
    // Reads output until none came for `quiet`; false when output went on until the timeout.
    // For measurements: a test waits for what it then checks.
    bool waitUntilStable(milliseconds quiet = milliseconds(200),
                         milliseconds timeout = milliseconds(5000));
    // Waits for the program to end and reads its last output; none after the timeout.
    std::optional<ExitStatus> waitForExit(milliseconds timeout = milliseconds(5000));
    // Waits for the program to end without reading anything it writes.
    std::optional<ExitStatus> waitForExitUnread(milliseconds timeout = milliseconds(5000));

    const VirtualTerminal& terminal() const { return terminal_; }
    ScreenCell cell(int row, int column) const { return terminal_.cell(row, column); }
    std::string rowText(int row) const { return terminal_.rowText(row); }
    std::string screenText() const { return terminal_.screenText(); }
    bool alternateScreen() const { return terminal_.alternateScreen(); }
    bool cursorVisible() const { return terminal_.cursorVisible(); }
    // Where the terminal's cursor stands: row and column, both from 0.
    std::pair<int, int> cursorPosition() const {
        return {terminal_.cursorRow(), terminal_.cursorColumn()};
    }
    // The bells rung so far.
    int bells() const { return terminal_.bells(); }
    // Everything the program has written to the terminal so far.
    std::size_t bytesWritten() const { return output_.size(); }
    const std::string& output() const { return output_; }
    // The pseudo-terminal's modes as the program left them (also after it ended).
    termios terminalModes() const;
    // Those of the other terminal of inputOnOtherTerminal.
    termios inputTerminalModes() const;

    pid_t pid() const { return pid_; }

  private:
    // Reads what is there within timeout; false when nothing came.
    bool pump(milliseconds timeout);
    void reapChild();
    void startProgram(const SessionOptions& options, int inputTerminal);

    pid_t pid_ = -1;
    int master_ = -1;
    int inputMaster_ = -1;  // the other end of inputOnOtherTerminal's terminal
    VirtualTerminal terminal_;
    bool outputClosed_ = false;
    std::optional<ExitStatus> exitStatus_;
    std::string output_;
    bool latin1_ = false;
};

// The xterm bytes for a key name (see sendKey).
std::string keyBytes(std::string_view name);

}  // namespace quolivar::e2e
