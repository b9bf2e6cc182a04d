/*
 * Walks compiled code by the size of each opcode, so that the bytes of a constant are not taken
 * for opcodes. The listing first has the length measured and then repeats the same walk within it,
 * so code without END gives no text at all.
 */
#include "termcompiler/code_listing.h"

#include <algorithm>
#include <cstdio>

#include "numbers/real48.h"
#include "termcompiler/opcodes.h"

namespace quolivar {

namespace {

std::string constantText(const CompiledCode& code, std::size_t index) {
    // Needs all six bytes behind CONST inside the buffer; listCode ensures it, as codeLength has
    // stepped over them to reach END.
    Real48 value;
    std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(index + 1), kConstantSize,
                value.bytes.begin());
    // Twelve significant digits show every Real48 to its last decimal that matters.
    char text[32];
    std::snprintf(text, sizeof text, "CONST(%.12g)", real48ToDouble(value));
    return text;
}

std::string opcodeText(std::uint8_t byte) {
    if (byte < kTokenTexts.size()) {
        return std::string(kTokenTexts[byte]);
    }
    return "#" + std::to_string(byte);
}

}  // namespace

std::size_t codeLength(const CompiledCode& code) {
    // A CONST cut off by the buffer's end carries index past size, which ends the walk before
    // another read.
    for (std::size_t index = 0; index < code.size(); index += opcodeSize(code[index])) {
        if (code[index] == opcode::kEnd) {
            return index + 1;
        }
    }
    return 0;
}

std::string listCode(const CompiledCode& code) {
    const std::size_t length = codeLength(code);
    std::string listing;
    for (std::size_t index = 0; index < length; index += opcodeSize(code[index])) {
        if (!listing.empty()) {
            listing += ' ';
        }
        listing +=
            code[index] == opcode::kConst ? constantText(code, index) : opcodeText(code[index]);
    }
    return listing;
}

}  // namespace quolivar
