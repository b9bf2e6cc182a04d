#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/speaker_model.h"

namespace quolivar {
namespace {

// Devices that write what happens to them into one shared log.
struct LoggingDevices : Display, Keyboard {
    void show(TextScreen&) override { log += "show "; }
    KeyCode waitForKey() override {
        log += "wait ";
        return 42;
    }
    void discardTypeAhead() override {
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

TEST(Console, PlayEffectFinishesTheSoundThenDropsTypeAhead) {
    for (bool soundEnabled : {false, true}) {
        LoggingDevices devices;
        Console console{{}, soundEnabled, devices, devices, devices.speaker};
        playEffect(console, 1);
        EXPECT_EQ(devices.log, "show discard(after 1 finished) ");
        EXPECT_EQ(devices.speaker.model.events().size(), soundEnabled ? 4u : 1u);
        EXPECT_EQ(devices.speaker.model.events().back().frequencyHz, 0);
    }
}

}  // namespace
}  // namespace quolivar
