// Texts from outside (a file name, TERM) in a message to the terminal.
#pragma once

#include <string>
#include <string_view>

#include "text/cp437.h"

namespace quolivar {

// UTF-8 characters stay; control characters (C0, DEL, C1) and bytes that are no UTF-8 become
// '?', so that no such text sends controls to the terminal.
std::string printableText(std::string_view text);

// A text from outside as the screen shows it: each character of printableText as its code page
// 437 byte, and a character the code page lacks as '?'.
Cp437Text printableOnScreen(std::string_view text);

}  // namespace quolivar
