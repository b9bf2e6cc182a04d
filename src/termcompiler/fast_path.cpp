// The fast path: the terms that users and files hold, compiled in one pass straight over the
// given text, with no prepared text and no listing of it.
//
// It reads the term only where the full compiler's prepared text provably holds the same,
// and gives up everywhere else. Names are runs of letters, all capitals or all small: such a
// run of two or more letters gets no mark (each capital A to D in it has a capital beside it)
// and is read as one name; a run of one capital A to D gets its mark and is a parameter; and
// where an operator is due, the run MOD or DIV is the one-character operator that replaces it.
// The full compiler takes the term at a run of mixed case (marks may fall inside it), any
// other word, a small a to d, blanks inside a name or a number (it reads across them), a
// number with a "$" exponent (its hexadecimal digits may be letters that get marks), a NUL
// inside the text, and at every error, which it finds and carries on after as it must.
//
// The grammar of the full compiler (term_compiler.cpp), for terms without errors, comes to
// this: each parenthesis level keeps a stack of the operators it has read and not yet
// emitted, at most one addition (+ or -) under one product (* / DIV MOD) under one POT. The
// operator read after an operand, before it goes on the stack itself, emits:
//
//   "+" or "-", and ")" or the end:  all of the stack
//   a product operator:              POT and the one below it; else the product on top
//   "^":                             POT and the one below it
//
// So "A+B^C*D" is (A+B^C)*D and "2^3^4" is (2^3)^4, as parsePower takes one "^" and the loop
// of parseExpression applies a leftover operator to all compiled so far. A "(", also a
// function's, keeps its level's stack until the ")", which then emits the function's opcode
// and NEG for a minus sign in front.
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "numbers/real48.h"
#include "termcompiler/compiler_paths.h"
#include "termcompiler/opcodes.h"
#include "termcompiler/token_lookup.h"

