// What quolivar-def says when it refuses its arguments: why, in German, on a line that begins
// with "quolivar-def: ", and what to do (the command's synopsis, or the overview of all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quolivar_def.h"

namespace quolivar {
namespace {

using RefusalsTest = QuolivarDefTest;

// What follows the reason.
enum class Then { synopsis, overview, nothing };

struct Refusal {
    std::vector<std::string> arguments;
    std::string reason;  // the first line, after "quolivar-def: "
    Then then = Then::synopsis;
};

// Words that would give away an English message among the German ones.
void expectNoEnglish(const std::string& text) {
    for (const char* word : {"error", "not a", "unknown", "usage", "expected", "invalid", "missing",
                             "Warning", "terms", "length", "defaults"}) {
        EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
    }
}

TEST_F(RefusalsTest, EachSaysWhyAndWhatToDo) {
    const std::string kTermHint =
        "; ein Term, der mit - beginnt, steht hinter --: "
        "quolivar-def eval -- ";
    const Refusal kCases[] = {
        {{"eval", "-X^2"}, "unbekannte Option \"-X^2\"" + kTermHint + "'-X^2'"},
        {{"eval", "-E", "2", "X"}, "unbekannte Option \"-E\"" + kTermHint + "'-E'"},
        {{"eval", "X", "--frei"}, "unbekannte Option \"--frei\""},
        {{"eval"}, "TERM oder fN fehlt"},
        {{"eval", "X", "Y"}, "nur ein Term oder fN, nicht auch \"Y\""},
        {{"eval", "X", "--x"}, "nach \"--x\" fehlt der Wert"},
        // "--" ends the options: what follows it is the term, and no option's value.
        {{"eval", "--x", "--", "X"}, "nach \"--x\" fehlt der Wert"},
        {{"plot", "f6"}, "--svg AUSGABE fehlt: eine Datei, oder - f\xc3\xbcr die Standardausgabe"},
        {{"plot", "--svg", "out.svg"}, "fN fehlt (f6 bis f10)"},
        {{"plot", "f6", "f7", "--svg", "-"}, "nur eine Funktion, nicht auch \"f7\""},
        {{"show", "a.def", "b.def"}, "nur eine Datei, nicht auch \"b.def\""},
        {{"show", "--all"}, "unbekannte Option \"--all\""},
        {{"export", "a", "b"}, "nur eine Datei, nicht auch \"b\""},
        {{"import"}, "JSON fehlt: eine Datei, oder - f\xc3\xbcr die Standardeingabe"},
        {{"import", "a.json", "b.json"}, "nur ein JSON-Text, nicht auch \"b.json\""},
        {{"get"}, "NAME fehlt, z. B. f6.term"},
        {{"get", "--file"}, "nach \"--file\" fehlt der Wert"},
        {{"get", "--file", "a", "--file", "b", "f6.A"}, "\"--file\" steht mehr als einmal da"},
        {{"set"}, "NAME=WERT fehlt, z. B. f6.A=2"},
        {{"diff", "a"}, "zwei Dateien erwartet"},
        {{"diff", "a", "b", "c"}, "nur zwei Dateien, nicht auch \"c\""},
        {{"diff", "-", "-"}, "nur eine der beiden Dateien kann die Standardeingabe sein"},
        {{"check", "--x"}, "unbekannte Option \"--x\""},
        {{"compile", "x"},
         "\xc3\xbc"
         "berz\xc3\xa4hliges Argument \"x\""},
        {{"disassemble", "x"},
         "\xc3\xbc"
         "berz\xc3\xa4hliges Argument \"x\""},
        {{"disassemble", "-v"}, "unbekannte Option \"-v\""},
        {{"parse-real", "1"},
         "\xc3\xbc"
         "berz\xc3\xa4hliges Argument \"1\""},
        {{"round", "1"},
         "\xc3\xbc"
         "berz\xc3\xa4hliges Argument \"1\""},
        {{"round", "--", "-"},
         "\xc3\xbc"
         "berz\xc3\xa4hliges Argument \"-\""},
        {{"format-real"}, "BREITE und NACHKOMMA fehlen"},
        {{"format-real", "6"}, "BREITE und NACHKOMMA fehlen"},
        {{"format-real", "6", "3", "1"},
         "\xc3\xbc"
         "berz\xc3\xa4hliges Argument \"1\""},
        {{"format-real", "256", "3"}, "BREITE \"256\": eine ganze Zahl von 0 bis 255 erwartet"},
        {{"format-real", "-1", "3"}, "BREITE \"-1\": eine ganze Zahl von 0 bis 255 erwartet"},
        {{"format-real", "6x", "3"}, "BREITE \"6x\": eine ganze Zahl von 0 bis 255 erwartet"},
        {{"format-real", "6", "-1"},
         "NACHKOMMA \"-1\": eine ganze Zahl von 0 bis 1000000 erwartet"},
        // Without a known command: the overview.
        {{}, "Befehl fehlt", Then::overview},
        {{"frobnicate"}, "unbekannter Befehl \"frobnicate\"", Then::overview},
        {{"help", "nothing"}, "unbekannter Befehl \"nothing\"", Then::overview},
        {{"help", "show", "x"}, "nur ein Befehl, nicht auch \"x\"", Then::overview},
        // An argument reaches the terminal without its controls, and a flood is cut.
        {{"\x1b]2;x\x07"}, "unbekannter Befehl \"?]2;x?\"", Then::overview},
        {{"show", "--\x1b[2J"}, "unbekannte Option \"--?[2J\""},
        {{"show", "a", std::string(100000, 'b')},
         "nur eine Datei, nicht auch \"" + std::string(60, 'b') + "\xe2\x80\xa6\""},
        // A value the option does not take: the editor's words, no synopsis.
        {{"eval", "X", "-A", "1,5"},
         "-A: \"1,5\": Dezimalpunkt statt Komma (Stelle 2)",
         Then::nothing},
        {{"eval", "X", "-A", "zwei"},
         "-A: \"zwei\": ung\xc3\xbcltige Zahl (Stelle 1)",
         Then::nothing},
    };
    for (const Refusal& c : kCases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        const std::string first = "quolivar-def: " + c.reason + "\n";
        ASSERT_EQ(outcome.err.substr(0, first.size()), first) << outcome.err;
        const std::string then = outcome.err.substr(first.size());
        switch (c.then) {
            case Then::synopsis:
                EXPECT_EQ(then.rfind("Aufruf: quolivar-def " + c.arguments[0] + " ", 0), 0u)
                    << then;
                EXPECT_NE(then.find("\"quolivar-def help " + c.arguments[0] + "\" erkl"),
                          std::string::npos)
                    << then;
                break;
            case Then::overview:
                EXPECT_EQ(then.rfind("Aufruf: quolivar-def BEFEHL [ARGUMENTE]\n", 0), 0u) << then;
                break;
            case Then::nothing:
                EXPECT_EQ(then, "");
                break;
        }
        expectNoEnglish(outcome.err);
    }
}

TEST_F(RefusalsTest, HelpAndVersionAsForTheEditor) {
    const ProgramRun overview = run({"help"});
    for (const char* asked : {"-h", "--help"}) {
        const ProgramRun help = run({asked});
        EXPECT_EQ(help.status, 0) << asked;
        EXPECT_EQ(help.err, "") << asked;
        EXPECT_EQ(help.out, overview.out) << asked;
        EXPECT_EQ(run({"eval", asked}).out, run({"help", "eval"}).out) << asked;
    }
    EXPECT_EQ(run({"--version"}).out, "quolivar-def " QUOLIVAR_VERSION "\n");
}

}  // namespace
}  // namespace quolivar
