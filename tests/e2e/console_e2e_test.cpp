#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "console/colour_mapping.h"
#include "pty_session.h"
#include "shown_screen.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_glyphs.h"
#include "test_files.h"
#include "text/cp437.h"

namespace quolivar::e2e {
namespace {

using namespace quolivar::testing;

SessionOptions probe(std::string term = "xterm-256color") {
    SessionOptions options;
    options.command = {CONSOLE_PROBE};
    options.term = std::move(term);
    options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
    return options;
}

// The rows joined without breaks, so that a message wrapped at the edge reads whole.
std::string joinedRows(const PtySession& session) {
    std::string text = session.screenText();
    std::erase(text, '\n');
    return text;
}

// The probe refuses to start: status 1 and the message, and nothing of the program drawn.
void expectRefusal(const SessionOptions& options, std::string_view message) {
    PtySession session(options);
    auto exit = session.waitForExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    EXPECT_NE(joinedRows(session).find(message), std::string::npos) << session.screenText();
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_EQ(session.screenText().find("Bereit"), std::string::npos);
}

// The probe shows glyph n in attribute n at row n / 16, column n % 16. Returns what differs at
// the first cell that does, or nothing.
std::string glyphGridMismatch(const PtySession& session, ShownStyle style) {
    for (int n = 0; n < 256; ++n) {
        const std::string mismatch =
            cellMismatch(session.cell(n / 16, n % 16), cp437Glyph(static_cast<std::uint8_t>(n)),
                         static_cast<TextAttribute>(n), style);
        if (!mismatch.empty()) {
            return "glyph " + std::to_string(n) + ": " + mismatch;
        }
    }
    return {};
}

// Waits for the whole grid, for a loaded machine may show it in pieces.
void expectGlyphGrid(PtySession& session, ColourMode colours,
                     GlyphEncoding glyphs = GlyphEncoding::utf8) {
    const ShownStyle style{colours, glyphs};
    EXPECT_TRUE(session.waitFor([&] { return glyphGridMismatch(session, style).empty(); }))
        << glyphGridMismatch(session, style);
}

void expectRestored(const PtySession& session) {
    EXPECT_FALSE(session.alternateScreen());
    EXPECT_TRUE(session.cursorVisible());
    termios modes = session.terminalModes();
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ISIG);
    EXPECT_TRUE(modes.c_lflag & IEXTEN);
    EXPECT_TRUE(modes.c_iflag & IXON);
    EXPECT_TRUE(modes.c_iflag & ICRNL);
    EXPECT_TRUE(modes.c_oflag & ONLCR);  // the display sends line feeds as they are
    EXPECT_EQ(modes.c_cc[VQUIT], 0x1C);
}

TEST(ConsoleEndToEnd, GlyphsAndColoursOfAllAttributes) {
    struct Case {
        const char* term;
        std::vector<std::string> arguments;
        ColourMode mode;
    };
    const Case cases[] = {
        {"xterm-256color", {}, ColourMode::nearest256},
        {"tmux-256color", {}, ColourMode::nearest256},
        {"screen-256color", {}, ColourMode::nearest256},
        {"xterm-256color", {"--palette=terminal"}, ColourMode::sixteen},
        {"xterm", {}, ColourMode::eight},
        {"xterm", {"--palette=terminal"}, ColourMode::eight},
        {"linux", {}, ColourMode::eight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + (c.arguments.empty() ? "" : " " + c.arguments[0]));
        SessionOptions options = probe(c.term);
        options.command.insert(options.command.end(), c.arguments.begin(), c.arguments.end());
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Bereit"));
        expectGlyphGrid(session, c.mode);
        EXPECT_TRUE(session.alternateScreen() || std::string(c.term) == "linux");
        EXPECT_FALSE(session.cursorVisible());
    }
}

// The colours of the 256-colour palette that lie nearest the PC's, as a terminal reads them:
// brown is #AF5F00 (130), not the terminal's dark yellow.
TEST(ConsoleEndToEnd, The256ColourPaletteShowsThePcColours) {
    struct Case {
        const char* colour;
        int attribute;  // shown at row attribute / 16, column attribute % 16
        int foreground;
        int background;
    };
    const Case cases[] = {
        {"yellow on brown", 14 + 6 * 16, 227, 130}, {"black on light grey", 0 + 7 * 16, 16, 248},
        {"blue on cyan", 1 + 3 * 16, 19, 37},       {"yellow on magenta", 14 + 5 * 16, 227, 127},
        {"light grey on black", 7, 248, 16},
    };
    PtySession session(probe());
    ASSERT_TRUE(session.waitForText("Bereit"));
    expectGlyphGrid(session, ColourMode::nearest256);
    for (const Case& c : cases) {
        const ScreenCell cell = session.cell(c.attribute / 16, c.attribute % 16);
        EXPECT_EQ(cell.foreground, c.foreground) << c.colour;
        EXPECT_EQ(cell.background, c.background) << c.colour;
    }
}

TEST(ConsoleEndToEnd, WithoutColoursHiddenCellsStayBlank) {
    struct Case {
        const char* what;
        std::string term;
        std::string noColour;
    };
    for (const Case& c : {Case{"NO_COLOR set", "xterm-256color", "1"},
                          Case{"a terminal without colours", "vt220", ""},
                          Case{"a terminal without colours or cursor visibility", "vt100", ""}}) {
        SCOPED_TRACE(c.what);
        SessionOptions options = probe(c.term);
        options.environment.emplace_back("NO_COLOR", c.noColour);
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Bereit"));
        expectGlyphGrid(session, ColourMode::none);
    }
    SessionOptions emptyNoColour = probe();
    emptyNoColour.environment.emplace_back("NO_COLOR", "");  // empty: colours as usual
    PtySession session(emptyNoColour);
    ASSERT_TRUE(session.waitForText("Bereit"));
    expectGlyphGrid(session, ColourMode::nearest256);
}

// The glyphs in the character set of the user's locale: UTF-8; Latin-1 where the locale's is,
// with the rest as ASCII look-alikes; else all as ASCII look-alikes. Outside UTF-8 no byte of
// 0x80 to 0x9F goes out, which an 8-bit terminal takes for a control.
TEST(ConsoleEndToEnd, GlyphsInTheCharacterSetOfTheLocale) {
    TemporaryDirectory locales("quolivar-locales");
    const std::string latin1 = (locales.path() / "de_DE.ISO-8859-1").string();
    const bool latin1Made =
        std::system(("localedef -i de_DE -f ISO-8859-1 " + latin1 + " 2>/dev/null").c_str()) == 0;
    struct Case {
        std::string locale;
        GlyphEncoding glyphs;
    };
    std::vector<Case> cases = {{"C.UTF-8", GlyphEncoding::utf8},
                               {"C", GlyphEncoding::ascii},
                               {"POSIX", GlyphEncoding::ascii},
                               // Locales the system lacks: their names say the codeset.
                               {"xx_YY.utf8", GlyphEncoding::utf8},
                               {"xx_YY.ISO-8859-1@euro", GlyphEncoding::latin1},
                               {"UTF-8", GlyphEncoding::utf8},  // macOS's LC_CTYPE over SSH
                               {"xx_YY", GlyphEncoding::ascii}};
    if (latin1Made) {
        cases.push_back({"de_DE.ISO-8859-1", GlyphEncoding::latin1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        SessionOptions options = probe();
        options.environment = {{"LC_ALL", c.locale}, {"LOCPATH", locales.path().string()}};
        options.latin1 = c.glyphs == GlyphEncoding::latin1;
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Bereit"));
        expectGlyphGrid(session, ColourMode::nearest256, c.glyphs);
        if (c.glyphs != GlyphEncoding::utf8) {
            const std::string& bytes = session.output();
            const std::size_t highest = c.glyphs == GlyphEncoding::ascii ? 0x7F : 0x9F;
            EXPECT_TRUE(std::none_of(bytes.begin(), bytes.end(), [&](char byte) {
                const auto value = static_cast<unsigned char>(byte);
                return value >= 0x80 && value <= highest;
            }));
        }
    }
    EXPECT_TRUE(latin1Made) << "no Latin-1 locale could be made: that case was not tried";
}

TEST(ConsoleEndToEnd, KeysArriveAsKeyCodes) {
    const std::pair<const char*, int> keys[] = {
        {"Up", 5},         {"Shift+Up", 20},   {"Down", 24},       {"Shift+Down", 22},
        {"Left", 19},      {"Shift+Left", 1},  {"Right", 4},       {"Shift+Right", 6},
        {"Ctrl+E", 5},     {"Ctrl+S", 19},     {"Ctrl+Q", 17},     {"Ctrl+\\", 28},
        {"Ctrl+V", 22},    {"Ctrl+O", 15},     {"F1", 201},        {"Shift+F1", 211},
        {"Ctrl+F10", 230}, {"Alt+F10", 240},   {"Del", 7},         {"Ins", 17},
        {"Home", 23},      {"End", 26},        {"PgUp", 18},       {"PgDn", 3},
        {"Enter", 13},     {"Esc", 27},        {"Tab", 9},         {"Shift+Tab", 15},
        {"Backspace", 8},  {"Ctrl+H", 8},      {"Ctrl+Left", 115}, {"Ctrl+Right", 116},
        {"Ctrl+End", 117}, {"Ctrl+PgDn", 118}, {"Ctrl+Home", 119}, {"Ctrl+PgUp", 132},
        {"Alt+o", 24},     {"ä", 132},         {"ß", 225},         {"A", 65},
    };
    PtySession session(probe());
    ASSERT_TRUE(session.waitForText("Bereit"));
    for (auto [name, code] : keys) {
        session.sendKey(name);
        ASSERT_TRUE(session.waitForText("Taste: " + std::to_string(code) + " ",
                                        std::chrono::milliseconds(2000)))
            << name;
        // Clear the line so that the next key with the same code is seen too.
        session.sendKey("Ctrl+A");
        ASSERT_TRUE(session.waitForText("Taste: 1 ")) << name;
    }
}

// ESC with a byte at once is that key with Alt, as the PC's extended keys, where the bytes
// begin none of the terminal's own keys: ESC TAB is Shift+Tab.
TEST(ConsoleEndToEnd, AltKeysAndTheTerminalsOwnKeys) {
    struct Case {
        const char* term;
        std::vector<std::pair<std::string_view, int>> keys;
    };
    const Case cases[] = {
        {"linux",
         {{"\x1b\t", 15},
          {"\x1b[[A", 201},
          {"\x1b[23~", 211},
          {"\x1b"
           "b",
           48}}},
        {"xterm-256color",
         {{"\x1b\t", 15}, {"\x1b\r", 28}, {"\x1b\x7f", 14}, {"\x1b,", 167}, {"\x1bOA", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        PtySession session(probe(c.term));
        ASSERT_TRUE(session.waitForText("Bereit"));
        for (const auto& [bytes, code] : c.keys) {
            session.sendBytes(bytes);
            ASSERT_TRUE(session.waitForText("Taste: " + std::to_string(code) + " ")) << bytes;
            session.sendKey("Ctrl+A");  // so that the next key with the same code is seen too
            ASSERT_TRUE(session.waitForText("Taste: 1 "));
        }
    }
}

// The rest of a sequence is waited for up to 50 ms, so an arrow whose bytes come 30 ms apart
// (a slow link) is still the arrow; ESCDELAY shortens the wait as curses programs take it.
TEST(ConsoleEndToEnd, TheRestOfASequenceIsWaitedFor) {
    struct Case {
        const char* escapeDelay;  // none: not set
        std::chrono::milliseconds gap;
        std::string codes;
    };
    const Case cases[] = {
        {nullptr, std::chrono::milliseconds(30), "Taste: 19 "},
        {"5", std::chrono::milliseconds(150), "27 91 68 "},
    };
    for (const Case& c : cases) {
        SessionOptions options = probe();
        if (c.escapeDelay != nullptr) {
            options.environment.emplace_back("ESCDELAY", c.escapeDelay);
        }
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Bereit"));
        session.sendBytes("\x1b");
        std::this_thread::sleep_for(c.gap);
        session.sendBytes("[D");
        EXPECT_TRUE(session.waitForText(c.codes)) << c.codes << "\n" << session.screenText();
    }
}

TEST(ConsoleEndToEnd, KeysThatArriveTogetherAreAllKept) {
    PtySession session(probe());
    ASSERT_TRUE(session.waitForText("Bereit"));
    session.sendBytes("ab\x1b[Ac");
    EXPECT_TRUE(session.waitForText("97 98 5 99 "));
}

TEST(ConsoleEndToEnd, KeysTypedDuringAnEffectAreDropped) {
    PtySession session(probe());
    ASSERT_TRUE(session.waitForText("Bereit"));
    session.sendKey("F3");
    ASSERT_TRUE(session.waitForText("Effekt spielt"));
    session.sendText("x");  // during the three chirps, 450 ms
    ASSERT_TRUE(session.waitForText("Effekt gespielt"));
    session.sendText("y");
    ASSERT_TRUE(session.waitForText("Taste: 121"));
    EXPECT_EQ(session.screenText().find("120"), std::string::npos);
}

TEST(ConsoleEndToEnd, EveryWayOutRestoresTheTerminal) {
    struct Case {
        const char* name;
        std::function<void(PtySession&)> end;
        ExitStatus status;
    };
    const Case cases[] = {
        {"F10", [](PtySession& s) { s.sendKey("F10"); }, {true, 0}},
        {"Ctrl+C", [](PtySession& s) { s.sendKey("Ctrl+C"); }, {true, 255}},
        {"SIGTERM", [](PtySession& s) { s.sendSignal(SIGTERM); }, {true, 128 + SIGTERM}},
        {"SIGHUP", [](PtySession& s) { s.sendSignal(SIGHUP); }, {true, 128 + SIGHUP}},
        {"crash", [](PtySession& s) { s.sendKey("F9"); }, {false, SIGABRT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession session(probe());
        ASSERT_TRUE(session.waitForText("Bereit"));
        c.end(session);
        auto status = session.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->exited, c.status.exited);
        EXPECT_EQ(status->code, c.status.code);
        expectRestored(session);
        bool caretC = session.screenText().find("^C") != std::string::npos;
        EXPECT_EQ(caretC, std::string(c.name) == "Ctrl+C");
    }
}

// The caller's modes do not leak into the program's: Ctrl-C ends it and only Ctrl-C, keys the
// caller made signal keys are keys, output is sent as it is; at the end the caller's modes are
// back as they were.
TEST(ConsoleEndToEnd, TheCallersModesStayOutsideAndComeBack) {
    struct Case {
        const char* stty;
        std::string_view key;  // a key the caller's modes would have taken (or none), its code
        int code;
        std::function<bool(const termios&)> restored;
    };
    const Case cases[] = {
        {"-isig", "", 0, [](const termios& m) { return (m.c_lflag & ISIG) == 0; }},
        {"intr ^X", "\x18", 24, [](const termios& m) { return m.c_cc[VINTR] == 0x18; }},
        {"olcuc", "a", 97, [](const termios& m) { return (m.c_oflag & OLCUC) != 0; }},
        {"-opost", "a", 97, [](const termios& m) { return (m.c_oflag & OPOST) == 0; }},
        {"susp ^Y quit ^A", "\x19\x01", 1, [](const termios& m) { return m.c_cc[VSUSP] == 0x19; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stty);
        SessionOptions options = probe();
        options.command = {"/bin/sh", "-c",
                           std::string("stty ") + c.stty + " && exec " CONSOLE_PROBE};
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Bereit")) << session.screenText();  // not upper-cased
        if (!c.key.empty()) {
            session.sendBytes(c.key);
            ASSERT_TRUE(session.waitForText("Taste: " + std::to_string(c.code) + " "))
                << session.screenText();
        }
        session.sendKey("Ctrl+C");
        const std::optional<ExitStatus> status = session.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 255);
        EXPECT_FALSE(session.alternateScreen());
        EXPECT_TRUE(c.restored(session.terminalModes()));
    }
}

// Ctrl-Z as a shell with job control meets it: while the probe is stopped the terminal is as
// the shell had it; on the resume the probe's modes and its whole screen are back, and keys
// arrive again.
TEST(ConsoleEndToEnd, CtrlZSuspendsAndTheResumeDrawsTheScreenAgain) {
    SessionOptions options = probe();
    options.command = {"/bin/sh", "-c",
                       "set -m; " CONSOLE_PROBE "; echo angehalten; read line; fg; echo Ende $?"};
    PtySession session(options);
    ASSERT_TRUE(session.waitForText("Bereit"));
    session.sendKey("Ctrl+Z");
    ASSERT_TRUE(session.waitForText("angehalten")) << session.screenText();
    expectRestored(session);
    session.sendKey("Enter");  // the shell's read, then fg
    ASSERT_TRUE(session.waitFor([&] { return session.alternateScreen(); }));
    expectGlyphGrid(session, ColourMode::nearest256);
    session.sendText("z");
    ASSERT_TRUE(session.waitForText("Taste: 122"));
    session.sendKey("F10");
    EXPECT_TRUE(session.waitForText("Ende 0")) << session.screenText();
}

// Every other signal whose default action ends a program ends the probe by that signal, with
// the terminal put back first.
TEST(ConsoleEndToEnd, EveryFatalSignalRestoresTheTerminalAndEndsByIt) {
    const rlimit noCoreFiles{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFiles);
    const int signals[] = {SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM, SIGXCPU,  SIGTRAP,      SIGSYS,
                           SIGPIPE, SIGBUS,  SIGFPE,    SIGILL,  SIGSEGV,  SIGABRT,      SIGVTALRM,
                           SIGPROF, SIGPOLL, SIGSTKFLT, SIGPWR,  SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
    for (int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        PtySession session(probe());
        ASSERT_TRUE(session.waitForText("Bereit"));
        session.sendSignal(signal);
        auto status = session.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->code, signal);
        expectRestored(session);
    }
}

// Terminal descriptions of the test's own, compiled from terminfo source into a directory
// that TERMINFO names.
class OwnDescriptions {
  public:
    explicit OwnDescriptions(const std::string& source) : directory_("quolivar-terminfo") {
        const std::string file = (directory_.path() / "entries.src").string();
        std::ofstream(file) << source;
        const std::string compile = "tic -x -o " + directory_.path().string() + " " + file;
        compiled_ = std::system(compile.c_str()) == 0;
    }
    bool compiled() const { return compiled_; }
    SessionOptions probeWith(const std::string& term) const {
        SessionOptions options = probe(term);
        options.environment.emplace_back("TERMINFO", directory_.path().string());
        return options;
    }

  private:
    TemporaryDirectory directory_;
    bool compiled_ = false;
};

// The form needs cursor addressing and a clear; without them nothing is drawn.
TEST(ConsoleEndToEnd, RefusesTerminalsThatCannotPlaceTheCursorOrClear) {
    const OwnDescriptions descriptions(
        "q-nocup|without cursor addressing,\n"
        "\tcols#80, lines#25, bel=^G, clear=\\E[H\\E[2J, cr=\\r,\n"
        "q-noclear|without clear,\n"
        "\tcols#80, lines#25, bel=^G, cr=\\r, cup=\\E[%i%p1%d;%p2%dH,\n"
        "q-both|with both,\n"
        "\tcols#80, lines#25, bel=^G, clear=\\E[H\\E[2J, cr=\\r,\n"
        "\tcup=\\E[%i%p1%d;%p2%dH,\n"
        "q-stringcup|a cup that takes strings,\n"
        "\tcup=\\E[%p1%s;%p2%sH, use=q-both,\n"
        "q-lengthcup|a cup that takes a string's length,\n"
        "\tcup=\\E[%p1%l%d;%p2%dH, use=q-both,\n");
    ASSERT_TRUE(descriptions.compiled());
    for (const char* term : {"dumb", "q-nocup", "q-noclear", "q-stringcup", "q-lengthcup"}) {
        SCOPED_TRACE(term);
        expectRefusal(descriptions.probeWith(term),
                      "console_probe: Terminaltyp ungeeignet: \"" + std::string(term) +
                          "\" kann den Cursor nicht setzen oder den Bildschirm nicht "
                          "löschen.");
    }
    PtySession session(descriptions.probeWith("q-both"));
    EXPECT_TRUE(session.waitForText("Bereit")) << session.screenText();
}

// The bytes that leave the program's screen go out whole from a signal handler too, however
// long the description makes them (here 360 bytes of sgr0 before cnorm and rmcup).
TEST(ConsoleEndToEnd, ALongLeaveSequenceIsSentWholeOnASignal) {
    std::string longReset;
    for (int i = 0; i < 90; ++i) {
        longReset += "\\E[m";
    }
    const OwnDescriptions descriptions("q-longsgr0|xterm-256color with a long sgr0,\n\tsgr0=" +
                                       longReset + ", use=xterm-256color,\n");
    ASSERT_TRUE(descriptions.compiled());
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        PtySession session(descriptions.probeWith("q-longsgr0"));
        ASSERT_TRUE(session.waitForText("Bereit"));
        session.sendSignal(signal);
        ASSERT_TRUE(session.waitForExit());
        expectRestored(session);
    }
}

// With no file descriptor to spare, the start says so: at 4 the terminfo entry can still be
// read, the wake pipe not. Descriptors that the test's own parent leaves open are closed first,
// so that only 0 to 2 are taken.
TEST(ConsoleEndToEnd, SaysSoWhenNoFileCanBeOpened) {
    SessionOptions options = probe();
    options.command = {
        "/bin/sh", "-c",
        "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 4 && exec " CONSOLE_PROBE};
    expectRefusal(options, "Terminal nicht startbar: zu viele offene Dateien.");
}

// While the window is too small for the screen a notice says so and that Ctrl-C ends; keys
// are dropped meanwhile, with a bell a burst, so nothing is done to a screen nobody sees.
TEST(ConsoleEndToEnd, ASmallWindowShowsANoticeUntilItIsEnlarged) {
    SessionOptions options = probe();
    options.rows = 20;
    options.columns = 60;
    PtySession session(options);
    ASSERT_TRUE(session.waitForText("Fenster zu klein: mindestens 80 x 25 Zeichen"));
    EXPECT_NE(session.screenText().find("Strg-C"), std::string::npos) << session.screenText();
    const int bells = session.bells();
    session.sendText("zy");
    EXPECT_TRUE(session.waitFor([&] { return session.bells() == bells + 1; }));
    session.resize(25, 80);
    ASSERT_TRUE(session.waitForText("Bereit"));
    EXPECT_EQ(session.screenText().find("Taste:"), std::string::npos);
    session.sendText("z");
    ASSERT_TRUE(session.waitForText("Taste: 122"));
    session.resize(24, 100);
    ASSERT_TRUE(session.waitForText("Fenster zu klein"));
    session.sendText("a");  // a new burst: a key reached the probe since the last
    EXPECT_TRUE(session.waitFor([&] { return session.bells() == bells + 2; }));
    session.resize(30, 100);
    ASSERT_TRUE(session.waitForText("Taste: 122"));
    expectGlyphGrid(session, ColourMode::nearest256);
    EXPECT_EQ(session.screenText().find("97"), std::string::npos);
    session.resize(10, 40);
    ASSERT_TRUE(session.waitForText("Fenster zu klein"));
    session.sendKey("Ctrl+C");
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 255);
}

// A terminal that reports 0 x 0 has no size the description could stand in for: LINES and
// COLUMNS give it, or the notice says how to set it, and the form comes once it is set.
TEST(ConsoleEndToEnd, AnUnknownWindowSizeIsTakenFromTheEnvironmentOrAskedFor) {
    const auto unsized = [](const char* lines, const char* columns) {
        SessionOptions options = probe();
        options.command = {"/bin/sh", "-c", "stty rows 0 cols 0 && exec " CONSOLE_PROBE};
        options.environment.emplace_back("LINES", lines);
        options.environment.emplace_back("COLUMNS", columns);
        return options;
    };
    PtySession asked(unsized("", ""));
    ASSERT_TRUE(asked.waitForText("stty rows 25 cols 80")) << asked.screenText();
    asked.resize(25, 80);
    EXPECT_TRUE(asked.waitForText("Bereit"));
    PtySession fromEnvironment(unsized("25", "80"));
    EXPECT_TRUE(fromEnvironment.waitForText("Bereit")) << fromEnvironment.screenText();
}

TEST(ConsoleEndToEnd, RefusesToStartWithoutATerminal) {
    std::string errors = ::testing::TempDir() + "/console_probe_errors.txt";
    std::string command = std::string(CONSOLE_PROBE) + " </dev/null 2>" + errors;
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream file(errors);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("Kein Terminal"), std::string::npos) << text.str();

    expectRefusal(probe("no-such-terminal"), "Terminaltyp unbekannt");
    // A terminal whose description the system lacks gets the way on, where it lacks it.
    if (!isDescribed("xterm-kitty", -1)) {
        expectRefusal(probe("xterm-kitty"),
                      "Am nächsten kommt ihm \"xterm-256color\": TERM=xterm-256color quolivar");
    }
    // A flood of a name is cut as every value from outside is.
    PtySession flood(probe(std::string(100000, 't')));
    ASSERT_TRUE(flood.waitForExit());
    EXPECT_NE(
        joinedRows(flood).find("Terminaltyp unbekannt: \"" + std::string(60, 't') + "\u2026\" ist"),
        std::string::npos)
        << flood.screenText();
    EXPECT_LT(flood.bytesWritten(), 300u);
}

// The modes read at the start are what every way out restores: unread, there is no start.
TEST(ConsoleEndToEnd, RefusesToStartWhenTheTerminalsModesCannotBeRead) {
    SessionOptions options = probe();
    options.hungUpInput = true;
    expectRefusal(options, "Die Einstellungen des Terminals sind nicht lesbar");
}

// Keys from one terminal and the screen on another: neither would be put back as it was, so
// the start is refused and both are left alone.
TEST(ConsoleEndToEnd, RefusesToStartWithInputAndOutputOnTwoTerminals) {
    SessionOptions options = probe();
    options.inputOnOtherTerminal = true;
    PtySession session(options);
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status) << "started";
    EXPECT_EQ(status->code, 1);
    EXPECT_NE(joinedRows(session).find("Zwei Terminals: Standardeingabe und Standardausgabe "
                                       "müssen dasselbe Terminal sein."),
              std::string::npos)
        << session.screenText();
    const termios output = session.terminalModes();
    EXPECT_TRUE(output.c_oflag & ONLCR);
    EXPECT_TRUE(output.c_lflag & ECHO);
    const termios input = session.inputTerminalModes();
    EXPECT_TRUE(input.c_iflag & ICRNL);
    EXPECT_TRUE(input.c_iflag & IXON);
    EXPECT_TRUE(input.c_lflag & ICANON);
}

}  // namespace
}  // namespace quolivar::e2e
