/*
 * Makes file names that fit a directory's limit, counted in bytes. The limit comes from the file
 * system, and a name too long for it is cut between UTF-8 characters. The save names join both:
 * only the last component of the path is cut, and the suffix stays whole.
 */
#include "system/file_names.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace quolivar {

std::size_t nameLengthLimit(const std::filesystem::path& directory) {
    const std::filesystem::path asked = directory.empty() ? "." : directory;
    const long limit = ::pathconf(asked.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 for an error and for no limit; both end as NAME_MAX.
    return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), NAME_MAX) : NAME_MAX;
}

std::string_view cutName(std::string_view name, std::size_t length) {
    if (name.size() <= length) {
        return name;
    }
    // A byte 10xxxxxx continues a character: the cut goes before the character's first byte.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
        // For "aé" (61 C3 A9) and length 2, the byte at 2 continues é, so length drops to 1 and
        // "a" remains.
        --length;
    }
    return name.substr(0, length);
}

std::string saveSuffix(int number) {
    std::string suffix(kSaveSuffix);
    if (number > 0) {
        suffix += '.';
        if (number >= 10) {
            // The tens go out as one character, so this holds up to 99.
            suffix += static_cast<char>('0' + number / 10);
        }
        suffix += static_cast<char>('0' + number % 10);
    }
    return suffix;
}

std::vector<std::string> saveNames(const std::filesystem::path& file) {
    const std::size_t limit = nameLengthLimit(file.parent_path());
    const std::string& path = file.native();
    const std::size_t nameStart = path.size() - file.filename().native().size();
    const std::string_view name = std::string_view(path).substr(nameStart);
    std::vector<std::string> names;
    names.reserve(kLastSaveNumber + 1);
    std::string base;  // FILE, cut for the length of the suffix in hand
    for (int number = 0; number <= kLastSaveNumber; ++number) {
        const std::string suffix = saveSuffix(number);
        if (number == 0 || number == 1 || number == 10) {  // the suffix grows
            // The min stops the unsigned subtraction from wrapping: a suffix longer than the limit
            // leaves room 0.
            const std::size_t room = limit - std::min(limit, suffix.size());
            base = path.substr(0, nameStart + cutName(name, room).size());
        }
        names.push_back(base + suffix);
    }
    return names;
}

}  // namespace quolivar
