// Any 256 bytes as compiled code: the evaluator must not crash, read outside the buffer,
// or give a value that is no finite Real48-sized number.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "evaluator/evaluator.h"

namespace {

using namespace quolivar;

// Not an opcode: where the input ends, the code cannot go on.
constexpr std::uint8_t kNoOpcode = 0xA5;

constexpr double kPoints[] = {0, 1, -1, -3.75, 1e-30, 1.5e38, -1.5e38};
constexpr ParameterValues kParameters = {1, -2, 0, 1e30};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // On the heap at its exact size, so that AddressSanitizer sees any read past it.
    const auto code = std::make_unique<CompiledCode>();
    code->fill(kNoOpcode);
    std::copy_n(data, std::min(size, code->size()), code->begin());
    for (double x : kPoints) {
        const std::optional<double> value = evaluateCode(*code, x, kParameters);
        if (value) {
            require(std::fabs(*value) < 0x1p127);
            require(*value != 0 || !std::signbit(*value));
        }
    }
    return 0;
}
