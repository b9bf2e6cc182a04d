#include "termcompiler/term_check.h"

#include <algorithm>
#include <array>
#include <string>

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

// As the parser reads a name: the capitals of the prepared text, and the tilde of a
// parameter's mark.
bool belongsToName(char c) {
    return (c >= 'A' && c <= 'Z') || c == kParameterMark[0];
}

// The compiler knows that a name is unknown once it has read it, so it places the error on
// the character behind the name; the user looks for the name. So the error goes back over the
// characters that the parser read as a name (blanks skipped, as it skips them) when they are
// an unknown name of their own: the error code is the last error's and the position the
// first's, and in "SIN-Q" the first is SIN's missing parenthesis.
std::size_t unknownNamePosition(std::string_view text, std::size_t preparedPosition) {
    NonBlankCharacters listing;
    listPreparedTerm(text, listing);
    std::size_t entry = 1;
    while (entry <= listing.count && listing.positions[entry] < preparedPosition) {
        ++entry;
    }
    const std::size_t nameEnd = entry;
    while (entry > 1 && belongsToName(listing.capitals[entry - 1])) {
        --entry;
    }
    if (entry == nameEnd) {
        return preparedPosition;
    }
    const PreparedOrigins origins = traceOrigins(text);
    const std::size_t first = origins.termIndices[listing.positions[entry] - 1];
    const std::size_t end = nameEnd <= listing.count
                                ? origins.termIndices[listing.positions[nameEnd] - 1]
                                : text.size();
    CompiledCode scratch{};
    const CompileResult alone =
        compileTerm(" " + std::string(text.substr(first, end - first)), scratch);
    return !alone.accepted() && alone.error() == CompileError::unknownName
               ? listing.positions[entry]
               : preparedPosition;
}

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
        const std::size_t position = check.result.error() == CompileError::unknownName
                                         ? unknownNamePosition(text, check.result.errorPosition)
                                         : check.result.errorPosition;
        check.typedPosition = typedPositionOf(typed, text, position);
    }
    return check;
}

Cp437View compileErrorWords(CompileError error) {
    const auto code = static_cast<std::size_t>(error);
    return code < kCompileErrorWords.size() ? kCompileErrorWords[code] : std::string_view();
}

}  // namespace quolivar
