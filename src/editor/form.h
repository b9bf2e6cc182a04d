// The form drawn into the text screen: the function blocks with their fields, the help area
// and the status line.
#pragma once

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
// The cells a field's text may take: from its column up to the next field of its row, or to
// the row's end. A longer text is cut there, so that it never shows in the cells after the
// next field (the gaps between fields included) nor in the next row.
std::size_t fieldTextRoom(int field);
void drawFunctionBlock(TextScreen& screen, const DefinitionsRecord& record, int function);
void showFieldHelp(TextScreen& screen, int function, int field);
// Hides by colour only: the old texts stay in the cells, invisible.
void hideFieldHelp(TextScreen& screen);
void highlightField(TextScreen& screen, int field, std::uint8_t row);
// Draws the row of the field again as drawFunctionBlock draws it on a cleared row, with text
// (as the term field or a commit gives it) in place of the field's own: every field at rest,
// then each field's text, left to right, each cut to its room. So a text longer than its
// field covers the cells to its right only up to the next field, and nothing of an older text
// stays.
void redrawFieldRow(TextScreen& screen, const DefinitionsRecord& record, int function, int field,
                    Cp437View text);

}  // namespace quolivar
