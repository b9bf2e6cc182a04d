#include "fields/value_text.h"

namespace quolivar {

namespace {

constexpr int kRealWidth = 6;
constexpr int kRealDecimals = 3;
constexpr int kIntegerWidth = 4;

}  // namespace

Cp437Text realFieldText(Real48 value) {
    return cp437FromAscii([&] { return formatReal(value, kRealWidth, kRealDecimals); });
}

Cp437Text integerFieldText(std::int32_t value) {
    return cp437FromAscii([&] { return formatInteger(value, kIntegerWidth); });
}

Cp437Text termFieldText(Cp437View term) {
    return " "_cp437 + term;
}

Cp437Text fieldValueText(const DefinitionsRecord& record, const Field& field) {
    switch (field.kind) {
        case FieldKind::term:
            return Cp437Text(term(record, field.function));
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            return realFieldText(realValue(record, field));
        case FieldKind::axisSetting:
            return integerFieldText(axisSetting(record, field.function, axisSettingOf(field)));
    }
    return {};
}

}  // namespace quolivar
