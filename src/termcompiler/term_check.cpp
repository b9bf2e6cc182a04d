#include "termcompiler/term_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "termcompiler/internal/term_characters.h"
#include "termcompiler/internal/term_normalisation.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

// Indexed by the error code.
constexpr std::array<Cp437View, static_cast<std::size_t>(kLastCompileError) + 1>
    kCompileErrorWords = {
        "Term zu lang für den Code"_cp437,
        "Operator erwartet"_cp437,
        "Klammer nach Funktion fehlt"_cp437,
        "unbekannter Name"_cp437,
        "schließende Klammer fehlt"_cp437,
        "Operand fehlt"_cp437,
        "ungültige Zahl"_cp437,
        "schließende Klammer zu viel"_cp437,
};
constexpr Cp437View kDecimalComma = "Dezimalpunkt statt Komma"_cp437;
constexpr Cp437View kNoDigitBeforePoint = "Ziffer vor dem Punkt fehlt"_cp437;
constexpr Cp437View kForeignCharacter = "unzulässiges Zeichen"_cp437;

// The compiler counts positions in the prepared text; the user knows only what he typed.
std::size_t typedPositionOf(Cp437View typed, std::string_view text, std::size_t preparedPosition) {
    if (text.size() > kMaxTermLength) {
        return kMaxTermLength;  // the first typed character that no longer fits
    }
    const PreparedOrigins origins = traceOrigins(text);
    if (preparedPosition > origins.length) {
        return typed.size() + 1;
    }
    // Index i of the text is typed position i, past the blank in front; the blank itself is
    // never where an error is found, as the compiler skips blanks.
    return std::max<std::size_t>(origins.termIndices[preparedPosition - 1], 1);
}

}  // namespace

TypedTermCheck checkTypedTerm(Cp437View typed, CompiledCode& code) {
    // A blank, then the typed text, without building a string: on every commit this would cost
    // as much as compiling. Texts longer than a term holds are refused for their length
    // alone, so one character more stands for them all.
    std::array<std::uint8_t, kMaxTermLength + 1> buffer;
    buffer[0] = ' ';
    const std::size_t kept = std::min(typed.size(), buffer.size() - 1);
    std::copy_n(typed.begin(), kept, buffer.begin() + 1);
    const Cp437View text = cp437FromBytes(std::span(buffer).first(kept + 1));
    TypedTermCheck check{.result = compileTerm(text, code)};
    if (!check.result.accepted()) {
        // The compiler knows that a name is unknown once it has read it, and places the error
        // on the character behind the name; the user looks for the name.
        const std::size_t position = check.result.unknownNamePosition != 0
                                         ? check.result.unknownNamePosition
                                         : check.result.errorPosition;
        check.typedPosition = typedPositionOf(typed, text.bytes(), position);
    }
    return check;
}

Cp437View compileErrorWords(const CompileResult& result) {
    const char at = result.errorCharacter;
    const CompileError error = result.firstError();
    // An operand that begins with no name character is an empty name to the compiler.
    const bool noName =
        error == CompileError::unknownName && result.unknownNamePosition == result.errorPosition;
    if (error == CompileError::afterOperand || noName) {
        if (at == ',' && isDigit(result.characterBefore)) {
            return kDecimalComma;
        }
        if (hasClass(at, kForeign)) {
            return kForeignCharacter;
        }
    }
    if (noName) {
        return at == '.' ? kNoDigitBeforePoint
                         : kCompileErrorWords[static_cast<std::size_t>(CompileError::noOperand)];
    }
    const auto code = static_cast<std::size_t>(error);
    return code < kCompileErrorWords.size() ? kCompileErrorWords[code] : Cp437View();
}

}  // namespace quolivar
