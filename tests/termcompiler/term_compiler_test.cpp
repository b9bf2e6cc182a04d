#include "termcompiler/term_compiler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "numbers/real48.h"
#include "termcompiler/code_listing.h"

#include "cp437_bytes.h"
#include "escaped_bytes.h"
#include "reference_compiler.h"
#include "text/cp437.h"

namespace quolivar::testing {
namespace {

std::vector<std::uint8_t> bytesFromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// The code up to and including END, with what lies behind it untouched.
std::vector<std::uint8_t> compiledBytes(std::string_view term, CompileResult& result) {
    CompiledCode code;
    code.fill(0xAA);
    result = compileTerm(testing::cp437Bytes(term), code);
    const std::size_t length = codeLength(code);
    for (std::size_t i = length; i < code.size(); ++i) {
        EXPECT_EQ(code[i], 0xAA) << "byte " << i << " behind END was written";
    }
    return {code.begin(), code.begin() + static_cast<std::ptrdiff_t>(length)};
}

struct TermCase {
    std::string term;
    int errorCode;
    int errorPosition;
    int trigFlag;
    int poleFlag;
    std::string hex;  // the code up to and including END, bytes separated by blanks
};

void PrintTo(const TermCase& c, std::ostream* out) {
    testing::printTermParameter(c.term, out);
}

std::string termCaseNameOf(const ::testing::TestParamInfo<TermCase>& info) {
    return testing::termCaseName(info.param.term);
}

class CompileTermTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(CompileTermTest, GivesCodeErrorAndFlags) {
    const TermCase& c = GetParam();
    CompileResult result;
    const std::vector<std::uint8_t> bytes = compiledBytes(c.term, result);
    CompiledCode code{};
    compileTerm(testing::cp437Bytes(c.term), code);
    EXPECT_EQ(bytes, bytesFromHex(c.hex)) << listCode(code);
    EXPECT_EQ(result.errorCode, c.errorCode);
    EXPECT_EQ(result.errorPosition, c.errorPosition);
    EXPECT_EQ(result.trigFlag, c.trigFlag);
    EXPECT_EQ(result.poleFlag, c.poleFlag);
    EXPECT_EQ(compiledOutcome(c.term), referenceOutcome(c.term));
}

// Terms as the editor passes them, with the leading blank.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CompileTermTest,
    ::testing::Values(
        TermCase{" A*SIN(B*SQR(SIN(C*X)))", 0, 0, 1, 0, "04 05 06 00 03 0E 0A 03 0E 03 1C"},
        TermCase{" A*SIN(B*SIN(C*X))", 0, 0, 1, 0, "04 05 06 00 03 0E 03 0E 03 1C"},
        TermCase{" A*X DIV B", 0, 0, 0, 1, "04 00 03 05 19 1C"},
        TermCase{" A*X MOD B", 0, 0, 0, 1, "04 00 03 05 1A 1C"},
        TermCase{" A*SIN(B*(X+C))*EXP(D*(X+C))", 0, 0, 1, 0,
                 "04 05 00 06 02 03 0E 03 07 00 06 02 03 15 03 1C"},
        TermCase{" -2*X", 0, 0, 0, 0, "01 82 00 00 00 00 80 00 03 1C"},
        TermCase{" -X^2", 0, 0, 0, 0, "00 09 01 82 00 00 00 00 00 17 1C"},
        TermCase{" 2^3^4", 0, 0, 0, 0,
                 "01 82 00 00 00 00 00 01 82 00 00 00 00 40 17 01 83 00 00 00 00 00 17 1C"},
        TermCase{" A-B-C", 0, 0, 0, 0, "04 05 0C 06 0C 1C"},
        TermCase{" A+B^C*D", 0, 0, 0, 0, "04 05 06 17 02 07 03 1C"},
        TermCase{" A*B^C^D", 0, 0, 0, 0, "04 05 06 17 03 07 17 1C"},
        TermCase{" TAN(X)/COT(X)", 0, 0, 1, 1, "00 10 00 11 0D 1C"},
        TermCase{" PI", 0, 0, 1, 0, "13 1C"}),
    termCaseNameOf);

INSTANTIATE_TEST_SUITE_P(
    ValidTerms, CompileTermTest,
    ::testing::Values(
        TermCase{" S I N(X)", 0, 0, 1, 0, "00 0E 1C"},
        TermCase{" 1.5E2*X", 0, 0, 0, 0, "01 88 00 00 00 00 16 00 03 1C"},
        TermCase{" 1e-$a*X", 0, 0, 0, 0, "01 5F BE CE FE E6 5B 00 03 1C"},
        TermCase{" X*-2", 0, 0, 0, 0, "00 01 82 00 00 00 00 80 03 1C"},
        TermCase{" -(X)", 0, 0, 0, 0, "00 09 1C"}, TermCase{" -SIN(X)", 0, 0, 1, 0, "00 0E 09 1C"},
        TermCase{" -0", 0, 0, 0, 0, "01 00 00 00 00 00 00 1C"},
        TermCase{" POT(X)", 0, 0, 0, 0, "00 17 1C"}, TermCase{" NEG(X)", 0, 0, 0, 0, "00 09 1C"},
        TermCase{" COT(X)", 0, 0, 1, 0, "00 11 1C"},
        TermCase{" x^-2", 0, 0, 0, 0, "00 01 82 00 00 00 00 80 17 1C"},
        TermCase{" X+-3", 0, 0, 0, 0, "00 01 82 00 00 00 00 C0 02 1C"},
        TermCase{"XMOD2", 0, 0, 0, 1, "00 01 82 00 00 00 00 00 1A 1C"},
        TermCase{" A*X DIV B*X", 0, 0, 0, 1, "04 00 03 05 19 00 03 1C"},
        TermCase{" A+(B^C)*D", 0, 0, 0, 0, "04 05 06 17 07 03 02 1C"},
        TermCase{" A-B*C^D", 0, 0, 0, 0, "04 05 06 07 17 03 0C 1C"},
        // A word with a blank inside escapes the word pass and is a function, without poleFlag.
        TermCase{" DI V(X)", 0, 0, 0, 0, "00 19 1C"},
        TermCase{" SQRT(ABS(LN(X)))+LG(EXP(INT(SIGN(ATN(X)))))", 0, 0, 1, 0,
                 "00 14 08 0B 00 12 1B 18 15 16 02 1C"},
        TermCase{" COS(X)-TAN(PI)", 0, 0, 1, 1, "00 0F 13 10 0C 1C"}),
    termCaseNameOf);

INSTANTIATE_TEST_SUITE_P(
    Errors, CompileTermTest,
    ::testing::Values(
        TermCase{" ", 5, 2, 0, 0, "1C"}, TermCase{"", 5, 1, 0, 0, "1C"},
        TermCase{" X+", 5, 4, 0, 0, "00 02 1C"}, TermCase{" ()", 5, 3, 0, 0, "1C"},
        // the second minus starts an empty name; the loop still takes the next operator
        TermCase{" --X", 3, 3, 0, 0, "09 00 0C 1C"}, TermCase{" +X", 3, 2, 0, 0, "00 02 1C"},
        TermCase{" -", 3, 3, 0, 0, "09 1C"},
        TermCase{" 2(X)", 1, 3, 0, 0, "01 82 00 00 00 00 00 1C"},
        TermCase{" X(2)", 1, 3, 0, 0, "00 1C"}, TermCase{" SIN X", 3, 7, 0, 0, "1C"},
        TermCase{" SIN", 5, 5, 1, 0, "0E 1C"}, TermCase{" SIN*X", 3, 5, 1, 0, "0E 00 03 1C"},
        TermCase{" SIN 2", 2, 6, 1, 0, "01 82 00 00 00 00 00 0E 1C"},
        TermCase{" PI(1)", 1, 4, 1, 0, "13 1C"}, TermCase{" X)", 7, 3, 0, 0, "00 1C"},
        TermCase{" ((X)", 4, 6, 0, 0, "00 1C"}, TermCase{" (X 2)", 7, 5, 0, 0, "00 1C"},
        TermCase{" 1 2", 1, 4, 0, 0, "01 81 00 00 00 00 00 1C"},
        TermCase{" 1,5", 1, 3, 0, 0, "01 81 00 00 00 00 00 1C"}, TermCase{" .5", 1, 2, 0, 0, "1C"},
        TermCase{" 2E", 6, 2, 0, 0, "01 00 00 00 00 00 00 1C"},
        TermCase{" -2E", 6, 3, 0, 0, "01 00 00 00 00 00 00 1C"},
        TermCase{" 2EXP(X)", 1, 2, 0, 0, "01 00 00 00 00 00 00 1C"},
        TermCase{" 1E63*X", 6, 2, 0, 0, "01 00 00 00 00 00 00 00 03 1C"},
        TermCase{" 1E$FFFFFFFFF", 6, 2, 0, 0, "01 00 00 00 00 00 00 1C"},
        TermCase{" 3.E2X", 1, 6, 0, 0, "01 89 00 00 00 00 16 1C"},
        TermCase{" SINXYZW(X)", 1, 9, 0, 0, "1C"}, TermCase{" a*x", 3, 3, 0, 0, "00 03 1C"},
        // MOD with a marked D: the tilde is read as a name
        TermCase{" X MoD 2", 3, 11, 0, 1, "00 1A 1C"}, TermCase{" SIN(X", 4, 7, 1, 0, "00 0E 1C"},
        TermCase{" -SIN X", 3, 8, 0, 0, "09 1C"},
        TermCase{std::string(" Xü"_cp437.bytes()), 1, 3, 0, 0, "00 1C"},
        // A NUL byte reads as the end of the text, as the parser's current character does.
        TermCase{std::string(" X\0X", 4), 0, 0, 0, 0, "00 1C"}),
    termCaseNameOf);

TEST(CompileTermTest, NestingIsLimitedOnlyByTheText) {
    CompileResult result;
    EXPECT_EQ(compiledBytes(" " + std::string(39, '(') + "X", result), bytesFromHex("00 1C"));
    EXPECT_EQ(result.errorCode, 4);
    EXPECT_EQ(result.errorPosition, 42);

    std::string functions = " ";
    for (int i = 0; i < 20; ++i) {
        functions += "-(";
    }
    EXPECT_EQ(compiledBytes(functions + "X" + std::string(20, ')'), result).size(), 22u);
    EXPECT_EQ(result.errorPosition, 0);
}

TEST(CompileTermTest, LongestEditorCodeFits) {
    std::string term = " 1";
    for (int i = 0; i < 19; ++i) {
        term += "+1";
    }
    CompileResult result;
    EXPECT_EQ(compiledBytes(term, result).size(), 160u);
    EXPECT_EQ(result.errorPosition, 0);
}

// Short digit strings are converted without parseReal; the bytes must be the same.
TEST(CompileTermTest, IntegerConstantsHoldParseRealsBytes) {
    std::vector<std::string> numbers;
    for (int i = 0; i < 100000; ++i) {
        numbers.push_back(std::to_string(i));
    }
    for (int bit = 16; bit < 34; ++bit) {
        for (long long near : {-1, 0, 1}) {
            numbers.push_back(std::to_string((1ll << bit) + near));
        }
    }
    for (std::string number :
         {"00", "007", "000000001", "999999999", "0999999999", "1000000000", "123456789012345"}) {
        numbers.push_back(number);
    }
    for (const std::string& digits : numbers) {
        for (const std::string& number : {digits, "-" + digits}) {
            CompiledCode code{};
            compileTerm(testing::cp437Bytes(" " + number), code);
            const Real48 expected = parseReal(number).value;
            ASSERT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), code.begin() + 1))
                << number;
        }
    }
}

