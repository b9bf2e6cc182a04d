#include "editor/start_notices.h"

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <system_error>

#include "editor/message_row.h"
#include "system/file_names.h"
#include "text/cp437.h"
#include "text/printable_text.h"

namespace quolivar {

namespace {

namespace fs = std::filesystem;

// Characters a shell takes as they are in a word.
constexpr std::string_view kPlainInShell =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._/+-,:@%=";

// A name as the user would type it into a shell: in single quotes where it needs them.
std::string forShell(std::string_view name) {
    if (!name.empty() && name.find_first_not_of(kPlainInShell) == std::string_view::npos) {
        return std::string(name);
    }
    std::string quoted = "'";
    for (char c : name) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A save replaces the file by a new one under its name (that is what makes it atomic), so the
// file's other hard links keep the old bytes.
std::optional<Message> hardLinksNotice(const fs::path& file, const LoadResult& load) {
    std::error_code error;
    const std::uintmax_t links = fs::hard_link_count(file, error);
    if (!mayReplace(load) || error || links < 2) {
        return std::nullopt;
    }
    return Message{
        "Datei hat " + std::to_string(links) + " harte Links: J ersetzt sie nur unter diesem Namen",
        std::nullopt};
}

// Its name, then how to compare it with the file: with the names as given where they fit, else
// with the placeholder of the help.
std::deque<Message> leftOverSaveNotices(const fs::path& file, const fs::path& save) {
    const std::string prefix = "Ansehen: quolivar-def diff ";
    Cp437String compare =
        prefix + printableOnScreen(forShell(file.string()) + " " + forShell(save.string()));
    if (compare.size() > kMessageWidth) {
        // FILE's name may be cut before the suffix, to fit the directory.
        const std::string saveFile = save.filename().string();
        compare = prefix + "DATEI DATEI" +
                  printableOnScreen(saveFile.substr(saveFile.rfind(kSaveSuffix)));
    }
    return {Message{"Neuer als die Datei und nicht geladen: " +
                        printableOnScreen(save.filename().string()),
                    std::nullopt},
            Message{std::move(compare), std::nullopt}};
}

}  // namespace

std::optional<fs::path> newerLeftOverSave(const fs::path& file) {
    // One stat a name: the last change of a regular file, none for anything else.
    const auto changed = [](const std::string& path) -> std::optional<timespec> {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        return info.st_mtim;
    };
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    const std::optional<timespec> fileTime = changed(file.native());
    std::optional<fs::path> newest;
    timespec newestTime{};
    for (const std::string& candidate : saveNames(file)) {
        const std::optional<timespec> time = changed(candidate);
        if (time && (!fileTime || later(*time, *fileTime)) &&
            (!newest || later(*time, newestTime))) {
            newest = candidate;
            newestTime = *time;
        }
    }
    return newest;
}

std::deque<Message> startNotices(const fs::path& file, const LoadResult& load) {
    std::deque<Message> notices;
    if (std::optional<Message> loaded = startMessage(load)) {
        notices.push_back(std::move(*loaded));
    }
    if (std::optional<Message> links = hardLinksNotice(file, load)) {
        notices.push_back(std::move(*links));
    }
    if (const std::optional<fs::path> save = newerLeftOverSave(file)) {
        for (Message& notice : leftOverSaveNotices(file, *save)) {
            notices.push_back(std::move(notice));
        }
    }
    return notices;
}

}  // namespace quolivar
