#include "termcompiler/term_check.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "printable_text.h"

namespace quolivar {
namespace {

struct TypedCase {
    std::string typed;
    CompileError error;
    std::size_t typedPosition;  // 0: accepted
    std::string_view words;     // code page 437
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    printTermParameter(c.typed, out);
}

class CheckTypedTermTest : public testing::TestWithParam<TypedCase> {};

TEST_P(CheckTypedTermTest, PlacesTheErrorInTheTypedText) {
    const TypedCase& c = GetParam();
    CompiledCode code{};
    const TypedTermCheck check = checkTypedTerm(c.typed, code);
    EXPECT_EQ(check.typedPosition, c.typedPosition);
    EXPECT_EQ(check.result.accepted(), c.typedPosition == 0);
    if (!check.result.accepted()) {
        EXPECT_EQ(check.result.error(), c.error);
        EXPECT_EQ(compileErrorWords(check.result.error()), c.words);
    }
    // The same result as the text the editor hands the compiler.
    CompiledCode direct{};
    const CompileResult expected = compileTerm(" " + c.typed, direct);
    EXPECT_EQ(check.result.errorCode, expected.errorCode);
    EXPECT_EQ(check.result.errorPosition, expected.errorPosition);
    EXPECT_EQ(code, direct);
}

constexpr std::string_view kAfterOperand = "Operator erwartet";
constexpr std::string_view kUnknownName = "unbekannter Name";
constexpr std::string_view kNoOperand = "Operand fehlt";
constexpr std::string_view kTooLong = "Term zu lang f\x81r den Code";
constexpr std::string_view kNoClosingParen =
    "schlie\xE1"
    "ende Klammer fehlt";

std::string repeated(std::string_view part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Terms, CheckTypedTermTest,
    testing::Values(TypedCase{"A*SIN(B*X)", {}, 0, {}}, TypedCase{"X MOD 2", {}, 0, {}},
                    // the text ends too early: one past its end, also behind a parameter's mark
                    TypedCase{"", CompileError::noOperand, 1, kNoOperand},
                    TypedCase{"X+", CompileError::noOperand, 3, kNoOperand},
                    TypedCase{"A*X+", CompileError::noOperand, 5, kNoOperand},
                    TypedCase{"(X", CompileError::noClosingParen, 3, kNoClosingParen},
                    // the code is the last error's: the missing operand, then the missing ")"
                    TypedCase{"X DIV (", CompileError::noClosingParen, 8, kNoClosingParen},
                    // an unknown name at its first character, as the parser read it: blanks
                    // skipped; an operand that starts with no name at that character
                    TypedCase{"2*FOO(X)", CompileError::unknownName, 3, kUnknownName},
                    TypedCase{"A*Q", CompileError::unknownName, 3, kUnknownName},
                    TypedCase{"SIN X", CompileError::unknownName, 1, kUnknownName},
                    TypedCase{"A B", CompileError::unknownName, 1, kUnknownName},
                    TypedCase{"X+*2", CompileError::unknownName, 3, kUnknownName},
                    // the code is the last error's, Q, the position the first's: after SIN
                    TypedCase{"SIN-Q", CompileError::unknownName, 4, kUnknownName},
                    // behind parameters and words the typed characters count, not the prepared ones
                    TypedCase{"A+B)", CompileError::unopenedParen, 4,
                              "schlie\xE1"
                              "ende Klammer zu viel"},
                    TypedCase{"A*X MOD B 2", CompileError::afterOperand, 11, kAfterOperand},
                    TypedCase{"XMODY*2", CompileError::unknownName, 5, kUnknownName},
                    TypedCase{"X MoD 2", CompileError::unknownName, 7, kUnknownName},
                    TypedCase{"  2A", CompileError::afterOperand, 4, kAfterOperand},
                    TypedCase{"SIN 2", CompileError::noArgument, 5, "Klammer nach Funktion fehlt"},
                    // a mark's tilde stands for the gap after its letter
                    TypedCase{"1E$A", CompileError::afterOperand, 5, kAfterOperand},
                    TypedCase{"2E", CompileError::badNumber, 1, "ung\x81ltige Zahl"},
                    TypedCase{"SINXYZW(X)", CompileError::afterOperand, 8, kAfterOperand},
                    // code that does not fit: the constant that ran out of room
                    TypedCase{"1" + repeated("+1", 126), CompileError::codeDidNotFit, 65, kTooLong},
                    // too long once marked: the typed character whose mark passes the limit
                    TypedCase{repeated("A+", 60), CompileError::codeDidNotFit, 74, kTooLong},
                    // too long as typed: the first character that no longer fits
                    TypedCase{std::string(255, 'X'), CompileError::codeDidNotFit, 255, kTooLong},
                    TypedCase{std::string(300, 'X'), CompileError::codeDidNotFit, 255, kTooLong}));

TEST(CompileErrorWordsTest, EachCodeHasItsOwnShortWords) {
    std::set<std::string_view> seen;
    for (int code = 0; code <= static_cast<int>(kLastCompileError); ++code) {
        const std::string_view words = compileErrorWords(static_cast<CompileError>(code));
        EXPECT_FALSE(words.empty()) << code;
        EXPECT_LE(words.size(), 30u) << code;
        EXPECT_TRUE(seen.insert(words).second) << code;
    }
}

}  // namespace
}  // namespace quolivar
