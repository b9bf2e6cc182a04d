#include "terminal/terminal_keyboard.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>

namespace quolivar {
namespace {

// ESCDELAY as curses programs take it, but never beyond the wait within which Esc alone must
// arrive; nonsense waits that long too.
TEST(TerminalKeyboard, TheWaitForTheRestOfASequence) {
    const std::pair<const char*, int> cases[] = {
        {nullptr, 50},
        {"25", 25},
        {"0", 0},
        {"50", 50},
        {"1000", 50},
        {"", 50},
        {"abc", 50},
        {"10ms", 50},
        {" 10", 50},
        {"-5", 50},
        {"99999999999999999999", 50},
    };
    for (const auto& [escapeDelay, wait] : cases) {
        EXPECT_EQ(escapeWaitMs(escapeDelay), wait) << (escapeDelay ? escapeDelay : "unset");
    }
}

// Keys the gate refuses, as while the window is too small: a paste of 3,000 rings one bell,
// and a key that passes ends the burst.
TEST(TerminalKeyboard, OneBellABurstOfRefusedKeys) {
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(pipe(pipeEnds.data()), 0);
    std::deque<bool> open;  // the gate's answer for each key in turn
    int bells = 0;
    TerminalKeyboard keyboard(
        pipeEnds[0], KeyDecoder(KeyDialect::xterm), kLongestEscapeWaitMs, false, -1, [] {},
        KeyGate{[&open] {
                    const bool answer = open.front();
                    open.pop_front();
                    return answer;
                },
                [&bells] { ++bells; }});
    const std::string paste = std::string(3000, 'x') + "y" + "zz" + "w";
    ASSERT_EQ(write(pipeEnds[1], paste.data(), paste.size()), static_cast<ssize_t>(paste.size()));
    open.assign(3000, false);
    open.push_back(true);
    EXPECT_EQ(keyboard.waitForKey(), 'y');
    EXPECT_EQ(bells, 1);
    open = {false, false, true};
    EXPECT_EQ(keyboard.waitForKey(), 'w');
    EXPECT_EQ(bells, 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

}  // namespace
}  // namespace quolivar
