#include "system/file_names.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace quolivar {

std::size_t nameLengthLimit(const std::filesystem::path& directory) {
    const std::filesystem::path asked = directory.empty() ? "." : directory;
    const long limit = ::pathconf(asked.c_str(), _PC_NAME_MAX);
    return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), NAME_MAX) : NAME_MAX;
}

std::string_view cutName(std::string_view name, std::size_t length) {
    if (name.size() <= length) {
        return name;
    }
    // A byte 10xxxxxx continues a character: the cut goes before the character's first byte.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
        --length;
    }
    return name.substr(0, length);
}

std::string saveSuffix(int number) {
    return std::string(kSaveSuffix) + (number > 0 ? "." + std::to_string(number) : "");
}

std::filesystem::path saveName(const std::filesystem::path& file, int number) {
    const std::string suffix = saveSuffix(number);
    const std::size_t limit = nameLengthLimit(file.parent_path());
    const std::string& path = file.native();
    const std::string name = file.filename().native();
    const std::size_t kept = cutName(name, limit - std::min(limit, suffix.size())).size();
    return path.substr(0, path.size() - name.size() + kept) + suffix;
}

}  // namespace quolivar
