// Glyphs as the terminal is sent them: in the character set of the user's locale, UTF-8 or
// Latin-1, else as ASCII look-alikes, and never as a control character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/locale_encoding.h"

namespace quolivar {

// The glyph the terminal gets for this one, always one that takes one cell: in UTF-8 the same,
// where it is a glyph of code page 437, below the combining marks or a braille pattern; in
// Latin-1 the same where Latin-1 has it; else the ASCII look-alike of a glyph of code page 437.
// Anything else (a control, a wide or combining glyph, no character at all) becomes "?".
char32_t shownGlyph(char32_t glyph, GlyphEncoding encoding);

// shownGlyph of a code page 437 byte's glyph, without a search where the encoding has it.
char32_t shownGlyphOfByte(std::uint8_t byte, GlyphEncoding encoding);

// Appends the bytes of a glyph that shownGlyph gave.
void appendShownGlyph(std::string& bytes, char32_t shown, GlyphEncoding encoding);

}  // namespace quolivar
