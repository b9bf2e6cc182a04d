// F3 and Shift+F3 over the commits of a session: the record byte for byte after each, the
// field selected, the message row.
#include "editor/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/field_loop.h"
#include "editor_harness.h"
#include "form_colours.h"
#include "numbers/real48.h"
#include "text/utf8.h"

namespace quolivar::testing {
namespace {

FieldChange changeOf(int field) {
    FieldChange change;
    change.field = field;
    return change;
}

TEST(UndoHistoryTest, TakesBackAndMakesAgainAndANewChangeDropsWhatWasUndone) {
    UndoHistory history;
    EXPECT_FALSE(changeToUndo(history));
    recordChange(history, changeOf(1));
    recordChange(history, changeOf(2));
    EXPECT_FALSE(changeToRedo(history));
    EXPECT_EQ(changeToUndo(history)->field, 2);
    EXPECT_EQ(changeToUndo(history)->field, 1);
    EXPECT_FALSE(changeToUndo(history));
    EXPECT_EQ(changeToRedo(history)->field, 1);
    recordChange(history, changeOf(3));  // 2 can no longer be made again
    EXPECT_FALSE(changeToRedo(history));
    EXPECT_EQ(changeToUndo(history)->field, 3);
    EXPECT_EQ(changeToUndo(history)->field, 1);
    EXPECT_FALSE(changeToUndo(history));
}

TEST(UndoHistoryTest, KeepsTheLastChangesOnly) {
    UndoHistory history;
    for (std::size_t i = 0; i <= kMaxUndoneChanges; ++i) {
        recordChange(history, changeOf(static_cast<int>(i % 13) + 1));
    }
    std::size_t undone = 0;
    while (changeToUndo(history)) {
        ++undone;
    }
    EXPECT_EQ(undone, kMaxUndoneChanges);
}

std::string messageRow(const TextScreen& screen) {
    std::string row = utf8FromCp437(textAt(screen, 14, 24, 65));
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

class UndoLoopTest : public FieldLoopFixture {
  protected:
    // Keys, and after each the record as it then is: recordsAfter[n] after key n.
    void press(std::initializer_list<KeyCode> keys) {
        for (KeyCode key : keys) {
            editor.keyboard.press({key});
            ++keysPressed;
            editor.keyboard.actionsAtWaits[keysPressed] = [this] {
                recordsAfter.push_back(editor.state.record);
            };
        }
    }
    void type(std::string_view text) {
        for (char c : text) {
            press({static_cast<KeyCode>(c)});
        }
    }
    std::size_t keysPressed = 0;
    std::vector<DefinitionsRecord> recordsAfter;
};

// Commits on a term, a real and an integer; one that stores the same value again, which is no
// change; then F3 back past the start, Shift+F3 forward past the end, and a new commit after
// an F3, which leaves nothing to make again.
TEST_F(UndoLoopTest, F3TakesBackEachCommitThatChangedTheRecordAndShiftF3MakesItAgain) {
    DefinitionsRecord& record = editor.state.record;
    // f7's term from a file: a length byte above 40.
    constexpr Cp437View forty = "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*11"_cp437;
    setTerm(record, 7, forty);
    termArea(record, 7)[0] = 200;
    const DefinitionsRecord start = record;
    SetUp();
    type("x*x\r");  // f6 term
    press({kKeyRight});
    type("2\r");  // f6 A
    type("2\r");  // the same value: no change
    press({kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight});
    type("-5\r");  // f6 y scale: 65531
    press({kKeyDown, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft});
    type("x\r");  // f7 term: length byte 1
    press({kKeyF3, kKeyF3, kKeyF3, kKeyF3, kKeyF3});
    press({kKeyShiftF3, kKeyShiftF3, kKeyShiftF3, kKeyShiftF3, kKeyShiftF3});
    press({kKeyF3, kKeyF3});
    type("7\r");  // f6 y scale again, where the second F3 left the selection
    press({kKeyShiftF3, kKeyEsc});
    run();

    // The records before the F3s, one commit at a time.
    DefinitionsRecord afterTerm = start;
    setTerm(afterTerm, 6, "X*X"_cp437);
    DefinitionsRecord afterA = afterTerm;
    setParameterDefault(afterA, 6, 1, parseReal("2").value);
    DefinitionsRecord afterScale = afterA;
    setAxisSetting(afterScale, 6, AxisSetting::yScale, 65531);
    DefinitionsRecord edited = afterScale;
    setTerm(edited, 7, "X"_cp437);
    ASSERT_EQ(recordsAfter.size(), keysPressed - 1);
    const std::size_t firstUndo = 26;  // the key after "x" and Enter on f7's term
    ASSERT_EQ(recordsAfter.at(firstUndo - 1), edited);
    const struct {
        const DefinitionsRecord& record;
        const char* told;
        int function;
        int field;
    } steps[] = {
        // As much of the term as the row holds.
        {afterScale, "Rückgängig: f7 Term wieder X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*", 7, 1},
        {afterA, "Rückgängig: f6 y-Maßstab wieder 35", 6, 7},
        {afterTerm, "Rückgängig: f6 A wieder 1.000", 6, 2},
        {start, "Rückgängig: f6 Term wieder A*SIN(B*SQR(SIN(C*X)))", 6, 1},
        {start, "Nichts mehr rückgängig zu machen", 6, 1},
        {afterTerm, "Wiederholt: f6 Term wieder X*X", 6, 1},
        {afterA, "Wiederholt: f6 A wieder 2.000", 6, 2},
        {afterScale, "Wiederholt: f6 y-Maßstab wieder 65531", 6, 7},
        {edited, "Wiederholt: f7 Term wieder X", 7, 1},
        {edited, "Nichts zu wiederholen", 7, 1},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const std::size_t key = firstUndo + i;
        EXPECT_EQ(recordsAfter.at(key), steps[i].record) << key;
        const TextScreen& screen = atWait(key + 1);
        EXPECT_EQ(messageRow(screen), steps[i].told) << key;
        const FieldEntry& entry = fieldEntry(steps[i].field);
        EXPECT_TRUE(paintedAs(screen, entry.column, fieldRow(steps[i].function, steps[i].field),
                              entry.width, kYellowOnBrown))
            << key;
    }
    // F3 twice, then 7 on f6's y scale: what was undone cannot be made again.
    DefinitionsRecord afterSeven = afterA;
    setAxisSetting(afterSeven, 6, AxisSetting::yScale, 7);
    EXPECT_EQ(record, afterSeven);
    EXPECT_EQ(messageRow(lastWait()), "Nichts zu wiederholen");
    EXPECT_EQ(textAt(atWait(firstUndo + 2), 75, 7, 4), "  35"_cp437);  // the form's text
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
}

}  // namespace
}  // namespace quolivar::testing
