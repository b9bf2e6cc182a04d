/*
 * Words the refusal of a typed term or number in German UTF-8, pointing at the place of the error
 * where there is one. Terms and entries are held in CP437, one byte a character, so positions are
 * counted there and the text is converted only when the message is put together. readNumber and
 * reportRejectedTerms run the checks themselves, while the other functions word a result that
 * their caller already has.
 */
#include "term_report.h"

#include "termcompiler/term_check.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace quolivar::def {

namespace {

constexpr std::string_view kIndent = "  ";

}  // namespace

// typedPosition counts from 1; 0 would wrap in the subtraction below and ask for an impossibly
// long string. For position 4 the caret follows two blanks of indent and three more, under the
// fourth character.
std::string rejectedTermText(Cp437View typedTerm, Cp437View words, std::size_t typedPosition) {
    // Every glyph takes one cell, so the caret stands under the character it names.
    return utf8FromCp437(words) + " (Stelle " + std::to_string(typedPosition) + ")\n" +
           std::string(kIndent) + utf8FromCp437(typedTerm) + "\n" + std::string(kIndent) +
           std::string(typedPosition - 1, ' ') + "^";
}

std::string refusedTermText(Cp437View typedTerm, Refusal refusal, const CompileResult& compiled,
                            std::size_t typedPosition) {
    // Decided before compiled is looked at, since this message needs neither words nor a position
    // from it.
    if (refusal == Refusal::termTooLong) {
        return "länger als " + std::to_string(kTermCapacity) + " Zeichen";
    }
    return rejectedTermText(typedTerm, compileErrorWords(compiled), typedPosition);
}

std::string refusedNumberText(std::string_view value, Cp437View entry, const Verdict& verdict) {
    const NumberRefusal refusal = numberRefusal(verdict, entry);
    std::string said = quotedText(value) + ": " + utf8FromCp437(refusal.words);
    // The position is given only where the refusal has one.
    if (refusal.placed) {
        said += " (Stelle " + std::to_string(verdict.errorPosition) + ")";
    }
    return said;
}

std::string refusedEntryText(std::string_view value, const Utf8Entry& typed) {
    return quotedText(value) + ": " + typed.refusal;
}

// Sets exactly one of value and reason. The entry stays empty when the text could not be
// converted, and is kept when the number itself was refused.
ReadNumber readNumber(std::string_view value) {
    const Utf8Entry typed = typedEntry(value);
    if (!typed.entry) {
        return {std::nullopt, {}, refusedEntryText(value, typed)};
    }
    const RealVerdict verdict = checkRealText(*typed.entry);
    if (!verdict.accepted()) {
        return {std::nullopt, *typed.entry, refusedNumberText(value, *typed.entry, verdict)};
    }
    return {verdict.value, *typed.entry, ""};
}

int reportRejectedTerms(const DefinitionsRecord& record, std::string_view label,
                        std::string_view kind, std::FILE* out) {
    int rejected = 0;
    for (int function = kFirstUserFunction; function <= kLastUserFunction; ++function) {
        const Cp437View text = term(record, function);
        // checkTypedTerm needs somewhere to put the code; it is thrown away here.
        CompiledCode code{};
        const TypedTermCheck check = checkTypedTerm(text, code);
        if (check.result.accepted()) {
            continue;
        }
        ++rejected;
        const std::string report =
            rejectedTermText(text, compileErrorWords(check.result), check.typedPosition);
        // The report spans three lines and the prefix lands on the first, so term and caret stay
        // aligned. Precision arguments are needed because a string_view need not end in a zero
        // byte.
        std::fprintf(out, "%.*s: f%d.term: %.*s%s\n", static_cast<int>(label.size()), label.data(),
                     function, static_cast<int>(kind.size()), kind.data(), report.c_str());
    }
    return rejected;
}

}  // namespace quolivar::def
