// A fixture's bytes as a code page 437 text, as the record holds a term: for the tests that must
// hand the compiler or the record any bytes at all, a control or a byte above 127 among them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text/cp437_text.h"

namespace quolivar::testing {

inline Cp437View cp437Bytes(std::string_view bytes) {
    return cp437FromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace quolivar::testing
