#include "terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/colour_mapping.h"
#include "terminal/parameter_string.h"

namespace quolivar {
namespace {

TEST(TerminalDescription, DelaysAreTakenOutAndNothingElse) {
    struct Case {
        std::string_view capability;
        std::string_view plain;
    };
    const Case cases[] = {
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
        {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
        {"$<2.5*/>\x1b[K$<3*>", "\x1b[K"},
        {"a$<.5>b", "ab"},
        {"$<>", "$<>"},    // no number: no delay
        {"$<5", "$<5"},    // not closed
        {"$<x>", "$<x>"},  // no number
        {"$$<1>$", "$$"},  // a dollar before a delay stays
        {"$<1/*>", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutPadding(c.capability), c.plain) << c.capability;
    }
}

// The display passes numbers only: a description that would make tiparm read a string from
// one is not used.
TEST(TerminalDescription, FormatsThatTakeAStringAreRefused) {
    for (std::string_view format : {"%p1%s", "%p1%:-10s", "%p1%l%d", "%p1%5.2s"}) {
        EXPECT_FALSE(takesOnlyNumbers(format)) << format;
        EXPECT_EQ(madeString(std::string(format), 1), "") << format;
    }
    for (std::string_view format : {"%%s", "\x1b[%p1%dX", "%p1%:-5d", "100%%", "%"}) {
        EXPECT_TRUE(takesOnlyNumbers(format)) << format;
    }
}

TEST(TerminalDescription, StringsWithParametersAreMadeWithTheirValues) {
    EXPECT_EQ(madeString("\x1b[%i%p1%d;%p2%dH$<5>", 24, 79), "\x1b[25;80H");
    EXPECT_EQ(madeString("", 1), "");
    // A format may name parameters beyond the two given: they are 0, not whatever follows.
    EXPECT_EQ(madeString("%p1%d;%p3%d;%p9%d", 5, 6), "5;0;0");
    const std::string sgr = "\x1b[0%?%p6%t;1%;%?%p2%t;4%;%?%p1%p3%|%t;7%;m";
    EXPECT_EQ(madeVideoString(sgr, 0), "\x1b[0m");
    EXPECT_EQ(madeVideoString(sgr, kVideoBold | kVideoReverse), "\x1b[0;1;7m");
}

// A cursor address of decimal numbers in fixed text is made without tiparm, exactly as tiparm
// would, and so is a string of one such number; any other kind of format has no pattern.
TEST(TerminalDescription, TheNumberPatternOfAFormat) {
    struct Case {
        std::string format;
        std::vector<std::pair<int, int>> values;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH$<5>", {{0, 0}, {24, 79}, {7, 40}, {12, 3}}},
        {"\x1b[%p2%d;%p1%dR", {{3, 70}, {0, 9}}},  // the second parameter first
        {"\x1b[%i%p1%dG", {{0, 0}, {79, 0}, {9, 0}}},
        {"\x1b[%p1%dX", {{1, 0}, {80, 0}}},
    };
    for (const Case& c : cases) {
        const std::optional<NumberPattern> pattern = numberPattern(c.format);
        ASSERT_TRUE(pattern) << c.format;
        for (const auto& [first, second] : c.values) {
            const std::string made = madeString(c.format, first, second);
            EXPECT_EQ(pattern->make(first, second), made) << c.format;
            EXPECT_EQ(pattern->length(first, second), made.size()) << c.format;
        }
    }
    for (const std::string format : {
             "\x1bY%p1%' '%+%c%p2%' '%+%c",              // characters, not numbers
             "\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m",  // small numbers otherwise
             "\x1b[%p1%d;%p1%dH",                        // one parameter twice
         }) {
        EXPECT_FALSE(numberPattern(format)) << format;
    }
}

// The formats most descriptions share are known by their text, and their patterns make what
// tiparm makes for every value they are known for; the 256 colours' only from the 17th on.
TEST(TerminalDescription, TheKnownPatternsOfCommonFormats) {
    const std::string colours256 =
        "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    struct Case {
        std::string format;
        int least;
        int secondValues;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 0, 100},
        {"\x1b[%i%p1%dG", 0, 1},
        {"\x1b[%i%p1%dd", 0, 1},
        {"\x1b[%p1%dA", 0, 1},
        {"\x1b[%p1%dB", 0, 1},
        {"\x1b[%p1%dC", 0, 1},
        {"\x1b[%p1%dD", 0, 1},
        {"\x1b[%p1%dX", 0, 1},
        {"\x1b[3%p1%dm", 0, 1},
        {"\x1b[4%p1%dm", 0, 1},
        {colours256, 16, 1},
        {"\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m", 16, 1},
    };
    for (const Case& c : cases) {
        const std::optional<NumberPattern> pattern = knownNumberPattern(c.format, c.least);
        ASSERT_TRUE(pattern) << c.format;
        for (int first = c.least; first < 300; ++first) {
            for (int second = 0; second < c.secondValues; ++second) {
                ASSERT_EQ(pattern->make(first, second), madeString(c.format, first, second))
                    << c.format << " " << first << " " << second;
            }
        }
    }
    EXPECT_FALSE(knownNumberPattern(colours256, 15));
    EXPECT_FALSE(knownNumberPattern("\x1b[%p1%dZ"));
}

// An unknown type's way on: the description of what the terminal emulates, or of the type its
// name extends, where the database has it.
TEST(TerminalDescription, TheClosestDescriptionOfAnUnknownType) {
    const std::set<std::string> database{"xterm-256color", "xterm", "screen", "rxvt", "tmux"};
    const auto described = [&database](const std::string& name) { return database.contains(name); };
    const std::set<std::string> plainXterm{"xterm"};
    const auto onlyXterm = [&plainXterm](const std::string& name) {
        return plainXterm.contains(name);
    };
    struct Case {
        std::string term;
        std::optional<std::string> closest;
    };
    const Case cases[] = {
        {"xterm-kitty", "xterm-256color"},
        {"alacritty", "xterm-256color"},
        {"foot", "xterm-256color"},
        {"foot-extra", "xterm-256color"},
        {"xterm-ghostty", "xterm-256color"},
        {"footing", std::nullopt},  // a name that only begins like one
        {"screen.xterm-new", "screen"},
        {"rxvt-unicode-256color", "rxvt"},
        {"tmux-direct", "tmux"},
        {"xterm+q-nosuch", "xterm"},
        {"vt4711", std::nullopt},
        {"-screen", std::nullopt},
        {"", std::nullopt},
        {"screen-" + std::string(100, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(closestDescription(c.term, described), c.closest) << c.term;
    }
    EXPECT_EQ(closestDescription("kitty", onlyXterm), "xterm");
    EXPECT_TRUE(isDescribed("xterm-256color", -1));
    EXPECT_FALSE(isDescribed("q-no-such-terminal", -1));
}

// Every string the display writes is ready from the start: by the pattern, or made for each
// value where the format has none; nothing where the terminal has no such string or one that
// takes a string.
TEST(ParameterString, IsReadyFromTheStartForEveryValue) {
    for (const std::string format : {"\x1b[%i%p1%d;%p2%dH", "\x1bY%p1%' '%+%c%p2%' '%+%c"}) {
        const ParameterString address(format, 25, 80);
        for (const auto& [row, column] : {std::pair{0, 0}, {24, 79}, {7, 40}}) {
            std::string made;
            address.appendTo(made, row, column);
            EXPECT_EQ(made, madeString(format, row, column)) << format;
            EXPECT_EQ(address.length(row, column), made.size()) << format;
        }
    }
    for (const std::string format : {"", "\x1b[%p1%s"}) {
        const ParameterString none(format, 80);
        std::string made;
        none.appendTo(made, 5);
        EXPECT_EQ(made, "");
        EXPECT_EQ(none.length(5), 0u);
    }
}

}  // namespace
}  // namespace quolivar
