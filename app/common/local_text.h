// The programs' own texts for the terminal they were started from: messages and help in the
// character set of the user's locale, German letters spelt out where it lacks them.
#pragma once

#include <string>
#include <string_view>

#include "text/locale_encoding.h"

namespace quolivar {

inline std::string localText(std::string_view utf8) {
    static const GlyphEncoding encoding = localeGlyphEncoding();
    return textInEncoding(utf8, encoding);
}

}  // namespace quolivar
