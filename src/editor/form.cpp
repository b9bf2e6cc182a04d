#include "editor/form.h"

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

// The fields of one row of a block on a cleared row: all painted at rest, then their texts
// in the order of FieldTable, the field `replaced` (0: none) with `text` instead of its own.
void drawFieldRow(TextScreen& screen, const DefinitionsRecord& record, int function, int rowOffset,
                  int replaced, Cp437View text) {
    const int row = firstFieldRow(function) + rowOffset;
    for (const FieldEntry& entry : FieldTable) {
        if (entry.rowOffset == rowOffset) {
            paintAt(screen, entry.column, row, entry.width, kFieldColours);
        }
    }
    for (int field = 1; field <= kFieldCount; ++field) {
        const FieldEntry& entry = fieldEntry(field);
        if (entry.rowOffset == rowOffset) {
            const Cp437Text shown =
                field == replaced ? Cp437Text(text) : blockText(record, function, field);
            writeAt(screen, entry.column, row, Cp437View(shown).substr(0, fieldTextRoom(field)),
                    kFieldColours);
        }
    }
}

void drawFunctionBlock(TextScreen& screen, const DefinitionsRecord& record, int function) {
    writeAt(screen, kBlockLabelColumn, blockLabelRow(function), blockLabel(function),
            kLabelColours);
    for (int rowOffset : {0, 1}) {
        drawFieldRow(screen, record, function, rowOffset, 0, {});
    }
}

void redrawFieldRow(TextScreen& screen, const DefinitionsRecord& record, int function, int field,
                    Cp437View text) {
    const std::uint16_t rowStart = cellIndex(1, fieldRow(function, field));
    // Column 1 holds no field: it keeps what clearing the screen left in the row.
    writeText(screen, rowStart, Cp437Text(kScreenColumns, ' '), cellAttribute(screen, rowStart));
    drawFieldRow(screen, record, function, fieldEntry(field).rowOffset, field, text);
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

}  // namespace quolivar
