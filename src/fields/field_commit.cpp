/*
 * Turns a typed text into a stored field value and reports what the form is to show.
 * commitTypedText runs the text through check, which touches no record, and hands an accepted
 * result to store. shownAfter then builds the reply from the record or the checked value, so it
 * has to run after store. A refused text leaves the record as it was.
 */
#include "fields/field_commit.h"

#include <algorithm>

#include "fields/value_text.h"
#include "system/signal_hold.h"

namespace quolivar {

namespace {

// What the field's rules make of a typed text: the verdict and, when accepted, the value.
struct Checked {
    Verdict verdict;
    CompileResult compiled;  // of a term
    Cp437String term;
    Real48 real;
    std::uint16_t bits = 0;
};

// The two real-valued kinds leave the switch by break and share the code behind it. Members
// foreign to the field's kind stay empty or zero, so store and shownAfter must branch on the same
// kind.
Checked check(const Field& field, Cp437View typed) {
    switch (field.kind) {
        case FieldKind::term: {
            const TermVerdict verdict = checkTermText(typed);
            return {verdict, verdict.compiled, verdict.term, {}, 0};
        }
        case FieldKind::axisSetting: {
            const IntegerVerdict verdict = checkIntegerText(typed);
            return {verdict, {}, {}, {}, verdict.bits};
        }
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            break;
    }
    const RealVerdict verdict = checkRealText(typed);
    return {verdict, {}, {}, verdict.value, 0};
}

void store(DefinitionsRecord& record, const Field& field, const Checked& checked) {
    switch (field.kind) {
        case FieldKind::term:
            setTerm(record, field.function, checked.term);
            return;
        case FieldKind::axisSetting:
            setAxisSetting(record, field.function, axisSettingOf(field), checked.bits);
            return;
        case FieldKind::parameterDefault:
        case FieldKind::stepWidth:
            setRealValue(record, field, checked.real);
            return;
    }
}

// Of the value as now stored; right after a commit an integer's bits are read as signed.
Cp437String shownAfter(const DefinitionsRecord& record, const Field& field,
                       const Checked& checked) {
    if (field.kind == FieldKind::term) {
        return termFieldText(term(record, field.function));
    }
    if (!checked.verdict.accepted()) {
        return fieldValueText(record, field);
    }
    // Bits 65535 show as -1 here, but as 65535 once fieldValueText reads them from the record.
    return field.kind == FieldKind::axisSetting
               ? integerFieldText(static_cast<std::int16_t>(checked.bits))
               : realFieldText(checked.real);
}

}  // namespace

std::string inCapitals(std::string_view typed) {
    std::string capitals(typed);
    std::ranges::transform(capitals, capitals.begin(), [](char c) {
        // Fixed ranges instead of toupper keep the result independent of the locale.
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return capitals;
}

FieldCommit commitTypedText(DefinitionsRecord& record, const Field& field, Cp437View typed) {
    const Checked checked = check(field, typed);
    if (checked.verdict.accepted()) {
        // Named so that it lives to the end of this block; a temporary would be gone before store
        // runs.
        const TerminationSignalHold wholeValue;
        store(record, field, checked);
    }
    return {checked.verdict, checked.compiled, shownAfter(record, field, checked)};
}

}  // namespace quolivar
