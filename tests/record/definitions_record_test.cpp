/*
 * Pins the byte layout of the definitions record: where each accessor reads and writes, and that
 * it touches nothing else. Most tests fill a record with one background byte, call a setter and
 * compare the whole record with one patched by hand at literal offsets, so a stray write shows as
 * well as a misplaced one. The offsets are written out as numbers rather than computed, which
 * keeps them independent of the code under test. Term lengths, the presets and the refusal of
 * values outside the record are checked on the same layout.
 */
#include "record/definitions_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "text/cp437.h"

namespace quolivar {
namespace {

// Differs from every byte the offset tests write, so an unwritten byte cannot pass for a written
// one.
constexpr std::uint8_t kUntouched = 0xA5;

DefinitionsRecord recordFilledWith(std::uint8_t byte) {
    DefinitionsRecord record;
    record.bytes.fill(byte);
    return record;
}

std::vector<std::uint8_t> bytesAt(const DefinitionsRecord& record, std::size_t offset,
                                  std::size_t count) {
    // The range must lie within the record; nothing here checks it.
    return {record.bytes.begin() + offset, record.bytes.begin() + offset + count};
}

// Offsets of the editable part of the record, as the file format lays them out.
struct EditableOffsets {
    int function;
    std::size_t term;
    std::array<std::size_t, 4> parameters;
    std::array<std::size_t, 4> steps;
    std::array<std::size_t, 4> axis;
};

// Terms are 41 bytes apart and axis groups 8. Function 7, for example, has its term at 41, its
// first parameter at 355 + 30 = 385 and its first axis setting at 845 + 8 = 853.
constexpr EditableOffsets kEditableOffsets[] = {
    {6, 0, {355, 361, 367, 373}, {655, 661, 667, 673}, {845, 847, 849, 851}},
    {7, 41, {385, 391, 397, 403}, {685, 691, 697, 703}, {853, 855, 857, 859}},
    {8, 82, {415, 421, 427, 433}, {715, 721, 727, 733}, {861, 863, 865, 867}},
    {9, 123, {445, 451, 457, 463}, {745, 751, 757, 763}, {869, 871, 873, 875}},
    {10, 164, {475, 481, 487, 493}, {775, 781, 787, 793}, {877, 879, 881, 883}},
};

// The order in which the four settings lie in the file, matching the axis columns above.
constexpr std::array<AxisSetting, 4> kAxisOrder{AxisSetting::xScale, AxisSetting::yScale,
                                                AxisSetting::xOrigin, AxisSetting::yOrigin};

// Six different bytes, so a reversed or shifted copy shows.
constexpr Real48 kDistinctReal{{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};

// The two groups of reals, with their accessors and where the format puts them.
struct RealGroup {
    const char* name;
    void (*set)(DefinitionsRecord&, int, int, Real48);
    Real48 (*get)(const DefinitionsRecord&, int, int);
    // A pointer to a member of EditableOffsets, so one loop can serve both groups by picking the
    // column from the current row.
    std::array<std::size_t, 4> EditableOffsets::*offsets;
};

constexpr RealGroup kRealGroups[] = {
    {"parameter", setParameterDefault, parameterDefault, &EditableOffsets::parameters},
    {"step", setStepWidth, stepWidth, &EditableOffsets::steps},
};

// Each setter writes exactly its own bytes, and the getter reads them back from there.
TEST(DefinitionsRecordTest, EditableValuesLiveAtTheirOffsets) {
    for (const EditableOffsets& row : kEditableOffsets) {
        SCOPED_TRACE(row.function);
        for (const RealGroup& group : kRealGroups) {
            // Slots count from 1 while the offset arrays count from 0: slot 2 of the steps of
            // function 7 is steps[1], offset 691.
            for (int slot = 1; slot <= 4; ++slot) {
                DefinitionsRecord record = recordFilledWith(kUntouched);
                group.set(record, row.function, slot, kDistinctReal);
                DefinitionsRecord expected = recordFilledWith(kUntouched);
                std::copy(kDistinctReal.bytes.begin(), kDistinctReal.bytes.end(),
                          expected.bytes.begin() + (row.*group.offsets)[slot - 1]);
                EXPECT_EQ(record, expected) << group.name << " slot " << slot;
                EXPECT_EQ(group.get(record, row.function, slot), kDistinctReal);
            }
        }
        for (std::size_t i = 0; i < kAxisOrder.size(); ++i) {
            DefinitionsRecord record = recordFilledWith(kUntouched);
            setAxisSetting(record, row.function, kAxisOrder[i], 0xBEEF);
            DefinitionsRecord expected = recordFilledWith(kUntouched);
            // The low byte comes first: for function 6, 0xEF goes to 845 and 0xBE to 846.
            expected.bytes[row.axis[i]] = 0xEF;
            expected.bytes[row.axis[i] + 1] = 0xBE;
            EXPECT_EQ(record, expected) << "axis setting " << i + 1;
            EXPECT_EQ(axisSetting(record, row.function, kAxisOrder[i]), 0xBEEF);
        }
        DefinitionsRecord record = recordFilledWith(kUntouched);
        setTerm(record, row.function, "X+A"_cp437);
        DefinitionsRecord expected = recordFilledWith(kUntouched);
        // A term is a length byte followed by its characters; the rest of its 41 bytes must keep
        // the background.
        expected.bytes[row.term] = 3;
        expected.bytes[row.term + 1] = 'X';
        expected.bytes[row.term + 2] = '+';
        expected.bytes[row.term + 3] = 'A';
        EXPECT_EQ(record, expected);
        EXPECT_EQ(term(record, row.function), "X+A"_cp437);
    }
}

// The values the editor never uses are still addressable where the format puts them.
TEST(DefinitionsRecordTest, ValuesOutsideTheFormHaveTheirOffsets) {
    struct Case {
        int function;
        int slot;
        std::size_t parameterOffset;
        std::size_t stepOffset;
    };
    // Covers functions 1 to 5, which have no term here, and the fifth slot. Function 5, slot 5
    // gives 205 + 4 * 30 + 4 * 6 = 349, and the step widths lie 300 bytes further on.
    constexpr Case kCases[] = {
        {1, 1, 205, 505}, {1, 5, 229, 529}, {5, 5, 349, 649}, {6, 5, 379, 679}, {10, 5, 499, 799},
    };
    for (const Case& c : kCases) {
        DefinitionsRecord record;
        for (std::size_t i = 0; i < 6; ++i) {
            // The two groups get different values, so an accessor reading from the wrong group is
            // noticed.
            record.bytes[c.parameterOffset + i] = static_cast<std::uint8_t>(0x10 + i);
            record.bytes[c.stepOffset + i] = static_cast<std::uint8_t>(0x20 + i);
        }
        EXPECT_EQ(parameterDefault(record, c.function, c.slot),
                  (Real48{{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}}));
        EXPECT_EQ(stepWidth(record, c.function, c.slot),
                  (Real48{{0x20, 0x21, 0x22, 0x23, 0x24, 0x25}}));
    }
    DefinitionsRecord record;
    // 0x36 and 0x01 make 0x0136 = 310, in the first axis setting of the record; 0xFFFF in the last
    // one of function 5 must read as 65535, not as a negative number.
    record.bytes[805] = 0x36;
    record.bytes[806] = 0x01;
    record.bytes[843] = 0xFF;
    record.bytes[844] = 0xFF;
    EXPECT_EQ(axisSetting(record, 1, AxisSetting::xScale), 310);
    EXPECT_EQ(axisSetting(record, 5, AxisSetting::yOrigin), 65535);
}

TEST(DefinitionsRecordTest, ShorterTermKeepsTheTailOfTheLongerOne) {
    DefinitionsRecord record = recordFilledWith(kUntouched);
    fillDefaults(record);
    const DefinitionsRecord before = record;
    // The preset of function 7 has 17 characters at 42 to 58. Storing one character rewrites the
    // length at 41 and the character at 42 and leaves 43 to 58 as they were.
    setTerm(record, 7, "X"_cp437);

    EXPECT_EQ(record.bytes[41], 1);
    EXPECT_EQ(record.bytes[42], 'X');
    EXPECT_EQ(std::string(record.bytes.begin() + 43, record.bytes.begin() + 59),
              "*SIN(B*SIN(C*X))");  // the last 16 characters of "A*SIN(B*SIN(C*X))"
    for (std::size_t offset = 0; offset < kRecordSize; ++offset) {
        if (offset != 41 && offset != 42) {
            EXPECT_EQ(record.bytes[offset], before.bytes[offset]) << "offset " << offset;
        }
    }
    EXPECT_EQ(term(record, 7), "X"_cp437);
}

TEST(DefinitionsRecordTest, TermLengthIsLimitedToFortyCharacters) {
    const Cp437Text fortyOne(41, 'X');
    DefinitionsRecord record = recordFilledWith(kUntouched);
    // The last term is used because a 41st character would land on 205, the first byte of the
    // parameters.
    setTerm(record, 10, fortyOne);
    EXPECT_EQ(record.bytes[164], 40);
    EXPECT_EQ(term(record, 10), Cp437Text(40, 'X'));
    EXPECT_EQ(record.bytes[205], kUntouched);  // the first byte behind the last term

    // A length byte above 40 from elsewhere reads as 40 characters.
    for (std::uint8_t length : {41, 200, 255}) {
        // All bytes are Z, so reading beyond 40 characters would give a longer text instead of
        // going unnoticed.
        record = recordFilledWith('Z');
        record.bytes[0] = length;
        EXPECT_EQ(term(record, 6), Cp437Text(40, 'Z')) << int{length};
    }
}

// The area of each term: its length byte and the room for 40 characters, of which the bytes
// behind the term are the rest.
TEST(DefinitionsRecordTest, TermAreasLieOneBehindTheOther) {
    DefinitionsRecord record = recordFilledWith(kUntouched);
    for (const EditableOffsets& row : kEditableOffsets) {
        const std::span<const std::uint8_t> area = termArea(std::as_const(record), row.function);
        EXPECT_EQ(area.data(), record.bytes.data() + row.term);
        EXPECT_EQ(area.size(), 41u);
        // Asked through a const and through a mutable record, the area must be the same memory,
        // not a copy.
        EXPECT_EQ(termArea(record, row.function).data(), area.data());
    }
    // The length at 82 and three characters up to 85 leave the bytes from 86 on, 41 - 4 = 37 of
    // them.
    setTerm(record, 8, "A*X"_cp437);
    const std::span<const std::uint8_t> behind = bytesBehindTerm(record, 8);
    EXPECT_EQ(behind.data(), record.bytes.data() + 82 + 4);
    EXPECT_EQ(behind.size(), 37u);
    // A length above 40 counts as a full term, so nothing is left behind it; 40 - 41 must not turn
    // into a huge size.
    record.bytes[82] = 41;
    EXPECT_TRUE(bytesBehindTerm(record, 8).empty());
}

TEST(DefinitionsRecordTest, TermBytesAreCarriedAsTheyAre) {
    const Cp437View codePage437 = "üäß☺\u00a0"_cp437;
    DefinitionsRecord record;
    setTerm(record, 8, codePage437);
    EXPECT_EQ(term(record, 8), codePage437);
    // The no-break space is the fifth character and has code 0xFF in code page 437, so it sits at
    // 87 as a single byte.
    EXPECT_EQ(record.bytes[83 + 4], 0xFF);
    setTerm(record, 8, ""_cp437);
    EXPECT_EQ(record.bytes[82], 0);
    EXPECT_EQ(term(record, 8), ""_cp437);
}

// The presets as their decimal texts give them, and nothing written besides them.
TEST(DefinitionsRecordTest, FillDefaultsWritesThePresetsAndNothingElse) {
    struct Preset {
        Cp437View term;
        std::array<const char*, 4> parameters;
        const char* step;
        std::array<std::uint16_t, 4> axis;
    };
    const Preset kPresets[] = {
        {"A*SIN(B*SQR(SIN(C*X)))"_cp437, {"1", "1", "1", "1"}, "0.1", {50, 35, 310, 155}},
        {"A*SIN(B*SIN(C*X))"_cp437, {"2.5", "1.7", "1.3", "1"}, "0.1", {50, 25, 310, 155}},
        {"A*X DIV B"_cp437, {"3", "5", "1", "1"}, "0.1", {65, 45, 90, 235}},
        {"A*X MOD B"_cp437, {"3", "5", "1", "1"}, "0.1", {65, 45, 90, 235}},
        {"A*SIN(B*(X+C))*EXP(D*(X+C))"_cp437,
         {"1", "8", "0", "-0.4"},
         "0.075",
         {100, 70, 210, 155}},
    };
    const auto writeText = [](DefinitionsRecord& record, std::size_t offset, const char* text) {
        // The decimal texts go through the parser, so the expected bytes do not come from
        // fillDefaults itself. The assertion leaves only this lambda, not the test.
        const ParsedReal parsed = parseReal(text);
        ASSERT_EQ(parsed.errorPosition, 0) << text;
        std::copy(parsed.value.bytes.begin(), parsed.value.bytes.end(),
                  record.bytes.begin() + offset);
    };

    DefinitionsRecord expected = recordFilledWith(kUntouched);
    // Patches only the five terms with their lengths, four parameters, four steps and the axis
    // settings. Functions 1 to 5, every fifth slot and the bytes behind the terms keep the
    // background, which proves they are not written.
    for (std::size_t i = 0; i < 5; ++i) {
        const EditableOffsets& at = kEditableOffsets[i];
        const Preset& preset = kPresets[i];
        expected.bytes[at.term] = static_cast<std::uint8_t>(preset.term.size());
        std::copy(preset.term.begin(), preset.term.end(), expected.bytes.begin() + at.term + 1);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            writeText(expected, at.parameters[slot], preset.parameters[slot]);
            writeText(expected, at.steps[slot], preset.step);
            expected.bytes[at.axis[slot]] = static_cast<std::uint8_t>(preset.axis[slot] & 0xFF);
            // 310 is 0x0136, so 0x36 goes to the first byte and 0x01 to the second.
            expected.bytes[at.axis[slot] + 1] = static_cast<std::uint8_t>(preset.axis[slot] >> 8);
        }
    }

    DefinitionsRecord record = recordFilledWith(kUntouched);
    fillDefaults(record);
    // Compared byte by byte so that a failure names the offset.
    for (std::size_t offset = 0; offset < kRecordSize; ++offset) {
        EXPECT_EQ(record.bytes[offset], expected.bytes[offset]) << "offset " << offset;
    }
    // Literal bytes as a check on the loop above: 50 and 35 are 0x32 and 0x23, each followed by a
    // zero high byte.
    EXPECT_EQ(bytesAt(record, 845, 4), (std::vector<std::uint8_t>{0x32, 0x00, 0x23, 0x00}));
    EXPECT_EQ(bytesAt(record, 849, 2), (std::vector<std::uint8_t>{0x36, 0x01}));
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(term(record, kFirstUserFunction + static_cast<int>(i)), kPresets[i].term);
    }
}

// Debug and sanitizer builds stop at a function, slot or setting the record has not, instead of
// reading or writing another value's bytes.
#ifndef NDEBUG
TEST(DefinitionsRecordDeathTest, ValuesOutsideTheRecordAreRefused) {
    // Each call is one step outside a range: terms exist for functions 6 to 10, reals and axis
    // settings for functions 1 to 10, and slots run from 1 to 5. The text must appear in the
    // message of the dying process, which tells a bad function from a bad slot.
    DefinitionsRecord record;
    EXPECT_DEATH((void)term(record, 5), "function");
    EXPECT_DEATH((void)parameterDefault(record, 11, 1), "function");
    EXPECT_DEATH(setStepWidth(record, 6, 6, Real48{}), "slot");
    EXPECT_DEATH((void)axisSetting(record, 0, AxisSetting::xScale), "function");
}
#endif

}  // namespace
}  // namespace quolivar
