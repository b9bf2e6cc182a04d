#include "terminal/window_size.h"

#include <gtest/gtest.h>

namespace quolivar {
namespace {

bool sameSize(WindowSize a, WindowSize b) {
    return a.height == b.height && a.width == b.width;
}

// A terminal that reports no size (0 x 0) is taken at LINES and COLUMNS where both are set;
// else the size is unknown, and the notice says how to set it.
TEST(WindowSize, AnUnreportedSizeIsTheEnvironmentsOrUnknown) {
    struct Case {
        WindowSize reported;
        const char* lines;
        const char* columns;
        WindowSize effective;
    };
    const Case cases[] = {
        {{30, 100}, "25", "80", {30, 100}}, {{0, 0}, "25", "80", {25, 80}},
        {{0, 80}, "40", "120", {40, 120}},  {{0, 0}, nullptr, nullptr, {0, 0}},
        {{0, 0}, "25", nullptr, {0, 0}},    {{0, 0}, "", "", {0, 0}},
        {{0, 0}, "0", "80", {0, 0}},        {{0, 0}, "-25", "80", {0, 0}},
        {{0, 0}, "25x", "80", {0, 0}},      {{0, 0}, "99999999999", "80", {0, 0}},
    };
    for (const Case& c : cases) {
        const WindowSize effective =
            effectiveWindowSize(c.reported, environmentWindowSize(c.lines, c.columns));
        EXPECT_TRUE(sameSize(effective, c.effective))
            << (c.lines ? c.lines : "unset") << " x " << (c.columns ? c.columns : "unset") << ": "
            << effective.height << " x " << effective.width;
    }
    EXPECT_NE(windowNotice({0, 0}).text.find("stty rows 25 cols 80"), std::string_view::npos);
    EXPECT_TRUE(sameSize(windowNotice({0, 0}).room, {25, 80}));
    EXPECT_NE(windowNotice({24, 80}).text.find("Fenster zu klein"), std::string_view::npos);
    EXPECT_TRUE(sameSize(windowNotice({24, 60}).room, {24, 60}));
}

}  // namespace
}  // namespace quolivar
