#include "fields/commit_rules.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace quolivar {
namespace {

Real48 real(std::string_view text) {
    return parseReal(text).value;
}

TEST(CommitRulesTest, TermsAreStoredWhenTheCompilerAndTheRecordTakeThem) {
    const TermVerdict typed = checkTermText("A*X"_cp437);
    EXPECT_TRUE(typed.accepted());
    EXPECT_EQ(typed.term, "A*X"_cp437);

    Cp437Text forty;
    for (int i = 0; i < 19; ++i) {
        forty += "X+"_cp437;
    }
    forty += "12"_cp437;
    EXPECT_TRUE(checkTermText(forty).accepted());
    // Forty-one characters would be cut by the record: refused at the first that does not fit,
    // though the compiler takes them.
    const TermVerdict tooLong = checkTermText(forty + "3"_cp437);
    EXPECT_EQ(tooLong.refusal, Refusal::termTooLong);
    EXPECT_EQ(tooLong.errorPosition, 41u);

    // The compiler's error, placed in the typed text: the compiler counts 10 here, behind the
    // name in its prepared text with the leading blank and the parameter's mark; the user is
    // shown the name itself.
    const TermVerdict unknown = checkTermText("A*Q"_cp437);
    EXPECT_EQ(unknown.refusal, Refusal::termError);
    EXPECT_EQ(unknown.compiled.error(), CompileError::unknownName);
    EXPECT_EQ(unknown.compiled.errorPosition, 10);
    EXPECT_EQ(unknown.errorPosition, 3u);
    const TermVerdict unclosed = checkTermText("(X"_cp437);
    EXPECT_EQ(unclosed.compiled.error(), CompileError::noClosingParen);
    EXPECT_EQ(unclosed.errorPosition, 3u);
    EXPECT_EQ(checkTermText(""_cp437).refusal, Refusal::termError);
}

struct NumberCase {
    Cp437View typed;
    Refusal refusal;
    std::size_t errorPosition;  // in the typed text
};

TEST(CommitRulesTest, RealsAreReadWholeWithBlanksRemovedAndPlacedInTheTypedText) {
    const NumberCase cases[] = {
        {"1.5  "_cp437, Refusal::none, 0},         {" 1 .5"_cp437, Refusal::none, 0},
        {"1..2 "_cp437, Refusal::notANumber, 3},   {"1 ..2"_cp437, Refusal::notANumber, 4},
        {"-    "_cp437, Refusal::notANumber, 2},   {"2E"_cp437, Refusal::notANumber, 3},
        {"1\b   "_cp437, Refusal::notANumber, 2},  {""_cp437, Refusal::notANumber, 1},
        {"1E99999"_cp437, Refusal::notANumber, 8},
    };
    for (const NumberCase& c : cases) {
        const RealVerdict verdict = checkRealText(c.typed);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.typed;
        EXPECT_EQ(verdict.errorPosition, c.errorPosition) << c.typed;
    }
    EXPECT_EQ(checkRealText(" 1 .5"_cp437).value, real("1.5"));
    // Stored whole, not rounded to the three decimals the field shows.
    EXPECT_EQ(checkRealText("0.0625"_cp437).value, real("0.0625"));
}

TEST(CommitRulesTest, IntegersAreStoredAsSixteenBitsOfTheNearestIntegerWithinRange) {
    struct IntegerCase {
        Cp437View typed;
        Refusal refusal;
        std::uint16_t bits;
    };
    const IntegerCase cases[] = {
        {"1E3"_cp437, Refusal::none, 1000},        {"-5"_cp437, Refusal::none, 65531},
        {"1.5"_cp437, Refusal::none, 2},           {"-0.5"_cp437, Refusal::none, 65535},
        {"-32768"_cp437, Refusal::none, 32768},    {"65535"_cp437, Refusal::none, 65535},
        {"65535.4"_cp437, Refusal::none, 65535},   {"-32769"_cp437, Refusal::outOfRange, 0},
        {"65535.5"_cp437, Refusal::outOfRange, 0}, {"7E4"_cp437, Refusal::outOfRange, 0},
        {"9E9"_cp437, Refusal::outOfRange, 0},     {"A"_cp437, Refusal::notANumber, 0},
    };
    for (const IntegerCase& c : cases) {
        const IntegerVerdict verdict = checkIntegerText(c.typed);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.typed;
        EXPECT_EQ(verdict.bits, c.bits) << c.typed;
    }
    EXPECT_EQ(checkIntegerText("A"_cp437).errorPosition, 1u);
    EXPECT_EQ(checkIntegerText("7E4"_cp437).errorPosition, 0u);
}

}  // namespace
}  // namespace quolivar
