#include "fields/typed_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "text/cp437.h"

namespace quolivar {
namespace {

// A line of the editor: capitals, and the blanks of its buffer behind the text off; the blanks
// before and inside stay, and only a to z change.
TEST(TypedEntryTest, ALineLosesItsPaddingAndComesInCapitals) {
    const std::pair<Cp437View, Cp437View> cases[] = {
        {"a*sin(x)+b     "_cp437, "A*SIN(X)+B"_cp437},
        {"  1 .5 "_cp437, "  1 .5"_cp437},
        {"äx 1e3"_cp437, "äX 1E3"_cp437},
        {"     "_cp437, ""_cp437},
        {""_cp437, ""_cp437},
    };
    for (auto [line, entry] : cases) {
        EXPECT_EQ(typedEntry(line), entry) << line;
    }
}

struct Utf8Case {
    std::string_view utf8;
    std::optional<Cp437View> entry;
    std::string_view refusal;
};

// A text from outside as the editor's keyboard would type it, or one refusal with its place,
// the characters counted as typed.
TEST(TypedEntryTest, UTF8FromOutsideAsTheKeyboardTypesIt) {
    const Utf8Case cases[] = {
        {"sin(ä)  ", "SIN(ä)"_cp437, ""},
        {"X+\u00a0", "X+\u00a0"_cp437, ""},  // the no-break space is byte 255
        {"X+\xc1\x81", std::nullopt, "kein gültiges UTF-8 (Stelle 3)"},  // an overlong "A"
        {"ä\xe2\x82", std::nullopt, "kein gültiges UTF-8 (Stelle 2)"},
        {"1€", std::nullopt, "ein Zeichen, das der Editor nicht annimmt (Stelle 2)"},
        {"X☺", std::nullopt, "ein Zeichen, das der Editor nicht annimmt (Stelle 2)"},
        {"X\t", std::nullopt, "ein Zeichen, das der Editor nicht annimmt (Stelle 2)"},
    };
    for (const Utf8Case& c : cases) {
        const Utf8Entry typed = typedEntry(c.utf8);
        EXPECT_EQ(typed.entry, c.entry) << c.utf8;
        EXPECT_EQ(typed.refusal, c.refusal) << c.utf8;
    }
}

}  // namespace
}  // namespace quolivar
