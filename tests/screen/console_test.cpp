/*
 * Checks the order in which console calls reach the display, keyboard and speaker. The fake
 * devices append to one log string, so a single comparison covers both the calls made and their
 * sequence.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include <string>

#include "test_devices.h"

namespace quolivar {
namespace {

using testing::RecordingSpeaker;

// Devices that write what happens to them into one shared log.
struct LoggingDevices : Display, Keyboard {
    void show(const TextScreen&) override { log += "show "; }
    void ringBells(int count) override { log += "bells(" + std::to_string(count) + ") "; }
    KeyCode waitForKey() override {
        log += "wait ";
        return 42;
    }
    void discardTypeAhead() override {
        // Noting the finished effects at this moment shows whether the sound ended before the keys
        // were dropped.
        log += "discard(after " + std::to_string(speaker.finishedEffects) + " finished) ";
    }
    std::string log;
    RecordingSpeaker speaker;
};

TEST(Console, ReadKeyShowsTheScreenFirstAndKeepsTypeAhead) {
    LoggingDevices devices;
    Console console{{}, false, devices, devices, devices.speaker};
    EXPECT_EQ(readKey(console), 42);
    EXPECT_EQ(devices.log, "show wait ");
}

TEST(Console, FlushRingsTheWrittenBellsOnceBeforeShowing) {
    LoggingDevices devices;
    Console console{{}, false, devices, devices, devices.speaker};
    consoleWrite(console.screen, "\a\a");
    flush(console);
    // The first flush has reset the bell count, so this one only shows the screen.
    flush(console);
    EXPECT_EQ(devices.log, "bells(2) show show ");
    EXPECT_EQ(console.screen.pendingBells, 0);
}

TEST(Console, PlayEffectFinishesTheSoundThenDropsTypeAhead) {
    for (bool soundEnabled : {false, true}) {
        LoggingDevices devices;
        Console console{{}, soundEnabled, devices, devices, devices.speaker};
        playEffect(console, 1);
        EXPECT_EQ(devices.log, "show discard(after 1 finished) ");
        // With sound on, three tones and the closing silence; with sound off, the silence alone.
        // Showing and discarding happen either way.
        EXPECT_EQ(devices.speaker.model.events().size(), soundEnabled ? 4u : 1u);
        EXPECT_EQ(devices.speaker.model.events().back().frequencyHz, 0);
    }
}

}  // namespace
}  // namespace quolivar
