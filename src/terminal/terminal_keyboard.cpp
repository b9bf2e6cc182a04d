#include "terminal/terminal_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "terminal/linux_console.h"
#include "terminal/terminal_signals.h"

namespace quolivar {

namespace {

// How often the Linux console's shift state is read while waiting for a lone Alt.
constexpr int kShiftPollMs = 20;
// Keys that come closer together than this are one burst (a paste, a key held down), which
// the gate refuses with one bell, as the input line does with the characters it drops.
constexpr auto kRefusalBurstPause = std::chrono::milliseconds(500);

}  // namespace

int escapeWaitMs(const char* escapeDelay) {
    if (escapeDelay == nullptr) {
        return kLongestEscapeWaitMs;
    }
    const std::string_view text = escapeDelay;
    int wait = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wait);
    // Beyond an int, the number is also beyond the longest wait.
    if (error != std::errc() || end != text.data() + text.size() || wait < 0) {
        return kLongestEscapeWaitMs;
    }
    return std::min(wait, kLongestEscapeWaitMs);
}

TerminalKeyboard::TerminalKeyboard(int inputFd, KeyDecoder keys, int escapeWait,
                                   bool virtualConsole, int wakeFd, std::function<void()> onWake,
                                   KeyGate gate)
    : inputFd_(inputFd),
      escapeWaitMs_(escapeWait),
      virtualConsole_(virtualConsole),
      wakeFd_(wakeFd),
      onWake_(std::move(onWake)),
      gate_(std::move(gate)),
      keys_(std::move(keys)) {}

bool TerminalKeyboard::awaitInput(int timeoutMs) {
    std::array<pollfd, 2> fds{{{inputFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
    int ready = poll(fds.data(), wakeFd_ >= 0 ? 2 : 1, timeoutMs);
    if (ready <= 0) {
        return false;  // timed out, or a signal came (a resume wakes the pipe too)
    }
    if (fds[1].revents & POLLIN) {
        drainWakePipe();
        onWake_();
    }
    if (fds[0].revents == 0) {
        return false;
    }
    std::array<char, 256> buffer{};
    ssize_t count = read(inputFd_, buffer.data(), buffer.size());
    if (count > 0) {
        keys_.append({buffer.data(), static_cast<std::size_t>(count)});
        return true;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        endOnHangUp();  // the terminal has gone, also where SIGHUP is held back
    }
    return false;
}

bool TerminalKeyboard::waitForKeyOrAlt() {
    // As on the PC: an Alt held when the wait begins must be released first, a press of
    // Alt during the wait is a key of its own, and no key is taken while Alt is held.
    auto altHeld = [this] {
        auto state = consoleShiftState(inputFd_);
        return state && state->alt;
    };
    bool held = altHeld();
    for (;;) {
        bool now = altHeld();
        if (now && !held) {
            return true;
        }
        held = now;
        if (!keys_.empty()) {
            if (!held) {
                return false;
            }
            usleep(kShiftPollMs * 1000);
        } else {
            awaitInput(kShiftPollMs);
        }
    }
}

KeyCode TerminalKeyboard::deliver(const DecodedKey& key) const {
    if (key.arrow && virtualConsole_) {
        auto state = consoleShiftState(inputFd_);
        if (state && state->shift) {
            return shiftedArrow(key.code);
        }
    }
    return key.code;
}

KeyCode TerminalKeyboard::waitForKey() {
    for (;;) {
        const KeyCode key = nextKey();
        if (gate_.open()) {
            lastRefusal_.reset();
            return key;
        }
        // No edits to a form nobody sees.
        const auto now = std::chrono::steady_clock::now();
        if (!lastRefusal_ || now - *lastRefusal_ >= kRefusalBurstPause) {
            gate_.refuse();
        }
        lastRefusal_ = now;
    }
}

KeyCode TerminalKeyboard::nextKey() {
    if (virtualConsole_ && keys_.empty() && waitForKeyOrAlt()) {
        return kKeyAlt;
    }
    for (;;) {
        if (keys_.empty()) {
            awaitInput(-1);
            continue;
        }
        KeyStep step = keys_.takeKey(true);
        if (step.unfinished) {
            if (awaitInput(escapeWaitMs_)) {
                continue;
            }
            step = keys_.takeKey(false);
        }
        if (step.key) {
            return deliver(*step.key);
        }
    }
}

void TerminalKeyboard::discardTypeAhead() {
    tcflush(inputFd_, TCIFLUSH);
    keys_.clear();
}

}  // namespace quolivar
