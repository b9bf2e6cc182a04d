/*
 * Compiles a term to postfix byte code by recursive descent, and puts this result and
 * compileTerm's into the same Outcome form for comparison. A term is first marked, then its
 * operator words are replaced, then it is parsed while the code is written. The parsing methods
 * share the text, the current character and the Outcome. A factor is entered with the current
 * character still before the operand and leaves it on the first one behind. Nothing resets this
 * state, so an object serves for one term.
 */
#include "reference_compiler.h"

#include <algorithm>

#include "cp437_bytes.h"
#include "numbers/real48.h"
#include "termcompiler/code_listing.h"
#include "termcompiler/term_compiler.h"

namespace quolivar::testing {
namespace {

// A name's index is its opcode. 0 and 1, X and a constant, stay empty here, and the search starts
// at 2, so an empty name matches nothing and counts as unknown.
const std::vector<std::string> kTokens = {"",    "",    "+",   "*",   "A~",   "B~",  "C~",
                                          "D~",  "ABS", "NEG", "SQR", "SQRT", "-",   "/",
                                          "SIN", "COS", "TAN", "COT", "ATN",  "PI",  "LN",
                                          "EXP", "LG",  "POT", "INT", "DIV",  "MOD", "SIGN"};

bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

char capital(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Puts a tilde and four blanks behind each letter A to D that has no capital beside it; a small
// letter beside it does not prevent the mark. Positions count from 1. In " A*X" the A at 2 gives "
// A~    *X", and the step of 6 goes on at the "*", now at 8.
std::string referenceMarkParameters(std::string text) {
    for (char letter : std::string("ABCD")) {
        std::size_t i = 1;
        while (i <= text.size()) {
            const std::size_t length = text.size();
            const bool alone = text[i - 1] == letter && (i == 1 || !isCapital(text[i - 2])) &&
                               (i == length || !isCapital(text[i]));
            if (alone) {
                text.insert(i, "~    ");
                i += 6;
            } else {
                i += 1;
            }
        }
    }
    return text;
}

// Turns MOD into "?" and DIV into a backslash in any mix of case, also inside longer words: "
// XMODY" becomes " X?Y". It must run after the marking, which needs the neighbouring letters still
// in place.
std::string referenceReplaceOperatorWords(const std::string& text) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    std::string result;
    std::size_t p = 1;
    while (p <= text.size()) {
        std::string three;
        if (p + 2 <= text.size()) {
            three = {upper(text[p - 1]), upper(text[p]), upper(text[p + 1])};
        }
        if (three == "MOD") {
            result += '?';
            p += 3;
        } else if (three == "DIV") {
            result += '\\';
            p += 3;
        } else {
            result += text[p - 1];
            p += 1;
        }
    }
    return result;
}

class ReferenceCompiler {
  public:
    Outcome compile(const std::string& term) {
        text_ = referenceReplaceOperatorWords(referenceMarkParameters(term));
        // The prepared text has its own limit because each mark adds five characters: a blank and
        // 60 times "A+" are 121 characters as typed, but 421 once marked. The outcome is then END
        // alone, with error code 0 at position 255.
        if (term.size() > 255 || text_.size() > 254) {
            return Outcome{0, 255, 0, 0, {28}};
        }
        parseExpression();
        out_.code.push_back(28);
        // Errors met after the overflow may have set another code, so 0 is put back here; the
        // first error's position and code stay.
        if (overflowed_) {
            out_.errorCode = 0;
        }
        return out_;
    }

  private:
    // Skips blanks, so names may be read across them. Past the end the current character is 0,
    // just as for a NUL in the text, and the position still grows with each call.
    void nextChar() {
        position_ += 1;
        while (position_ <= static_cast<int>(text_.size()) && text_[position_ - 1] == ' ') {
            position_ += 1;
        }
        if (position_ > static_cast<int>(text_.size())) {
            current_ = 0;
        } else {
            current_ = text_[position_ - 1];
            if (current_ >= 'a' && current_ <= 'z') {
                current_ = static_cast<char>(current_ - 'a' + 'A');
            }
        }
    }

