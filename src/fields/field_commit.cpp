#include "fields/field_commit.h"

#include <algorithm>
#include <span>

#include "fields/value_text.h"
#include "system/signal_hold.h"

namespace quolivar {

namespace {

// What the field's rules make of a typed text: the verdict and, when accepted, the value.
struct Checked {
    Verdict verdict;
    CompileResult compiled;  // of a term
    Cp437Text term;
    Real48 real;
    std::uint16_t bits = 0;
};

Checked check(const Field& field, Cp437View entry) {
    switch (field.kind) {
        case FieldKind::term: {
            const TermVerdict verdict = checkTermText(entry);
            return {verdict, verdict.compiled, verdict.term, {}, 0};
        }
        case FieldKind::axisSetting: {
            const IntegerVerdict verdict = checkIntegerText(entry);
            return {verdict, {}, {}, {}, verdict.bits};
        }
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    const RealVerdict verdict = checkRealText(entry);
    return {verdict, {}, {}, verdict.value, 0};
}

void store(DefinitionsRecord& record, const Field& field, const Checked& checked) {
    switch (field.kind) {
        case FieldKind::term:
            setTerm(record, field.function, checked.term);
            return;
        case FieldKind::axisSetting:
            setAxisSetting(record, field.function, axisSettingOf(field), checked.bits);
            return;
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            setRealValue(record, field, checked.real);
            return;
    }
}

// Of the value as now stored; right after a commit an integer's bits are read as signed.
Cp437Text shownAfter(const DefinitionsRecord& record, const Field& field, const Checked& checked) {
    if (field.kind == FieldKind::term) {
        return termFieldText(term(record, field.function));
    }
    if (!checked.verdict.accepted()) {
        return fieldValueText(record, field);
    }
    return field.kind == FieldKind::axisSetting
               ? integerFieldText(static_cast<std::int16_t>(checked.bits))
               : realFieldText(checked.real);
}

// The two bytes of an axis setting, low first, as the record holds them.
constexpr int kByteBits = 8;

}  // namespace

FieldCommit commitTypedText(DefinitionsRecord& record, const Field& field, Cp437View entry) {
    const Checked checked = check(field, entry);
    if (checked.verdict.accepted()) {
        const TerminationSignalHold wholeValue;
        store(record, field, checked);
    }
    return {checked.verdict, checked.compiled, shownAfter(record, field, checked)};
}

FieldBytes fieldBytes(const DefinitionsRecord& record, const Field& field) {
    FieldBytes value;
    switch (field.kind) {
        case FieldKind::term: {
            const std::span<const std::uint8_t> area = termArea(record, field.function);
            std::ranges::copy(area, value.bytes.begin());
            value.size = area.size();
            return value;
        }
        case FieldKind::axisSetting: {
            const std::uint16_t bits = axisSetting(record, field.function, axisSettingOf(field));
            value.bytes[0] = static_cast<std::uint8_t>(bits);
            value.bytes[1] = static_cast<std::uint8_t>(bits >> kByteBits);
            value.size = 2;
            return value;
        }
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    const Real48 real = realValue(record, field);
    std::ranges::copy(real.bytes, value.bytes.begin());
    value.size = real.bytes.size();
    return value;
}

void restoreFieldBytes(DefinitionsRecord& record, const Field& field, const FieldBytes& value) {
    const TerminationSignalHold wholeValue;
    switch (field.kind) {
        case FieldKind::term:
            std::ranges::copy_n(value.bytes.begin(), static_cast<std::ptrdiff_t>(value.size),
                                termArea(record, field.function).begin());
            return;
        case FieldKind::axisSetting:
            setAxisSetting(
                record, field.function, axisSettingOf(field),
                static_cast<std::uint16_t>(value.bytes[0] | value.bytes[1] << kByteBits));
            return;
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    Real48 real;
    std::ranges::copy_n(value.bytes.begin(), static_cast<std::ptrdiff_t>(real.bytes.size()),
                        real.bytes.begin());
    setRealValue(record, field, real);
}

}  // namespace quolivar