namespace quolivar {

namespace {

static_assert(std::endian::native == std::endian::little,
              "pending operators and constants are stored as their bytes lie");

// --- characters -------------------------------------------------------------------------

// What the reader does with a character: there is a table of steps for where an operand is
// due and one for where an operator is due. In every table here the default is 0: GCC 12
// gives the elements of a constexpr array of structs behind an assigned one zeros in place of
// a non-zero default member value.
enum class Step : std::uint8_t {
    giveUp,  // at an error, or at what the fast path leaves to the full compiler
    skipBlank,
    // where an operand is due, each also behind a minus sign: that step, at an odd value,
    // right behind the plain one
    openParenthesis,
    negatedOpenParenthesis,
    number,
    negatedNumber,
    x,  // X or x
    negatedX,
    parameter,  // a capital A to D, when no letter follows
    negatedParameter,
    name,
    negatedName,
    minusSign,
    // where an operator is due
    addition,  // + -
    multiplication,
    division,  // / \ ?
    power,
    operatorWord,  // a letter: MOD, DIV, or no operator
    closeParenthesis,
    end,  // NUL
};

static_assert(static_cast<unsigned>(Step::openParenthesis) % 2 == 0);

bool isNegated(Step step) {
    return (static_cast<unsigned>(step) & 1) != 0;
}

using Steps = std::array<Step, 256>;

constexpr void setLetters(Steps& steps, Step step) {
    for (unsigned char c = 'A'; c <= 'Z'; ++c) {
        steps[c] = step;
        steps[c | 0x20] = step;
    }
}

constexpr Steps kOperandSteps = [] {
    Steps steps{};
    steps[' '] = Step::skipBlank;
    steps['-'] = Step::minusSign;
    steps['('] = Step::openParenthesis;
    for (unsigned char c = '0'; c <= '9'; ++c) {
        steps[c] = Step::number;
    }
    setLetters(steps, Step::name);
    steps['X'] = Step::x;
    steps['x'] = Step::x;
    // A small a to d gets no mark, and is no parameter.
    for (unsigned char c = 'A'; c <= 'D'; ++c) {
        steps[c] = Step::parameter;
    }
    return steps;
}();

// Behind a minus sign. Only one is taken; a second one is an error.
constexpr Steps kNegatedOperandSteps = [] {
    Steps steps = kOperandSteps;
    for (Step& step : steps) {
        if (step >= Step::openParenthesis && step <= Step::name) {
            step = static_cast<Step>(static_cast<unsigned>(step) + 1);
        }
    }
    steps['-'] = Step::giveUp;
    return steps;
}();

constexpr Steps kOperatorSteps = [] {
    Steps steps{};
    steps[' '] = Step::skipBlank;
    steps['+'] = Step::addition;
    steps['-'] = Step::addition;
    steps['*'] = Step::multiplication;
    for (unsigned char c : std::string_view("/\\?")) {
        steps[c] = Step::division;
    }
    steps['^'] = Step::power;
    setLetters(steps, Step::operatorWord);
    steps[')'] = Step::closeParenthesis;
    steps['\0'] = Step::end;
    return steps;
}();

// The opcodes of the operator characters and the parameters.
constexpr auto kOpcodes = [] {
    std::array<std::uint8_t, 256> opcodes{};
    opcodes['+'] = opcode::kAdd;
    opcodes['-'] = opcode::kSubtract;
    for (char c : std::string_view("*/\\?")) {
        opcodes[static_cast<unsigned char>(c)] = productOpcode(c);
    }
    for (std::uint8_t letter = 0; letter < 4; ++letter) {
        opcodes['A' + letter] = static_cast<std::uint8_t>(opcode::kParameterA + letter);
    }
    return opcodes;
}();

bool isLetter(unsigned char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

bool isDigit(unsigned char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The characters that a number may go on with after its first digit: which of them it does is
// for the number readers to tell.
constexpr auto kMayGoOnInNumber = [] {
    std::array<bool, 256> goesOn{};
    for (unsigned char c : std::string_view("0123456789.Ee")) {
        goesOn[c] = true;
    }
    return goesOn;
}();

// Four bytes of text, the first lowest, as they are loaded.
constexpr std::uint32_t littleEndian(std::string_view text) {
    std::uint32_t bytes = 0;
    for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
        bytes |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return bytes;
}

std::uint32_t fourBytesAt(const unsigned char* text) {
    std::uint32_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    return bytes;
}

// --- copies ---------------------------------------------------------------------------

// Copies of the short texts and codes of a term, in moves that may overlap: the library's
// copy costs a call and its own choice of moves on every term.
template <std::size_t size>
void move(unsigned char* target, const unsigned char* source) {
    std::memcpy(target, source, size);
}

inline void copy(unsigned char* target, const unsigned char* source, std::size_t count) {
    for (; count > 64; count -= 32, target += 32, source += 32) {
        move<32>(target, source);
    }
    if (count > 32) {
        move<32>(target, source);
        move<32>(target + count - 32, source + count - 32);
    } else if (count > 16) {
        move<16>(target, source);
        move<16>(target + count - 16, source + count - 16);
    } else if (count > 8) {
        move<8>(target, source);
        move<8>(target + count - 8, source + count - 8);
    } else if (count >= 4) {
        move<4>(target, source);
        move<4>(target + count - 4, source + count - 4);
    } else if (count > 0) {
        target[0] = source[0];
        target[count / 2] = source[count / 2];
        target[count - 1] = source[count - 1];
    }
}

// --- numbers ----------------------------------------------------------------------------

// The bytes of the one-digit constants, the most common.
constexpr auto kDigitBytes = [] {
    std::array<std::uint64_t, 10> bytes{};
    for (std::uint32_t digit = 0; digit < bytes.size(); ++digit) {
        bytes[digit] = smallIntegerBytes(digit);
    }
    return bytes;
}();

// What the number readers give for a number that the fast path does not take. No Real48's
// six bytes reach the top two.
constexpr std::uint64_t kNotTaken = ~std::uint64_t{0};

// What a reader took from the text: a value, and where the text goes on. Returned, so that
// the position stays in a register.
template <typename Value>
struct Read {
    Value value;
    const unsigned char* next;
};

std::uint64_t bytesOf(const Real48& value) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, value.bytes.data(), value.bytes.size());
    return bytes;
}

// The decimal numbers of up to this many digits, and with a power of ten up to this, are
// N * 10^k or N / 10^-k of two doubles that hold them exactly.
constexpr int kMostExactDigits = 15;
constexpr int kMostExactPower = 22;
constexpr auto kExactPowersOfTen = [] {
    std::array<double, kMostExactPower + 1> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) {
        powers[k] = powers[k - 1] * 10;
    }
    return powers;
}();
static_assert(std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0,
              "a product or quotient of doubles is rounded once, to 53 bits");

// The Real48 of N * 10^k, when one product or quotient of doubles gives it. That is rounded
// once to 53 bits, and the rounding is monotonic, so it lies on the same side of each point
// halfway between two Real48s (those have 41 bits) as the exact value, or on the point. Off
// the points it rounds to the Real48 that the exact value rounds to; on one, the exact value
// may lie on either side, and kNotTaken leaves it to parseReal.
std::uint64_t exactlyRoundedBytes(std::uint64_t n, int k) {
    if (n == 0) {
        return 0;
    }
    const double value = k >= 0 ? static_cast<double>(n) * kExactPowersOfTen[k]
                                : static_cast<double>(n) / kExactPowersOfTen[-k];
    const auto bits = std::bit_cast<std::uint64_t>(value);
    constexpr int kDroppedBits = 53 - 40;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1);
    if ((bits & (2 * kHalf - 1)) == kHalf) {
        return kNotTaken;
    }
    // So no half is left to round, and adding a half rounds to nearest. The significand of all
    // ones rounds up to one more bit, and one more in the exponent. Between 10^-22 and 10^37,
    // the exponent lies far inside the Real48's range.
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    const std::uint64_t rounded =
        (((bits & kFractionMask) | (kFractionMask + 1)) + kHalf) >> kDroppedBits;
    const int carry = static_cast<int>(rounded >> 40);
    const int biased = static_cast<int>(bits >> 52) - 1023 + 129 + carry;
    const std::uint64_t fraction = (rounded >> carry) & ((std::uint64_t{1} << 39) - 1);
    return static_cast<std::uint64_t>(biased) | fraction << 8;
}

