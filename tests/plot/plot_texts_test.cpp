// The header and bottom rows of the preview.
#include <gtest/gtest.h>

#include <string>

#include "plot/plot_texts.h"

namespace quolivar {
namespace {

constexpr ParameterValues kOnes = {1, 1, 1, 1};

TEST(PlotTextsTest, HeaderNamesFunctionTermAndParameters) {
    const std::string header =
        plotHeaderRow(6, "A*SIN(B*SQR(SIN(C*X)))", {1, -2.5, 0.125, 12345.5});
    EXPECT_EQ(header, std::string("f6(x)=A*SIN(B*SQR(SIN(C*X)))") + std::string(15, ' ') +
                          " A=1.000 B=-2.500 C=0.125 D=12345.500");
    EXPECT_EQ(header.size(), kPlotRowWidth);

    // The longest term of the last function fits beside values of five characters.
    const std::string longest(40, 'X');
    EXPECT_EQ(plotHeaderRow(10, longest, kOnes),
              "f10(x)=" + longest + "  A=1.000 B=1.000 C=1.000 D=1.000");
}

TEST(PlotTextsTest, HeaderCutsATermWhenValuesAreLong) {
    const std::string header = plotHeaderRow(10, std::string(40, 'X'), {-1000, 1, 1, 1});
    EXPECT_EQ(header.size(), kPlotRowWidth);
    EXPECT_EQ(header.substr(43), "\xaf A=-1000.000 B=1.000 C=1.000 D=1.000");
    // A value no Real48 holds, and values too long for the row: the row stays 80 wide.
    EXPECT_NE(plotHeaderRow(6, "X", {1e300, 1, 1, 1}).find(" A=? "), std::string::npos);
    EXPECT_EQ(plotHeaderRow(6, "X", {1e30, 1e30, 1e30, 1}).size(), kPlotRowWidth);
}

TEST(PlotTextsTest, BottomRowSaysWhyNoCurveShowsOrElseTheKeys) {
    constexpr PlotFrame kFrame = {50, 35, 310, 155};
    struct Case {
        const char* term;
        PlotFrame frame;
        std::string message;
    };
    const Case cases[] = {
        {"X", kFrame, "the keys"},
        {"SIN(X", kFrame,
         "Term fehlerhaft an Stelle 6: schlie\xe1"
         "ende Klammer fehlt"},
        {"X", {0, 35, 310, 155}, "Ma\xe1stab 0: keine Kurve"},
        {"LN(-X*X)", kFrame, "Im Bild nirgends definiert"},
        {"X+1000", kFrame,
         "Kurve verl\x84uft au\xe1"
         "erhalb des Bildes"},
    };
    for (const Case& c : cases) {
        const std::string row = plotBottomRow(plotTerm(c.term, kOnes, c.frame), "the keys");
        EXPECT_EQ(row.size(), kPlotRowWidth) << c.term;
        EXPECT_EQ(row.substr(0, c.message.size() + 1), " " + c.message) << c.term;
        EXPECT_TRUE(
            row.ends_with(" andere Taste: zur\x81"
                          "ck "))
            << c.term;
    }
}

}  // namespace
}  // namespace quolivar
