// Any sequence of screens, pages and window sizes through the display, for the real terminfo
// description of several terminal types, into a real terminal emulator: after every update
// the emulator must show exactly what should show. Besides, any text as a capability: its
// delays taken out, and its parameters made only where they are numbers; and as a locale's
// name.
#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "shown_screen.h"
#include "terminal/terminal_display.h"
#include "virtual_terminal.h"

namespace {

using namespace quolivar;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::array kTerms{"xterm-256color", "xterm", "screen-256color", "tmux-256color", "linux",
                            "vt100",          "vt220"};

// Each description read once: setupterm is slow and the same every time.
const TerminalDescription& description(std::size_t which) {
    static std::array<std::unique_ptr<TerminalDescription>, kTerms.size()> descriptions;
    if (!descriptions[which]) {
        const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        DescriptionStatus status{};
        auto read = describeTerminal(kTerms[which], fd, status);
        close(fd);
        require(read.has_value());
        descriptions[which] = std::make_unique<TerminalDescription>(*read);
    }
    return *descriptions[which];
}

void changeScreen(TextScreen& screen, FuzzedDataProvider& data) {
    const auto cell = data.ConsumeIntegralInRange<std::uint16_t>(0, kScreenCells - 1);
    const auto attribute = data.ConsumeIntegral<TextAttribute>();
    switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const std::string bytes = data.ConsumeRandomLengthString(100);
            writeText(screen, cell,
                      cp437FromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size())),
                      attribute);
            break;
        }
        case 1:
            paintAttribute(screen, cell, data.ConsumeIntegral<std::uint8_t>(), attribute);
            break;
        case 2:
            screen.currentAttribute = attribute;
            clearScreen(screen);
            break;
        case 3:
            screen.focus = ScreenPlace{data.ConsumeIntegralInRange(-1, 82),
                                       data.ConsumeIntegralInRange(-1, 27)};
            if (data.ConsumeBool()) {
                screen.focus.reset();
            }
            break;
        default:
            moveCursor(screen, data.ConsumeIntegral<std::uint8_t>(),
                       data.ConsumeIntegral<std::uint8_t>());
            setCursorShape(screen, data.ConsumeIntegralInRange<std::uint8_t>(0, 1));
    }
}

Page somePage(FuzzedDataProvider& data) {
    Page page = blankPage(data.ConsumeIntegral<TextAttribute>());
    if (data.ConsumeBool()) {
        page.focus =
            ScreenPlace{data.ConsumeIntegralInRange(-1, 82), data.ConsumeIntegralInRange(-1, 27)};
    }
    for (int cells = data.ConsumeIntegralInRange(0, 64); cells > 0; --cells) {
        PageCell& cell = page.cells[data.ConsumeIntegralInRange<std::size_t>(0, kScreenCells - 1)];
        cell.glyph = data.ConsumeIntegral<char32_t>() % 0x30000;
        cell.attribute = data.ConsumeIntegral<TextAttribute>();
    }
    return page;
}

// Whatever a description holds, its delays go and tiparm is given only what it can take; where
// a number pattern is found for it, the pattern makes what tiparm makes.
void fuzzCapability(const std::string& text, int first, int second) {
    require(withoutPadding(text).size() <= text.size());
    const std::string made = madeString(text, first, second);
    madeVideoString(text, static_cast<std::uint8_t>(first));
    if (const std::optional<NumberPattern> pattern = numberPattern(text)) {
        require(pattern->make(first, second) == made);
        require(pattern->length(first, second) == made.size());
    }
    glyphEncodingOfLocaleName(text);  // and the text as a locale's name
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string capability = data.ConsumeRandomLengthString(64);
    fuzzCapability(capability, data.ConsumeIntegralInRange(0, 99'999),
                   data.ConsumeIntegralInRange(0, 99'999));
    const std::size_t which = data.ConsumeIntegralInRange<std::size_t>(0, kTerms.size() - 1);
    const TerminalDescription& terminal = description(which);
    const e2e::ShownStyle style{colourModeFor(terminal, data.ConsumeBool(), data.ConsumeBool()),
                                static_cast<GlyphEncoding>(data.ConsumeIntegralInRange(0, 2))};
    WindowSize window{25, 80};
    e2e::VirtualTerminal emulator(window.height, window.width);
    const bool latin1 = style.glyphs == GlyphEncoding::latin1;
    TerminalDisplay display(terminal, style.colours, style.glyphs, window,
                            [&](std::string_view output) { emulator.write(output, latin1); });
    display.enter();
    TextScreen screen;
    while (data.remaining_bytes() > 0) {
        switch (data.ConsumeIntegralInRange(0, 9)) {
            case 0: {
                const Page page = somePage(data);
                display.showPage(page);
                require(!display.showsForm() || pageMismatch(emulator, page, style).empty());
                continue;
            }
            case 1:
                window = {data.ConsumeIntegralInRange(1, 40), data.ConsumeIntegralInRange(1, 120)};
                emulator.resize(window.height, window.width);
                display.resize(window);
                continue;
            default:
                for (int change = data.ConsumeIntegralInRange(1, 4); change > 0; --change) {
                    changeScreen(screen, data);
                }
                display.show(screen);
                if (display.showsForm()) {
                    require(screenMismatch(emulator, screen, style).empty());
                }
        }
    }
    return 0;
}