// The bytes of the number at start that has a fraction, an exponent or ten digits or more;
// kNotTaken when parseReal rejects it or it has a "$" exponent. Its characters are those
// that numberLength counts; parseReal reads those that exactlyRoundedBytes does not.
[[gnu::noinline]] Read<std::uint64_t> decimalBytes(const unsigned char* start) {
    const unsigned char* p = start;
    std::uint64_t n = 0;
    int digits = 0;
    for (; isDigit(*p); ++p, ++digits) {
        n = n * 10 + (*p - '0');  // wraps beyond 19 digits, and is then not used
    }
    int fractionDigits = 0;
    if (*p == '.') {
        for (++p; isDigit(*p); ++p, ++fractionDigits) {
            n = n * 10 + (*p - '0');
        }
    }
    int exponent = 0;
    bool exponentDigits = true;
    if ((*p | 0x20) == 'e') {
        ++p;
        const bool negative = *p == '-';
        p += *p == '+' || *p == '-' ? 1 : 0;
        if (*p == '$') {
            return {kNotTaken, p};
        }
        exponentDigits = isDigit(*p);
        for (; isDigit(*p); ++p) {
            exponent = std::min(exponent * 10 + (*p - '0'), 1000);  // far outside any range
        }
        exponent = negative ? -exponent : exponent;
    }
    const int k = exponent - fractionDigits;
    if (exponentDigits && digits + fractionDigits <= kMostExactDigits && k >= -kMostExactPower &&
        k <= kMostExactPower) {
        if (const std::uint64_t bytes = exactlyRoundedBytes(n, k); bytes != kNotTaken) {
            return {bytes, p};
        }
    }
    const ParsedReal parsed = parseReal(std::string_view(reinterpret_cast<const char*>(start),
                                                         static_cast<std::size_t>(p - start)));
    return {parsed.errorPosition == 0 ? bytesOf(parsed.value) : kNotTaken, p};
}

// The bytes of the number at start, a digit, or kNotTaken.
inline Read<std::uint64_t> numberBytes(const unsigned char* start) {
    const unsigned char* p = start + 1;
    if (!kMayGoOnInNumber[*p]) {
        return {kDigitBytes[*start - '0'], p};
    }
    std::uint32_t value = *start - '0';
    while (isDigit(*p) && static_cast<std::size_t>(p - start) < kMaxSmallIntegerDigits) {
        value = value * 10 + (*p++ - '0');
    }
    if (isDigit(*p) || *p == '.' || (*p | 0x20) == 'e') {
        return decimalBytes(start);
    }
    return {value < kDigitBytes.size() ? kDigitBytes[value] : smallIntegerBytes(value), p};
}

