#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/field_loop.h"
#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/palette.h"
#include "editor_harness.h"
#include "form_colours.h"
#include "system/system_error_text.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace quolivar::testing {
namespace {

// The message row in UTF-8, as the messages of the tests are written.
std::string messageRow(const TextScreen& screen) {
    return utf8FromCp437(textAt(screen, 14, 24, 65));
}

// A message as the row shows it, blanks to its end.
std::string padded(std::string_view message) {
    return std::string(message) + std::string(65 - utf8CharacterCount(message), ' ');
}

// Every row but the message row, cells and colours.
bool sameOutsideMessageRow(const TextScreen& a, const TextScreen& b) {
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; row != 24 && column <= kScreenColumns; ++column) {
            if (textAt(a, column, row, 1) != textAt(b, column, row, 1) ||
                attributeAt(a, column, row) != attributeAt(b, column, row)) {
                return false;
            }
        }
    }
    return true;
}

// On the preset form: to the field of f6, the text typed into its input line, which the end
// key ends, then Esc on the form.
std::unique_ptr<InMemoryEditor> enterOnPresetForm(int field, std::string_view typed, KeyCode end) {
    auto editor = std::make_unique<InMemoryEditor>();
    drawForm(*editor);
    for (int step = 1; step < field; ++step) {
        editor->keyboard.press({kKeyRight});
    }
    editor->keyboard.type(typed);
    editor->keyboard.press({end, kKeyEsc});
    editFields(editor->state);
    EXPECT_TRUE(editor->keyboard.finished());
    return editor;
}

struct RefusalCase {
    int field;
    const char* typed;
    std::string message;     // before the pointer to F4
    const char* marked;      // the message from the cell set apart to its end; nullptr: none
    bool pointsToF4 = true;  // where the row has room for it
};

constexpr std::string_view kPointerToF4 = " - F4: korrigieren";

TEST(MessageRowTest, ARefusedEntrySaysWhyAndWhereUntilTheNextKey) {
    const std::string longTerm = "(X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X";  // 36, no ")"
    const RefusalCase cases[] = {
        {1, "(X", "schließende Klammer fehlt, Stelle 3: (X", ""},
        {1, "X)", "schließende Klammer zu viel, Stelle 2: X)", ")"},
        {1, "2(X)", "Operator erwartet, Stelle 2: 2(X)", "(X)"},
        {1, "A*Q", "unbekannter Name, Stelle 3: A*Q", "Q"},
        {1, "2*FOO(X)", "unbekannter Name, Stelle 3: 2*FOO(X)", "FOO(X)"},
        {1, "A*SIN-X", "Klammer nach Funktion fehlt, Stelle 6: A*SIN-X", "-X"},
        {1, "X+", "Operand fehlt, Stelle 3: X+", ""},
        {1, "2E", "ungültige Zahl, Stelle 1: 2E", "2E"},
        // The first error's words, at its place: an operator where an operand must begin, the
        // beginning of an unknown name, a decimal comma.
        {1, "X**SIN(X", "Operand fehlt, Stelle 3: X**SIN(X", "*SIN(X"},
        {1, "A**X", "Operand fehlt, Stelle 3: A**X", "*X"},
        {1, "X^^2", "Operand fehlt, Stelle 3: X^^2", "^2"},
        {1, "X+SINXYZW(X)", "unbekannter Name, Stelle 3: X+SINXYZW(X)", "SINXYZW(X)"},
        {1, "1,5*X", "Dezimalpunkt statt Komma, Stelle 2: 1,5*X", ",5*X"},
        // Only the end of a long term fits; the blank where ")" is missing is set apart.
        {1, longTerm.c_str(), "schließende Klammer fehlt, Stelle 37: " + longTerm.substr(10), "",
         false},
        {2, "0,5", "Dezimalpunkt statt Komma, Stelle 2: 0,5", ",5"},
        {2, "1..2", "ungültige Zahl, Stelle 3: 1..2", ".2"},
        {2, "1\t", "ungültige Zahl, Stelle 2: 1○", "○"},  // the glyph of byte 9
        {2, "1E", "Zahl unvollständig, Stelle 3: 1E", ""},
        {2, "-", "Zahl unvollständig, Stelle 2: -", ""},
        {2, "1E39", "Zahl außerhalb des Wertebereichs: 1E39", nullptr},
        {6, "1,5", "Dezimalpunkt statt Komma, Stelle 2: 1,5", ",5"},
        {6, "7E4", "Zahl außerhalb von -32768 bis 65535: 7E4", nullptr},
        {6, "9E9", "Zahl außerhalb von -32768 bis 65535: 9E9", nullptr},
    };
    for (const RefusalCase& c : cases) {
        const auto refused = enterOnPresetForm(c.field, c.typed, kKeyEnter);
        // The same input revoked shows what the form is to show outside the message row.
        const auto revoked = enterOnPresetForm(c.field, c.typed, kKeyEsc);
        InMemoryEditor& fresh = *refused;
        const TextScreen& after = fresh.keyboard.screensAtWaits.back();
        const TextScreen& before = revoked->keyboard.screensAtWaits.back();
        const std::string message = c.message + std::string(c.pointsToF4 ? kPointerToF4 : "");
        ASSERT_LE(utf8CharacterCount(message), 65u) << c.typed;
        EXPECT_EQ(messageRow(after), padded(message)) << c.typed;
        const int markedColumn = c.marked ? 14 + static_cast<int>(utf8CharacterCount(c.message) -
                                                                  utf8CharacterCount(c.marked))
                                          : 0;
        for (int column = 14; column <= 78; ++column) {
            EXPECT_EQ(attributeAt(after, column, 24),
                      column == markedColumn ? kBlackOnLightGrey : kBrightWhiteOnRed)
                << c.typed << " column " << column;
        }
        EXPECT_TRUE(sameOutsideMessageRow(after, before)) << c.typed;
        EXPECT_EQ(tonesOf(fresh.speaker), errorTune()) << c.typed;
        // Esc, the next key, cleared it.
        EXPECT_EQ(messageRow(fresh.screen()), padded("")) << c.typed;
        EXPECT_TRUE(paintedAs(fresh.screen(), 14, 24, 65, kYellowOnCyan)) << c.typed;
    }
}

