// What quolivar-def says when it refuses its arguments: why, in German, on a line that begins
// with "quolivar-def: ", and what to do (the command's synopsis, or the overview of all); and
// that each other kind of message speaks in the same voice.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quolivar_def.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

using RefusalsTest = QuolivarDefTest;

// What follows the reason.
enum class Then { synopsis, overview, nothing };

// One command line and the refusal it must give. The synopsis check reads arguments[0] as the
// command's name, so a row without arguments has to ask for another kind of ending.
struct Refusal {
    std::vector<std::string> arguments;
    // Given without the program's name and the line end, which the loop adds before comparing.
    std::string reason;  // the first line, after "quolivar-def: "
    Then then = Then::synopsis;
};

// Words that would give away an English message among the German ones.
void expectNoEnglish(const std::string& text) {
    // The search is for substrings and heeds case, so a word may stand here only if no German
    // message contains it: "terms" passes a message that names f6.term, and "Warning" passes
    // "Warnung".
    for (const char* word : {"error", "not a", "unknown", "usage", "expected", "invalid", "missing",
                             "Warning", "terms", "length", "defaults"}) {
        EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
    }
}

TEST_F(RefusalsTest, EachSaysWhyAndWhatToDo) {
    // Breaks off where the quoted argument belongs, and each row that uses it appends its own: for
    // -X^2 the message ends in "quolivar-def eval -- '-X^2'". An option with two dashes, such as
    // --frei, gets the list of known options instead of this hint.
    const std::string kTermHint =
        "; ein Term, der mit - beginnt, steht hinter --: "
        "quolivar-def eval -- ";
    // Each row holds the complete reason, so a reworded message or a new option in a "bekannt"
    // list needs its row changed too. Position numbers count from 1: in "1,5" the comma is the
    // second character, hence Stelle 2. In the flood row 100000 letters shrink to 60 and an
    // ellipsis.
    const Refusal kCases[] = {
        {{"eval", "-X^2"}, "unbekannte Option \"-X^2\"" + kTermHint + "'-X^2'"},
        {{"eval", "-E", "2", "X"}, "unbekannte Option \"-E\"" + kTermHint + "'-E'"},
        {{"eval", "X", "--frei"},
         "unbekannte Option \"--frei\" (bekannt: --x, --file, -A, -B, -C, -D)"},
        {{"eval"}, "TERM oder fN fehlt"},
        {{"eval", "X", "Y"}, "nur ein Term oder fN, nicht auch \"Y\""},
        {{"eval", "X", "--x"}, "nach \"--x\" fehlt der Wert (--x LISTE)"},
        // "--" ends the options: what follows it is the term, and no option's value.
        {{"eval", "--x", "--", "X"}, "nach \"--x\" fehlt der Wert (--x LISTE)"},
        {{"plot", "f6"}, "--svg AUSGABE fehlt: eine Datei, oder - für die Standardausgabe"},
        {{"plot", "--svg", "out.svg"}, "fN fehlt (f6 bis f10)"},
        {{"plot", "f6", "f7", "--svg", "-"}, "nur eine Funktion, nicht auch \"f7\""},
        {{"show", "a.def", "b.def"}, "nur eine Datei, nicht auch \"b.def\""},
        {{"show", "--all"}, "unbekannte Option \"--all\" (bekannt: --exact, --json)"},
        {{"export", "a", "b"}, "nur eine Datei, nicht auch \"b\""},
        {{"import"}, "JSON fehlt: eine Datei, oder - für die Standardeingabe"},
        {{"import", "a.json", "b.json"}, "nur ein JSON-Text, nicht auch \"b.json\""},
        {{"get"}, "NAME fehlt, z. B. f6.term"},
        {{"get", "--file"}, "nach \"--file\" fehlt der Wert (--file DATEI)"},
        {{"get", "--file", "a", "--file", "b", "f6.A"}, "\"--file\" steht mehr als einmal da"},
        {{"set"}, "NAME=WERT fehlt, z. B. f6.A=2"},
        {{"diff", "a"}, "zwei Dateien erwartet"},
        {{"diff", "a", "b", "c"}, "nur zwei Dateien, nicht auch \"c\""},
        {{"diff", "-", "-"}, "nur eine der beiden Dateien kann die Standardeingabe sein"},
        {{"check", "--x"}, "unbekannte Option \"--x\" (keine Optionen außer --help)"},
        {{"compile", "x"}, "überzähliges Argument \"x\""},
        {{"disassemble", "x"}, "überzähliges Argument \"x\""},
        {{"disassemble", "-v"}, "unbekannte Option \"-v\" (keine Optionen außer --help)"},
        {{"parse-real", "1"}, "überzähliges Argument \"1\""},
        {{"round", "1"}, "überzähliges Argument \"1\""},
        {{"round", "--", "-"}, "überzähliges Argument \"-\""},
        {{"format-real"}, "BREITE und NACHKOMMA fehlen"},
        {{"format-real", "6"}, "BREITE und NACHKOMMA fehlen"},
        {{"format-real", "6", "3", "1"}, "überzähliges Argument \"1\""},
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
        {{"show", "--\x1b[2J"}, "unbekannte Option \"--?[2J\" (bekannt: --exact, --json)"},
        {{"show", "a", std::string(100000, 'b')},
         "nur eine Datei, nicht auch \"" + std::string(60, 'b') + "…\""},
        // A value the option does not take: the editor's words, no synopsis.
        {{"eval", "X", "-A", "1,5"},
         "-A: \"1,5\": Dezimalpunkt statt Komma (Stelle 2)",
         Then::nothing},
        {{"eval", "X", "-A", "zwei"}, "-A: \"zwei\": ungültige Zahl (Stelle 1)", Then::nothing},
    };
    for (const Refusal& c : kCases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun outcome = run(c.arguments);
        // Status 2 stands for a refused command line. The next test also has status 1, for files
        // or input that fail, and 0 where there is only a warning or a hint.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        const std::string first = "quolivar-def: " + c.reason + "\n";
        // Has to be an assertion that ends the test: if the error text were shorter than the
        // expected line, the substr call after it would start beyond the end and throw.
        ASSERT_EQ(outcome.err.substr(0, first.size()), first) << outcome.err;
        const std::string then = outcome.err.substr(first.size());
        switch (c.then) {
            case Then::synopsis:
                // Searching backwards from position 0 can match only at the very start, so this is
                // a prefix test that yields npos otherwise. The blank after the command keeps a
                // longer name from matching.
                EXPECT_EQ(then.rfind("Aufruf: quolivar-def " + c.arguments[0] + " ", 0), 0u)
                    << then;
                // The pointer to the command's help may stand anywhere after the reason; its
                // wording is fixed only as far as "erkl".
                EXPECT_NE(then.find("\"quolivar-def help " + c.arguments[0] + "\" erkl"),
                          std::string::npos)
                    << then;
                break;
            case Then::overview:
                EXPECT_EQ(then.rfind("Aufruf: quolivar-def BEFEHL [ARGUMENTE]\n", 0), 0u) << then;
                break;
            case Then::nothing:
                // With the first line cut off nothing may be left, so a rejected value gives
                // exactly one line.
                EXPECT_EQ(then, "");
                break;
        }
        // Takes in the synopsis or overview as well, not just the reason.
        expectNoEnglish(outcome.err);
    }
}

