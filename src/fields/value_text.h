// The text forms in which the form shows a record's values, for the editor and the
// companion tool alike.
#pragma once

#include <cstdint>

#include "fields/field.h"
#include "numbers/real48.h"
#include "record/definitions_record.h"
#include "text/cp437.h"

namespace quolivar {

// A real with three decimals in six cells; a longer text is not cut.
Cp437Text realFieldText(Real48 value);
// An integer in four cells; a longer text is not cut.
Cp437Text integerFieldText(std::int32_t value);

// What the term field shows: one blank, then the term, which so stands from the field's
// second cell.
Cp437Text termFieldText(Cp437View term);

// The text of a field's current value: the term as stored, a real with three decimals in
// six cells, an integer read as unsigned 16 bits in four cells (longer texts are not cut).
Cp437Text fieldValueText(const DefinitionsRecord& record, const Field& field);

}  // namespace quolivar
