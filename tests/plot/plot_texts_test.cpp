// What a plot says in words: the function, its parameter values, why no curve shows.
#include <gtest/gtest.h>

#include <string>

#include "plot/plot_texts.h"

namespace quolivar {
namespace {

// No term in the notice table uses A to D, so there these values only fill the argument.
constexpr ParameterValues kOnes = {1, 1, 1, 1};

TEST(PlotTextsTest, TitleNamesTheFunctionAndValuesHaveThreeDecimals) {
    EXPECT_EQ(functionTitle(6, "A*SIN(B*SQR(SIN(C*X)))"_cp437),
              "f6(x)=A*SIN(B*SQR(SIN(C*X)))"_cp437);
    EXPECT_EQ(functionTitle(10, "ä"_cp437), "f10(x)=ä"_cp437);
    EXPECT_EQ(parameterValuesText({1, -2.5, 0.125, 12345.5}),
              "A=1.000 B=-2.500 C=0.125 D=12345.500");
    EXPECT_EQ(parameterText(1, -1000), "B=-1000.000");
    // Where three decimals would take more than ten characters, the short form.
    EXPECT_EQ(parameterText(0, 1e20), "A=1E20");
    // A value no Real48 holds.
    EXPECT_EQ(parameterValuesText({1e300, 1, 1, 1}), "A=? B=1.000 C=1.000 D=1.000");
}

TEST(PlotTextsTest, NoticeSaysWhyNoCurveShows) {
    constexpr PlotFrame kFrame = {50, 35, 310, 155};
    struct Case {
        Cp437View term;
        PlotFrame frame;
        Cp437View notice;
    };
    const Case cases[] = {
        {"X"_cp437, kFrame, ""_cp437},
        {"SIN(X"_cp437, kFrame, "Term fehlerhaft an Stelle 6: schließende Klammer fehlt"_cp437},
        {"X"_cp437, {0, 35, 310, 155}, "Maßstab 0: keine Kurve"_cp437},
        {"LN(-X*X)"_cp437, kFrame, "Im Bild nirgends definiert"_cp437},
        {"X+1000"_cp437, kFrame, "Kurve verläuft außerhalb des Bildes"_cp437},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plotNotice(plotTerm(c.term, kOnes, c.frame)), c.notice) << c.term;
    }
}

}  // namespace
}  // namespace quolivar
