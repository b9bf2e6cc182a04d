// Turns the bytes a terminal sends for keys into KeyCodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The cursor, editing and function keys, each of which has a PC KeyCode alone and with Shift,
// Ctrl or Alt.
enum class NamedKey : std::uint8_t {
    up,
    down,
    right,
    left,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12
};

// The key pressed alone.
DecodedKey plainKey(NamedKey key);

// A key that the terminal's description names, and the bytes the terminal sends for it.
struct KeyString {
    std::string bytes;
    DecodedKey key;
};

struct KeyStep {
    bool unfinished = false;        // the waiting bytes begin a sequence whose rest may follow
    std::optional<DecodedKey> key;  // none when the bytes taken make no key
};

// The bytes read from the terminal and not yet taken as keys.
class KeyDecoder {
  public:
    // The terminal's own key strings come first, then the dialect's sequences. Only those that
    // begin with Esc and fit kMaxKeySequenceLength are taken: a single byte is a key of its own
    // (a description's kcub1=^H is still Backspace, as Ctrl+H is on the PC).
    explicit KeyDecoder(KeyDialect dialect, std::vector<KeyString> described = {});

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
    std::vector<KeyString> described_;
    std::string pending_;
    std::size_t start_ = 0;          // the bytes of pending_ before it are taken
    bool droppingSequence_ = false;  // the front is the rest of a sequence dropped as too long
};

// The KeyCode of an arrow with Shift held, for terminals that report Shift separately.
KeyCode shiftedArrow(KeyCode arrow);

}  // namespace quolivar
