#include "evaluator/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>

#include "numbers/real48.h"
#include "termcompiler/opcodes.h"

namespace quolivar {

namespace {

// Marks an undefined intermediate result; checked after every operation.
constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// exp and pow are called only where their result stays far below a double's overflow
// (2^1024); the range check after every operation then decides.
constexpr double kLog2Ceiling = 1000;

// The opcode whose token text this is; the names keep the code readable where opcodes.h
// names only what the compiler emits by number.
constexpr std::uint8_t opcodeNamed(std::string_view text) {
    for (std::size_t op = 0; op < kTokenTexts.size(); ++op) {
        if (kTokenTexts[op] == text) {
            return static_cast<std::uint8_t>(op);
        }
    }
    throw "no such opcode";
}

constexpr std::uint8_t kAbs = opcodeNamed("ABS");
constexpr std::uint8_t kSqr = opcodeNamed("SQR");
constexpr std::uint8_t kSqrt = opcodeNamed("SQRT");
constexpr std::uint8_t kCos = opcodeNamed("COS");
constexpr std::uint8_t kCot = opcodeNamed("COT");
constexpr std::uint8_t kAtn = opcodeNamed("ATN");
constexpr std::uint8_t kLn = opcodeNamed("LN");
constexpr std::uint8_t kExp = opcodeNamed("EXP");
constexpr std::uint8_t kLg = opcodeNamed("LG");
constexpr std::uint8_t kInt = opcodeNamed("INT");

// Operands each opcode below END takes from the stack: none for those that push a value,
// two for the infix operators, POT among them (so its function form, which leaves one,
// has no value), one for every function.
constexpr std::array<std::uint8_t, opcode::kEnd> kOperandCounts = [] {
    std::array<std::uint8_t, opcode::kEnd> counts{};
    counts.fill(1);
    for (std::string_view pushes : {"X", "CONST", "A~", "B~", "C~", "D~", "PI"}) {
        counts[opcodeNamed(pushes)] = 0;
    }
    for (std::string_view infix : {"+", "-", "*", "/", "POT", "DIV", "MOD"}) {
        counts[opcodeNamed(infix)] = 2;
    }
    return counts;
}();

double constantAt(const CompiledCode& code, std::size_t index) {
    Real48 value;
    std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(index + 1), kConstantSize,
                value.bytes.begin());
    return real48ToDouble(value);
}

double operandOf(const CompiledCode& code, std::size_t index, double x,
                 const ParameterValues& parameters) {
    const std::uint8_t op = code[index];
    if (op == opcode::kX) {
        return x;
    }
    if (op == opcode::kConst) {
        return constantAt(code, index);
    }
    if (op == opcode::kPi) {
        return std::numbers::pi;
    }
    return parameters[op - opcode::kParameterA];
}

double ofFunction(std::uint8_t op, double v) {
    switch (op) {
        case kAbs:
            return std::fabs(v);
        case opcode::kNeg:
            return -v;
        case kSqr:
            return v * v;
        case kSqrt:
            return v >= 0 ? std::sqrt(v) : kUndefined;
        case opcode::kSin:
            return std::sin(v);
        case kCos:
            return std::cos(v);
        case opcode::kTan:
            return std::tan(v);
        case kCot: {
            const double sine = std::sin(v);
            return sine != 0 ? std::cos(v) / sine : kUndefined;
        }
        case kAtn:
            return std::atan(v);
        case kLn:
            return v > 0 ? std::log(v) : kUndefined;
        case kExp:
            return v * std::numbers::log2e < kLog2Ceiling ? std::exp(v) : kUndefined;
        case kLg:
            return v > 0 ? std::log10(v) : kUndefined;
        case kInt:
            return std::trunc(v);
        default:  // SIGN
            return static_cast<double>((v > 0) - (v < 0));
    }
}

// x^y; a negative base only with an integral exponent, zero only with a positive one or 0.
double power(double base, double exponent) {
    if (base < 0 && std::trunc(exponent) != exponent) {
        return kUndefined;
    }
    if (base == 0) {
        return exponent < 0 ? kUndefined : std::pow(base, exponent);
    }
    if (exponent * std::log2(std::fabs(base)) >= kLog2Ceiling) {
        return kUndefined;
    }
    return std::pow(base, exponent);
}

// DIV and MOD work on the integer parts of their operands; the quotient truncates, the
// remainder has the dividend's sign. fmod is exact, so the quotient is too.
double integerQuotient(double dividend, double divisor, bool remainder) {
    const double a = std::trunc(dividend);
    const double b = std::trunc(divisor);
    if (b == 0) {
        return kUndefined;
    }
    const double rest = std::fmod(a, b);
    return remainder ? rest : (a - rest) / b;
}

double ofOperator(std::uint8_t op, double left, double right) {
    switch (op) {
        case opcode::kAdd:
            return left + right;
        case opcode::kMultiply:
            return left * right;
        case opcode::kSubtract:
            return left - right;
        case opcode::kDivide:
            return right != 0 ? left / right : kUndefined;
        case opcode::kPot:
            return power(left, right);
        case opcode::kDiv:
            return integerQuotient(left, right, false);
        default:  // MOD
            return integerQuotient(left, right, true);
    }
}

}  // namespace

std::optional<double> evaluateCode(const CompiledCode& code, double x,
                                   const ParameterValues& parameters) {
    // Each opcode takes at least one byte and pushes at most one value, so the stack can
    // never hold more values than the buffer has bytes.
    std::array<double, std::tuple_size_v<CompiledCode>> stack;
    std::size_t depth = 0;
    for (std::size_t index = 0; index < code.size(); index += opcodeSize(code[index])) {
        const std::uint8_t op = code[index];
        if (op >= opcode::kEnd) {
            return op == opcode::kEnd && depth == 1 ? std::optional(stack[0]) : std::nullopt;
        }
        const std::uint8_t operands = kOperandCounts[op];
        if (depth < operands || (op == opcode::kConst && index + kConstantSize >= code.size())) {
            return std::nullopt;
        }
        double result = 0;
        if (operands == 0) {
            result = operandOf(code, index, x, parameters);
            ++depth;
        } else if (operands == 1) {
            result = ofFunction(op, stack[depth - 1]);
        } else {
            result = ofOperator(op, stack[depth - 2], stack[depth - 1]);
            --depth;
        }
        // Beyond what a Real48 holds there is no value (also for NaN); below its smallest a
        // value is held as zero.
        if (!(std::fabs(result) < kBeyondReal48)) {
            return std::nullopt;
        }
        stack[depth - 1] = std::fabs(result) < kSmallestReal48 ? 0.0 : result;
    }
    return std::nullopt;
}

}  // namespace quolivar
