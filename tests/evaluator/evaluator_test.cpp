// The evaluator over compiled terms: chosen values, the undefined points, damaged code, and
// a comparison with the same formulas written in C++.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "evaluator/evaluator.h"
#include "termcompiler/code_listing.h"
#include "termcompiler/opcodes.h"
#include "text/cp437.h"

namespace quolivar {
namespace {

// Term texts pass through compileTerm into a code buffer, and evaluateCode runs that buffer for
// one x and these four parameters, giving an optional that is empty where the term has no value.
// The table and the formula sweep take that whole path, while the damaged buffers are written by
// hand and reach the evaluator without the compiler. Changing a parameter here means reworking the
// table, which spells the numbers out as literals; the sweep reads them from this array.
constexpr ParameterValues kParameters = {2, 3, -0.5, 4};  // A, B, C, D

// Puts a blank before the term, because the compiler works on a text with a leading blank. A
// compile error is reported but does not end the test, so the caller still gets a buffer to run.
CompiledCode compiled(Cp437View term) {
    // Zeroed first, so that bytes the compiler leaves alone have a defined value.
    CompiledCode code{};
    const CompileResult result = compileTerm(" "_cp437 + term, code);
    EXPECT_EQ(result.errorPosition, 0) << term;
    return code;
}

std::optional<double> valueOf(Cp437View term, double x) {
    return evaluateCode(compiled(term), x, kParameters);
}

struct Case {
    Cp437View term;
    double x;
    std::optional<double> expected;  // none: undefined there
};

TEST(EvaluatorTest, ValuesAndUndefinedPointsOfTerms) {
    const std::optional<double> none;
    // Some rows pin a reading that differs from ordinary algebra. Powers group from the left:
    // 2^3^2 is 8^2 = 64, not 2^9 = 512. In A+B^C*D the factor after the power multiplies the whole
    // sum: (2 + 0.577) * 4 is about 10.31, where the usual order would give 4.31.
    const Case cases[] = {
        // operands and arithmetic
        {"X"_cp437, 1.5, 1.5},
        {"A*X+B-C/D"_cp437, 4, 2 * 4 + 3 - (-0.5 / 4)},
        {"PI"_cp437, 0, std::numbers::pi},
        {"-X^2"_cp437, 3, 9},  // (-X)^2
        {"2^3^2"_cp437, 0, 64},
        {"A+B^C*D"_cp437, 0, (2 + std::pow(3, -0.5)) * 4},
        {"1.5E2*X"_cp437, 2, 300},
        // functions
        {"ABS(X)"_cp437, -2.5, 2.5},
        {"NEG(X)"_cp437, 2.5, -2.5},
        {"SQR(X)"_cp437, -3, 9},
        {"SQRT(X)"_cp437, 16, 4},
        {"SQRT(X)"_cp437, 0, 0},
        {"SQRT(X)"_cp437, -1, none},
        {"SIN(X)"_cp437, std::numbers::pi / 2, 1},
        {"COS(X)"_cp437, 0, 1},
        {"TAN(X)"_cp437, std::numbers::pi / 4, std::tan(std::numbers::pi / 4)},
        {"COT(X)"_cp437, 1, std::cos(1) / std::sin(1)},
        {"COT(X)"_cp437, 0, none},
        {"ATN(X)"_cp437, 1, std::numbers::pi / 4},
        {"LN(X)"_cp437, std::numbers::e, 1},
        {"LN(X)"_cp437, 0, none},
        {"LN(X)"_cp437, -1, none},
        {"LG(X)"_cp437, 1000, 3},
        {"LG(X)"_cp437, 0, none},
        {"EXP(X)"_cp437, 1, std::numbers::e},
        {"EXP(X)"_cp437, -1000, 0},
        {"EXP(X)"_cp437, 88, std::exp(88)},
        {"EXP(X)"_cp437, 89, none},  // beyond the largest Real48, about 1.7E38
        {"INT(X)"_cp437, -2.7, -2},
        {"INT(X)"_cp437, 2.7, 2},
        {"SIGN(X)"_cp437, -0.1, -1},
        {"SIGN(X)"_cp437, 0, 0},
        {"SIGN(X)"_cp437, 7, 1},
        // the power
        {"X^0.5"_cp437, 4, 2},
        {"X^3"_cp437, -2, -8},
        {"X^0.5"_cp437, -4, none},
        {"X^-1"_cp437, 0, none},
        {"X^0"_cp437, 0, 1},
        {"X^2"_cp437, 0, 0},
        {"X^1000"_cp437, 10, none},
        {"X^-1000"_cp437, 10, 0},   // below the smallest Real48: held as zero
        {"POT(X)"_cp437, 2, none},  // the function form lacks its second operand
        // DIV and MOD: integer parts, truncating, the remainder with the dividend's sign
        {"X DIV 2"_cp437, 7.9, 3},
        {"X DIV 2"_cp437, -7.9, -3},
        {"X MOD 3"_cp437, 7.9, 1},
        {"X MOD 3"_cp437, -7.9, -1},
        {"X MOD -3"_cp437, 7, 1},
        {"7 DIV X"_cp437, -2.5, -3},
        {"X DIV 0.5"_cp437, 3, none},  // the divisor's integer part is 0
        {"X MOD 0"_cp437, 3, none},
        // division and range
        {"1/X"_cp437, 0, none},
        {"1/X"_cp437, 4, 0.25},
        {"X*X*X*X*X"_cp437, 1E10, none},
        {"X*X*X*X*X"_cp437, 1E7, 1E35},
        {"1/(X-X)+1"_cp437, 5, none},  // undefined inside stays undefined
    };
    for (const Case& c : cases) {
        const std::optional<double> value = valueOf(c.term, c.x);
        // Must be fatal: the comparison below dereferences both optionals, and the expected one
        // may be empty.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.term << " at " << c.x;
        if (value) {
            // The tolerance is absolute up to magnitude 1 and relative above it: 1e-12 for an
            // expected 0.25, but 1e23 for 1E35.
            EXPECT_NEAR(*value, *c.expected, 1e-12 * std::max(1.0, std::fabs(*c.expected)))
                << c.term << " at " << c.x;
        }
    }
}

TEST(EvaluatorTest, ZeroComesOutPositive) {
    // In IEEE arithmetic -3 * 0 is -0.0, which compares equal to 0.0, so only the sign bit can
    // tell the two apart.
    const std::optional<double> value = valueOf("-X*0"_cp437, 3);
    ASSERT_TRUE(value);
    EXPECT_FALSE(std::signbit(*value));
}

// Fills the whole buffer before copying the given bytes over its start, so the fill value is what
// the evaluator meets behind them. The list must not be longer than the buffer.
CompiledCode rawCode(std::initializer_list<std::uint8_t> bytes, std::uint8_t fill = 0) {
    CompiledCode code;
    code.fill(fill);
    std::copy(bytes.begin(), bytes.end(), code.begin());
    return code;
}

TEST(EvaluatorTest, DamagedCodeHasNoValue) {
    const std::uint8_t end = opcode::kEnd;
    const std::uint8_t x = opcode::kX;
    const std::uint8_t add = opcode::kAdd;
    // The intact counterpart of the buffers below: X and END alone give x back, so their lack of a
    // value comes from the damage.
    EXPECT_EQ(evaluateCode(rawCode({x, end}), 2, kParameters), 2.0);
    EXPECT_FALSE(evaluateCode(rawCode({end}), 2, kParameters));          // no value left
    EXPECT_FALSE(evaluateCode(rawCode({x, x, end}), 2, kParameters));    // two values left
    EXPECT_FALSE(evaluateCode(rawCode({x, add, end}), 2, kParameters));  // an operand short
    EXPECT_FALSE(evaluateCode(rawCode({x, 29, end}), 2, kParameters));   // no such opcode
    EXPECT_FALSE(evaluateCode(rawCode({x, 255, end}), 2, kParameters));
    // With X in each byte, the evaluator has to stop by itself, as no END will ever come.
    EXPECT_FALSE(evaluateCode(rawCode({}, x), 2, kParameters));  // no END at all
    EXPECT_FALSE(evaluateCode(rawCode({}, opcode::kConst), 2, kParameters));

    // A constant whose six bytes would run past the buffer's end is not read; on the heap at
    // its exact size, so that AddressSanitizer would see a read past it.
    const auto cut = std::make_unique<CompiledCode>(rawCode({x}, opcode::kNeg));
    (*cut)[250] = opcode::kConst;
    // X leaves one value and each NEG up to byte 249 replaces it with another, so evaluation
    // arrives at the cut constant with a sound stack.
    EXPECT_FALSE(evaluateCode(*cut, 2, kParameters));
}

TEST(EvaluatorTest, ReadsNothingBehindEnd) {
    CompiledCode code = compiled("X+1"_cp437);
    const std::optional<double> before = evaluateCode(code, 2, kParameters);
    // Starts at codeLength, so the compiled bytes stay as they are and only what follows them is
    // overwritten, each byte with its own index.
    for (std::size_t i = codeLength(code); i < code.size(); ++i) {
        code[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(evaluateCode(code, 2, kParameters), before);
    // Fixes the value itself, 2 + 1; without this, two empty results would also count as equal.
    EXPECT_EQ(before, 3.0);
}

// --- the same formulas in C++ -----------------------------------------------------------

struct Formula {
    Cp437View term;
    // One signature serves all the formulas; a parameter that a formula does not use is left
    // unnamed.
    std::function<double(double x, double a, double b, double c, double d)> reference;
};

TEST(EvaluatorTest, AgreesWithTheFormulasInCpp) {
    const std::vector<Formula> formulas = {
        {"A*SIN(B*SQR(SIN(C*X)))"_cp437,
         [](double x, double a, double b, double c, double) {
             const double s = std::sin(c * x);
             return a * std::sin(b * (s * s));
         }},
        {"A*SIN(B*(X+C))*EXP(D*(X+C))"_cp437,
         [](double x, double a, double b, double c, double d) {
             return a * std::sin(b * (x + c)) * std::exp(d * (x + c));
         }},
        {"SQRT(ABS(X))*EXP(-X^2/2)+LN(X+1)*A-B*X^3"_cp437,
         [](double x, double a, double b, double, double) {
             // The sign binds before the power, so the exponent is (-x)^2/2 and grows with x: at x
             // = 2 it is +2, not -2.
             return std::sqrt(std::fabs(x)) * std::exp(std::pow(-x, 2) / 2) + std::log(x + 1) * a -
                    b * std::pow(x, 3);
         }},
        {"(X-A)*(X-B)*(X-C)*(X-D)/(X^2+1)+PI*X-0.5"_cp437,
         [](double x, double a, double b, double c, double d) {
             return (x - a) * (x - b) * (x - c) * (x - d) / (x * x + 1) + std::numbers::pi * x -
                    0.5;
         }},
        {"ATN(X)*COS(A*X)-TAN(X/B)+LG(ABS(X)+1)"_cp437,
         [](double x, double a, double b, double, double) {
             return std::atan(x) * std::cos(a * x) - std::tan(x / b) + std::log10(std::fabs(x) + 1);
         }},
        {"INT(X*D) MOD 7+SIGN(X-C)*(X DIV B)"_cp437,
         [](double x, double, double b, double c, double d) {
             // fmod keeps the dividend's sign, as MOD does, and the difference of two comparisons
             // gives SIGN as -1, 0 or 1. At x = 400/37, about 10.81, X*D is 43.24: 43 MOD 7 is 1,
             // the sign is 1 and 10 DIV 3 is 3, which makes 4.
             return std::fmod(std::trunc(x * d), 7) +
                    ((x - c > 0) - (x - c < 0)) * std::trunc(std::trunc(x) / std::trunc(b));
         }},
    };
    for (const Formula& formula : formulas) {
        const CompiledCode code = compiled(formula.term);
        for (int step = -400; step <= 400; ++step) {
            // Dividing by a double keeps the fraction. The 801 points run from about -10.81 to
            // 10.81 and include 0 and, at step -37, exactly -1, where LN(X+1) has its pole.
            const double x = step / 37.0;
            const double expected = formula.reference(x, kParameters[0], kParameters[1],
                                                      kParameters[2], kParameters[3]);
            const std::optional<double> value = evaluateCode(code, x, kParameters);
            // Beyond the largest Real48 the point has no value either.
            if (!(std::fabs(expected) < 0x1p127)) {
                // The negated comparison is also true for NaN, so this branch covers x below -1 in
                // the third formula, where std::log yields NaN, as well as the infinity at -1.
                EXPECT_FALSE(value) << formula.term << " at " << x;
                continue;
            }
            ASSERT_TRUE(value) << formula.term << " at " << x;
            // A purely relative bound would shrink to nothing where the expected value is 0, as in
            // the first formula at x = 0; the floor of 1 keeps it at 1e-9.
            EXPECT_NEAR(*value, expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                << formula.term << " at " << x;
        }
    }
}

}  // namespace
}  // namespace quolivar
