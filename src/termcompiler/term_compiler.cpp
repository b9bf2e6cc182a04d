// The grammar: four routines that call each other over one current character.
//
//   parseExpression  an operand, then infix operators until the text or a ")" ends it:
//                    "+" and "-" each with an operand and the products and the power after
//                    it; "*", "/", DIV, MOD and "^" through parseProducts and parsePower
//   parseProducts    "*", "/", DIV and MOD, each with an operand and at most one power
//   parsePower       at most one "^" with its operand
//   parseFactor      one operand: an optional "-", then a number, X, a parameter, PI, a
//                    function name with its argument, or a parenthesised expression
//
// Only parseFactor advances through the text; an operator stays current until the operand
// parser after it steps past it. The grouping differs from the usual one in two ways:
//
//   A minus sign in front of an operand belongs to it alone and binds tighter than "^":
//   "-X^2" is (-X)^2, code X NEG CONST(2) POT.
//
//   An operator still current when parseProducts and parsePower return is taken by the loop
//   of parseExpression and applies to everything compiled so far at its level:
//   "A+B^C*D" is (A+B^C)*D, code A~ B~ C~ POT + D~ *; "2^3^4" is (2^3)^4; "A*B^C^D" is
//   (A*B^C)^D.
//
// Otherwise as usual: "A+B*C^D" is A+(B*(C^D)), and one level groups from the left, "A-B-C"
// is (A-B)-C.
//
// Errors are recorded and the parse goes on, so the routines' order of emission and of error
// recording decides the code and both error results.
#include "termcompiler/term_compiler.h"

#include <algorithm>

#include "numbers/real48.h"
#include "termcompiler/internal/term_characters.h"
#include "termcompiler/internal/term_normalisation.h"
#include "termcompiler/opcodes.h"

