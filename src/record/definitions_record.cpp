#include "record/definitions_record.h"

#include <algorithm>
#include <cassert>

#include "text/cp437.h"

namespace quolivar {

namespace {

// Byte layout of the record: the terms, then for functions 1..10 five parameter
// defaults, five step widths and four 16-bit axis settings.
constexpr std::size_t kTermStride = 1 + kTermCapacity;
constexpr std::size_t kParameterDefaultsOffset = 205;
constexpr std::size_t kStepWidthsOffset = 505;
constexpr std::size_t kAxisSettingsOffset = 805;
constexpr std::size_t kRealSize = 6;
constexpr int kFunctions = 10;
constexpr int kSlots = 5;
constexpr std::size_t kRealGroupStride = kSlots * kRealSize;
constexpr std::size_t kAxisGroupStride = 4 * 2;

constexpr std::size_t termOffset(int function) {
    assert(function >= kFirstUserFunction && function <= kLastUserFunction);
    return kTermStride * static_cast<std::size_t>(function - kFirstUserFunction);
}

constexpr std::size_t realOffset(std::size_t groupOffset, int function, int slot) {
    assert(function >= 1 && function <= kFunctions && slot >= 1 && slot <= kSlots);
    return groupOffset + kRealGroupStride * static_cast<std::size_t>(function - 1) +
           kRealSize * static_cast<std::size_t>(slot - 1);
}

constexpr std::size_t axisOffset(int function, AxisSetting setting) {
    const int number = static_cast<int>(setting);
    assert(function >= 1 && function <= kFunctions && number >= 1 && number <= 4);
    return kAxisSettingsOffset + kAxisGroupStride * static_cast<std::size_t>(function - 1) +
           2 * static_cast<std::size_t>(number - 1);
}

static_assert(termOffset(10) + kTermStride == kParameterDefaultsOffset);
static_assert(realOffset(kParameterDefaultsOffset, kFunctions, kSlots) + kRealSize ==
              kStepWidthsOffset);
static_assert(realOffset(kStepWidthsOffset, kFunctions, kSlots) + kRealSize == kAxisSettingsOffset);
static_assert(axisOffset(kFunctions, AxisSetting::yOrigin) + 2 == kRecordSize);

Real48 readReal(const DefinitionsRecord& record, std::size_t offset) {
    Real48 value;
    std::copy_n(record.bytes.begin() + offset, kRealSize, value.bytes.begin());
    return value;
}

void writeReal(DefinitionsRecord& record, std::size_t offset, Real48 value) {
    std::copy(value.bytes.begin(), value.bytes.end(), record.bytes.begin() + offset);
}

// ---- Built-in presets ------------------------------------------------------------

constexpr Real48 kZero{{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Real48 kOne{{0x81, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Real48 kTwoPointFive{{0x82, 0x00, 0x00, 0x00, 0x00, 0x20}};
constexpr Real48 kThree{{0x82, 0x00, 0x00, 0x00, 0x00, 0x40}};
constexpr Real48 kFive{{0x83, 0x00, 0x00, 0x00, 0x00, 0x20}};
constexpr Real48 kEight{{0x84, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Real48 kOnePointSeven{{0x81, 0x9A, 0x99, 0x99, 0x99, 0x59}};
constexpr Real48 kOnePointThree{{0x81, 0x66, 0x66, 0x66, 0x66, 0x26}};
constexpr Real48 kMinusZeroPointFour{{0x7F, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}};
constexpr Real48 kZeroPointOne{{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}};
constexpr Real48 kZeroPointZeroSevenFive{{0x7D, 0x9A, 0x99, 0x99, 0x99, 0x19}};

struct FunctionPreset {
    Cp437View term;
    std::array<Real48, 4> parameters;   // A to D
    Real48 stepWidth;                   // the same for A to D
    std::array<std::uint16_t, 4> axis;  // x scale, y scale, x origin, y origin
};

constexpr std::array<FunctionPreset, 5> kPresets{{
    {"A*SIN(B*SQR(SIN(C*X)))"_cp437, {kOne, kOne, kOne, kOne}, kZeroPointOne, {50, 35, 310, 155}},
    {"A*SIN(B*SIN(C*X))"_cp437,
     {kTwoPointFive, kOnePointSeven, kOnePointThree, kOne},
     kZeroPointOne,
     {50, 25, 310, 155}},
    {"A*X DIV B"_cp437, {kThree, kFive, kOne, kOne}, kZeroPointOne, {65, 45, 90, 235}},
    {"A*X MOD B"_cp437, {kThree, kFive, kOne, kOne}, kZeroPointOne, {65, 45, 90, 235}},
    {"A*SIN(B*(X+C))*EXP(D*(X+C))"_cp437,
     {kOne, kEight, kZero, kMinusZeroPointFour},
     kZeroPointZeroSevenFive,
     {100, 70, 210, 155}},
}};

// Same order as FunctionPreset::axis, as fillDefaults pairs the two by index.
constexpr std::array<AxisSetting, 4> kAxisSettings{AxisSetting::xScale, AxisSetting::yScale,
                                                   AxisSetting::xOrigin, AxisSetting::yOrigin};

}  // namespace

Cp437View term(const DefinitionsRecord& record, int function) {
    const std::span<const std::uint8_t> area = termArea(record, function);
    const std::size_t length = std::min<std::size_t>(area[0], kTermCapacity);
    return cp437FromBytes(area.subspan(1, length));
}

void setTerm(DefinitionsRecord& record, int function, Cp437View text) {
    const std::span<std::uint8_t> area = termArea(record, function);
    const std::size_t length = std::min(text.size(), kTermCapacity);
    area[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, area.begin() + 1);
}

std::span<const std::uint8_t> termArea(const DefinitionsRecord& record, int function) {
    return std::span(record.bytes).subspan(termOffset(function), kTermStride);
}

std::span<std::uint8_t> termArea(DefinitionsRecord& record, int function) {
    return std::span(record.bytes).subspan(termOffset(function), kTermStride);
}

std::span<const std::uint8_t> bytesBehindTerm(const DefinitionsRecord& record, int function) {
    // The 1 skips the length byte; a term that fills its capacity leaves an empty span.
    return termArea(record, function).subspan(1 + term(record, function).size());
}

Real48 parameterDefault(const DefinitionsRecord& record, int function, int slot) {
    return readReal(record, realOffset(kParameterDefaultsOffset, function, slot));
}

void setParameterDefault(DefinitionsRecord& record, int function, int slot, Real48 value) {
    writeReal(record, realOffset(kParameterDefaultsOffset, function, slot), value);
}

Real48 stepWidth(const DefinitionsRecord& record, int function, int slot) {
    return readReal(record, realOffset(kStepWidthsOffset, function, slot));
}

void setStepWidth(DefinitionsRecord& record, int function, int slot, Real48 value) {
    writeReal(record, realOffset(kStepWidthsOffset, function, slot), value);
}

std::uint16_t axisSetting(const DefinitionsRecord& record, int function, AxisSetting setting) {
    const std::size_t offset = axisOffset(function, setting);
    // Low byte first: 0x36, 0x01 reads as 54 + 256 = 310.
    return static_cast<std::uint16_t>(record.bytes[offset] | (record.bytes[offset + 1] << 8));
}

void setAxisSetting(DefinitionsRecord& record, int function, AxisSetting setting,
                    std::uint16_t value) {
    const std::size_t offset = axisOffset(function, setting);
    record.bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    record.bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Writes the terms, slots 1 to 4 and the axis settings of the user functions only. The fifth
// slots, the settings of the lower functions and the bytes behind the terms stay, which is how
// loadDefinitions keeps what a short file delivered there.
void fillDefaults(DefinitionsRecord& record) {
    int function = kFirstUserFunction;
    for (const FunctionPreset& preset : kPresets) {
        setTerm(record, function, preset.term);
        for (int slot = 1; slot <= 4; ++slot) {
            setParameterDefault(record, function, slot, preset.parameters[slot - 1]);
            setStepWidth(record, function, slot, preset.stepWidth);
        }
        for (std::size_t i = 0; i < kAxisSettings.size(); ++i) {
            setAxisSetting(record, function, kAxisSettings[i], preset.axis[i]);
        }
        ++function;
    }
}

}  // namespace quolivar
