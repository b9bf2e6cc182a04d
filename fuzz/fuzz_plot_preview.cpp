// Any record and any keys in the preview of one of its functions: the parameters stay values
// a Real48 holds, the record is never changed, and every page is whole: its two text rows
// and a canvas of blanks, braille or half blocks in the preview's colours only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/plot_preview.h"
#include "numbers/real48.h"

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
        // The text rows on the form's cyan (or a chosen value's brown), the canvas on black.
        const int background = cell.attribute >> 4;
        require(textRow ? background == 3 || background == 6 : background == 0);
        require(textRow || canvasGlyph(cell.glyph));
    }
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
    for (std::size_t i = 1 + kRecordSize; i < size; ++i) {
        if (respondToPreviewKey(preview, record, data[i]) == PreviewResponse::leave) {
            continue;
        }
        for (double value : preview.parameters) {
            const std::optional<Real48> real = real48FromDouble(value);
            require(real && real48ToDouble(*real) == value);
        }
        requireWhole(previewPage(record, preview, (data[i] & 1) != 0));
    }
    require(record == original);
    return 0;
}
