// quolivar-def check.
#include <gtest/gtest.h>

#include <string>

#include "quolivar_def.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

using CheckCommandTest = QuolivarDefTest;

// The three files are reported in the order of the arguments, and within bad.def the rejected
// terms come before the range warnings, so f9's term stands ahead of f6's scale.
TEST_F(CheckCommandTest, ReportsRejectedTermsAtTheTypedPositionAndWarnsOfRanges) {
    DefinitionsRecord record = presets();
    setTerm(record, 7, "A * SIN(B MOD X"_cp437);  // positions count the user's blanks and words
    // The position is where the number begins, 1, not where its exponent breaks off.
    setTerm(record, 9, "2E*X"_cp437);
    // Each setting lies exactly one step outside its range, 0 below 1 or 611 above 610, so a limit
    // that is off by one shows.
    setAxisSetting(record, 6, AxisSetting::xScale, 0);
    setAxisSetting(record, 8, AxisSetting::yScale, 7000);
    setAxisSetting(record, 9, AxisSetting::xOrigin, 611);
    setAxisSetting(record, 10, AxisSetting::yOrigin, 29);
    save("bad.def", record);
    save("good.def", presets());
    DefinitionsRecord warned = presets();
    setAxisSetting(warned, 6, AxisSetting::yOrigin, 311);
    save("warned.def", warned);

    // The status 1 comes from the rejected terms in bad.def; findings go to standard output, so
    // standard error stays empty.
    const ProgramRun outcome = run({"check", "good.def", "bad.def", "warned.def"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "");
    // The first term has 15 characters, and the missing parenthesis is reported just behind them,
    // at 16.
    EXPECT_EQ(outcome.out,
              "good.def: in Ordnung\n"
              "bad.def: f7.term: schließende Klammer fehlt (Stelle 16)\n"
              "  A * SIN(B MOD X\n"
              "                 ^\n"
              "bad.def: f9.term: ungültige Zahl (Stelle 1)\n"
              "  2E*X\n"
              "  ^\n"
              "bad.def: f6.xscale: Warnung: 0 liegt außerhalb von 1 bis 9999\n"
              "bad.def: f8.yscale: Warnung: 7000 liegt außerhalb von 1 bis 6999\n"
              "bad.def: f9.xorigin: Warnung: 611 liegt außerhalb von 30 bis 610\n"
              "bad.def: f10.yorigin: Warnung: 29 liegt außerhalb von 30 bis 310\n"
              "warned.def: f6.yorigin: Warnung: 311 liegt außerhalb von 30 bis 310\n");
    // Warnings alone pass.
    EXPECT_EQ(run({"check", "warned.def"}).status, 0);
    // The same bad record, read from standard input, fails as well.
    EXPECT_EQ(run({"check", "-"}, std::string(record.bytes.begin(), record.bytes.end())).status, 1);
}

// The missing file is named first, so the line for the second one proves that the check went on
// after the failure.
TEST_F(CheckCommandTest, AFileThatCannotBeReadFailsTheCheckAndTheOthersAreStillChecked) {
    save(kDefinitionsFileName, presets());
    const ProgramRun outcome = run({"check", "missing.def", kDefinitionsFileName});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "quolivar-def: missing.def: Datei nicht gefunden\n");
    EXPECT_EQ(outcome.out, "mirelvax.def: in Ordnung\n");
    EXPECT_EQ(run({"check"}).status, 0);
}

}  // namespace
}  // namespace quolivar::testing
