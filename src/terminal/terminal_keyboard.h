// Keys from the terminal: bytes read as they come (a blocking wait, no polling), decoded
// into KeyCodes. Keys that arrive together are delivered one after the other; keys that arrive
// while the window is too small for the form are dropped, with one bell a burst of them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/devices.h"
#include "console/key_decoder.h"

namespace quolivar {

// The longest wait for the rest of an escape sequence, after which Esc alone is delivered.
inline constexpr int kLongestEscapeWaitMs = 50;

// The wait in milliseconds that ESCDELAY asks for, as curses programs read it (`escapeDelay`
// null where it is not set): a whole number, at most kLongestEscapeWaitMs; that one where it
// is no such number.
int escapeWaitMs(const char* escapeDelay);

// Whether keys reach the program now, and what tells the user when one did not.
struct KeyGate {
    std::function<bool()> open;
    std::function<void()> refuse;
};

class TerminalKeyboard : public Keyboard {
  public:
    // wakeFd becomes readable on a resize, Ctrl-Z or a resume; onWake is then called. The rest
    // of a sequence is waited for escapeWait milliseconds.
    TerminalKeyboard(int inputFd, KeyDecoder keys, int escapeWait, bool virtualConsole, int wakeFd,
                     std::function<void()> onWake, KeyGate gate);

    KeyCode waitForKey() override;
    void discardTypeAhead() override;

  private:
    // Waits up to timeoutMs (-1: for ever) for input; true when bytes were added.
    bool awaitInput(int timeoutMs);
    // The Linux console only: true for a lone press of Alt, false once a key is waiting.
    bool waitForKeyOrAlt();
    KeyCode deliver(const DecodedKey& key) const;
    // The next key, whether or not the gate lets it through.
    KeyCode nextKey();

    int inputFd_;
    int escapeWaitMs_;
    bool virtualConsole_;
    int wakeFd_;
    std::function<void()> onWake_;
    KeyGate gate_;
    // When the gate last refused a key of the burst now being refused; none once a key passed.
    std::optional<std::chrono::steady_clock::time_point> lastRefusal_;
    KeyDecoder keys_;  // bytes read and not yet taken as keys
};

}  // namespace quolivar
