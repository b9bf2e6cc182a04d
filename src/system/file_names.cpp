/*
 * Builds names for files beside a given one, shortening the file's own name where the suffix would
 * not fit. SaveNames does the allocating work in its constructor: it asks for the limit and stores
 * one stem for each suffix length. nameInto then only copies a stem and a number into the caller's
 * buffer, while name gives the same text as a string. oldBytesName asks for the limit and
 * allocates on each call.
 */
#include "system/file_names.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <climits>

#include "text/utf8.h"

namespace quolivar {

std::size_t nameLengthLimit(const std::filesystem::path& directory) {
    // A bare file name has an empty parent path, which stands for the working directory.
    const std::filesystem::path asked = directory.empty() ? "." : directory;
    const long limit = ::pathconf(asked.c_str(), _PC_NAME_MAX);
    return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), NAME_MAX) : NAME_MAX;
}

std::string_view cutName(std::string_view name, std::size_t length) {
    return name.size() <= length ? name : utf8Front(name, std::string_view::npos, length);
}

std::string nameBeside(const std::filesystem::path& file, std::string_view suffix,
                       std::size_t limit) {
    const std::string& path = file.native();
    const std::size_t nameStart = path.size() - file.filename().native().size();
    const std::string_view name = std::string_view(path).substr(nameStart);
    // Only the last component is cut, never the folder: with a limit of 255, ".vorher" takes 7
    // bytes and leaves 248 for the name. The inner min makes the room 0 where the suffix alone
    // passes the limit; the unsigned subtraction would wrap otherwise.
    const std::size_t room = limit - std::min(limit, suffix.size());
    return path.substr(0, nameStart + cutName(name, room).size()) + std::string(suffix);
}

SaveNames::SaveNames(const std::filesystem::path& file) {
    const std::size_t limit = nameLengthLimit(file.parent_path());
    // One number for each suffix length: 0, 1 and 10 have suffixes of 0, 2 and 3 bytes. With a
    // limit of 255 the file's name keeps at most 250, 248 and 247 bytes before ".save".
    for (const int number : {0, 1, 10}) {
        const std::size_t suffix = numberSuffix(number).length;
        // The whole suffix counts for the cut, the number's part is added on demand.
        std::string stem =
            nameBeside(file, std::string(kSaveSuffix) + std::string(suffix, '0'), limit);
        // The zeros only held the place of the number; without them the stem ends in ".save".
        stem.resize(stem.size() - suffix);
        stems_[stemIndex(number)] = std::move(stem);
    }
}

std::size_t SaveNames::stemIndex(int number) {
    assert(number >= 0 && number <= kLastSaveNumber);
    return number == 0 ? 0 : number < 10 ? 1 : 2;
}

std::string_view SaveNames::stem(int number) const {
    return stems_[stemIndex(number)];
}

// 5 gives ".5" and 42 gives ".42". The array holds three characters, so a number above 99 must not
// come here.
SaveNames::NumberSuffix SaveNames::numberSuffix(int number) {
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

bool SaveNames::nameInto(int number, std::span<char> buffer) const {
    const std::string_view stemText = stem(number);
    const NumberSuffix suffix = numberSuffix(number);
    // Equal lengths fail as well, because the NUL needs a byte: a stem of 10 and a suffix of 2
    // need a buffer of 13.
    if (stemText.size() + suffix.length >= buffer.size()) {
        return false;
    }
    char* end = std::copy(stemText.begin(), stemText.end(), buffer.data());
    end = std::copy_n(suffix.chars.data(), suffix.length, end);
    *end = '\0';
    return true;
}

std::string SaveNames::name(int number) const {
    return std::string(stem(number)) + std::string(numberSuffix(number).view());
}

std::string oldBytesName(const std::filesystem::path& file) {
    return nameBeside(file, kOldBytesSuffix, nameLengthLimit(file.parent_path()));
}

}  // namespace quolivar
