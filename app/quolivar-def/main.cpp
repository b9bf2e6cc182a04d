// quolivar-def: show, check and change definitions files from the shell, and batch commands
// for scripts. Its texts are UTF-8.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "common/local_text.h"
#include "common/standard_descriptors.h"
#include "common/standard_output.h"
#include "common/suggestion.h"
#include "common/version_text.h"
#include "messages.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

// The table below drives lookup, overview, synopsis and help, so a new command needs one row here
// and a run function. The texts are views of string literals, which live as long as the program.
// They are UTF-8 and go out through printText.
struct Command {
    // Compared whole and case-sensitively with the typed word. It is also the key a command passes
    // to usageError, so renaming a row means changing that command's calls too.
    std::string_view name;
    std::string_view summary;   // its line in the overview
    std::string_view synopsis;  // after "quolivar-def "
    std::string_view help;      // what it does, its options, an example
    // Gets the words behind the command name, without the name itself, and returns the exit status
    // of the program. It is not called when run finds a request for help among those words.
    int (*run)(Arguments);
};

// One row a command, in the order of the overview.
constexpr Command kCommands[] = {
    {"show", "die Datei als Text: die Terme und alle Werte", "show [--exact] [--json] [DATEI]",
     "Zeigt die ganze Definitionsdatei (Vorgabe: mirelvax.def) als Text: die Terme, wie der\n"
     "Editor sie zeigt, und alle Werte der Funktionen 1 bis 10. Die Ausgabe nennt den Dateinamen\n"
     "nicht; mit --exact zeigt sie jedes Byte der Datei, so dient sie git als textconv.\n"
     "  --exact  Zahlen in ihrer kürzesten exakten Form statt mit drei Nachkommastellen, die\n"
     "           Länge als das Byte selbst, dazu die Bytes, die kein Feld zeigt, und die\n"
     "           hinter dem Datensatz\n"
     "  --json   dasselbe wie export\n"
     "Beispiel: quolivar-def show --exact mirelvax.def\n",
     runShow},
    {"export", "die Datei als JSON, jedes Byte erhalten", "export [DATEI]",
     "Gibt die Definitionsdatei als JSON aus: ein Wert je Zeile, Schlüssel wie bei set, jedes der\n"
     "885 Bytes erhalten (import macht daraus dieselbe Datei).\n"
     "Beispiel: quolivar-def export > definitionen.json\n",
     runExport},
    {"import", "die Datei aus ihrer JSON-Form", "import [--to DATEI] [--record-only] JSON",
     "Schreibt die Definitionsdatei (Vorgabe: mirelvax.def) aus ihrer JSON-Form, wie der Editor\n"
     "speichert: ganz oder gar nicht. Ein Fehler nennt Schlüssel und Zeile; ein Term, den der\n"
     "Übersetzer ablehnt, wird geschrieben und als Warnung gemeldet. Eine längere Datei behält\n"
     "die Bytes hinter dem Datensatz.\n"
     "  --to DATEI     Zieldatei; - schreibt die 885 Bytes auf die Standardausgabe\n"
     "  --record-only  nur den Datensatz schreiben, ohne die Bytes dahinter\n"
     "Beispiel: quolivar-def import --to mirelvax.def definitionen.json\n",
     runImport},
    {"check", "abgelehnte Terme und Werte außerhalb der empfohlenen Bereiche", "check [DATEI...]",
     "Übersetzt jeden Term und meldet jeden abgelehnten mit dem Fehler, der Stelle und einer\n"
     "Markierung darunter; warnt bei Werten außerhalb der empfohlenen Bereiche (x-Maßstab 1 bis\n"
     "9999, y-Maßstab 1 bis 6999, x-Ursprung 30 bis 610, y-Ursprung 30 bis 310).\n"
     "Status 0: kein Term abgelehnt, 1: einer oder mehr oder eine Datei unlesbar.\n"
     "Beispiel: quolivar-def check mirelvax.def alt/mirelvax.def\n",
     runCheck},
    {"get", "die Werte von Feldern, nach ihren Namen", "get [--file DATEI] [--exact] NAME...",
     "Gibt die Werte der genannten Felder aus, je Zeile einen, wie der Editor sie zeigt.\n"
     "Namen: f6.term bis f10.term, fN.A bis fN.D und fN.slot5 (Vorgaben), fN.step.A bis\n"
     "fN.step.slot5 (Schrittweiten), fN.xscale, fN.yscale, fN.xorigin, fN.yorigin (N 1 bis 10).\n"
     "  --file DATEI  statt mirelvax.def; - liest die Standardeingabe\n"
     "  --exact       Zahlen in ihrer kürzesten exakten Form\n"
     "Beispiel: quolivar-def get f6.term f6.A\n",
     runGet},
    {"set", "Felder setzen, nach den Regeln des Editors", "set [--file DATEI] NAME=WERT...",
     "Setzt Felder nach den Regeln des Editors (ein Term muss sich übersetzen lassen, eine Zahl\n"
     "ganz lesbar sein, eine ganze Zahl zwischen -32768 und 65535 liegen): ganz oder gar nicht,\n"
     "dann ein Speichern wie im Editor. Eine fehlende Datei wird mit den Voreinstellungen\n"
     "angelegt. Namen wie bei get.\n"
     "  --file DATEI  statt mirelvax.def; - liest die Standardeingabe und schreibt die\n"
     "                Standardausgabe\n"
     "Beispiel: quolivar-def set 'f6.term=A*SIN(B*X)' f6.A=2 f6.step.B=0.1 f6.yorigin=155\n",
     runSet},
    {"diff", "die Felder, in denen sich zwei Dateien unterscheiden", "diff DATEI1 DATEI2",
     "Zeigt die Felder, in denen sich zwei Definitionsdateien unterscheiden, mit den Namen von\n"
     "set, alter und neuer Wert nebeneinander. Status 0: gleich, 1: verschieden, 2: Fehler.\n"
     "Beispiel: quolivar-def diff alt.def mirelvax.def\n",
     runDiff},
    {"eval", "die Wertetabelle eines Terms oder einer Funktion",
     "eval [--x LISTE] [-A ZAHL ...] (TERM | [--file DATEI] fN)",
     "Gibt die Wertetabelle einer Funktion aus, so gerechnet wie die Vorschau des Editors: eine\n"
     "Kopfzeile, dann je Zeile x und den Wert mit zwölf gültigen Stellen, durch einen Tabulator\n"
     "getrennt; \"-\", wo die Funktion keinen Wert hat. fN (f6 bis f10) nimmt den gespeicherten\n"
     "Term und die Voreinstellungen der Parameter aus der Datei; für einen TERM sind A bis D 1.\n"
     "Ein TERM gilt wie im Formular getippt: kleine Buchstaben als große, höchstens 40 Zeichen;\n"
     "einer, der mit \"-\" beginnt, steht hinter --: eval -- -X^2. Ein abgelehnter Term wird\n"
     "erklärt; Status 1.\n"
     "  --x LISTE     Zahlen und Bereiche VON:BIS:SCHRITT, durch Kommas getrennt, höchstens\n"
     "                100000 Punkte (Vorgabe -5:5:0.5); ein Bereich wird dezimal gerechnet\n"
     "  -A ZAHL ...   der Wert eines Parameters (-A bis -D) statt 1 oder der Voreinstellung\n"
     "  --file DATEI  statt mirelvax.def; - liest die Standardeingabe\n"
     "Beispiel: quolivar-def eval 'A*SIN(B*X)' --x -1:1:0.25 -A 2\n",
     runEval},
    {"plot", "eine Funktion als SVG-Bild", "plot [--file DATEI] [-A ZAHL ...] fN --svg AUSGABE",
     "Zeichnet die Funktion fN (f6 bis f10) wie die Vorschau des Editors auf den Bildschirm des\n"
     "Plotprogramms (640 x 350 Pixel, Maßstab und Ursprung aus der Datei) und schreibt das Bild\n"
     "als SVG: die Achsen mit einer Marke je Einheit, die Kurve in Stücken, unterbrochen, wo sie\n"
     "keinen Wert hat, und an Polen; der Term als Titel. Zeigt sich keine Kurve, sagt ein\n"
     "Hinweis warum. Ein abgelehnter Term wird erklärt; Status 1.\n"
     "  --svg AUSGABE  die SVG-Datei, ersetzt wie der Editor speichert, nur eine gewöhnliche\n"
     "                 Datei; - schreibt auf die Standardausgabe\n"
     "  -A ZAHL ...    der Wert eines Parameters (-A bis -D) statt seiner Voreinstellung\n"
     "  --file DATEI   statt mirelvax.def; - liest die Standardeingabe\n"
     "Beispiel: quolivar-def plot f6 --svg f6.svg\n",
     runPlot},
    {"parse-real", "je Zeile eine Zahl als ihre sechs Bytes", "parse-real < TEXTE",
     "Liest je Zeile eine Zahl und gibt \"<Fehlerstelle> <12 Hexziffern>\" aus.\n"
     "Beispiel: echo 1.7 | quolivar-def parse-real\n",
     runParseReal},
    {"format-real", "je Zeile sechs Bytes als Text einer Zahl",
     "format-real BREITE NACHKOMMA < HEXWERTE",
     "Gibt je Zeile zwölf Hexziffern (die sechs Bytes einer Zahl) als Text aus, rechtsbündig in\n"
     "BREITE (0 bis 255) mit NACHKOMMA Stellen (0 oder mehr).\n"
     "Beispiel: echo 810000000000 | quolivar-def format-real 6 3\n",
     runFormatReal},
    {"round", "je Zeile sechs Bytes als nächste ganze Zahl", "round < HEXWERTE",
     "Gibt je Zeile die nächste ganze Zahl aus, oder none.\n"
     "Beispiel: echo 820000000020 | quolivar-def round\n",
     runRound},
    {"compile", "je Zeile einen Term als Code", "compile [--explain] < TERME",
     "Übersetzt je Zeile einen Term, so wie er dem Übersetzer übergeben wird, und gibt\n"
     "\"<Fehler> <Stelle> <Trig> <Pol> <Code hex>\" aus.\n"
     "  --explain  jede Zeile als getippter Term: \"in Ordnung\", oder der Fehler in Worten mit\n"
     "             der Stelle im getippten Text; Status 1, wenn ein Term abgelehnt wurde\n"
     "Beispiel: echo 'A*SIN(B*X' | quolivar-def compile --explain\n",
     runCompile},
    {"disassemble", "je Zeile den Code eines Terms, lesbar", "disassemble < TERME",
     "Übersetzt je Zeile einen Term und zeigt den Code lesbar, z. B. \"A~ X * END\". Ein\n"
     "abgelehnter Term wird auf der Standardfehlerausgabe erklärt; Status 1.\n"
     "Beispiel: echo ' A*X' | quolivar-def disassemble\n",
     runDisassemble},
};

