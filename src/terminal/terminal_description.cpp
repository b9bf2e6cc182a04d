/*
 * Loads a terminal's terminfo entry into a TerminalDescription and turns its parameterised strings
 * into bytes ready to write. The terminfo lookups go through the library's global cur_term, so
 * describeTerminal gathers everything between setupterm and del_curterm, and its result holds
 * copies. Formats with parameters stay raw there and are expanded later by madeString or
 * madeVideoString. A NumberPattern replaces tiparm for formats that are fixed text around one or
 * two decimal numbers: knownNumberPattern finds it by comparing text, numberPattern by probing.
 * When a type is not described, closestDescription looks for a related name that is.
 */
#include "terminal/terminal_description.h"

#include <algorithm>
#include <iterator>

#include "console/colour_mapping.h"

// Last: its macros name every capability (bell, lines, columns...).
#include <term.h>

namespace quolivar {

namespace {

constexpr int kSetupSucceeded = 0;  // setupterm's OK
constexpr int kNoDatabase = -1;     // its status when no terminfo database could be read

// A string capability; empty where the description has none or cancels it.
std::string stringCapability(const char* name) {
    const char* value = tigetstr(name);
    // terminfo(3) marks a cancelled capability with the address -1.
    if (value == nullptr ||
        value == reinterpret_cast<const char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        return {};
    }
    // The conversion to std::string copies the bytes, which belong to the entry that del_curterm
    // frees.
    return value;
}

std::string plainCapability(const char* name) {
    // Delays are instructions for tputs; bytes written directly to the terminal would show "$<5>"
    // as text.
    return withoutPadding(stringCapability(name));
}

// The key strings of the description (of cur_term) that name keys of the PC. F11 and beyond
// are left to the dialects: the Linux console's kf11 and kf12 are what its Shift+F1 and
// Shift+F2 send.
std::vector<KeyString> keyCapabilities() {
    using enum NamedKey;
    struct KeyCapability {
        const char* name;
        DecodedKey key;
    };
    const KeyCapability keys[] = {
        {"kcuu1", plainKey(up)},    {"kcud1", plainKey(down)},   {"kcub1", plainKey(left)},
        {"kcuf1", plainKey(right)}, {"khome", plainKey(home)},   {"kend", plainKey(end)},
        {"kpp", plainKey(pageUp)},  {"knp", plainKey(pageDown)}, {"kich1", plainKey(insert)},
        {"kdch1", plainKey(del)},   {"kf1", plainKey(f1)},       {"kf2", plainKey(f2)},
        {"kf3", plainKey(f3)},      {"kf4", plainKey(f4)},       {"kf5", plainKey(f5)},
        {"kf6", plainKey(f6)},      {"kf7", plainKey(f7)},       {"kf8", plainKey(f8)},
        {"kf9", plainKey(f9)},      {"kf10", plainKey(f10)},     {"kcbt", {kKeyShiftTab}},
        {"kent", {kKeyEnter}},
    };
    std::vector<KeyString> strings;
    for (const KeyCapability& key : keys) {
        // A key the description lacks adds no entry, so each KeyString has at least one byte.
        if (std::string bytes = stringCapability(key.name); !bytes.empty()) {
            strings.push_back({std::move(bytes), key.key});
        }
    }
    return strings;
}

int numberCapability(const char* name) {
    const int value = tigetnum(name);
    // tigetnum answers -1 for an absent number and -2 for a name that is not numeric; both become
    // 0 here.
    return value > 0 ? value : 0;
}

// The length of the delay at the front of text: "$<", a number with perhaps a decimal point,
// "*" (a delay a line) and "/" (a mandatory one) in any order, ">"; 0 when none is there.
std::size_t delayLength(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789";
    if (!text.starts_with("$<")) {
        return 0;
    }
    // Clamps "not found" to the end of the text, so the comparisons with text.size() below also
    // hold when the text stops in the middle of a delay.
    const auto skip = [&text](std::string_view these, std::size_t from) {
        return std::min(text.find_first_not_of(these, from), text.size());
    };
    std::size_t at = skip(kDigits, 2);
    bool digits = at > 2;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = skip(kDigits, at + 1);
        // Digits on either side of the point will do: "$<.5>" has none before it but one after,
        // and gives length 5, while "$<.>" is no delay.
        digits = digits || fraction > at + 1;
        at = fraction;
    }
    at = skip("*/", at);
    // Without a number or the closing ">", this is ordinary text, and 0 makes withoutPadding keep
    // it.
    if (!digits || at >= text.size() || text[at] != '>') {
        return 0;
    }
    return at + 1;
}

// Unsigned 32-bit values need no more than ten digits either (4294967295), so the cast in
// appendNumber cannot outgrow its array.
constexpr std::size_t kLongestNumber = 10;  // the digits of an int

// Must count exactly the digits appendNumber writes, because NumberPattern::length promises the
// size of what appendTo adds. Starting at 1 gives the value 0 its one digit.
std::size_t digitCount(int value) {
    std::size_t count = 1;
    for (auto rest = static_cast<unsigned>(value); rest >= 10; rest /= 10) {
        ++count;
    }
    return count;
}

void appendNumber(std::string& bytes, int value) {
    std::array<char, kLongestNumber> digits{};
    std::size_t first = digits.size();
    auto rest = static_cast<unsigned>(value);
    // Fills the array from its end, lowest digit first: 407 puts 7, 0 and 4 at indexes 9, 8 and 7,
    // and the append starts at 7. The test comes after the body so that 0 still writes "0".
    do {
        digits[--first] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    bytes.append(digits.data() + first, digits.size() - first);
}

}  // namespace

std::string withoutPadding(std::string_view capability) {
    if (capability.find("$<") == std::string_view::npos) {
        return std::string(capability);  // most capabilities of most terminals
    }
    std::string plain;
    plain.reserve(capability.size());
    for (std::size_t at = 0; at < capability.size();) {
        // "a$<5>b" becomes "ab". Where "$<" opens no valid delay, only the "$" is copied and the
        // scan goes on from the "<".
        if (const std::size_t delay = delayLength(capability.substr(at)); delay > 0) {
            at += delay;
        } else {
            plain += capability[at++];
        }
    }
    return plain;
}

// Guards the tiparm calls, which pass plain ints: %s and %l work on a string, so tiparm would take
// a number for a pointer to text.
bool takesOnlyNumbers(std::string_view format) {
    // After %: "%" itself, or flags, width and precision (":-+# " and digits), then what is done.
    constexpr std::string_view kFormatting = ":-+# .0123456789";
    for (std::size_t at = 0; at < format.size(); ++at) {
        // Steps onto the character after "%". For "%%" the loop then moves past the second sign
        // too, so the "s" in "%%s" counts as text and not as a conversion.
        if (format[at] != '%' || ++at >= format.size() || format[at] == '%') {
            continue;
        }
        if (format[at] == 'l') {
            return false;
        }
        // Passes over width and precision to reach the conversion itself: "%10s" takes a string
        // just as "%s" does.
        while (at < format.size() && kFormatting.find(format[at]) != std::string_view::npos) {
            ++at;
        }
        if (at < format.size() && format[at] == 's') {
            return false;
        }
    }
    return true;
}

// An empty result covers a missing format, a refused one, a failed tiparm and a format that yields
// nothing for these values; callers cannot tell them apart.
std::string madeString(const std::string& format, int first, int second) {
    if (format.empty() || !takesOnlyNumbers(format)) {
        return {};
    }
    // All nine: tiparm reads as many as the format names, and a description may name more.
    const char* made = tiparm(format.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
    // Copied at once, because tiparm returns the library's own buffer, which a later call reuses.
    return made != nullptr ? withoutPadding(made) : std::string();
}

std::string NumberPattern::make(int first, int second) const {
    std::string made;
    appendTo(made, first, second);
    return made;
}

// A cursor address with both offsets 1, "\x1b[" before, ";" between and "H" after turns (4, 9)
// into "\x1b[5;10H". With secondFirst the two numbers swap places but each keeps its own offset.
void NumberPattern::appendTo(std::string& bytes, int first, int second) const {
    bytes += before;
    if (oneParameter) {
        appendNumber(bytes, first + firstOffset);
    } else {
        appendNumber(bytes, secondFirst ? second + secondOffset : first + firstOffset);
        bytes += between;
        appendNumber(bytes, secondFirst ? first + firstOffset : second + secondOffset);
    }
    bytes += after;
}

std::size_t NumberPattern::length(int first, int second) const {
    const std::size_t numbers =
        digitCount(first + firstOffset) + (oneParameter ? 0 : digitCount(second + secondOffset));
    // For that address at (4, 9) this is 2 + 1 + 1 fixed bytes and 1 + 2 digits, 7 in all.
    // Patterns with one parameter have nothing in between, so its size can be added in either
    // case.
    return before.size() + between.size() + after.size() + numbers;
}

// Expands the format with two recognisable numbers, cuts the result apart around them and keeps
// the pieces as the pattern. A format that uses %i yields "\x1b[4712;8153H" for a cursor address:
// the first number is found at 2 and the second at 7, both with offset 1, leaving "\x1b[", ";" and
// "H".
std::optional<NumberPattern> numberPattern(const std::string& format) {
    // Numbers no fixed text of a terminal holds, with room for an offset of 0 or 1.
    constexpr int kFirstProbe = 4711;
    constexpr int kSecondProbe = 8152;
    const std::string probe = madeString(format, kFirstProbe, kSecondProbe);
    const auto findNumber = [&probe](int value, int& offset) {
        // On success offset stays at the value that matched. When neither matches it ends at 2,
        // which does no harm: the caller gives up without a first number, and a pattern with one
        // parameter does not read secondOffset.
        for (offset = 0; offset <= 1; ++offset) {
            const std::size_t at = probe.find(std::to_string(value + offset));
            if (at != std::string::npos) {
                return at;
            }
        }
        return std::string::npos;
    };
    NumberPattern pattern;
    const std::size_t first = findNumber(kFirstProbe, pattern.firstOffset);
    const std::size_t second = findNumber(kSecondProbe, pattern.secondOffset);
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t firstLength = digitCount(kFirstProbe + pattern.firstOffset);
    if (second == std::string::npos) {
        pattern.oneParameter = true;
        pattern.before = probe.substr(0, first);
        pattern.after = probe.substr(first + firstLength);
    } else {
        pattern.secondFirst = second < first;
        const std::size_t secondLength = digitCount(kSecondProbe + pattern.secondOffset);
        const std::size_t front = std::min(first, second);
        const std::size_t back = std::max(first, second);
        const std::size_t frontLength = pattern.secondFirst ? secondLength : firstLength;
        const std::size_t backLength = pattern.secondFirst ? firstLength : secondLength;
        // The length of the middle piece below is an unsigned subtraction, which would wrap if the
        // numbers overlapped.
        if (front + frontLength > back) {
            return std::nullopt;
        }
        pattern.before = probe.substr(0, front);
        pattern.between = probe.substr(front + frontLength, back - front - frontLength);
        pattern.after = probe.substr(back + backLength);
    }
    // Checked where a format might treat small numbers, or some, otherwise.
    for (const auto& [one, two] : {std::pair{0, 0}, {0, 9}, {9, 0}, {24, 79}, {99, 999}}) {
        // Rejects formats that branch on the value. A 256-colour setaf gives "\x1b[38;5;4711m" for
        // the probe, so the pattern would write "\x1b[38;5;0m" for 0 where tiparm gives
        // "\x1b[30m"; ParameterString then makes each string separately.
        if (pattern.make(one, two) != madeString(format, one, two)) {
            return std::nullopt;
        }
    }
    return pattern;
}

// Gives the pattern without calling tiparm when the format is one of the common ones. The caller
// passes in least the smallest value it will use, since some patterns hold only from a certain
// number on.
std::optional<NumberPattern> knownNumberPattern(std::string_view format, int least) {
    struct Known {
        std::string_view format;
        int least;  // where the pattern begins to hold
        std::string_view before;
        std::string_view between;
        std::string_view after;
        int offset;  // of both parameters (%i)
        bool oneParameter;
    };
    static constexpr Known kKnown[] = {
        {"\x1b[%i%p1%d;%p2%dH", 0, "\x1b[", ";", "H", 1, false},  // cup
        {"\x1b[%i%p1%dG", 0, "\x1b[", "", "G", 1, true},          // hpa
        {"\x1b[%i%p1%dd", 0, "\x1b[", "", "d", 1, true},          // vpa
        {"\x1b[%p1%dA", 0, "\x1b[", "", "A", 0, true},            // cuu
        {"\x1b[%p1%dB", 0, "\x1b[", "", "B", 0, true},            // cud
        {"\x1b[%p1%dC", 0, "\x1b[", "", "C", 0, true},            // cuf
        {"\x1b[%p1%dD", 0, "\x1b[", "", "D", 0, true},            // cub
        {"\x1b[%p1%dX", 0, "\x1b[", "", "X", 0, true},            // ech
        {"\x1b[3%p1%dm", 0, "\x1b[3", "", "m", 0, true},          // setaf of eight colours
        {"\x1b[4%p1%dm", 0, "\x1b[4", "", "m", 0, true},          // setab
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 16, "\x1b[38;5;", "",
         "m", 0, true},  // setaf of 256 colours, from the 17th on
        {"\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m", 16, "\x1b[48;5;", "",
         "m", 0, true},  // setab
    };
    // The whole format must match. One with a delay at its end is not found here, though
    // numberPattern can still recognise it, as madeString removes the delay.
    const auto* const known = std::ranges::find(kKnown, format, &Known::format);
    // With least 0 the 256-colour formats are refused, because colour 3 is written "\x1b[33m";
    // with least 16 they pass, and 200 becomes "\x1b[38;5;200m".
    if (known == std::end(kKnown) || least < known->least) {
        return std::nullopt;
    }
    NumberPattern pattern;
    pattern.before = known->before;
    pattern.between = known->between;
    pattern.after = known->after;
    pattern.firstOffset = known->offset;
    pattern.secondOffset = known->oneParameter ? 0 : known->offset;
    pattern.oneParameter = known->oneParameter;
    return pattern;
}

std::string madeVideoString(const std::string& setVideo, std::uint8_t video) {
    if (setVideo.empty() || !takesOnlyNumbers(setVideo)) {
        return {};
    }
    // sgr takes a flag for each attribute, so a mask bit is reduced to 0 or 1. Bold with reverse
    // passes 1 as the third and sixth parameters and 0 for the rest.
    const auto on = [video](std::uint8_t bit) { return (video & bit) != 0 ? 1 : 0; };
    // standout, underline, reverse, blink, dim, bold, invisible, protected, alternate charset
    const char* made = tiparm(setVideo.c_str(), 0, on(kVideoUnderline), on(kVideoReverse),
                              on(kVideoBlink), 0, on(kVideoBold), 0, 0, 0);
    return made != nullptr ? withoutPadding(made) : std::string();
}

KeyDialect keyDialect(std::string_view term) {
    // The prefix test also takes in variants such as "linux-16color"; any other name is treated as
    // xterm.
    return term.starts_with("linux") ? KeyDialect::linuxConsole : KeyDialect::xterm;
}

bool isDescribed(const char* term, int fd) {
    // setupterm needs somewhere to put its status: given a null pointer, it prints a message and
    // exits the program when the type is unknown.
    int result = 0;
    if (setupterm(term, fd, &result) != kSetupSucceeded) {
        return false;
    }
    // Frees the entry just loaded, so that trying one name after another does not pile them up.
    del_curterm(cur_term);
    return true;
}

// Tries the xterm entries first for known emulators, then ever shorter forms of the name itself.
// The lookup is passed in, so the search does not touch terminfo directly.
std::optional<std::string> closestDescription(
    std::string_view term, const std::function<bool(const std::string&)>& described) {
    // Terminals whose own descriptions are often missing (over SSH, in a container), and their
    // variants ("foot-direct"): each emulates xterm.
    static constexpr std::array<std::string_view, 9> kXtermEmulators{
        "xterm-kitty", "kitty",         "alacritty", "foot", "wezterm",
        "ghostty",     "xterm-ghostty", "contour",   "rio"};
    // No terminal's name comes near it; a longer one is not looked into.
    constexpr std::size_t kLongestName = 64;
    if (term.size() > kLongestName) {
        return std::nullopt;
    }
    const bool emulatesXterm = std::ranges::any_of(kXtermEmulators, [term](std::string_view name) {
        // The "-" keeps "footer" from counting as a variant of "foot". Reading term[name.size()]
        // stays in range, because a term that starts with name without equalling it is longer.
        return term == name || (term.starts_with(name) && term[name.size()] == '-');
    });
    if (emulatesXterm) {
        for (const char* xterm : {"xterm-256color", "xterm"}) {
            if (described(xterm)) {
                return xterm;
            }
        }
    }
    // Cuts from the right: "screen.xterm-256color" tries "screen.xterm", then "screen". Stopping
    // at cut 0 avoids an empty name and keeps cut - 1 from wrapping.
    for (std::size_t cut = term.find_last_of("-.+"); cut != std::string_view::npos && cut > 0;
         cut = term.find_last_of("-.+", cut - 1)) {
        std::string shorter(term.substr(0, cut));
        if (described(shorter)) {
            return shorter;
        }
    }
    return std::nullopt;
}

std::optional<TerminalDescription> describeTerminal(const char* term, int fd,
                                                    DescriptionStatus& status) {
    using D = TerminalDescription;
    struct Text {
        const char* name;
        std::string D::*field;
        bool withParameters;  // kept as it is, for tiparm; else ready to write
    };
    // Each row ties a terminfo name to the field it fills, so another string needs only a field
    // and a row here.
    static constexpr Text kTexts[] = {
        {"clear", &D::clearScreen, false},
        {"el", &D::eraseToLineEnd, false},
        {"smcup", &D::enterFullScreen, false},
        {"rmcup", &D::leaveFullScreen, false},
        {"civis", &D::hideCursor, false},
        {"cnorm", &D::showCursor, false},
        {"cvvis", &D::showCursorStrongly, false},
        {"bel", &D::ringBell, false},
        {"cr", &D::carriageReturn, false},
        {"cud1", &D::cursorDown, false},
        {"cub1", &D::cursorLeft, false},
        {"cuf1", &D::cursorRight, false},
        {"sgr0", &D::resetVideo, false},
        {"rmam", &D::autoMarginsOff, false},
        {"smam", &D::autoMarginsOn, false},
        {"cup", &D::moveCursor, true},
        {"hpa", &D::moveToColumn, true},
        {"cuf", &D::moveRight, true},
        {"cub", &D::moveLeft, true},
        {"cuu", &D::moveUp, true},
        {"cud", &D::moveDown, true},
        {"vpa", &D::moveToRow, true},
        {"ech", &D::eraseCharacters, true},
        {"setaf", &D::setForeground, true},
        {"setab", &D::setBackground, true},
        {"sgr", &D::setVideo, true},
    };
    struct Flag {
        const char* name;
        bool D::*field;
    };
    static constexpr Flag kFlags[] = {
        {"am", &D::autoMargins},    {"xenl", &D::deferredWrap}, {"bce", &D::erasesInColour},
        {"msgr", &D::movesInVideo}, {"RGB", &D::directColour},
    };
    // By the bits of kVideo...: bold, underline, blink, reverse.
    static constexpr std::array<const char*, 4> kVideoOn{"bold", "smul", "blink", "rev"};

    int result = 0;
    if (setupterm(term, fd, &result) != kSetupSucceeded) {
        // Only the missing database is told apart; any other failure counts as an unknown type. No
        // entry was loaded, so there is nothing to free on this path.
        status =
            result == kNoDatabase ? DescriptionStatus::noDatabase : DescriptionStatus::unknownType;
        return std::nullopt;
    }
    TerminalDescription d;
    for (const Text& text : kTexts) {
        // Formats keep their delays for now; madeString and madeVideoString strip them after the
        // parameters are filled in.
        d.*text.field =
            text.withParameters ? stringCapability(text.name) : plainCapability(text.name);
    }
    for (const Flag& flag : kFlags) {
        // tigetflag answers -1 for a name that is not a boolean, which a plain conversion to bool
        // would take for true.
        d.*flag.field = tigetflag(flag.name) > 0;
    }
    for (std::size_t bit = 0; bit < kVideoOn.size(); ++bit) {
        d.videoOn[bit] = plainCapability(kVideoOn[bit]);
    }
    d.colours = numberCapability("colors");
    d.keys = keyCapabilities();
    // Has to follow the last lookup, keyCapabilities included, since they all read cur_term.
    del_curterm(cur_term);
    status = DescriptionStatus::found;
    return d;
}

}  // namespace quolivar
