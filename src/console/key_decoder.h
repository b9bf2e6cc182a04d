// Turns the bytes a terminal sends for keys into KeyCodes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.h"

namespace quolivar {

// Where terminals disagree on a sequence (ESC [ 23 ~ is F11 for xterm, Shift+F1 on the
// Linux console).
enum class KeyDialect { xterm, linuxConsole };

// The longest key sequence that is waited for, its final byte included: twice the longest a
// terminal sends for a key (xterm's ESC [ 27 ; 16 ; 1114111 ~ takes 16 bytes). A longer one is
// junk, a paste of binary data or a program writing to the terminal, and is dropped, so that
// any input costs time in proportion to its length.
inline constexpr std::size_t kMaxKeySequenceLength = 32;

struct DecodedKey {
    KeyCode code;
    bool arrow = false;  // an arrow key without Shift in the sequence: the console may add it
};

struct KeyStep {
    bool unfinished = false;        // the waiting bytes begin a sequence whose rest may follow
    std::optional<DecodedKey> key;  // none when the bytes taken make no key
};

// The bytes read from the terminal and not yet taken as keys.
class KeyDecoder {
  public:
    explicit KeyDecoder(KeyDialect dialect) : dialect_(dialect) {}

    void append(std::string_view bytes);
    bool empty() const { return start_ == pending_.size(); }
    // Drops every waiting byte, and with them any sequence begun.
    void clear();
    // Takes the bytes of the next key from the front; takes nothing when they are unfinished.
    // With moreMayFollow false, an unfinished sequence is settled: a lone Esc is the Esc key,
    // anything else is dropped.
    KeyStep takeKey(bool moreMayFollow);

  private:
    void dropRestOfSequence();

    KeyDialect dialect_;
    std::string pending_;
    std::size_t start_ = 0;          // the bytes of pending_ before it are taken
    bool droppingSequence_ = false;  // the front is the rest of a sequence dropped as too long
};

// The KeyCode of an arrow with Shift held, for terminals that report Shift separately.
KeyCode shiftedArrow(KeyCode arrow);

}  // namespace quolivar