// --- parentheses ------------------------------------------------------------------------

// A level while a parenthesis is open, and what its ")" emits: its pending operators in the
// lowest three bytes, then the bytes its ")" emits (a function's opcode, NEG, or only NEG),
// then how many of them it emits. In one word, so that opening and closing move one; what
// lies above is no part of it.
using OpenParenthesis = std::uint64_t;

constexpr OpenParenthesis openParenthesis(std::uint32_t pending, std::uint32_t closing,
                                          std::uint32_t closingSize) {
    return pending | std::uint64_t{closing} << 24 | std::uint64_t{closingSize} << 40;
}

// What a function call's ")" emits: its opcode; and NEG, with kOneMoreClosing added.
constexpr OpenParenthesis functionClosing(std::uint8_t token) {
    return openParenthesis(0, token | opcode::kNeg << 8, 1);
}
constexpr OpenParenthesis kOneMoreClosing = openParenthesis(0, 0, 1);

// What the ")" of open emits, at out; returns where the code goes on.
std::uint8_t* closed(std::uint8_t* out, OpenParenthesis open) {
    const auto closing = static_cast<std::uint16_t>(open >> 24);
    std::memcpy(out, &closing, sizeof closing);
    return out + (open >> 40 & 0xFF);
}

std::uint32_t pendingBefore(OpenParenthesis open) {
    return static_cast<std::uint32_t>(open & 0xFFFFFF);
}

// --- names ------------------------------------------------------------------------------

constexpr std::size_t kLongestTokenName = 4;  // SQRT, SIGN

// The flags as the bits of their bytes in a CompileResult, so that the result is the flags.
static_assert(sizeof(CompileResult) == 4 && std::is_trivially_copyable_v<CompileResult>);
constexpr std::uint32_t kTrigFlag = std::uint32_t{1} << (8 * offsetof(CompileResult, trigFlag));
constexpr std::uint32_t kPoleFlag = std::uint32_t{1} << (8 * offsetof(CompileResult, poleFlag));

// The flags that reading the name of a token sets.
constexpr auto kFlagsOfNames = [] {
    std::array<std::uint32_t, kLastNamedToken + 1> flags{};
    for (std::uint8_t token = opcode::kSin; token <= opcode::kPi; ++token) {
        flags[token] = kTrigFlag;
    }
    flags[opcode::kTan] |= kPoleFlag;
    return flags;
}();

// Whether the letters of a run are all capitals or all small, from the AND and the OR of
// them.
bool ofOneCase(unsigned and_, unsigned or_) {
    return ((and_ ^ or_) & 0x20) == 0;
}

// The token of the run of letters at start where an operand is due; 0 when the fast path
// does not take it as a name.
inline Read<std::uint8_t> nameToken(const unsigned char* start) {
    const unsigned char* p = start + 1;
    std::uint32_t key = *start & ~0x20u;
    unsigned and_ = *start;
    unsigned or_ = *start;
    for (; isLetter(*p); ++p) {
        if (static_cast<std::size_t>(p - start) == kLongestTokenName) {
            return {0, p};
        }
        key = key << 8 | (*p & ~0x20u);
        and_ &= *p;
        or_ |= *p;
    }
    // Of one letter, none: X and the parameters are one-letter operands.
    const std::uint8_t token = token_lookup::findToken(key);
    // MOD and DIV here are operators where an operand is due.
    return {ofOneCase(and_, or_) && token != opcode::kDiv && token != opcode::kMod
                ? token
                : std::uint8_t{0},
            p};
}

// The opcode of the operator that the run of letters at word stands for where an operator is
// due, MOD or DIV in capitals or in small letters; 0 for any other run.
inline std::uint8_t operatorWord(const unsigned char* word) {
    if (isLetter(word[3])) {
        return 0;
    }
    switch (fourBytesAt(word) & 0xFFFFFF) {
        case littleEndian("MOD"):
        case littleEndian("mod"):
            return opcode::kMod;
        case littleEndian("DIV"):
        case littleEndian("div"):
            return opcode::kDiv;
        default:
            return 0;
    }
}

