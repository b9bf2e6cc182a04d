// Where quolivar-def's output goes: a file past the size limit, a standard output that is
// closed, or a terminal, which must not get a record's bytes.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_kinds.h"
#include "quolivar_def.h"

namespace quolivar::testing {
namespace {

using OutputTest = QuolivarDefTest;

// The command line run by sh after the shell words before it, in the test's directory.
ProgramRun runInShell(const std::filesystem::path& directory, const std::string& before,
                      const std::string& arguments, const std::string& after = "") {
    return runProgram(
        {"/bin/sh", "-c", before + " exec '" QUOLIVAR_DEF_PATH "' " + arguments + after}, {},
        {.directory = directory});
}

// Past the file-size limit (ulimit -f) a save fails as the editor's does: EFBIG reported,
// status 1, the old file as it was and no temporary file left behind.
TEST_F(OutputTest, AFileSizeLimitFailsTheSaveAndLeavesNothingBehind) {
    save("s.def", presets());
    const std::string json = run({"export", "s.def"}).out;
    writeFileBytes(directory / "s.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    writeFileBytes(directory / "out.svg", {'o', 'l', 'd'});
    struct Case {
        std::string arguments;
        std::string file;
    };
    const Case kCases[] = {
        {"set --file s.def f6.A=5", "s.def"},
        {"import --to s.def s.json", "s.def"},
        {"plot --file s.def f6 --svg out.svg", "out.svg"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        const auto entries = entriesOf(directory);
        const auto before = bytesOf(c.file);
        const ProgramRun outcome = runInShell(directory, "ulimit -f 0;", c.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "quolivar-def: " + c.file + ": nicht gespeichert: Datei zu groß\n");
        EXPECT_EQ(bytesOf(c.file), before);
        EXPECT_EQ(entriesOf(directory), entries);
    }
}

// A standard output closed at the start (>&-) that is never written to is no failure; one
// that is written to is, and no file the program opens meanwhile takes its place.
TEST_F(OutputTest, AClosedStandardOutputFailsOnlyWhatWritesToIt) {
    save("s.def", presets());
    const std::string json = run({"export", "s.def"}).out;
    writeFileBytes(directory / "s.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    const ProgramRun set = runInShell(directory, "", "set --file s.def f6.A=5", " >&-");
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, "");
    DefinitionsRecord expected = presets();
    setParameterDefault(expected, 6, 1, parseReal("5").value);
    EXPECT_EQ(bytesOf("s.def"),
              std::vector<std::uint8_t>(expected.bytes.begin(), expected.bytes.end()));

    for (const char* arguments : {"show s.def", "import --to - s.json"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun outcome = runInShell(directory, "", arguments, " >&-");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "quolivar-def: Ausgabe fehlgeschlagen: Datei nicht geöffnet\n");
    }
    // With standard input closed, "-" reads nothing and says so.
    const ProgramRun noInput = runInShell(directory, "", "show -", " <&-");
    EXPECT_EQ(noInput.status, 1);
    EXPECT_EQ(noInput.err, "quolivar-def: Standardeingabe: Datei nicht geöffnet\n");
}

// The pseudo-terminal a test hands to the program as its standard output.
class PseudoTerminal {
  public:
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
    }
    ~PseudoTerminal() { ::close(master_); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    std::filesystem::path terminal() const { return ::ptsname(master_); }
    // What the program wrote to the terminal so far.
    std::string written() const {
        std::string text;
        char chunk[4096];
        for (ssize_t got; (got = ::read(master_, chunk, sizeof chunk)) > 0;) {
            text.append(chunk, static_cast<std::size_t>(got));
        }
        return text;
    }

  private:
    int master_;
};

// A record's bytes are no text: on a terminal they would act as controls (ESC sequences of a
// term), so they are refused there, with the way out, and nothing is read or changed.
TEST_F(OutputTest, ARecordIsNeverWrittenToATerminal) {
    save("s.def", presets());
    const std::string json = run({"export", "s.def"}).out;
    const std::string record = run({"import", "--to", "-", "-"}, json).out;
    PseudoTerminal pty;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"import", "--to", "-", "-"}, {"set", "--file", "-", "f6.A=2"}}) {
        SCOPED_TRACE(arguments[0]);
        const ProgramRun outcome =
            runQuolivarDef(arguments, arguments[0] == "import" ? json : record,
                           {.directory = directory, .outputFile = pty.terminal()});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err,
                  "quolivar-def: die Standardausgabe ist ein Terminal: die Bytes einer "
                  "Definitionsdatei gehören in eine Datei, etwa mit > neu.def umgeleitet\n");
        EXPECT_EQ(pty.written(), "");
    }
    // Text goes there as ever.
    const ProgramRun shown = runQuolivarDef({"show", "s.def"}, {},
                                            {.directory = directory, .outputFile = pty.terminal()});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(pty.written().find("A*SIN(B*SQR(SIN(C*X)))"), std::string::npos);
}

}  // namespace
}  // namespace quolivar::testing
