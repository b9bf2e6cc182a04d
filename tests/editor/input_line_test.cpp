/*
 * Feeds scripted keys to fieldInputLine on an in-memory editor and checks the text and end key it
 * returns, then what the screen shows meanwhile. The key that opens the line goes in as an
 * argument; the others are queued before the call, because the call itself reads them until one
 * ends the input. The screen test looks at a copy of the screen kept at a key wait, since the
 * prompt is gone once the call returns.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/input_line.h"
#include "editor/palette.h"
#include "editor_harness.h"
#include "form_colours.h"

namespace quolivar::testing {
namespace {

struct InputCase {
    const char* name;
    int field;
    std::vector<KeyCode> keys;  // the opening key first
    // Filled with blanks to the field's capacity, so 1.5 in field 2 comes back as five characters;
    // empty after Esc.
    std::string result;
    KeyCode endKey;
};

// The case's name stands for it in test names and failures, which stay the same from build
// to build.
void PrintTo(const InputCase& input, std::ostream* out) {
    *out << input.name;
}

class InputLineTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputLineTest, CollectsCharactersIntoTheFirstBlank) {
    const InputCase& input = GetParam();
    InMemoryEditor editor;
    // Starts at 1, as the front key is handed to the call below and would otherwise be typed
    // twice.
    for (std::size_t i = 1; i < input.keys.size(); ++i) {
        editor.keyboard.press({input.keys[i]});
    }
    const InputResult result = fieldInputLine(editor.state, {7, input.field}, input.keys.front());
    EXPECT_EQ(result.text, input.result);
    EXPECT_EQ(result.endKey, input.endKey);
    EXPECT_TRUE(editor.keyboard.finished());
}

const std::string k33Blanks(33, ' ');

// A typed blank leaves the first blank cell blank, so in BlankChangesNothing the 2 lands right
// behind the 1. Backspace, Tab and function keys are stored as characters, and small ASCII letters
// become capitals while 132 stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLineTest,
    ::testing::Values(InputCase{"RealEnter", 2, {'1', '.', '5', 13}, "1.5  ", 13},
                      InputCase{"TermInCapitals", 1, {'a', '*', 'x', 13}, "A*X" + k33Blanks, 13},
                      InputCase{"IntegerTakesThree", 6, {'1', '2', '3', '4', 13}, "123", 13},
                      InputCase{"BlankChangesNothing", 8, {'1', ' ', '2', 13}, "12   ", 13},
                      InputCase{"BackspaceIsEntered", 3, {'1', '2', 8, 13}, "12\x08  ", 13},
                      InputCase{"OtherKeysAreEntered", 4, {'x', 201, 9, 'q', 13}, "X\xc9\tQ ", 13},
                      InputCase{"F4IsACharacterToo", 4, {'x', 204, 13}, "X\xcc   ", 13},
                      InputCase{"UmlautsStay", 5, {'a', 132, 13}, "A\x84   ", 13},
                      InputCase{"EscRevokes", 2, {'1', '2', 27}, "", 27},
                      InputCase{"EscRevokesAFullLine", 6, {'9', '9', '9', '9', 27}, "", 27},
                      InputCase{"UpEnds", 2, {'7', 5}, "7    ", 5},
                      InputCase{"DownEnds", 2, {'7', 24}, "7    ", 24},
                      InputCase{"LeftEnds", 2, {'7', 19}, "7    ", 19},
                      InputCase{"RightEnds", 2, {'7', 4}, "7    ", 4}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(InputLineScreenTest, ShowsInputAndPromptWhileOpenAndRestoresTheStatusRow) {
    InMemoryEditor editor;
    const TextScreen& screen = editor.screen();
    writeStatusLine(editor.console.screen);
    editor.keyboard.press({'2', 13});

    EXPECT_EQ(fieldInputLine(editor.state, {7, 9}, '1').text, "12   ");
    // One copy for each queued key; the assertion must stop the test here, as index 1 is read
    // next.
    ASSERT_EQ(editor.keyboard.screensAtWaits.size(), 2u);
    // At the second key: both characters in the field, the prompt over the status line.
    const TextScreen& open = editor.keyboard.screensAtWaits[1];
    EXPECT_EQ(textAt(open, 48, 11, 6), " 12   ");
    EXPECT_TRUE(paintedAs(open, 48, 11, 6, kYellowOnMagenta));
    EXPECT_EQ(textAt(open, 20, 25, 41), "<ESC>: Widerrufen,    <ENTER>: Best\x84tigen");
    EXPECT_TRUE(paintedAs(open, 2, 25, 78, kBlueOnCyan));
    // Afterwards the field still shows the input; row 25 only the status line.
    EXPECT_EQ(textAt(screen, 48, 11, 6), " 12   ");
    // The status text fills columns 26 to 57, the prompt filled 20 to 60, so the blanks on both
    // sides prove that its ends are gone too.
    EXPECT_EQ(textAt(screen, 5, 25, 75),
              std::string(21, ' ') + "Cursortasten:Auswahl, <ESC>:Ende" + std::string(22, ' '));
    EXPECT_TRUE(paintedAs(screen, 5, 25, 75, kBlueOnCyan));
}

}  // namespace
}  // namespace quolivar::testing
