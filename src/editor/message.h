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

// A text from outside (a file's name, a command with it) in at most width cells: whole where it
// fits, else its start and its end with "..." between them, as the end names the file.
inline Cp437Text shortenedInTheMiddle(Cp437View text, std::size_t width) {
    constexpr Cp437View kCut = "..."_cp437;
    if (text.size() <= width || width <= kCut.size()) {
        return Cp437Text(text.substr(0, width));
    }
    const std::size_t kept = width - kCut.size();
    const std::size_t start = kept / 3;
    return text.substr(0, start) + kCut + text.substr(text.size() - (kept - start));
}

}  // namespace quolivar
