#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/cp437.h"
#include "text/utf8.h"

namespace quolivar {

namespace {

constexpr char kEsc = '\x1b';

// Modifier bits as xterm encodes them: parameter = 1 + bits.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// PC KeyCodes of a key alone and with Shift, Ctrl or Alt; Alt wins over Ctrl, Ctrl over Shift,
// as the PC keyboard reports them.
struct KeyVariants {
    KeyCode plain, shift, ctrl, alt;
    bool arrow;
};

constexpr std::array<KeyVariants, 22> kNamedKeys{{
    {5, 20, 141, 152, true},     {24, 22, 145, 160, true},    {4, 6, 116, 157, true},
    {19, 1, 115, 155, true},     {23, 23, 119, 151, false},   {26, 26, 117, 159, false},
    {18, 18, 132, 153, false},   {3, 3, 118, 161, false},     {17, 17, 146, 162, false},
    {7, 7, 147, 163, false},     {201, 211, 221, 231, false}, {202, 212, 222, 232, false},
    {203, 213, 223, 233, false}, {204, 214, 224, 234, false}, {205, 215, 225, 235, false},
    {206, 216, 226, 236, false}, {207, 217, 227, 237, false}, {208, 218, 228, 238, false},
    {209, 219, 229, 239, false}, {210, 220, 230, 240, false}, {133, 135, 137, 139, false},
    {134, 136, 138, 140, false},
}};

// PC scan codes of the letter keys a to z, which Alt+letter delivers (Alt+O is 24).
constexpr std::array<KeyCode, 26> kLetterScanCodes{30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                   36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                   31, 20, 22, 47, 17, 45, 21, 44};
// Alt+1 to Alt+9 give 120 to 128, Alt+0 gives 129.
constexpr KeyCode kAltOneScanCode = 120;
// The PC's codes of Alt with the keys beside the digits and of Alt+Enter and Alt+Backspace:
// their scan codes, as the PC keyboard's extended keys deliver them.
constexpr KeyCode kAltMinus = 130;
constexpr KeyCode kAltEquals = 131;
constexpr KeyCode kAltEnter = 28;
constexpr KeyCode kAltBackspace = 14;
// Alt with any other key (a blank, a punctuation mark, a control, a letter beyond ASCII). The
// PC's scan codes of Alt with punctuation are the codes of characters, End and Esc (Alt+, is
// 51, the code of "3"; Alt+] 27), so each would type or end the loop: all take instead the
// first code after the PC keyboard's last extended one (Alt with the keypad's Enter, 166),
// which no key of the PC delivers. Like every extended key it only commits.
constexpr KeyCode kAltOther = 167;

// Keys by the number of ESC [ n ~ (VT220 style, as xterm, tmux and the Linux console send).
struct TildeKey {
    int number;
    NamedKey key;
    int extraModifiers;
};
using enum NamedKey;
constexpr std::array<TildeKey, 28> kTildeKeys{{
    {1, home, 0},     {2, insert, 0},   {3, del, 0},       {4, end, 0},      {5, pageUp, 0},
    {6, pageDown, 0}, {7, home, 0},     {8, end, 0},       {11, f1, 0},      {12, f2, 0},
    {13, f3, 0},      {14, f4, 0},      {15, f5, 0},       {17, f6, 0},      {18, f7, 0},
    {19, f8, 0},      {20, f9, 0},      {21, f10, 0},      {23, f11, 0},     {24, f12, 0},
    {25, f3, kShift}, {26, f4, kShift}, {28, f5, kShift},  {29, f6, kShift}, {31, f7, kShift},
    {32, f8, kShift}, {33, f9, kShift}, {34, f10, kShift},
}};

// The Linux console sends Shift+F1 and Shift+F2 as its F11 and F12.
constexpr std::array<TildeKey, 2> kLinuxConsoleTildeKeys{{
    {23, f1, kShift},
    {24, f2, kShift},
}};

// Final letters shared by CSI and SS3 sequences (xterm's cursor and PF keys).
struct FinalKey {
    char final;
    NamedKey key;
};
constexpr std::array<FinalKey, 10> kFinalKeys{{
    {'A', up},
    {'B', down},
    {'C', right},
    {'D', left},
    {'H', home},
    {'F', end},
    {'P', f1},
    {'Q', f2},
    {'R', f3},
    {'S', f4},
}};

// Numeric keypad in application mode: ESC O and these letters give these characters.
constexpr std::string_view kKeypadFinals = "pqrstuvwxyjklmnoX";
constexpr std::string_view kKeypadCharacters = "0123456789*+,-./=";
static_assert(kKeypadFinals.size() == kKeypadCharacters.size());

DecodedKey variantOf(NamedKey key, int modifiers) {
    const KeyVariants& v = kNamedKeys[static_cast<std::size_t>(key)];
    if (modifiers & kAlt) {
        return {v.alt};
    }
    if (modifiers & kCtrl) {
        return {v.ctrl};
    }
    if (modifiers & kShift) {
        return {v.shift};
    }
    return {v.plain, v.arrow};
}

std::optional<DecodedKey> finalKey(char final, int modifiers) {
    for (const FinalKey& f : kFinalKeys) {
        if (f.final == final) {
            return variantOf(f.key, modifiers);
        }
    }
    // rxvt: lower-case arrows are Shift+arrows after CSI, Ctrl+arrows after SS3.
    if (final >= 'a' && final <= 'd') {
        constexpr std::array<NamedKey, 4> kRxvtArrows{up, down, right, left};
        return variantOf(kRxvtArrows[final - 'a'], modifiers);
    }
    return std::nullopt;
}

template <std::size_t N>
const TildeKey* findTildeKey(const std::array<TildeKey, N>& table, int number) {
    for (const TildeKey& t : table) {
        if (t.number == number) {
            return &t;
        }
    }
    return nullptr;
}

std::optional<DecodedKey> tildeKey(int number, int modifiers, KeyDialect dialect) {
    const TildeKey* key = nullptr;
    if (dialect == KeyDialect::linuxConsole) {
        key = findTildeKey(kLinuxConsoleTildeKeys, number);
    }
    if (key == nullptr) {
        key = findTildeKey(kTildeKeys, number);
    }
    if (key == nullptr) {
        return std::nullopt;
    }
    return variantOf(key->key, modifiers | key->extraModifiers);
}

struct DecodeStep {
    std::size_t consumed = 0;  // 0: the bytes begin a sequence that is not complete yet
    std::optional<DecodedKey> key;
    bool tooLong = false;  // a sequence cut off at kMaxKeySequenceLength: its rest is dropped
};

// The parameters of ESC [ that a key uses, "n;m": the key's number and 1 + its modifier bits.
// Later ones are ignored, and a number stops growing where no terminal's numbers reach.
constexpr int kMaxParameter = 65535;
struct CsiParameters {
    std::array<int, 2> values{};
    std::size_t current = 0;

