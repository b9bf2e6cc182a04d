#include "terminal/terminal_keyboard.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quolivar
