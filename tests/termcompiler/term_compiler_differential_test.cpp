// The compiler against a plain reference compiler, with growing strings and vectors, over many
// seeded random terms and a few chosen ones.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "escaped_bytes.h"
#include "reference_compiler.h"
#include "term_generator.h"

namespace quolivar::testing {
namespace {

TEST(CompilerDifferentialTest, AgreesWithTheReferenceOnRandomTerms) {
    testing::TermGenerator generator(20240611);
    int mismatches = 0;
    int accepted = 0;
    int tooLong = 0;
    int overflowed = 0;
    for (int round = 0; round < 10000 && mismatches < 5; ++round) {
        for (const std::string& term : {generator.grammatical(), generator.plain(),
                                        generator.mutated(), generator.junk(), generator.chain()}) {
            const Outcome expected = referenceOutcome(term);
            const Outcome actual = compiledOutcome(term);
            accepted += actual.errorPosition == 0 ? 1 : 0;
            if (actual.errorPosition != 0 && actual.errorCode == 0) {
                ++(actual.code.size() == 1 ? tooLong : overflowed);
            }
            if (actual != expected) {
                ++mismatches;
                ADD_FAILURE() << "term \"" << testing::escapedBytes(term)
                              << "\"\n  compiler:  " << actual << "\n  reference: " << expected;
            }
        }
    }
    // Enough terms pass, are too long, and run out of code room for the comparison to say much.
    EXPECT_GT(accepted, 15000);
    EXPECT_GT(tooLong, 100);
    EXPECT_GT(overflowed, 100);
    std::cout << accepted << " accepted, " << tooLong << " too long, " << overflowed
              << " out of code room\n";
}

// Terms as users write them, and texts that preparation changes where a reader of the term as
// typed would see no difference: mixed case, names and numbers read across blanks, operator
// words inside longer words, a NUL inside the text, and the errors around them.
TEST(CompilerDifferentialTest, AgreesWithTheReferenceOnChosenTerms) {
    std::string longSum = " X";
    while (longSum.size() < 64) {
        longSum += "+X";
    }
    for (const std::string& term : std::vector<std::string>{
             " x*sin(x)", " x mod 2", " 2DIV3", " SIN (X)", " -PI", " -(X)^-2", " 1234567890",
             " 2.5e-1", " SQRT(X)+SIGN(X)+LN(X)+LG(X)+POT(X)+NEG(X)", " Sin(X)", " aBs(X)",
             " AMOD2", " 1E$A", " X MODX", std::string(" X\0X", 4), longSum, " (X", " X)",
             " SIN X"}) {
        EXPECT_EQ(compiledOutcome(term), referenceOutcome(term)) << testing::escapedBytes(term);
    }
}

}  // namespace
}  // namespace quolivar::testing
