// The real editor in a pseudo-terminal under libvterm, held against the same editor on an
// in-memory console: what the terminal shows is what the text screen holds, on every type of
// terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "editor/driver.h"
#include "pty_session.h"
#include "record/definitions_file.h"
#include "record/definitions_record.h"
#include "shown_screen.h"
#include "test_devices.h"
#include "test_files.h"

namespace quolivar::e2e {
namespace {

using namespace quolivar::testing;
namespace fs = std::filesystem;

constexpr int kMoves = 65;  // once round the form

// The screens the editor shows on an in-memory console before each key of the script.
std::vector<TextScreen> screensOfTheModel(const fs::path& file, const std::vector<KeyCode>& keys) {
    testing::ScriptedKeyboard keyboard;
    testing::RecordingDisplay display;
    testing::RecordingSpeaker speaker;
    keyboard.display = &display;
    for (KeyCode key : keys) {
        keyboard.press({key});
    }
    Console console{{}, false, display, keyboard, speaker};
    // As the editor runs, with the file named on its command line.
    runEditor(console, file, {}, FileGiven::yes);
    return keyboard.screensAtWaits;
}

class TerminalE2eTest : public ::testing::Test {
  protected:
    // Types 9 into f6's term and waits until it is committed: in the selected field's colours.
    static void editTheFirstTerm(PtySession& session) {
        session.sendText("9");
        session.sendKey("Enter");
        ASSERT_TRUE(session.waitFor([&] {
            const ScreenCell cell = session.cell(6, 2);
            return cell.text == "9" && cell.background == kNearestPaletteEntry[6];
        })) << session.screenText();
    }
    // Esc at the save question, once it shows (after the chirps, which drop the keys typed
    // meanwhile): the editor ends with 0.
    static void leaveWithoutSaving(PtySession& session) {
        ASSERT_TRUE(session.waitForText("Alles  in Ordnung  zum  Speichern?"));
        session.sendKey("Esc");
        const std::optional<ExitStatus> status = session.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->code, 0);
    }
    void expectEditsKept() const {
        DefinitionsRecord edited;
        fillDefaults(edited);
        setTerm(edited, 6, "9"_cp437);
        EXPECT_EQ(fileBytes(directory / "mirelvax.def.save"),
                  std::vector<std::uint8_t>(edited.bytes.begin(), edited.bytes.end()));
    }

    SessionOptions editor(const std::string& term) const {
        SessionOptions options;
        options.command = {QUOLIVAR_EDITOR, file.string()};
        options.term = term;
        options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
        options.workingDirectory = directory.string();
        return options;
    }

