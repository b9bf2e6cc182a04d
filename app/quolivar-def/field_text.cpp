#include "field_text.h"

#include <optional>

#include "batch.h"
#include "common/suggestion.h"
#include "fields/value_text.h"
#include "numbers/shortest_real.h"
#include "text/blanks.h"
#include "text/cp437.h"
#include "text/quoted_text.h"

namespace quolivar::def {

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
    return utf8FromCp437(withoutLeadingBlanks(fieldValueText(record, field)));
}

std::string fieldNameSuggestion(std::string_view name) {
    std::vector<std::string> names;
    for (const Field& field : recordFields()) {
        names.push_back(fieldName(field));
    }
    const std::vector<std::string_view> known(names.begin(), names.end());
    return suggestionText(name, known);
}

std::string unknownFieldText(std::string_view name) {
    const std::string suggestion = fieldNameSuggestion(name);
    return "unbekanntes Feld " + quotedText(name) +
           (suggestion.empty() ? " (Felder: f6.term, f6.A bis f6.D, f6.step.A, f6.xscale, "
                                 "f6.yscale, f6.xorigin, f6.yorigin ...)"
                               : suggestion);
}

}  // namespace quolivar::def