    // The error code is that of the last error, while the position and the other details belong to
    // the first. Position 0 can mean no error because reading has always begun, at 1 or later,
    // before this is called.
    void setError(int code) {
        out_.errorCode = code;
        if (out_.errorPosition == 0) {
            out_.errorPosition = position_;
            out_.firstErrorCode = code;
            out_.errorCharacter = static_cast<unsigned char>(current_);
            // The position may lie well past the end, so it is limited to one past it before
            // looking back over blanks to the last real character.
            std::size_t before = std::min<std::size_t>(position_, text_.size() + 1) - 1;
            while (before >= 1 && text_[before - 1] == ' ') {
                before -= 1;
            }
            out_.characterBefore =
                before >= 1 ? static_cast<unsigned char>(capital(text_[before - 1])) : 0;
        }
    }

    // Code that would not fit leaves room for END only, and stops all further code.
    void emit(const std::vector<std::uint8_t>& bytes) {
        // An instruction goes in whole or not at all: after 248 bytes a constant of 7 still fits,
        // after 249 it does not. With at most 255 bytes here, END is at most the 256th.
        if (overflowed_ || out_.code.size() + bytes.size() > 255) {
            overflowed_ = true;
            setError(0);
            return;
        }
        out_.code.insert(out_.code.end(), bytes.begin(), bytes.end());
    }

    void parseFactor() {
        nextChar();
        if (current_ == 0 || current_ == ')') {
            setError(5);
            return;
        }
        bool minus = false;
        if (current_ == '-') {
            minus = true;
            nextChar();
        }
        bool number = false;
        if (current_ == '(') {
            parenDepth_ += 1;
            parseExpression();
            parenDepth_ -= 1;
            if (current_ != ')') {
                setError(4);
            }
            nextChar();
        } else if (current_ >= '0' && current_ <= '9') {
            number = true;
            const int p = position_;
            // The added "?" belongs to no number, so parsing must stop at some position k, and the
            // number is the k - 1 characters before it. In " 2.5*X" p is 2 and k is 4; the
            // position is set to 4, the "5", and nextChar goes on to the "*".
            const int k = parseReal(text_.substr(p - 1) + "?").errorPosition;
            const std::string numberText = (minus ? "-" : "") + text_.substr(p - 1, k - 1);
            const ParsedReal value = parseReal(numberText);
            if (value.errorPosition != 0) {
                setError(6);
            }
            std::vector<std::uint8_t> constant = {1};
            constant.insert(constant.end(), value.value.bytes.begin(), value.value.bytes.end());
            emit(constant);
            position_ = p + k - 2;
            nextChar();
            // The end of the text needs its own test, as find does not see a string's terminating
            // 0.
            if (std::string(")*+-/?\\^").find(current_) == std::string::npos && current_ != 0) {
                setError(1);
            }
        } else {
            std::string name;
            const int nameStart = position_;
            while (isCapital(current_) || current_ == '~') {
                // Further letters are read but dropped, so SINXYZW is looked up as SINXYZ. No
                // known name is longer than four letters, so the cut cannot make one match.
                if (name.size() < 6) {
                    name += current_;
                }
                nextChar();
            }
            if (name == "X") {
                emit({0});
            } else if (name == "A~" || name == "B~" || name == "C~" || name == "D~") {
                emit({static_cast<std::uint8_t>(4 + name[0] - 'A')});
            } else {
                int found = 0;
                for (int index = 2; index <= 27; ++index) {
                    if (kTokens[index] == name) {
                        found = index;
                    }
                }
                if (found >= 14 && found <= 19) {
                    out_.trigFlag = 1;
                }
                if (found == 16) {
                    out_.poleFlag = 1;
                }
                if (found == 19) {
                    emit({19});
                } else if (found == 0) {
                    if (out_.errorPosition == 0) {
                        out_.unknownNamePosition = nameStart;
                    }
                    setError(3);
                } else {
                    if (current_ != '(') {
                        setError(2);
                    }
                    // Steps back so that the nextChar in parseFactor reads the "(" again and takes
                    // the argument as a factor in parentheses. The opcode follows the argument:
                    // SIN(X) gives X SIN.
                    position_ -= 1;
                    parseFactor();
                    emit({static_cast<std::uint8_t>(found)});
                }
            }
        }
        // A number already carries its minus in the constant. Other operands get NEG here, before
        // the caller sees a "^", so -X^2 gives X NEG CONST(2) POT.
        if (minus && !number) {
            emit({9});
        }
    }

