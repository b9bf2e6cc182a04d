/*
 * Checks that compiled code is listed as postfix words, and that its length is found by stepping
 * over whole instructions rather than by searching for END's byte.
 */
#include "termcompiler/code_listing.h"

#include <gtest/gtest.h>

#include "cp437_bytes.h"

namespace quolivar {
namespace {

std::string listingOf(std::string_view term) {
    CompiledCode code{};
    compileTerm(testing::cp437Bytes(term), code);
    return listCode(code);
}

TEST(CodeListingTest, ReadsAsPostfix) {
    EXPECT_EQ(listingOf(" A*SIN(B*SQR(SIN(C*X)))"), "A~ B~ C~ X * SIN SQR * SIN * END");
    EXPECT_EQ(listingOf(" -2*X^1.5 MOD PI"), "CONST(-2) X CONST(1.5) POT * PI MOD END");
    EXPECT_EQ(listingOf(" 0.1"), "CONST(0.1) END");
}

TEST(CodeListingTest, ConstantBytesAreNotOpcodes) {
    // The fraction byte 1C is END's value, inside the constant 1 + 28 / 2^39.
    CompiledCode code{};
    // Opcode 1 takes the next six bytes as its constant, so END is the eighth byte and the length
    // 8; a plain search for 1C would stop at the third.
    const std::uint8_t bytes[] = {1, 0x81, 0x1C, 0, 0, 0, 0, 0x1C};
    std::copy(std::begin(bytes), std::end(bytes), code.begin());
    EXPECT_EQ(codeLength(code), 8u);
    EXPECT_EQ(listCode(code), "CONST(1.00000000005) END");
}

TEST(CodeListingTest, CodeWithoutEndHasNoLength) {
    CompiledCode code{};
    EXPECT_EQ(codeLength(code), 0u);
    EXPECT_EQ(listCode(code), "");
    code.fill(1);
    EXPECT_EQ(codeLength(code), 0u);
}

}  // namespace
}  // namespace quolivar
