// The one way in for a text typed into a field: a line of the editor, or an argument or a JSON
// value of quolivar-def. It becomes what the field's rules check (commit_rules.h), with one
// refusal for what no one can type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp437_text.h"

namespace quolivar {

// Small letters a to z as capitals, every other byte as it is: how the editor's lines show
// what is typed.
Cp437Text inCapitals(Cp437View typed);

// A text typed into a field as the field's rules take it: in capitals, the blanks behind it
// off (the input line pads its buffer with them). An emptied line is an empty entry, which
// every field refuses; a key that typed nothing gives no entry at all (std::optional).
Cp437Text typedEntry(Cp437View typed);

// A text from outside in UTF-8, each character as the editor's keyboard types it
// (cp437FromTyped), then as above; none, with the reason, for a text that is no UTF-8 or holds
// a character that the keyboard does not type.
struct Utf8Entry {
    std::optional<Cp437Text> entry;
    std::string refusal;  // German, UTF-8, with the place: "... (Stelle 3)"
};
Utf8Entry typedEntry(std::string_view utf8);

}  // namespace quolivar
