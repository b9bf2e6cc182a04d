/*
 * Chooses a field's text by its kind and the form asked for: a term becomes UTF-8 in either form,
 * a real in exact form goes through exactRealText, and the rest loses its leading blanks.
 */
#include "field_text.h"

#include <optional>

#include "batch.h"
#include "fields/value_text.h"
#include "numbers/shortest_real.h"
#include "text/blanks.h"
#include "text/cp437.h"

namespace quolivar::def {

std::string exactRealText(Real48 value) {
    const std::optional<std::string> text = shortestReal(value);
    return text ? *text : "(Bytes " + hexText(value.bytes) + ")";
}

std::string fieldText(const DefinitionsRecord& record, const Field& field, TextForm form) {
    if (field.kind == FieldKind::term) {
        return utf8FromCp437(term(record, field.function));
    }
    // An integer has no exact form of its own and takes the path below.
    if (form == TextForm::exact && isReal(field)) {
        return exactRealText(realValue(record, field));
    }
    return std::string(withoutLeadingBlanks(fieldValueText(record, field)));
}

}  // namespace quolivar::def
