// The compiler against a plain reference compiler, with growing strings and vectors, over many
// seeded random terms.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "definitions/real48.h"
#include "termcompiler/code_listing.h"
#include "termcompiler/term_compiler.h"

namespace quolivar {
namespace {

struct Outcome {
    int errorCode = 0;
    int errorPosition = 0;
    int trigFlag = 0;
    int poleFlag = 0;
    std::vector<std::uint8_t> code;  // up to and including END

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    out << "error " << outcome.errorCode << " at " << outcome.errorPosition << ", flags "
        << outcome.trigFlag << outcome.poleFlag << ", code";
    for (std::uint8_t byte : outcome.code) {
        out << ' ' << static_cast<int>(byte);
    }
    return out;
}

// --- the reference compiler: each routine in its plainest form --------------------------

const std::vector<std::string> kTokens = {"",    "",    "+",   "*",   "A~",   "B~",  "C~",
                                          "D~",  "ABS", "NEG", "SQR", "SQRT", "-",   "/",
                                          "SIN", "COS", "TAN", "COT", "ATN",  "PI",  "LN",
                                          "EXP", "LG",  "POT", "INT", "DIV",  "MOD", "SIGN"};

bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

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
        if (term.size() > 255 || text_.size() > 254) {
            return Outcome{0, 255, 0, 0, {28}};
        }
        parseExpression();
        out_.code.push_back(28);
        if (overflowed_) {
            out_.errorCode = 0;
        }
        return out_;
    }

  private:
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

    void setError(int code) {
        out_.errorCode = code;
        if (out_.errorPosition == 0) {
            out_.errorPosition = position_;
        }
    }

    // Code that would not fit leaves room for END only, and stops all further code.
    void emit(const std::vector<std::uint8_t>& bytes) {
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
            if (std::string(")*+-/?\\^").find(current_) == std::string::npos && current_ != 0) {
                setError(1);
            }
        } else {
            std::string name;
            while (isCapital(current_) || current_ == '~') {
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
                    setError(3);
                } else {
                    if (current_ != '(') {
                        setError(2);
                    }
                    position_ -= 1;
                    parseFactor();
                    emit({static_cast<std::uint8_t>(found)});
                }
            }
        }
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

// --- random terms -----------------------------------------------------------------------

class TermGenerator {
  public:
    explicit TermGenerator(unsigned seed) : random_(seed) {}

    std::string grammatical() { return " " + expression(4); }

    std::string mutated() {
        std::string term = grammatical();
        for (int edits = 1 + below(3); edits > 0; --edits) {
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
                    term.insert(at, term.substr(below(static_cast<int>(term.size()) + 1), 6));
            }
        }
        return term;
    }

    std::string junk() {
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
        const int target = 60 + below(195);
        while (static_cast<int>(term.size()) < target) {
            term += pick({"+", "-", "*", "^", "/"}) + pick({"X", "-X", "7", "12", "2.5"});
        }
        return term;
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + below(static_cast<int>(choices.size())));
    }

    char interestingCharacter() {
        static const std::string kCharacters = " ()+-*/^?\\~.,$EeXxABCDabcdPIMODVSNT0123456789";
        return kCharacters[below(static_cast<int>(kCharacters.size()))];
    }

    std::string blanks() { return below(6) == 0 ? std::string(1 + below(2), ' ') : ""; }

    std::string number() {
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
                return pick({"SIN", "COS", "TAN", "COT", "ATN", "LN", "EXP", "LG", "SQR", "SQRT",
                             "ABS", "INT", "SIGN", "POT", "NEG", "DI V", "S I N"}) +
                       "(" + pick({"X", "A", "2"}) + ")";
            default:
                return "-" + pick({"X", "B", "3", "(X)"});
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
                return "-" + expression(depth - 1);
            default:
                return expression(depth - 1) +
                       pick({"+", "-", "*", "/", "^", " MOD ", " DIV ", "mod", "div", "\\", "?"}) +
                       expression(depth - 1);
        }
    }

    std::mt19937 random_;
};

Outcome compiled(const std::string& term) {
    CompiledCode code{};
    const CompileResult result = compileTerm(term, code);
    const std::size_t length = codeLength(code);
    return Outcome{result.errorCode, result.errorPosition, result.trigFlag, result.poleFlag,
                   std::vector<std::uint8_t>(code.begin(),
                                             code.begin() + static_cast<std::ptrdiff_t>(length))};
}

std::string printable(const std::string& term) {
    std::string text;
    for (unsigned char c : term) {
        text +=
            c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
    }
    return text;
}

TEST(CompilerDifferentialTest, AgreesWithTheReferenceOnRandomTerms) {
    TermGenerator generator(20240611);
    int mismatches = 0;
    int accepted = 0;
    int tooLong = 0;
    int overflowed = 0;
    for (int round = 0; round < 10000 && mismatches < 5; ++round) {
        for (const std::string& term :
             {generator.grammatical(), generator.mutated(), generator.junk(), generator.chain()}) {
            const Outcome expected = ReferenceCompiler().compile(term);
            const Outcome actual = compiled(term);
            accepted += actual.errorPosition == 0 ? 1 : 0;
            if (actual.errorPosition != 0 && actual.errorCode == 0) {
                ++(actual.code.size() == 1 ? tooLong : overflowed);
            }
            if (actual != expected) {
                ++mismatches;
                ADD_FAILURE() << "term \"" << printable(term) << "\"\n  compiler:  " << actual
                              << "\n  reference: " << expected;
            }
        }
    }
    // Enough terms pass, are too long, and run out of code room for the comparison to say much.
    EXPECT_GT(accepted, 5000);
    EXPECT_GT(tooLong, 100);
    EXPECT_GT(overflowed, 100);
    std::cout << accepted << " accepted, " << tooLong << " too long, " << overflowed
              << " out of code room\n";
}

}  // namespace
}  // namespace quolivar
