// Any bytes as a file name, cut to every length as the names beside a file are: the cut is the
// longest prefix that fits and ends between two characters, never inside one; and a name made
// beside it (a .save, a .vorher) keeps its folder, ends in its suffix and fits the limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "system/file_names.h"
#include "text/utf8.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A cut between two characters leaves each whole, so that the two parts hold as many as the
// name; a cut inside one leaves a part of it on each side, and each part counts.
bool betweenCharacters(std::string_view name, std::size_t at) {
    return quolivar::utf8CharacterCount(name.substr(0, at)) +
               quolivar::utf8CharacterCount(name.substr(at)) ==
           quolivar::utf8CharacterCount(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    for (std::size_t length = 0; length <= size + 1; ++length) {
        const std::string_view cut = quolivar::cutName(name, length);
        require(name.starts_with(cut) && cut.size() <= length);
        if (size <= length) {
            require(cut.size() == size);
            continue;
        }
        // Ends between two characters, and no later such place would do.
        require(betweenCharacters(name, cut.size()));
        for (std::size_t later = cut.size() + 1; later <= length; ++later) {
            require(!betweenCharacters(name, later));
        }
    }
    for (const std::string_view suffix : {quolivar::kSaveSuffix, quolivar::kOldBytesSuffix}) {
        const std::filesystem::path file = std::filesystem::path("folder") / std::string(name);
        const std::string beside = quolivar::nameBeside(file, suffix, 255);
        const std::string folder =
            file.native().substr(0, file.native().size() - file.filename().native().size());
        require(beside.starts_with(folder) && beside.ends_with(suffix));
        require(beside.size() - folder.size() <= std::max<std::size_t>(255, suffix.size()));
    }
    return 0;
}
