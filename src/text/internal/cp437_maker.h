// How text/'s own sources make code page 437 texts of bytes they have converted or checked.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "text/cp437_text.h"

namespace quolivar::cp437_detail {

struct Maker {
    static Cp437Text text(std::string bytes) { return Cp437Text(std::move(bytes)); }
};

}  // namespace quolivar::cp437_detail
