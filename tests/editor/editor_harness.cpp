/*
 * Runs the editor on in-memory devices and reads back what it drew and played. The constructor
 * readies record and screen, drawForm paints the function blocks, and run feeds the scripted keys
 * to the field loop. Expected tones come from a separate, short-lived editor, so they never mix
 * with those under test.
 */
#include "editor_harness.h"

#include "editor/field_loop.h"
#include "editor/form.h"
#include "record/definitions_record.h"

namespace quolivar::testing {

std::vector<Tone> tonesOf(const RecordingSpeaker& speaker) {
    std::vector<Tone> tones;
    for (const ToneEvent& event : speaker.model.events()) {
        tones.emplace_back(event.frequencyHz, event.durationMicroseconds);
    }
    return tones;
}

std::vector<Tone> tonesOfEffects(std::initializer_list<int> effects) {
    InMemoryEditor reference;
    for (int effect : effects) {
        playEffect(reference.console, effect);
    }
    return tonesOf(reference.speaker);
}

std::vector<Tone> errorTune() {
    // Spelled out here instead of calling playErrorTune, so that tests can hold that function
    // against it.
    return tonesOfEffects({5, 6, 6, 6, 5, 6, 6, 6});
}

Cp437Text textAt(const TextScreen& screen, int column, int row, int length) {
    Cp437Text text;
    for (int i = 0; i < length; ++i) {
        text +=
            static_cast<char>(cellCharacter(screen, cellIndex(static_cast<std::uint8_t>(column + i),
                                                              static_cast<std::uint8_t>(row))));
    }
    return text;
}

TextAttribute attributeAt(const TextScreen& screen, int column, int row) {
    return cellAttribute(
        screen, cellIndex(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)));
}

bool paintedAs(const TextScreen& screen, int column, int row, int length, TextAttribute attribute) {
    for (int i = 0; i < length; ++i) {
        if (attributeAt(screen, column + i, row) != attribute) {
            return false;
        }
    }
    return true;
}

DefinitionsRecord presetRecord() {
    DefinitionsRecord record;
    fillDefaults(record);
    return record;
}

void drawForm(InMemoryEditor& editor) {
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        // Fills state.shown along with the screen; later redraws of a row work from those texts.
        drawFunctionBlock(editor.console.screen, editor.state.shown, editor.state.record, function);
    }
}

void FieldLoopFixture::run() {
    editFields(editor.state);
    // Fails when the loop returned with keys left over, so the Esc that ends it must be the
    // script's last key.
    EXPECT_TRUE(editor.keyboard.finished());
}

InMemoryEditor::InMemoryEditor() {
    keyboard.display = &display;
    state.record = presetRecord();
    // Set before clearing, so that the cleared cells take background 3, which tests read as
    // attribute >> 4.
    setTextBackground(console.screen, 3);
    clearScreen(console.screen);
}

}  // namespace quolivar::testing
