#include "fields/field_commit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fields/value_text.h"
#include "text/cp437.h"

namespace quolivar {
namespace {

Real48 real(std::string_view text) {
    return parseReal(text).value;
}

// The presets, and a byte that shows a stray write everywhere else.
DefinitionsRecord presets() {
    DefinitionsRecord record;
    record.bytes.fill(0x77);
    fillDefaults(record);
    return record;
}

struct CommitCase {
    const char* name;
    Field field;
    Cp437View entry;
    Cp437View shown;
    // What the commit does to the presets; none: it refuses the text and stores nothing.
    std::function<void(DefinitionsRecord&)> store;
};

// An accepted text is stored exactly where its field's value lies, and nothing else changes;
// the text to show is the form's right after a commit. A refused text stores nothing, and the
// field shows its value as kept.
TEST(FieldCommitTest, StoresWhatTheRulesAcceptAndShowsItAsTheFormDoesRightAfter) {
    const Field f7Term{7, FieldKind::term, 0};
    const Field f8B{8, FieldKind::parameterDefault, 2};
    const Field f3StepSlot5{3, FieldKind::stepWidth, 5};
    const Field f6XScale{6, FieldKind::axisSetting, 1};
    const Field f1YOrigin{1, FieldKind::axisSetting, 4};
    const Cp437Text fortyOne(41, 'X');
    const CommitCase kCases[] = {
        {"a term", f7Term, "A*X"_cp437, " A*X"_cp437,
         [](DefinitionsRecord& r) { setTerm(r, 7, "A*X"_cp437); }},
        {"a term the compiler refuses", f7Term, "(X"_cp437, " A*SIN(B*SIN(C*X))"_cp437, nullptr},
        {"a term the record cannot hold", f7Term, fortyOne, " A*SIN(B*SIN(C*X))"_cp437, nullptr},
        {"a real, stored whole", f8B, "0.0625"_cp437, " 0.063"_cp437,
         [](DefinitionsRecord& r) { setParameterDefault(r, 8, 2, real("0.0625")); }},
        {"a real outside the form, blanks removed", f3StepSlot5, "1 000"_cp437, "1000.000"_cp437,
         [](DefinitionsRecord& r) { setStepWidth(r, 3, 5, real("1000")); }},
        {"a refused real", f8B, "1..2"_cp437, " 5.000"_cp437, nullptr},
        {"an integer", f6XScale, "1E3"_cp437, "1000"_cp437,
         [](DefinitionsRecord& r) { setAxisSetting(r, 6, AxisSetting::xScale, 1000); }},
        {"a negative integer, as its bits", f6XScale, "-5"_cp437, "  -5"_cp437,
         [](DefinitionsRecord& r) { setAxisSetting(r, 6, AxisSetting::xScale, 65531); }},
        {"bits above 32767, shown signed", f6XScale, "4E4"_cp437, "-25536"_cp437,
         [](DefinitionsRecord& r) { setAxisSetting(r, 6, AxisSetting::xScale, 40000); }},
        {"an integer rounded", f1YOrigin, "0.4"_cp437, "   0"_cp437,
         [](DefinitionsRecord& r) { setAxisSetting(r, 1, AxisSetting::yOrigin, 0); }},
        {"an integer out of range", f6XScale, "7E4"_cp437, "  50"_cp437, nullptr},
        {"an integer beyond every range", f6XScale, "9E9"_cp437, "  50"_cp437, nullptr},
        {"no number", f6XScale, "1\b"_cp437, "  50"_cp437, nullptr},
    };
    for (const CommitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        DefinitionsRecord record = presets();
        DefinitionsRecord expected = record;
        if (c.store) {
            c.store(expected);
        }
        const FieldCommit commit = commitTypedText(record, c.field, c.entry);
        EXPECT_EQ(commit.verdict.accepted(), c.store != nullptr);
        EXPECT_EQ(commit.shown, c.shown);
        EXPECT_EQ(record, expected);
    }
}

// The verdict says why, for the messages of both programs.
TEST(FieldCommitTest, ARefusalSaysWhyAndWhere) {
    DefinitionsRecord record = presets();
    const FieldCommit term = commitTypedText(record, {6, FieldKind::term, 0}, "A*Q"_cp437);
    EXPECT_EQ(term.verdict.refusal, Refusal::termError);
    EXPECT_EQ(term.verdict.errorPosition, 3u);
    EXPECT_EQ(term.compiled.error(), CompileError::unknownName);
    const FieldCommit number = commitTypedText(record, {6, FieldKind::stepWidth, 1}, "0,5"_cp437);
    EXPECT_EQ(number.verdict.refusal, Refusal::notANumber);
    EXPECT_EQ(number.verdict.errorPosition, 2u);
    EXPECT_EQ(record, presets());
}

// A shorter term leaves the rest of the longer one behind it, as the record keeps it.
TEST(FieldCommitTest, ATermCommitWritesOnlyTheLengthAndTheCharacters) {
    DefinitionsRecord record = presets();
    const std::vector<std::uint8_t> before(bytesBehindTerm(record, 10).begin(),
                                           bytesBehindTerm(record, 10).end());
    ASSERT_TRUE(commitTypedText(record, {10, FieldKind::term, 0}, "X"_cp437).verdict.accepted());
    EXPECT_EQ(termArea(record, 10)[0], 1);
    EXPECT_EQ(term(record, 10), "X"_cp437);
    const std::span<const std::uint8_t> behind = bytesBehindTerm(record, 10);
    EXPECT_EQ(std::string(behind.begin(), behind.begin() + 26), "*SIN(B*(X+C))*EXP(D*(X+C))");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), behind.begin() + 26));
}

}  // namespace
}  // namespace quolivar
