// The preview page of a function, its two text rows, and what its keys do to the parameters.
#include "editor/plot_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/preview_rows.h"
#include "editor_harness.h"
#include "form_colours.h"
#include "numbers/real48.h"
#include "plot/cell_canvas.h"
#include "plot/plot_texts.h"
#include "text/cp437.h"

namespace quolivar {

// Spans in failures as columns, not as bytes.
void PrintTo(const RowSpan& span, std::ostream* out) {
    *out << "{" << span.start << ", " << span.length << "}";
}

}  // namespace quolivar

namespace quolivar::testing {
namespace {

// A page row as code page 437 text; a glyph outside it as "#".
Cp437Text pageText(const Page& page, int row) {
    Cp437Text text;
    for (int column = 1; column <= kScreenColumns; ++column) {
        const char32_t glyph =
            page.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)].glyph;
        std::size_t byte = 1;
        while (byte < 255 && cp437Glyph(static_cast<std::uint8_t>(byte)) != glyph) {
            ++byte;
        }
        text += byte < 255 ? static_cast<char>(byte) : '#';
    }
    return text;
}

// Column and row count from 1, as in pageText.
TextAttribute attributeOfCell(const Page& page, int column, int row) {
    return page.cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)].attribute;
}

// The canvas rows of the page against the plot's cells: every glyph in its place, the axes
// in grey, the curve in yellow and the blanks in the curve's colours (what a blank shows is
// its black); returns the number of curve cells.
int expectCanvas(const Page& page, const Plot& plot, CellGlyphs glyphs) {
    const CellCanvas cells = renderCells(plot, glyphs);
    int curveCells = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The canvas starts on the page's second row, so canvas cell 0 is page cell 80, behind the
        // header.
        const PageCell& shown = page.cells[kScreenColumns + i];
        EXPECT_EQ(shown.glyph, cells[i].glyph) << "canvas cell " << i;
        EXPECT_EQ(shown.attribute,
                  cells[i].kind == CellKind::axis ? kLightGreyOnBlack : kYellowOnBlack)
            << "canvas cell " << i;
        // The comparison adds 1 or 0. Callers need the count to tell a drawn curve from a canvas
        // with axes alone, which would pass the cell checks just as well.
        curveCells += cells[i].kind == CellKind::curve;
    }
    return curveCells;
}

constexpr ParameterValues kOnes = {1, 1, 1, 1};
// The width as std::size_t, to compare with string sizes and span ends.
constexpr std::size_t kRowWidth = kScreenColumns;

// The header is a whole row, and each span holds its own value, whole.
void expectWholeHeader(const PreviewHeader& header, const ParameterValues& parameters) {
    EXPECT_EQ(header.text.size(), kRowWidth);
    for (std::size_t slot = 0; slot < header.values.size(); ++slot) {
        const RowSpan& span = header.values[slot];
        // Must hold before the substr below, which throws when it starts beyond the text. A
        // failure leaves this helper only; the calling test goes on.
        ASSERT_LE(span.start + span.length, kRowWidth) << slot;
        EXPECT_EQ(header.text.substr(span.start, span.length),
                  previewParameterText(slot, parameters[slot]))
            << slot;
    }
}

TEST(PreviewRowsTest, HeaderNamesFunctionTermAndParameters) {
    const ParameterValues parameters = {1, -2.5, 0.125, 12345.5};
    const PreviewHeader header = previewHeader(6, "A*SIN(B*SQR(SIN(C*X)))"_cp437, parameters);
    EXPECT_EQ(header.text, "f6(x)=A*SIN(B*SQR(SIN(C*X)))"_cp437 + Cp437Text(15, ' ') +
                               " A=1.000 B=-2.500 C=0.125 D=12345.500"_cp437);
    EXPECT_EQ(header.values, (std::array<RowSpan, 4>{RowSpan{44, 7}, RowSpan{52, 8}, RowSpan{61, 7},
                                                     RowSpan{69, 11}}));
    expectWholeHeader(header, parameters);

    // The longest term of the last function fits beside values of five characters.
    const Cp437Text longest(40, 'X');
    EXPECT_EQ(previewHeader(10, longest, kOnes).text,
              "f10(x)="_cp437 + longest + "  A=1.000 B=1.000 C=1.000 D=1.000"_cp437);
}

