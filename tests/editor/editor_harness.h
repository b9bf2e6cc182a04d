// The editor on an in-memory console: scripted keys, a display that keeps what it was
// shown, and a speaker that records, so tests read cells, colours, bytes and tunes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/speaker_model.h"
#include "editor/editor_state.h"

namespace quolivar::testing {

// Thrown when the editor waits for a key that the script does not hold.
struct ScriptEnded {};

// Keeps the screen as it was last shown and counts the bells it rang.
class RecordingDisplay : public Display {
  public:
    void show(TextScreen& screen) override {
        bells += screen.pendingBells;
        screen.pendingBells = 0;
        shown = screen;
        ++shows;
    }

    TextScreen shown;
    int bells = 0;
    int shows = 0;
};

// Hands out the script's keys and keeps the screen as shown at each wait (readKey shows
// the screen just before it waits, so that is what the user saw when pressing the key).
class ScriptedKeyboard : public Keyboard {
  public:
    void press(std::initializer_list<KeyCode> keys) { keys_.insert(keys_.end(), keys); }
    void type(std::string_view text) { keys_.insert(keys_.end(), text.begin(), text.end()); }
    bool finished() const { return keys_.empty(); }

    KeyCode waitForKey() override {
        if (keys_.empty()) {
            ADD_FAILURE() << "the editor waits for a key beyond the script";
            throw ScriptEnded{};
        }
        if (display != nullptr) {
            screensAtWaits.push_back(display->shown);
        }
        const KeyCode key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void discardTypeAhead() override {}

    const RecordingDisplay* display = nullptr;
    std::vector<TextScreen> screensAtWaits;

  private:
    std::deque<KeyCode> keys_;
};

class DeviceLessSpeaker : public RecordingSpeaker {
  public:
    bool audible() override { return false; }
};

using Tone = std::pair<std::uint16_t, std::int64_t>;  // frequency, duration in microseconds

std::vector<Tone> tonesOf(const RecordingSpeaker& speaker);
// What playEffect plays for these effects on a fresh console with sound on.
std::vector<Tone> tonesOfEffects(std::initializer_list<int> effects);
std::vector<Tone> errorTune();

// Text and colours read back from a screen, columns and rows from 1.
std::string textAt(const TextScreen& screen, int column, int row, int length);
TextAttribute attributeAt(const TextScreen& screen, int column, int row);
// True when every cell of the run has this attribute.
bool paintedAs(const TextScreen& screen, int column, int row, int length, TextAttribute attribute);

struct InMemoryEditor {
    ScriptedKeyboard keyboard;
    RecordingDisplay display;
    RecordingSpeaker speaker;
    Console console{{}, true, display, keyboard, speaker};
    EditorState state{console, {}, 0};

    InMemoryEditor();  // the record holds the built-in presets, the screen is cleared
    const TextScreen& screen() const { return console.screen; }
};

// The default record: built-in presets over zero bytes.
DefinitionsRecord presetRecord();

}  // namespace quolivar::testing
