// A term as the user typed it: checked as the editor hands it to the compiler, with the
// error told in words and placed in the typed text.
#pragma once

#include <cstddef>
#include <string_view>

#include "termcompiler/term_compiler.h"
#include "text/cp437.h"

namespace quolivar {

struct TypedTermCheck {
    CompileResult result;
    // Of the first error in the typed text, from 1: an unknown name's first character; one
    // past its end when the text ended too early; 0 when the term was accepted.
    std::size_t typedPosition = 0;
};

// Compiles one blank followed by typed, the text the editor hands the compiler, into code.
TypedTermCheck checkTypedTerm(Cp437View typed, CompiledCode& code);

// The first error in German words that fit the character at its position, as code page 437
// bytes, at most 30 characters: an operator where an operand should begin is a missing
// operand, an unknown name is told where it begins.
Cp437View compileErrorWords(const CompileResult& result);

}  // namespace quolivar
