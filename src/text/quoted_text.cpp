#include "text/quoted_text.h"

#include "text/printable_text.h"
#include "text/utf8.h"

namespace quolivar {

std::string shortenedText(std::string_view value) {
    // The first kQuotedCharacters + 1 characters lie within this many bytes: so much is looked
    // at, and a flood is never copied whole.
    constexpr std::size_t kLongestCharacter = 4;
    const std::size_t looked = (kQuotedCharacters + 1) * kLongestCharacter;
    const std::string shown = printableText(value.substr(0, looked));
    const std::string_view kept = utf8Front(shown, kQuotedCharacters);
    return kept.size() == shown.size() && value.size() <= looked ? shown : std::string(kept) + "…";
}

std::string quotedText(std::string_view value) {
    return "\"" + shortenedText(value) + "\"";
}

}  // namespace quolivar
