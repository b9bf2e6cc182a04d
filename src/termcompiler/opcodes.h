// The opcodes of the compiled code and their token texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quolivar {

namespace opcode {
inline constexpr std::uint8_t kX = 0;
inline constexpr std::uint8_t kConst = 1;  // six Real48 bytes follow
inline constexpr std::uint8_t kAdd = 2;
inline constexpr std::uint8_t kMultiply = 3;
inline constexpr std::uint8_t kParameterA = 4;  // B~ to D~ follow at 5 to 7
inline constexpr std::uint8_t kNeg = 9;
inline constexpr std::uint8_t kSubtract = 12;
inline constexpr std::uint8_t kDivide = 13;
inline constexpr std::uint8_t kSin = 14;
inline constexpr std::uint8_t kTan = 16;
inline constexpr std::uint8_t kPi = 19;
inline constexpr std::uint8_t kPot = 23;
inline constexpr std::uint8_t kDiv = 25;
inline constexpr std::uint8_t kMod = 26;
inline constexpr std::uint8_t kEnd = 28;
}  // namespace opcode

// Bytes of value behind CONST.
inline constexpr std::size_t kConstantSize = 6;

// Bytes the opcode takes in the code, its constant included: the step from one opcode to
// the next when code is read.
constexpr std::size_t opcodeSize(std::uint8_t byte) {
    return byte == opcode::kConst ? 1 + kConstantSize : 1;
}

// Text of each opcode, indexed by it. Entries 2 to 27 are the token table that names are
// looked up in; 0, 1 and 28 only serve listings.
inline constexpr std::array<std::string_view, 29> kTokenTexts = {
    "X",   "CONST", "+",  "*",   "A~",  "B~",  "C~",  "D~",   "ABS", "NEG",
    "SQR", "SQRT",  "-",  "/",   "SIN", "COS", "TAN", "COT",  "ATN", "PI",
    "LN",  "EXP",   "LG", "POT", "INT", "DIV", "MOD", "SIGN", "END",
};
inline constexpr std::uint8_t kFirstNamedToken = 2;
inline constexpr std::uint8_t kLastNamedToken = 27;

}  // namespace quolivar
