#include "terminal/emergency_save.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "system/atomic_replace.h"
#include "system/file_names.h"
#include "system/new_file.h"
#include "system/system_error_text.h"
#include "terminal/terminal_signals.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

constexpr mode_t kSaveMode = 0600;  // the edits are the user's alone, whatever FILE's mode

constexpr std::string_view kKeptIn = "quolivar: Die ungespeicherten Änderungen stehen in \"";
constexpr std::string_view kKeptInEnd = "\".\n";
constexpr std::string_view kNotKept =
    "quolivar: Die ungespeicherten Änderungen ließen sich nicht sichern: ";
constexpr std::string_view kNotKeptEnd = ".\n";

// What became of the edits: the number of the name they went to, or why they could not go.
struct Outcome {
    int number = -1;
    int error = 0;
};

// Everything the handler needs, prepared by armEmergencySave; the handler writes only name,
// the progress, tried and outcome.
struct EmergencySave {
    volatile std::sig_atomic_t armed = 0;
    const DefinitionsRecord* live = nullptr;
    const DefinitionsRecord* loaded = nullptr;
    std::optional<SaveNames> names;
    // FILE.save as a message shows it, by the stem that a number uses (SaveNames::stem).
    std::array<std::string, SaveNames::kStems> shown;
    std::array<char, PATH_MAX> name{};  // the name being tried
    std::string allTaken;               // the reason when FILE.save to FILE.save.99 all exist
    NewFileProgress progress;
    int number = -1;                       // of the file being written
    volatile std::sig_atomic_t tried = 0;  // the handler tried to keep edits: outcome tells
    Outcome outcome;
};

EmergencySave emergency;

const std::string& shownStem(int number) {
    return emergency.shown[SaveNames::stemIndex(number)];
}

// Writes the record to the first of FILE.save ... FILE.save.99 that does not exist, as a new
// file only: a link planted under one of the names is left alone.
Outcome writeToFreeName() {
    for (int number = 0; number <= kLastSaveNumber; ++number) {
        if (!emergency.names->nameInto(number, emergency.name)) {
            return {-1, ENAMETOOLONG};
        }
        emergency.number = number;
        const Result<> written = writeNewFile(emergency.name.data(), emergency.live->bytes,
                                              kSaveMode, emergency.progress);
        if (written) {
            return {number, 0};
        }
        if (written.reason() != EEXIST) {
            return {-1, written.reason()};
        }
    }
    return {-1, EEXIST};
}

// Why the edits could not be kept, as UTF-8, built in the handler without allocating.
void writeReasonFromHandler(int error) {
    if (error == EEXIST) {
        writeToTerminalFromHandler(STDERR_FILENO, emergency.allTaken);
        return;
    }
    const std::optional<Cp437View> words = knownSystemErrorText(error, Access::write);
    if (!words) {
        writeToTerminalFromHandler(STDERR_FILENO, "Systemfehler");
        return;
    }
    std::array<char, 3 * 64> utf8{};
    std::size_t length = 0;
    for (const char byte : words->substr(0, utf8.size() / 3)) {
        length += encodeUtf8(cp437Glyph(static_cast<std::uint8_t>(byte)), utf8.data() + length);
    }
    writeToTerminalFromHandler(STDERR_FILENO, {utf8.data(), length});
}

}  // namespace

void armEmergencySave(const std::filesystem::path& file, const DefinitionsRecord& live,
                      const DefinitionsRecord& loaded) {
    emergency.armed = 0;
    emergency.live = &live;
    emergency.loaded = &loaded;
    emergency.names.emplace(file);
    for (const int number : {0, 1, 10}) {
        emergency.shown[SaveNames::stemIndex(number)] =
            printableText(emergency.names->stem(number));
    }
    emergency.allTaken = "\"" + shownStem(0) + "\" bis \"" + shownStem(kLastSaveNumber) +
                         std::string(SaveNames::numberSuffix(kLastSaveNumber).view()) +
                         "\" gibt es schon";
    emergency.armed = 1;
}

void disarmEmergencySave() {
    emergency.armed = 0;
}

void keepEditsFromHandler() {
    if (emergency.armed == 0) {
        return;
    }
    emergency.armed = 0;
    if (emergency.live->bytes != emergency.loaded->bytes) {
        emergency.outcome = writeToFreeName();
        emergency.tried = 1;
    }
}

void reportKeptEditsFromHandler() {
    if (emergency.tried == 0) {
        return;
    }
    emergency.tried = 0;
    const Outcome& outcome = emergency.outcome;
    if (outcome.number >= 0) {
        writeToTerminalFromHandler(STDERR_FILENO, kKeptIn);
        writeToTerminalFromHandler(STDERR_FILENO, shownStem(outcome.number));
        writeToTerminalFromHandler(STDERR_FILENO, SaveNames::numberSuffix(outcome.number).view());
        writeToTerminalFromHandler(STDERR_FILENO, kKeptInEnd);
    } else {
        writeToTerminalFromHandler(STDERR_FILENO, kNotKept);
        writeReasonFromHandler(outcome.error);
        writeToTerminalFromHandler(STDERR_FILENO, kNotKeptEnd);
    }
}

void settleSavesFromHandler() {
    settleSaveFromHandler();
    if (const std::optional<Result<>> settled = settleNewFileFromHandler(emergency.progress)) {
        emergency.outcome =
            *settled ? Outcome{emergency.number, 0} : Outcome{-1, settled->reason()};
        emergency.tried = 1;
    }
}

}  // namespace quolivar
