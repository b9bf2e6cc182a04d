/*
 * Turns a typed entry into a verdict: either the value to store, or the refusal with a position in
 * the text as typed. The integer check builds on the real check, which parses a copy without
 * blanks and maps the parser's error position back. numberRefusal then picks its words from a
 * verdict and the number's text, so the two must belong together.
 */
#include "fields/commit_rules.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "record/definitions_record.h"
#include "termcompiler/term_check.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

// The bytes of the number, for parseReal, which reads ASCII.
std::string withoutBlanks(Cp437View text) {
    std::string result;
    std::ranges::copy_if(text, std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

// parseReal counts in the text without blanks; the user counts in what he typed.
std::size_t typedPosition(Cp437View typed, std::size_t position) {
    // Counts non-blanks up to the parser's position: in "1 2x" position 3 is the x, typed
    // character 4.
    std::size_t nonBlanks = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != ' ' && ++nonBlanks == position) {
            return i + 1;
        }
    }
    // Reached when the position lies behind all non-blanks: "1e" gives 3, and a text of blanks
    // only gives 1.
    const std::size_t last = typed.find_last_not_of(' ');
    return last == Cp437View::npos ? 1 : last + 2;
}

// parseReal stops just behind a whole text when it ended too early (after a sign, the
// exponent's letter or sign, or "$") or when the number it holds is out of range.
bool endedTooEarly(Cp437View number) {
    return number.empty() || "Ee+-$"_cp437.find(number.back()) != Cp437View::npos;
}

}  // namespace

TermVerdict checkTermText(Cp437View entry) {
    TermVerdict verdict;
    verdict.term = Cp437Text(entry);
    if (verdict.term.size() > kTermCapacity) {
        verdict.refusal = Refusal::termTooLong;
        // The first character that no longer fits.
        verdict.errorPosition = kTermCapacity + 1;
        return verdict;
    }
    CompiledCode code{};
    // Only the check's outcome is kept; the code itself is dropped.
    const TypedTermCheck check = checkTypedTerm(verdict.term, code);
    verdict.compiled = check.result;
    if (!check.result.accepted()) {
        verdict.refusal = Refusal::termError;
        verdict.errorPosition = check.typedPosition;
    }
    return verdict;
}

RealVerdict checkRealText(Cp437View entry) {
    RealVerdict verdict;
    const ParsedReal parsed = parseReal(withoutBlanks(entry));
    if (parsed.errorPosition != 0) {
        verdict.refusal = Refusal::notANumber;
        verdict.errorPosition =
            typedPosition(entry, static_cast<std::size_t>(parsed.errorPosition));
        return verdict;
    }
    verdict.value = parsed.value;
    return verdict;
}

IntegerVerdict checkIntegerText(Cp437View entry) {
    IntegerVerdict verdict;
    const RealVerdict real = checkRealText(entry);
    if (!real.accepted()) {
        // Takes over refusal and position only; bits stays 0.
        static_cast<Verdict&>(verdict) = real;
        return verdict;
    }
    const std::optional<std::int32_t> rounded = roundToInteger(real.value);
    // The limits apply after rounding, so 65535.4 passes as 65535.
    if (!rounded || *rounded < kSmallestInteger || *rounded > kLargestInteger) {
        verdict.refusal = Refusal::outOfRange;
        return verdict;
    }
    // The conversion wraps modulo 65536, so -1 and 65535 are stored as the same bits.
    verdict.bits = static_cast<std::uint16_t>(*rounded);
    return verdict;
}

NumberRefusal numberRefusal(const Verdict& verdict, Cp437View number) {
    if (verdict.refusal == Refusal::outOfRange) {
        return {"Zahl außerhalb von "_cp437 + cp437Decimal(kSmallestInteger) + " bis "_cp437 +
                    cp437Decimal(kLargestInteger),
                false};
    }
    // From here on the verdict must be a refusal whose position counts from 1, since position - 1
    // indexes the text below.
    const std::size_t position = verdict.errorPosition;
    if (position > number.size()) {
        return endedTooEarly(number)
                   ? NumberRefusal{Cp437Text("Zahl unvollständig"_cp437), true}
                   : NumberRefusal{Cp437Text("Zahl außerhalb des Wertebereichs"_cp437), false};
    }
    if (number[position - 1] == ',') {
        return {Cp437Text("Dezimalpunkt statt Komma"_cp437), true};
    }
    return {Cp437Text("ungültige Zahl"_cp437), true};
}

}  // namespace quolivar
