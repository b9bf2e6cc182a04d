#include "editor/form.h"

#include <algorithm>
#include <array>

#include "editor/form_texts.h"
#include "fields/value_text.h"

namespace quolivar {

namespace {

constexpr int kBlockRows = 3;           // the label, then two rows of fields
constexpr int kFirstBlockLabelRow = 6;  // f6's
constexpr int kBlockLabelColumn = 3;
constexpr int kStatusColumn = 26;

// While a line is open in a field, its prompt covers the status row: a bar from column 2 to
// 79, the text on it. Closing blanks what the status line does not cover again.
constexpr int kPromptBarColumn = 2;
constexpr int kPromptBarWidth = 78;
constexpr std::array<int, 2> kBlankedColumns = {5, 58};
constexpr std::size_t kBlankedWidth = 22;

// The help area: the label and the first line in one row, the second line below. Hiding
// paints both rows up to one column, the second from a column of its own.
constexpr int kHelpRow = 22;
constexpr int kHelpLabelColumn = 14;
constexpr int kHelpLineColumn = 26;
constexpr int kHiddenSecondLineColumn = 19;
constexpr int kHelpLastColumn = 78;

int blockLabelRow(int function) {
    return kFirstBlockLabelRow + kBlockRows * (function - kFirstUserFunction);
}

int firstFieldRow(int function) {
    return blockLabelRow(function) + 1;
}

// Cells from column to the help area's last column.
int helpCellsFrom(int column) {
    return kHelpLastColumn - column + 1;
}

}  // namespace

std::uint8_t fieldRow(int function, int field) {
    return static_cast<std::uint8_t>(firstFieldRow(function) + fieldEntry(field).rowOffset);
}

void writeAt(TextScreen& screen, int column, int row, Cp437View text, ColourPair colours) {
    writeText(screen, cellIndex(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)),
              text, attributeOf(colours));
}

void paintAt(TextScreen& screen, int column, int row, int count, ColourPair colours) {
    paintAttribute(screen,
                   cellIndex(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)),
                   static_cast<std::uint8_t>(count), attributeOf(colours));
}

void writeStatusLine(TextScreen& screen) {
    writeAt(screen, kStatusColumn, kStatusRow, kStatusLineText, kLabelColours);
}

void showPrompt(TextScreen& screen, int column, Cp437View prompt) {
    paintAt(screen, kPromptBarColumn, kStatusRow, kPromptBarWidth, kLabelColours);
    writeAt(screen, column, kStatusRow, prompt, kLabelColours);
}

void restoreStatusRow(TextScreen& screen) {
    const Cp437Text blanks(kBlankedWidth, ' ');
    for (int column : kBlankedColumns) {
        writeAt(screen, column, kStatusRow, blanks, kLabelColours);
    }
    writeStatusLine(screen);
}

Cp437Text blockText(const DefinitionsRecord& record, int function, int field) {
    return field == kTermField ? termFieldText(term(record, function))
                               : fieldValueText(record, formField(function, field));
}

std::size_t fieldTextRoom(int field) {
    const FieldEntry& entry = fieldEntry(field);
    int end = kScreenColumns + 1;
    for (int later = field + 1; later <= kFieldCount; ++later) {
        if (fieldEntry(later).rowOffset == entry.rowOffset) {
            end = fieldEntry(later).column;
            break;
        }
    }
    return static_cast<std::size_t>(end - entry.column);
}

Cp437View shownText(const FieldTexts& shown, int function, int field) {
    return shown.texts[formFieldIndex(function, field)];
}

