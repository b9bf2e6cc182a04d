// Texts from outside (a file name, TERM) in a message to the terminal.
#pragma once

#include <string>
#include <string_view>

namespace quolivar {

// UTF-8 characters stay; control characters (C0, DEL, C1) and bytes that are no UTF-8 become
// '?', so that no such text sends controls to the terminal.
std::string printableText(std::string_view text);

}  // namespace quolivar