    void parsePower() {
        if (current_ == '^') {
            parseFactor();
            emit({23});
        }
    }

    // Works from left to right, each operator written once its right operand and that operand's
    // power are: X/2*X gives X CONST(2) / X *.
    void parseProducts() {
        do {
            if (current_ == '*') {
                parseFactor();
                parsePower();
                emit({3});
            } else if (current_ == '/') {
                parseFactor();
                parsePower();
                emit({13});
                out_.poleFlag = 1;
            } else if (current_ == '\\') {
                parseFactor();
                parsePower();
                emit({25});
                out_.poleFlag = 1;
            } else if (current_ == '?') {
                parseFactor();
                parsePower();
                emit({26});
                out_.poleFlag = 1;
            }
        } while (current_ == '*' || current_ == '/' || current_ == '?' || current_ == '\\');
    }

    // Ends at the end of the text, at a ")", which is left for the factor that opened it, or after
    // an error. The loop body runs once even if the first factor failed, so a later error can
    // still replace the error code. X+2*X^2 gives X CONST(2) X CONST(2) POT * +.
    void parseExpression() {
        parseFactor();
        do {
            if (current_ == '-') {
                parseFactor();
                parseProducts();
                parsePower();
                emit({12});
            } else if (current_ == '+') {
                parseFactor();
                parseProducts();
                parsePower();
                emit({2});
            } else if (std::string("*/\\?^").find(current_) != std::string::npos && current_ != 0) {
                parseProducts();
                parsePower();
            } else if (current_ == '(') {
                setError(1);
            } else if (current_ == ')') {
                if (parenDepth_ == 0) {
                    setError(7);
                }
                return;
            } else if (current_ != 0) {
                setError(1);
            }
        } while (current_ != 0 && out_.errorPosition == 0);
    }

    std::string text_;
    int position_ = 0;
    char current_ = 0;
    int parenDepth_ = 0;
    bool overflowed_ = false;
    Outcome out_;
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << "error " << outcome.errorCode << " at " << outcome.errorPosition << ", flags "
        << outcome.trigFlag << outcome.poleFlag << ", code";
    // Printed as numbers, since a stream would write these bytes as characters.
    for (std::uint8_t byte : outcome.code) {
        out << ' ' << static_cast<int>(byte);
    }
    return out << ", first error " << outcome.firstErrorCode << " at character "
               << outcome.errorCharacter << " after " << outcome.characterBefore
               << ", unknown name at " << outcome.unknownNamePosition;
}

Outcome referenceOutcome(const std::string& term) {
    return ReferenceCompiler().compile(term);
}

// Only the code up to END is compared; code without END has length 0 and so cannot equal the
// reference's, which always ends in 28. The characters go through unsigned char, as in the
// reference, so that bytes from 80 hex up do not turn negative.
Outcome compiledOutcome(const std::string& term) {
    CompiledCode code{};
    const CompileResult result = compileTerm(testing::cp437Bytes(term), code);
    const std::size_t length = codeLength(code);
    return Outcome{
        result.errorCode,
        result.errorPosition,
        result.trigFlag,
        result.poleFlag,
        std::vector<std::uint8_t>(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(length)),
        result.firstErrorCode,
        static_cast<unsigned char>(result.errorCharacter),
        static_cast<unsigned char>(result.characterBefore),
        result.unknownNamePosition};
}

}  // namespace quolivar::testing
