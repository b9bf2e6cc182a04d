#include "editor/form.h"

#include "definitions/value_text.h"

namespace quolivar {

namespace {

constexpr int kBlockRows = 3;           // the label, then two rows of fields
constexpr int kFirstBlockLabelRow = 6;  // f6's
constexpr int kBlockLabelColumn = 3;
constexpr int kStatusColumn = 26;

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

std::string functionNumber(int function) {
    return std::to_string(function);
}

}  // namespace

std::uint8_t fieldRow(int function, int field) {
    return static_cast<std::uint8_t>(firstFieldRow(function) + fieldEntry(field).rowOffset);
}

std::string blockLabel(int function) {
    return "Funktion f" + functionNumber(function) + "(x)";
}

std::string helpLabel(int function) {
    return "F\x81r f" + functionNumber(function) + "(x):";
}

std::string termFieldText(std::string_view term) {
    return " " + std::string(term);
}

std::string fieldValueText(const DefinitionsRecord& record, int function, int field) {
    const FieldEntry& entry = fieldEntry(field);
    switch (entry.kind) {
        case FieldKind::term:
            return std::string(term(record, function));
        case FieldKind::parameterDefault:
            return realFieldText(parameterDefault(record, function, entry.slot));
        case FieldKind::stepWidth:
            return realFieldText(stepWidth(record, function, entry.slot));
        case FieldKind::axisSetting:
            return integerFieldText(
                axisSetting(record, function, static_cast<AxisSetting>(entry.slot)));
    }
    return {};
}

void writeAt(TextScreen& screen, int column, int row, std::string_view text, ColourPair colours) {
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

void drawFunctionBlock(TextScreen& screen, const DefinitionsRecord& record, int function) {
    const int row = firstFieldRow(function);
    writeAt(screen, kBlockLabelColumn, blockLabelRow(function), blockLabel(function),
            kLabelColours);
    for (int field = 1; field <= kFieldCount; ++field) {
        const FieldEntry& entry = fieldEntry(field);
        paintAt(screen, entry.column, fieldRow(function, field), entry.width, kFieldColours);
    }
    writeAt(screen, fieldEntry(kTermField).column, row, termFieldText(term(record, function)),
            kFieldColours);
    for (int field = kTermField + 1; field <= kFieldCount; ++field) {
        writeAt(screen, fieldEntry(field).column, fieldRow(function, field),
                fieldValueText(record, function, field), kFieldColours);
    }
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

void showFieldValue(TextScreen& screen, int field, std::uint8_t row, std::string_view text) {
    const FieldEntry& entry = fieldEntry(field);
    std::string padded(text);
    if (padded.size() < entry.width) {
        padded.resize(entry.width, ' ');
    }
    writeAt(screen, entry.column, row, padded, kFieldColours);
    paintAt(screen, entry.column, row, entry.width, kFieldColours);
}

}  // namespace quolivar
