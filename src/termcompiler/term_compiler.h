// Checks a function term and compiles it into postfix byte code ending in END.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quolivar {

using CompiledCode = std::array<std::uint8_t, 256>;

struct CompileResult {
    std::uint8_t errorCode = 0;  // code of the last error found, 0 when none
    std::uint8_t errorPosition =
        0;                      // position of the first error in the prepared text, 0 when none
    std::uint8_t trigFlag = 0;  // SIN, COS, TAN, COT, ATN or PI read
    std::uint8_t poleFlag = 0;  // TAN read, or / DIV MOD compiled
};

// term: up to 255 characters, used as given (the editor passes a blank first).
// Writes code from index 0 up to and including END; bytes after END keep what they held.
// Pure apart from its outputs; allocates nothing.
CompileResult compileTerm(std::string_view term, CompiledCode& code);

}  // namespace quolivar
