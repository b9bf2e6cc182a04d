// What a field is: one value of the record that a text is committed to, with its function,
// its kind and its slot; the form's thirteen fields of a function; and the names that
// quolivar-def gives every field of the record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numbers/real48.h"
#include "record/definitions_record.h"

namespace quolivar {

// What a field holds of its function's values in the record.
enum class FieldKind : std::uint8_t { term, parameterDefault, stepWidth, axisSetting };

struct Field {
    int function = kFirstUserFunction;  // 1..10; only 6..10 have a term
    FieldKind kind = FieldKind::term;
    // Of a real: the parameter slot 1..5 (A to D, then slot 5); of an axis setting: its
    // AxisSetting number 1..4; of the term: 0.
    int slot = 0;
    friend bool operator==(const Field&, const Field&) = default;
};

bool isReal(const Field& field);
// Of an axis setting field.
AxisSetting axisSettingOf(const Field& field);

// A real field's value, and the one to store.
Real48 realValue(const DefinitionsRecord& record, const Field& field);
void setRealValue(DefinitionsRecord& record, const Field& field, Real48 value);

// ---- The form ----------------------------------------------------------------------

// A function's fields on the form count from 1: the term, the defaults of A to D, the x and
// y scale, the step widths of A to D, the x and y origin.
inline constexpr int kFieldCount = 13;
inline constexpr int kTermField = 1;  // the one field of FieldKind::term

// Field 1..13 of function 6..10 on the form.
Field formField(int function, int field);

// ---- The names of quolivar-def -----------------------------------------------------

// "f6.term", "f6.A" to "f6.D" and "f6.slot5" (the parameter defaults), "f6.step.A" to
// "f6.step.slot5" (the step widths), "f6.xscale", "f6.yscale", "f6.xorigin", "f6.yorigin".
std::string fieldName(const Field& field);

// Every field of the record, function by function from 1 to 10: the term, the defaults, the
// steps, the axis settings.
std::span<const Field> recordFields();

// None for a name that is no field's.
std::optional<Field> findField(std::string_view name);

}  // namespace quolivar
