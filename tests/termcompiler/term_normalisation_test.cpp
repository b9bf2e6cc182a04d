#include "termcompiler/internal/term_normalisation.h"

#include <gtest/gtest.h>

#include <string>

#include "escaped_bytes.h"
#include "text/cp437.h"

namespace quolivar {
namespace {

struct NormalisationCase {
    std::string term;
    std::string marked;    // after markParameters
    std::string prepared;  // after replaceOperatorWords of that
};

void PrintTo(const NormalisationCase& c, std::ostream* out) {
    testing::printTermParameter(c.term, out);
}

// The code page 437 bytes of a text, as the normalisation reads them.
std::string bytesOf(Cp437View text) {
    return std::string(text.bytes());
}

// "|" stands for the mark's tilde and four blanks, so the columns stay readable.
std::string withMarks(std::string text) {
    std::string expanded;
    for (char c : text) {
        expanded += c == '|' ? std::string(kParameterMark) : std::string(1, c);
    }
    return expanded;
}

class NormalisationTest : public ::testing::TestWithParam<NormalisationCase> {};

TEST_P(NormalisationTest, MarksThenReplaces) {
    const NormalisationCase& c = GetParam();
    const PreparedText marked = markParameters(c.term);
    EXPECT_EQ(marked.view(), withMarks(c.marked));
    EXPECT_EQ(replaceOperatorWords(marked.view()).view(), withMarks(c.prepared));

    // The one pass also lists what a reader that skips blanks sees.
    NonBlankCharacters nonBlanks;
    const std::string prepared = withMarks(c.prepared);
    EXPECT_EQ(prepareTerm(c.term, nonBlanks).view(), prepared);
    std::string listed;
    std::string expected;
    for (std::size_t i = 1; i <= nonBlanks.count; ++i) {
        listed += nonBlanks.capitals[i] + std::to_string(nonBlanks.positions[i]);
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const char c = prepared[i];
        if (c != ' ') {
            expected += (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) +
                        std::to_string(i + 1);
        }
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(nonBlanks.positions[0], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, NormalisationTest,
    ::testing::Values(
        NormalisationCase{" A*SIN(B*SQR(SIN(C*X)))", " A|*SIN(B|*SQR(SIN(C|*X)))",
                          " A|*SIN(B|*SQR(SIN(C|*X)))"},
        NormalisationCase{" A*SIN(B*SIN(C*X))", " A|*SIN(B|*SIN(C|*X))", " A|*SIN(B|*SIN(C|*X))"},
        NormalisationCase{" A*X DIV B", " A|*X DIV B|", " A|*X \\ B|"},
        NormalisationCase{" A*X MOD B", " A|*X MOD B|", " A|*X ? B|"},
        NormalisationCase{" A*SIN(B*(X+C))*EXP(D*(X+C))", " A|*SIN(B|*(X+C|))*EXP(D|*(X+C|))",
                          " A|*SIN(B|*(X+C|))*EXP(D|*(X+C|))"},
        NormalisationCase{" ABS(A)", " ABS(A|)", " ABS(A|)"},
        NormalisationCase{" X mod 2", " X mod 2", " X ? 2"}, NormalisationCase{" AB", " AB", " AB"},
        NormalisationCase{" 2A", " 2A|", " 2A|"},
        // first and last position, only one neighbour to look at
        NormalisationCase{"A", "A|", "A|"}, NormalisationCase{" B", " B|", " B|"},
        NormalisationCase{"D*C", "D|*C|", "D|*C|"},
        // next to a capital a letter is part of a word; anything else separates
        NormalisationCase{"BAD ABCD", "BAD ABCD", "BAD ABCD"},
        NormalisationCase{"A A*B(C)A2", "A| A|*B|(C|)A|2", "A| A|*B|(C|)A|2"},
        NormalisationCase{"aAb~D~", "aA|b~D|~", "aA|b~D|~"},
        NormalisationCase{bytesOf("ÄAä"_cp437), bytesOf("ÄA|ä"_cp437), bytesOf("ÄA|ä"_cp437)},
        // small letters never count as parameters
        NormalisationCase{" a*x", " a*x", " a*x"},
        // a D with small letters around it is marked before the word pass finds MOD
        NormalisationCase{" X MoD 2", " X MoD| 2", " X ?| 2"},
        // and a marked D no longer starts DIV
        NormalisationCase{"Div", "D|iv", "D|iv"},
        // words are found anywhere, also inside longer ones, and left to right
        NormalisationCase{"XMOD2", "XMOD2", "X?2"}, NormalisationCase{"MODE", "MODE", "?E"},
        NormalisationCase{"dIvMODdiv", "dIvMODdiv", "\\?\\"},
        NormalisationCase{"MMODD", "MMODD", "M?D"}, NormalisationCase{"DIVMO", "DIVMO", "\\MO"},
        NormalisationCase{"D I V", "D| I V", "D| I V"},
        NormalisationCase{bytesOf("M╧D"_cp437), bytesOf("M╧D|"_cp437), bytesOf("M╧D|"_cp437)},
        NormalisationCase{" ", " ", " "}, NormalisationCase{"", "", ""}),
    [](const auto& info) { return testing::termCaseName(info.param.term); });

TEST(NormalisationTest, LongestEditorTermStaysWithinACountedString) {
    // Twenty stand-alone letters are the most that fit into a blank and 40 characters.
    std::string term = " ";
    for (int i = 0; i < 20; ++i) {
        term += "A*";
    }
    EXPECT_EQ(markParameters(term).length, 141u);
}

TEST(NormalisationTest, LongestTermGrowsWithinTheBuffer) {
    std::string term;
    for (std::size_t i = 0; i < kMaxTermLength; ++i) {
        term += i % 2 == 0 ? 'C' : ' ';
    }
    EXPECT_EQ(markParameters(term).length, kPreparedCapacity);
    // A longer text is held as a counted string would hold it.
    EXPECT_EQ(markParameters(term + "A").view(), markParameters(term).view());
}

}  // namespace
}  // namespace quolivar
