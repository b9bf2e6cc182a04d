// Runs the real quolivar-def binary's batch commands on standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quolivar_def.h"

namespace quolivar::testing {
namespace {

struct Outcome {
    int status;
    std::string output;  // standard output, then what went to standard error
};

Outcome runBatch(const std::string& arguments, const std::string& input) {
    const ProgramRun run = runQuolivarDef(words(arguments), input);
    return {run.status, run.out + run.err};
}

TEST(RealCommands, ParseRealKeepsBlanksAndTheLastLineWithoutNewline) {
    Outcome outcome = runBatch("parse-real", "1.7\n  -5\n5 \n\n1e$\n.5");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output,
              "0 819a99999959\n"
              "0 8300000000a0\n"
              "2 000000000000\n"
              "1 000000000000\n"
              "4 000000000000\n"
              "0 800000000000\n");
}

TEST(RealCommands, FormatRealPrintsTheTextExactly) {
    Outcome outcome = runBatch("format-real 6 3", "7FCDCCCCCCCC\n810000000000\n000000000080\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "-0.400\n 1.000\n-0.000\n");
    EXPECT_EQ(runBatch("format-real 0 0", "820000000020\n").output, "3\n");
}

TEST(RealCommands, RoundSaysNoneOutsideItsRange) {
    Outcome outcome = runBatch("round", "7fcdcccccccc\n820000000020\nff0000000000\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "0\n3\nnone\n");
}

TEST(RealCommands, ALineThatIsNoHexValueIsReportedAndFailsTheRun) {
    for (const char* command : {"round", "format-real 6 3"}) {
        SCOPED_TRACE(command);
        const ProgramRun run =
            runQuolivarDef(words(command), "81000000000\nzz0000000000\n810000000000\n\x1b[2J\n");
        EXPECT_EQ(run.status, 1);
        // The good lines' output as ever; each bad line named on standard error.
        EXPECT_EQ(run.out, std::string(command) == "round" ? "1\n" : " 1.000\n");
        const std::string kWhy = ": keine 12 Hexadezimalziffern (die sechs Bytes einer Zahl)\n";
        EXPECT_EQ(run.err, "quolivar-def: Zeile 1: \"81000000000\"" + kWhy +
                               "quolivar-def: Zeile 2: \"zz0000000000\"" + kWhy +
                               "quolivar-def: Zeile 4: \"?[2J\"" + kWhy);
    }
}

// A stream without line ends (/dev/zero) must not take all memory: a line far longer than any
// term or number ends the run, after the lines before it.
TEST(RealCommands, ALineBeyondTheLimitEndsTheRun) {
    const std::string kEndless(1 << 20, '\0');
    const std::string kLongSecond = "1\n" + std::string(5000, '1') + "\n2\n";
    for (const char* command : {"parse-real", "format-real 6 3", "round", "compile",
                                "compile --explain", "disassemble"}) {
        SCOPED_TRACE(command);
        const ProgramRun endless = runQuolivarDef(words(command), kEndless);
        EXPECT_EQ(endless.status, 1);
        EXPECT_EQ(endless.out, "");
        EXPECT_EQ(endless.err, "quolivar-def: Zeile 1: länger als 4096 Bytes - abgebrochen\n");
        const ProgramRun second = runQuolivarDef(words(command), kLongSecond);
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(second.out, runQuolivarDef(words(command), "1\n").out);
        EXPECT_NE(second.err.find("quolivar-def: Zeile 2: länger als 4096 Bytes - abgebrochen\n"),
                  std::string::npos)
            << second.err;
    }
}

}  // namespace
}  // namespace quolivar::testing