// Every other kind of message on standard error, one case each: German, and each line either
// begins with the program's name or continues the one before it (a term and its caret).
TEST_F(RefusalsTest, EveryKindOfMessageIsGermanAfterTheProgramsName) {
    // One file serves two kinds of message: the term of f7 breaks off after its bracket, while
    // that of f8 is well formed but has no real value, since -1-X*X is at most -1 for every X.
    DefinitionsRecord record = presets();
    setTerm(record, 7, "A*SIN("_cp437);
    setTerm(record, 8, "SQRT(-1-X*X)"_cp437);
    save("bad.def", record);
    // The file the commands fall back on when none is named; the rejected set below reports it as
    // unchanged.
    save("mirelvax.def", presets());
    writeFileBytes(directory / "short.def", {1, 2, 3});
    // Ten bytes more than a record, which gives the 895 in the expected warning.
    std::vector<std::uint8_t> longer(885 + 10, 0);
    writeFileBytes(directory / "long.def", longer);
    // Exported from bad.def, so it carries the unfinished term of f7, and importing it brings the
    // warning with the caret.
    const std::string json = run({"export", "bad.def"}).out;
    struct Message {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string err;
    };
    // Rows with two messages repeat it, because each message has its own prefix. The lines for a
    // term and its caret are indented by two blanks instead: "(X" fails at Stelle 3, so the caret
    // follows 2 + 2 blanks.
    const std::string kWhere = "quolivar-def: ";
    const Message kCases[] = {
        {{"show", "fehlt.def"}, "", 1, kWhere + "fehlt.def: Datei nicht gefunden\n"},
        {{"show", "short.def"},
         "",
         1,
         kWhere + "short.def: zu kurz (3 Bytes, ein Datensatz hat 885)\n"},
        {{"show", "/"}, "", 1, kWhere + "/: Name gehört einem Verzeichnis\n"},
        {{"get", "--file", "long.def", "f6.term"},
         "",
         0,
         kWhere + "long.def: Warnung: länger als 885 Bytes (895 Bytes) - der Editor "
                  "speichert nur die ersten 885\n"},
        {{"get", "f6.Q"},
         "",
         2,
         kWhere + "unbekanntes Feld \"f6.Q\" (Felder: f6.term, f6.A bis f6.D, f6.step.A, "
                  "f6.xscale, f6.yscale, f6.xorigin, f6.yorigin ...)\n"},
        {{"set", "f6.A=0,5"},
         "",
         1,
         kWhere + "f6.A: \"0,5\": Dezimalpunkt statt Komma (Stelle 2)\n" + kWhere +
             "mirelvax.def: nichts geändert\n"},
        {{"set", "--file", "new.def", "f6.A=1"},
         "",
         0,
         kWhere + "new.def: fehlt, wird mit den Voreinstellungen angelegt\n"},
        {{"import", "--to", "-", "-"},
         "{",
         1,
         kWhere + "Standardeingabe: Zeile 1: kein gültiges JSON; nichts geschrieben\n"},
        {{"import", "--to", "x.def", "-"},
         json,
         0,
         kWhere + "Standardeingabe: f7.term: Warnung: Operand fehlt (Stelle 7)\n"
                  "  A*SIN(\n        ^\n"},
        {{"eval", "SIN(X"},
         "",
         1,
         kWhere + "Term abgelehnt: schließende Klammer fehlt (Stelle 6)\n  SIN(X\n       ^\n"},
        {{"plot", "f11", "--svg", "-"}, "", 2, kWhere + "f6 bis f10 erwartet, nicht \"f11\"\n"},
        {{"plot", "--file", "bad.def", "f8", "--svg", "-"},
         "",
         0,
         kWhere + "Hinweis: Im Bild nirgends definiert\n"},
        {{"round"},
         "zz\n",
         1,
         kWhere + "Zeile 1: \"zz\": keine 12 Hexadezimalziffern (die sechs Bytes einer Zahl)\n"},
        {{"disassemble"},
         "(X\n",
         1,
         kWhere + "Zeile 1: schließende Klammer fehlt (Stelle 3)\n  (X\n    ^\n"},
        {{"parse-real"},
         std::string(5000, '1'),
         1,
         kWhere + "Zeile 1: länger als 4096 Bytes - abgebrochen\n"},
    };
    // The rows share one directory and run in order. new.def must not exist before its row, or the
    // message that it is created from the presets would not come.
    for (const Message& c : kCases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        const ProgramRun outcome = run(c.arguments, c.input);
        EXPECT_EQ(outcome.status, c.status);
        // Compares the whole error text, so an additional line fails too. Standard output is not
        // compared here, as some of these commands succeed and print their result.
        EXPECT_EQ(outcome.err, c.err);
        std::istringstream lines(outcome.err);
        for (std::string line; std::getline(lines, line);) {
            // Holds the rule of one voice apart from the exact texts: a row added with an
            // unprefixed or empty line fails here even if the program prints just that.
            EXPECT_TRUE(line.starts_with(kWhere) || line.starts_with("  ")) << line;
        }
        expectNoEnglish(outcome.err);
    }
}

