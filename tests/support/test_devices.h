// The console's devices in memory, for tests: a display that keeps what it was shown, a
// keyboard that hands out a script of keys, and speakers that record what is played.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "console/devices.h"
#include "console/page.h"
#include "console/speaker_model.h"
#include "console/text_screen.h"

namespace quolivar::testing {

// Keeps the screen as it was last shown, every page shown, and counts the bells rung.
class RecordingDisplay : public Display {
  public:
    void show(const TextScreen& screen) override {
        shown = screen;
        pageUp = false;
        ++shows;
    }
    void ringBells(int count) override { bells += count; }
    void showPage(const Page& page) override {
        pages.push_back(page);
        pageUp = true;
    }
    bool showsUnicode() const override { return unicode; }

    TextScreen shown;
    int bells = 0;
    int shows = 0;
    std::vector<Page> pages;
    bool pageUp = false;  // the last page shown is up instead of the screen
    bool unicode = true;
};

// Thrown when the program under test waits for a key that the script does not hold.
struct ScriptEnded {};

// Hands out the script's keys and keeps the screen as shown at each wait (readKey shows
// the screen just before it waits, so that is what the user saw when pressing the key).
class ScriptedKeyboard : public Keyboard {
  public:
    void press(std::initializer_list<KeyCode> keys) { keys_.insert(keys_.end(), keys); }
    void type(std::string_view text) { keys_.insert(keys_.end(), text.begin(), text.end()); }
    bool finished() const { return keys_.empty(); }

    KeyCode waitForKey() override {
        if (keys_.empty()) {
            ADD_FAILURE() << "a wait for a key beyond the script";
            throw ScriptEnded{};
        }
        if (display != nullptr) {
            screensAtWaits.push_back(display->shown);
            pageUpAtWaits.push_back(display->pageUp);
        }
        if (const auto action = actionsAtWaits.find(waits_++); action != actionsAtWaits.end()) {
            action->second();
        }
        const KeyCode key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void discardTypeAhead() override {}

    const RecordingDisplay* display = nullptr;
    std::vector<TextScreen> screensAtWaits;
    std::vector<bool> pageUpAtWaits;
    // Run while the program waits for its n-th key (from 0), as a user would act meanwhile.
    std::map<std::size_t, std::function<void()>> actionsAtWaits;

  private:
    std::deque<KeyCode> keys_;
    std::size_t waits_ = 0;
};

// A Speaker that only records into a SpeakerModel.
class RecordingSpeaker : public Speaker {
  public:
    void soundOn(std::uint16_t frequencyHz) override { model.soundOn(frequencyHz); }
    void soundOff() override { model.soundOff(); }
    void delayMs(std::uint16_t milliseconds) override { model.delayMs(milliseconds); }
    void finishEffect() override { ++finishedEffects; }
    bool audible() override { return true; }

    SpeakerModel model;
    int finishedEffects = 0;
};

// Records as well, and says that no sound device could be opened.
class DeviceLessSpeaker : public RecordingSpeaker {
  public:
    bool audible() override { return false; }
};

}  // namespace quolivar::testing
