#include "fields/field.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <functional>
#include <map>

namespace quolivar {

namespace {

constexpr int kFirstFunction = 1;
constexpr int kSlots = 5;
constexpr int kAxisSettings = 4;

struct FieldContent {
    FieldKind kind;
    int slot;
};

// What each field of the form holds: field n is kFormFields[n - 1].
constexpr std::array<FieldContent, kFieldCount> kFormFields = {{
    {FieldKind::term, 0},
    {FieldKind::parameterDefault, 1},
    {FieldKind::parameterDefault, 2},
    {FieldKind::parameterDefault, 3},
    {FieldKind::parameterDefault, 4},
    {FieldKind::axisSetting, static_cast<int>(AxisSetting::xScale)},
    {FieldKind::axisSetting, static_cast<int>(AxisSetting::yScale)},
    {FieldKind::stepWidth, 1},
    {FieldKind::stepWidth, 2},
    {FieldKind::stepWidth, 3},
    {FieldKind::stepWidth, 4},
    {FieldKind::axisSetting, static_cast<int>(AxisSetting::xOrigin)},
    {FieldKind::axisSetting, static_cast<int>(AxisSetting::yOrigin)},
}};

constexpr std::array<std::string_view, kSlots> kSlotKeys = {"A", "B", "C", "D", "slot5"};
// By AxisSetting number.
constexpr std::array<std::string_view, kAxisSettings> kAxisKeys = {"xscale", "yscale", "xorigin",
                                                                   "yorigin"};

constexpr std::size_t kUserFunctions = kLastUserFunction - kFirstUserFunction + 1;
constexpr std::size_t kFieldsOfEveryFunction = 2 * kSlots + kAxisSettings;
// With user functions 6 to 10 this is 5 + 10 * 14 = 145.
constexpr std::size_t kRecordFieldCount =
    kUserFunctions + kLastUserFunction * kFieldsOfEveryFunction;

// The writes must match kRecordFieldCount: one too many fails to compile, as the array is filled
// in a constant expression, while one too few leaves a default Field at the end, a second f6.term.
constexpr std::array<Field, kRecordFieldCount> makeRecordFields() {
    std::array<Field, kRecordFieldCount> fields{};
    std::size_t next = 0;
    for (int function = kFirstFunction; function <= kLastUserFunction; ++function) {
        if (function >= kFirstUserFunction) {
            fields[next++] = {function, FieldKind::term, 0};
        }
        for (FieldKind kind : {FieldKind::parameterDefault, FieldKind::stepWidth}) {
            for (int slot = 1; slot <= kSlots; ++slot) {
                fields[next++] = {function, kind, slot};
            }
        }
        for (int setting = 1; setting <= kAxisSettings; ++setting) {
            fields[next++] = {function, FieldKind::axisSetting, setting};
        }
    }
    return fields;
}

constexpr std::array<Field, kRecordFieldCount> kRecordFields = makeRecordFields();

// A default and a step width share their key; fieldName tells them apart by "step.". A term
// returns before slot - 1 is formed, which would wrap for its slot 0.
std::string_view keyOf(const Field& field) {
    switch (field.kind) {
        case FieldKind::term:
            return "term";
        case FieldKind::axisSetting:
            return kAxisKeys[static_cast<std::size_t>(field.slot - 1)];
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    return kSlotKeys[static_cast<std::size_t>(field.slot - 1)];
}

}  // namespace

bool isReal(const Field& field) {
    return field.kind == FieldKind::parameterDefault || field.kind == FieldKind::stepWidth;
}

AxisSetting axisSettingOf(const Field& field) {
    return static_cast<AxisSetting>(field.slot);
}

// Any kind but parameterDefault is read as a step width, so the caller must make sure that isReal
// holds.
Real48 realValue(const DefinitionsRecord& record, const Field& field) {
    return field.kind == FieldKind::parameterDefault
               ? parameterDefault(record, field.function, field.slot)
               : stepWidth(record, field.function, field.slot);
}

void setRealValue(DefinitionsRecord& record, const Field& field, Real48 value) {
    if (field.kind == FieldKind::parameterDefault) {
        setParameterDefault(record, field.function, field.slot, value);
    } else {
        setStepWidth(record, field.function, field.slot, value);
    }
}

Field formField(int function, int field) {
    assert(function >= kFirstUserFunction && function <= kLastUserFunction);
    assert(field >= 1 && field <= kFieldCount);
    const FieldContent& content = kFormFields[static_cast<std::size_t>(field - 1)];
    return {function, content.kind, content.slot};
}

std::string fieldName(const Field& field) {
    const std::string step = field.kind == FieldKind::stepWidth ? "step." : "";
    return "f" + std::to_string(field.function) + "." + step + std::string(keyOf(field));
}

std::span<const Field> recordFields() {
    return kRecordFields;
}

std::optional<Field> findField(std::string_view name) {
    // Built once, on the first call; std::less<> lets find take the string_view without making a
    // std::string.
    static const auto kByName = [] {
        std::map<std::string, Field, std::less<>> byName;
        for (const Field& field : kRecordFields) {
            byName.emplace(fieldName(field), field);
        }
        return byName;
    }();
    const auto found = kByName.find(name);
    return found == kByName.end() ? std::nullopt : std::optional<Field>(found->second);
}

}  // namespace quolivar
