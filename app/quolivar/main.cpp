// quolivar: the form editor for "mirelvax.def" in the current directory.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "definitions/definitions_file.h"
#include "definitions/system_error_text.h"
#include "editor/driver.h"
#include "screen/console.h"
#include "screen/cp437.h"
#include "selftest/self_test.h"
#include "terminal/emergency_save.h"
#include "terminal/terminal_console.h"

namespace {

constexpr std::string_view kUsage = "Aufruf: quolivar [--help | --version]\n";
constexpr std::string_view kHelp =
    "Bearbeitet die Definitionsdatei \"mirelvax.def\" im aktuellen Verzeichnis:\n"
    "Terme und Voreinstellungen der Funktionen f6(x) bis f10(x).\n"
    "\n"
    "  Cursortasten  Feld w\xc3\xa4hlen\n"
    "  Enter         Eingabe best\xc3\xa4tigen\n"
    "  Esc           Eingabe widerrufen, auf dem Formular: Ende mit Speicherfrage\n"
    "  Strg-C        sofort beenden, ohne zu speichern\n";

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::string selfTestFailure(const quolivar::SelfTestResult& result) {
    if (result.outcome == quolivar::SelfTestOutcome::unreadable) {
        return "Programmdatei nicht lesbar (" +
               quolivar::utf8FromCp437(
                   quolivar::systemErrorText(result.error, quolivar::Access::read)) +
               ") - Start abgebrochen.";
    }
    return std::string(quolivar::kExecutableAlteredMessage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        print(stdout, kUsage);
        print(stdout, kHelp);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        print(stdout, "quolivar " QUOLIVAR_VERSION "\n");
        return 0;
    }
    if (argc != 1) {
        print(stderr, kUsage);
        return 2;
    }
    const quolivar::SelfTestResult selfTest = quolivar::checkOwnExecutable();
    if (selfTest.outcome != quolivar::SelfTestOutcome::intact) {
        print(stderr, selfTestFailure(selfTest));
        print(stderr, "\n");
        return 1;
    }
    // Past a file-size limit a write is to fail with EFBIG, so that the save reports it,
    // instead of the signal ending the editor with the edits lost.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    const auto terminal = quolivar::TerminalConsole::start(error);
    if (!terminal) {
        print(stderr, error);
        print(stderr, "\n");
        return 1;
    }
    quolivar::Console console{
        {}, false, terminal->display(), terminal->keyboard(), terminal->speaker()};
    const std::filesystem::path file = quolivar::kDefinitionsFileName;
    const quolivar::RecordWatch keepEditsOnHangUp{
        [&file](const quolivar::DefinitionsRecord& live,
                const quolivar::DefinitionsRecord& loaded) {
            quolivar::armEmergencySave(file, live, loaded);
        },
        quolivar::disarmEmergencySave};
    return quolivar::runEditor(console, file, keepEditsOnHangUp);
}
