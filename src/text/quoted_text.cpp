#include "text/quoted_text.h"

#include "text/printable_text.h"

namespace quolivar {

namespace {

bool continuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes of the first count characters, as printableText leaves them (UTF-8).
std::size_t lengthOfCharacters(std::string_view utf8, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t characters = 0; at < utf8.size() && characters < count; ++characters) {
        ++at;
        while (at < utf8.size() && continuationByte(utf8[at])) {
            ++at;
        }
    }
    return at;
}

}  // namespace

std::string shortenedText(std::string_view value) {
    // The first kQuotedCharacters + 1 characters lie within this many bytes: so much is looked
    // at, and a flood is never copied whole.
    constexpr std::size_t kLongestCharacter = 4;
    const std::size_t looked = (kQuotedCharacters + 1) * kLongestCharacter;
    const std::string shown = printableText(value.substr(0, looked));
    const std::size_t kept = lengthOfCharacters(shown, kQuotedCharacters);
    return kept == shown.size() && value.size() <= looked ? shown : shown.substr(0, kept) + "…";
}

std::string quotedText(std::string_view value) {
    return "\"" + shortenedText(value) + "\"";
}

}  // namespace quolivar