// Where the locale's character set lacks ß and the umlauts, the messages spell them out.
TEST_F(RefusalsTest, MessagesFollowTheLocalesCharacterSet) {
    save("mirelvax.def", presets());
    for (const auto& [locale, reason] :
         {std::pair<std::string, std::string>{"C", "Zahl ausserhalb des Wertebereichs"},
          {"C.UTF-8", "Zahl außerhalb des Wertebereichs"}}) {
        // Calls the free function because the fixture's run() sets only the directory, not the
        // locale. 1E39 lies beyond the largest six-byte real, about 1.7E38, and its message
        // contains an ß in UTF-8, which becomes ss in the C locale.
        const ProgramRun outcome =
            runQuolivarDef({"set", "f6.A=1E39"}, {}, {.directory = directory, .locale = locale});
        EXPECT_EQ(outcome.status, 1) << locale;
        // A search rather than a comparison, since a rejected set adds a second line saying that
        // nothing was changed.
        EXPECT_NE(outcome.err.find("f6.A: \"1E39\": " + reason), std::string::npos)
            << locale << ": " << outcome.err;
    }
}

TEST_F(RefusalsTest, HelpAndVersionAsForTheEditor) {
    // The reference for both spellings of the option, which must print the same text to standard
    // output.
    const ProgramRun overview = run({"help"});
    for (const char* asked : {"-h", "--help"}) {
        const ProgramRun help = run({asked});
        EXPECT_EQ(help.status, 0) << asked;
        EXPECT_EQ(help.err, "") << asked;
        EXPECT_EQ(help.out, overview.out) << asked;
        // Behind a command the option asks for that command's help; for eval this also shows that
        // -h is not taken for a term beginning with a minus sign.
        EXPECT_EQ(run({"eval", asked}).out, run({"help", "eval"}).out) << asked;
    }
    const std::string version = run({"--version"}).out;
    // QUOLIVAR_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time. The line end after it makes sure that nothing follows the version on the first line.
    EXPECT_EQ(version.rfind("quolivar-def " QUOLIVAR_VERSION "\n", 0), 0u) << version;
    EXPECT_NE(version.find("Lizenz: MIT"), std::string::npos) << version;
}

}  // namespace
}  // namespace quolivar::testing
