// The blanks around a text: the form's buffers pad what is typed with them, and its fields
// show numbers right-aligned.
#pragma once

#include <algorithm>

#include "text/cp437_text.h"

namespace quolivar {

// The text without the blanks at its end, or at its start.
constexpr Cp437View withoutTrailingBlanks(Cp437View text) {
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(0, last == Cp437View::npos ? 0 : last + 1);
}
constexpr Cp437View withoutLeadingBlanks(Cp437View text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace quolivar