namespace quolivar {

namespace {

// Positions are 8-bit and one past the end must not wrap to 0 ("no error").
constexpr std::size_t kMaxPreparedLength = 254;
// Where a text too long for 8-bit positions is rejected: past everything, and not 0.
constexpr std::uint8_t kTooLongPosition = 255;

// Room for everything but END, which always gets the last free byte.
constexpr std::size_t kCodeRoom = CompiledCode{}.size() - 1;

constexpr std::size_t kMaxNameLength = 6;

// Digit strings up to this length without fraction or exponent are integers below 2^30,
// exact in a Real48.
constexpr std::size_t kMaxSmallIntegerDigits = 9;

// --- characters -------------------------------------------------------------------------

// The opcode of a product operator character ("?" and "\\" stand for MOD and DIV), 0 for any
// other character.
std::uint8_t productOpcode(char c) {
    switch (c) {
        case '*':
            return opcode::kMultiply;
        case '/':
            return opcode::kDivide;
        case '\\':
            return opcode::kDiv;
        case '?':
            return opcode::kMod;
        default:
            return 0;
    }
}

// --- names ------------------------------------------------------------------------------

// A name of up to six characters packed into one integer, the first character highest, so
// that looking a name up compares integers. Name characters are never 0, so names of
// different lengths never share a key; the empty name is 0.
constexpr std::uint64_t nameKey(std::string_view name) {
    std::uint64_t key = 0;
    for (char c : name) {
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key;
}

// The named tokens in a hash table of 128 slots, so that a lookup is one probe: the top seven
// bits of a name's key times the multiplier give each of the 26 names a slot of its own (the
// table does not compile otherwise; the multiplier is the first of a few odd ones tried). A
// plain table by first letter costs a default term 46 instructions more, 1,186 against the
// ceiling of 1,143 in bench/count-compiler-instructions.sh; a scan of all 26 names 129 more.
struct TokenSlot {
    std::uint64_t key = 0;  // 0: empty
    std::uint8_t token = 0;
};
constexpr int kTokenSlotBits = 7;
constexpr std::uint64_t kTokenMultiplier = 0xE323932090815445;

constexpr std::size_t tokenSlot(std::uint64_t key) {
    return static_cast<std::size_t>((key * kTokenMultiplier) >> (64 - kTokenSlotBits));
}

constexpr auto kTokenSlots = [] {
    std::array<TokenSlot, std::size_t{1} << kTokenSlotBits> slots{};
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        const std::uint64_t key = nameKey(kTokenTexts[token]);
        TokenSlot& slot = slots[tokenSlot(key)];
        if (slot.key != 0) {
            throw "two names share a slot";
        }
        slot = {key, token};
    }
    return slots;
}();

// The token table index of the name, 0 when it has none.
std::uint8_t findToken(std::uint64_t name) {
    const TokenSlot& slot = kTokenSlots[tokenSlot(name)];
    return slot.key == name ? slot.token : 0;
}

bool isParameter(std::uint8_t token) {
    return token >= opcode::kParameterA && token < opcode::kParameterA + 4;
}

// --- constants --------------------------------------------------------------------------

// What parseReal gives for a string of at most kMaxSmallIntegerDigits digits, with "-" in
// front when negated: the value is exact, so no rounding is involved.
Real48 smallInteger(std::string_view digits, bool negated) {
    std::uint32_t value = 0;
    for (char digit : digits) {
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return real48FromInteger(value, negated);
}

// --- the parser -------------------------------------------------------------------------

class Parser {
  public:
    Parser(std::size_t textLength, const NonBlankCharacters& nonBlanks, CompiledCode& code)
        : textLength_(textLength), nonBlanks_(nonBlanks), code_(code) {}

    CompileResult compile() {
        parseExpression();
        code_[codeLength_] = opcode::kEnd;
        if (codeLimit_ == 0) {
            result_.errorCode = static_cast<std::uint8_t>(CompileError::codeDidNotFit);
        }
        return result_;
    }

  private:
    // --- characters ---

    // The position of current in the text, from 1. Beyond the end every character read
    // counts one more.
    std::size_t position() const {
        return entry_ <= nonBlanks_.count ? nonBlanks_.positions[entry_]
                                          : textLength_ + entry_ - nonBlanks_.count;
    }

    // Never from beyond the end: only parseParenthesised steps on from NUL.
    void nextChar() { current_ = nonBlanks_.capitals[++entry_]; }

    // --- errors and code ---

    // Errors are rare, and the parsing routines are smaller without their recording: cold, a
    // default term takes 1,140 instructions instead of 1,180, against the ceiling of 1,143 in
    // bench/count-compiler-instructions.sh.
    [[gnu::cold, gnu::noinline]] void setError(CompileError error) {
        const auto code = static_cast<std::uint8_t>(error);
        result_.errorCode = code;
        if (result_.errorPosition == 0) {
            result_.errorPosition = static_cast<std::uint8_t>(position());
            result_.firstErrorCode = code;
            result_.errorCharacter = current_;
            // Beyond the end, the last character is the one before.
            const std::size_t entry = std::min(entry_, nonBlanks_.count + 1);
            result_.characterBefore = entry > 1 ? nonBlanks_.capitals[entry - 1] : '\0';
        }
    }

    // The name that ends before current is none of X, the parameters, PI and the functions.
    [[gnu::cold, gnu::noinline]] void setUnknownName() {
        const bool first = result_.errorPosition == 0;
        setError(CompileError::unknownName);
        if (!first) {
            return;
        }
        // The name began behind the character that the operand's parseFactor stepped over,
        // which is no name character; an empty name begins where the error is.
        std::size_t start = entry_;
        while (start > 1 && isNameCharacter(nonBlanks_.capitals[start - 1])) {
            --start;
        }
        result_.unknownNamePosition = start == entry_
                                          ? result_.errorPosition
                                          : static_cast<std::uint8_t>(nonBlanks_.positions[start]);
    }

    // Whether count more bytes fit before END; records the overflow when they do not.
    bool reserveCode(std::size_t count) {
        if (codeLength_ + count > codeLimit_) {
            codeLimit_ = 0;  // nothing more is written
            setError(CompileError::codeDidNotFit);
            return false;
        }
        return true;
    }

    void emitByte(std::uint8_t byte) {
        if (reserveCode(1)) {
            code_[codeLength_++] = byte;
        }
    }

    void emitConstant(const Real48& value) {
        if (reserveCode(1 + kConstantSize)) {
            code_[codeLength_] = opcode::kConst;
            std::copy(value.bytes.begin(), value.bytes.end(), code_.begin() + codeLength_ + 1);
            codeLength_ += 1 + kConstantSize;
        }
    }

    // --- operands ---

    // Blanks do not end a name, since they are not listed; characters beyond six are
    // dropped.
    std::uint64_t readName() {
        std::uint64_t key = 0;
        std::size_t length = 0;
        while (isNameCharacter(current_)) {
            if (length < kMaxNameLength) {
                key = key << 8 | static_cast<unsigned char>(current_);
                ++length;
            }
            nextChar();
        }
        return key;
    }

    void parseParenthesised() {
        ++parenDepth_;
        parseExpression();
        --parenDepth_;
        if (current_ != ')') {
            setError(CompileError::noClosingParen);
        }
        // At or beyond the end, the step only counts a position more.
        if (entry_ <= nonBlanks_.count) {
            nextChar();
        } else {
            ++entry_;
        }
    }

    // Whether the listed character offset entries after current follows the one before it
    // in the text, with no blank left out between them, as a number's characters do.
    bool adjoins(std::size_t offset) const {
        return entry_ + offset <= nonBlanks_.count &&
               nonBlanks_.positions[entry_ + offset] == nonBlanks_.positions[entry_] + offset;
    }

    // The number at current, a digit: its characters are the listed ones that adjoin, up to
    // where numberLength says. The listing has small letters as capitals, which parseReal
    // reads alike. A short digit string is a small integer, converted exactly without
    // parseReal.
    ParsedReal readNumber(bool negated, std::size_t& size) const {
        const std::string_view listed(&nonBlanks_.capitals[entry_], nonBlanks_.count + 1 - entry_);
        // The NUL after the last entry is no digit, no "." and no "E".
        const char* const next = listed.data();
        std::size_t digits = 1;
        while (isDigit(next[digits]) && digits <= kMaxSmallIntegerDigits && adjoins(digits)) {
            ++digits;
        }
        if (digits <= kMaxSmallIntegerDigits &&
            !((next[digits] == '.' || next[digits] == 'E') && adjoins(digits))) {
            size = digits;
            return {smallInteger(listed.substr(0, digits), negated), 0};
        }
        const std::size_t scanned = numberLength(listed);
        size = 1;
        while (size < scanned && adjoins(size)) {
            ++size;
        }
        if (!negated) {
            return parseReal(listed.substr(0, size));
        }
        // The constant carries the sign, so parseReal reads "-" and the number.
        std::array<char, kMaxPreparedLength + 1> negative;
        negative[0] = '-';
        std::copy_n(listed.begin(), size, negative.begin() + 1);
        return parseReal(std::string_view(negative.data(), size + 1));
    }

    void parseNumber(bool negated) {
        std::size_t size = 0;
        const ParsedReal value = readNumber(negated, size);
        if (value.errorPosition != 0) {
            setError(CompileError::badNumber);
        }
        emitConstant(value.value);
        // A number holds no blank, so its characters are read one after the other.
        entry_ += size - 1;
        nextChar();
        if (!mayFollowNumber(current_)) {
            setError(CompileError::afterOperand);
        }
    }

    // X, a parameter, PI, or a function with its argument.
    void parseName() {
        const std::uint64_t name = readName();
        if (name == nameKey(kTokenTexts[opcode::kX])) {
            emitByte(opcode::kX);
            return;
        }
        const std::uint8_t token = findToken(name);
        if (isParameter(token)) {
            emitByte(token);
            return;
        }
        if (token >= opcode::kSin && token <= opcode::kPi) {
            result_.trigFlag = 1;
        }
        if (token == opcode::kTan) {
            result_.poleFlag = 1;
        }
        if (token == opcode::kPi) {
            emitByte(opcode::kPi);
        } else if (token == 0) {
            setUnknownName();
        } else {
            if (current_ != '(') {
                setError(CompileError::noArgument);
            }
            // The argument's parseFactor reads the current character again.
            --entry_;
            parseFactor();
            emitByte(token);
        }
    }

    // --- the grammar ---

    // One operand, with the operator in front of it.
    void parseFactor() {
        nextChar();
        if (current_ == '\0' || current_ == ')') {
            setError(CompileError::noOperand);
            return;
        }
        // Only one minus sign; a second one starts an empty name.
        const bool negated = current_ == '-';
        if (negated) {
            nextChar();
        }
        if (current_ == '(') {
            parseParenthesised();
        } else if (isDigit(current_)) {
            // The constant carries the sign itself.
            parseNumber(negated);
            return;
        } else {
            parseName();
        }
        if (negated) {
            emitByte(opcode::kNeg);
        }
    }

    // At most one "^"; a further one is left to parseExpression.
    void parsePower() {
        if (current_ == '^') {
            parseFactor();
            emitByte(opcode::kPot);
        }
    }

    void parseProducts() {
        while (const std::uint8_t operation = productOpcode(current_)) {
            parseFactor();
            parsePower();
            emitByte(operation);
            if (operation != opcode::kMultiply) {
                result_.poleFlag = 1;
            }
        }
    }

    // An operator left over after parseProducts and parsePower applies to everything
    // compiled so far at this level: "A+B^C*D" is (A+B^C)*D.
    void parseExpression() {
        parseFactor();
        do {
            switch (current_) {
                case '-':
                case '+': {
                    const std::uint8_t operation =
                        current_ == '-' ? opcode::kSubtract : opcode::kAdd;
                    parseFactor();
                    parseProducts();
                    parsePower();
                    emitByte(operation);
                    break;
                }
                case '*':
                case '/':
                case '\\':
                case '?':
                case '^':
                    parseProducts();
                    parsePower();
                    break;
                case ')':
                    if (parenDepth_ == 0) {
                        setError(CompileError::unopenedParen);
                    }
                    return;
                case '\0':
                    break;
                default:  // "(" included
                    setError(CompileError::afterOperand);
            }
        } while (current_ != '\0' && result_.errorPosition == 0);
    }

    const std::size_t textLength_;         // of the prepared term
    const NonBlankCharacters& nonBlanks_;  // of that term: the characters read, blanks skipped
    CompiledCode& code_;                   // written from index 0
    std::size_t entry_ = 0;                // of current in nonBlanks; above count beyond the end
    char current_ = '\0';                  // capitalised; NUL beyond the end of the text
    int parenDepth_ = 0;                   // parentheses opened and not yet closed
    std::size_t codeLength_ = 0;           // bytes emitted, the index of the next one
    // Bytes that may be emitted before END; 0 once something did not fit.
    std::size_t codeLimit_ = kCodeRoom;
    CompileResult result_;
};

CompileResult rejectTooLong(CompiledCode& code) {
    code[0] = opcode::kEnd;
    return CompileResult{.errorCode = static_cast<std::uint8_t>(CompileError::codeDidNotFit),
                         .errorPosition = kTooLongPosition};
}

}  // namespace

CompileResult compileTerm(Cp437View term, CompiledCode& code) {
    if (term.size() > kMaxTermLength) {
        return rejectTooLong(code);
    }
    NonBlankCharacters nonBlanks;
    const std::size_t textLength = listPreparedTerm(term.bytes(), nonBlanks);
    if (textLength > kMaxPreparedLength) {
        return rejectTooLong(code);
    }
    return Parser(textLength, nonBlanks, code).compile();
}

}  // namespace quolivar