// A function call as the editor holds it: the name in capitals right before its "(". It is
// looked up by the four bytes from the name's first letter: the name and its "(", cut to four
// bytes. A name of four letters needs its "(" behind them.
struct CallSlot {
    // What the call's ")" emits, as an OpenParenthesis, and in the top byte the size of the
    // name and its "(".
    std::uint64_t closing = 0;
    std::uint32_t bytes = 0;  // 0: empty
    std::uint32_t flags = 0;  // that reading the name sets
};
constexpr int kCallSizeShift = 56;

std::size_t callSize(const CallSlot& slot) {
    return slot.closing >> kCallSizeShift;
}
constexpr int kCallSlotBits = 6;

// The key of the four bytes from a name's first letter: of a name of two letters, the fourth
// byte follows its "(" and is not the call's.
constexpr std::uint32_t callKey(std::uint32_t bytes) {
    return (bytes >> 16 & 0xFF) == '(' ? bytes & 0xFFFFFF : bytes;
}

// The tokens that are functions: their names are letters only (not A~, +), and PI, DIV and
// MOD are no functions.
constexpr bool isFunction(std::uint8_t token) {
    const std::string_view name = kTokenTexts[token];
    return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos &&
           token != opcode::kPi && token != opcode::kDiv && token != opcode::kMod;
}

constexpr std::uint32_t callBytes(std::uint8_t token) {
    const std::string_view name = kTokenTexts[token];
    return littleEndian(name) | (name.size() < 4 ? std::uint32_t{'('} << (8 * name.size()) : 0);
}

constexpr std::size_t kFunctionCount = [] {
    std::size_t count = 0;
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        count += isFunction(token) ? 1 : 0;
    }
    return count;
}();

constexpr std::uint64_t kCallMultiplier = [] {
    std::array<std::uint64_t, kFunctionCount> keys{};
    std::size_t count = 0;
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        if (isFunction(token)) {
            keys[count++] = callBytes(token);
        }
    }
    return token_lookup::collisionFreeMultiplier(keys, kCallSlotBits);
}();

constexpr auto kCallSlots = [] {
    std::array<CallSlot, std::size_t{1} << kCallSlotBits> slots{};
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        if (isFunction(token)) {
            const std::uint32_t bytes = callBytes(token);
            const std::uint64_t size = kTokenTexts[token].size() + 1;
            slots[token_lookup::slotOf(bytes, kCallMultiplier, kCallSlotBits)] = {
                functionClosing(token) | size << kCallSizeShift, bytes, kFlagsOfNames[token]};
        }
    }
    return slots;
}();

// The slot that the name at start, a letter, would have as a call.
const CallSlot& callSlot(const unsigned char* start) {
    return kCallSlots[token_lookup::slotOf(callKey(fourBytesAt(start)), kCallMultiplier,
                                           kCallSlotBits)];
}

// Whether the name at start is the call of the slot, with its "(" right behind its name in
// capitals; anything else the name reader takes.
bool isCall(const CallSlot& slot, const unsigned char* start) {
    return slot.bytes == callKey(fourBytesAt(start)) && (callSize(slot) < 5 || start[4] == '(');
}

// --- pending operators ------------------------------------------------------------------

// A level's operators not yet emitted, the latest in the lowest byte: emitting the top n
// stores the word and counts n bytes of it. No operator's opcode is 0.
using PendingOperators = std::uint32_t;

// The number of operators in pending, or in a part of it from the top.
std::uint32_t operatorCount(PendingOperators pending) {
    return static_cast<std::uint32_t>(std::bit_width(pending) + 7) / 8;
}

// The part of the stack that a product operator emits, by the operator on top (0: the stack
// is empty): POT and the one below it, else a product.
constexpr auto kEmittedBeforeProduct = [] {
    std::array<PendingOperators, opcode::kEnd> emitted{};
    for (std::uint8_t product : {opcode::kMultiply, opcode::kDivide, opcode::kDiv, opcode::kMod}) {
        emitted[product] = 0xFF;
    }
    emitted[opcode::kPot] = 0xFFFF;
    return emitted;
}();

// The first count operators from the top of pending, emitted at out; returns where the code
// goes on.
std::uint8_t* emitted(std::uint8_t* out, PendingOperators pending, std::uint32_t count) {
    std::memcpy(out, &pending, sizeof pending);
    return out + count;
}