// A linear search, nullptr when no row matches. The words "help", "-h", "--help" and "--version"
// have no row; run deals with them before it looks here.
const Command* findCommand(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name) {
            // The loop variable has to stay a reference: the pointer then refers to the row in the
            // static table and stays valid after the return, where the address of a copy would
            // dangle.
            return &command;
        }
    }
    return nullptr;
}

// The program's own texts: help, synopses, the version.
void printText(std::FILE* out, std::string_view text) {
    // The converted text is held in a variable because the write below needs its start and its
    // length from the same string. The length is taken after conversion, since it may differ from
    // that of the UTF-8 text.
    const std::string shown = localText(text);
    std::fwrite(shown.data(), 1, shown.size(), out);
}

// Prints no "Aufruf: " of its own; printHelp and usageError put that in front. The stream is a
// parameter because the first writes to standard output and the second to standard error.
void printSynopsis(std::FILE* out, const Command& command) {
    printText(out, "quolivar-def ");
    printText(out, command.synopsis);
    printText(out, "\n");
}

// The widest command name, for the column of the overview.
constexpr std::size_t kNameColumn = 13;

// Goes to standard output when help was asked for, and to standard error behind a message, so that
// a script reading the output of a mistyped call does not get the overview as data.
void printOverview(std::FILE* out) {
    printText(out,
              "Aufruf: quolivar-def BEFEHL [ARGUMENTE]\n"
              "Zeigt, prüft und ändert Definitionsdateien (mirelvax.def) ohne den Editor.\n"
              "Wo eine Datei gelesen wird, steht - für die Standardeingabe.\n\n");
    for (const Command& command : kCommands) {
        std::string line = "  " + std::string(command.name);
        // Pads to 15 characters, two of indent and 13 for the name: "  show" gets nine blanks, and
        // its summary begins in the 16th column. resize also shortens, so a name has to stay below
        // 13 characters to keep a blank before the summary. It counts bytes, which equal columns
        // here because the names are plain ASCII.
        line.resize(kNameColumn + 2, ' ');
        printText(out, line + std::string(command.summary) + "\n");
    }
    printText(out,
              "\n\"quolivar-def help BEFEHL\" oder \"quolivar-def BEFEHL --help\" erklärt einen "
              "Befehl;\n\"man quolivar-def\" beschreibt alle.\n");
}

