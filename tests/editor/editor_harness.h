// The editor on an in-memory console: scripted keys, a display that keeps what it was
// shown, and a speaker that records, so tests read cells, colours, bytes and tunes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "editor/editor_state.h"
#include "test_devices.h"

namespace quolivar::testing {

using Tone = std::pair<std::uint16_t, std::int64_t>;  // frequency, duration in microseconds

std::vector<Tone> tonesOf(const RecordingSpeaker& speaker);
// What playEffect plays for these effects on a fresh console with sound on.
std::vector<Tone> tonesOfEffects(std::initializer_list<int> effects);
std::vector<Tone> errorTune();

// Text and colours read back from a screen, columns and rows from 1.
Cp437Text textAt(const TextScreen& screen, int column, int row, int length);
TextAttribute attributeAt(const TextScreen& screen, int column, int row);
// True when every cell of the run has this attribute.
bool paintedAs(const TextScreen& screen, int column, int row, int length, TextAttribute attribute);

struct InMemoryEditor {
    ScriptedKeyboard keyboard;
    RecordingDisplay display;
    RecordingSpeaker speaker;
    Console console{{}, true, display, keyboard, speaker};
    EditorState state{console, {}};

    InMemoryEditor();  // the record holds the built-in presets, the screen is cleared
    const TextScreen& screen() const { return console.screen; }
};

// The default record: built-in presets over zero bytes.
DefinitionsRecord presetRecord();

// The five function blocks of the editor's record on its screen, as a screen cycle draws them.
void drawForm(InMemoryEditor& editor);

// The field loop on the preset form, from f6 field 1.
class FieldLoopFixture : public ::testing::Test {
  protected:
    void SetUp() override { drawForm(editor); }
    // Until Esc on the form, every key of the script taken.
    void run();
    // The screen as it stood when the program waited for its n-th key (from 0), or its last.
    const TextScreen& atWait(std::size_t n) const { return editor.keyboard.screensAtWaits.at(n); }
    const TextScreen& lastWait() const { return editor.keyboard.screensAtWaits.back(); }

    InMemoryEditor editor;
};

}  // namespace quolivar::testing
