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

#include "definitions/real48.h"
#include "termcompiler/opcodes.h"
#include "termcompiler/term_normalisation.h"

namespace quolivar {

namespace {

// Positions are 8-bit and one past the end must not wrap to 0 ("no error").
constexpr std::size_t kMaxPreparedLength = 254;
constexpr std::uint8_t kTooLongPosition = 255;

// Room for everything but END, which always gets the last free byte.
constexpr std::size_t kCodeRoom = CompiledCode{}.size() - 1;

constexpr std::size_t kMaxNameLength = 6;

struct Parser {
    std::size_t textLength;               // of the prepared term
    const NonBlankCharacters& nonBlanks;  // of that term: the characters read, blanks skipped
    CompiledCode& code;                   // written from index 0
    std::size_t entry = 0;                // of current in nonBlanks; above count beyond the end
    char current = '\0';                  // capitalised; NUL beyond the end of the text
    int parenDepth = 0;                   // parentheses opened and not yet closed
    std::size_t codeLength = 0;           // bytes emitted, the index of the next one
    // Bytes that may be emitted before END; 0 once something did not fit, so that nothing
    // more is written and each emission tests one sum.
    std::size_t codeLimit = kCodeRoom;
    CompileResult result;
};

// --- characters -------------------------------------------------------------------------

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || c == '~';
}

bool mayFollowNumber(char c) {
    constexpr std::string_view kFollowers = ")*+-/?\\^";
    return c == '\0' || kFollowers.find(c) != std::string_view::npos;
}

// The opcode of a product operator, 0 for any other character.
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

// The position of current in the text, from 1. Beyond the end every character read counts
// one more.
std::size_t position(const Parser& parser) {
    return parser.entry <= parser.nonBlanks.count
               ? parser.nonBlanks.positions[parser.entry]
               : parser.textLength + parser.entry - parser.nonBlanks.count;
}

char characterAt(const NonBlankCharacters& nonBlanks, std::size_t entry) {
    return entry <= nonBlanks.count ? nonBlanks.capitals[entry] : '\0';
}

void nextChar(Parser& parser) {
    parser.current = characterAt(parser.nonBlanks, ++parser.entry);
}

// --- errors and code --------------------------------------------------------------------

void setError(Parser& parser, CompileError error) {
    parser.result.errorCode = static_cast<std::uint8_t>(error);
    if (parser.result.errorPosition == 0) {
        parser.result.errorPosition = static_cast<std::uint8_t>(position(parser));
    }
}

// Whether count more bytes fit before END; records the overflow when they do not.
bool reserveCode(Parser& parser, std::size_t count) {
    if (parser.codeLength + count <= parser.codeLimit) {
        return true;
    }
    parser.codeLimit = 0;
    setError(parser, CompileError::codeDidNotFit);
    return false;
}

void emitByte(Parser& parser, std::uint8_t byte) {
    if (reserveCode(parser, 1)) {
        parser.code[parser.codeLength++] = byte;
    }
}

void emitConstant(Parser& parser, const Real48& value) {
    if (reserveCode(parser, 1 + kConstantSize)) {
        parser.code[parser.codeLength++] = opcode::kConst;
        std::copy(value.bytes.begin(), value.bytes.end(),
                  parser.code.begin() + static_cast<std::ptrdiff_t>(parser.codeLength));
        parser.codeLength += kConstantSize;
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

// The named tokens in an open-addressed hash table, so that a lookup takes a probe or two.
struct TokenSlot {
    std::uint64_t key = 0;  // 0: empty
    std::uint8_t token = 0;
};
constexpr std::size_t kTokenSlotCount = 64;

constexpr std::size_t tokenSlot(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 58);
}

constexpr auto kTokenSlots = [] {
    std::array<TokenSlot, kTokenSlotCount> slots{};
    for (std::uint8_t token = kFirstNamedToken; token <= kLastNamedToken; ++token) {
        const std::uint64_t key = nameKey(kTokenTexts[token]);
        std::size_t slot = tokenSlot(key);
        while (slots[slot].key != 0) {
            slot = (slot + 1) % kTokenSlotCount;
        }
        slots[slot] = {key, token};
    }
    return slots;
}();

// Blanks do not end a name, since they are never read; characters beyond six are dropped.
// The name is read straight from the listing, in locals; a name character is never NUL, so
// the NUL after the last entry ends the name there, where nextChar would have read NUL too.
std::uint64_t readName(Parser& parser) {
    if (!isNameCharacter(parser.current)) {
        return 0;
    }
    const std::array<char, kPreparedCapacity + 2>& capitals = parser.nonBlanks.capitals;
    std::size_t entry = parser.entry;
    std::uint64_t key = 0;
    std::size_t length = 0;
    char c = parser.current;
    do {
        if (length < kMaxNameLength) {
            key = key << 8 | static_cast<unsigned char>(c);
            ++length;
        }
        c = capitals[++entry];
    } while (isNameCharacter(c));
    parser.entry = entry;
    parser.current = c;
    return key;
}

// The token table index of the name, 0 when it has none.
std::uint8_t findToken(std::uint64_t name) {
    for (std::size_t slot = tokenSlot(name); kTokenSlots[slot].key != 0;
         slot = (slot + 1) % kTokenSlotCount) {
        if (kTokenSlots[slot].key == name) {
            return kTokenSlots[slot].token;
        }
    }
    return 0;
}

bool isParameter(std::uint8_t token) {
    return token >= opcode::kParameterA && token < opcode::kParameterA + 4;
}

// --- the grammar ------------------------------------------------------------------------

void parseExpression(Parser& parser);
void parseFactor(Parser& parser);

void parseParenthesised(Parser& parser) {
    ++parser.parenDepth;
    parseExpression(parser);
    --parser.parenDepth;
    if (parser.current != ')') {
        setError(parser, CompileError::noClosingParen);
    }
    nextChar(parser);
}

// The number at current. It holds no blank, so it is the listed characters from current on
// whose positions follow one another: the scan of the listing is cut where a blank was left
// out. The listing has small letters as capitals, which parseReal reads alike.
std::string_view numberAtCurrent(const Parser& parser) {
    const NonBlankCharacters& nonBlanks = parser.nonBlanks;
    const std::string_view listed(&nonBlanks.capitals[parser.entry],
                                  nonBlanks.count + 1 - parser.entry);
    const std::size_t scanned = numberLength(listed);
    const std::size_t start = nonBlanks.positions[parser.entry];
    std::size_t length = 1;
    while (length < scanned && nonBlanks.positions[parser.entry + length] == start + length) {
        ++length;
    }
    return listed.substr(0, length);
}

void parseNumber(Parser& parser, bool negated) {
    const std::string_view number = numberAtCurrent(parser);

    // The constant carries the sign, so parseReal reads "-" and the number.
    std::array<char, kMaxPreparedLength + 1> negative;
    if (negated) {
        negative[0] = '-';
        std::copy(number.begin(), number.end(), negative.begin() + 1);
    }
    const ParsedReal value =
        parseReal(negated ? std::string_view(negative.data(), number.size() + 1) : number);
    if (value.errorPosition != 0) {
        setError(parser, CompileError::badNumber);
    }
    emitConstant(parser, value.value);
    // A number holds no blank, so its characters are read one after the other.
    parser.entry += number.size() - 1;
    nextChar(parser);
    if (!mayFollowNumber(parser.current)) {
        setError(parser, CompileError::afterOperand);
    }
}

// X, a parameter, PI, or a function with its argument.
void parseName(Parser& parser) {
    const std::uint64_t name = readName(parser);
    if (name == nameKey(kTokenTexts[opcode::kX])) {
        emitByte(parser, opcode::kX);
        return;
    }
    const std::uint8_t token = findToken(name);
    if (isParameter(token)) {
        emitByte(parser, token);
        return;
    }
    if (token >= opcode::kSin && token <= opcode::kPi) {
        parser.result.trigFlag = 1;
    }
    if (token == opcode::kTan) {
        parser.result.poleFlag = 1;
    }
    if (token == opcode::kPi) {
        emitByte(parser, opcode::kPi);
    } else if (token == 0) {
        setError(parser, CompileError::unknownName);
    } else {
        if (parser.current != '(') {
            setError(parser, CompileError::noArgument);
        }
        // The argument's parseFactor reads the current character again.
        --parser.entry;
        parseFactor(parser);
        emitByte(parser, token);
    }
}

// One operand, with the operator in front of it.
void parseFactor(Parser& parser) {
    nextChar(parser);
    if (parser.current == '\0' || parser.current == ')') {
        setError(parser, CompileError::noOperand);
        return;
    }
    // Only one minus sign; a second one starts an empty name.
    const bool negated = parser.current == '-';
    if (negated) {
        nextChar(parser);
    }
    if (parser.current == '(') {
        parseParenthesised(parser);
    } else if (isDigit(parser.current)) {
        // The constant carries the sign itself.
        parseNumber(parser, negated);
        return;
    } else {
        parseName(parser);
    }
    if (negated) {
        emitByte(parser, opcode::kNeg);
    }
}

// At most one "^"; a further one is left to parseExpression.
void parsePower(Parser& parser) {
    if (parser.current == '^') {
        parseFactor(parser);
        emitByte(parser, opcode::kPot);
    }
}

void parseProducts(Parser& parser) {
    while (const std::uint8_t operation = productOpcode(parser.current)) {
        parseFactor(parser);
        parsePower(parser);
        emitByte(parser, operation);
        if (operation != opcode::kMultiply) {
            parser.result.poleFlag = 1;
        }
    }
}

// An operator left over after parseProducts and parsePower applies to everything compiled
// so far at this level: "A+B^C*D" is (A+B^C)*D.
void parseExpression(Parser& parser) {
    parseFactor(parser);
    do {
        switch (parser.current) {
            case '-':
            case '+': {
                const std::uint8_t operation =
                    parser.current == '-' ? opcode::kSubtract : opcode::kAdd;
                parseFactor(parser);
                parseProducts(parser);
                parsePower(parser);
                emitByte(parser, operation);
                break;
            }
            case '*':
            case '/':
            case '\\':
            case '?':
            case '^':
                parseProducts(parser);
                parsePower(parser);
                break;
            case ')':
                if (parser.parenDepth == 0) {
                    setError(parser, CompileError::unopenedParen);
                }
                return;
            case '\0':
                break;
            default:  // "(" included
                setError(parser, CompileError::afterOperand);
        }
    } while (parser.current != '\0' && parser.result.errorPosition == 0);
}

CompileResult rejectTooLong(CompiledCode& code) {
    code[0] = opcode::kEnd;
    return CompileResult{.errorCode = static_cast<std::uint8_t>(CompileError::codeDidNotFit),
                         .errorPosition = kTooLongPosition};
}

}  // namespace

CompileResult compileTerm(std::string_view term, CompiledCode& code) {
    if (term.size() > kMaxTermLength) {
        return rejectTooLong(code);
    }
    NonBlankCharacters nonBlanks;
    const std::size_t textLength = listPreparedTerm(term, nonBlanks);
    if (textLength > kMaxPreparedLength) {
        return rejectTooLong(code);
    }
    Parser parser{.textLength = textLength, .nonBlanks = nonBlanks, .code = code, .result = {}};
    parseExpression(parser);
    code[parser.codeLength] = opcode::kEnd;
    if (parser.codeLimit == 0) {
        parser.result.errorCode = static_cast<std::uint8_t>(CompileError::codeDidNotFit);
    }
    return parser.result;
}

}  // namespace quolivar