// Every other constant is read by parseReal from the listed characters, behind the sign it
// carries: the bytes and the acceptance must be those of parseReal for the number's text.
TEST(CompileTermTest, DecimalConstantsHoldParseRealsBytes) {
    std::mt19937_64 random(20240613);
    const auto below = [&random](std::uint64_t n) { return random() % n; };
    std::vector<std::string> numbers;
    for (int i = 0; i < 100000; ++i) {
        std::string digits = std::to_string(below(std::uint64_t{1} << (1 + below(52))));
        const std::size_t point = below(digits.size() + 1);
        if (point < digits.size()) {
            digits.insert(point == 0 ? 1 : point, ".");
        }
        if (below(2) == 0) {
            digits += std::string(below(2) == 0 ? "E" : "e") + (below(3) == 0 ? "-" : "+") +
                      std::to_string(below(30));
        }
        numbers.push_back(digits);
    }
    for (const std::string& number : numbers) {
        for (const std::string& text : {number, "-" + number}) {
            CompiledCode code{};
            const CompileResult result = compileTerm(testing::cp437Bytes(" " + text), code);
            const ParsedReal expected = parseReal(text);
            ASSERT_EQ(result.accepted(), expected.errorPosition == 0) << text;
            ASSERT_TRUE(std::equal(expected.value.bytes.begin(), expected.value.bytes.end(),
                                   code.begin() + 1))
                << text;
        }
    }
}

