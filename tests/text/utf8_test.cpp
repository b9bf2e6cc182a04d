#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quolivar {
namespace {

using namespace std::string_view_literals;

struct StepCase {
    std::string_view bytes;
    Utf8Status status;
    char32_t character;  // of a character
    std::size_t length;
};

// The bytes here are escapes on purpose: most of them are no UTF-8, and the valid ones stand
// at the edges of their forms.
TEST(Utf8, StepGivesTheCharacterOrSaysWhyNot) {
    constexpr Utf8Status character = Utf8Status::character;
    constexpr Utf8Status incomplete = Utf8Status::incomplete;
    constexpr Utf8Status invalid = Utf8Status::invalid;
    const StepCase cases[] = {
        // Valid, one to four bytes, at the ends of each form's range.
        {"\0"sv, character, 0, 1},
        {"\x7f", character, 0x7F, 1},
        {"\xc2\x80", character, 0x80, 2},
        {"\xc3\xa4x", character, 0xE4, 2},  // only the first character is taken
        {"\xdf\xbf", character, 0x7FF, 2},
        {"\xe0\xa0\x80", character, 0x800, 3},
        {"\xe2\x82\xac", character, 0x20AC, 3},
        {"\xed\x9f\xbf", character, 0xD7FF, 3},
        {"\xee\x80\x80", character, 0xE000, 3},
        {"\xef\xbf\xbf", character, 0xFFFF, 3},
        {"\xf0\x90\x80\x80", character, 0x10000, 4},
        {"\xf0\x9f\x98\x80", character, 0x1F600, 4},
        {"\xf4\x8f\xbf\xbf", character, 0x10FFFF, 4},
        // Overlong forms.
        {"\xc0\x80", invalid, 0, 1},
        {"\xc1\x81", invalid, 0, 1},  // "A"
        {"\xe0\x9f\xbf", invalid, 0, 1},
        {"\xe0\x83\xa4", invalid, 0, 1},  // the a-umlaut in three bytes
        {"\xf0\x8f\xbf\xbf", invalid, 0, 1},
        // Surrogates.
        {"\xed\xa0\x80", invalid, 0, 1},
        {"\xed\xbf\xbf", invalid, 0, 1},
        // Above U+10FFFF.
        {"\xf4\x90\x80\x80", invalid, 0, 1},
        {"\xf5\x80\x80\x80", invalid, 0, 1},
        {"\xff", invalid, 0, 1},
        // A stray continuation, a lead without its continuation, a continuation cut by ASCII.
        {"\x80", invalid, 0, 1},
        {"\xc3x", invalid, 0, 1},
        {"\xe2\x82x", invalid, 0, 1},
        // The text ends inside a character that may still come whole; not so where the bytes
        // so far already make none.
        {"\xc3", incomplete, 0, 1},
        {"\xe2\x82", incomplete, 0, 1},
        {"\xf0\x9f\x98", incomplete, 0, 1},
        {"\xe0", incomplete, 0, 1},
        {"\xe0\x80", invalid, 0, 1},
        {"\xf4\x90", invalid, 0, 1},
    };
    for (const StepCase& expected : cases) {
        const Utf8Step step = stepUtf8(expected.bytes);
        const std::string hex = testing::PrintToString(expected.bytes);
        EXPECT_EQ(step.status, expected.status) << hex;
        EXPECT_EQ(step.length, expected.length) << hex;
        if (expected.status == character) {
            EXPECT_EQ(step.character, expected.character) << hex;
        }
    }
}

TEST(Utf8, CountAndFrontTakeAByteThatBeginsNoCharacterAsOne) {
    EXPECT_EQ(utf8CharacterCount(""), 0u);
    EXPECT_EQ(utf8CharacterCount("Änderung €"), 10u);
    EXPECT_EQ(utf8CharacterCount("a\xc1\x81z"), 4u);
    EXPECT_EQ(utf8CharacterCount("\xe2\x82"), 2u);

    EXPECT_EQ(utf8Front("Maß€x", 3), "Maß");
    EXPECT_EQ(utf8Front("Maß€x", 9, 5), "Maß");  // "€" would end at byte 7
    EXPECT_EQ(utf8Front("Maß€x", 9, 7), "Maß€");
    EXPECT_EQ(utf8Front("€", 1, 2), "");
    EXPECT_EQ(utf8Front("a\x80\x80z", 9, 2), "a\x80");  // stray bytes are cut between
    EXPECT_EQ(utf8Front("ab", 0), "");
}

}  // namespace
}  // namespace quolivar
