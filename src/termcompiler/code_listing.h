// Reading compiled code back: where it ends, and a listing for people.
#pragma once

#include <cstddef>
#include <string>

#include "termcompiler/term_compiler.h"

namespace quolivar {

// Bytes from index 0 up to and including END, walking opcode by opcode (CONST with its six
// bytes); 0 when the walk leaves the buffer without meeting END.
std::size_t codeLength(const CompiledCode& code);

// The code as blank-separated opcode texts up to END, a constant as CONST(value):
// "X CONST(2) POT END". Empty when codeLength is 0.
std::string listCode(const CompiledCode& code);

}  // namespace quolivar
