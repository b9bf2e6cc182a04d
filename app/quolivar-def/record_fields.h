// The named fields of the definitions record, the names that set, get, diff and the JSON
// format share: "f6.term", "f6.A" to "f6.D" and "f6.slot5" (the parameter defaults),
// "f6.step.A" to "f6.step.slot5" (the step widths), "f6.xscale", "f6.yscale", "f6.xorigin",
// "f6.yorigin". Functions 1 to 10 have every field but the term, which only 6 to 10 have.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "record/definitions_record.h"

namespace quolivar::def {

// The five parameter slots and the four axis settings: the part of a field's name, and the
// label that show prints.
struct PartName {
    std::string_view key;
    std::string_view label;
};
inline constexpr PartName kSlotNames[] = {
    {"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"slot5", "slot 5"}};
struct AxisName {
    AxisSetting setting;
    PartName name;
};
inline constexpr AxisName kAxisNames[] = {
    {AxisSetting::xScale, {"xscale", "x scale"}},
    {AxisSetting::yScale, {"yscale", "y scale"}},
    {AxisSetting::xOrigin, {"xorigin", "x origin"}},
    {AxisSetting::yOrigin, {"yorigin", "y origin"}},
};

enum class FieldKind { term, parameterDefault, stepWidth, axisSetting };

struct RecordField {
    std::string name;
    int function = 0;
    FieldKind kind = FieldKind::term;
    int slot = 0;                            // 1 to 5, of a real
    AxisSetting axis = AxisSetting::xScale;  // of an axis setting
};

// Every named field, function by function: the term, the defaults, the steps, the axes.
std::span<const RecordField> recordFields();

// None for a name that is not a field's.
const RecordField* findField(std::string_view name);

bool isReal(const RecordField& field);

// A real field's value, and the one to store.
Real48 realValue(const DefinitionsRecord& record, const RecordField& field);
void setRealValue(DefinitionsRecord& record, const RecordField& field, Real48 value);

enum class TextForm {
    editor,  // as the form shows it: a real with three decimals, an integer as its 16 bits
    exact,   // a real as its shortest exact text
};

// The field's value as UTF-8 text without leading blanks; a term as the editor shows it.
std::string fieldText(const DefinitionsRecord& record, const RecordField& field, TextForm form);

// The shortest text that reads back as exactly this real; for six bytes that no text gives,
// "(Bytes " and their hex ")".
std::string exactRealText(Real48 value);

}  // namespace quolivar::def
