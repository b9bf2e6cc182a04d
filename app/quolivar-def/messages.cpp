#include "messages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/local_text.h"
#include "system/system_error_text.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar::def {

void reportError(std::string_view message) {
    // A message quotes names and values from outside (a file name, a JSON key, a typed
    // value): none may reach the terminal as a control. It keeps its lines.
    std::string shown = "quolivar-def: ";
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        shown += printableText(message.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    std::fputs(localText(shown).c_str(), stderr);
}

std::string readFailureText(int error) {
    return utf8FromCp437(systemErrorText(error, Access::read));
}

}  // namespace quolivar::def