// The keys that the form ignores (no printable ones: those type) say nothing and leave the
// form as Enter does.
TEST(MessageRowTest, KeysTheFormIgnoresSayNothing) {
    struct KeyCase {
        int field;
        KeyCode key;
    };
    const KeyCase cases[] = {
        {1, kKeyBackspace}, {1, 7},   {6, 23},      {6, 26},  {1, 18},  {1, 3}, {1, 17},
        {2, 211},           {1, 230}, {1, kKeyAlt}, {1, 127}, {1, 132},
    };
    // On the preset form: to the field of f6, the key, then Esc.
    const auto afterKey = [](int field, KeyCode key) {
        auto editor = std::make_unique<InMemoryEditor>();
        drawForm(*editor);
        for (int step = 1; step < field; ++step) {
            editor->keyboard.press({kKeyRight});
        }
        editor->keyboard.press({key, kKeyEsc});
        editFields(editor->state);
        EXPECT_TRUE(editor->keyboard.finished());
        return editor;
    };
    for (const KeyCase& c : cases) {
        const auto pressed = afterKey(c.field, c.key);
        const auto silent = afterKey(c.field, kKeyEnter);
        const TextScreen& after = pressed->keyboard.screensAtWaits.at(c.field);
        EXPECT_EQ(messageRow(after), padded("")) << int(c.key);
        EXPECT_TRUE(sameOutsideMessageRow(after, silent->keyboard.screensAtWaits.at(c.field)))
            << int(c.key);
        EXPECT_EQ(pressed->state.record, presetRecord()) << int(c.key);
        EXPECT_TRUE(tonesOf(pressed->speaker).empty()) << int(c.key);
    }
}

constexpr Cp437View kNoClosingParen = "schließende Klammer fehlt"_cp437;

