#include "editor/form.h"

#include "definitions/real48.h"

namespace quolivar {

namespace {

constexpr int kRealWidth = 6;
constexpr int kRealDecimals = 3;
constexpr int kIntegerWidth = 4;

constexpr int kBlockLabelColumn = 3;
constexpr int kStatusColumn = 26;
constexpr int kStatusRow = 25;
constexpr int kHelpLabelColumn = 14;
constexpr int kHelpLineColumn = 26;
constexpr int kHelpRow = 22;

TextAttribute attributeOf(ColourPair colours) {
    return makeAttribute(colours.foreground, colours.background);
}

int firstFieldRow(int function) {
    return 3 * function - 11;
}

std::string functionNumber(int function) {
    return std::to_string(function);
}

}  // namespace

std::string realFieldText(Real48 value) {
    return formatReal(value, kRealWidth, kRealDecimals);
}

std::string integerFieldText(std::int32_t value) {
    return formatInteger(value, kIntegerWidth);
}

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
    writeAt(screen, kBlockLabelColumn, row - 1, blockLabel(function), kLabelColours);
    for (int field = 1; field <= kFieldCount; ++field) {
        const FieldEntry& entry = fieldEntry(field);
        paintAt(screen, entry.column, fieldRow(function, field), entry.width, kFieldColours);
    }
    writeAt(screen, fieldEntry(1).column, row, termFieldText(term(record, function)),
            kFieldColours);
    for (int field = 2; field <= kFieldCount; ++field) {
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
    paintAt(screen, 14, kHelpRow, 65, kHiddenHelpColours);
    paintAt(screen, 19, kHelpRow + 1, 60, kHiddenHelpColours);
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
