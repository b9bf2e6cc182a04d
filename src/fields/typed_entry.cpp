#include "fields/typed_entry.h"

#include <algorithm>

#include "text/blanks.h"
#include "text/cp437.h"

namespace quolivar {

Cp437Text inCapitals(Cp437View typed) {
    Cp437Text capitals(typed);
    std::ranges::transform(capitals, capitals.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return capitals;
}

Cp437Text typedEntry(Cp437View typed) {
    return inCapitals(withoutTrailingBlanks(typed));
}

Utf8Entry typedEntry(std::string_view utf8) {
    const Cp437Conversion keyed = cp437FromTypedUtf8(utf8);
    if (!keyed.text) {
        return {std::nullopt,
                conversionRefusal(keyed, "ein Zeichen, das der Editor nicht annimmt")};
    }
    return {typedEntry(*keyed.text), ""};
}

}  // namespace quolivar
