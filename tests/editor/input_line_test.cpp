#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/input_line.h"
#include "editor/palette.h"
#include "editor_harness.h"
#include "form_colours.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

struct InputCase {
    const char* name;
    int field;
    std::vector<KeyCode> keys;  // the opening key first
    std::optional<Cp437View> entry;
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
    for (std::size_t i = 1; i < input.keys.size(); ++i) {
        editor.keyboard.press({input.keys[i]});
    }
    const InputResult result = fieldInputLine(editor.state, {7, input.field}, input.keys.front());
    EXPECT_EQ(result.entry, input.entry);
    EXPECT_EQ(result.endKey, input.endKey);
    EXPECT_TRUE(editor.keyboard.finished());
}

// The entry comes in capitals without the buffer's blanks behind it; Esc and a line with
// nothing in it leave none.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLineTest,
    ::testing::Values(
        InputCase{"RealEnter", 2, {'1', '.', '5', 13}, "1.5"_cp437, 13},
        InputCase{"TermInCapitals", 1, {'a', '*', 'x', 13}, "A*X"_cp437, 13},
        InputCase{"IntegerTakesThree", 6, {'1', '2', '3', '4', 13}, "123"_cp437, 13},
        InputCase{"BlankChangesNothing", 8, {'1', ' ', '2', 13}, "12"_cp437, 13},
        InputCase{"BackspaceDeletesTheLastCharacter", 3, {'1', '2', 8, 13}, "1"_cp437, 13},
        InputCase{"BackspaceDeletesTheFirstToo", 3, {'1', 8, 8, '5', 13}, "5"_cp437, 13},
        InputCase{"BackspaceMakesRoom", 6, {'1', '2', '3', '4', 8, '9', 13}, "129"_cp437, 13},
        InputCase{"ABlankOpensAndFillsNothing", 2, {' ', '5', 13}, "5"_cp437, 13},
        InputCase{"NothingLeftIsNoEntry", 2, {'1', 8, 13}, std::nullopt, 13},
        InputCase{"OnlyBlanksAreNoEntry", 1, {' ', ' ', 5}, std::nullopt, 5},
        InputCase{"OtherKeysAreEntered", 4, {'x', 201, 9, 'q', 13}, "X╔\tQ"_cp437, 13},
        InputCase{"F4IsACharacterToo", 4, {'x', 204, 13}, "X╠"_cp437, 13},
        InputCase{"UmlautsStay", 5, {'a', 132, 13}, "Aä"_cp437, 13},
        InputCase{"EscRevokes", 2, {'1', '2', 27}, std::nullopt, 27},
        InputCase{"EscRevokesAFullLine", 6, {'9', '9', '9', '9', 27}, std::nullopt, 27},
        InputCase{"UpEnds", 2, {'7', 5}, "7"_cp437, 5},
        InputCase{"DownEnds", 2, {'7', 24}, "7"_cp437, 24},
        InputCase{"LeftEnds", 2, {'7', 19}, "7"_cp437, 19},
        InputCase{"RightEnds", 2, {'7', 4}, "7"_cp437, 4}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(InputLineScreenTest, ShowsInputAndPromptWhileOpenAndRestoresTheStatusRow) {
    InMemoryEditor editor;
    const TextScreen& screen = editor.screen();
    writeStatusLine(editor.console.screen);
    editor.keyboard.press({'2', 13});

    EXPECT_EQ(fieldInputLine(editor.state, {7, 9}, '1').entry, "12"_cp437);
    ASSERT_EQ(editor.keyboard.screensAtWaits.size(), 2u);
    // At the second key: both characters in the field, the prompt over the status line.
    const TextScreen& open = editor.keyboard.screensAtWaits[1];
    EXPECT_EQ(textAt(open, 48, 11, 6), " 12   "_cp437);
    EXPECT_TRUE(paintedAs(open, 48, 11, 6, kYellowOnMagenta));
    EXPECT_EQ(textAt(open, 20, 25, 41), "<ESC>: Widerrufen,    <ENTER>: Bestätigen"_cp437);
    EXPECT_TRUE(paintedAs(open, 2, 25, 78, kBlueOnCyan));
    // Afterwards the field still shows the input; row 25 only the status line.
    EXPECT_EQ(textAt(screen, 48, 11, 6), " 12   "_cp437);
    EXPECT_EQ(textAt(screen, 5, 25, 75),
              Cp437Text(21, ' ') + "Cursortasten:Auswahl, <ESC>:Ende"_cp437 + Cp437Text(22, ' '));
    EXPECT_TRUE(paintedAs(screen, 5, 25, 75, kBlueOnCyan));
}

}  // namespace
}  // namespace quolivar::testing
