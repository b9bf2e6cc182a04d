// quolivar [FILE]: the form editor for a definitions file, "mirelvax.def" in the current
// directory unless FILE names another.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/command_line.h"
#include "common/local_text.h"
#include "common/standard_output.h"
#include "common/suggestion.h"
#include "common/version_text.h"
#include "console/console.h"
#include "editor/driver.h"
#include "integrity/integrity_check.h"
#include "record/definitions_file.h"
#include "system/system_error_text.h"
#include "terminal/emergency_save.h"
#include "terminal/terminal_console.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace {

// UTF-8, for the terminal the program was started from.
constexpr std::string_view kUsage =
    "Aufruf: quolivar [-h | --help | --version] [--palette=terminal] [--] [DATEI]\n";
constexpr std::string_view kHelp =
    "Bearbeitet die Definitionsdatei DATEI, ohne Angabe \"mirelvax.def\" im aktuellen\n"
    "Verzeichnis: Terme und Voreinstellungen der Funktionen f6(x) bis f10(x).\n"
    "\n"
    "  Cursortasten     Feld wählen (auch Strg+E, Strg+X, Strg+S, Strg+D)\n"
    "  ( ) - 0-9 A-D F X  Eingabe beginnen\n"
    "  Enter            Eingabe bestätigen\n"
    "  Esc              Eingabe widerrufen, auf dem Formular: Ende mit Speicherfrage\n"
    "  F1               Hilfe zu Tasten, Termen und Datei\n"
    "  F2               Vorschau des Graphen\n"
    "  F4               Text des Feldes bearbeiten, nach einem Fehler die Eingabe\n"
    "  J, N, Esc        an der Speicherfrage: speichern, weiter, verwerfen\n"
    "  Strg-C           sofort beenden, ohne zu speichern\n"
    "\n"
    "  --palette=terminal  die sechzehn Farben des Terminals statt der des PC\n"
    "\n"
    "Nach SIGHUP oder SIGTERM stehen ungespeicherte Änderungen in DATEI.save.\n"
    "Status: 0 nach der Speicherfrage, 1 kein Start möglich, 2 falscher Aufruf,\n"
    "255 nach Strg-C, 128 + n nach Signal n.\n";

constexpr int kUsageStatus = 2;
constexpr int kNoStartStatus = 1;

// A directory as FILE: a save would put its new file, and a hang-up the unsaved edits, beside
// it under hidden names ("sub/.save"). A name that can only be a directory ("sub/", ".")
// counts as one, whether or not it exists.
bool namesDirectory(const std::filesystem::path& file) {
    const std::filesystem::path name = file.filename();
    std::error_code ignored;
    return name.empty() || name == "." || name == ".." ||
           std::filesystem::is_directory(file, ignored);
}

enum class Action { edit, help, version, refuse };

struct Arguments {
    Action action = Action::edit;
    std::filesystem::path file = quolivar::kDefinitionsFileName;
    quolivar::FileGiven fileGiven = quolivar::FileGiven::no;
    std::string refusal;  // why the arguments are refused, a line for standard error
    quolivar::TerminalOptions terminal;
};

Arguments refused(std::string why) {
    return {Action::refuse, {}, quolivar::FileGiven::no, "quolivar: " + std::move(why) + "\n", {}};
}

// The only palette besides the PC's own.
constexpr std::string_view kPalettes[] = {"terminal"};