    void addDigit(int digit) {
        if (current < values.size()) {
            values[current] = std::min(values[current] * 10 + digit, kMaxParameter);
        }
    }
    void next() { ++current; }
    int number() const { return values[0]; }
    int modifiers() const { return values[1] >= 1 ? values[1] - 1 : 0; }
};

// The bytes of ESC [ ... as ECMA-48 sorts them; rxvt ends some keys with '$' (Shift), '^'
// (Ctrl) or '@' (Ctrl+Shift) instead of '~', so '$' counts as a final byte here.
enum class CsiByte { parameter, final, foreign };
CsiByte csiByteKind(char c) {
    if ((c >= 0x40 && c <= 0x7E) || c == '$') {
        return CsiByte::final;
    }
    if (c >= 0x20 && c <= 0x3F) {
        return CsiByte::parameter;  // digits, ';', and intermediates, which no key uses
    }
    return CsiByte::foreign;
}

DecodeStep incomplete(std::string_view bytes, bool moreMayFollow) {
    // Settled without its end: the sequence is dropped whole.
    return moreMayFollow ? DecodeStep{} : DecodeStep{bytes.size(), std::nullopt};
}

// The KeyCode of Alt with the key that sends c, where the PC has one of its own.
std::optional<KeyCode> altKeyCode(char c) {
    if (c >= 'a' && c <= 'z') {
        return kLetterScanCodes[c - 'a'];
    }
    if (c >= 'A' && c <= 'Z') {
        return kLetterScanCodes[c - 'A'];
    }
    if (c >= '1' && c <= '9') {
        return static_cast<KeyCode>(kAltOneScanCode + (c - '1'));
    }
    switch (c) {
        case '0':
            return static_cast<KeyCode>(kAltOneScanCode + 9);
        case '-':
            return kAltMinus;
        case '=':
            return kAltEquals;
        case '\t':  // the Linux console's Shift+Tab (its kcbt), and Alt+Tab elsewhere
            return kKeyShiftTab;
        case '\r':
            return kAltEnter;
        case '\x7f':
        case '\b':
            return kAltBackspace;
        default:
            return std::nullopt;
    }
}

DecodedKey altKey(char c) {
    return {altKeyCode(c).value_or(kAltOther)};
}

// ESC [ parameters final.
DecodeStep decodeCsi(std::string_view bytes, bool moreMayFollow, KeyDialect dialect) {
    std::size_t i = 2;
    if (i < bytes.size() && bytes[i] == '[') {  // Linux console F1 to F5: ESC [ [ A to E
        if (i + 1 >= bytes.size()) {
            return incomplete(bytes, moreMayFollow);
        }
        char final = bytes[i + 1];
        if (final >= 'A' && final <= 'E') {
            return {i + 2, plainKey(static_cast<NamedKey>(static_cast<int>(f1) + (final - 'A')))};
        }
        return {i + 2, std::nullopt};
    }
    CsiParameters parameters;
    const std::size_t end = std::min(bytes.size(), kMaxKeySequenceLength);
    for (; i < end; ++i) {
        char c = bytes[i];
        CsiByte kind = csiByteKind(c);
        if (kind == CsiByte::final) {
            break;
        }
        if (kind == CsiByte::foreign) {
            return {i, std::nullopt};  // not a key sequence: drop what was read of it
        }
        if (c >= '0' && c <= '9') {
            parameters.addDigit(c - '0');
        } else if (c == ';') {
            parameters.next();
        }
    }
    if (i == kMaxKeySequenceLength) {
        return {i, std::nullopt, true};
    }
    if (i == bytes.size()) {
        if (i == 2 && !moreMayFollow) {
            return {2, altKey('[')};  // Alt+[, not the start of a sequence
        }
        return incomplete(bytes, moreMayFollow);
    }
    char final = bytes[i];
    int number = parameters.number();
    int modifiers = parameters.modifiers();
    std::size_t length = i + 1;
    switch (final) {
        case '~':
            return {length, tildeKey(number, modifiers, dialect)};
        case '$':
            return {length, tildeKey(number, kShift, dialect)};
        case '^':
            return {length, tildeKey(number, kCtrl, dialect)};
        case '@':
            return {length, tildeKey(number, kCtrl | kShift, dialect)};
        case 'Z':
            return {length, DecodedKey{kKeyShiftTab}};
        default:
            return {length, finalKey(final, final >= 'a' ? kShift : modifiers)};
    }
}

// ESC O [modifier digit] final: xterm's application cursor keys, F1 to F4 and the keypad.
DecodeStep decodeSs3(std::string_view bytes, bool moreMayFollow) {
    std::size_t i = 2;
    int modifiers = 0;
    if (i < bytes.size() && bytes[i] >= '2' && bytes[i] <= '9') {
        modifiers = bytes[i] - '1';
        ++i;
    }
    if (i >= bytes.size()) {
        if (i == 2 && !moreMayFollow) {
            return {2, altKey('O')};  // Alt+Shift+O, not the start of a sequence
        }
        return incomplete(bytes, moreMayFollow);
    }
    char final = bytes[i];
    if (final == 'M') {
        return {i + 1, DecodedKey{kKeyEnter}};
    }
    if (auto pad = kKeypadFinals.find(final); pad != std::string_view::npos) {
        return {i + 1, DecodedKey{static_cast<KeyCode>(kKeypadCharacters[pad])}};
    }
    return {i + 1, finalKey(final, final >= 'a' ? kCtrl : modifiers)};
}

// The longest of the terminal's key strings at the front of bytes; none where none is there,
// or, while more may follow, where the bytes may still become a longer one.
std::optional<DecodeStep> describedKey(std::string_view bytes, bool moreMayFollow,
                                       const std::vector<KeyString>& described) {
    const KeyString* longest = nullptr;
    bool longerMayFollow = false;
    for (const KeyString& key : described) {
        if (bytes.size() >= 2 && bytes[1] != key.bytes[1]) {
            continue;  // the most common way to differ, told at once
        }
        if (bytes.starts_with(key.bytes)) {
            if (longest == nullptr || key.bytes.size() > longest->bytes.size()) {
                longest = &key;
            }
        } else if (std::string_view(key.bytes).starts_with(bytes)) {
            longerMayFollow = true;
        }
    }
    if (longerMayFollow && moreMayFollow) {
        return DecodeStep{};
    }
    if (longest != nullptr) {
        return DecodeStep{longest->bytes.size(), longest->key};
    }
    return std::nullopt;
}

DecodeStep decodeUtf8(std::string_view bytes, bool moreMayFollow);

// ESC and, at once, a byte that begins none of the terminal's keys: that key with Alt. A second
// ESC begins a key of its own, so the first is Esc.
DecodeStep decodeAlt(std::string_view bytes, bool moreMayFollow) {
    const char next = bytes[1];
    if (next == kEsc) {
        return {1, DecodedKey{kKeyEsc}};
    }
    if (static_cast<std::uint8_t>(next) >= 0x80) {  // a character beyond ASCII, all its bytes
        const DecodeStep character = decodeUtf8(bytes.substr(1), moreMayFollow);
        return character.consumed == 0 ? DecodeStep{}
                                       : DecodeStep{1 + character.consumed, DecodedKey{kAltOther}};
    }
    return {2, altKey(next)};
}

DecodeStep decodeEscape(std::string_view bytes, bool moreMayFollow, KeyDialect dialect,
                        const std::vector<KeyString>& described) {
    if (std::optional<DecodeStep> key = describedKey(bytes, moreMayFollow, described)) {
        return *key;
    }
    if (bytes.size() == 1) {
        return moreMayFollow ? DecodeStep{} : DecodeStep{1, DecodedKey{kKeyEsc}};
    }
    char next = bytes[1];
    if (next == '[') {
        return decodeCsi(bytes, moreMayFollow, dialect);
    }
    if (next == 'O') {
        return decodeSs3(bytes, moreMayFollow);
    }
    return decodeAlt(bytes, moreMayFollow);
}

std::optional<DecodedKey> typedCharacter(char32_t character) {
    if (auto byte = cp437FromTyped(character)) {
        return DecodedKey{*byte};
    }
    return std::nullopt;
}

// A UTF-8 character. A byte that begins none is taken as Latin-1, as a terminal in a
// single-byte locale sends it.
DecodeStep decodeUtf8(std::string_view bytes, bool moreMayFollow) {
    const Utf8Step step = stepUtf8(bytes);
    switch (step.status) {
        case Utf8Status::character:
            return {step.length, typedCharacter(step.character)};
        case Utf8Status::incomplete:
            if (moreMayFollow) {
                return {};
            }
            break;
        case Utf8Status::invalid:
            break;
    }
    return {1, typedCharacter(static_cast<std::uint8_t>(bytes[0]))};
}

// Decodes the key at the front of `bytes` (not empty), reading at most kMaxKeySequenceLength
// bytes of it. When `moreMayFollow` is false, an incomplete sequence is settled: a lone Esc
// is the Esc key, anything else is dropped.
DecodeStep decodeKey(std::string_view bytes, bool moreMayFollow, KeyDialect dialect,
                     const std::vector<KeyString>& described) {
    auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first == kEsc) {
        return decodeEscape(bytes, moreMayFollow, dialect, described);
    }
    if (first == 0x7F || first == kKeyBackspace) {  // terminals send either for Backspace
        return {1, DecodedKey{kKeyBackspace}};
    }
    if (first == 0) {  // Ctrl+Space: no PC key gives 0
        return {1, std::nullopt};
    }
    if (first < 0x80) {
        return {1, DecodedKey{first}};
    }
    return decodeUtf8(bytes, moreMayFollow);
}

}  // namespace

