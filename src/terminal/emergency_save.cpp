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

#include "system/atomic_replace.h"
#include "system/file_io.h"
#include "system/file_names.h"
#include "system/system_error_text.h"
#include "terminal/terminal_signals.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

constexpr std::size_t kLongestNumberSuffix = 3;  // ".99"
constexpr mode_t kSaveMode = 0600;  // the edits are the user's alone, whatever FILE's mode

constexpr std::string_view kKeptIn = "quolivar: Die ungespeicherten Änderungen stehen in \"";
constexpr std::string_view kKeptInEnd = "\".\n";
constexpr std::string_view kNotKept =
    "quolivar: Die ungespeicherten Änderungen ließen sich nicht sichern: ";
constexpr std::string_view kNotKeptEnd = ".\n";

struct Outcome {
    int number = -1;  // the name used, as for suffixOf; -1 when none
    int error = 0;
};

// How far the handler got with the file it writes, for a fatal signal that cuts in.
enum Stage : std::sig_atomic_t { kNoFile, kWriting, kWritten };

// FILE.save with its name cut where FILE.save and the number behind it would pass the
// directory's limit on a name; by the length of the number's suffix (0, 2 or 3 bytes).
struct SaveNames {
    std::string path;                                           // FILE
    std::array<std::size_t, kLongestNumberSuffix + 1> kept{};   // bytes of path before ".save"
    std::array<std::string, kLongestNumberSuffix + 1> shown{};  // FILE.save as a message shows it
};

// Everything the handler needs, prepared by armEmergencySave; the handler writes only name,
// the stage, tried and outcome.
struct EmergencySave {
    volatile std::sig_atomic_t armed = 0;
    const DefinitionsRecord* live = nullptr;
    const DefinitionsRecord* loaded = nullptr;
    SaveNames names;
    std::array<char, PATH_MAX> name{};  // the name being tried
    std::string allTaken;               // the reason when FILE.save to FILE.save.99 all exist
    volatile std::sig_atomic_t stage = kNoFile;
    int fd = -1;                           // of the file being written
    int number = -1;                       // ... and its number
    volatile std::sig_atomic_t tried = 0;  // the handler tried to keep edits: outcome tells
    Outcome outcome;
};

EmergencySave emergency;

// ".N" behind FILE.save for the numbers 1 to 99, nothing for 0.
struct NumberSuffix {
    std::array<char, kLongestNumberSuffix> chars{};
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

// The cut of saveNames, for each length of the number's suffix: of FILE.save, .save.1, .save.10.
SaveNames saveNamesOf(const std::filesystem::path& file) {
    SaveNames names{file.native(), {}, {}};
    const std::vector<std::string> all = saveNames(file);
    for (int number : {0, 1, 10}) {
        const std::size_t suffix = suffixOf(number).length;
        names.kept[suffix] =
            all[static_cast<std::size_t>(number)].size() - saveSuffix(number).size();
        names.shown[suffix] =
            printableText(names.path.substr(0, names.kept[suffix]) + std::string(kSaveSuffix));
    }
    return names;
}

// Puts FILE.save and the number's suffix, cut as need be, into the handler's name; false when
// the whole does not fit a path.
bool prepareName(const NumberSuffix& suffix) {
    const std::string_view kept =
        std::string_view(emergency.names.path).substr(0, emergency.names.kept[suffix.length]);
    if (kept.size() + kSaveSuffix.size() + suffix.length >= emergency.name.size()) {
        return false;
    }
    char* end = std::copy(kept.begin(), kept.end(), emergency.name.data());
    end = std::copy(kSaveSuffix.begin(), kSaveSuffix.end(), end);
    end = std::copy_n(suffix.chars.data(), suffix.length, end);
    *end = '\0';
    return true;
}

// Writes the record to the first of FILE.save ... FILE.save.99 that does not exist. O_EXCL
// also refuses a link planted under the name, so nothing but a new file is written.
Outcome writeToFreeName() {
    for (int number = 0; number <= kLastSaveNumber; ++number) {
        if (!prepareName(suffixOf(number))) {
            return {-1, ENAMETOOLONG};
        }
        const int fd = open(emergency.name.data(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kSaveMode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {-1, errno};
        }
        emergency.fd = fd;
        emergency.number = number;
        emergency.stage = kWriting;
        const auto& bytes = emergency.live->bytes;
        bool kept = fchmod(fd, kSaveMode) == 0 && writeFully(fd, bytes.data(), bytes.size());
        if (kept) {
            emergency.stage = kWritten;
            kept = fsync(fd) == 0;
        }
        int error = errno;
        if (close(fd) != 0 && kept) {
            kept = false;
            error = errno;
        }
        emergency.stage = kNoFile;
        if (kept) {
            return {number, 0};
        }
        unlink(emergency.name.data());  // part of a record keeps nothing
        return {-1, error};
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
    emergency.names = saveNamesOf(file);
    const SaveNames& names = emergency.names;
    emergency.allTaken = "\"" + names.shown[0] + "\" bis \"" + names.shown[kLongestNumberSuffix] +
                         std::string(suffixOf(kLastSaveNumber).text()) + "\" gibt es schon";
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
        const NumberSuffix suffix = suffixOf(outcome.number);
        writeToTerminalFromHandler(STDERR_FILENO, kKeptIn);
        writeToTerminalFromHandler(STDERR_FILENO, emergency.names.shown[suffix.length]);
        writeToTerminalFromHandler(STDERR_FILENO, suffix.text());
        writeToTerminalFromHandler(STDERR_FILENO, kKeptInEnd);
    } else {
        writeToTerminalFromHandler(STDERR_FILENO, kNotKept);
        writeReasonFromHandler(outcome.error);
        writeToTerminalFromHandler(STDERR_FILENO, kNotKeptEnd);
    }
}

void settleSavesFromHandler() {
    removeTemporaryFileFromHandler();
    switch (emergency.stage) {
        case kNoFile:
            return;
        case kWriting:
            unlink(emergency.name.data());
            emergency.outcome = {-1, EINTR};
            break;
        case kWritten:
            emergency.outcome =
                fsync(emergency.fd) == 0 ? Outcome{emergency.number, 0} : Outcome{-1, errno};
            if (emergency.outcome.number < 0) {
                unlink(emergency.name.data());
            }
            break;
    }
    emergency.stage = kNoFile;
    emergency.tried = 1;
}

}  // namespace quolivar