TEST(PreviewRowsTest, HeaderCutsATermWhenValuesAreLong) {
    const ParameterValues parameters = {-1000, 1, 1, 1};
    const PreviewHeader header = previewHeader(10, Cp437Text(40, 'X'), parameters);
    EXPECT_EQ(header.text.substr(43), "» A=-1000.000 B=1.000 C=1.000 D=1.000"_cp437);
    EXPECT_EQ(header.values[0], (RowSpan{45, 11}));
    expectWholeHeader(header, parameters);

    // A value no Real48 holds.
    const PreviewHeader unheld = previewHeader(6, "X"_cp437, {1e300, 1, 1, 1});
    EXPECT_EQ(unheld.text.substr(unheld.values[0].start - 1, 5), " A=? "_cp437);
    expectWholeHeader(unheld, {1e300, 1, 1, 1});
}

TEST(PreviewRowsTest, ValuesTooLongForTheHeaderShowInAShortForm) {
    struct ShortCase {
        double value;
        const char* shown;
    };
    const ShortCase cases[] = {
        {12345.5, "12345.500"},  // three decimals while they fit ten characters
        {-99999.5, "-99999.500"},
        {1234567, "1234567"},  // else the shortest exact text
        {-1.7e38, "-1.7E38"},
        {1e20, "1E20"},
        {std::ldexp(1.0, 100), "1.26765E30"},  // else with an exponent and the digits that fit
        {-std::ldexp(1.0, 100), "-1.2677E30"},
        {-1234567.125, "-1.23457E6"},
    };
    for (const ShortCase& c : cases) {
        const std::optional<Real48> real = real48FromDouble(c.value);
        ASSERT_TRUE(real) << c.shown;
        EXPECT_EQ(plotNumber(*real), c.shown);
        EXPECT_EQ(utf8FromCp437(previewParameterText(2, real48ToDouble(*real))),
                  std::string("C=") + c.shown);
    }

    // Four of the longest: the title and every value whole, the term cut.
    const ParameterValues longest = {-std::ldexp(1.0, 100), -std::ldexp(1.0, 100), -1.7e38,
                                     -std::ldexp(1.0, 100)};
    const PreviewHeader header = previewHeader(10, Cp437Text(40, 'X'), longest);
    EXPECT_EQ(header.text, "f10(x)="_cp437 + Cp437Text(23, 'X') +
                               "» A=-1.2677E30 B=-1.2677E30 C=-1.7E38 D=-1.2677E30"_cp437);
    expectWholeHeader(header, longest);
}

TEST(PreviewRowsTest, BottomRowGivesTheNoticeOrElseTheKeysThenTheWayBack) {
    constexpr PlotFrame kFrame = {50, 35, 310, 155};
    constexpr Cp437View goBack = " andere Taste: zurück "_cp437;
    struct Case {
        Cp437View term;
        Cp437View hint;
        Cp437Text left;  // what stands before the way back
        std::optional<RowSpan> notice;
    };
    const Cp437Text tooLong(60, 'K');
    const Case cases[] = {
        {"X"_cp437, "the keys"_cp437, " the keys"_cp437 + Cp437Text(49, ' '), std::nullopt},
        {"SIN(X"_cp437, "the keys"_cp437,
         Cp437Text(" Term fehlerhaft an Stelle 6: schließende Klammer fehlt   "_cp437),
         RowSpan{1, 54}},
        // A hint too long for the row is cut, its last character then "»"; the way back stays.
        {"X"_cp437, tooLong, " "_cp437 + tooLong.substr(0, 56) + "»"_cp437, std::nullopt},
    };
    for (const Case& c : cases) {
        const PreviewBottomRow row = previewBottomRow(plotTerm(c.term, kOnes, kFrame), c.hint);
        EXPECT_EQ(row.text, c.left + goBack) << c.term;
        EXPECT_EQ(row.notice, c.notice) << c.term;
    }
}

TEST(PlotPreviewTest, PageShowsTheFunctionTheCanvasAndTheKeys) {
    const DefinitionsRecord record = presetRecord();
    const PreviewState preview = startPreview(record, 7);
    EXPECT_EQ(preview.parameters, parameterDefaults(record, 7));
    EXPECT_FALSE(preview.chosen);

    for (bool unicode : {true, false}) {
        const Page page = previewPage(record, preview, unicode);
        EXPECT_EQ(pageText(page, 1),
                  previewHeader(7, "A*SIN(B*SIN(C*X))"_cp437, preview.parameters).text);
        EXPECT_EQ(pageText(page, 1).substr(0, 18), "f7(x)=A*SIN(B*SIN("_cp437);
        EXPECT_EQ(pageText(page, 25),
                  " A B C D: Parameter wählen, dann ↑ ↓ + -: ändern           "
                  "andere Taste: zurück "_cp437);
        for (int column = 1; column <= kScreenColumns; ++column) {
            EXPECT_EQ(attributeOfCell(page, column, 1), kBlueOnCyan);
            EXPECT_EQ(attributeOfCell(page, column, 25), kBlueOnCyan);
        }
        const Plot plot =
            plotTerm("A*SIN(B*SIN(C*X))"_cp437, preview.parameters, plotFrame(record, 7));
        EXPECT_GT(expectCanvas(page, plot, unicode ? CellGlyphs::braille : CellGlyphs::halfBlocks),
                  0);
    }
}

