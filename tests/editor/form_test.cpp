#include <gtest/gtest.h>

#include "editor/form.h"
#include "editor/form_layout.h"
#include "editor/form_texts.h"
#include "editor/palette.h"
#include "editor_harness.h"
#include "fields/value_text.h"
#include "form_colours.h"
#include "numbers/real48.h"

namespace quolivar::testing {
namespace {

Real48 real(std::string_view text) {
    return parseReal(text).value;
}

struct ShownText {
    int column;
    int row;
    Cp437View text;
};

TEST(FormTest, PresetBlockOfF6StandsWhereAndHowTheFormPutsIt) {
    InMemoryEditor editor;
    drawFunctionBlock(editor.console.screen, editor.state.shown, editor.state.record, 6);
    const TextScreen& screen = editor.screen();

    const ShownText expected[] = {
        {3, 6, "Funktion f6(x)"_cp437}, {2, 7, " A*SIN(B*SQR(SIN(C*X)))               "_cp437},
        {41, 7, " 1.000"_cp437},        {48, 7, " 1.000"_cp437},
        {55, 7, " 1.000"_cp437},        {62, 7, " 1.000"_cp437},
        {70, 7, "  50"_cp437},          {75, 7, "  35"_cp437},
        {41, 8, " 0.100"_cp437},        {48, 8, " 0.100"_cp437},
        {55, 8, " 0.100"_cp437},        {62, 8, " 0.100"_cp437},
        {70, 8, " 310"_cp437},          {75, 8, " 155"_cp437},
    };
    for (const ShownText& shown : expected) {
        EXPECT_EQ(textAt(screen, shown.column, shown.row, static_cast<int>(shown.text.size())),
                  shown.text)
            << "at column " << shown.column << ", row " << shown.row;
    }
    EXPECT_TRUE(paintedAs(screen, 3, 6, 14, kBlueOnCyan));
    for (int field = 1; field <= kFieldCount; ++field) {
        const FieldEntry& entry = fieldEntry(field);
        EXPECT_TRUE(
            paintedAs(screen, entry.column, fieldRow(6, field), entry.width, kBlackOnLightGrey))
            << "field " << field;
    }
    // The gaps between fields keep the form's background.
    EXPECT_EQ(attributeAt(screen, 39, 7) >> 4, 3);
    EXPECT_EQ(attributeAt(screen, 47, 8) >> 4, 3);
}

TEST(FormTest, LabelsAndRowsOfEachFunction) {
    EXPECT_EQ(blockLabel(10), "Funktion f10(x)"_cp437);
    EXPECT_EQ(helpLabel(10), "Für f10(x):"_cp437);
    EXPECT_EQ(helpLabel(6), "Für f6(x):"_cp437);
    const int firstRows[] = {7, 10, 13, 16, 19};
    for (int function = 6; function <= 10; ++function) {
        EXPECT_EQ(fieldRow(function, 1), firstRows[function - 6]);
        EXPECT_EQ(fieldRow(function, 7), firstRows[function - 6]);
        EXPECT_EQ(fieldRow(function, 8), firstRows[function - 6] + 1);
        EXPECT_EQ(fieldRow(function, 13), firstRows[function - 6] + 1);
    }
    InMemoryEditor editor;
    drawFunctionBlock(editor.console.screen, editor.state.shown, editor.state.record, 10);
    EXPECT_EQ(textAt(editor.screen(), 3, 18, 15), "Funktion f10(x)"_cp437);
}

TEST(FormTest, EachStepWidthStandsUnderItsOwnParameter) {
    InMemoryEditor editor;
    DefinitionsRecord& record = editor.state.record;
    setStepWidth(record, 7, 1, real("1"));
    setStepWidth(record, 7, 2, real("2"));
    setStepWidth(record, 7, 3, real("3"));
    setStepWidth(record, 7, 4, real("4"));
    EXPECT_EQ(fieldValueText(record, formField(7, 8)), " 1.000"_cp437);
    EXPECT_EQ(fieldValueText(record, formField(7, 9)), " 2.000"_cp437);
    EXPECT_EQ(fieldValueText(record, formField(7, 10)), " 3.000"_cp437);
    EXPECT_EQ(fieldValueText(record, formField(7, 11)), " 4.000"_cp437);
    drawFunctionBlock(editor.console.screen, editor.state.shown, record, 7);
    EXPECT_EQ(textAt(editor.screen(), 41, 11, 27), " 1.000  2.000  3.000  4.000"_cp437);
}

TEST(FormTest, IntegersReadUnsignedAndLongTextsCoverTheCellsToTheirRight) {
    InMemoryEditor editor;
    DefinitionsRecord& record = editor.state.record;
    setAxisSetting(record, 6, AxisSetting::xScale, 65531);
    setAxisSetting(record, 6, AxisSetting::yOrigin, 40000);
    setParameterDefault(record, 6, 1, real("12345.5"));
    setParameterDefault(record, 6, 4, real("1E38"));
    setTerm(record, 6, "X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+1234"_cp437);  // 40 characters
    drawFunctionBlock(editor.console.screen, editor.state.shown, record, 6);
    const TextScreen& screen = editor.screen();

    EXPECT_EQ(textAt(screen, 70, 7, 5), "65531"_cp437);
    EXPECT_EQ(textAt(screen, 75, 8, 5), "40000"_cp437);
    EXPECT_EQ(attributeAt(screen, 79, 8), kBlackOnLightGrey);  // the fifth cell, past the field
    // "12345.500" runs into the three cells after field 2; field 3 is drawn later and
    // takes its own cells back.
    EXPECT_EQ(textAt(screen, 41, 7, 7), "12345.5"_cp437);
    EXPECT_EQ(textAt(screen, 48, 7, 6), " 1.000"_cp437);
    // A text longer than the rest of its row runs to the row's end, under the later fields:
    // 1E38 in D, "1" and 38 zeros, shows its 18th and 19th characters after the y scale, and
    // nothing of it in the next row.
    EXPECT_EQ(textAt(screen, 62, 7, 19), "1000000065531  3500"_cp437);
    EXPECT_EQ(attributeAt(screen, 79, 7), kBlackOnLightGrey);
    EXPECT_EQ(textAt(screen, 1, 8, 1), " "_cp437);
    // Characters 37 and 38 of the term stand in columns 39 and 40; 39 and 40 lie under
    // field 2.
    EXPECT_EQ(textAt(screen, 39, 7, 2), "12"_cp437);
    EXPECT_EQ(attributeAt(screen, 39, 7), kBlackOnLightGrey);
}

TEST(FormTest, HelpIsHiddenByColourOnlyAndShorterHelpLeavesNothingVisible) {
    InMemoryEditor editor;
    TextScreen& screen = editor.console.screen;
    showFieldHelp(screen, 7, 8);
    EXPECT_EQ(textAt(screen, 14, 22, 10), "Für f7(x):"_cp437);
    EXPECT_EQ(textAt(screen, 26, 22, 47), HelpTexts[7].line1);
    EXPECT_EQ(textAt(screen, 26, 23, 25), "des Parameters A eingeben"_cp437);
    EXPECT_TRUE(paintedAs(screen, 26, 23, 25, kYellowOnCyan));

    hideFieldHelp(screen);
    EXPECT_EQ(textAt(screen, 26, 23, 25), "des Parameters A eingeben"_cp437);
    EXPECT_TRUE(paintedAs(screen, 14, 22, 65, kCyanOnCyan));
    EXPECT_TRUE(paintedAs(screen, 19, 23, 60, kCyanOnCyan));

    showFieldHelp(screen, 6, 1);
    EXPECT_EQ(textAt(screen, 26, 22, 22), "Funktionsterm eingeben"_cp437);
    EXPECT_TRUE(paintedAs(screen, 26, 22, 22, kYellowOnCyan));
    EXPECT_TRUE(paintedAs(screen, 48, 22, 31, kCyanOnCyan));  // the rest of line 1 of field 8
    EXPECT_TRUE(paintedAs(screen, 19, 23, 60, kCyanOnCyan));  // field 1 has no second line
}

// A long text as the form draws it: written to its row's end, the later fields over it, so
// that the gaps after them show its tail.
TEST(FormTest, ALongTextsTailShowsInTheGapsAfterTheLaterFields) {
    InMemoryEditor editor;
    DefinitionsRecord& record = editor.state.record;
    setParameterDefault(record, 6, 1, real("1234567890"));  // "1234567890.000"
    setStepWidth(record, 6, 3, real("1E20"));               // 21 digits and ".000"
    drawFunctionBlock(editor.console.screen, editor.state.shown, record, 6);
    const TextScreen& screen = editor.screen();

    struct Tail {
        int column;
        int row;
    };
    for (const Tail tail : {Tail{54, 7}, Tail{68, 8}, Tail{69, 8}, Tail{74, 8}, Tail{79, 8}}) {
        EXPECT_EQ(textAt(screen, tail.column, tail.row, 1), "0"_cp437) << tail.column;
        EXPECT_EQ(attributeAt(screen, tail.column, tail.row), kBlackOnLightGrey) << tail.column;
    }
    EXPECT_EQ(textAt(screen, 41, 7, 20), "1234567 1.0000 1.000"_cp437);
    EXPECT_EQ(textAt(screen, 55, 8, 26), "1000000 0.10000 3100 1550 "_cp437);
}

// A field's new text draws its row again only where its old or its new text lies (the cell
// after the field included), as on a cleared row: the other fields keep what they show.
TEST(FormTest, ANewTextRedrawsOnlyTheCellsItsOldOrNewTextCovers) {
    InMemoryEditor editor;
    TextScreen& screen = editor.console.screen;
    FieldTexts& shown = editor.state.shown;
    DefinitionsRecord& record = editor.state.record;
    setParameterDefault(record, 6, 1, real("1234567890"));
    drawFunctionBlock(screen, shown, record, 6);
    const TextAttribute cleared = attributeAt(screen, 1, 7);
    highlightField(screen, 1, 7);
    EXPECT_TRUE(paintedAs(screen, 2, 7, 37, kYellowOnBrown));
    EXPECT_EQ(textAt(screen, 3, 7, 5), "A*SIN"_cp437);  // highlighting keeps the characters

    // A line's cells, the field's and the one after it, as the F4 line leaves them.
    writeText(screen, cellIndex(2, 7), Cp437Text(38, 'Q'), kYellowOnMagenta);
    showFieldText(screen, shown, 6, 1, " X*X"_cp437);
    EXPECT_EQ(textAt(screen, 2, 7, 37), " X*X"_cp437 + Cp437Text(33, ' '));
    EXPECT_TRUE(paintedAs(screen, 2, 7, 37, kBlackOnLightGrey));
    EXPECT_EQ(textAt(screen, 39, 7, 2), "  "_cp437);
    EXPECT_EQ(attributeAt(screen, 39, 7), cleared);
    EXPECT_EQ(shownText(shown, 6, 1), " X*X"_cp437);

    // A shorter text takes its old tail away, in the gap after B too.
    EXPECT_EQ(textAt(screen, 54, 7, 1), "0"_cp437);
    showFieldText(screen, shown, 6, 2, " 1.000"_cp437);
    EXPECT_EQ(textAt(screen, 41, 7, 14), " 1.000  1.000 "_cp437);
    EXPECT_EQ(attributeAt(screen, 47, 7), cleared);
    EXPECT_EQ(attributeAt(screen, 54, 7), cleared);

    // An integer read as signed right after its commit keeps showing so while the next field
    // is committed; a longer one runs under that field and shows nothing after it.
    showFieldText(screen, shown, 6, 6, "  -5"_cp437);
    showFieldText(screen, shown, 6, 7, "-25536"_cp437);
    EXPECT_EQ(textAt(screen, 70, 7, 11), "  -5 -25536"_cp437);
    showFieldText(screen, shown, 6, 6, "-25536"_cp437);
    EXPECT_EQ(textAt(screen, 70, 7, 11), "-2553-25536"_cp437);
    EXPECT_TRUE(paintedAs(screen, 70, 7, 11, kBlackOnLightGrey));
    EXPECT_EQ(textAt(screen, 2, 7, 5), " X*X "_cp437);  // the term as it was shown
}

}  // namespace
}  // namespace quolivar::testing