TEST(CompileTermTest, FlagsAndErrorsDoNotSurviveACall) {
    CompiledCode code;
    compileTerm(" TAN("_cp437, code);
    const CompileResult result = compileTerm(" X"_cp437, code);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(result.errorPosition, 0);
    EXPECT_EQ(result.trigFlag, 0);
    EXPECT_EQ(result.poleFlag, 0);
}

// The reported pair, the last error's code and the first's position, stays as it is; the first
// error's code, its character and an unknown name's beginning come beside it.
TEST(CompileTermTest, KeepsTheFirstErrorBesideTheLast) {
    struct Case {
        std::string term;
        int errorCode;
        int errorPosition;
        int firstErrorCode;
        char errorCharacter;
        int unknownNamePosition;
    };
    const Case cases[] = {
        {" SIN", 5, 5, 2, '\0', 0},           // SIN's missing "(", then the missing argument
        {" SIN*X", 3, 5, 2, '*', 0},          // the empty name of the argument comes second
        {" X**SIN(X", 4, 4, 3, '*', 4},       // an empty name begins where its error is
        {" SINXYZW(X)", 1, 9, 3, '(', 2},     // the name cut to six, then "(" after it
        {" X+s i n q(X)", 3, 11, 3, '(', 4},  // read across blanks, as a capital
        {" (X 2)", 7, 5, 1, '2', 0},
        {" 2*A B", 3, 17, 3, '\0', 4},  // "A~B~" across the blanks of the marks
    };
    for (const Case& c : cases) {
        CompiledCode code;
        const CompileResult result = compileTerm(testing::cp437Bytes(c.term), code);
        EXPECT_EQ(result.errorCode, c.errorCode) << c.term;
        EXPECT_EQ(result.errorPosition, c.errorPosition) << c.term;
        EXPECT_EQ(result.firstErrorCode, c.firstErrorCode) << c.term;
        EXPECT_EQ(result.errorCharacter, c.errorCharacter) << c.term;
        EXPECT_EQ(result.unknownNamePosition, c.unknownNamePosition) << c.term;
    }
}

