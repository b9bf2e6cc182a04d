// Code page 437, the character set of the text screen, and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quolivar {

// The glyph a PC shows for the byte, the pictures of 1 to 31 and 127 included; 0 and 255
// show as blanks.
char32_t cp437Glyph(std::uint8_t byte);
// A text of code page 437 bytes, e.g. a German message, as UTF-8 for standard error: each
// byte as its glyph, so that none reaches a terminal as a control.
std::string utf8FromCp437(std::string_view cp437);
// A plain ASCII look-alike, for terminals that cannot show Unicode.
char asciiStandIn(std::uint8_t byte);
// The look-alike of the byte whose glyph this is; "?" for a glyph outside code page 437.
char asciiStandInOfGlyph(char32_t glyph);
// The byte a typed character stands for; none for characters the code page lacks and for
// the pictures of the control codes, which must not turn into cursor keys.
std::optional<std::uint8_t> cp437FromTyped(char32_t character);

}  // namespace quolivar
