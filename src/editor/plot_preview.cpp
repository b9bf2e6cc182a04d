#include "editor/plot_preview.h"

#include <string>
#include <string_view>
#include <utility>

#include "editor/palette.h"
#include "editor/preview_rows.h"
#include "numbers/real48.h"
#include "plot/cell_canvas.h"
#include "plot/plot_texts.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

constexpr int kHeaderRow = 1;
constexpr int kFirstCanvasRow = 2;
constexpr int kBottomRow = kScreenRows;
static_assert(kCellRows == kBottomRow - kFirstCanvasRow && kCellColumns == kScreenColumns);

// The two rows around the canvas in the form's colours, the chosen parameter as a selected
// field, a notice as on the message row. The canvas is black, as the plotting program's screen:
// a thin curve of braille dots reads on black, and without colours the curve is still set
// apart, its bright yellow as bold.
constexpr ColourPair kChosenColours = kSelectedColours;
constexpr ColourPair kAxisColours{7, 0};    // light grey on black
constexpr ColourPair kCurveColours{14, 0};  // yellow on black
// Blanks of the canvas take the curve's colours: where a step moves the curve, the terminal
// then gets its glyphs and the blanks it leaves without a change of colours between them.
constexpr ColourPair kBlankColours = kCurveColours;

constexpr Cp437View kChooseHint = "A B C D: Parameter wählen, dann ↑ ↓ + -: ändern"_cp437;

Real48 chosenStep(const DefinitionsRecord& record, const PreviewState& preview) {
    return stepWidth(record, preview.function, static_cast<int>(*preview.chosen) + 1);
}

Cp437Text keyHint(const DefinitionsRecord& record, const PreviewState& preview) {
    if (!preview.chosen) {
        return Cp437Text(kChooseHint);
    }
    return "Parameter "_cp437 + Cp437Text(1, kParameterNames[*preview.chosen]) + ": ↑ + um "_cp437 +
           cp437FromAscii([&] { return plotNumber(chosenStep(record, preview)); }) +
           " mehr, ↓ - weniger"_cp437;
}

void paintRowSpan(Page& page, int row, const std::optional<RowSpan>& span, ColourPair colours) {
    if (!span) {
        return;
    }
    for (std::size_t i = 0; i < span->length; ++i) {
        pageCell(page, static_cast<int>(span->start + i) + 1, row).attribute = attributeOf(colours);
    }
}

ColourPair coloursOf(CellKind kind) {
    switch (kind) {
        case CellKind::axis:
            return kAxisColours;
        case CellKind::curve:
            return kCurveColours;
        case CellKind::empty:
            break;
    }
    return kBlankColours;
}

void drawCanvas(Page& page, const CellCanvas& canvas) {
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        PageCell& shown = page.cells[kScreenColumns * (kFirstCanvasRow - 1) + i];
        shown.glyph = canvas[i].glyph;
        shown.attribute = attributeOf(coloursOf(canvas[i].kind));
    }
}

// A parameter key's slot: A..D and a..d.
std::optional<std::size_t> parameterOfKey(KeyCode key) {
    if (key >= 'a' && key <= 'd') {
        return key - 'a';
    }
    if (key >= 'A' && key <= 'D') {
        return key - 'A';
    }
    return std::nullopt;
}

// +1 for Up and +, -1 for Down and -, 0 for any other key.
int stepOfKey(KeyCode key) {
    switch (key) {
        case kKeyUp:
        case '+':
            return 1;
        case kKeyDown:
        case '-':
            return -1;
        default:
            return 0;
    }
}

Plot previewPlot(const DefinitionsRecord& record, const PreviewState& preview) {
    return plotTerm(term(record, preview.function), preview.parameters,
                    plotFrame(record, preview.function));
}

PreviewHeader headerOf(const DefinitionsRecord& record, const PreviewState& preview) {
    return previewHeader(preview.function, term(record, preview.function), preview.parameters);
}

