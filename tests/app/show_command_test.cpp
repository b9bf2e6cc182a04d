// quolivar-def show and the behaviour every command shares: files, standard input, help,
// failed writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "file_kinds.h"
#include "quolivar_def.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

namespace fs = std::filesystem;

using ShowCommandTest = QuolivarDefTest;

TEST_F(ShowCommandTest, ListsEveryValueInTheEditorsFormsWithoutTheFileName) {
    DefinitionsRecord record = presets();
    setTerm(record, 9, "üBER*X"_cp437);
    setAxisSetting(record, 3, AxisSetting::yOrigin, 65535);
    setParameterDefault(record, 1, 5, *real48FromDouble(9999.125));
    setStepWidth(record, 10, 5, *real48FromDouble(8388608));
    save(kDefinitionsFileName, record);

    const ProgramRun outcome = run({"show"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const char* kExpectedLines[] = {
        "Terme\n  f6   Länge 22  A*SIN(B*SQR(SIN(C*X)))\n",
        "  f9   Länge  6  üBER*X\n",
        "  f10  Länge 27  A*SIN(B*(X+C))*EXP(D*(X+C))\n",
        "\nFunktion 1\n"
        "  Vorgaben       A  0.000  B  0.000  C  0.000  D  0.000  Platz 5 9999.125\n",
        "\nFunktion 3\n"
        "  Vorgaben       A  0.000  B  0.000  C  0.000  D  0.000  Platz 5  0.000\n"
        "  Schrittweiten  A  0.000  B  0.000  C  0.000  D  0.000  Platz 5  0.000\n"
        "  Achsen         x-Maßstab    0  y-Maßstab    0  x-Ursprung    0  "
        "y-Ursprung 65535\n",
        "\nFunktion 10\n"
        "  Vorgaben       A  1.000  B  8.000  C  0.000  D -0.400  Platz 5  0.000\n"
        "  Schrittweiten  A  0.075  B  0.075  C  0.075  D  0.075  Platz 5 8388608.000\n"
        "  Achsen         x-Maßstab  100  y-Maßstab   70  x-Ursprung  210  "
        "y-Ursprung  155\n",
    };
    EXPECT_EQ(outcome.out.rfind("Terme\n", 0), 0u) << outcome.out;
    for (const char* lines : kExpectedLines) {
        EXPECT_NE(outcome.out.find(lines), std::string::npos) << lines << "\nin\n" << outcome.out;
    }
    EXPECT_EQ(outcome.out.find("Funktion 11"), std::string::npos);
    // The exact form: every real as the shortest text that reads back to it.
    const ProgramRun exact = run({"show", "--exact"});
    EXPECT_NE(
        exact.out.find("\nFunktion 1\n  Vorgaben       A 0  B 0  C 0  D 0  Platz 5 9999.125\n"),
        std::string::npos)
        << exact.out;
    EXPECT_NE(
        exact.out.find("  Schrittweiten  A 0.075  B 0.075  C 0.075  D 0.075  Platz 5 8388608\n"),
        std::string::npos)
        << exact.out;
    // Standard input gives the same.
    EXPECT_EQ(run({"show", "-"}, std::string(record.bytes.begin(), record.bytes.end())).out,
              outcome.out);
}

TEST_F(ShowCommandTest, NoByteOfATermReachesTheTerminalAsAControl) {
    DefinitionsRecord record = presets();
    // Sets the terminal's title and clears the screen, if written raw.
    setTerm(record, 6, "\x1b]2;owned\a\x1b[2J\0\u00a0⌂"_cp437);  // the last three: 0, 255, 127
    save(kDefinitionsFileName, record);
    const ProgramRun outcome = run({"show"});
    EXPECT_EQ(outcome.status, 0);
    for (char c : outcome.out) {
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    }
    // The glyphs the editor shows: ← for ESC, • for BEL, ⌂ for 127, blanks for 0 and 255.
    EXPECT_NE(outcome.out.find("←]2;owned•←[2J  ⌂\n"), std::string::npos) << outcome.out;
}

// The exact text is what git's diff of a definitions file shows: each byte of the file, one
// changed at a time, changes it, those no field shows and those behind the record too.
TEST_F(ShowCommandTest, TheExactTextShowsEveryByteOfTheFile) {
    DefinitionsRecord record = presets();
    setTerm(record, 7, Cp437Text(40, 'X'));  // so that a length byte above 40 tells
    std::vector<std::uint8_t> file(kRecordSize + 3, 0);
    std::ranges::copy(record.bytes, file.begin());
    file[kRecordSize] = 0x41;
    file[kRecordSize + 2] = 0x42;
    writeFileBytes(directory / "base.def", file);
    const std::string base = run({"show", "--exact", "base.def"}).out;
    std::vector<std::size_t> unseen;
    for (std::size_t offset = 0; offset < file.size(); ++offset) {
        // A blank of a term and bytes 0 and 255, which show as blanks too; a length byte above
        // 40; the lowest bit of every other byte.
        std::vector<std::uint8_t> changed = file;
        changed[offset] = file[offset] == ' ' ? 0 : file[offset] == 40 ? 41 : file[offset] ^ 1;
        writeFileBytes(directory / "changed.def", changed);
        const ProgramRun outcome = run({"show", "--exact", "changed.def"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        if (outcome.out == base) {
            unseen.push_back(offset);
        }
    }
    EXPECT_EQ(unseen, std::vector<std::size_t>{});
    EXPECT_NE(base.find("\nHinter dem Datensatz, vom Editor nicht gespeichert: 3 Bytes\n"
                        "    885  410042\n"),
              std::string::npos)
        << base;
    EXPECT_EQ(run({"show", "--exact", "base.def"}).err, "") << "no warning: the text tells";
}

TEST_F(ShowCommandTest, FilesThatGiveNoRecord) {
    std::ofstream(directory / "short.def") << std::string(500, 'x');
    fs::create_directory(directory / "folder");
    fs::create_symlink("/dev/zero", directory / "zero");
    makeSocket(directory / "socket");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case kCases[] = {
        {"show", 1, "quolivar-def: mirelvax.def: Datei nicht gefunden\n"},
        {"show short.def", 1,
         "quolivar-def: short.def: zu kurz (500 Bytes, ein Datensatz hat 885)\n"},
        {"show folder", 1, "quolivar-def: folder: Name gehört einem Verzeichnis\n"},
        // A device is never opened (a tape would rewind, /dev/zero never end); a socket
        // gives no file.
        {"show zero", 1, "quolivar-def: zero: keine gewöhnliche Datei (Gerät)\n"},
        {"show socket", 1, "quolivar-def: socket: keine gewöhnliche Datei (Socket)\n"},
        {"show -", 1, "quolivar-def: Standardeingabe: zu kurz (3 Bytes, ein Datensatz hat 885)\n"},
        // A name from outside reaches the terminal without its controls.
        {"show \x1b]2;x\x07.def", 1, "quolivar-def: ?]2;x?.def: Datei nicht gefunden\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun outcome = run(words(c.arguments), "abc");
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists(directory / kDefinitionsFileName));
}

TEST_F(ShowCommandTest, EveryCommandExplainsItself) {
    const ProgramRun overview = run({"help"});
    EXPECT_EQ(overview.status, 0);
    for (const char* command : {"show", "export", "import", "check", "get", "set", "diff",
                                "parse-real", "format-real", "round", "compile", "disassemble"}) {
        SCOPED_TRACE(command);
        const ProgramRun help = run({"help", command});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind(std::string("Aufruf: quolivar-def ") + command, 0), 0u);
        const std::size_t example = help.out.find("Beispiel: ");
        ASSERT_NE(example, std::string::npos);
        EXPECT_NE(help.out.find("quolivar-def " + std::string(command), example),
                  std::string::npos);
        EXPECT_EQ(run({command, "--help"}).out, help.out);
        // One line a command: its name, and what it does.
        EXPECT_NE(overview.out.find("\n  " + std::string(command) + " "), std::string::npos);
    }
    EXPECT_EQ(run({"--help"}).out, overview.out);
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{}, {"help", "nothing"}, {"nothing"}}) {
        const ProgramRun outcome = run(wrong);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("Aufruf: quolivar-def BEFEHL"), std::string::npos);
    }
}

TEST_F(ShowCommandTest, AFailedWriteIsReported) {
    save(kDefinitionsFileName, presets());
    for (const char* arguments : {"show", "show --exact", "export", "get f6.term", "help",
                                  "show --help", "--version", "check"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun outcome = runQuolivarDef(
            words(arguments), {}, {.directory = directory, .outputFile = "/dev/full"});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "quolivar-def: Ausgabe fehlgeschlagen: Datenträger voll\n");
    }
    const ProgramRun batch = runQuolivarDef({"parse-real"}, "1\n", {.outputFile = "/dev/full"});
    EXPECT_EQ(batch.status, 1);
    for (const char* option : {"--help", "--version"}) {
        const ProgramRun editor =
            runProgram({QUOLIVAR_EDITOR_PATH, option}, {}, {.outputFile = "/dev/full"});
        EXPECT_EQ(editor.status, 1) << option;
        EXPECT_EQ(editor.err, "quolivar: Ausgabe fehlgeschlagen: Datenträger voll\n");
    }
}

}  // namespace
}  // namespace quolivar::testing
