/*
 * Keeps one table of the record's named fields and uses its entries to find, read, write and print
 * them. The table is built on first use and then stays unchanged, and the index by name points
 * into it, so a field found once stays valid while the program runs. A caller looks up a field and
 * passes it on with a record; the field's kind then picks the record accessor, and its function
 * with its slot or axis picks the place.
 */
#include "record_fields.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "batch.h"
#include "fields/value_text.h"
#include "numbers/real48.h"
#include "numbers/shortest_real.h"
#include "text/cp437.h"

namespace quolivar::def {

namespace {

constexpr int kFirstFunction = 1;

// A function gives 14 fields, five defaults, five steps and four axes, and from kFirstUserFunction
// on a term ahead of them. This order is the one that callers of recordFields see.
std::vector<RecordField> makeFields() {
    std::vector<RecordField> fields;
    for (int function = kFirstFunction; function <= kLastUserFunction; ++function) {
        const std::string prefix = "f" + std::to_string(function) + ".";
        if (function >= kFirstUserFunction) {
            fields.push_back({prefix + "term", function, FieldKind::term});
        }
        // Slots count from 1 in the record but from 0 in the array: slot 5 takes kSlotNames[4], so
        // function 6 gets "f6.slot5".
        for (int slot = 1; slot <= static_cast<int>(std::size(kSlotNames)); ++slot) {
            fields.push_back({prefix + std::string(kSlotNames[slot - 1].key), function,
                              FieldKind::parameterDefault, slot});
        }
        for (int slot = 1; slot <= static_cast<int>(std::size(kSlotNames)); ++slot) {
            fields.push_back({prefix + "step." + std::string(kSlotNames[slot - 1].key), function,
                              FieldKind::stepWidth, slot});
        }
        for (const AxisName& axis : kAxisNames) {
            fields.push_back({prefix + std::string(axis.name.key), function, FieldKind::axisSetting,
                              0, axis.setting});
        }
    }
    return fields;
}

std::string withoutLeadingBlanks(std::string text) {
    // A text of blanks alone becomes empty, as npos then erases all of it.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

std::span<const RecordField> recordFields() {
    static const std::vector<RecordField> kFields = makeFields();
    return kFields;
}

const RecordField* findField(std::string_view name) {
    static const auto kByName = [] {
        std::unordered_map<std::string_view, const RecordField*> byName;
        for (const RecordField& field : recordFields()) {
            // Keys and pointers both refer into the static table; over a copy of the fields they
            // would dangle.
            byName.emplace(field.name, &field);
        }
        return byName;
    }();
    const auto found = kByName.find(name);
    return found == kByName.end() ? nullptr : found->second;
}

bool isReal(const RecordField& field) {
    return field.kind == FieldKind::parameterDefault || field.kind == FieldKind::stepWidth;
}

// Only for a field that isReal accepts: any kind but parameterDefault is read as a step width, and
// an axis field would pass slot 0.
Real48 realValue(const DefinitionsRecord& record, const RecordField& field) {
    return field.kind == FieldKind::parameterDefault
               ? parameterDefault(record, field.function, field.slot)
               : stepWidth(record, field.function, field.slot);
}

// Makes the same choice as realValue, so a value is stored where that reads it; the two must
// change together.
void setRealValue(DefinitionsRecord& record, const RecordField& field, Real48 value) {
    if (field.kind == FieldKind::parameterDefault) {
        setParameterDefault(record, field.function, field.slot, value);
    } else {
        setStepWidth(record, field.function, field.slot, value);
    }
}

std::string exactRealText(Real48 value) {
    const std::optional<std::string> text = shortestReal(value);
    return text ? *text : "(Bytes " + hexText(value.bytes) + ")";
}

// The form matters to reals alone. Terms and axis settings return from within the switch, while
// both real kinds leave it for the shared code below.
std::string fieldText(const DefinitionsRecord& record, const RecordField& field, TextForm form) {
    switch (field.kind) {
        case FieldKind::term:
            return utf8FromCp437(term(record, field.function));
        case FieldKind::axisSetting:
            return withoutLeadingBlanks(
                integerFieldText(axisSetting(record, field.function, field.axis)));
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    const Real48 value = realValue(record, field);
    return form == TextForm::exact ? exactRealText(value)
                                   : withoutLeadingBlanks(realFieldText(value));
}

}  // namespace quolivar::def
