// The blanks around a text: the form's buffers pad what is typed with them, and its fields
// show numbers right-aligned.
#pragma once

#include <algorithm>
#include <string_view>

namespace quolivar {

// The text without the blanks at its end, or at its start.
constexpr std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}
constexpr std::string_view withoutLeadingBlanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace quolivar
