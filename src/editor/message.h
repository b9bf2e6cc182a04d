// One message of the row under the form.
#pragma once

#include <cstddef>
#include <optional>

#include "text/cp437.h"

namespace quolivar {

// Row 24, columns 14 to 78: the form never writes there; the save question covers its middle.
inline constexpr std::size_t kMessageWidth = 65;

// What went wrong (an entry refused, a file that could not be used), or what the user should
// know; each has its own look.
enum class MessageKind { notice, refusal };

struct Message {
    Cp437Text text;  // at most kMessageWidth characters
    // The cell set apart, from 0: the character at an error, or the blank just behind the
    // text when it ended too early.
    std::optional<std::size_t> marked;
    MessageKind kind = MessageKind::notice;
};

}  // namespace quolivar
