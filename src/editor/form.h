// The form drawn into the text screen: the function blocks with their fields, the help area
// and the status line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "editor/form_layout.h"
#include "editor/palette.h"
#include "record/definitions_record.h"
#include "text/cp437.h"

namespace quolivar {

// Writes and paints at a column and row counted from 1.
void writeAt(TextScreen& screen, int column, int row, Cp437View text, ColourPair colours);
void paintAt(TextScreen& screen, int column, int row, int count, ColourPair colours);

void writeStatusLine(TextScreen& screen);
// The prompt of a line open in a field, over the status row: a bar from column 2 to 79, the
// text from column (5 at the least, so that restoreStatusRow covers it).
void showPrompt(TextScreen& screen, int column, Cp437View prompt);
// The status row again once a line is closed: blanks and the status line cover columns 5 to
// 79.
void restoreStatusRow(TextScreen& screen);
// What a field shows when its block is drawn: the term from the field's second cell, the
// other values as fieldValueText gives them.
Cp437Text blockText(const DefinitionsRecord& record, int function, int field);
// The cells in which a field's text is seen whole: from its column up to the next field of
// its row, or to the row's end. Past them a longer text shows only in the gaps between the
// later fields, which are drawn over it.
std::size_t fieldTextRoom(int field);

// What each field of the form shows now, as written from its column (see formFieldIndex): the
// block's text once the block is drawn, the text of its commit after one (an integer's bits
// read as signed).
struct FieldTexts {
    std::array<Cp437Text, kFormFields> texts{};
};
Cp437View shownText(const FieldTexts& shown, int function, int field);

// Draws the function's label and its two rows of fields as the form draws them on a cleared
// screen, each field's text from the record (blockText), and keeps those texts in shown.
void drawFunctionBlock(TextScreen& screen, FieldTexts& shown, const DefinitionsRecord& record,
                       int function);
void showFieldHelp(TextScreen& screen, int function, int field);
// Hides by colour only: the old texts stay in the cells, invisible.
void hideFieldHelp(TextScreen& screen);
void highlightField(TextScreen& screen, int field, std::uint8_t row);
// Paints the field at rest again, its characters kept.
void restField(TextScreen& screen, int field, std::uint8_t row);
// The field shows text from now on (as the term field or a commit gives it; empty: nothing,
// its cells at rest), and of its row only the cells that its old or its new text covers, the
// field and the cell after it included, are drawn again as drawFunctionBlock draws them: every
// field at rest, then each field's text in FieldTable's order, each up to the row's end. So a
// text longer than its field shows its tail in the gaps between the later fields, and nothing
// of an older text stays.
void showFieldText(TextScreen& screen, FieldTexts& shown, int function, int field, Cp437View text);

}  // namespace quolivar
