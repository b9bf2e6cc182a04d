#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "editor/field_loop.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/help_page.h"
#include "editor/input_line.h"
#include "editor/palette.h"
#include "editor_harness.h"
#include "fields/value_text.h"
#include "form_colours.h"
#include "numbers/real48.h"
#include "termcompiler/term_check.h"

namespace quolivar::testing {
namespace {

struct Move {
    Selection from;
    KeyCode key;
    Selection to;
};

TEST(MoveSelectionTest, StepsAndWrapsInBothRings) {
    const Move moves[] = {
        {{6, 1}, kKeyUp, {10, 13}},
        {{6, 1}, kKeyLeft, {10, 13}},
        {{10, 13}, kKeyDown, {6, 1}},
        {{10, 13}, kKeyRight, {6, 1}},
        {{6, 5}, kKeyUp, {10, 4}},
        {{10, 5}, kKeyDown, {6, 6}},
        {{8, 1}, kKeyLeft, {7, 13}},
        {{8, 13}, kKeyRight, {9, 1}},
        {{7, 8}, kKeyUp, {6, 8}},
        {{7, 8}, kKeyDown, {8, 8}},
        {{7, 8}, kKeyLeft, {7, 7}},
        {{7, 8}, kKeyRight, {7, 9}},
        {{7, 8}, kKeyEnter, {7, 8}},
        {{7, 8}, 'S', {7, 8}},
        // Tab and Shift+Tab as Right and Left.
        {{7, 8}, kKeyTab, {7, 9}},
        {{7, 8}, kKeyShiftTab, {7, 7}},
        {{10, 13}, kKeyTab, {6, 1}},
        {{6, 1}, kKeyShiftTab, {10, 13}},
    };
    for (const Move& move : moves) {
        Selection selection = move.from;
        moveSelection(selection, move.key);
        EXPECT_EQ(selection.function, move.to.function)
            << "from f" << move.from.function << " field " << move.from.field << ", key "
            << int(move.key);
        EXPECT_EQ(selection.field, move.to.field) << "from f" << move.from.function << " field "
                                                  << move.from.field << ", key " << int(move.key);
    }
}

TEST(MoveSelectionTest, RightWalksAllFieldsOnceAndDownToo) {
    for (KeyCode key : {kKeyRight, kKeyDown}) {
        Selection selection;
        std::set<std::pair<int, int>> seen;
        for (int step = 0; step < 65; ++step) {
            seen.emplace(selection.function, selection.field);
            moveSelection(selection, key);
        }
        EXPECT_EQ(seen.size(), 65u);
        EXPECT_EQ(selection.function, 6);
        EXPECT_EQ(selection.field, 1);
    }
}

class FieldLoopTest : public FieldLoopFixture {
  protected:
    const DefinitionsRecord presets = presetRecord();
};

TEST_F(FieldLoopTest, TypedStepWidthIsStoredShownAndDownMovesOn) {
    editor.keyboard.press(
        {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight});
    editor.keyboard.type("0.5");
    editor.keyboard.press({kKeyDown, kKeyEsc});
    run();

    EXPECT_EQ(stepWidth(editor.state.record, 7, 1), parseReal("0.5").value);
    EXPECT_EQ(textAt(editor.screen(), 41, 11, 6), " 0.500"_cp437);
    EXPECT_TRUE(paintedAs(editor.screen(), 41, 11, 6, kBlackOnLightGrey));
    // Before the last key: f8 field 8 is selected and its help shown.
    EXPECT_TRUE(paintedAs(lastWait(), 41, 14, 6, kYellowOnBrown));
    EXPECT_EQ(textAt(lastWait(), 14, 22, 10), "Für f8(x):"_cp437);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
}

TEST_F(FieldLoopTest, RejectedTermPlaysTheErrorTuneAndKeepsTheTerm) {
    editor.keyboard.type("(X");
    editor.keyboard.press({kKeyEnter, kKeyEsc});
    run();

    EXPECT_EQ(editor.state.record, presets);
    EXPECT_EQ(tonesOf(editor.speaker), errorTune());
    EXPECT_EQ(textAt(editor.screen(), 2, 7, 37),
              " A*SIN(B*SQR(SIN(C*X)))"_cp437 + Cp437Text(14, ' '));
}

TEST_F(FieldLoopTest, AcceptedTermIsStoredWithoutTrailingBlanks) {
    editor.keyboard.type("1*sin(x)");
    editor.keyboard.press({kKeyRight, kKeyEsc});
    run();

    EXPECT_EQ(term(editor.state.record, 6), "1*SIN(X)"_cp437);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
    EXPECT_EQ(textAt(editor.screen(), 2, 7, 37), " 1*SIN(X)"_cp437 + Cp437Text(28, ' '));
    EXPECT_TRUE(paintedAs(lastWait(), 41, 7, 6, kYellowOnBrown));  // Right went on to field 2
}

// Every printable key opens the input line as its first character; nothing typed is dropped.
TEST_F(FieldLoopTest, EveryPrintableKeyOpensTheInputLine) {
    struct TypedCase {
        int field;
        const char* typed;
        bool accepted;
        Cp437View shown;  // the field's text after Enter
    };
    const TypedCase cases[] = {
        {1, "sin(x)*a", true, " SIN(X)*A"_cp437},
        {1, "e*x", false, " A*SIN(B*SQR(SIN(C*X)))"_cp437},   // E is no name, and is told so
        {1, ".5*x", false, " A*SIN(B*SQR(SIN(C*X)))"_cp437},  // no digit before the point
        {2, ".5", true, " 0.500"_cp437},                      // a number may begin with it
        {2, " 5", true, " 5.000"_cp437},                      // a blank opens, and fills nothing
        {6, "+9", true, "   9"_cp437},
    };
    for (const TypedCase& c : cases) {
        InMemoryEditor fresh;
        drawForm(fresh);
        for (int step = 1; step < c.field; ++step) {
            fresh.keyboard.press({kKeyRight});
        }
        fresh.keyboard.type(c.typed);
        fresh.keyboard.press({kKeyEnter, kKeyEsc});
        editFields(fresh.state);

        const FieldEntry& entry = fieldEntry(c.field);
        // At the second key the line is open with the first, as typed.
        const TextScreen& open = fresh.keyboard.screensAtWaits.at(c.field);
        EXPECT_TRUE(paintedAs(open, entry.column, 7, entry.width, kYellowOnMagenta)) << c.typed;
        EXPECT_EQ(textAt(open, entry.column + 1, 7, 1), Cp437Text(1, c.typed[0])) << c.typed;
        EXPECT_EQ(textAt(fresh.screen(), entry.column, 7, int(c.shown.size())), c.shown) << c.typed;
        EXPECT_EQ(fresh.state.record == presets, !c.accepted) << c.typed;
        EXPECT_EQ(tonesOf(fresh.speaker).empty(), c.accepted) << c.typed;
    }
}

TEST_F(FieldLoopTest, EscInTheInputLineKeepsValueAndSelection) {
    editor.keyboard.press({kKeyRight});
    editor.keyboard.type("12");
    editor.keyboard.press({kKeyEsc, kKeyEsc});
    run();

    EXPECT_EQ(editor.state.record, presets);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
    EXPECT_EQ(textAt(editor.screen(), 41, 7, 6), " 1.000"_cp437);
    EXPECT_TRUE(paintedAs(lastWait(), 41, 7, 6, kYellowOnBrown));  // still field 2 of f6
    // After the loop no field is highlighted and the help is hidden.
    EXPECT_TRUE(paintedAs(editor.screen(), 41, 7, 6, kBlackOnLightGrey));
    EXPECT_TRUE(paintedAs(editor.screen(), 14, 22, 65, kCyanOnCyan));
}

TEST_F(FieldLoopTest, KeysWithoutTypingKeepStoredValuesExactly) {
    DefinitionsRecord& record = editor.state.record;
    setParameterDefault(record, 6, 1, parseReal("0.0625").value);
    setAxisSetting(record, 6, AxisSetting::xScale, 40000);
    setTerm(record, 6, "X  "_cp437);
    const DefinitionsRecord before = record;
    SetUp();  // draw the changed values

    // Enter, End, F3 and moving away on the term, real and integer fields.
    editor.keyboard.press({kKeyEnter, kKeyEnd, kKeyRight, 203, kKeyEnter, kKeyRight, kKeyRight,
                           kKeyRight, kKeyRight, 13, kKeyLeft, kKeyEsc});
    run();

    EXPECT_EQ(record, before);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
    EXPECT_EQ(textAt(editor.screen(), 41, 7, 6), " 0.063"_cp437);
    EXPECT_EQ(textAt(editor.screen(), 70, 7, 5), "40000"_cp437);
    EXPECT_EQ(textAt(editor.screen(), 2, 7, 5), " X   "_cp437);
}

TEST_F(FieldLoopTest, InvalidStoredTermWarnsAtEveryKeyOnItsField) {
    setTerm(editor.state.record, 6, "(X"_cp437);
    const DefinitionsRecord before = editor.state.record;
    editor.keyboard.press({kKeyEnter, kKeyEsc});
    run();

    EXPECT_EQ(editor.state.record, before);
    std::vector<Tone> twice = errorTune();
    const std::vector<Tone> once = errorTune();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(tonesOf(editor.speaker), twice);
}

TEST_F(FieldLoopTest, ACommittedFieldsRowIsDrawnAgainAsTheBlockDrawingDrawsIt) {
    editor.keyboard.press({kKeyRight});
    editor.keyboard.type("12345");
    editor.keyboard.press({kKeyEnter});
    editor.keyboard.type("9");
    editor.keyboard.press({kKeyEnter, kKeyEsc});
    run();

    const std::vector<TextScreen>& waits = editor.keyboard.screensAtWaits;
    // "12345.000" runs into the gap after A, and B, drawn after it, reads right.
    const TextScreen& afterLong = waits.at(7);
    EXPECT_EQ(textAt(afterLong, 41, 7, 13), "12345.0 1.000"_cp437);
    EXPECT_EQ(textAt(afterLong, 55, 7, 6), " 1.000"_cp437);
    // A shorter text leaves nothing of the longer one: the gap is cleared again.
    const TextScreen& afterShort = waits.back();
    EXPECT_EQ(textAt(afterShort, 41, 7, 13), " 9.000  1.000"_cp437);
    EXPECT_EQ(attributeAt(afterShort, 47, 7), attributeAt(afterShort, 1, 7));
}

TEST_F(FieldLoopTest, AStoredTermOfFortyCharactersLeavesTheNextFieldItsOwnText) {
    constexpr Cp437View forty = "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*11"_cp437;
    setTerm(editor.state.record, 6, forty);
    setParameterDefault(editor.state.record, 6, 1, parseReal("-2.5").value);
    SetUp();
    editor.keyboard.press({kKeyEnter, kKeyEsc});
    run();

    // Characters 37 and 38 stand in the gap; field 2 shows A, not the term's last two.
    EXPECT_EQ(textAt(editor.screen(), 39, 7, 8), "X*-2.500"_cp437);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());
}

// Whether a cell of a function's row of fields lies in no field: a gap or the row's end.
bool betweenFields(int column, int rowOffset) {
    for (const FieldEntry& entry : FieldTable) {
        if (entry.rowOffset == rowOffset && column >= entry.column &&
            column < entry.column + entry.width) {
            return false;
        }
    }
    return true;
}

// A text longer than its room, typed into a field, as the form draws it: whole up to the row's
// end, the later fields over it, so that it shows in its room and in the gaps after the later
// fields, in the fields' colours; every other cell of the blocks shows what it shows with the
// presets. While the field is selected, the message row shows the whole text.
TEST_F(FieldLoopTest, ATextLongerThanItsRoomShowsItsTailBetweenTheLaterFields) {
    struct LongCase {
        int field;
        const char* typed;
        Cp437Text shown;  // the whole text after the commit
    };
    const Cp437Text huge = "1"_cp437 + Cp437Text(38, '0') + ".000"_cp437;
    const LongCase cases[] = {
        {2, "1E38", huge},
        {5, "-1E38", "-1"_cp437 + Cp437Text(38, '0') + ".000"_cp437},
        {8, "1E38", huge},
        {11, "1E38", huge},
        {6, "4E4", Cp437Text("-25536"_cp437)},  // right after its commit an integer reads signed
    };
    for (const LongCase& c : cases) {
        InMemoryEditor fresh;
        drawForm(fresh);
        const TextScreen presetsShown = fresh.screen();
        for (int step = 1; step < c.field; ++step) {
            fresh.keyboard.press({kKeyRight});
        }
        fresh.keyboard.type(c.typed);
        fresh.keyboard.press({kKeyEnter, kKeyEsc});
        editFields(fresh.state);

        const TextScreen& after = fresh.keyboard.screensAtWaits.back();
        const FieldEntry& entry = fieldEntry(c.field);
        const int room = static_cast<int>(fieldTextRoom(c.field));
        const int textEnd = std::min(entry.column + int(c.shown.size()), kScreenColumns + 1);
        std::string differing;
        for (int row = 6; row <= 10; ++row) {
            for (int column = 1; column <= kScreenColumns; ++column) {
                const bool ofText =
                    row == fieldRow(6, c.field) && column >= entry.column && column < textEnd &&
                    (column < entry.column + room || betweenFields(column, entry.rowOffset));
                const TextScreen& model = ofText ? after : presetsShown;
                const bool asText =
                    !ofText || (textAt(after, column, row, 1) ==
                                    c.shown.substr(std::size_t(column - entry.column), 1) &&
                                (column < entry.column + entry.width ||  // still selected
                                 attributeAt(after, column, row) == kBlackOnLightGrey));
                if (!asText || textAt(after, column, row, 1) != textAt(model, column, row, 1) ||
                    attributeAt(after, column, row) >> 4 != attributeAt(model, column, row) >> 4) {
                    differing += " " + std::to_string(column) + "/" + std::to_string(row);
                }
            }
        }
        EXPECT_EQ(differing, "") << c.typed << " in field " << c.field << ": columns/rows";
        const Cp437Text whole = "Vollständig: "_cp437 + c.shown;
        EXPECT_EQ(textAt(after, 14, 24, 65), whole + Cp437Text(65 - whole.size(), ' ')) << c.typed;
        EXPECT_TRUE(tonesOf(fresh.speaker).empty()) << c.typed;
    }
}

TEST_F(FieldLoopTest, TheMessageRowShowsNoWholeTextOfAFieldThatFits) {
    // The presets, a stored term of 38 characters (its last two in the gap) and one of 39.
    setTerm(editor.state.record, 7, "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*11"_cp437);
    setTerm(editor.state.record, 8, "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*1"_cp437);
    SetUp();
    editor.keyboard.press({kKeyRight, kKeyRight, kKeyLeft, kKeyLeft, kKeyDown, kKeyDown, kKeyEsc});
    run();

    const std::vector<TextScreen>& waits = editor.keyboard.screensAtWaits;
    for (std::size_t wait = 0; wait < 5; ++wait) {
        EXPECT_EQ(textAt(waits[wait], 14, 24, 65), Cp437Text(65, ' ')) << wait;
    }
    constexpr Cp437View whole = "Vollständig: X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*1"_cp437;
    EXPECT_EQ(textAt(waits[6], 14, 24, 65), whole + Cp437Text(65 - whole.size(), ' '));
}

struct IntegerCase {
    const char* typed;
    bool accepted;
    std::uint16_t stored;  // when accepted
    Cp437View shown;       // from the field on, right after the commit of the typed text
};

// What a commit stores and shows is the commit's own (tests/fields); the loop shows its text,
// sounds a refusal, and after a key without typing shows the bits unsigned again.
TEST_F(FieldLoopTest, IntegerFieldsStoreSixteenBitsAndRefuseWhatTheyCannotHold) {
    const IntegerCase cases[] = {
        {"-5", true, 65531, "  -5"_cp437},
        {"4E4", true, 40000, "-2553  35"_cp437},
        {"7E4", false, 0, "  50"_cp437},
    };
    for (const IntegerCase& c : cases) {
        InMemoryEditor fresh;
        drawForm(fresh);
        fresh.keyboard.press(
            {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight});  // to the x scale
        fresh.keyboard.type(c.typed);
        fresh.keyboard.press({kKeyEnter, kKeyEsc});
        editFields(fresh.state);

        const std::uint16_t stored = axisSetting(fresh.state.record, 6, AxisSetting::xScale);
        EXPECT_EQ(stored, c.accepted ? c.stored : 50) << c.typed;
        EXPECT_EQ(textAt(fresh.keyboard.screensAtWaits.back(), 70, 7, int(c.shown.size())), c.shown)
            << c.typed;
        // Esc committed the field once more, without typing: it shows the bits unsigned.
        EXPECT_EQ(textAt(fresh.screen(), 70, 7, 5),
                  (integerFieldText(stored) + " "_cp437).substr(0, 5))
            << c.typed;
        EXPECT_EQ(tonesOf(fresh.speaker).empty(), c.accepted) << c.typed;
    }
}

// A page row as text, each glyph that is ASCII as itself and any other as "#".
std::string pageRow(const Page& page, int row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        const char32_t glyph =
            page.cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)].glyph;
        text += glyph < 128 ? static_cast<char>(glyph) : '#';
    }
    return text;
}