TEST(PlotPreviewTest, ARejectedTermIsToldInTheNoticesColours) {
    DefinitionsRecord record = presetRecord();
    setTerm(record, 6, "SIN(X"_cp437);
    const PreviewState preview = startPreview(record, 6);
    const Page page = previewPage(record, preview, true);
    constexpr Cp437View notice = "Term fehlerhaft an Stelle 6: schließende Klammer fehlt"_cp437;
    EXPECT_EQ(pageText(page, 25).substr(1, notice.size()), notice);
    EXPECT_EQ(attributeOfCell(page, 1, 25), kBlueOnCyan);
    EXPECT_EQ(attributeOfCell(page, 2, 25), kBrightWhiteOnBlue);
    EXPECT_EQ(attributeOfCell(page, 1 + static_cast<int>(notice.size()), 25), kBrightWhiteOnBlue);
    EXPECT_EQ(attributeOfCell(page, 2 + static_cast<int>(notice.size()), 25), kBlueOnCyan);
    // The axes still show, and nothing else.
    const Plot plot = plotTerm("SIN(X"_cp437, preview.parameters, plotFrame(record, 6));
    EXPECT_EQ(expectCanvas(page, plot, CellGlyphs::braille), 0);
    // The x axis's right end.
    EXPECT_EQ(page.cells[12 * kScreenColumns - 1].attribute, kLightGreyOnBlack);
}

// Keys in order, the response to each, and the parameters after the last.
struct KeyCase {
    const char* name;
    std::vector<KeyCode> keys;
    // One response for each key, in the same order.
    std::vector<PreviewResponse> responses;
    ParameterValues after;
};

TEST(PlotPreviewTest, ALetterChoosesAndTheStepKeysChangeThatParameter) {
    using enum PreviewResponse;
    const DefinitionsRecord record = presetRecord();  // f6: all 1, steps 0.1
    const KeyCase cases[] = {
        {"Up and + add, Down and - take away",
         {'B', kKeyUp, kKeyUp, '-'},
         {chosen, stepped, stepped, stepped},
         {1, 1.1, 1, 1}},
        {"small letters choose too",
         {'d', '+', 'c', kKeyDown},
         {chosen, stepped, chosen, stepped},
         {1, 1, 0.9, 1.1}},
        {"another letter takes over",
         {'a', 'D', kKeyUp},
         {chosen, chosen, stepped},
         {1, 1, 1, 1.1}},
        {"a step before any choice leaves", {kKeyUp}, {leave}, {1, 1, 1, 1}},
        {"E is no parameter", {'E'}, {leave}, {1, 1, 1, 1}},
        {"any other key leaves", {'A', kKeyEnter}, {chosen, leave}, {1, 1, 1, 1}},
        {"F2 as well", {'A', kKeyF2}, {chosen, leave}, {1, 1, 1, 1}},
        {"Left is not a step", {'A', kKeyLeft}, {chosen, leave}, {1, 1, 1, 1}},
    };
    for (const KeyCase& c : cases) {
        PreviewState preview = startPreview(record, 6);
        std::vector<PreviewResponse> responses;
        for (KeyCode key : c.keys) {
            responses.push_back(respondToPreviewKey(preview, record, key));
        }
        EXPECT_EQ(responses, c.responses) << c.name;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            EXPECT_NEAR(preview.parameters[slot], c.after[slot], 1e-9) << c.name;
        }
    }
}

