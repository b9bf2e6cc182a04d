// The contrast (WCAG 2) of what the user reads at a glance, in each rendering of the colours
// and on each of the common palettes, without bold drawn bright: a Markdown table. A figure
// under its goal (3:1; a refusal 4.5:1) is marked with "!".
// Usage: contrast_table
#include <cstdio>
#include <string_view>

#include "console/contrast.h"
#include "editor/palette.h"

namespace {

using namespace quolivar;

struct Element {
    std::string_view name;
    ColourPair colours;
    double goal;
};

constexpr Element kElements[] = {
    {"selected field", kSelectedColours, 3.0},
    {"input line", kInputColours, 3.0},
    {"F4 line", kInputColours, 3.0},
    {"message row, refusal", kRefusalColours, 4.5},
    {"message row, notice", kNoticeColours, 3.0},
    {"message row, error's mark", kMarkColours, 3.0},
};

struct Rendering {
    std::string_view name;
    ColourMode mode;
};

// --palette=terminal gives a 256-colour terminal the sixteen of its own palette.
constexpr Rendering kRenderings[] = {
    {"8 colours", ColourMode::eight},        {"16 colours", ColourMode::sixteen},
    {"256 colours", ColourMode::nearest256}, {"256, --palette=terminal", ColourMode::sixteen},
    {"24-bit", ColourMode::direct},
};

}  // namespace

int main() {
    std::printf("| palette | element |");
    for (const Rendering& rendering : kRenderings) {
        std::printf(" %s |", rendering.name.data());
    }
    std::printf("\n|---|---|");
    for (std::size_t k = 0; k < std::size(kRenderings); ++k) {
        std::printf("---:|");
    }
    std::printf("\n");
    for (const NamedPalette& palette : kCommonPalettes) {
        for (const Element& element : kElements) {
            std::printf("| %s | %s |", palette.name.data(), element.name.data());
            for (const Rendering& rendering : kRenderings) {
                const double contrast =
                    renderedContrast(attributeOf(element.colours), rendering.mode, palette);
                std::printf(" %.2f%s |", contrast, contrast < element.goal ? " !" : "");
            }
            std::printf("\n");
        }
    }
    return 0;
}
