// Code page 437 texts, the record's and the editor's, as UTF-8 for terminals and JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/cp437.h"

namespace quolivar {

// A lossless form for machine formats: as utf8FromCp437 of the screen's code page table (each
// byte as the glyph the editor shows), but byte 0 is U+0000 and byte 255
// U+00A0, so that every byte has a character of its own.
std::string exactUtf8FromCp437(std::string_view cp437);

// The reverse of exactUtf8FromCp437; none for a character that code page 437 lacks or a text
// that is not UTF-8.
std::optional<std::string> cp437FromExactUtf8(std::string_view utf8);

// A text typed as the editor's input line takes it: each character as its code page 437 byte;
// none for a character the code page lacks, a picture of a control code, or no UTF-8.
std::optional<std::string> cp437FromTypedUtf8(std::string_view utf8);

}  // namespace quolivar