// A product operator on the stack, with what it emits before it emitted at out.
inline PendingOperators pushedProduct(std::uint8_t*& out, PendingOperators pending,
                                      std::uint8_t product) {
    const std::uint32_t count = operatorCount(pending & kEmittedBeforeProduct[pending & 0xFF]);
    out = emitted(out, pending, count);
    // Never all 32 bits: a stack holds at most three.
    return (pending >> (8 * count)) << 8 | product;
}

// The steps behind an operand at p. Most operands are followed by an operator, and X and the
// parameters most often by "*", which is taken here at once, without a step of its own.
inline const Step* stepsBehindOperand(const unsigned char*& p, std::uint8_t*& out,
                                      PendingOperators& pending) {
    if (*p != '*') {
        return kOperatorSteps.data();
    }
    ++p;
    pending = pushedProduct(out, pending, opcode::kMultiply);
    return kOperandSteps.data();
}

// An operand's opcode at out, with NEG behind it when negated; returns where the code goes on.
std::uint8_t* withOperand(std::uint8_t* out, std::uint8_t operand, bool negated) {
    out[0] = operand;
    out[1] = opcode::kNeg;
    return out + 1 + (negated ? 1 : 0);
}

// The fast path over term; giveUp() gives what it returns when it gives up, and its type is
// what it returns.
template <typename GiveUp>
auto compileFast(std::string_view term, CompiledCode& code, GiveUp giveUp) -> decltype(giveUp()) {
    if (term.empty() || term.size() > kRoomyTermLength) {
        return giveUp();
    }
    // The term with a NUL behind it, so that reading needs no test of the end: nothing reads
    // past a NUL but the loads of four bytes, which find zeros.
    std::array<unsigned char, kRoomyTermLength + 4> text;
    copy(text.data(), reinterpret_cast<const unsigned char*>(term.data()), term.size());
    std::memset(text.data() + term.size(), 0, 4);
    const unsigned char* p = text.data();

    // The code goes to the caller only when the term is compiled, so that giving up leaves
    // the caller's bytes as they were. A constant is stored as eight bytes and pending
    // operators as four, hence the room behind.
    std::array<std::uint8_t, CompiledCode{}.size() + 8> emittedCode;
    std::uint8_t* out = emittedCode.data();

    // The levels around the current one.
    std::array<OpenParenthesis, kRoomyTermLength> open;
    std::size_t depth = 0;
    PendingOperators pending = 0;
    std::uint32_t flags = 0;
    const Step* steps = kOperandSteps.data();

    // The editor puts a blank in front of every term.
    while (*p == ' ') {
        ++p;
    }
    for (;;) {
        const unsigned char c = *p++;
        const Step step = steps[c];
        switch (step) {
            case Step::skipBlank:
                break;

            // --- where an operand is due: parentheses and functions open until X, a
            // parameter, PI or a number
            case Step::minusSign:
                steps = kNegatedOperandSteps.data();
                break;
            case Step::openParenthesis:
                open[depth++] = openParenthesis(pending, opcode::kNeg, 0);
                pending = 0;
                break;
            case Step::negatedOpenParenthesis:
                open[depth++] = openParenthesis(pending, opcode::kNeg, 1);
                pending = 0;
                steps = kOperandSteps.data();
                break;
            case Step::number:
            case Step::negatedNumber: {
                const auto [bytes, next] = numberBytes(p - 1);
                if (bytes == kNotTaken) {
                    return giveUp();
                }
                p = next;
                // The constant carries the sign itself.
                const std::uint64_t constant =
                    opcode::kConst | (isNegated(step) ? negatedBytes(bytes, true) : bytes) << 8;
                std::memcpy(out, &constant, sizeof constant);
                out += 1 + kConstantSize;
                steps = kOperatorSteps.data();
                break;
            }
            // A run of letters behind X is an operator word where an operator is due, as the
            // full compiler reads it: "XMOD2" is X?2, X MOD 2.
            case Step::x:
                *out++ = opcode::kX;
                steps = stepsBehindOperand(p, out, pending);
                break;
            case Step::negatedX:
                out = withOperand(out, opcode::kX, true);
                steps = kOperatorSteps.data();
                break;
            case Step::parameter:
                if (!isLetter(*p)) {
                    *out++ = kOpcodes[c];
                    steps = stepsBehindOperand(p, out, pending);
                    break;
                }
                [[fallthrough]];
            case Step::negatedParameter:
                if (step == Step::negatedParameter && !isLetter(*p)) {
                    out = withOperand(out, kOpcodes[c], true);
                    steps = kOperatorSteps.data();
                    break;
                }
                [[fallthrough]];
            case Step::name:
            case Step::negatedName: {
                const bool negated = isNegated(step);
                if (const CallSlot& slot = callSlot(p - 1); isCall(slot, p - 1)) {
                    flags |= slot.flags;
                    open[depth++] = (pending | slot.closing) + (negated ? kOneMoreClosing : 0);
                    pending = 0;
                    steps = kOperandSteps.data();
                    p += callSize(slot) - 1;
                    break;
                }
                // PI, the one name without an argument, is as common as any function.
                const auto [token, next] =
                    (fourBytesAt(p - 1) & 0xFFFF) == littleEndian("PI") && !isLetter(p[1])
                        ? Read<std::uint8_t>{opcode::kPi, p + 1}
                        : nameToken(p - 1);
                if (token == 0) {
                    return giveUp();
                }
                p = next;
                flags |= kFlagsOfNames[token];
                if (token == opcode::kPi) {
                    out = withOperand(out, opcode::kPi, negated);
                    steps = kOperatorSteps.data();
                    break;
                }
                while (*p == ' ') {
                    ++p;
                }
                if (*p++ != '(') {
                    return giveUp();
                }
                open[depth++] =
                    openParenthesis(pending, token | opcode::kNeg << 8, negated ? 2 : 1);
                pending = 0;
                steps = kOperandSteps.data();
                break;
            }

            // --- where an operator is due
            case Step::addition:
                out = emitted(out, pending, operatorCount(pending));
                pending = kOpcodes[c];
                steps = kOperandSteps.data();
                break;
            case Step::operatorWord: {
                const std::uint8_t word = operatorWord(p - 1);
                if (word == 0) {
                    return giveUp();
                }
                p += 2;
                flags |= kPoleFlag;
                pending = pushedProduct(out, pending, word);
                steps = kOperandSteps.data();
                break;
            }
            case Step::multiplication:
                pending = pushedProduct(out, pending, opcode::kMultiply);
                steps = kOperandSteps.data();
                break;
            case Step::division:
                flags |= kPoleFlag;
                pending = pushedProduct(out, pending, kOpcodes[c]);
                steps = kOperandSteps.data();
                break;
            case Step::power: {
                const std::uint32_t count =
                    (pending & 0xFF) == opcode::kPot ? operatorCount(pending & 0xFFFF) : 0;
                out = emitted(out, pending, count);
                pending = (pending >> (8 * count)) << 8 | opcode::kPot;
                steps = kOperandSteps.data();
                break;
            }
            case Step::closeParenthesis: {
                if (depth == 0) {
                    return giveUp();
                }
                out = emitted(out, pending, operatorCount(pending));
                const OpenParenthesis level = open[--depth];
                out = closed(out, level);
                pending = pendingBefore(level);
                break;
            }
            case Step::end: {
                if (depth != 0 || p != text.data() + term.size() + 1) {
                    return giveUp();
                }
                out = emitted(out, pending, operatorCount(pending));
                *out++ = opcode::kEnd;
                copy(code.data(), emittedCode.data(),
                     static_cast<std::size_t>(out - emittedCode.data()));
                return std::bit_cast<CompileResult>(flags);
            }

            case Step::giveUp:
                return giveUp();
            default:
                // The tables hold only the steps above; saying so spares the switch a test.
                __builtin_unreachable();
        }
    }
}

}  // namespace

std::optional<CompileResult> compileOnFastPath(std::string_view term, CompiledCode& code) {
    return compileFast(term, code, [] { return std::optional<CompileResult>(); });
}

// Here, so that the fast path is compiled into it and giving up goes straight on.
CompileResult compileTerm(std::string_view term, CompiledCode& code) {
    return compileFast(term, code, [term, &code] { return compileInFull(term, code); });
}

}  // namespace quolivar