// Code that does not fit is error code 0 at the position where it ran out; the code written
// is what fitted, then END in the last free byte at most.
TEST(CompileTermTest, CodeThatDoesNotFitIsErrorZero) {
    std::string xs = " X";
    while (xs.size() < 253) {
        xs += "+X";
    }
    // 127 operands and 126 additions: 253 bytes and END fit.
    CompileResult result;
    EXPECT_EQ(compiledBytes(xs, result).size(), 254u);
    EXPECT_EQ(result.errorPosition, 0);

    std::string ones = " 1";
    while (ones.size() < 253) {
        ones += "+1";
    }
    // 32 constants and 31 additions fill 255 bytes; the 33rd constant, at position 66, does
    // not fit, and nothing is written after it but END.
    const std::vector<std::uint8_t> bytes = compiledBytes(ones, result);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(result.errorPosition, 66);
    EXPECT_EQ(bytes.size(), 256u);
}

// One past the end of such a text would be position 0, "no error".
TEST(CompileTermTest, PreparedTextsAbove254CharactersAreRejected) {
    std::string x254(254, ' ');
    x254[1] = 'X';
    CompileResult result;
    EXPECT_EQ(compiledBytes(x254, result), bytesFromHex("00 1C"));
    EXPECT_EQ(result.errorPosition, 0);

    for (const std::string& term :
         {x254 + " ", std::string(256, ' '), std::string(" A") + std::string(250, ' ')}) {
        EXPECT_EQ(compiledBytes(term, result), bytesFromHex("1C"));
        EXPECT_EQ(result.errorCode, 0);
        EXPECT_EQ(result.errorPosition, 255);
    }
}

}  // namespace
}  // namespace quolivar::testing
