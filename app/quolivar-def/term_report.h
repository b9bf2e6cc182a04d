// How quolivar-def tells of a rejected term or number: the editor's words, the position in the
// text as the user typed it, and for a term the term with a caret line under that position.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fields/commit_rules.h"
#include "fields/typed_entry.h"
#include "numbers/real48.h"
#include "record/definitions_record.h"
#include "text/cp437_text.h"

namespace quolivar::def {

// "WORDS (Stelle N)" and two more lines: the term, indented, and the caret. The term and the
// words are code page 437; the lines are UTF-8, each but the last ending in a newline.
std::string rejectedTermText(Cp437View typedTerm, Cp437View words, std::size_t typedPosition);

// Why a term field refuses the typed term, as set and eval say it: the limit of its length, or
// the rejectedTermText.
std::string refusedTermText(Cp437View typedTerm, Refusal refusal, const CompileResult& compiled,
                            std::size_t typedPosition);

// "\"VALUE\": WORDS (Stelle N)" for a number field's refusal of the entry made of the value as
// given (UTF-8), the words as the editor's message row says them; a value out of range has no
// position.
std::string refusedNumberText(std::string_view value, Cp437View entry, const Verdict& verdict);

// "\"VALUE\": WORDS (Stelle N)" for a value (UTF-8) that makes no entry (typedEntry).
std::string refusedEntryText(std::string_view value, const Utf8Entry& typed);

// A number from outside (UTF-8) as a real field of the form takes it: its entry and value, or
// why not, as set says it.
struct ReadNumber {
    std::optional<Real48> value;  // none when refused
    Cp437Text entry;
    std::string refusal;
};
ReadNumber readNumber(std::string_view value);

// Writes "LABEL: fN.term: KIND" and the rejectedTermText, a line each, for every term of the
// record that the compiler rejects; kind is empty or "Warnung: ". Returns how many it rejected.
int reportRejectedTerms(const DefinitionsRecord& record, std::string_view label,
                        std::string_view kind, std::FILE* out);

}  // namespace quolivar::def
