#include "text/printable_text.h"

#include "text/utf8.h"

namespace quolivar {

namespace {

// C0 controls, DEL and the C1 controls, which a terminal would act on.
constexpr bool isControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string shown;
    while (!text.empty()) {
        const Utf8Step step = stepUtf8(text);
        const bool printable = step.status == Utf8Status::character && !isControl(step.character);
        shown.append(printable ? text.substr(0, step.length) : "?");
        text.remove_prefix(step.length);
    }
    return shown;
}

Cp437Text printableOnScreen(std::string_view text) {
    const std::string printable = printableText(text);
    Cp437Text shown;
    for (std::string_view rest = printable; !rest.empty();) {
        // Every character of a printable text is whole.
        const Utf8Step step = stepUtf8(rest);
        const std::optional<std::uint8_t> byte = cp437FromTyped(step.character);
        shown.push_back(byte ? static_cast<char>(*byte) : '?');
        rest.remove_prefix(step.length);
    }
    return shown;
}

}  // namespace quolivar
