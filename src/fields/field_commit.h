// The one commit of a typed text to a field, for the editor's form and quolivar-def set
// alike: checked by the field's rules, stored whole, and told back as the form shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fields/commit_rules.h"
#include "fields/field.h"
#include "record/definitions_record.h"
#include "termcompiler/term_compiler.h"
#include "text/cp437.h"

namespace quolivar {

struct FieldCommit {
    Verdict verdict;         // stored when accepted; otherwise why and where not
    CompileResult compiled;  // of a term: the compiler's result, whose error() says why
    // The field's text right after the commit, the value as now stored: the term with one
    // blank before it, a real with three decimals, an integer's bits read as signed. After a
    // refused number, the text of the value kept (fieldValueText).
    Cp437Text shown;
};

// Checks the entry (typedEntry) by the field's rules (checkTermText, checkRealText,
// checkIntegerText) and, when it passes, stores it. The value is stored under a
// TerminationSignalHold: a hang-up writes the record to the emergency file from its signal handler,
// and must never find a value half stored.
FieldCommit commitTypedText(DefinitionsRecord& record, const Field& field, Cp437View entry);

// A field's value byte for byte as the record holds it: a term's whole area (its length byte
// and the 40 bytes for its characters, those behind the term included), a real's six bytes,
// an axis setting's two.
struct FieldBytes {
    std::array<std::uint8_t, 1 + kTermCapacity> bytes{};
    std::size_t size = 0;
    friend bool operator==(const FieldBytes&, const FieldBytes&) = default;
};
FieldBytes fieldBytes(const DefinitionsRecord& record, const Field& field);
// Puts the bytes back, under a TerminationSignalHold as a commit stores.
void restoreFieldBytes(DefinitionsRecord& record, const Field& field, const FieldBytes& value);

}  // namespace quolivar