    TemporaryDirectory temporary{"quolivar-terminal-e2e"};
    const fs::path directory = temporary.path();
    const fs::path file = directory / kDefinitionsFileName;
};

// Right once round the form, on each type of terminal: after every move the terminal shows the
// text screen of the model, cell by cell, in the colours (or without colours, the attributes)
// that terminal has.
TEST_F(TerminalE2eTest, AfterEveryMoveTheTerminalShowsTheModelsScreen) {
    std::vector<KeyCode> keys(kMoves, kKeyRight);
    keys.push_back(kKeyEsc);  // to the save question
    keys.push_back(kKeyEsc);  // and away without saving
    const std::vector<TextScreen> model = screensOfTheModel(file, keys);
    ASSERT_EQ(model.size(), keys.size());
    struct Case {
        const char* term;
        ColourMode colours;
    };
    const Case cases[] = {
        {"xterm-256color", ColourMode::nearest256},
        {"xterm", ColourMode::eight},
        {"screen-256color", ColourMode::nearest256},
        {"tmux-256color", ColourMode::nearest256},
        {"linux", ColourMode::eight},
        {"vt100", ColourMode::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const ShownStyle style{c.colours, GlyphEncoding::utf8};
        PtySession session(editor(c.term));
        for (int move = 0; move <= kMoves; ++move) {
            const auto mismatch = [&] {
                return screenMismatch(session.terminal(), model[static_cast<std::size_t>(move)],
                                      style);
            };
            ASSERT_TRUE(session.waitFor([&] { return mismatch().empty(); }))
                << "after " << move << " moves, " << mismatch();
            session.sendKey("Right");
        }
        session.sendKey("Esc");
        leaveWithoutSaving(session);
        EXPECT_FALSE(fs::exists(file));
    }
}

// ESC and a byte at once reach the editor as the PC's extended keys: ESC TAB on the Linux
// console is its Shift+Tab, ESC CR on xterm Alt+Enter. In the input line and on the form each
// does what its KeyCode does on the model (it commits), and neither revokes the line nor ends
// the form.
TEST_F(TerminalE2eTest, AltAndEscSequencesActAsThePcsExtendedKeys) {
    struct Case {
        const char* term;
        ColourMode colours;
        std::string_view bytes;
        KeyCode code;
    };
    const Case cases[] = {
        {"linux", ColourMode::eight, "\x1b\t", kKeyShiftTab},
        {"xterm-256color", ColourMode::nearest256, "\x1b\r", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        // Into f6 A: an input, the key in it, Esc; the key on the form; the save question.
        const std::vector<KeyCode> keys{kKeyRight, '5', c.code, kKeyEsc, c.code, kKeyEsc, kKeyEsc};
        const std::vector<TextScreen> model = screensOfTheModel(file, keys);
        ASSERT_EQ(model.size(), keys.size());
        const ShownStyle style{c.colours, GlyphEncoding::utf8};
        PtySession session(editor(c.term));
        for (std::size_t key = 0; key + 1 < keys.size(); ++key) {
            const auto mismatch = [&] {
                return screenMismatch(session.terminal(), model[key], style);
            };
            ASSERT_TRUE(session.waitFor([&] { return mismatch().empty(); }))
                << "before key " << key << ", " << mismatch();
            if (keys[key] == c.code) {
                session.sendBytes(c.bytes);
            } else {
                session.sendBytes(std::string(1, static_cast<char>(keys[key])));
            }
        }
        leaveWithoutSaving(session);
    }
}

// vt52 sends its cursor keys as ESC and a letter, which elsewhere is Alt with the letter:
// its Down moves to f7's term, and Enter commits it unchanged. (libvterm does not read vt52's
// cursor addresses, so only the saved file tells.)
TEST_F(TerminalE2eTest, OnVt52TheCursorKeysAreNoAltKeys) {
    PtySession session(editor("vt52"));
    ASSERT_TRUE(session.waitUntilStable());
    for (const char* bytes : {"\x1b"
                              "B",
                              "\r", "\x1b"}) {
        session.sendBytes(bytes);
        ASSERT_TRUE(session.waitUntilStable());
    }
    ASSERT_TRUE(session.waitForText("Speichern?"));
    session.sendText("J");
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    DefinitionsRecord presets;
    fillDefaults(presets);
    EXPECT_EQ(fileBytes(file),
              std::vector<std::uint8_t>(presets.bytes.begin(), presets.bytes.end()));
}

// The selected field reads as the original's, yellow on brown, where the terminal has 256
// colours; with --palette=terminal in the terminal's own bright yellow on dark yellow.
// On its own palette a terminal's bright yellow on its dark yellow reads at 1.4:1 (Solarized
// dark), and with eight colours both are the same yellow: there the selected field is black on
// yellow, without the bold that some terminals draw as dark grey.
TEST_F(TerminalE2eTest, ThePcColoursOrWithTheOptionTheTerminalsOwn) {
    struct Case {
        const char* term;
        std::vector<std::string> arguments;
        int foreground;
        int background;
    };
    for (const Case& c :
         {Case{"xterm-256color", {}, 227, 130},
          Case{"xterm-256color", {"--palette=terminal"}, 0, 3}, Case{"xterm", {}, 0, 3}}) {
        SCOPED_TRACE(std::string(c.term) + (c.arguments.empty() ? "" : " " + c.arguments[0]));
        SessionOptions options = editor(c.term);
        options.command.insert(options.command.begin() + 1, c.arguments.begin(), c.arguments.end());
        PtySession session(options);
        EXPECT_TRUE(session.waitFor([&] {
            const ScreenCell cell = session.cell(6, 2);  // f6's term, selected
            return cell.text == "A" && cell.foreground == c.foreground &&
                   cell.background == c.background && !cell.bold;
        })) << session.cell(6, 2).foreground
            << " on " << session.cell(6, 2).background;
    }
}

// Without colours (NO_COLOR, or a terminal that has none) the selected field and the input
// line each look like nothing else: not like a field at rest, nor like the form around them.
TEST_F(TerminalE2eTest, WithoutColoursTheFocusStandsApart) {
    struct Look {
        bool bold;
        bool reverse;
        bool underline;
        bool operator==(const Look&) const = default;
    };
    const auto lookAt = [](const PtySession& session, int row, int column) {
        const ScreenCell cell = session.cell(row - 1, column - 1);
        return Look{cell.bold, cell.reverse, cell.underline};
    };
    for (const char* term : {"xterm-256color", "vt100"}) {
        SCOPED_TRACE(term);
        SessionOptions options = editor(term);
        options.environment.emplace_back("NO_COLOR", "1");
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Cursortasten:Auswahl"));
        ASSERT_TRUE(session.waitFor([&] { return lookAt(session, 7, 3).underline; }));
        const Look selected = lookAt(session, 7, 3);  // "A" of f6's term
        const Look atRest = lookAt(session, 7, 42);   // "1" of its parameter A
        const Look form = lookAt(session, 6, 3);      // "F" of "Funktion f6(x)"
        session.sendText("7");
        ASSERT_TRUE(session.waitForText("<ENTER>: Bestätigen"));
        ASSERT_TRUE(session.waitFor([&] { return session.cell(6, 2).text == "7"; }));
        const Look inputLine = lookAt(session, 7, 2);  // the "7" typed
        EXPECT_NE(selected, atRest);
        EXPECT_NE(selected, form);
        EXPECT_NE(inputLine, atRest);
        EXPECT_NE(inputLine, form);
        EXPECT_NE(inputLine, selected);
        EXPECT_NE(atRest, form);
    }
}

// A hang-up keeps the edits and ends with 129, also where the editor's parent held SIGHUP back
// (its poll would return at once for ever) or ignores it.
TEST_F(TerminalE2eTest, AHangUpEndsTheEditorWhateverItsParentDidWithSighup) {
    struct Case {
        const char* what;
        std::vector<int> blocked;
        std::string before;  // shell commands before the editor
    };
    const Case cases[] = {
        {"SIGHUP held back", {SIGHUP}, ""},
        {"SIGHUP ignored", {}, "trap '' HUP; "},
        {"SIGHUP held back and ignored", {SIGHUP}, "trap '' HUP; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(directory / "mirelvax.def.save");
        SessionOptions options = editor("xterm-256color");
        options.command = {"/bin/sh", "-c", c.before + "exec " QUOLIVAR_EDITOR " " + file.string()};
        options.blockedSignals = c.blocked;
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Cursortasten:Auswahl"));
        editTheFirstTerm(session);
        session.hangUp();
        const std::optional<ExitStatus> status = session.waitForExitUnread();
        ASSERT_TRUE(status) << "still running after the hang-up";
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 128 + SIGHUP);
        expectEditsKept();
        EXPECT_FALSE(fs::exists(file));
    }
}

// Keys typed while the window is too small edit nothing: "7", Enter, Esc and J save no form
// that nobody saw; each rings the bell instead.
TEST_F(TerminalE2eTest, NoBlindEditsWhileTheWindowIsTooSmall) {
    SessionOptions options = editor("xterm-256color");
    options.rows = 24;  // the common default, one row short
    PtySession session(options);
    ASSERT_TRUE(session.waitForText("Fenster zu klein"));
    const int bells = session.bells();
    session.sendKey("7");
    ASSERT_TRUE(session.waitFor([&] { return session.bells() == bells + 1; }));
    for (const char* key : {"Enter", "Esc", "J"}) {
        session.sendKey(key);
    }
    session.sendText(std::string(3000, '7'));  // a paste
    ASSERT_TRUE(session.waitUntilStable());
    // One bell a burst, not one a key (a slow machine may take a pause within it once).
    EXPECT_LE(session.bells(), bells + 2);
    EXPECT_FALSE(fs::exists(file));
    session.resize(25, 80);
    ASSERT_TRUE(session.waitForText("Cursortasten:Auswahl"));
    EXPECT_EQ(session.rowText(6).substr(1, 23), " A*SIN(B*SQR(SIN(C*X)))");
    EXPECT_EQ(session.screenText().find("Alles  in Ordnung"), std::string::npos);
    session.sendKey("Esc");
    leaveWithoutSaving(session);
    EXPECT_FALSE(fs::exists(file));
}

// The peak of the program's resident memory so far, in KiB (VmHWM).
long peakMemoryKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Whatever size the terminal reports, at the start or later, the editor draws its 80 x 25 at
// the top-left and needs no more memory than for them.
TEST_F(TerminalE2eTest, AHugeWindowNeedsNoMoreMemoryThanTheForm) {
    // The editor needs about 3 MiB; AddressSanitizer's shadow and the checked standard library
    // of a sanitizer build take some 33 MiB before the first key.
#if defined(__SANITIZE_ADDRESS__)
    constexpr long kEnoughKb = 64 * 1024;
#else
    constexpr long kEnoughKb = 32 * 1024;
#endif
    struct Case {
        const char* what;
        int rows;
        int columns;
        std::vector<std::pair<std::string, std::string>> environment;
    };
    const Case cases[] = {
        {"80 x 25", 25, 80, {}},
        {"60000 x 60000", 60000, 60000, {}},
        {"LINES and COLUMNS of 20000", 25, 80, {{"LINES", "20000"}, {"COLUMNS", "20000"}}},
        {"LINES of 1000000000", 25, 80, {{"LINES", "1000000000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions options = editor("xterm-256color");
        options.reportedRows = c.rows;
        options.reportedColumns = c.columns;
        options.environment.insert(options.environment.end(), c.environment.begin(),
                                   c.environment.end());
        PtySession session(options);
        ASSERT_TRUE(session.waitForText("Cursortasten:Auswahl")) << session.screenText();
        for (const auto& [rows, columns] : {std::pair{10000, 10000}, {65535, 65535}, {25, 80}}) {
            session.reportSize(rows, columns);
            ASSERT_TRUE(session.waitUntilStable(milliseconds(100)));
        }
        EXPECT_TRUE(session.waitForText("Cursortasten:Auswahl"));
        EXPECT_LT(peakMemoryKb(session.pid()), kEnoughKb);
        session.sendKey("Esc");
        ASSERT_TRUE(session.waitForText("Alles  in Ordnung  zum  Speichern?"));
        session.sendKey("Esc");
        EXPECT_TRUE(session.waitForExit());
    }
}

// True once the program waits in a write (x86-64's system call 1), or after a while.
void waitUntilBlockedInWrite(pid_t pid) {
    const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
    for (int tries = 0; tries < 300; ++tries) {
        std::ifstream file(syscall);
        std::string number;
        if (file >> number && number == "1") {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A terminal that takes no more output (its other side no longer read, the editor stuck in a
// write) keeps no signal from ending the editor: the edits are kept, the restoring bytes are
// given up after a moment, the modes are put back at once.
TEST_F(TerminalE2eTest, ASignalEndsTheEditorWhileTheTerminalTakesNoOutput) {
    struct Case {
        int signal;
        int status;
        bool kept;
    };
    for (const Case c : {Case{SIGTERM, 128 + SIGTERM, true}, Case{SIGHUP, 128 + SIGHUP, true},
                         Case{SIGINT, 255, false}}) {
        SCOPED_TRACE(strsignal(c.signal));
        fs::remove(directory / "mirelvax.def.save");
        PtySession session(editor("xterm-256color"));
        ASSERT_TRUE(session.waitForText("Cursortasten:Auswahl"));
        editTheFirstTerm(session);
        // From now on nothing is read: the help page and back, again and again, fills the
        // terminal's buffer within a few pages.
        for (int page = 0; page < 60; ++page) {
            session.sendBytes(keyBytes("F1") + "x");
        }
        waitUntilBlockedInWrite(session.pid());
        session.sendSignal(c.signal);
        const std::optional<ExitStatus> status = session.waitForExitUnread(milliseconds(3000));
        ASSERT_TRUE(status) << "still running";
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, c.status);
        EXPECT_EQ(fs::exists(directory / "mirelvax.def.save"), c.kept);
        if (c.kept) {
            expectEditsKept();
        }
        const termios modes = session.terminalModes();
        EXPECT_TRUE(modes.c_lflag & ICANON);
        EXPECT_TRUE(modes.c_lflag & ECHO);
        EXPECT_TRUE(modes.c_iflag & ICRNL);
    }
}

}  // namespace
}  // namespace quolivar::e2e