DecodedKey plainKey(NamedKey key) {
    return variantOf(key, 0);
}

KeyDecoder::KeyDecoder(KeyDialect dialect, std::vector<KeyString> described) : dialect_(dialect) {
    for (KeyString& key : described) {
        if (key.bytes.size() >= 2 && key.bytes.size() <= kMaxKeySequenceLength &&
            key.bytes.front() == kEsc) {
            described_.push_back(std::move(key));
        }
    }
}

void KeyDecoder::append(std::string_view bytes) {
    // Taken bytes go once a read, not once a key, so a long paste costs linear time.
    pending_.erase(0, start_);
    start_ = 0;
    pending_.append(bytes);
}

void KeyDecoder::clear() {
    pending_.clear();
    start_ = 0;
    droppingSequence_ = false;
}

void KeyDecoder::dropRestOfSequence() {
    while (droppingSequence_ && !empty()) {
        CsiByte kind = csiByteKind(pending_[start_]);
        if (kind != CsiByte::foreign) {
            ++start_;
        }
        droppingSequence_ = kind == CsiByte::parameter;
    }
}

KeyStep KeyDecoder::takeKey(bool moreMayFollow) {
    dropRestOfSequence();
    if (empty()) {
        return {};
    }
    DecodeStep step =
        decodeKey(std::string_view(pending_).substr(start_), moreMayFollow, dialect_, described_);
    if (step.consumed == 0) {
        return {true, std::nullopt};
    }
    start_ += step.consumed;
    droppingSequence_ = step.tooLong;
    return {false, step.key};
}

KeyCode shiftedArrow(KeyCode arrow) {
    for (const KeyVariants& v : kNamedKeys) {
        if (v.arrow && v.plain == arrow) {
            return v.shift;
        }
    }
    return arrow;
}

}  // namespace quolivar