// Reached only when help was asked for, hence standard output. The help text of a row has to end
// with its own newline, as none is added here.
void printHelp(const Command& command) {
    printText(stdout, "Aufruf: ");
    printSynopsis(stdout, command);
    printText(stdout, command.help);
}

// The reason, then the overview of all commands; status 2.
int overviewError(std::string_view reason) {
    reportError(reason);
    printOverview(stderr);
    return 2;
}

// Matches the whole word only. It serves both for the first word of the call, in run, and as the
// test that helpAsked applies to the words behind a command.
bool asksForHelp(std::string_view word) {
    return word == "-h" || word == "--help";
}

// The names a slip of a command may have meant.
std::vector<std::string_view> commandNames() {
    // Words that run accepts without a row in the table; the loop adds the rest. Returning views
    // is sound because they refer to literals and to the static table, not to anything local.
    std::vector<std::string_view> names = {"help", "--help", "--version"};
    for (const Command& command : kCommands) {
        names.push_back(command.name);
    }
    return names;
}

// Shared by runHelp and run, so that "help shwo" and "shwo" are answered in the same words. The
// suggestion is appended directly, without a separator added here.
std::string unknownCommandText(std::string_view word) {
    return "unbekannter Befehl " + quotedText(word) + suggestionText(word, commandNames());
}

