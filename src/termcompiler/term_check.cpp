#include "termcompiler/term_check.h"

#include <algorithm>
#include <array>

#include "termcompiler/internal/term_characters.h"
#include "termcompiler/internal/term_normalisation.h"
#include "text/cp437.h"

namespace quolivar {

namespace {

// Indexed by the error code.
constexpr std::array<std::string_view, static_cast<std::size_t>(kLastCompileError) + 1>
    kCompileErrorWords = {
        "Term zu lang für den Code"_cp437,
        "Operator erwartet",
        "Klammer nach Funktion fehlt",
        "unbekannter Name",
        "schließende Klammer fehlt"_cp437,
        "Operand fehlt",
        "ungültige Zahl"_cp437,
        "schließende Klammer zu viel"_cp437,
};
constexpr std::string_view kDecimalComma = "Dezimalpunkt statt Komma";
constexpr std::string_view kNoDigitBeforePoint = "Ziffer vor dem Punkt fehlt";
constexpr std::string_view kForeignCharacter = "unzulässiges Zeichen"_cp437;

// The compiler counts positions in the prepared text; the user knows only what he typed.
std::size_t typedPositionOf(std::string_view typed, std::string_view text,
                            std::size_t preparedPosition) {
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

TypedTermCheck checkTypedTerm(std::string_view typed, CompiledCode& code) {
    // A blank, then the typed text, without building a string: on every commit this would cost
    // as much as compiling. Texts longer than a term holds are refused for their length
    // alone, so one character more stands for them all.
    std::array<char, kMaxTermLength + 1> buffer;
    buffer[0] = ' ';
    const std::size_t kept = std::min(typed.size(), buffer.size() - 1);
    std::copy_n(typed.begin(), kept, buffer.begin() + 1);
    const std::string_view text(buffer.data(), kept + 1);
    TypedTermCheck check{.result = compileTerm(text, code)};
    if (!check.result.accepted()) {
        // The compiler knows that a name is unknown once it has read it, and places the error
        // on the character behind the name; the user looks for the name.
        const std::size_t position = check.result.unknownNamePosition != 0
                                         ? check.result.unknownNamePosition
                                         : check.result.errorPosition;
        check.typedPosition = typedPositionOf(typed, text, position);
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
    return code < kCompileErrorWords.size() ? kCompileErrorWords[code] : std::string_view();
}

}  // namespace quolivar
