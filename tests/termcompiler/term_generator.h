// Seeded random terms of five kinds, for holding the compiler against its reference and for
// printing its outputs to compare two builds: the same seed gives the same terms.
#pragma once

#include <initializer_list>
#include <random>
#include <string>

namespace quolivar::testing {

// Builds terms by recursive random choice, as strings only; nothing here compiles or checks them.
// Two separate grammars feed the public methods: a loose one that also yields rejected forms, and
// a strict one for accepted terms, while a third kind damages the output of either. Every choice
// draws from one shared engine, so a result depends on the seed and on all calls made before it.
// Adding, dropping or reordering a draw therefore changes the terms that follow for the same seed.
class TermGenerator {
  public:
    explicit TermGenerator(unsigned seed) : random_(seed) {}

    // Follows the grammar in shape only: a number such as "2E", a small "a" or a doubled minus
    // makes some of these terms errors. The depth of 4 bounds the recursion to at most 16
    // operands.
    std::string grammatical() { return " " + expression(4); }

    // Accepted terms as users write them: blanks only between the parts, each name in
    // capitals or in small letters, every operator, function and form of number, minus signs
    // and nesting.
    std::string plain() { return " " + plainExpression(4); }

    std::string mutated() {
        std::string term = below(2) == 0 ? grammatical() : plain();
        for (int edits = 1 + below(3); edits > 0; --edits) {
            // Ranges up to and including size(), so an insertion can append. Erasing and replacing
            // need an existing character, hence their checks; at the end they leave the term as it
            // is, and the edit still counts.
            const std::size_t at = below(static_cast<int>(term.size()) + 1);
            switch (below(4)) {
                case 0:
                    term.insert(at, 1, interestingCharacter());
                    break;
                case 1:
                    if (at < term.size()) {
                        term.erase(at, 1);
                    }
                    break;
                case 2:
                    if (at < term.size()) {
                        term[at] = interestingCharacter();
                    }
                    break;
                default:
                    // Copies up to six characters from a random place to another, which can double
                    // a bracket, an operator or a whole name. A start at size() gives an empty
                    // piece.
                    term.insert(at, term.substr(below(static_cast<int>(term.size()) + 1), 6));
            }
        }
        return term;
    }

    std::string junk() {
        // One text in eight has 200 to 259 characters, on both sides of the compiler's limit of
        // 254; the others have 0 to 59, so the empty text occurs too.
        const int length = below(8) == 0 ? 200 + below(60) : below(60);
        std::string term;
        for (int i = 0; i < length; ++i) {
            term += below(10) == 0 ? static_cast<char>(below(256)) : interestingCharacter();
        }
        return term;
    }

    // Long chains of constants and X, so that code comes near and over 256 bytes.
    std::string chain() {
        std::string term = " 1";
        // The target is 60 to 254. The last addition starts at 253 characters at most and adds up
        // to four, such as "+2.5", so a chain never exceeds 257.
        const int target = 60 + below(195);
        while (static_cast<int>(term.size()) < target) {
            term += pick({"+", "-", "*", "^", "/"}) + pick({"X", "-X", "7", "12", "2.5"});
        }
        return term;
    }