// The rows above and below the canvas, whole: the function and the parameters, the chosen
// one set apart; the plot's notice or the keys.
void writePreviewRows(Page& page, const PreviewHeader& header, const DefinitionsRecord& record,
                      const PreviewState& preview, const Plot& plot) {
    writePageText(page, 1, kHeaderRow, header.text, attributeOf(kLabelColours));
    // The terminal's cursor on the chosen parameter's value, behind "A=", else where the page
    // begins.
    page.focus = ScreenPlace{1, kHeaderRow};
    if (preview.chosen) {
        const RowSpan& chosen = header.values[*preview.chosen];
        paintRowSpan(page, kHeaderRow, chosen, kChosenColours);
        page.focus = ScreenPlace{static_cast<int>(chosen.start) + 3, kHeaderRow};
    }
    const PreviewBottomRow bottom = previewBottomRow(plot, keyHint(record, preview));
    writePageText(page, 1, kBottomRow, bottom.text, attributeOf(kLabelColours));
    paintRowSpan(page, kBottomRow, bottom.notice, kNoticeColours);
}

}  // namespace

PreviewState startPreview(const DefinitionsRecord& record, int function) {
    return {function, parameterDefaults(record, function), std::nullopt};
}

Page previewPage(const DefinitionsRecord& record, const PreviewState& preview, bool unicode) {
    const Plot plot = previewPlot(record, preview);
    Page page;
    drawCanvas(page, renderCells(plot, unicode ? CellGlyphs::braille : CellGlyphs::halfBlocks));
    writePreviewRows(page, headerOf(record, preview), record, preview, plot);
    return page;
}

PreviewResponse respondToPreviewKey(PreviewState& preview, const DefinitionsRecord& record,
                                    KeyCode key) {
    if (const std::optional<std::size_t> slot = parameterOfKey(key)) {
        preview.chosen = slot;
        return PreviewResponse::chosen;
    }
    const int direction = stepOfKey(key);
    if (direction == 0 || !preview.chosen) {
        return PreviewResponse::leave;
    }
    // Each step lands on a value a Real48 holds, as the plotting program's would.
    double& value = preview.parameters[*preview.chosen];
    const std::optional<Real48> stepped =
        real48FromDouble(value + direction * real48ToDouble(chosenStep(record, preview)));
    if (!stepped) {
        return PreviewResponse::refuse;
    }
    value = real48ToDouble(*stepped);
    return PreviewResponse::stepped;
}

// The page changes only where a key changes it: a choice the two rows, a step the curve too,
// and a curve out of view before and after the step leaves the canvas as it was.
void showPlotPreview(EditorState& state, int function) {
    Console& console = state.console;
    const DefinitionsRecord& record = state.record;
    const CellGlyphs glyphs =
        console.display.showsUnicode() ? CellGlyphs::braille : CellGlyphs::halfBlocks;
    PreviewState preview = startPreview(record, function);
    Plot plot = previewPlot(record, preview);
    PreviewHeader header = headerOf(record, preview);
    Page page;
    drawCanvas(page, renderCells(plot, glyphs));
    writePreviewRows(page, header, record, preview, plot);
    for (;;) {
        const PreviewResponse response =
            respondToPreviewKey(preview, record, readKeyOnPage(console, page));
        if (response == PreviewResponse::leave) {
            break;
        }
        if (response == PreviewResponse::refuse) {
            ringForRefusedKey(state);  // rung when the page goes up again
            continue;
        }
        endRefusedRun(state);
        if (response == PreviewResponse::stepped) {
            Plot stepped = previewPlot(record, preview);
            if (!stepped.curve.empty() || !plot.curve.empty()) {
                drawCanvas(page, renderCells(stepped, glyphs));
            }
            plot = std::move(stepped);
            header = headerOf(record, preview);
        }
        writePreviewRows(page, header, record, preview, plot);
    }
    endRefusedRun(state);
    flush(console);
}

}  // namespace quolivar
