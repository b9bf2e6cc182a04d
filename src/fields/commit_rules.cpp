/*
 * Turns a field's typed text into either the value to store or a refusal, with the place of the
 * error where there is one. The integer check builds on the real check, which parses a copy
 * without blanks and then maps the error position back to the typed text. numberRefusal afterwards
 * words a refused number from the verdict and the typed text, so the two must belong together.
 */
#include "fields/commit_rules.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "record/definitions_record.h"
#include "termcompiler/term_check.h"
#include "text/blanks.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

std::string withoutBlanks(std::string_view text) {
    std::string result;
    std::ranges::copy_if(text, std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

// parseReal counts in the text without blanks; the user counts in what he typed.
std::size_t typedPosition(std::string_view typed, std::size_t position) {
    // Typed "1 2x" is parsed as "12x"; position 3 there is the third character that is not a
    // blank, so 4 comes back.
    std::size_t nonBlanks = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != ' ' && ++nonBlanks == position) {
            return i + 1;
        }
    }
    // The position lies behind the last character that is not a blank: last counts from 0, so the
    // column after it, counted from 1, is last + 2.
    const std::size_t last = typed.find_last_not_of(' ');
    return last == std::string_view::npos ? 1 : last + 2;
}

// parseReal stops just behind a whole text when it ended too early (after a sign, the
// exponent's letter or sign, or "$") or when the number it holds is out of range.
bool endedTooEarly(std::string_view number) {
    return number.empty() ||
           std::string_view("Ee+-$").find(number.back()) != std::string_view::npos;
}

}  // namespace

TermVerdict checkTermText(Cp437View typed) {
    TermVerdict verdict;
    verdict.term = Cp437String(withoutTrailingBlanks(typed));
    if (verdict.term.size() > kTermCapacity) {
        verdict.refusal = Refusal::termTooLong;
        verdict.errorPosition = kTermCapacity + 1;
        return verdict;
    }
    CompiledCode code{};
    const TypedTermCheck check = checkTypedTerm(verdict.term, code);
    verdict.compiled = check.result;
    if (!check.result.accepted()) {
        verdict.refusal = Refusal::termError;
        verdict.errorPosition = check.typedPosition;
    }
    return verdict;
}

RealVerdict checkRealText(Cp437View typed) {
    RealVerdict verdict;
    const ParsedReal parsed = parseReal(withoutBlanks(typed));
    if (parsed.errorPosition != 0) {
        verdict.refusal = Refusal::notANumber;
        verdict.errorPosition =
            typedPosition(typed, static_cast<std::size_t>(parsed.errorPosition));
        return verdict;
    }
    verdict.value = parsed.value;
    return verdict;
}

IntegerVerdict checkIntegerText(Cp437View typed) {
    IntegerVerdict verdict;
    const RealVerdict real = checkRealText(typed);
    if (!real.accepted()) {
        // Copies only the refusal and its position; bits stays 0.
        static_cast<Verdict&>(verdict) = real;
        return verdict;
    }
    const std::optional<std::int32_t> rounded = roundToInteger(real.value);
    if (!rounded || *rounded < kSmallestInteger || *rounded > kLargestInteger) {
        verdict.refusal = Refusal::outOfRange;
        return verdict;
    }
    // Negative values wrap modulo 65536: -1 is stored as 65535, so both typed forms give the same
    // bits.
    verdict.bits = static_cast<std::uint16_t>(*rounded);
    return verdict;
}

NumberRefusal numberRefusal(const Verdict& verdict, Cp437View typed) {
    // Tested first because this refusal carries position 0, which would wrap in position - 1
    // below.
    if (verdict.refusal == Refusal::outOfRange) {
        return {Cp437String("Zahl außerhalb von "_cp437) + std::to_string(kSmallestInteger) +
                    " bis " + std::to_string(kLargestInteger),
                false};
    }
    const Cp437View number = withoutTrailingBlanks(typed);
    const std::size_t position = verdict.errorPosition;
    // For "1E" the position is 3, past its 2 characters, and the final E means incomplete; "1E99"
    // gives 5 and ends in a digit, so it is out of range.
    if (position > number.size()) {
        return endedTooEarly(number)
                   ? NumberRefusal{Cp437String("Zahl unvollständig"_cp437), true}
                   : NumberRefusal{Cp437String("Zahl außerhalb des Wertebereichs"_cp437), false};
    }
    if (number[position - 1] == ',') {
        return {"Dezimalpunkt statt Komma", true};
    }
    return {Cp437String("ungültige Zahl"_cp437), true};
}

}  // namespace quolivar
