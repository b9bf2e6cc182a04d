// How quolivar-def tells of a rejected term or number: the editor's words, the position in the
// text as the user typed it, and for a term the term with a caret line under that position.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "fields/commit_rules.h"
#include "record/definitions_record.h"

namespace quolivar::def {

// "WORDS (Stelle N)" and two more lines: the term, indented, and the caret. The term and the
// words are code page 437; the lines are UTF-8, each but the last ending in a newline.
std::string rejectedTermText(std::string_view typedTerm, std::string_view words,
                             std::size_t typedPosition);

// Why a term field refuses the typed term (code page 437), as set and eval say it: the limit of
// its length, or the rejectedTermText.
std::string refusedTermText(std::string_view typedTerm, Refusal refusal,
                            const CompileResult& compiled, std::size_t typedPosition);

// "\"VALUE\": WORDS (Stelle N)" for a number field's refusal of the value as given (UTF-8),
// the words as the editor's message row says them; a value out of range has no position.
std::string refusedNumberText(std::string_view value, const Verdict& verdict);

// Writes "LABEL: fN.term: KIND" and the rejectedTermText, a line each, for every term of the
// record that the compiler rejects; kind is empty or "Warnung: ". Returns how many it rejected.
int reportRejectedTerms(const DefinitionsRecord& record, std::string_view label,
                        std::string_view kind, std::FILE* out);

}  // namespace quolivar::def
