// The form: where each of the 65 fields lies, the text each shows for its value, the
// colours, and the drawing of blocks, fields and the help area into the text screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "record/definitions_record.h"

namespace quolivar {

// What a field holds of its function's values in the record.
enum class FieldKind : std::uint8_t { term, parameterDefault, stepWidth, axisSetting };

struct FieldEntry {
    std::uint8_t column;     // first cell, from 1
    std::uint8_t rowOffset;  // 0: the block's first row of fields, 1: the row below
    std::uint8_t width;      // cells
    FieldKind kind;
    std::uint8_t slot;  // parameter 1..4 (A..D), or the AxisSetting number 1..4
};

inline constexpr int kFieldCount = 13;
inline constexpr int kTermField = 1;  // the one field of FieldKind::term

// FieldTable, HelpTexts, StartKeys and EndKeys keep the names the form's design gives them;
// every other constant is named kLikeThis.

// Fields count from 1: field n is FieldTable[n - 1] (see fieldEntry).
inline constexpr std::array<FieldEntry, kFieldCount> FieldTable = {{
    {2, 0, 37, FieldKind::term, 0},
    {41, 0, 6, FieldKind::parameterDefault, 1},
    {48, 0, 6, FieldKind::parameterDefault, 2},
    {55, 0, 6, FieldKind::parameterDefault, 3},
    {62, 0, 6, FieldKind::parameterDefault, 4},
    {70, 0, 4, FieldKind::axisSetting, 1},
    {75, 0, 4, FieldKind::axisSetting, 2},
    {41, 1, 6, FieldKind::stepWidth, 1},
    {48, 1, 6, FieldKind::stepWidth, 2},
    {55, 1, 6, FieldKind::stepWidth, 3},
    {62, 1, 6, FieldKind::stepWidth, 4},
    {70, 1, 4, FieldKind::axisSetting, 3},
    {75, 1, 4, FieldKind::axisSetting, 4},
}};

struct HelpText {
    std::string_view line1;
    std::string_view line2;  // empty: the field has one line
};

// The help of field n is HelpTexts[n - 1]; code page 437 (\x81 is u-umlaut, \x84 a-umlaut,
// \xe1 sharp s).
inline constexpr std::array<HelpText, kFieldCount> HelpTexts = {{
    {"Funktionsterm eingeben", ""},
    {"Voreinstellung des Parameters A eingeben", ""},
    {"Voreinstellung des Parameters B eingeben", ""},
    {"Voreinstellung des Parameters C eingeben", ""},
    {"Voreinstellung des Parameters D eingeben", ""},
    {"Voreinstellung f\x81r Ma\xe1stab: Einheit f\x81r x", "in Pixeln (von 1 bis 9999) eingeben"},
    {"Voreinstellung f\x81r Ma\xe1stab: Einheit f\x81r y", "in Pixeln (von 1 bis 6999) eingeben"},
    {"Voreinstellung f\x81r Schrittweite bei Ver\x84nderung", "des Parameters A eingeben"},
    {"Voreinstellung f\x81r Schrittweite bei Ver\x84nderung", "des Parameters B eingeben"},
    {"Voreinstellung f\x81r Schrittweite bei Ver\x84nderung", "des Parameters C eingeben"},
    {"Voreinstellung f\x81r Schrittweite bei Ver\x84nderung", "des Parameters D eingeben"},
    {"horizontale Position des Koordinatenursprungs", "(links: 30  ..  rechts: 610) eingeben"},
    {"vertikale Position des Koordinatenursprungs", "(oben: 30  ..  unten: 310) eingeben"},
}};

struct ColourPair {
    std::uint8_t foreground;
    std::uint8_t background;
};

inline constexpr std::uint8_t kFormBackground = 3;                   // cyan
inline constexpr ColourPair kLabelColours{1, kFormBackground};       // blue on cyan
inline constexpr ColourPair kFieldColours{0, 7};                     // black on light grey
inline constexpr ColourPair kSelectedColours{14, 6};                 // yellow on brown
inline constexpr ColourPair kInputColours{14, 5};                    // yellow on magenta
inline constexpr ColourPair kHelpColours{14, kFormBackground};       // yellow on cyan
inline constexpr ColourPair kHiddenHelpColours{3, kFormBackground};  // cyan on cyan

inline TextAttribute attributeOf(ColourPair colours) {
    return makeAttribute(colours.foreground, colours.background);
}

// The bottom row holds the status line; the input line's prompt and the last line of the
// save question cover it.
inline constexpr int kStatusRow = 25;
inline constexpr std::string_view kStatusLineText = "Cursortasten:Auswahl, <ESC>:Ende";
// Where a key is awaited only to go on.
inline constexpr std::string_view kAnyKeyText = "Weiter mit beliebiger Taste";

// field: 1..13
inline const FieldEntry& fieldEntry(int field) {
    return FieldTable[field - 1];
}

// Each function's block is three rows: its label, then its two rows of fields. The fields
// of f6 begin in row 7, those of f10 in row 19.
std::uint8_t fieldRow(int function, int field);

// "Funktion f6(x)" and "F\x81r f6(x):".
std::string blockLabel(int function);
std::string helpLabel(int function);

// What the term field shows: one blank, then the term, which so stands from the field's
// second cell.
std::string termFieldText(std::string_view term);

// The text of a field's current value: the term as stored, a real with three decimals in
// six cells, an integer read as unsigned 16 bits in four cells (longer texts are not cut).
std::string fieldValueText(const DefinitionsRecord& record, int function, int field);

// Writes and paints at a column and row counted from 1.
void writeAt(TextScreen& screen, int column, int row, std::string_view text, ColourPair colours);
void paintAt(TextScreen& screen, int column, int row, int count, ColourPair colours);

void writeStatusLine(TextScreen& screen);
void drawFunctionBlock(TextScreen& screen, const DefinitionsRecord& record, int function);
void showFieldHelp(TextScreen& screen, int function, int field);
// Hides by colour only: the old texts stay in the cells, invisible.
void hideFieldHelp(TextScreen& screen);
void highlightField(TextScreen& screen, int field, std::uint8_t row);
// Draws the row of the field again as drawFunctionBlock draws it on a cleared row, with text
// (as the term field or a commit gives it) in place of the field's own: every field at rest,
// then each field's text, left to right, over the one before. So a text longer than its field
// covers the cells to its right only up to the next field, and nothing of an older text stays.
void redrawFieldRow(TextScreen& screen, const DefinitionsRecord& record, int function, int field,
                    std::string_view text);

}  // namespace quolivar