TEST_F(FieldLoopTest, F1ShowsTheHelpAndAnyKeyBringsTheFormBackAsItWas) {
    // On f7 field 3, F1; then "X", a key that would open the input line, only ends the help.
    editor.keyboard.press({kKeyDown, kKeyRight, kKeyRight, kKeyF1, 'X', kKeyEsc});
    run();

    const std::vector<TextScreen>& waits = editor.keyboard.screensAtWaits;
    ASSERT_EQ(waits.size(), 6u);
    EXPECT_EQ(editor.keyboard.pageUpAtWaits,
              (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(waits[5].cells, waits[3].cells);  // the same field selected, the same help
    EXPECT_EQ(waits[5].cursorShape, waits[3].cursorShape);
    EXPECT_TRUE(paintedAs(waits[5], 48, 10, 6, kYellowOnBrown));
    EXPECT_EQ(editor.state.record, presets);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());

    ASSERT_EQ(editor.display.pages.size(), 1u);
    const Page& help = editor.display.pages[0];
    std::string all;
    for (int row = 1; row <= kScreenRows; ++row) {
        all += pageRow(help, row) + "\n";
    }
    for (const char* shown : {"SIN(X)*A",
                              "das letzte,",
                              "A+B^C*D = (A+B^C)*D",
                              "-X^2 = (-X)^2",
                              "2^3^4 = (2^3)^4",
                              "36 Zeichen",
                              "1E$10",
                              "PI",
                              "SQRT",
                              "Datei: mirelvax.def",
                              "cp DATEI.save DATEI",
                              "quolivar-def diff DATEI DATEI.save",
                              "255",
                              "F2: Vorschau",
                              "Umschalt+F3",
                              "Umschalt+Tab",
                              "F4: Feld bearbeiten",
                              "40 Zeichen",
                              "Strg+U",
                              "Strg+K"}) {
        EXPECT_NE(all.find(shown), std::string::npos) << shown << "\n" << all;
    }
    // Every line whole: none reaches the last column, where it would be cut.
    for (int row = 1; row <= kScreenRows; ++row) {
        EXPECT_EQ(help.cells[static_cast<std::size_t>(row * 80 - 1)].glyph, U' ') << row;
    }
    // What the page shows as terms and numbers in terms, the compiler takes.
    for (const Cp437View term : {"SIN(X)*A"_cp437, "A+B^C*D"_cp437, "-X^2"_cp437, "X*-2"_cp437,
                                 "2^3^4"_cp437, "A+(B^C)*D"_cp437, "2.5"_cp437, "0.5"_cp437,
                                 "1.5E-3"_cp437, "1E$10"_cp437, "1E16"_cp437}) {
        CompiledCode code;
        EXPECT_TRUE(checkTypedTerm(term, code).result.accepted()) << term;
    }
    // In the form's colours over the whole screen: cyan everywhere, the title blue.
    for (const PageCell& cell : help.cells) {
        EXPECT_EQ(cell.attribute >> 4, 3);
    }
    EXPECT_EQ(pageRow(help, 2).substr(13, 24), "Q U O L I V A R  - Hilfe");
    EXPECT_EQ(help.cells[80 + 13].attribute, kBlueOnCyan);
}

// F1 names the file as given, cut in the middle where the row is too short, and a hang-up's
// copy newer than it in the rows of the way back, with the commands to compare and take it.
TEST(HelpPageTest, NamesTheFileAndTheWayBackAfterAHangUp) {
    const std::string deep = std::string(80, 'd') + "/second.def";
    const LeftOverCopy save{"../plot/second.def.save",
                            "quolivar-def diff ../plot/second.def ../plot/second.def.save",
                            "cp ../plot/second.def.save ../plot/second.def"};
    const Page named = helpPage("../plot/second.def", save);
    EXPECT_EQ(pageRow(named, 3), "   Datei: ../plot/second.def" + std::string(52, ' '));
    EXPECT_EQ(pageRow(named, 22),
              "   Nach Auflegen #brig: ../plot/second.def.save" + std::string(33, ' '));
    EXPECT_EQ(pageRow(named, 23).substr(3, 69), "Ansehen: " + save.compare);
    EXPECT_EQ(pageRow(named, 24).substr(15, 45), save.takeBack);

    const std::string row = pageRow(helpPage(deep, std::nullopt), 3);
    EXPECT_TRUE(row.starts_with("   Datei: dddd")) << row;
    EXPECT_TRUE(row.ends_with("d/second.def ")) << row;
    EXPECT_NE(row.find("d...d"), std::string::npos) << row;
}

TEST_F(FieldLoopTest, F2PreviewsTheSelectedFunctionAndAnyOtherKeyBringsTheFormBack) {
    // On f8 field 2, F2; "a" chooses A, Up and "-" step it, "+" again; then "X", a key that
    // would open the input line, only ends the preview.
    editor.keyboard.press({kKeyDown, kKeyDown, kKeyRight, kKeyF2, 'a', kKeyUp, '-', '+', 'X'});
    editor.keyboard.press({kKeyEsc});
    run();

    const std::vector<TextScreen>& waits = editor.keyboard.screensAtWaits;
    ASSERT_EQ(waits.size(), 10u);
    EXPECT_EQ(editor.keyboard.pageUpAtWaits,
              (std::vector<bool>{false, false, false, false, true, true, true, true, true, false}));
    EXPECT_EQ(waits[9].cells, waits[3].cells);  // the same field selected, the same help
    EXPECT_EQ(waits[9].cursorShape, waits[3].cursorShape);
    EXPECT_TRUE(paintedAs(waits[9], 41, 13, 6, kYellowOnBrown));
    EXPECT_EQ(editor.state.record, presets);
    EXPECT_TRUE(tonesOf(editor.speaker).empty());

    // A page for F2 and one for each key that stayed in the preview, the header following A.
    const std::vector<Page>& pages = editor.display.pages;
    ASSERT_EQ(pages.size(), 5u);
    const char* values[] = {"3.000", "3.000", "3.100", "3.000", "3.100"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string header = pageRow(pages[i], 1);
        EXPECT_TRUE(header.starts_with("f8(x)=A*X DIV B ")) << header;
        EXPECT_TRUE(header.ends_with(std::string(" A=") + values[i] + " B=5.000 C=1.000 D=1.000"))
            << header;
    }
    const auto canvas = [](const Page& page) {
        return std::vector<PageCell>(page.cells.begin() + 80, page.cells.end() - 80);
    };
    const auto sameCells = [](const std::vector<PageCell>& a, const std::vector<PageCell>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const PageCell& x, const PageCell& y) {
                              return x.glyph == y.glyph && x.attribute == y.attribute;
                          });
    };
    EXPECT_TRUE(sameCells(canvas(pages[0]), canvas(pages[1])));   // choosing draws the same
    EXPECT_FALSE(sameCells(canvas(pages[1]), canvas(pages[2])));  // a step another curve
    EXPECT_TRUE(sameCells(canvas(pages[1]), canvas(pages[3])));   // and back
}

