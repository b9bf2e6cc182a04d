#include "field_text.h"

#include <optional>

#include "batch.h"
#include "fields/value_text.h"
#include "numbers/shortest_real.h"
#include "text/cp437.h"

namespace quolivar::def {

namespace {

std::string withoutLeadingBlanks(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

std::string exactRealText(Real48 value) {
    const std::optional<std::string> text = shortestReal(value);
    return text ? *text : "(Bytes " + hexText(value.bytes) + ")";
}

std::string fieldText(const DefinitionsRecord& record, const Field& field, TextForm form) {
    if (field.kind == FieldKind::term) {
        return utf8FromCp437(term(record, field.function));
    }
    if (form == TextForm::exact && isReal(field)) {
        return exactRealText(realValue(record, field));
    }
    return withoutLeadingBlanks(fieldValueText(record, field));
}

}  // namespace quolivar::def
