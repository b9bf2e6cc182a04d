// Runs the real quolivar-def binary's compile and disassemble commands over standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quolivar_def.h"

namespace quolivar::testing {
namespace {

struct CommandRun {
    int status;
    std::string out;
};

CommandRun runWithInput(const std::string& command, const std::string& input) {
    const ProgramRun run = runQuolivarDef(words(command), input);
    return {run.status, run.out};
}

TEST(CompileCommandTest, PrintsResultAndCodeForEachLineAsItStands) {
    // The blank of the editor is not added; an empty line is the empty text; trailing blanks
    // count; the last line needs no newline.
    const CommandRun run = runWithInput("compile", " A*X MOD B\nA*X\n\n X) \n -2*X");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "0 0 0 1 040003051a1c\n"
              "0 0 0 0 0400031c\n"
              "5 1 0 0 1c\n"
              "7 3 0 0 001c\n"
              "0 0 0 0 0182000000008000031c\n");
}

TEST(CompileCommandTest, DisassemblesForPeopleAndExplainsARejectedTerm) {
    const CommandRun run = runWithInput("disassemble", " A*SIN(B*SQR(SIN(C*X)))\n 1.5E2*X\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "A~ B~ C~ X * SIN SQR * SIN * END\nCONST(150) X * END\n");

    // The other lines are still listed; the position counts in the line as written.
    const ProgramRun rejected = runQuolivarDef({"disassemble"}, " A*X\n A MOD (X\nA)\n X\n");
    EXPECT_EQ(rejected.status, 1);
    EXPECT_EQ(rejected.out, "A~ X * END\nX END\n");
    EXPECT_EQ(rejected.err,
              "quolivar-def: Zeile 2: schließende Klammer fehlt (Stelle 10)\n"
              "   A MOD (X\n"
              "           ^\n"
              "quolivar-def: Zeile 3: schließende Klammer zu viel (Stelle 2)\n"
              "  A)\n"
              "   ^\n");
}

// As typed into the form: small letters count as capitals. The words are the first error's,
// where the caret points, though the last error found was another: an operator where an
// operand must begin is a missing operand, an unknown name is shown where it begins.
TEST(CompileCommandTest, ExplainsEachTypedTermInTheEditorsWords) {
    const ProgramRun run = runQuolivarDef(
        {"compile", "--explain"},
        "a*sin(b*x)\nA*SIN(B*X\nsin x\n\n2E*X\nX**SIN(X\n*SIN(X\nA**X\nX^^2\n*X\nX+SINXYZW(X)\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "in Ordnung\n"
              "schließende Klammer fehlt (Stelle 10)\n  A*SIN(B*X\n           ^\n"
              "unbekannter Name (Stelle 1)\n  SIN X\n  ^\n"
              "Operand fehlt (Stelle 1)\n  \n  ^\n"
              "ungültige Zahl (Stelle 1)\n  2E*X\n  ^\n"
              "Operand fehlt (Stelle 3)\n  X**SIN(X\n    ^\n"
              "Operand fehlt (Stelle 1)\n  *SIN(X\n  ^\n"
              "Operand fehlt (Stelle 3)\n  A**X\n    ^\n"
              "Operand fehlt (Stelle 3)\n  X^^2\n    ^\n"
              "Operand fehlt (Stelle 1)\n  *X\n  ^\n"
              "unbekannter Name (Stelle 3)\n  X+SINXYZW(X)\n    ^\n");
    EXPECT_EQ(runQuolivarDef({"compile", "--explain"}, "A*X\n").status, 0);
}

// A term of the command line or of standard input is read as the editor's keyboard types it,
// in code page 437: compile --explain and eval give the same verdict at the same place, and
// both refuse what the keyboard does not type, or what is no UTF-8.
TEST(CompileCommandTest, ATypedTermIsReadAsEvalReadsIt) {
    for (const std::string term : {"SIN(ä)", "ä*X", "X+€", "X+\xc1\x81"}) {
        SCOPED_TRACE(term);
        const ProgramRun explained = runQuolivarDef({"compile", "--explain"}, term + "\n");
        const ProgramRun evaluated = runQuolivarDef({"eval", term});
        EXPECT_EQ(explained.status, 1);
        EXPECT_EQ(evaluated.status, 1);
        if (explained.err.empty()) {
            EXPECT_EQ(evaluated.err, "quolivar-def: Term abgelehnt: " + explained.out);
        } else {
            const std::string refusal = explained.err.substr(explained.err.find(": \"") + 2);
            EXPECT_EQ(evaluated.err, "quolivar-def: Term abgelehnt: " + refusal);
        }
    }
    EXPECT_EQ(runQuolivarDef({"compile", "--explain"}, "SIN(ä)\n").out,
              "unzulässiges Zeichen (Stelle 5)\n  SIN(ä)\n      ^\n");
    EXPECT_EQ(
        runQuolivarDef({"compile", "--explain"}, "X+€\n").err,
        "quolivar-def: Zeile 1: \"X+€\": ein Zeichen, das der Editor nicht annimmt (Stelle 3)\n");
}

// Each line exactly, as the "…"_cp437 literal reads UTF-8: a character of the code page as its
// byte, a control as itself; a line of a character the code page lacks is refused alone.
TEST(CompileCommandTest, ALineInUtf8IsCompiledInCodePage437) {
    const ProgramRun run = runQuolivarDef({"compile"}, " ä\n €\n X\t\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "1 2 0 0 1c\n1 3 0 0 001c\n");
    EXPECT_EQ(
        run.err,
        "quolivar-def: Zeile 2: \" €\": ein Zeichen, das Codepage 437 nicht hat (Stelle 2)\n");
}

TEST(CompileCommandTest, RefusesArguments) {
    EXPECT_EQ(runWithInput("compile extra", "").status, 2);
    EXPECT_EQ(runWithInput("disassemble extra", "").status, 2);
}

}  // namespace
}  // namespace quolivar::testing
