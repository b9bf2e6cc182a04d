#include "editor/start_notices.h"

#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "editor/message_row.h"
#include "system/atomic_replace.h"
#include "system/file_io.h"
#include "system/file_names.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

namespace fs = std::filesystem;

// Characters a shell takes as they are in a word.
constexpr std::string_view kPlainInShell =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/+-,:@%=";

// A name as the user would type it into a shell: in single quotes where it needs them, and
// after "./" where it begins with "-", which a command would take for an option.
std::string forShell(std::string_view name) {
    if (name.starts_with('-')) {
        return forShell("./" + std::string(name));
    }
    if (!name.empty() && name.find_first_not_of(kPlainInShell) == std::string_view::npos) {
        return std::string(name);
    }
    std::string quoted = "'";
    for (char c : name) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A save by rename puts a new file under the name (that is what makes it atomic), so the
// file's other hard links keep the old bytes; a save in place writes into all of them.
std::optional<Message> hardLinksNotice(const fs::path& file, const LoadResult& load) {
    struct stat status {};
    if (!mayReplace(load) || ::stat(file.c_str(), &status) != 0 || status.st_nlink < 2 ||
        expectedSaveRoute(status) != SaveRoute::renamed) {
        return std::nullopt;
    }
    // Formatted, not put together from pieces: the compiler would store a text appended to a
    // string in 16-byte pieces, and Debian's lintian reads "Nam" of "Namen" as a misspelling.
    std::array<char, kMessageWidth + 1> text{};
    std::snprintf(text.data(), text.size(),
                  "Datei hat %lu harte Links: J ersetzt sie nur unter diesem Namen",
                  static_cast<unsigned long>(status.st_nlink));
    return Message{cp437FromAscii([&] { return std::string(text.data()); }), std::nullopt};
}

LeftOverCopy leftOverCopy(const fs::path& file, fs::path copy) {
    const std::string fileName = forShell(file.string());
    const std::string copyName = forShell(copy.string());
    return {std::move(copy), "quolivar-def diff " + fileName + " " + copyName,
            "cp " + copyName + " " + fileName};
}

// A command on the message row: after what it does where the row has room for both, else
// alone, cut in the middle where even that does not fit.
Message commandNotice(Cp437View what, const std::string& command) {
    const Cp437Text shown = printableOnScreen(command);
    if (what.size() + shown.size() <= kMessageWidth) {
        return {what + shown, std::nullopt};
    }
    return {shortenedInTheMiddle(shown, kMessageWidth), std::nullopt};
}

// What a left-over copy is, with its path, then how to compare it with the file, and for the
// unsaved edits of a hang-up how to take them.
std::deque<Message> leftOverNotices(Cp437View what, const LeftOverCopy& copy, bool takeable) {
    std::deque<Message> notices{{what + shortenedInTheMiddle(printableOnScreen(copy.path.string()),
                                                             kMessageWidth - what.size()),
                                 std::nullopt},
                                commandNotice("Ansehen: "_cp437, copy.compare)};
    if (takeable) {
        notices.push_back(commandNotice("Übernehmen: "_cp437, copy.takeBack));
    }
    return notices;
}

// The old bytes that a save into the file itself keeps until it is done: one that stayed
// holds the file as it was before a save that was cut short.
std::optional<fs::path> leftOverOldBytes(const fs::path& file) {
    const Result<fs::path> target = followLinks(file);
    if (!target) {
        return std::nullopt;
    }
    fs::path copy = oldBytesName(*target);
    struct stat status {};
    if (::lstat(copy.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return copy;
}

}  // namespace

std::optional<LeftOverCopy> newerLeftOverSave(const fs::path& file) {
    // One stat a name: the last change of a regular file, none for anything else.
    const auto changed = [](const char* path) -> std::optional<timespec> {
        struct stat info {};
        if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        return info.st_mtim;
    };
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    const std::optional<timespec> fileTime = changed(file.c_str());
    std::optional<int> newest;
    timespec newestTime{};
    const SaveNames names(file);
    // Each name made in place: most starts find none of the hundred.
    std::array<char, PATH_MAX> candidate{};
    for (int number = 0; number <= kLastSaveNumber; ++number) {
        if (!names.nameInto(number, candidate)) {
            continue;
        }
        const std::optional<timespec> time = changed(candidate.data());
        if (time && (!fileTime || later(*time, *fileTime)) &&
            (!newest || later(*time, newestTime))) {
            newest = number;
            newestTime = *time;
        }
    }
    if (!newest) {
        return std::nullopt;
    }
    return leftOverCopy(file, names.name(*newest));
}

std::deque<Message> startNotices(const fs::path& file, bool named, const LoadResult& load,
                                 const std::optional<LeftOverCopy>& save) {
    std::deque<Message> notices;
    const Cp437Text name = named ? printableOnScreen(file.string()) : Cp437Text();
    if (std::optional<Message> loaded = startMessage(load, name)) {
        notices.push_back(std::move(*loaded));
    }
    if (std::optional<Message> links = hardLinksNotice(file, load)) {
        notices.push_back(std::move(*links));
    }
    if (save) {
        for (Message& notice :
             leftOverNotices("Neuer als die Datei und nicht geladen: "_cp437, *save, true)) {
            notices.push_back(std::move(notice));
        }
    }
    if (std::optional<fs::path> copy = leftOverOldBytes(file)) {
        for (Message& notice : leftOverNotices("Vom abgebrochenen Speichern übrig: "_cp437,
                                               leftOverCopy(file, *std::move(copy)), false)) {
            notices.push_back(std::move(notice));
        }
    }
    return notices;
}

}  // namespace quolivar