TEST_F(FieldLoopTest, F2InTheInputLineIsACharacterAndARefusedStepRings) {
    // "1" opens f6's term; F2 joins it as its character, so Enter commits a rejected term.
    editor.keyboard.press({'1', kKeyF2, kKeyEnter});
    // Then f6's preview: A stepped beyond what a Real48 holds rings once and stays.
    setParameterDefault(editor.state.record, 6, 1, *real48FromDouble(1.7e38));
    setStepWidth(editor.state.record, 6, 1, *real48FromDouble(1e38));
    const DefinitionsRecord before = editor.state.record;
    editor.keyboard.press({kKeyF2, 'A', kKeyUp, kKeyEnter, kKeyEsc});
    run();

    EXPECT_EQ(tonesOf(editor.speaker), errorTune());
    EXPECT_EQ(editor.state.record, before);
    ASSERT_EQ(editor.display.pages.size(), 3u);  // F2, A, and again after the refused step
    EXPECT_EQ(editor.display.bells, 1);
    EXPECT_TRUE(pageRow(editor.display.pages[2], 1).find(" A=1.7E38 ") != std::string::npos);
}

TEST(ErrorTuneTest, RingsTheBellOnceWhenNoSoundDeviceOpened) {
    ScriptedKeyboard keyboard;
    RecordingDisplay display;
    DeviceLessSpeaker speaker;
    Console console{{}, true, display, keyboard, speaker};
    playErrorTune(console);
    EXPECT_EQ(display.bells, 1);
    EXPECT_EQ(tonesOf(speaker), errorTune());

    InMemoryEditor audible;
    playErrorTune(audible.console);
    EXPECT_EQ(audible.display.bells, 0);
}

}  // namespace
}  // namespace quolivar::testing