TEST(MessageRowTest, AStoredTermThatFailsIsToldAsTheStoredOneAtEveryKeyOnIt) {
    struct StoredCase {
        Cp437View term;
        std::string message;
        std::size_t marked;  // the cell set apart, counted in the message from 0
    };
    const StoredCase cases[] = {
        {"(X"_cp437, "Gespeicherter Term: " + utf8FromCp437(kNoClosingParen) + ", Stelle 3: (X",
         59},
        // Operators where an operand must begin, which no key on the form can start.
        {"*SIN(X"_cp437, "Gespeicherter Term: Operand fehlt, Stelle 1: *SIN(X", 45},
        {"*X"_cp437, "Gespeicherter Term: Operand fehlt, Stelle 1: *X - F4: korrigieren", 45},
    };
    for (const StoredCase& c : cases) {
        InMemoryEditor editor;
        setTerm(editor.state.record, 6, c.term);
        editor.keyboard.press({kKeyEnter, kKeyRight, kKeyEsc});
        editFields(editor.state);

        const TextScreen& afterEnter = editor.keyboard.screensAtWaits[1];
        EXPECT_EQ(messageRow(afterEnter), padded(c.message)) << c.term;
        EXPECT_EQ(attributeAt(afterEnter, 14 + int(c.marked), 24), kBlackOnLightGrey) << c.term;
        // Moving away commits it once more, and the message stands again, naming the field.
        std::string named = "f6 Term (gespeichert): " + c.message.substr(20);
        const std::size_t f4 = named.find(" - F4: korrigieren");
        if (utf8CharacterCount(named) > 65 && f4 != std::string::npos) {
            named.erase(f4);
        }
        EXPECT_EQ(messageRow(editor.keyboard.screensAtWaits[2]), padded(named)) << c.term;
    }
}

// The time as a test sets it.
EditorState::Clock::time_point testTime;
EditorState::Clock::time_point testNow() {
    return testTime;
}

// A paste into a full input line: the first character dropped tells on the message row how
// many fit and what F4 takes, until the line closes, Backspace and all; the bell rings for
// the first of a run only, and a character after a pause starts a new run.
TEST(MessageRowTest, AFullInputLineSaysSoWhileItIsOpenAndRingsOnceARun) {
    struct FullCase {
        int field;
        std::size_t capacity;
        const char* told;
    };
    const FullCase cases[] = {
        {1, 36, "höchstens 36 Zeichen - F4 auf dem Feld nimmt bis zu 40"},
        {2, 5, "höchstens 5 Zeichen - F4 auf dem Feld nimmt bis zu 21"},
        {6, 3, "höchstens 3 Zeichen - F4 auf dem Feld nimmt bis zu 21"},
    };
    for (const FullCase& c : cases) {
        InMemoryEditor editor;
        editor.state.now = testNow;
        for (int step = 1; step < c.field; ++step) {
            editor.keyboard.press({kKeyRight});
        }
        // The line full, 1000 characters more at once, a pause, one more, Backspace.
        const std::size_t pasted = 1000;
        editor.keyboard.type(std::string(c.capacity + pasted, '1') + "2");
        editor.keyboard.press({kKeyBackspace, kKeyEnter, kKeyEsc});
        // Waits: the moves, the opening key, the characters: the last, "2", at wait pause - 1.
        const std::size_t pause = static_cast<std::size_t>(c.field) + c.capacity + pasted;
        testTime = {};
        editor.keyboard.actionsAtWaits[pause - 1] = [] { testTime += std::chrono::seconds(1); };
        editFields(editor.state);
        EXPECT_TRUE(editor.keyboard.finished());

        const std::vector<TextScreen>& waits = editor.keyboard.screensAtWaits;
        const std::size_t firstDrop = static_cast<std::size_t>(c.field) + c.capacity;
        EXPECT_EQ(messageRow(waits.at(firstDrop - 1)), padded("")) << c.field;
        for (std::size_t wait : {firstDrop, pause - 1, pause, pause + 1}) {
            EXPECT_EQ(messageRow(waits.at(wait)), padded(c.told)) << c.field << " " << wait;
        }
        EXPECT_EQ(editor.display.bells, 2) << c.field;
        // The input line itself went on as always: the buffer stayed full of ones.
        const FieldEntry& entry = fieldEntry(c.field);
        EXPECT_EQ(textAt(waits.at(pause), entry.column + 1, 7, int(c.capacity)),
                  Cp437Text(c.capacity, '1'))
            << c.field;
        // Closed by Enter: the line's message is gone by the next key.
        EXPECT_FALSE(messageRow(waits.back()).starts_with("höchstens")) << c.field;
    }
}

TEST(MessageRowTest, EveryReasonForAnUnreadableFileFitsTheRowWithThePresetsNamed) {
    for (int error = 1; error <= kRefusedOtherKind; ++error) {
        const LoadResult load{LoadOutcome::unreadable, 0, {Failure{error}, std::nullopt}};
        const Cp437Text text = startMessage(load).value().text;
        EXPECT_LE(text.size(), 65u) << text;
        EXPECT_TRUE(text.ends_with(" - Vorgaben gezeigt"_cp437) ||
                    text.ends_with(" - Vorgaben"_cp437))
            << text;
    }
}

}  // namespace
}  // namespace quolivar::testing
