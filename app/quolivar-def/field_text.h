// The text of a field's value that get, diff and show print: as the form shows it, or exact.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fields/field.h"
#include "numbers/real48.h"
#include "record/definitions_record.h"

namespace quolivar::def {

enum class TextForm {
    editor,  // as the form shows it: a real with three decimals, an integer as its 16 bits
    exact,   // a real as its shortest exact text
};

// The field's value as UTF-8 text without leading blanks; a term as the editor shows it.
std::string fieldText(const DefinitionsRecord& record, const Field& field, TextForm form);

// The shortest text that reads back as exactly this real; for six bytes that no text gives,
// "(Bytes " and their hex ")".
std::string exactRealText(Real48 value);

// " - meinten Sie f6.A?" for a slip of a field's name ("f6.a", "f6.stepA"); empty when it is
// close to none.
std::string fieldNameSuggestion(std::string_view name);

// "unbekanntes Feld \"NAME\"", and the known name it was probably meant to be, or else which
// names there are.
std::string unknownFieldText(std::string_view name);

}  // namespace quolivar::def
