// What --version prints in both programs: the name and version, the copyright and the licence.
#pragma once

#include <string>
#include <string_view>

namespace quolivar {

inline std::string versionText(std::string_view program) {
    return std::string(program) +
           " " QUOLIVAR_VERSION
           "\n"
           "Copyright (c) 2026 The QUOLIVAR authors\n"
           "Lizenz: MIT (Expat) <https://opensource.org/license/mit>; freie Software ohne "
           "jede Gewährleistung.\n";
}

}  // namespace quolivar
