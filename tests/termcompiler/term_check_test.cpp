#include "termcompiler/term_check.h"

#include <gtest/gtest.h>

#include <string>

#include "cp437_bytes.h"
#include "escaped_bytes.h"
#include "text/cp437.h"

namespace quolivar {
namespace {

struct TypedCase {
    std::string typed;
    CompileError firstError;
    std::size_t typedPosition;  // 0: accepted
    Cp437View words;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    testing::printTermParameter(c.typed, out);
}

class CheckTypedTermTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(CheckTypedTermTest, PlacesTheFirstErrorInTheTypedTextAndNamesIt) {
    const TypedCase& c = GetParam();
    CompiledCode code{};
    const TypedTermCheck check = checkTypedTerm(testing::cp437Bytes(c.typed), code);
    EXPECT_EQ(check.typedPosition, c.typedPosition);
    EXPECT_EQ(check.result.accepted(), c.typedPosition == 0);
    if (!check.result.accepted()) {
        EXPECT_EQ(check.result.firstError(), c.firstError);
        EXPECT_EQ(compileErrorWords(check.result), c.words);
    }
    // The same result as the text the editor hands the compiler.
    CompiledCode direct{};
    const CompileResult expected = compileTerm(testing::cp437Bytes(" " + c.typed), direct);
    EXPECT_EQ(check.result.errorCode, expected.errorCode);
    EXPECT_EQ(check.result.errorPosition, expected.errorPosition);
    EXPECT_EQ(code, direct);
}

constexpr Cp437View kAfterOperand = "Operator erwartet"_cp437;
constexpr Cp437View kUnknownName = "unbekannter Name"_cp437;
constexpr Cp437View kNoOperand = "Operand fehlt"_cp437;
constexpr Cp437View kTooLong = "Term zu lang für den Code"_cp437;
constexpr Cp437View kNoClosingParen = "schließende Klammer fehlt"_cp437;
constexpr Cp437View kForeign = "unzulässiges Zeichen"_cp437;

std::string repeated(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, CheckTypedTermTest,
    ::testing::Values(
        TypedCase{"A*SIN(B*X)", {}, 0, {}}, TypedCase{"X MOD 2", {}, 0, {}},
        // the text ends too early: one past its end, also behind a parameter's mark
        TypedCase{"", CompileError::noOperand, 1, kNoOperand},
        TypedCase{"X+", CompileError::noOperand, 3, kNoOperand},
        TypedCase{"A*X+", CompileError::noOperand, 5, kNoOperand},
        TypedCase{"(X", CompileError::noClosingParen, 3, kNoClosingParen},
        // the first error's words, the missing operand, not the last's, the missing ")"
        TypedCase{"X DIV (", CompileError::noOperand, 8, kNoOperand},
        TypedCase{"A*SIN(", CompileError::noOperand, 7, kNoOperand},
        // an unknown name at its first character, as the parser read it: blanks skipped
        TypedCase{"2*FOO(X)", CompileError::unknownName, 3, kUnknownName},
        TypedCase{"A*Q", CompileError::unknownName, 3, kUnknownName},
        TypedCase{"SIN X", CompileError::unknownName, 1, kUnknownName},
        TypedCase{"A B", CompileError::unknownName, 1, kUnknownName},
        TypedCase{"XMODY*2", CompileError::unknownName, 5, kUnknownName},
        // cut to six characters, then the "(" where an operator must stand: the name first
        TypedCase{"SINXYZW(X)", CompileError::unknownName, 1, kUnknownName},
        // a mark left alone when its letter became part of MOD stands for the gap after it
        TypedCase{"X MoD 2", CompileError::unknownName, 6, kUnknownName},
        // an operand that begins with an operator: a missing operand, at that operator
        TypedCase{"X**SIN(X", CompileError::unknownName, 3, kNoOperand},
        TypedCase{"*SIN(X", CompileError::unknownName, 1, kNoOperand},
        TypedCase{"A**X", CompileError::unknownName, 3, kNoOperand},
        TypedCase{"X^^2", CompileError::unknownName, 3, kNoOperand},
        TypedCase{"*X", CompileError::unknownName, 1, kNoOperand},
        TypedCase{"X+*2", CompileError::unknownName, 3, kNoOperand},
        TypedCase{"--X", CompileError::unknownName, 2, kNoOperand},
        TypedCase{"X MOD MOD 2", CompileError::unknownName, 7, kNoOperand},
        // or with a character that begins no operand
        TypedCase{".5", CompileError::unknownName, 1, "Ziffer vor dem Punkt fehlt"_cp437},
        TypedCase{std::string("SIN(ä)"_cp437.bytes()), CompileError::unknownName, 5, kForeign},
        TypedCase{"2*,5", CompileError::unknownName, 3, kForeign},
        // the first error, SIN's missing "(", not the last, the unknown Q
        TypedCase{"SIN-Q", CompileError::noArgument, 4, "Klammer nach Funktion fehlt"_cp437},
        TypedCase{"SIN 2", CompileError::noArgument, 5, "Klammer nach Funktion fehlt"_cp437},
        // behind parameters and words the typed characters count, not the prepared ones
        TypedCase{"A+B)", CompileError::unopenedParen, 4, "schließende Klammer zu viel"_cp437},
        TypedCase{"A*X MOD B 2", CompileError::afterOperand, 11, kAfterOperand},
        TypedCase{"  2A", CompileError::afterOperand, 4, kAfterOperand},
        // a comma right after a digit is taken for a decimal comma
        TypedCase{"1,5*X", CompileError::afterOperand, 2, "Dezimalpunkt statt Komma"_cp437},
        TypedCase{"X,5", CompileError::afterOperand, 2, kForeign},
        TypedCase{"X=2", CompileError::afterOperand, 2, kForeign},
        // a mark's tilde stands for the gap after its letter
        TypedCase{"1E$A", CompileError::afterOperand, 5, kAfterOperand},
        TypedCase{"2E", CompileError::badNumber, 1, "ungültige Zahl"_cp437},
        // code that does not fit: the constant that ran out of room
        TypedCase{"1" + repeated("+1", 126), CompileError::codeDidNotFit, 65, kTooLong},
        // too long once marked: the typed character whose mark passes the limit
        TypedCase{repeated("A+", 60), CompileError::codeDidNotFit, 74, kTooLong},
        // too long as typed: the first character that no longer fits
        TypedCase{std::string(255, 'X'), CompileError::codeDidNotFit, 255, kTooLong},
        TypedCase{std::string(300, 'X'), CompileError::codeDidNotFit, 255, kTooLong}),
    [](const auto& info) { return testing::termCaseName(info.param.typed); });

// Whatever the first error and the character there, there are words, and they fit the row.
TEST(CompileErrorWordsTest, EveryFirstErrorHasShortWords) {
    for (int code = 0; code <= static_cast<int>(kLastCompileError); ++code) {
        for (int character = 0; character < 256; ++character) {
            for (const std::uint8_t namePosition : {0, 2, 3}) {
                CompileResult result{.errorCode = 0, .errorPosition = 3};
                result.firstErrorCode = static_cast<std::uint8_t>(code);
                result.errorCharacter = static_cast<char>(character);
                result.unknownNamePosition = namePosition;
                const Cp437View words = compileErrorWords(result);
                EXPECT_FALSE(words.empty()) << code << ' ' << character;
                EXPECT_LE(words.size(), 30u) << code << ' ' << character;
            }
        }
    }
}

}  // namespace
}  // namespace quolivar
