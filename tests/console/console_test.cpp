/*
 * Checks the order in which a Console drives its screen, keyboard and speaker, and how text is
 * placed on a Page. One fake object is display and keyboard at once and also owns the speaker, so
 * calls on either side land in a single log string. Comparing that whole string fixes the number
 * of calls as well as their order.
 */
#include "console/console.h"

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
    void showPage(const Page&) override { log += "page "; }
    bool showsUnicode() const override { return true; }
    KeyCode waitForKey() override {
        log += "wait ";
        return 42;
    }
    void discardTypeAhead() override {
        // Notes how many effects the speaker had finished at this moment, which proves the sound
        // ended before the keys were dropped.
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
    consoleWrite(console.screen, "\a\a"_cp437);
    // The first flush uses up the pending bells, so the second shows the screen again but rings
    // nothing.
    flush(console);
    flush(console);
    EXPECT_EQ(devices.log, "bells(2) show show ");
    EXPECT_EQ(console.screen.pendingBells, 0);
}

TEST(Console, APageIsShownUntilAKeyAndThenTheScreenAgainUntouched) {
    LoggingDevices devices;
    Console console{{}, false, devices, devices, devices.speaker};
    writeText(console.screen, 0, "form"_cp437, 0x3E);
    consoleWrite(console.screen, "\a"_cp437);
    // Copied after the bell is written; only the cells are compared, as the pending bell is rung
    // before the page.
    const TextScreen before = console.screen;
    EXPECT_EQ(showPageUntilKey(console, blankPage(0x1E)), 42);
    EXPECT_EQ(devices.log, "bells(1) page wait show ");
    EXPECT_EQ(console.screen.cells, before.cells);
}

TEST(Page, TextIsWrittenAsGlyphsAndStopsAtTheEndOfItsRow) {
    Page page = blankPage(0x3E);
    // Ten characters from column 78 of an 80-column row: only F, ü and r fit.
    writePageText(page, 78, 2, "Für f6(x):"_cp437, 0x31);
    EXPECT_EQ(pageCell(page, 78, 2).glyph, U'F');
    EXPECT_EQ(pageCell(page, 79, 2).glyph, U'ü');
    EXPECT_EQ(pageCell(page, 80, 2).glyph, U'r');
    EXPECT_EQ(pageCell(page, 80, 2).attribute, 0x31);
    EXPECT_EQ(pageCell(page, 1, 3).glyph, U' ');  // nothing ran on into the next row
    EXPECT_EQ(pageCell(page, 1, 3).attribute, 0x3E);
}

TEST(Console, PlayEffectFinishesTheSoundThenDropsTypeAhead) {
    for (bool soundEnabled : {false, true}) {
        LoggingDevices devices;
        Console console{{}, soundEnabled, devices, devices, devices.speaker};
        playEffect(console, 1);
        EXPECT_EQ(devices.log, "show discard(after 1 finished) ");
        // With sound off the single event is the closing one of frequency 0; with sound on there
        // are four, ending in the same silence.
        EXPECT_EQ(devices.speaker.model.events().size(), soundEnabled ? 4u : 1u);
        EXPECT_EQ(devices.speaker.model.events().back().frequencyHz, 0);
    }
}

}  // namespace
}  // namespace quolivar
