/*
 * Turns a record's values into the form's texts; widths and decimals are set once here, so
 * fieldValueText and direct callers of the number helpers agree.
 */
#include "fields/value_text.h"

namespace quolivar {

namespace {

constexpr int kRealWidth = 6;
constexpr int kRealDecimals = 3;
constexpr int kIntegerWidth = 4;

}  // namespace

std::string realFieldText(Real48 value) {
    return formatReal(value, kRealWidth, kRealDecimals);
}

std::string integerFieldText(std::int32_t value) {
    return formatInteger(value, kIntegerWidth);
}

Cp437String termFieldText(Cp437View term) {
    return " " + Cp437String(term);
}

// A term comes back without the leading blank that termFieldText adds, so the two are not
// interchangeable for filling the term field.
Cp437String fieldValueText(const DefinitionsRecord& record, const Field& field) {
    switch (field.kind) {
        case FieldKind::term:
            return Cp437String(term(record, field.function));
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            return realFieldText(realValue(record, field));
        case FieldKind::axisSetting:
            return integerFieldText(axisSetting(record, field.function, axisSettingOf(field)));
    }
    return {};
}

}  // namespace quolivar
