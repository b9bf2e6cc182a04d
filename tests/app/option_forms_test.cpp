// quolivar-def's command lines as GNU programs take them: each form of an option with the same
// outcome, a slip answered with the word it was probably meant to be, and status 2 for every
// call that is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quolivar_def.h"

namespace quolivar::testing {
namespace {

class OptionFormsTest : public QuolivarDefTest {
  protected:
    void SetUp() override {
        DefinitionsRecord record = presets();
        setParameterDefault(record, 6, 1, *real48FromDouble(2.5));
        save("other.def", record);
        save("mirelvax.def", presets());
    }
};

TEST_F(OptionFormsTest, EachFormOfAnOptionGivesTheSameOutcome) {
    // Each group: the same call written in every form it may take.
    const std::vector<std::vector<std::string>> kGroups[] = {
        {words("get --file other.def f6.A"), words("get --file=other.def f6.A"),
         words("get f6.A --file other.def"), words("get f6.A --file=other.def")},
        {words("get --exact --file=other.def f6.A f6.B"),
         words("get f6.A --exact f6.B --file other.def"),
         words("get f6.A f6.B --file=other.def --exact")},
        // A value that begins with "-": a range from a negative number, standard output.
        {words("eval X --x -2:2:1"), words("eval X --x=-2:2:1"), words("eval --x=-2:2:1 X"),
         words("eval --x -2:2:1 -- X")},
        {words("eval A*X -A 2 --x 1"), words("eval A*X -A2 --x=1"), words("eval -A2 A*X --x 1")},
        {words("eval A*X -A -2 --x 1"), words("eval -A-2 --x=1 A*X")},
        {words("plot f6 --svg -"), words("plot f6 --svg=-"), words("plot --svg=- f6"),
         words("plot --svg - -- f6")},
        {words("import --to=copy.def --record-only -"),
         words("import - --to copy.def --record-only")},
        {words("show --exact other.def"), words("show other.def --exact"),
         words("show --exact -- other.def")},
    };
    const std::string json = run(words("export other.def")).out;
    for (const auto& group : kGroups) {
        const ProgramRun first = run(group.front(), json);
        SCOPED_TRACE(::testing::PrintToString(group.front()));
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_TRUE(!first.out.empty() || group.front()[0] == "import");
        for (const std::vector<std::string>& form : group) {
            const ProgramRun outcome = run(form, json);
            EXPECT_EQ(outcome.status, first.status) << ::testing::PrintToString(form);
            EXPECT_EQ(outcome.out, first.out) << ::testing::PrintToString(form);
            EXPECT_EQ(outcome.err, first.err) << ::testing::PrintToString(form);
        }
    }
    // "-A=2" is -A with the value "=2", as getopt reads it; and "--" ends the options for
    // a term that begins with a minus sign.
    EXPECT_EQ(run(words("eval X --x 1 -A=2")).status, 2);
    EXPECT_EQ(run(words("eval --x=1 -- -X")).out, "X\tf(X)\n1\t-1\n");
}

TEST_F(OptionFormsTest, ASlipIsAnsweredWithTheWordMeant) {
    struct Slip {
        std::string call;
        std::string reason;  // the first line, after "quolivar-def: "
    };
    const Slip kSlips[] = {
        // Commands: two letters swapped, one missing, the case, the start of one.
        {"shwo", "unbekannter Befehl \"shwo\" - meinten Sie show?"},
        {"exprot", "unbekannter Befehl \"exprot\" - meinten Sie export?"},
        {"GET f6.A", "unbekannter Befehl \"GET\" - meinten Sie get?"},
        {"disas", "unbekannter Befehl \"disas\" - meinten Sie disassemble?"},
        {"--verison", "unbekannter Befehl \"--verison\" - meinten Sie --version?"},
        // Options, of the command they were given to.
        {"get --fiel other.def f6.A", "unbekannte Option \"--fiel\" - meinten Sie --file?"},
        {"get --fiel=other.def f6.A",
         "unbekannte Option \"--fiel=other.def\" - meinten Sie --file?"},
        {"show --Exact", "unbekannte Option \"--Exact\" - meinten Sie --exact?"},
        {"import --record -", "unbekannte Option \"--record\" - meinten Sie --record-only?"},
        {"plot f6 --svgg -", "unbekannte Option \"--svgg\" - meinten Sie --svg?"},
        {"eval -a2 A*X", "unbekannte Option \"-a2\" - meinten Sie -A?"},
        // Field names.
        {"get f6.a", "unbekanntes Feld \"f6.a\" - meinten Sie f6.A?"},
        {"get f6.stepA", "unbekanntes Feld \"f6.stepA\" - meinten Sie f6.step.A?"},
        {"get f6.xscael", "unbekanntes Feld \"f6.xscael\" - meinten Sie f6.xscale?"},
        {"set F10.Term=X", "unbekanntes Feld \"F10.Term\" - meinten Sie f10.term?"},
        // Nothing close, or more than one as close: no guess.
        {"frobnicate", "unbekannter Befehl \"frobnicate\""},
        {"get f6.E",
         "unbekanntes Feld \"f6.E\" (Felder: f6.term, f6.A bis f6.D, f6.step.A, "
         "f6.xscale, f6.yscale, f6.xorigin, f6.yorigin ...)"},
        {"get --f x f6.A", "unbekannte Option \"--f\" - meinten Sie --file?"},
        {"show --zzz", "unbekannte Option \"--zzz\" (bekannt: --exact, --json)"},
    };
    for (const Slip& slip : kSlips) {
        const ProgramRun outcome = run(words(slip.call));
        EXPECT_EQ(outcome.status, 2) << slip.call;
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "quolivar-def: " + slip.reason)
            << slip.call;
    }
}

TEST_F(OptionFormsTest, EveryWrongCallEndsWithStatus2) {
    struct WrongCall {
        std::string call;
        std::string reason;  // the first line, after "quolivar-def: "
    };
    const WrongCall kCalls[] = {
        {"plot f11 --svg -", "f6 bis f10 erwartet, nicht \"f11\""},
        {"eval f1", "f6 bis f10 erwartet, nicht \"f1\""},
        {"set f6.a=1", "unbekanntes Feld \"f6.a\" - meinten Sie f6.A?"},
        {"set f6.A", "\"f6.A\": NAME=WERT erwartet"},
        {"show --exact=1", "--exact nimmt keinen Wert: \"--exact=1\""},
        {"get --file= f6.A", "nach \"--file\" fehlt der Wert (--file DATEI)"},
        {"plot f6 --svg", "nach \"--svg\" fehlt der Wert (--svg AUSGABE)"},
        {"get --file=a --file=b f6.A", "\"--file=b\" steht mehr als einmal da"},
        // Behind "--" every word is an operand.
        {"eval -- -X --x 1", "nur ein Term oder fN, nicht auch \"--x\""},
        // Each condition of a range named on its own.
        {"eval X --x 1:0:1",
         "--x: \"1:0:1\": BIS liegt unter VON, der SCHRITT müsste negativ sein"},
        {"eval X --x 0:1:-1",
         "--x: \"0:1:-1\": BIS liegt über VON, der SCHRITT müsste positiv sein"},
        {"eval X --x 0:1:0", "--x: \"0:1:0\": SCHRITT ist 0, der Bereich käme nie bei BIS an"},
        {"eval X --x 0:1E9:1", "--x: \"0:1E9:1\": mehr als 100000 Punkte"},
        {"eval X --x 0:1", "--x: \"0:1\": kein Bereich VON:BIS:SCHRITT (drei Zahlen, zwei \":\")"},
    };
    for (const WrongCall& wrong : kCalls) {
        const ProgramRun outcome = run(words(wrong.call));
        EXPECT_EQ(outcome.status, 2) << wrong.call;
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "quolivar-def: " + wrong.reason)
            << wrong.call;
        EXPECT_EQ(outcome.out, "") << wrong.call;
    }
    // A number in quotation marks where JSON wants a number says so, not that it is out of range.
    std::string json = run(words("export")).out;
    json.replace(json.find("\"f6.xscale\": 50"), 15, "\"f6.xscale\": \"40\"");
    const ProgramRun quoted = run(words("import --to x.def -"), json);
    EXPECT_EQ(quoted.status, 1);
    EXPECT_NE(quoted.err.find("f6.xscale: Zahl erwartet, ohne Anführungszeichen"),
              std::string::npos)
        << quoted.err;
}

TEST_F(OptionFormsTest, HelpStandsAnywhereBeforeTheEndOfOptions) {
    const std::string help = run(words("help get")).out;
    EXPECT_EQ(run(words("get f6.A --help")).out, help);
    EXPECT_EQ(run(words("get -h --file x f6.A")).out, help);
    // Behind "--" it is an operand: a field name that is none.
    EXPECT_EQ(run(words("get -- --help")).status, 2);
    // The overview has a line a command, with what it does.
    const std::string overview = run(words("--help")).out;
    EXPECT_NE(overview.find("\n  show         die Datei als Text"), std::string::npos) << overview;
    EXPECT_NE(overview.find("\n  plot         eine Funktion als SVG-Bild\n"), std::string::npos);
}

}  // namespace
}  // namespace quolivar::testing
