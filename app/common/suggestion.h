// The known word a slip was probably meant to be: an unknown command, option or field name
// typed in the wrong case, with a letter too many, too few, wrong or two swapped, or cut short.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quolivar {

// The one known word closest to word, when it is close enough to be meant: the same but for
// the case of its letters, the only known word that word begins, or fewer edits away than any
// other (none for a word of up to two letters, one for up to four, two for a longer one; the
// dashes of an option do not count). None when no known word is close, or when two are
// equally close.
std::optional<std::string_view> closestWord(std::string_view word,
                                            std::span<const std::string_view> known);

// " - meinten Sie WORD?" for the closest known word, empty when there is none; the end of a
// refusal.
std::string suggestionText(std::string_view word, std::span<const std::string_view> known);

}  // namespace quolivar
