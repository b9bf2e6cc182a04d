#include "terminal/emergency_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "system/system_error_text.h"
#include "terminal/terminal_signals.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

constexpr std::string_view kSaveSuffix = ".save";
constexpr int kLastSaveNumber = 99;
constexpr mode_t kSaveMode = 0600;  // the edits are the user's alone, whatever FILE's mode

constexpr std::string_view kKeptIn = "quolivar: Die ungespeicherten Änderungen stehen in \"";
constexpr std::string_view kKeptInEnd = "\".\n";
constexpr std::string_view kNotKept =
    "quolivar: Die ungespeicherten Änderungen ließen sich nicht sichern: ";
constexpr std::string_view kNotKeptEnd = ".\n";

// The German words of every errno value (Linux has 1 to 133) are prepared when arming, since a
// handler cannot build them.
constexpr int kLastErrno = 133;

struct Outcome {
    int number = -1;  // the name used, as for suffixOf; -1 when none
    int error = 0;
};

// Everything the handler needs, prepared by armEmergencySave; the handler writes only tried
// and outcome.
struct EmergencySave {
    volatile std::sig_atomic_t armed = 0;
    const DefinitionsRecord* live = nullptr;
    const DefinitionsRecord* loaded = nullptr;
    std::array<char, PATH_MAX> name{};     // FILE.save, with room behind it for ".99" and NUL
    std::size_t baseLength = 0;            // of FILE.save in name; 0 when it does not fit
    std::string shownBase;                 // FILE.save as the message shows it
    std::vector<std::string> reasons;      // UTF-8, by errno value
    std::string allTaken;                  // the reason when FILE.save to FILE.save.99 all exist
    volatile std::sig_atomic_t tried = 0;  // the handler tried to keep edits: outcome tells
    Outcome outcome;
};

EmergencySave emergency;

// ".N" behind FILE.save for the numbers 1 to 99, nothing for 0.
struct NumberSuffix {
    std::array<char, 3> chars{};
    std::size_t length = 0;
    std::string_view text() const { return {chars.data(), length}; }
};

NumberSuffix suffixOf(int number) {
    NumberSuffix suffix;
    if (number > 0) {
        suffix.chars[suffix.length++] = '.';
        if (number >= 10) {
            suffix.chars[suffix.length++] = static_cast<char>('0' + number / 10);
        }
        suffix.chars[suffix.length++] = static_cast<char>('0' + number % 10);
    }
    return suffix;
}

// Writes the record to the first of FILE.save ... FILE.save.99 that does not exist. O_EXCL
// also refuses a link planted under the name, so nothing but a new file is written.
Outcome writeToFreeName() {
    if (emergency.baseLength == 0) {
        return {-1, ENAMETOOLONG};
    }
    for (int number = 0; number <= kLastSaveNumber; ++number) {
        const NumberSuffix suffix = suffixOf(number);
        char* end = std::copy_n(suffix.chars.data(), suffix.length,
                                emergency.name.data() + emergency.baseLength);
        *end = '\0';
        const int fd = open(emergency.name.data(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kSaveMode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {-1, errno};
        }
        const auto& bytes = emergency.live->bytes;
        bool kept =
            fchmod(fd, kSaveMode) == 0 &&
            writeAllFromHandler(fd, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}) &&
            fsync(fd) == 0;
        int error = errno;
        if (close(fd) != 0 && kept) {
            kept = false;
            error = errno;
        }
        if (kept) {
            return {number, 0};
        }
        unlink(emergency.name.data());  // part of a record keeps nothing
        return {-1, error};
    }
    return {-1, EEXIST};
}

std::string_view reasonFor(int error) {
    if (error == EEXIST) {
        return emergency.allTaken;
    }
    if (error > 0 && static_cast<std::size_t>(error) < emergency.reasons.size()) {
        return emergency.reasons[static_cast<std::size_t>(error)];
    }
    return "Systemfehler";
}

}  // namespace

void armEmergencySave(const std::filesystem::path& file, const DefinitionsRecord& live,
                      const DefinitionsRecord& loaded) {
    emergency.armed = 0;
    emergency.live = &live;
    emergency.loaded = &loaded;
    const std::string base = file.native() + std::string(kSaveSuffix);
    const std::size_t room = emergency.name.size() - suffixOf(kLastSaveNumber).length - 1;
    emergency.baseLength = base.size() <= room ? base.size() : 0;
    std::copy_n(base.data(), emergency.baseLength, emergency.name.data());
    emergency.shownBase = printableText(base);
    emergency.reasons.assign(1, "");
    for (int error = 1; error <= kLastErrno; ++error) {
        emergency.reasons.push_back(utf8FromCp437(systemErrorText(error, Access::write)));
    }
    emergency.allTaken = "\"" + emergency.shownBase + "\" bis \"" + emergency.shownBase +
                         std::string(suffixOf(kLastSaveNumber).text()) + "\" gibt es schon";
    emergency.armed = 1;
}

void disarmEmergencySave() {
    emergency.armed = 0;
}

void keepEditsFromHandler() {
    if (!emergency.armed) {
        return;
    }
    emergency.armed = 0;
    if (emergency.live->bytes != emergency.loaded->bytes) {
        emergency.outcome = writeToFreeName();
        emergency.tried = 1;
    }
}

void reportKeptEditsFromHandler() {
    if (!emergency.tried) {
        return;
    }
    emergency.tried = 0;
    const Outcome& outcome = emergency.outcome;
    if (outcome.number >= 0) {
        writeToTerminalFromHandler(STDERR_FILENO, kKeptIn);
        writeToTerminalFromHandler(STDERR_FILENO, emergency.shownBase);
        writeToTerminalFromHandler(STDERR_FILENO, suffixOf(outcome.number).text());
        writeToTerminalFromHandler(STDERR_FILENO, kKeptInEnd);
    } else {
        writeToTerminalFromHandler(STDERR_FILENO, kNotKept);
        writeToTerminalFromHandler(STDERR_FILENO, reasonFor(outcome.error));
        writeToTerminalFromHandler(STDERR_FILENO, kNotKeptEnd);
    }
}

}  // namespace quolivar
