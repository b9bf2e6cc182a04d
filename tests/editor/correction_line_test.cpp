// The line that F4 opens on a field: its keys, the text it opens with, and its road through
// the field's one commit.
#include "editor/correction_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/field_loop.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor_harness.h"
#include "form_colours.h"
#include "numbers/real48.h"

namespace quolivar::testing {
namespace {

constexpr KeyCode kDelete = 7;
constexpr KeyCode kHome = 23;
constexpr KeyCode kEnd = 26;

struct KeysCase {
    const char* name;
    Selection selection;
    Cp437View opened;
    std::vector<KeyCode> keys;
    Cp437View text;  // afterwards
    std::size_t cursor;
    std::size_t scroll;
    CorrectionStep last;  // the step of the last key
};

TEST(CorrectionLineTest, KeysMoveTheCursorDeleteAndInsert) {
    const Selection termField{6, 1};
    const Selection realField{6, 2};
    const Selection integerField{6, 6};
    constexpr Cp437View forty = "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234"_cp437;
    const Cp437Text nines(21, '9');
    const KeysCase cases[] = {
        {"opens behind the text",
         termField,
         "A*X"_cp437,
         {},
         "A*X"_cp437,
         3,
         0,
         CorrectionStep::goOn},
        {"Left stops at the start",
         termField,
         "A*X"_cp437,
         {kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft},
         "A*X"_cp437,
         0,
         0,
         CorrectionStep::goOn},
        {"Right stops behind the end",
         termField,
         "A*X"_cp437,
         {kHome, kKeyRight, kKeyRight, kKeyRight, kKeyRight},
         "A*X"_cp437,
         3,
         0,
         CorrectionStep::goOn},
        {"Backspace deletes before the cursor, Del under it",
         termField,
         "A*SIN(X)"_cp437,
         {kKeyLeft, kKeyLeft, kKeyBackspace, kDelete},
         "A*SIN)"_cp437,
         5,
         0,
         CorrectionStep::goOn},
        {"Backspace at the start and Del at the end do nothing",
         termField,
         "X"_cp437,
         {kDelete, kHome, kKeyBackspace},
         "X"_cp437,
         0,
         0,
         CorrectionStep::goOn},
        {"characters go in at the cursor, small ones as capitals",
         termField,
         "A*X"_cp437,
         {kHome, kKeyRight, 'b', ' ', kEnd, '+', '1'},
         "AB *X+1"_cp437,
         7,
         0,
         CorrectionStep::goOn},
        {"other keys do nothing",
         termField,
         "X"_cp437,
         {9, kKeyF1, kKeyF4, kKeyAlt, 132, 0, 127, kKeyShiftTab},
         "X"_cp437,
         1,
         0,
         CorrectionStep::goOn},
        {"a full term takes nothing more",
         termField,
         forty,
         {kHome, '1'},
         forty,
         0,
         0,
         CorrectionStep::dropped},
        {"nor a full number", integerField, nines, {'9'}, nines, 21, 18, CorrectionStep::dropped},
        // A text as long as the field shows whole, the cursor in the cell after the field.
        {"a whole real", realField, "0.075"_cp437, {}, "0.075"_cp437, 5, 0, CorrectionStep::goOn},
        {"a whole integer", integerField, "155"_cp437, {}, "155"_cp437, 3, 0, CorrectionStep::goOn},
        {"Ctrl-K deletes to the end",
         termField,
         "A*SIN(X)"_cp437,
         {kHome, kKeyRight, kKeyRight, 11},
         "A*"_cp437,
         2,
         0,
         CorrectionStep::goOn},
        {"Ctrl-U empties the line",
         realField,
         "0.0625"_cp437,
         {kKeyLeft, 21},
         ""_cp437,
         0,
         0,
         CorrectionStep::goOn},
        {"Ctrl-Y too",
         termField,
         "A*X"_cp437,
         {kHome, 25, 'x'},
         "X"_cp437,
         1,
         0,
         CorrectionStep::goOn},
        {"a long text scrolls to the cursor",
         realField,
         "0.0625"_cp437,
         {kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft},
         "0.0625"_cp437,
         1,
         1,
         CorrectionStep::goOn},
        {"and back, as much text shown as fits",
         realField,
         "0.0625"_cp437,
         {kHome, kEnd, kKeyBackspace, kKeyBackspace},
         "0.06"_cp437,
         4,
         0,
         CorrectionStep::goOn},
        {"Enter commits",
         realField,
         "1"_cp437,
         {'2', kKeyEnter},
         "12"_cp437,
         2,
         0,
         CorrectionStep::commit},
        {"Up commits", realField, "1"_cp437, {kKeyUp}, "1"_cp437, 1, 0, CorrectionStep::commit},
        {"Down commits", realField, "1"_cp437, {kKeyDown}, "1"_cp437, 1, 0, CorrectionStep::commit},
        {"Esc revokes",
         realField,
         "1"_cp437,
         {'2', kKeyEsc},
         "12"_cp437,
         2,
         0,
         CorrectionStep::revoke},
    };
    for (const KeysCase& c : cases) {
        CorrectionLine line = openCorrectionLine(c.selection, c.opened);
        CorrectionStep step = CorrectionStep::goOn;
        for (KeyCode key : c.keys) {
            step = applyCorrectionKey(line, key);
        }
        EXPECT_EQ(line.text, c.text) << c.name;
        EXPECT_EQ(line.cursor, c.cursor) << c.name;
        EXPECT_EQ(line.scroll, c.scroll) << c.name;
        EXPECT_EQ(step, c.last) << c.name;
    }
}

struct OpenedCase {
    int field;
    std::function<void(DefinitionsRecord&)> store;
    Cp437View opened;
};

// The stored value exactly: the term as stored, a real as its shortest exact text (so that it
// reads back to the same six bytes), an integer as the form shows it, without its blanks.
TEST(CorrectionLineTest, OpensWithTheStoredValueAsText) {
    constexpr Cp437View forty = "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*11"_cp437;
    const OpenedCase cases[] = {
        {1, [](DefinitionsRecord&) {}, "A*SIN(B*SQR(SIN(C*X)))"_cp437},
        {1, [&](DefinitionsRecord& r) { setTerm(r, 6, forty); }, forty},
        {1, [](DefinitionsRecord& r) { setTerm(r, 6, "x  "_cp437); }, "x  "_cp437},
        {2, [](DefinitionsRecord& r) { setParameterDefault(r, 6, 1, parseReal("0.0625").value); },
         "0.0625"_cp437},
        {5, [](DefinitionsRecord& r) { setParameterDefault(r, 6, 4, parseReal("-1E38").value); },
         "-1E38"_cp437},
        {11, [](DefinitionsRecord&) {}, "0.1"_cp437},
        {6, [](DefinitionsRecord&) {}, "50"_cp437},
        {13, [](DefinitionsRecord& r) { setAxisSetting(r, 6, AxisSetting::yOrigin, 65531); },
         "65531"_cp437},
        // A zero whose other bytes are set, which no text gives: the form's text.
        {3,
         [](DefinitionsRecord& r) {
             setParameterDefault(r, 6, 2, Real48{{0, 1, 2, 3, 4, 5}});
         },
         "0.000"_cp437},
    };
    for (const OpenedCase& c : cases) {
        InMemoryEditor editor;
        c.store(editor.state.record);
        drawForm(editor);
        EXPECT_EQ(textToCorrect(editor.state, {6, c.field}), c.opened) << c.opened;
    }
}

class CorrectionLoopTest : public FieldLoopFixture {};

// F4 shows every character of a value that fits the field, the cursor in the cell after the
// field; a value just typed negative into an integer field as the field shows it; and of a
// term longer than its field nothing stays beside the line.
TEST_F(CorrectionLoopTest, TheLineShowsTheWholeValueAndNothingOfTheFieldsOldText) {
    struct WholeCase {
        const char* name;
        std::vector<KeyCode> keys;  // to the field, up to F4 and the keys in the line
        int column;                 // of the field
        int width;
        int row;
        Cp437View shown;  // from the field's column, its cells and two more
        int cursorColumn;
    };
    constexpr Cp437View forty = "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234"_cp437;
    const WholeCase cases[] = {
        {"155", {kKeyLeft, kKeyF4}, 75, 4, 20, " 155 "_cp437, 79},
        {"0.075",
         {kKeyRight, '0', '.', '0', '7', '5', kKeyEnter, kKeyF4},
         41,
         6,
         7,
         " 0.075  "_cp437,
         47},
        {"-5",
         {kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, '-', '5', kKeyEnter,
          kKeyF4},
         75,
         4,
         19,
         " -5  "_cp437,
         78},
        // Cells 39 and 40 showed the term's last two characters.
        {"forty",
         {kKeyDown, kKeyF4, kHome, kDelete, kDelete, kDelete, kDelete},
         2,
         37,
         10,
         " X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234  "_cp437,
         3},
    };
    for (const WholeCase& c : cases) {
        InMemoryEditor fresh;
        setTerm(fresh.state.record, 7, forty);
        drawForm(fresh);
        for (KeyCode key : c.keys) {
            fresh.keyboard.press({key});
        }
        fresh.keyboard.press({kKeyEsc, kKeyEsc});
        editFields(fresh.state);

        const TextScreen& open = fresh.keyboard.screensAtWaits.at(c.keys.size());
        EXPECT_EQ(textAt(open, c.column, c.row, int(c.shown.size())), c.shown) << c.name;
        EXPECT_EQ(open.cursorColumn, c.cursorColumn) << c.name;
        EXPECT_EQ(open.cursorRow, c.row) << c.name;
        // The line takes the cell after the field too.
        EXPECT_TRUE(paintedAs(open, c.column, c.row, c.width + 1, kYellowOnMagenta)) << c.name;
    }
}

TEST_F(CorrectionLoopTest, ARefusedEntryIsCorrectedInsteadOfTypedAgain) {
    editor.keyboard.type("a*sin(b*x");
    editor.keyboard.press({kKeyEnter, kKeyF4, kEnd, ')', kKeyEnter, kKeyEsc});
    run();

    EXPECT_EQ(term(editor.state.record, 6), "A*SIN(B*X)"_cp437);
    EXPECT_EQ(tonesOf(editor.speaker), errorTune());
    // Waits: 9 characters, Enter, F4 (the refusal told), End: the line holds the refused text.
    constexpr Cp437View told =
        "schließende Klammer fehlt, Stelle 10: A*SIN(B*X - F4: korrigieren"_cp437;
    EXPECT_EQ(textAt(atWait(10), 14, 24, 65), told);
    const TextScreen& open = atWait(11);
    EXPECT_EQ(textAt(open, 2, 7, 37), " A*SIN(B*X"_cp437 + Cp437Text(27, ' '));
    EXPECT_TRUE(paintedAs(open, 2, 7, 37, kYellowOnMagenta));
    EXPECT_EQ(open.cursorShape, cursorUnderline);
    EXPECT_EQ(open.cursorColumn, 12);  // behind the text
    EXPECT_EQ(open.cursorRow, 7);
    EXPECT_EQ(textAt(open, 6, 25, 73),
              "<ESC>: Widerrufen, <ENTER>: Bestätigen, \x1b \x1a Pos1 Ende, Rü"_cp437
              "ck Entf: löschen"_cp437);
    EXPECT_TRUE(paintedAs(open, 2, 25, 78, kBlueOnCyan));
    // Afterwards: committed, the cursor hidden, the status line back.
    const TextScreen& after = atWait(14);
    EXPECT_EQ(textAt(after, 2, 7, 12), " A*SIN(B*X) "_cp437);
    EXPECT_TRUE(paintedAs(after, 2, 7, 37, kYellowOnBrown));
    EXPECT_EQ(after.cursorShape, cursorHidden);
    EXPECT_EQ(textAt(after, 5, 25, 75),
              Cp437Text(21, ' ') + "Cursortasten:Auswahl, <ESC>:Ende"_cp437 + Cp437Text(22, ' '));
}

TEST_F(CorrectionLoopTest, OneCharacterOfAStoredTermIsChanged) {
    setTerm(editor.state.record, 7, "A*SIN(2*X)"_cp437);
    DefinitionsRecord expected = editor.state.record;
    setTerm(expected, 7, "A*SIN(3*X)"_cp437);
    editor.keyboard.press(
        {kKeyDown, kKeyF4, kKeyLeft, kKeyLeft, kKeyLeft, kKeyBackspace, '3', kKeyEnter, kKeyEsc});
    run();

    EXPECT_EQ(editor.state.record, expected);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
}

// F4 and then Enter, Up or Down on each field, whatever it holds, stores nothing: the value
// stays exactly as it is, as when moving through the field. Up and Down move as after an
// input; Esc stays.
TEST_F(CorrectionLoopTest, AnUnchangedTextStoresNothingOnEveryField) {
    DefinitionsRecord& record = editor.state.record;
    setTerm(record, 6, "x*x  "_cp437);
    setParameterDefault(record, 6, 1, parseReal("0.0625").value);
    setParameterDefault(record, 6, 2, Real48{{0, 1, 2, 3, 4, 5}});
    setParameterDefault(record, 6, 3, parseReal("1.7E38").value);
    setParameterDefault(record, 6, 4, parseReal("-2.9387358771E-39").value);
    setAxisSetting(record, 6, AxisSetting::xScale, 40000);
    setAxisSetting(record, 6, AxisSetting::yScale, 65535);
    setStepWidth(record, 6, 1, parseReal("123456789012345").value);
    setStepWidth(record, 6, 2, parseReal("1E-38").value);
    const DefinitionsRecord before = record;
    SetUp();
    for (int field = 1; field <= kFieldCount; ++field) {
        editor.keyboard.press({kKeyF4, kKeyEnter, kKeyF4, kKeyEsc, kKeyRight});
    }
    editor.keyboard.press({kKeyF4, kKeyDown, kKeyF4, kKeyUp, kKeyEsc});
    run();

    EXPECT_EQ(record, before);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
    // From f7's term, Down went on to f8's, Up back to f7's.
    const std::vector<TextScreen>& waits = editor.keyboard.screensAtWaits;
    EXPECT_TRUE(paintedAs(waits.at(waits.size() - 3), 2, 13, 37, kYellowOnBrown));
    EXPECT_TRUE(paintedAs(waits.back(), 2, 10, 37, kYellowOnBrown));
}

TEST_F(CorrectionLoopTest, EscLeavesTheFieldAsItWas) {
    editor.keyboard.press({kKeyRight, kKeyF4, kKeyBackspace, '9', kKeyEsc, kKeyEsc});
    run();

    EXPECT_EQ(editor.state.record, presetRecord());
    EXPECT_EQ(textAt(atWait(5), 41, 7, 6), " 1.000"_cp437);
    EXPECT_TRUE(paintedAs(atWait(5), 41, 7, 6, kYellowOnBrown));
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
}

// A changed text goes through the one commit: refused, it plays the tune, says why with the
// pointer to F4, and is what F4 opens with next; once an entry is stored there, F4 opens with
// the stored value again. An emptied line is refused as an empty entry.
TEST_F(CorrectionLoopTest, AChangedTextGoesThroughTheFieldsCommit) {
    editor.keyboard.press({kKeyRight, kKeyF4, ',', '5', kKeyEnter});  // "1,5"
    editor.keyboard.press({kKeyF4, kEnd, kKeyEnter});  // again, unchanged: refused again
    editor.keyboard.press({kKeyF4, kKeyLeft, kKeyBackspace, '.', kKeyDown});  // "1.5"
    editor.keyboard.press({kKeyUp, kKeyF4, kKeyEnter});                       // "1.5" unchanged
    editor.keyboard.press({kKeyLeft, kKeyF4});
    for (int i = 0; i < 22; ++i) {
        editor.keyboard.press({kKeyBackspace});
    }
    editor.keyboard.press({kKeyEnter, kKeyEsc});
    run();

    EXPECT_EQ(parameterDefault(editor.state.record, 6, 1), parseReal("1.5").value);
    EXPECT_EQ(term(editor.state.record, 6), term(presetRecord(), 6));
    const std::vector<Tone> once = errorTune();
    std::vector<Tone> thrice;
    for (int i = 0; i < 3; ++i) {
        thrice.insert(thrice.end(), once.begin(), once.end());
    }
    EXPECT_EQ(tonesOf(editor.speaker), thrice);
    // Waits: Right, F4, ",", "5", Enter; at F4 the refusal is told, at End the line holds it.
    EXPECT_EQ(textAt(atWait(5), 14, 24, 65).substr(0, 57),
              "Dezimalpunkt statt Komma, Stelle 2: 1,5 - F4: korrigieren"_cp437);
    EXPECT_EQ(textAt(atWait(7), 41, 7, 6), " 1,5  "_cp437);
    // F4 after the accepted "1.5" opens with the stored value.
    EXPECT_EQ(textAt(atWait(15), 41, 7, 6), " 1.5  "_cp437);
    // The emptied term field: "Operand fehlt".
    EXPECT_EQ(textAt(editor.keyboard.screensAtWaits.back(), 14, 24, 13), "Operand fehlt"_cp437);
}

TEST_F(CorrectionLoopTest, AFullLineDropsACharacterWithOneBellARun) {
    setTerm(editor.state.record, 6, "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234"_cp437);
    SetUp();
    editor.keyboard.press({kKeyF4, '5', '6', '7', kKeyBackspace, '8', '9', kKeyEsc, kKeyEsc});
    run();

    EXPECT_EQ(editor.display.bells, 2);  // for "5" and for "9"; "6" and "7" ran on
    // Told from the first character dropped until the line closes.
    for (std::size_t wait = 2; wait <= 7; ++wait) {
        EXPECT_EQ(textAt(atWait(wait), 14, 24, 21), "höchstens 40 Zeichen "_cp437) << wait;
    }
    EXPECT_EQ(textAt(atWait(8), 14, 24, 13), "Vollständig: "_cp437);
    EXPECT_EQ(term(editor.state.record, 6), "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234"_cp437);
}

// A refusal whose key moved the selection on names its field; while it is told, F4 goes back
// to that field with the refused text, from an input line or from the F4 line alike. Once
// another key has come, F4 corrects the field selected.
TEST(CorrectionLoopF4Test, F4FindsTheRefusedFieldWhileItsRefusalIsTold) {
    struct FindCase {
        const char* name;
        std::vector<KeyCode> keys;  // from f6 A, up to the F4 that is to find the field
        Cp437View opened;           // the F4 line's text
        int row;                    // where it stands: f6 A's row 7, or f7 A's row 10
    };
    const FindCase cases[] = {
        {"after the input line", {'0', ',', '5', kKeyDown, kKeyF4}, "0,5"_cp437, 7},
        {"after Right", {'0', ',', '5', kKeyRight, kKeyF4}, "0,5"_cp437, 7},
        {"after the F4 line", {kKeyF4, ',', '5', kKeyDown, kKeyF4}, "1,5"_cp437, 7},
        {"not after another key", {'0', ',', '5', kKeyDown, kKeyEnter, kKeyF4}, "2.5"_cp437, 10},
    };
    for (const FindCase& c : cases) {
        InMemoryEditor fresh;
        drawForm(fresh);
        fresh.keyboard.press({kKeyRight});
        for (KeyCode key : c.keys) {
            fresh.keyboard.press({key});
        }
        fresh.keyboard.press({kKeyEnd, kKeyEsc, kKeyEsc});
        editFields(fresh.state);

        const std::vector<TextScreen>& waits = fresh.keyboard.screensAtWaits;
        const TextScreen& told = waits.at(c.keys.size());  // at the F4
        if (c.row == 7) {
            EXPECT_EQ(textAt(told, 14, 24, 6), "f6 A: "_cp437) << c.name;
        }
        const TextScreen& open = waits.at(c.keys.size() + 1);
        Cp437Text line = " "_cp437 + c.opened;
        line.resize(7, ' ');
        EXPECT_EQ(textAt(open, 41, c.row, 7), line) << c.name;
        EXPECT_TRUE(paintedAs(open, 41, c.row, 7, kYellowOnMagenta)) << c.name;
        EXPECT_EQ(textAt(open, 14, 22, 10), c.row == 7 ? "Für f6(x):"_cp437 : "Für f7(x):"_cp437)
            << c.name;
        // The field left is at rest.
        EXPECT_TRUE(paintedAs(open, 41, c.row == 7 ? 10 : 7, 6, kBlackOnLightGrey)) << c.name;
        EXPECT_EQ(fresh.state.record, presetRecord()) << c.name;
    }
}

}  // namespace
}  // namespace quolivar::testing