namespace {

// Cells first..end - 1 of a row, columns from 1.
struct ColumnSpan {
    int first;
    int end;
};

// The part of a run of cells from column that lies in the span.
struct Clipped {
    int column;
    std::size_t skipped;  // cells of the run before the span
    int count;
};

Clipped clip(int column, int count, ColumnSpan span) {
    const int first = std::max(column, span.first);
    const int end = std::min(column + count, span.end);
    return {first, static_cast<std::size_t>(first - column), std::max(end - first, 0)};
}

// The cells of the span in one row of a function's fields, as on a cleared row: blank, the
// fields at rest, then each field's text up to the row's end.
void drawRowSpan(TextScreen& screen, const FieldTexts& shown, int function, int rowOffset,
                 ColumnSpan span) {
    const int row = firstFieldRow(function) + rowOffset;
    // Column 1 holds no field: it keeps what clearing the screen left in the row.
    const TextAttribute cleared =
        cellAttribute(screen, cellIndex(1, static_cast<std::uint8_t>(row)));
    writeText(screen,
              cellIndex(static_cast<std::uint8_t>(span.first), static_cast<std::uint8_t>(row)),
              Cp437Text(static_cast<std::size_t>(span.end - span.first), ' '), cleared);
    for (const FieldEntry& entry : FieldTable) {
        const Clipped cells = clip(entry.column, entry.width, span);
        if (entry.rowOffset == rowOffset && cells.count > 0) {
            paintAt(screen, cells.column, row, cells.count, kFieldColours);
        }
    }
    for (int field = 1; field <= kFieldCount; ++field) {
        const FieldEntry& entry = fieldEntry(field);
        const Cp437View text = shownText(shown, function, field);
        const Clipped cells = clip(entry.column, static_cast<int>(text.size()), span);
        if (entry.rowOffset == rowOffset && cells.count > 0) {
            writeAt(screen, cells.column, row,
                    text.substr(cells.skipped, static_cast<std::size_t>(cells.count)),
                    kFieldColours);
        }
    }
}

constexpr ColumnSpan kWholeRow{1, kScreenColumns + 1};

}  // namespace

void drawFunctionBlock(TextScreen& screen, FieldTexts& shown, const DefinitionsRecord& record,
                       int function) {
    writeAt(screen, kBlockLabelColumn, blockLabelRow(function), blockLabel(function),
            kLabelColours);
    for (int field = 1; field <= kFieldCount; ++field) {
        shown.texts[formFieldIndex(function, field)] = blockText(record, function, field);
    }
    for (int rowOffset : {0, 1}) {
        drawRowSpan(screen, shown, function, rowOffset, kWholeRow);
    }
}

void showFieldText(TextScreen& screen, FieldTexts& shown, int function, int field, Cp437View text) {
    Cp437Text& held = shown.texts[formFieldIndex(function, field)];
    const FieldEntry& entry = fieldEntry(field);
    // The cell after the field too, which the F4 line takes.
    const std::size_t covered = std::max({held.size(), text.size(), entry.width + std::size_t{1}});
    held = Cp437Text(text);
    drawRowSpan(screen, shown, function, entry.rowOffset,
                {entry.column, std::min(entry.column + static_cast<int>(covered), kWholeRow.end)});
}

void showFieldHelp(TextScreen& screen, int function, int field) {
    const HelpText& help = HelpTexts[field - 1];
    writeAt(screen, kHelpLabelColumn, kHelpRow, helpLabel(function), kHelpColours);
    writeAt(screen, kHelpLineColumn, kHelpRow, help.line1, kHelpColours);
    writeAt(screen, kHelpLineColumn, kHelpRow + 1, help.line2, kHelpColours);
}

void hideFieldHelp(TextScreen& screen) {
    paintAt(screen, kHelpLabelColumn, kHelpRow, helpCellsFrom(kHelpLabelColumn),
            kHiddenHelpColours);
    paintAt(screen, kHiddenSecondLineColumn, kHelpRow + 1, helpCellsFrom(kHiddenSecondLineColumn),
            kHiddenHelpColours);
}

void highlightField(TextScreen& screen, int field, std::uint8_t row) {
    const FieldEntry& entry = fieldEntry(field);
    paintAt(screen, entry.column, row, entry.width, kSelectedColours);
}

void restField(TextScreen& screen, int field, std::uint8_t row) {
    const FieldEntry& entry = fieldEntry(field);
    paintAt(screen, entry.column, row, entry.width, kFieldColours);
}

}  // namespace quolivar
