// The editor's command line, run before any terminal is needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "file_kinds.h"
#include "run_program.h"
#include "test_files.h"

namespace quolivar::testing {
namespace {

constexpr std::string_view kUsage =
    "Aufruf: quolivar [-h | --help | --version] [--palette=terminal] [--] [DATEI]\n";

ProgramRun runEditor(std::vector<std::string> arguments, const RunOptions& options = {}) {
    arguments.insert(arguments.begin(), QUOLIVAR_EDITOR_PATH);
    return runProgram(arguments, {}, options);
}

TEST(QuolivarArguments, HelpNamesTheFileArgumentAndTheKeys) {
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun run = runEditor({help});
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_EQ(run.out.substr(0, kUsage.size()), kUsage) << help;
        for (const char* named :
             {"DATEI", "mirelvax.def", "F1", "F2", "Vorschau des Graphen", "Cursortasten", "Esc",
              "DATEI.save", "F4", "--palette=terminal"}) {
            EXPECT_NE(run.out.find(named), std::string::npos) << help << ": " << named;
        }
        EXPECT_EQ(run.err, "") << help;
    }
    const std::string version = runEditor({"--version"}).out;
    EXPECT_EQ(version.rfind("quolivar " QUOLIVAR_VERSION "\n", 0), 0u) << version;
    EXPECT_NE(version.find("Lizenz: MIT"), std::string::npos) << version;
}

TEST(QuolivarArguments, WrongArgumentsAreRefusedWithTheUsageLine) {
    struct Refused {
        std::vector<std::string> arguments;
        std::string why;
    };
    const std::string kKnown = " (bekannt: --help, -h, --version, --palette)\n";
    const Refused cases[] = {
        {{"-x"}, "quolivar: unbekannte Option \"-x\"" + kKnown},
        {{"--hilfe"}, "quolivar: unbekannte Option \"--hilfe\"" + kKnown},
        {{"a.def", "-v"}, "quolivar: unbekannte Option \"-v\"" + kKnown},
        // A slip of an option, and a value the option does not know, which is no unknown option.
        {{"--palete=terminal"},
         "quolivar: unbekannte Option \"--palete=terminal\" - meinten Sie --palette?\n"},
        {{"--palette=pc"}, "quolivar: unbekannter Wert \"pc\" für --palette: erwartet terminal\n"},
        {{"--palette", "Terminal"},
         "quolivar: unbekannter Wert \"Terminal\" für --palette: erwartet terminal - "
         "meinten Sie terminal?\n"},
        {{"a.def", "--palette"},
         "quolivar: nach \"--palette\" fehlt der Wert (--palette terminal)\n"},
        {{"--palette=terminal", "--palette=terminal"},
         "quolivar: \"--palette=terminal\" steht mehr als einmal da\n"},
        {{"a.def", "b.def"}, "quolivar: nur eine Datei, nicht auch \"b.def\"\n"},
        {{"--", "a.def", "b.def"}, "quolivar: nur eine Datei, nicht auch \"b.def\"\n"},
        {{""}, "quolivar: leerer Dateiname\n"},
        // An argument reaches the terminal without its controls, and a flood is cut.
        {{"-\x1b]2;x\x07"}, "quolivar: unbekannte Option \"-?]2;x?\"" + kKnown},
        {{"a.def", std::string(100000, 'b')},
         "quolivar: nur eine Datei, nicht auch \"" + std::string(60, 'b') + "…\"\n"},
    };
    for (const Refused& c : cases) {
        const ProgramRun run = runEditor(c.arguments);
        EXPECT_EQ(run.status, 2) << c.why;
        EXPECT_EQ(run.err, c.why + std::string(kUsage));
        EXPECT_EQ(run.out, "");
    }
}

// A directory as FILE would put a save's new file and the unsaved edits of a hang-up under
// hidden names beside it: a named one is a wrong argument, the default name taken by one keeps
// the editor from starting. Both are told before any terminal is needed.
TEST(QuolivarArguments, ADirectoryAsTheFileIsRefusedAtTheStart) {
    TemporaryDirectory temporary("quolivar-arguments");
    const std::filesystem::path directory = temporary.path();
    std::filesystem::create_directory(directory / "sub");
    std::filesystem::create_directory_symlink("sub", directory / "link");
    RunOptions there;
    there.directory = directory;
    for (const char* named : {"sub", "sub/", ".", "..", "link", "missing/", "sub/."}) {
        const ProgramRun run = runEditor({named}, there);
        EXPECT_EQ(run.status, 2) << named;
        EXPECT_EQ(run.err, "quolivar: \"" + std::string(named) +
                               "\" nennt ein Verzeichnis, keine Datei\n" + std::string(kUsage));
    }
    // A flood of a name is cut as every value from outside is.
    const ProgramRun flood = runEditor({std::string(100000, 'd') + "/"}, there);
    EXPECT_EQ(flood.err, "quolivar: \"" + std::string(60, 'd') +
                             "…\" nennt ein Verzeichnis, keine Datei\n" + std::string(kUsage));
    std::filesystem::create_directory(directory / "mirelvax.def");
    const ProgramRun byDefault = runEditor({}, there);
    EXPECT_EQ(byDefault.status, 1);
    EXPECT_EQ(byDefault.err,
              "quolivar: \"mirelvax.def\" ist ein Verzeichnis, keine Datei - Start "
              "abgebrochen.\n");
    EXPECT_EQ(entriesOf(directory), (std::set<std::string>{"link", "mirelvax.def", "sub"}));
}

TEST(QuolivarArguments, AFileArgumentGoesOnToTheStart) {
    // Without a terminal the start ends there, past the arguments; "--" lets a name begin
    // with "-", and "-" alone is a name.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"a.def"},
                                                      {"--", "-x"},
                                                      {"-"},
                                                      {"--", "--help"},
                                                      {"--palette=terminal", "a.def"},
                                                      {"--palette", "terminal", "a.def"},
                                                      {"a.def", "--palette=terminal"}}) {
        const ProgramRun run = runEditor(arguments);
        EXPECT_EQ(run.status, 1) << arguments.back();
        EXPECT_NE(run.err.find("Kein Terminal"), std::string::npos) << run.err;
    }
}

TEST(QuolivarArguments, AHelpThatCannotBeWrittenIsAFailure) {
    RunOptions full;
    full.outputFile = "/dev/full";
    for (const char* asked : {"--help", "--version"}) {
        const ProgramRun run = runEditor({asked}, full);
        EXPECT_EQ(run.status, 1) << asked;
        EXPECT_EQ(run.err, "quolivar: Ausgabe fehlgeschlagen: Datenträger voll\n") << asked;
    }
}

}  // namespace
}  // namespace quolivar::testing
