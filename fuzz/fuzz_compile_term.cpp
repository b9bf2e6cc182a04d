// Any text of up to 255 bytes: the compiler must not crash, must end its code with END,
// write nothing behind it, give code that reads as postfix when it reports no error, and
// agree with the plain reference compiler in every byte and result. The same bytes as typed
// by a user get their error placed within the typed text.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "termcompiler/code_listing.h"
#include "termcompiler/internal/term_normalisation.h"
#include "termcompiler/opcodes.h"
#include "termcompiler/term_check.h"
#include "termcompiler/term_compiler.h"

#include "reference_compiler.h"

namespace {

using namespace quolivar;
using quolivar::testing::compiledOutcome;
using quolivar::testing::referenceOutcome;

constexpr std::uint8_t kUntouched = 0xA5;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// How many operands an opcode takes: POT, DIV and MOD are operators of two and also functions
// of one ("POT(X)", and "DI V(X)", a name read across a blank).
enum class Operands { none, one, two, oneOrTwo };

Operands operandsTaken(std::uint8_t op) {
    switch (op) {
        case opcode::kAdd:
        case opcode::kMultiply:
        case opcode::kSubtract:
        case opcode::kDivide:
            return Operands::two;
        case opcode::kPot:
        case opcode::kDiv:
        case opcode::kMod:
            return Operands::oneOrTwo;
        case opcode::kX:
        case opcode::kConst:
        case opcode::kPi:
        case opcode::kParameterA:
        case opcode::kParameterA + 1:
        case opcode::kParameterA + 2:
        case opcode::kParameterA + 3:
            return Operands::none;
        default:  // functions
            return Operands::one;
    }
}

// Every opcode finds its operands, and one value is left at the end. The stack depths that the
// code may have reached are followed as a set, for the opcodes that take one or two.
void requirePostfix(const CompiledCode& code, std::size_t length) {
    std::bitset<CompiledCode{}.size() + 1> depths;
    depths[0] = true;
    for (std::size_t i = 0; i + 1 < length; i += opcodeSize(code[i])) {
        require(code[i] < opcode::kEnd);
        const auto withOne = depths & ~decltype(depths)(1);         // a function: one in, one out
        const auto withTwo = (depths & ~decltype(depths)(3)) >> 1;  // an operator: two in, one out
        switch (operandsTaken(code[i])) {
            case Operands::none:
                depths <<= 1;
                break;
            case Operands::one:
                depths = withOne;
                break;
            case Operands::two:
                depths = withTwo;
                break;
            case Operands::oneOrTwo:
                depths = withOne | withTwo;
                break;
        }
        require(depths.any());
    }
    require(depths[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxTermLength) {
        return 0;
    }
    // On the heap at its exact size, so that AddressSanitizer sees any write past it.
    const auto code = std::make_unique<CompiledCode>();
    code->fill(kUntouched);
    const Cp437View term = cp437FromBytes(std::span(data, size));
    const CompileResult result = compileTerm(term, *code);

    const std::size_t length = codeLength(*code);
    require(length > 0);
    for (std::size_t i = length; i < code->size(); ++i) {
        require((*code)[i] == kUntouched);
    }
    require(result.error() <= kLastCompileError && result.trigFlag <= 1 && result.poleFlag <= 1);
    if (result.accepted()) {
        require(result.errorCode == 0);
        requirePostfix(*code, length);
    }

    const std::string bytes(term.bytes());
    require(compiledOutcome(bytes) == referenceOutcome(bytes));

    CompiledCode typedCode;
    const TypedTermCheck check = checkTypedTerm(term, typedCode);
    require(check.result.accepted() == (check.typedPosition == 0));
    require(check.typedPosition <= size + 1);
    require(!compileErrorWords(check.result).empty());
    return 0;
}
