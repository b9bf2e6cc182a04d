// Values from outside (an argument, a JSON key or value, a typed number) inside a message to
// the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quolivar {

// No quoted value in a message is longer: a name, a number or a term fits whole.
inline constexpr std::size_t kQuotedCharacters = 60;

// The value as printableText shows it, cut after kQuotedCharacters characters with "…", so
// that neither a control nor a flood of text reaches the terminal.
std::string shortenedText(std::string_view value);

// shortenedText in quotation marks: "value".
std::string quotedText(std::string_view value);

}  // namespace quolivar
