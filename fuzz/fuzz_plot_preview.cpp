// Any record and any keys in the preview of one of its functions: the parameters stay values
// a Real48 holds, the record is never changed, and every page is whole: its two text rows
// and a canvas of blanks, braille or half blocks in the preview's colours only. The rows are
// 80 wide, whatever the term, the values and the hint; the header begins with the function's
// name and holds each value whole in its span, and a notice has its span.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "editor/plot_preview.h"
#include "editor/preview_rows.h"
#include "numbers/real48.h"
#include "plot/plot_texts.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool canvasGlyph(char32_t glyph) {
    return glyph == U' ' || (glyph > U'\u2800' && glyph <= U'\u28ff') || glyph == U'\u2580' ||
           glyph == U'\u2584' || glyph == U'\u2588';
}

void requireWhole(const Page& page) {
    for (std::size_t i = 0; i < page.cells.size(); ++i) {
        const PageCell& cell = page.cells[i];
        const bool textRow = i < kScreenColumns || i >= kScreenCells - kScreenColumns;
        // The text rows on the form's cyan (or a chosen value's brown, a notice's blue), the
        // canvas on black.
        const int background = cell.attribute >> 4;
        require(textRow ? background == 3 || background == 6 || background == 1 : background == 0);
        require(textRow || canvasGlyph(cell.glyph));
    }
}

void requireWholeRows(const DefinitionsRecord& record, const PreviewState& preview) {
    const Cp437View functionTerm = term(record, preview.function);
    const PreviewHeader header = previewHeader(preview.function, functionTerm, preview.parameters);
    require(header.text.size() == kScreenColumns);
    // Every value whole, the function's name before them.
    require(header.text.starts_with(functionTitle(preview.function, ""_cp437)));
    for (std::size_t slot = 0; slot < header.values.size(); ++slot) {
        const RowSpan& span = header.values[slot];
        require(span.start + span.length <= kScreenColumns);
        require(header.text.substr(span.start, span.length) ==
                previewParameterText(slot, preview.parameters[slot]));
    }
    const Plot plot =
        plotTerm(functionTerm, preview.parameters, plotFrame(record, preview.function));
    // The term as the hint too: a hint of any length up to a term's.
    const PreviewBottomRow bottom = previewBottomRow(plot, functionTerm);
    require(bottom.text.size() == kScreenColumns);
    require(bottom.notice.has_value() == !plotNotice(plot).empty());
}

}  // namespace

// Byte 0: the function; then the record's 885 bytes; then the keys, at most 16.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 + kRecordSize || size > 1 + kRecordSize + 16) {
        return 0;
    }
    const int function = kFirstUserFunction + data[0] % 5;
    DefinitionsRecord record;
    std::memcpy(record.bytes.data(), data + 1, kRecordSize);
    const DefinitionsRecord original = record;

    PreviewState preview = startPreview(record, function);
    requireWhole(previewPage(record, preview, true));
    requireWholeRows(record, preview);
    for (std::size_t i = 1 + kRecordSize; i < size; ++i) {
        if (respondToPreviewKey(preview, record, data[i]) == PreviewResponse::leave) {
            continue;
        }
        for (double value : preview.parameters) {
            const std::optional<Real48> real = real48FromDouble(value);
            require(real && real48ToDouble(*real) == value);
        }
        requireWhole(previewPage(record, preview, (data[i] & 1) != 0));
        requireWholeRows(record, preview);
    }
    require(record == original);
    return 0;
}
