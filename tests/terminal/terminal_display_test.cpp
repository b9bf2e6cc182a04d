// The display with the real terminfo description of each terminal type, writing to a real
// terminal emulator in memory: after every update the emulator must show the screen.
#include "terminal/terminal_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "shown_screen.h"
#include "test_files.h"
#include "virtual_terminal.h"

namespace quolivar {
namespace {

using e2e::ShownStyle;
using e2e::VirtualTerminal;

TerminalDescription describe(const std::string& term) {
    const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    DescriptionStatus status{};
    std::optional<TerminalDescription> description = describeTerminal(term.c_str(), fd, status);
    close(fd);
    if (!description) {
        ADD_FAILURE() << "no terminfo description of " << term;
        return {};
    }
    return *description;
}

// A display and the emulator it writes to, each update kept apart.
struct Rig {
    explicit Rig(const std::string& term, bool coloursWanted = true, WindowSize window = {25, 80})
        : description(describe(term)),
          style{colourModeFor(description, coloursWanted, false), GlyphEncoding::utf8},
          terminal(window.height, window.width),
          display(description, style.colours, style.glyphs, window, [this](std::string_view bytes) {
              updates.emplace_back(bytes);
              terminal.write(bytes);
          }) {
        display.enter();
    }

    TerminalDescription description;
    ShownStyle style;
    VirtualTerminal terminal;
    std::vector<std::string> updates;
    TerminalDisplay display;
};

// Random writes of the kinds the editor makes: texts in a colour, a run painted, the screen
// cleared, the cursor moved, shown or hidden, the focus given (now and then off the screen)
// or taken.
void changeAtRandom(TextScreen& screen, std::mt19937& random) {
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    const auto attribute = static_cast<TextAttribute>(pick(256));
    const auto cell = static_cast<std::uint16_t>(pick(kScreenCells));
    switch (pick(7)) {
        case 0: {
            Cp437Text text(static_cast<std::size_t>(1 + pick(40)), ' ');
            for (char& c : text) {
                c = static_cast<char>(pick(4) == 0 ? ' ' : pick(256));
            }
            writeText(screen, cell, text, attribute);
            break;
        }
        case 1:
            paintAttribute(screen, cell, static_cast<std::uint8_t>(1 + pick(80)), attribute);
            break;
        case 2:
            writeText(screen, cell, Cp437Text(static_cast<std::size_t>(1 + pick(120)), ' '),
                      attribute);
            break;
        case 3:
            if (pick(8) == 0) {
                screen.currentAttribute = attribute;
                clearScreen(screen);
            }
            break;
        case 4:
            moveCursor(screen, static_cast<std::uint8_t>(1 + pick(kScreenColumns)),
                       static_cast<std::uint8_t>(1 + pick(kScreenRows)));
            break;
        case 5:
            screen.focus =
                pick(3) == 0
                    ? std::nullopt
                    : std::optional<ScreenPlace>({pick(kScreenColumns + 2), pick(kScreenRows + 1)});
            break;
        default:
            // Hidden or visible, as the editor has it; libvterm takes only the first parameter
            // of the very visible cursor's ESC [ ? 12 ; 25 h.
            setCursorShape(screen, static_cast<std::uint8_t>(pick(2)));
    }
}

Page pageAtRandom(std::mt19937& random) {
    Page page;
    for (PageCell& cell : page.cells) {
        cell.glyph = random() % 3 == 0 ? U'\u2800' + random() % 256 : cp437Glyph(random() % 256);
        cell.attribute = static_cast<TextAttribute>(random() % 8 == 0 ? random() : 0x1E);
    }
    if (random() % 2 == 0) {
        page.focus = ScreenPlace{1 + static_cast<int>(random() % kScreenColumns),
                                 1 + static_cast<int>(random() % kScreenRows)};
    }
    return page;
}

// The console cursor where it shows, else the focus where it is on the screen, else none.
void expectCursor(const Rig& rig, bool consoleCursorShown, ScreenPlace console,
                  std::optional<ScreenPlace> focus) {
    const bool focusShown = focus && focus->column >= 1 && focus->column <= kScreenColumns &&
                            focus->row >= 1 && focus->row <= kScreenRows;
    if (!consoleCursorShown && !focusShown) {
        EXPECT_EQ(rig.terminal.cursorVisible(), rig.description.hideCursor.empty());
        return;
    }
    const ScreenPlace place = consoleCursorShown ? console : *focus;
    EXPECT_TRUE(rig.terminal.cursorVisible());
    EXPECT_EQ(rig.terminal.cursorRow(), place.row - 1);
    EXPECT_EQ(rig.terminal.cursorColumn(), place.column - 1);
}

struct TerminalCase {
    std::string term;
    bool coloursWanted;
};

void PrintTo(const TerminalCase& c, std::ostream* out) {
    *out << c.term << (c.coloursWanted ? "" : " without colours");
}

class DisplayOnEachTerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(DisplayOnEachTerminalTest, ShowsTheScreenAfterEveryUpdate) {
    Rig rig(GetParam().term, GetParam().coloursWanted);
    std::mt19937 random(20);
    TextScreen screen;
    clearScreen(screen);
    for (int update = 0; update < 200; ++update) {
        SCOPED_TRACE(update);
        if (update % 25 == 24) {
            // A page, then the same page with a few cells changed, as F2's keys change it.
            Page page = pageAtRandom(random);
            for (int step = 0; step < 3; ++step) {
                rig.display.showPage(page);
                ASSERT_EQ(pageMismatch(rig.terminal, page, rig.style), "");
                expectCursor(rig, false, {}, page.focus);
                for (int cells = 1 + static_cast<int>(random() % 40); cells > 0; --cells) {
                    PageCell& cell = page.cells[random() % kScreenCells];
                    cell = {cp437Glyph(random() % 256), static_cast<TextAttribute>(random())};
                }
            }
        }
        for (int change = 1 + static_cast<int>(random() % 4); change > 0; --change) {
            changeAtRandom(screen, random);
        }
        rig.display.show(screen);
        ASSERT_EQ(screenMismatch(rig.terminal, screen, rig.style), "");
        expectCursor(rig, screen.cursorShape != cursorHidden,
                     {screen.cursorColumn, screen.cursorRow}, screen.focus);
    }
    EXPECT_TRUE(rig.terminal.alternateScreen() || rig.description.enterFullScreen.empty());
    rig.display.leave();
    EXPECT_FALSE(rig.terminal.alternateScreen());
    EXPECT_TRUE(rig.terminal.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DisplayOnEachTerminalTest,
    ::testing::Values(TerminalCase{"xterm-256color", true}, TerminalCase{"xterm", true},
                      TerminalCase{"screen-256color", true}, TerminalCase{"tmux-256color", true},
                      TerminalCase{"linux", true}, TerminalCase{"vt100", true},
                      TerminalCase{"vt220", true}, TerminalCase{"xterm-256color", false},
                      TerminalCase{"linux", false}),
    [](const auto& info) {
        std::string name = info.param.term + (info.param.coloursWanted ? "" : "WithoutColours");
        std::erase(name, '-');
        return name;
    });

// A screen of the form's kind: cyan, a field at rest, a help text.
TextScreen formLikeScreen() {
    TextScreen screen;
    screen.currentAttribute = makeAttribute(1, 3);
    clearScreen(screen);
    setCursorShape(screen, cursorHidden);
    writeText(screen, cellIndex(41, 7), " 1.000"_cp437, makeAttribute(0, 7));
    writeText(screen, cellIndex(48, 7), " 0.100"_cp437, makeAttribute(0, 7));
    writeText(screen, cellIndex(26, 22), "Voreinstellung des Parameters A"_cp437,
              makeAttribute(14, 3));
    return screen;
}

// A key's update writes the changed cells and nothing else: no unchanged row, no reset at the
// end, and nothing at all when nothing changed.
TEST(TerminalDisplay, AnUpdateWritesOnlyWhatChanged) {
    Rig rig("xterm-256color");
    TextScreen screen = formLikeScreen();
    rig.display.show(screen);
    const std::size_t updates = rig.updates.size();
    rig.display.show(screen);
    EXPECT_EQ(rig.updates.size(), updates);  // nothing changed: nothing written

    paintAttribute(screen, cellIndex(41, 7), 6, makeAttribute(14, 6));
    writeText(screen, cellIndex(55, 22), "B"_cp437, makeAttribute(14, 3));
    rig.display.show(screen);
    ASSERT_EQ(rig.updates.size(), updates + 1);  // one write
    const std::string& update = rig.updates.back();
    EXPECT_EQ(screenMismatch(rig.terminal, screen, rig.style), "");
    // Two moves, one colour change each, the six cells and the letter.
    EXPECT_LE(update.size(), 60u) << update;
    EXPECT_EQ(update.find(rig.description.resetVideo), std::string::npos) << update;
    EXPECT_EQ(update.find("0.100"), std::string::npos) << update;
}

// A row of text turned blank: erased where the terminal erases in the background's colour,
// else written as blanks.
TEST(TerminalDisplay, BlankRunsAreErasedWhereThatIsShorter) {
    struct Case {
        const char* term;
        bool erases;
    };
    for (const Case c :
         {Case{"xterm-256color", true}, Case{"linux", true}, Case{"screen-256color", false}}) {
        SCOPED_TRACE(c.term);
        Rig rig(c.term);
        TextScreen screen = formLikeScreen();
        writeText(screen, cellIndex(1, 10), Cp437Text(80, 'x'), makeAttribute(1, 3));
        rig.display.show(screen);
        writeText(screen, cellIndex(1, 10), Cp437Text(80, ' '), makeAttribute(1, 3));
        rig.display.show(screen);
        EXPECT_EQ(screenMismatch(rig.terminal, screen, rig.style), "");
        EXPECT_EQ(rig.updates.back().size() < 40, c.erases) << rig.updates.back();
    }
}

// A full redraw (the first frame, a page over the form and the form back) clears once: in the
// form's colour where the terminal erases in the background colour, so that its blanks need no
// more; elsewhere in the default colours, its blanks then written.
TEST(TerminalDisplay, AFullRedrawClearsOnceInTheColourOfMostBlanks) {
    struct Case {
        const char* term;
        bool inColour;
    };
    for (const Case c :
         {Case{"xterm-256color", true}, Case{"linux", true}, Case{"screen-256color", false}}) {
        SCOPED_TRACE(c.term);
        Rig rig(c.term);
        const TextScreen screen = formLikeScreen();
        rig.display.show(screen);
        const std::string cyan =
            madeString(rig.description.setBackground,
                       cellLook(makeAttribute(1, 3), rig.style.colours).background);
        const std::string& first = rig.updates.back();
        // The background set last before the clear, perhaps joined to the foreground's.
        const std::string cyanSet = cyan.substr(cyan.find_first_of("0123456789"));
        EXPECT_EQ(first.find(cyanSet + rig.description.clearScreen) != std::string::npos,
                  c.inColour)
            << first;
        EXPECT_EQ(first.size() < 400, c.inColour) << first.size();
        EXPECT_EQ(screenMismatch(rig.terminal, screen, rig.style), "");

        Page page = blankPage(makeAttribute(14, 0));
        writePageText(page, 1, 1, "Seite"_cp437, makeAttribute(1, 3));
        rig.display.showPage(page);
        EXPECT_NE(rig.updates.back().find(rig.description.clearScreen), std::string::npos);
        EXPECT_EQ(pageMismatch(rig.terminal, page, rig.style), "");
        rig.display.show(screen);
        EXPECT_EQ(rig.updates.back().size() < 400, c.inColour) << rig.updates.back().size();
        EXPECT_EQ(screenMismatch(rig.terminal, screen, rig.style), "");
    }
}

// The screen the program ends on goes out only where it stays after the end: a terminal's
// alternate screen is left at once, and then writing to it would be work nobody sees.
TEST(TerminalDisplay, TheLastScreenOnlyWhereItStays) {
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        Rig rig(term);
        rig.display.show(formLikeScreen());
        const std::size_t updates = rig.updates.size();
        TextScreen last = formLikeScreen();
        last.currentAttribute = makeAttribute(7, 0);
        clearScreen(last);
        rig.display.showAtEnd(last);
        const bool alternate = !rig.description.enterFullScreen.empty();
        EXPECT_EQ(rig.updates.size(), updates + (alternate ? 0 : 1));
        if (!alternate) {
            EXPECT_EQ(screenMismatch(rig.terminal, last, rig.style), "");
        }
    }
}

// Too small a window: the notice, which says how to end, broken into lines where it must be,
// and once the window is big enough again the screen, whole.
TEST(TerminalDisplay, ANoticeWhileTheWindowIsTooSmall) {
    Rig rig("xterm-256color");
    const TextScreen screen = formLikeScreen();
    rig.display.show(screen);
    rig.terminal.resize(24, 40);
    rig.display.resize({24, 40});
    EXPECT_FALSE(rig.display.showsForm());
    EXPECT_EQ(rig.terminal.rowText(0), "Fenster zu klein: mindestens 80 x 25    ");
    EXPECT_NE(rig.terminal.screenText().find("Strg-C beendet"), std::string::npos);
    rig.display.show(screen);  // an update meanwhile changes nothing
    EXPECT_EQ(rig.terminal.rowText(1).substr(0, 7), "Zeichen");
    rig.terminal.resize(30, 100);
    rig.display.resize({30, 100});
    EXPECT_TRUE(rig.display.showsForm());
    EXPECT_EQ(screenMismatch(rig.terminal, screen, rig.style), "");
}

// A terminal that takes colours as 0xRRGGBB (the RGB flag) gets the PC's colours themselves.
TEST(TerminalDisplay, ATerminalOfDirectColoursGetsThePcColoursThemselves) {
    testing::TemporaryDirectory terminfo("quolivar-terminfo");
    const std::string source = (terminfo.path() / "direct.src").string();
    std::ofstream(source)
        << "q-direct|colours as RGB,\n\tam, xenl, RGB, colors#0x1000000, cols#80, lines#25,\n"
           "\tclear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH, sgr0=\\E[m,\n"
           "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:"
           "%p1%{255}%&%d%;m,\n"
           "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:"
           "%p1%{255}%&%d%;m,\n";
    ASSERT_EQ(std::system(("tic -x -o " + terminfo.path().string() + " " + source).c_str()), 0);
    setenv("TERMINFO", terminfo.path().c_str(), 1);
    Rig rig("q-direct");
    unsetenv("TERMINFO");
    EXPECT_EQ(rig.style.colours, ColourMode::direct);
    TextScreen screen = formLikeScreen();
    writeText(screen, cellIndex(2, 7), "A*SIN"_cp437, makeAttribute(14, 6));
    rig.display.show(screen);
    const std::string& update = rig.updates.back();
    EXPECT_NE(update.find("\x1b[38:2::255:255:85m\x1b[48:2::170:85:0mA*SIN"), std::string::npos)
        << update;
}

}  // namespace
}  // namespace quolivar