// Options anywhere, as "--palette=terminal" or "--palette terminal"; "--" ends them, so that
// FILE may begin with "-". Help and the version are told before anything else is judged.
Arguments parseArguments(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    quolivar::CommandLine line(words);
    const bool help = line.flag("--help");
    if (line.flag("-h") || help) {
        return {Action::help, {}, quolivar::FileGiven::no, {}, {}};
    }
    if (line.flag("--version")) {
        return {Action::version, {}, quolivar::FileGiven::no, {}, {}};
    }
    const std::optional<std::string_view> palette = line.option("--palette", "terminal");
    const std::vector<std::string_view> files = line.operands();
    if (const quolivar::ArgumentFault fault = line.fault()) {
        return refused(quolivar::faultText(fault, "nur eine Datei, nicht auch"));
    }
    Arguments arguments;
    if (palette) {
        if (*palette != kPalettes[0]) {
            // A value the option does not know is no unknown option.
            return refused("unbekannter Wert " + quolivar::quotedText(*palette) +
                           " für --palette: erwartet terminal" +
                           quolivar::suggestionText(*palette, kPalettes));
        }
        arguments.terminal.terminalPalette = true;
    }
    if (files.empty()) {
        return arguments;
    }
    if (files[0].empty()) {
        return refused("leerer Dateiname");
    }
    if (files.size() > 1) {
        return refused("nur eine Datei, nicht auch " + quolivar::quotedText(files[1]));
    }
    arguments.file = files[0];
    arguments.fileGiven = quolivar::FileGiven::yes;
    // A FILE named in the call that is a directory is the call's fault.
    if (namesDirectory(arguments.file)) {
        return refused(quolivar::quotedText(arguments.file.string()) +
                       " nennt ein Verzeichnis, keine Datei");
    }
    return arguments;
}

// The program's texts (UTF-8) in the character set of the user's locale.
void print(std::FILE* stream, std::string_view text) {
    const std::string shown = quolivar::localText(text);
    std::fwrite(shown.data(), 1, shown.size(), stream);
}

// A text the user asked for that did not arrive (a full disk, a closed pipe) is a failure.
int printed(std::string_view text) {
    print(stdout, text);
    return quolivar::finishStandardOutput("quolivar", 0);
}

std::string integrityFailure(const quolivar::IntegrityResult& result) {
    if (result.outcome == quolivar::IntegrityOutcome::unreadable) {
        return "Programmdatei nicht lesbar (" +
               quolivar::utf8FromCp437(
                   quolivar::systemErrorText(result.error, quolivar::Access::read)) +
               ") - Start abgebrochen.";
    }
    return std::string(quolivar::kExecutableAlteredMessage);
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments = parseArguments(argc, argv);
    switch (arguments.action) {
        case Action::help:
            return printed(std::string(kUsage) + std::string(kHelp));
        case Action::version:
            return printed(quolivar::versionText("quolivar"));
        case Action::refuse:
            print(stderr, arguments.refusal);
            print(stderr, kUsage);
            return kUsageStatus;
        case Action::edit:
            break;
    }
    // The default name taken by a directory is no fault of the call: the editor cannot start.
    if (namesDirectory(arguments.file)) {
        print(stderr, "quolivar: " + quolivar::quotedText(arguments.file.string()) +
                          " ist ein Verzeichnis, keine Datei - Start abgebrochen.\n");
        return kNoStartStatus;
    }
    const quolivar::IntegrityResult integrity = quolivar::checkOwnExecutable();
    if (integrity.outcome != quolivar::IntegrityOutcome::intact) {
        print(stderr, integrityFailure(integrity));
        print(stderr, "\n");
        return kNoStartStatus;
    }
    // Past a file-size limit a write is to fail with EFBIG, so that the save reports it,
    // instead of the signal ending the editor with the edits lost.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    const auto terminal = quolivar::TerminalConsole::start(error, arguments.terminal);
    if (!terminal) {
        print(stderr, error);
        print(stderr, "\n");
        return kNoStartStatus;
    }
    quolivar::Console console{
        {}, false, terminal->display(), terminal->keyboard(), terminal->speaker()};
    const std::filesystem::path& file = arguments.file;
    const quolivar::RecordWatch keepEditsOnHangUp{
        [&file](const quolivar::DefinitionsRecord& live,
                const quolivar::DefinitionsRecord& loaded) {
            quolivar::armEmergencySave(file, live, loaded);
        },
        quolivar::disarmEmergencySave};
    return quolivar::runEditor(console, file, keepEditsOnHangUp, arguments.fileGiven);
}
