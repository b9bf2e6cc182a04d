#include "fields/commit_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace quolivar {
namespace {

Real48 real(std::string_view text) {
    return parseReal(text).value;
}

TEST(CommitRulesTest, TermsAreStoredWithoutTrailingBlanksWhenTheCompilerAndTheRecordTakeThem) {
    const TermVerdict typed = checkTermText("A*X" + std::string(33, ' '));
    EXPECT_TRUE(typed.accepted());
    EXPECT_EQ(typed.term, "A*X");

    std::string forty;
    for (int i = 0; i < 19; ++i) {
        forty += "X+";
    }
    forty += "12";
    EXPECT_TRUE(checkTermText(forty).accepted());
    // Forty-one characters would be cut by the record: refused at the first that does not fit,
    // though the compiler takes them.
    const TermVerdict tooLong = checkTermText(forty + "3");
    EXPECT_EQ(tooLong.refusal, Refusal::termTooLong);
    EXPECT_EQ(tooLong.errorPosition, 41u);
    // Trailing blanks are no part of the term, however many.
    EXPECT_TRUE(checkTermText(forty + std::string(20, ' ')).accepted());

    // The compiler's error, placed in the typed text: the compiler counts 10 here, behind the
    // name in its prepared text with the leading blank and the parameter's mark; the user is
    // shown the name itself.
    const TermVerdict unknown = checkTermText("A*Q  ");
    EXPECT_EQ(unknown.refusal, Refusal::termError);
    EXPECT_EQ(unknown.compiled.error(), CompileError::unknownName);
    EXPECT_EQ(unknown.compiled.errorPosition, 10);
    EXPECT_EQ(unknown.errorPosition, 3u);
    const TermVerdict unclosed = checkTermText("(X");
    EXPECT_EQ(unclosed.compiled.error(), CompileError::noClosingParen);
    EXPECT_EQ(unclosed.errorPosition, 3u);
    EXPECT_EQ(checkTermText("").refusal, Refusal::termError);
}

struct NumberCase {
    const char* typed;
    Refusal refusal;
    std::size_t errorPosition;  // in the typed text
};

TEST(CommitRulesTest, RealsAreReadWholeWithBlanksRemovedAndPlacedInTheTypedText) {
    const NumberCase cases[] = {
        {"1.5  ", Refusal::none, 0},         {" 1 .5", Refusal::none, 0},
        {"1..2 ", Refusal::notANumber, 3},   {"1 ..2", Refusal::notANumber, 4},
        {"-    ", Refusal::notANumber, 2},   {"2E", Refusal::notANumber, 3},
        {"1\b   ", Refusal::notANumber, 2},  {"", Refusal::notANumber, 1},
        {"1E99999", Refusal::notANumber, 8},
    };
    for (const NumberCase& c : cases) {
        const RealVerdict verdict = checkRealText(c.typed);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.typed;
        EXPECT_EQ(verdict.errorPosition, c.errorPosition) << c.typed;
    }
    EXPECT_EQ(checkRealText(" 1 .5").value, real("1.5"));
    // Stored whole, not rounded to the three decimals the field shows.
    EXPECT_EQ(checkRealText("0.0625").value, real("0.0625"));
}

TEST(CommitRulesTest, IntegersAreStoredAsSixteenBitsOfTheNearestIntegerWithinRange) {
    struct IntegerCase {
        const char* typed;
        Refusal refusal;
        std::uint16_t bits;
    };
    const IntegerCase cases[] = {
        {"1E3", Refusal::none, 1000},        {"-5", Refusal::none, 65531},
        {"1.5", Refusal::none, 2},           {"-0.5", Refusal::none, 65535},
        {"-32768", Refusal::none, 32768},    {"65535", Refusal::none, 65535},
        {"65535.4", Refusal::none, 65535},   {"-32769", Refusal::outOfRange, 0},
        {"65535.5", Refusal::outOfRange, 0}, {"7E4", Refusal::outOfRange, 0},
        {"9E9", Refusal::outOfRange, 0},     {"A", Refusal::notANumber, 0},
    };
    for (const IntegerCase& c : cases) {
        const IntegerVerdict verdict = checkIntegerText(c.typed);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.typed;
        EXPECT_EQ(verdict.bits, c.bits) << c.typed;
    }
    EXPECT_EQ(checkIntegerText("A").errorPosition, 1u);
    EXPECT_EQ(checkIntegerText("7E4").errorPosition, 0u);
}

}  // namespace
}  // namespace quolivar
