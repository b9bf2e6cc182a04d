#include "text/printable_text.h"

#include <gtest/gtest.h>

namespace quolivar {
namespace {

TEST(PrintableText, ControlsAndBytesThatAreNoUtf8BecomeQuestionMarks) {
    using namespace std::string_view_literals;
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"mirelvax.def", "mirelvax.def"},
        {"änderung € 😀", "änderung € 😀"},
        {"a\x1b]2;title\x07z", "a?]2;title?z"},
        {"\x7f\t\n"sv, "???"},
        {"\xc2\x9b"
         "31m",
         "?31m"},  // C1 CSI, written as UTF-8
        {"\x9b"
         "31m",
         "?31m"},            // C1 CSI as a lone byte
        {"\xc0\x9b", "??"},  // an overlong ESC
        {"\xe2\x82", "??"},  // cut short
        {"\xf8\x88\x80\x80\x80", "?????"},
        {"\0x"sv, "?x"},
    };
    for (auto [text, shown] : cases) {
        EXPECT_EQ(printableText(text), shown) << text;
    }
}

// On the screen, as code page 437: an umlaut is its byte, a character the code page lacks and
// every control a question mark.
TEST(PrintableText, OnTheScreenAsCodePage437) {
    EXPECT_EQ(printableOnScreen("Änderung.def"), "Änderung.def"_cp437);
    EXPECT_EQ(printableOnScreen("€ \x1b[2J ☺"), "? ?[2J ?"_cp437);
}

}  // namespace
}  // namespace quolivar
