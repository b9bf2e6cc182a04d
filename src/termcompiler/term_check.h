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
    // Of the first error in the typed text, from 1; one past its end when the text ended too
    // early; 0 when the term was accepted.
    std::size_t typedPosition = 0;
};

// Compiles one blank followed by typed, the text the editor hands the compiler, into code.
TypedTermCheck checkTypedTerm(std::string_view typed, CompiledCode& code);

// The error in German words, as code page 437 bytes, at most 30 characters.
Cp437View compileErrorWords(CompileError error);

}  // namespace quolivar
