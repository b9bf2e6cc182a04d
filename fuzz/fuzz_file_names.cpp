// Any bytes as a file name, cut to every length as the names beside a file are: the cut is the
// longest prefix that fits and ends before a character, never inside one; and a name made
// beside it (a .save, a .vorher) keeps its folder, ends in its suffix and fits the limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "system/file_names.h"

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool continuesACharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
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
        // Ends before a character's first byte (or at the start), and no later one would do.
        require(cut.empty() || !continuesACharacter(name[cut.size()]));
        for (std::size_t later = cut.size() + 1; later <= length; ++later) {
            require(continuesACharacter(name[later]));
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