TEST(PlotPreviewTest, EachStepLandsOnARealAndOneBeyondTheRangeIsRefused) {
    DefinitionsRecord record = presetRecord();
    // Ten steps of 0.1 from 1: each sum rounded to the nearest Real48, as the plotting program
    // adds them.
    PreviewState preview = startPreview(record, 6);
    respondToPreviewKey(preview, record, 'A');
    for (int step = 0; step < 10; ++step) {
        respondToPreviewKey(preview, record, kKeyUp);
    }
    EXPECT_NEAR(preview.parameters[0], 2.0, 1e-9);
    EXPECT_EQ(preview.parameters[0], real48ToDouble(*real48FromDouble(preview.parameters[0])));

    setParameterDefault(record, 6, 2, *real48FromDouble(1.5e38));
    setStepWidth(record, 6, 2, *real48FromDouble(1e38));
    preview = startPreview(record, 6);
    respondToPreviewKey(preview, record, 'B');
    EXPECT_EQ(respondToPreviewKey(preview, record, kKeyUp), PreviewResponse::refuse);
    EXPECT_EQ(preview.parameters[1], real48ToDouble(*real48FromDouble(1.5e38)));
    EXPECT_EQ(respondToPreviewKey(preview, record, kKeyDown), PreviewResponse::stepped);
    EXPECT_NEAR(preview.parameters[1], 0.5e38, 1e27);
}

TEST(PlotPreviewTest, TheChosenParameterStandsOutAndTheBottomRowGivesItsStep) {
    DefinitionsRecord record = presetRecord();
    setStepWidth(record, 10, 3, *real48FromDouble(0.25));
    PreviewState preview = startPreview(record, 10);
    respondToPreviewKey(preview, record, 'c');
    respondToPreviewKey(preview, record, kKeyUp);
    const Page page = previewPage(record, preview, true);

    const Cp437Text header = pageText(page, 1);
    EXPECT_TRUE(header.ends_with(" A=1.000 B=8.000 C=0.250 D=-0.400"_cp437)) << header;
    const int chosen = static_cast<int>(header.find("C=0.250"_cp437)) + 1;
    for (int column = 1; column <= kScreenColumns; ++column) {
        const bool inChosen = column >= chosen && column < chosen + 7;
        EXPECT_EQ(attributeOfCell(page, column, 1), inChosen ? kYellowOnBrown : kBlueOnCyan)
            << column;
    }
    EXPECT_TRUE(
        pageText(page, 25).starts_with(" Parameter C: ↑ + um 0.250 mehr, ↓ - weniger "_cp437));
    // A step whose three decimals would not fit, in its short form.
    setStepWidth(record, 10, 1, *real48FromDouble(1e38));
    PreviewState huge = startPreview(record, 10);
    respondToPreviewKey(huge, record, 'a');
    EXPECT_TRUE(pageText(previewPage(record, huge, true), 25)
                    .starts_with(" Parameter A: ↑ + um 1E38 mehr, ↓ - weniger "_cp437));
    EXPECT_GT(
        expectCanvas(page, plotTerm(term(record, 10), preview.parameters, plotFrame(record, 10)),
                     CellGlyphs::braille),
        0);
}

// The time as a test sets it.
EditorState::Clock::time_point previewTime;
EditorState::Clock::time_point previewNow() {
    return previewTime;
}

// The preview changes only what a key changes, and each page is still the one built anew for
// the state after that key: choices, steps, steps that take the curve out of view and back,
// refused steps. A run of refused steps rings once, and once more after a pause.
TEST(PlotPreviewTest, EachPageIsTheWholePageAnewAndARunOfRefusalsRingsOnce) {
    InMemoryEditor editor;
    editor.state.now = previewNow;
    previewTime = {};
    DefinitionsRecord& record = editor.state.record;
    setTerm(record, 6, "A"_cp437);
    setStepWidth(record, 6, 1, *real48FromDouble(1e3));            // A: out of view and back
    setParameterDefault(record, 6, 2, *real48FromDouble(1.5e38));  // B: beyond at once
    setStepWidth(record, 6, 2, *real48FromDouble(1e38));
    std::vector<KeyCode> keys = {'A', kKeyUp, kKeyUp, '-', kKeyDown, 'c', '+', 'B'};
    keys.insert(keys.end(), 20, kKeyUp);  // refused, as one run
    const std::size_t pause = keys.size();
    keys.insert(keys.end(), {kKeyUp, kKeyDown, kKeyEnter});
    for (KeyCode key : keys) {
        editor.keyboard.press({key});
    }
    editor.keyboard.actionsAtWaits[pause] = [] { previewTime += std::chrono::seconds(1); };
    showPlotPreview(editor.state, 6);

    PreviewState preview = startPreview(record, 6);
    const std::vector<Page>& pages = editor.display.pages;
    ASSERT_EQ(pages.size(), keys.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const Page anew = previewPage(record, preview, true);
        EXPECT_TRUE(std::equal(pages[k].cells.begin(), pages[k].cells.end(), anew.cells.begin()))
            << "after key " << k;
        respondToPreviewKey(preview, record, keys[k]);
    }
    EXPECT_EQ(editor.display.bells, 2);
}

}  // namespace
}  // namespace quolivar::testing
