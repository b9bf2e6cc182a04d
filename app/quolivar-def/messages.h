// How quolivar-def speaks on standard error: every message begins with "quolivar-def: ", in
// German (UTF-8), and no byte from outside reaches the terminal as a control.
#pragma once

#include <string>
#include <string_view>

namespace quolivar::def {

// "quolivar-def: " and the message; each of its lines with its controls as "?".
void reportError(std::string_view message);

// Why a read failed, in the words of system_error_text.h, as UTF-8: an errno value or a
// refusal of a file's kind.
std::string readFailureText(int error);

}  // namespace quolivar::def