// Gets the words behind "help", "-h" or "--help", so "--help show" works like "help show". Without
// a word it prints the overview with status 0, unlike a call without any command, which is an
// error with status 2.
int runHelp(Arguments arguments) {
    if (arguments.empty()) {
        printOverview(stdout);
        return 0;
    }
    // Comes before the lookup: "help show get" complains about "get", the first word too many,
    // even if the first name is unknown as well.
    if (arguments.size() > 1) {
        return overviewError("nur ein Befehl, nicht auch " + quotedText(arguments[1]));
    }
    const Command* command = findCommand(arguments[0]);
    if (command == nullptr) {
        return overviewError(unknownCommandText(arguments[0]));
    }
    printHelp(*command);
    return 0;
}

// -h or --help among a command's options, wherever it stands before a "--".
bool helpAsked(Arguments arguments) {
    // Without a "--" the search yields the end, and every word is looked at. In "eval -- -h" the
    // range before "--" is empty, so "-h" stays a term; in "eval -h" it asks for help. An option's
    // value counts too: "plot f6 --svg -h" shows the help.
    const auto end = std::ranges::find(arguments, std::string_view("--"));
    return std::any_of(arguments.begin(), end, asksForHelp);
}

int run(Arguments words) {
    // Has to come first, since words[0] below may not be read from an empty list.
    if (words.empty()) {
        return overviewError("Befehl fehlt");
    }
    if (asksForHelp(words[0]) || words[0] == "help") {
        return runHelp(words.subspan(1));
    }
    // Words behind "--version" are ignored, and the status is 0.
    if (words[0] == "--version") {
        printText(stdout, versionText("quolivar-def"));
        return 0;
    }
    const Command* command = findCommand(words[0]);
    if (command == nullptr) {
        return overviewError(unknownCommandText(words[0]));
    }
    // With the command as the only word this is an empty list, not an error; each command decides
    // for itself whether it can do without arguments.
    const Arguments arguments = words.subspan(1);
    // Asked before the command runs, so that "set f6.A=2 --help" prints the help and changes no
    // file. The other arguments are not checked in that case.
    if (helpAsked(arguments)) {
        printHelp(*command);
        return 0;
    }
    return command->run(arguments);
}

// Whatever the input, the program ends with a message and a status of its own, never by an
// exception that no one caught.
int runCaught(Arguments words) {
    try {
        // The status of the command passes through unchanged; only an exception leads to the 1 at
        // the end.
        return run(words);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the one for std::exception, the base class of
        // std::bad_alloc, which would otherwise take the exception and report the general message.
        reportError("Arbeitsspeicher erschöpft - abgebrochen");
    } catch (const std::exception&) {
        reportError("unerwarteter Fehler - abgebrochen");
    }
    return 1;
}

}  // namespace

// For the commands to call when their arguments are wrong, and so outside the unnamed namespace,
// though it uses the helpers in there. It shows the synopsis of one command where overviewError
// lists them all; both return 2, so a caller can return the result directly.
int usageError(std::string_view name, std::string_view reason) {
    // The name has to be one from the table: the pointer is used below without a check for
    // nullptr.
    const Command* command = findCommand(name);
    reportError(reason);
    printText(stderr, "Aufruf: ");
    printSynopsis(stderr, *command);
    printText(stderr, "\"quolivar-def help " + std::string(name) + "\" erklärt mehr.\n");
    return 2;
}

}  // namespace quolivar::def

int main(int argc, char** argv) {
    // Comes before anything is opened or printed. The system gives a new file the lowest free
    // descriptor, so with standard output closed by the caller, a definitions file could become
    // descriptor 1 and receive the printed text.
    quolivar::occupyClosedStandardDescriptors();
    // Past a file-size limit a write is to fail with EFBIG, so that a save reports it and
    // leaves nothing behind, instead of the signal ending the program in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Leaves out argv[0], the program name: for "quolivar-def get f6.A" argc is 3 and the list
    // holds "get" and "f6.A". The views borrow the argument strings, which last until the program
    // ends.
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    // The command runs to its end while the arguments of this call are evaluated, so
    // finishStandardOutput starts only after everything has been printed. It is given the
    // command's status, and what it returns becomes the exit status.
    return quolivar::finishStandardOutput("quolivar-def", quolivar::def::runCaught(words));
}
