// What a field accepts of a typed text and what it then stores: the rules of a commit, apart
// from drawing and sound, for the editor's field loop and the companion tool alike. The text
// they check is an entry, as typedEntry (typed_entry.h) makes it of what was typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/real48.h"
#include "termcompiler/term_compiler.h"
#include "text/cp437.h"

namespace quolivar {

// What a 16-bit integer field accepts as the nearest integer: its signed and its unsigned
// reading together.
inline constexpr std::int32_t kSmallestInteger = -32768;
inline constexpr std::int32_t kLargestInteger = 65535;

enum class Refusal : std::uint8_t {
    none,
    termError,    // the term compiler found an error
    termTooLong,  // more characters than the record holds for a term
    notANumber,   // parseReal cannot read the whole text as one number
    outOfRange,   // the nearest integer lies outside kSmallestInteger..kLargestInteger
};

struct Verdict {
    Refusal refusal = Refusal::none;
    // Where the text is wrong, counted in the typed text from 1; one past its last character
    // that is not a blank when it ended too early; 0 when accepted or out of range.
    std::size_t errorPosition = 0;

    bool accepted() const { return refusal == Refusal::none; }
};

struct TermVerdict : Verdict {
    Cp437Text term;          // the entry: what is stored
    CompileResult compiled;  // of the text the editor hands the compiler; error() says why
};

struct RealVerdict : Verdict {
    Real48 value;  // what is stored, with all the precision parseReal gives
};

struct IntegerVerdict : Verdict {
    std::uint16_t bits = 0;  // what is stored: the nearest integer modulo 65536
};

// A term field: the compiler must accept the entry (checkTypedTerm), and the record must hold
// it.
TermVerdict checkTermText(Cp437View entry);
// A real field: the entry, blanks removed wherever they stand, must be one number.
RealVerdict checkRealText(Cp437View entry);
// An integer field: as a real field, and its nearest integer must fit 16 bits.
IntegerVerdict checkIntegerText(Cp437View entry);

// Why a number field refused the entry, in German words (code page 437), as the editor's
// message row and the companion tool both say it. placed: the words belong to the verdict's
// errorPosition; a number out of range has none.
struct NumberRefusal {
    Cp437Text words;
    bool placed = false;
};
NumberRefusal numberRefusal(const Verdict& verdict, Cp437View number);

}  // namespace quolivar
