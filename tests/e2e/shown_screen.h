// What a user should see of the text screen in a terminal that shows colours and glyphs as the
// display does there, compared with what the terminal shows.
#pragma once

#include <string>

#include "console/colour_mapping.h"
#include "console/page.h"
#include "console/text_screen.h"
#include "terminal/terminal_glyphs.h"
#include "virtual_terminal.h"

namespace quolivar::e2e {

struct ShownStyle {
    ColourMode colours = ColourMode::nearest256;
    GlyphEncoding glyphs = GlyphEncoding::utf8;
};

// What differs between a cell of the terminal and the glyph in the attribute it should show;
// empty when nothing does. Without colours a cell whose foreground is its background is blank;
// a blank shows no foreground, nor bold or blinking.
std::string cellMismatch(const ScreenCell& cell, char32_t glyph, TextAttribute attribute,
                         ShownStyle style);

// The first cell of the form's 80 x 25 at the terminal's top-left that differs from the text
// screen (or the page), as text; empty when none does.
std::string screenMismatch(const VirtualTerminal& terminal, const TextScreen& screen,
                           ShownStyle style);
std::string pageMismatch(const VirtualTerminal& terminal, const Page& page, ShownStyle style);

}  // namespace quolivar::e2e
