/*
 * Runs a program on the slave side of a pseudo-terminal and plays the terminal at the master side.
 * Keys and text go out through sendBytes, and so do the emulator's own answers to queries. Output
 * comes in through pump alone, which appends it to output_ and feeds it to terminal_. Nothing
 * reads in the background, so the screen moves on only inside the waits that call pump. reapChild
 * fills exitStatus_ once, and from then on the process is neither waited for nor killed again.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace quolivar::e2e {

namespace {

using Clock = std::chrono::steady_clock;

struct NamedKey {
    std::string_view name;
    std::string_view bytes;
};

// Sequences as xterm sends them in its default (normal cursor key) mode.
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Up", "\x1b[A"},        {"Down", "\x1b[B"}, {"Right", "\x1b[C"}, {"Left", "\x1b[D"},
    {"Home", "\x1b[H"},      {"End", "\x1b[F"},  {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
    {"Ins", "\x1b[2~"},      {"Del", "\x1b[3~"}, {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},        {"F4", "\x1bOS"},   {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},      {"F8", "\x1b[19~"}, {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"},
    {"Esc", "\x1b"},         {"Enter", "\r"},    {"Tab", "\t"},       {"Backspace", "\x7f"},
    {"Shift+Tab", "\x1b[Z"},
}};

struct Modifier {
    std::string_view prefix;
    int bits;  // xterm's modifier parameter is 1 + bits
};
constexpr std::array<Modifier, 3> kModifiers{{{"Shift+", 1}, {"Alt+", 2}, {"Ctrl+", 4}}};

std::optional<std::string_view> namedKey(std::string_view name) {
    for (const NamedKey& key : kNamedKeys) {
        if (key.name == name) {
            return key.bytes;
        }
    }
    return std::nullopt;
}

// A named key with xterm's modifier parameter: ESC [ 1 ; m X, or ESC [ n ; m ~.
std::optional<std::string> modifiedKey(std::string_view name, int bits) {
    // Keys of one byte (Esc, Enter, Tab, Backspace) have no place for a parameter and give
    // nullopt; three bytes are also the least that the arithmetic below needs.
    auto plain = namedKey(name);
    if (!plain || plain->size() < 3 || (*plain)[0] != '\x1b') {
        return std::nullopt;
    }
    std::string parameter = std::to_string(1 + bits);
    char final = plain->back();
    // Ctrl+F5: from ESC [ 15 ~ the middle "15" is kept, and bits 4 make ESC [ 15 ; 5 ~.
    if (final == '~') {
        std::string number(plain->substr(2, plain->size() - 3));
        return "\x1b[" + number + ";" + parameter + "~";
    }
    // Only the last byte is kept, so F1's ESC O P becomes ESC [ 1 ; 2 P with Shift.
    return "\x1b[1;" + parameter + final;
}

// write may take only part of the bytes, hence the loop. On an error the rest is dropped without a
// report, as after hangUp(), when the descriptor is -1.
void writeToProgram(const char* bytes, size_t length, void* self) {
    int master = *static_cast<int*>(self);
    while (length > 0) {
        ssize_t written = write(master, bytes, length);
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

}  // namespace

std::string keyBytes(std::string_view name) {
    // Whole names come first: Shift+Tab has a sequence of its own, which modifiedKey could not
    // build from Tab.
    if (auto plain = namedKey(name)) {
        return std::string(*plain);
    }
    int bits = 0;
    std::string_view rest = name;
    // Rounds repeat until no prefix matches, so modifiers may come in any order: Ctrl+Shift+Left
    // takes two rounds, gives bits 5 and ends as ESC [ 1 ; 6 D. At least one character is always
    // left as the key.
    for (bool found = true; found && rest.size() > 1;) {
        found = false;
        for (const Modifier& m : kModifiers) {
            if (rest.substr(0, m.prefix.size()) == m.prefix && rest.size() > m.prefix.size()) {
                bits |= m.bits;
                rest.remove_prefix(m.prefix.size());
                found = true;
            }
        }
    }
    if (bits != 0) {
        if (auto modified = modifiedKey(rest, bits)) {
            return *modified;
        }
        // The low five bits make the control character: C is 0x43 and gives 0x03, and so does c.
        if (rest.size() == 1 && bits == 4) {  // Ctrl+letter and Ctrl+\ and friends
            return std::string(1, static_cast<char>(rest[0] & 0x1F));
        }
        if (rest.size() == 1 && bits == 2) {  // Alt+letter: Esc first (xterm's metaSendsEscape)
            return "\x1b" + std::string(rest);
        }
    }
    return std::string(name);
}

PtySession::PtySession(const SessionOptions& options)
    : terminal_(options.rows, options.columns,
                [this](std::string_view answer) { sendBytes(answer); }),
      latin1_(options.latin1) {
    int inputTerminal = -1;
    // Opened before the fork, so that the child inherits the slave end while the test keeps the
    // master end.
    if (options.inputOnOtherTerminal &&
        openpty(&inputMaster_, &inputTerminal, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    const int reportedRows = options.reportedRows > 0 ? options.reportedRows : options.rows;
    const int reportedColumns =
        options.reportedColumns > 0 ? options.reportedColumns : options.columns;
    // The fields hold 16 bits, so 65535 is the largest size that arrives unchanged.
    winsize size{static_cast<unsigned short>(reportedRows),
                 static_cast<unsigned short>(reportedColumns), 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    // startProgram ends in exec or _exit, so the child never returns into the test's code.
    if (pid_ == 0) {
        startProgram(options, inputTerminal);
    }
    if (inputTerminal >= 0) {
        close(inputTerminal);
    }
}

// In the child of the fork: the environment, the standard input and the signal mask the
// options ask for, then the program.
void PtySession::startProgram(const SessionOptions& options, int inputTerminal) {
    setenv("TERM", options.term.c_str(), 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    // Set after TERM, LINES and COLUMNS are dealt with, so a test can give any of the three a
    // value of its own.
    for (const auto& [name, value] : options.environment) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
        // _exit, not exit: the child must not run the test process's exit handlers or flush its
        // copied stdio buffers.
        _exit(126);
    }
    if (options.hungUpInput) {
        // Opened after the fork, so the parent has no copy of the master that would keep this
        // terminal alive.
        int otherMaster = -1;
        int otherSlave = -1;
        if (openpty(&otherMaster, &otherSlave, nullptr, nullptr, nullptr) != 0) {
            _exit(126);
        }
        close(otherMaster);  // the last reference: the kernel hangs up the slave side
        dup2(otherSlave, STDIN_FILENO);
        close(otherSlave);
    }
    if (inputTerminal >= 0) {
        dup2(inputTerminal, STDIN_FILENO);
        close(inputTerminal);
        // The program would otherwise hold the other end of its own input open itself, even after
        // the test closed its end.
        close(inputMaster_);
    }
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal : options.blockedSignals) {
        sigaddset(&blocked, signal);
    }
    // The signal mask survives exec, so the signals are already held back when the program starts.
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    std::vector<char*> argv;
    // The pointers refer to the strings in options, which stay in place until exec replaces the
    // process.
    for (const std::string& argument : options.command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

PtySession::~PtySession() {
    // The kill comes before the close, or the hang-up could let the program act on SIGHUP first.
    // SIGKILL cannot be held back, so the blocking waitpid returns and leaves no zombie.
    if (!exitStatus_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
    if (inputMaster_ >= 0) {
        close(inputMaster_);
    }
}

void PtySession::sendBytes(std::string_view bytes) {
    writeToProgram(bytes.data(), bytes.size(), &master_);
}

void PtySession::sendKey(std::string_view name) {
    sendBytes(keyBytes(name));
}

void PtySession::sendText(std::string_view utf8) {
    sendBytes(utf8);
}

void PtySession::sendSignal(int signal) {
    kill(pid_, signal);
}

void PtySession::resize(int rows, int columns) {
    // Emulator and kernel must agree on the size, or the program lays out its redraw for other
    // dimensions than those of the cells that receive it.
    terminal_.resize(rows, columns);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

void PtySession::reportSize(int rows, int columns) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::hangUp() {
    // Output not read by now is lost. The -1 keeps the destructor from closing the descriptor
    // twice, and outputClosed_ stops pump; the process itself still has to be waited for.
    close(master_);
    master_ = -1;
    outputClosed_ = true;
}

// Makes one read of at most 4096 bytes. False means either silence or the end of the output;
// callers tell them apart by outputClosed_.
bool PtySession::pump(milliseconds timeout) {
    if (outputClosed_) {
        return false;
    }
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    std::array<char, 4096> buffer{};
    ssize_t count = read(master_, buffer.data(), buffer.size());
    if (count <= 0) {
        outputClosed_ = errno != EINTR && errno != EAGAIN;  // EIO: the program has closed it
        return false;
    }
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
    output_ += bytes;
    terminal_.write(bytes, latin1_);
    return true;
}

bool PtySession::waitFor(const std::function<bool()>& condition, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    // The condition is tested before any reading, so one that already holds succeeds at once.
    while (!condition()) {
        auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // Once the output is closed pump returns immediately, and the loop would spin until the
        // deadline.
        if (!pump(std::min(left, milliseconds(50))) && outputClosed_) {
            return condition();
        }
    }
    return true;
}

// Text left from an earlier screen counts too, so a test should wait for something that was not
// there before.
bool PtySession::waitForText(std::string_view utf8, milliseconds timeout) {
    return waitFor([&] { return screenText().find(utf8) != std::string::npos; }, timeout);
}

bool PtySession::waitUntilStable(milliseconds quiet, milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    // Each chunk of output starts the quiet time anew. Closed output counts as quiet.
    while (Clock::now() < deadline) {
        if (!pump(quiet)) {
            return true;
        }
    }
    return false;
}

void PtySession::reapChild() {
    int status = 0;
    // WNOHANG keeps this from blocking. Once the status is stored the pid may belong to another
    // process, so it is not waited for again.
    if (!exitStatus_ && waitpid(pid_, &status, WNOHANG) == pid_) {
        exitStatus_ = WIFEXITED(status) ? ExitStatus{true, WEXITSTATUS(status)}
                                        : ExitStatus{false, WTERMSIG(status)};
    }
}

std::optional<ExitStatus> PtySession::waitForExit(milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (reapChild(); !exitStatus_ && Clock::now() < deadline; reapChild()) {
        // Reading goes on during the wait because a program stuck writing to a full terminal could
        // not end. With the output closed pump no longer waits, so the sleep keeps the loop from
        // spinning.
        if (!pump(milliseconds(20)) && outputClosed_) {
            usleep(5000);
        }
    }
    // Collects what was written just before the end, which the loop may have left unread.
    while (pump(milliseconds(0))) {
    }
    return exitStatus_;
}

std::optional<ExitStatus> PtySession::waitForExitUnread(milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    // Leaves the terminal's buffer as full as it is, so a test can see whether the program ends
    // while its writes are stuck.
    for (reapChild(); !exitStatus_ && Clock::now() < deadline; reapChild()) {
        usleep(10'000);
    }
    return exitStatus_;
}

termios PtySession::terminalModes() const {
    termios modes{};
    // On Linux the master end reports the modes of the slave side. If the call fails, as after
    // hangUp(), the modes stay all zero.
    tcgetattr(master_, &modes);
    return modes;
}

termios PtySession::inputTerminalModes() const {
    termios modes{};
    tcgetattr(inputMaster_, &modes);
    return modes;
}

}  // namespace quolivar::e2e
