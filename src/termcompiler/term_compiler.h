// Checks a function term and compiles it into postfix byte code ending in END.
#pragma once

#include <array>
#include <cstdint>

#include "text/cp437_text.h"

namespace quolivar {

using CompiledCode = std::array<std::uint8_t, 256>;

// Why the compiler rejected a term. The values are the error codes of CompileResult.
enum class CompileError : std::uint8_t {
    codeDidNotFit = 0,   // the code would not fit into CompiledCode, or the text is too long
    afterOperand = 1,    // after an operand comes "(" or a character that is no operator
    noArgument = 2,      // a function name without "(" after it
    unknownName = 3,     // no X, parameter, PI or function; also an operand that starts wrong
    noClosingParen = 4,  // "(" without its ")"
    noOperand = 5,       // the text ends, or ")" follows, where an operand must start
    badNumber = 6,       // digits that make no valid number, such as "2E"
    unopenedParen = 7,   // ")" without "("
};
inline constexpr CompileError kLastCompileError = CompileError::unopenedParen;

// errorCode and errorPosition are what the plotting program's compiler reports, the code of the
// last error and the position of the first, which may stem from different errors ("SIN-Q":
// the missing "(" after SIN, then Q). What the first error was, and where an unknown name
// begins, is kept beside them for telling the user. Eight bytes, made in one store and returned
// in one register.
struct CompileResult {
    std::uint8_t errorCode = 0;  // code of the last error found, 0 when none
    std::uint8_t errorPosition =
        0;                      // position of the first error in the prepared text, 0 when none
    std::uint8_t trigFlag = 0;  // SIN, COS, TAN, COT, ATN or PI read
    std::uint8_t poleFlag = 0;  // TAN read, or / DIV MOD compiled
    std::uint8_t firstErrorCode = 0;  // code of the first error found, 0 when none
    // The character at errorPosition and the one before it (blanks skipped), as the parser read
    // them: capitalised; NUL beyond the end, and before the first.
    char errorCharacter = '\0';
    char characterBefore = '\0';
    // When the first error is an unknown name, the position of its first character: the same as
    // errorPosition for an operand that begins with no name character at all. 0 otherwise.
    std::uint8_t unknownNamePosition = 0;

    // An error code of 0 is also "the code did not fit"; only the position tells them apart.
    bool accepted() const { return errorPosition == 0; }
    // Meaningful only when the term was not accepted.
    CompileError error() const { return static_cast<CompileError>(errorCode); }
    CompileError firstError() const { return static_cast<CompileError>(firstErrorCode); }
};

// term: up to 255 characters, used as given (the editor passes a blank first).
// Writes code from index 0 up to and including END; bytes after END keep what they held.
// Pure apart from its outputs; allocates nothing.
CompileResult compileTerm(Cp437View term, CompiledCode& code);

}  // namespace quolivar