  private:
    // Uniform from 0 to n - 1. n must be at least 1, as the distribution needs a range that is not
    // empty.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // Returns a std::string rather than the pointer, so that two picks can be joined with +. The
    // list must not be empty.
    std::string pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + below(static_cast<int>(choices.size())));
    }

    char interestingCharacter() {
        // The letters suffice to spell PI, SIN, MOD and DIV by chance. D stands twice and is drawn
        // twice as often as any other character.
        static const std::string kCharacters = " ()+-*/^?\\~.,$EeXxABCDabcdPIMODVSNT0123456789";
        return kCharacters[below(static_cast<int>(kCharacters.size()))];
    }

    std::string blanks() { return below(6) == 0 ? std::string(1 + below(2), ' ') : ""; }

    std::string number() {
        // A third of the numbers come from a list of edge forms: exponents without digits,
        // hexadecimal ones after "$", and values too large, such as 1E63.
        if (below(3) == 0) {
            return pick({"2E", "1E63", "1e-64", "1.8E38", "7E$A", "1E$FFFFFFFF", "1.", "0",
                         "12.5e+1", "3E-2", "1E$", "2E+", "99999999999999"});
        }
        std::string digits = std::to_string(below(1000));
        if (below(2) == 0) {
            digits += "." + std::to_string(below(100));
        }
        return digits;
    }

    std::string operand() {
        switch (below(4)) {
            case 0:
                return number();
            case 1:
                return pick({"X", "x", "A", "B", "C", "D", "PI", "a"});
            case 2:
                // One call in eight has a blank inside its name. "DI V" is then not replaced as an
                // operator word and reaches the compiler as a function name.
                return (below(8) == 0 ? pick({"DI V", "S I N"}) : functionName()) + "(" +
                       pick({"X", "A", "2"}) + ")";
            default:
                return "-" + pick({"X", "B", "3", "(X)"});
        }
    }

    std::string functionName() {
        return pick({"SIN", "COS", "TAN", "COT", "ATN", "LN", "EXP", "LG", "SQR", "SQRT", "ABS",
                     "INT", "SIGN", "POT", "NEG"});
    }

    std::string spaced(const std::string& part) {
        return (below(5) == 0 ? " " : "") + part + (below(5) == 0 ? " " : "");
    }

    std::string inSomeCase(std::string name) {
        if (below(4) == 0) {
            for (char& c : name) {
                // Shifts by the distance between the cases, which is right for the letters A to Z
                // only; a digit or bracket in the name would become another character.
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return name;
    }

    std::string plainNumber() {
        std::string number = std::to_string(below(3) == 0 ? below(1000000) : below(10));
        switch (below(6)) {
            case 0:
                number += "." + std::to_string(below(1000));
                break;
            case 1:
                // Digits always follow, so no exponent stays empty: 7 with ".5E" and 12 gives
                // "7.5E12". Exponents end at 19, which keeps the value far inside the range of a
                // Real48.
                number +=
                    pick({".", ".5E", "E", "e", "E+", "E-", "e-"}) + std::to_string(below(20));
                break;
            case 2:
                // Joins up to three runs of six digits, giving integers of up to 18 digits.
                number += std::to_string(below(1000000)) + std::to_string(below(1000000));
                break;
            default:
                break;
        }
        return number;
    }

    std::string plainOperand() {
        switch (below(4)) {
            case 0:
                return plainNumber();
            case 1:
                // Small a to d are left out, because only capitals count as parameters and " a*x"
                // is an error.
                return pick({"X", "x", "A", "B", "C", "D"});
            case 2:
                return inSomeCase("PI");
            default:
                return inSomeCase(functionName()) + (below(8) == 0 ? " (" : "(") +
                       pick({"X", "A", "2", "-X"}) + ")";
        }
    }

    std::string plainExpression(int depth) {
        if (depth == 0 || below(3) == 0) {
            return spaced(plainOperand());
        }
        switch (below(5)) {
            case 0:
                return spaced(inSomeCase(pick({"SIN", "SQR", "EXP", "ABS", "SQRT", "LN"})) + "(" +
                              plainExpression(depth - 1) + ")");
            case 1:
                return spaced("(" + plainExpression(depth - 1) + ")");
            case 2: {
                // One minus sign only: a second one is an error.
                const std::string operand = plainExpression(depth - 1);
                // Looks past leading blanks, which spaced() may have added. It also catches a
                // longer operand that merely starts with a minus, such as "-X+2".
                const bool signed_ = operand.find_first_not_of(' ') != std::string::npos &&
                                     operand[operand.find_first_not_of(' ')] == '-';
                // For the operand " -X" this gives "-( -X)".
                return spaced("-" + (signed_ ? "(" + operand + ")" : operand));
            }
            default:
                return plainExpression(depth - 1) +
                       pick({"+", "-", "*", "/", "^", "\\", "?", " MOD ", " DIV ", " mod ",
                             " div "}) +
                       plainExpression(depth - 1);
        }
    }

    std::string expression(int depth) {
        if (depth == 0 || below(3) == 0) {
            return blanks() + operand() + blanks();
        }
        switch (below(4)) {
            case 0:
                return pick({"SIN", "SQR", "EXP", "ABS"}) + blanks() + "(" + expression(depth - 1) +
                       ")";
            case 1:
                return "(" + expression(depth - 1) + ")";
            case 2:
                // The operand may itself start with a minus, so "--X" can arise here, unlike in
                // plainExpression.
                return "-" + expression(depth - 1);
            default:
                return expression(depth - 1) +
                       pick({"+", "-", "*", "/", "^", " MOD ", " DIV ", "mod", "div", "\\", "?"}) +
                       expression(depth - 1);
        }
    }

    std::mt19937 random_;
};

}  // namespace quolivar::testing
