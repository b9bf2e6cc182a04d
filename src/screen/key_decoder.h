// Turns the bytes a terminal sends for keys into KeyCodes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "screen/devices.h"

namespace quolivar {

// Where terminals disagree on a sequence (ESC [ 23 ~ is F11 for xterm, Shift+F1 on the
// Linux console).
enum class KeyDialect { xterm, linuxConsole };

struct DecodedKey {
    KeyCode code;
    bool arrow = false;  // an arrow key without Shift in the sequence: the console may add it
};

struct DecodeStep {
    std::size_t consumed = 0;  // 0: the bytes begin a sequence that is not complete yet
    std::optional<DecodedKey> key;
};

// Decodes the key at the front of `bytes` (not empty). When `moreMayFollow` is false, an
// incomplete sequence is settled: a lone Esc is the Esc key, anything else is dropped.
DecodeStep decodeKey(std::string_view bytes, bool moreMayFollow, KeyDialect dialect);

// The KeyCode of an arrow with Shift held, for terminals that report Shift separately.
KeyCode shiftedArrow(KeyCode arrow);

}  // namespace quolivar
