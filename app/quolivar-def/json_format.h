// The record as JSON: a flat object, one value per line, in the order of recordFields, keys
// the field names of set and get. Terms are UTF-8 text of their code page 437 bytes (byte 0 as
// U+0000, byte 255 as U+00A0), reals the shortest text that reads back exactly, integers
// numbers. The bytes that no field shows come as extra keys where they are not all zero, so
// that every byte of the 885 comes back: "fN.term.rest" (hex of the bytes behind the term, up
// to the end of its area, where they end on import too), "fN.term.length" (a length byte above
// 40), and "fN.A.hex" in place of "fN.A" for a real that no text gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/definitions_record.h"

namespace quolivar::def {

std::string recordToJson(const DefinitionsRecord& record);

struct JsonReading {
    std::optional<DefinitionsRecord> record;
    std::string error;  // German, UTF-8, naming the key and the line; empty when read
};

// All or nothing: one flat object, every key known, every field present once, every value of
// its type and range. A term of another length than the one exported is written from the start
// of its area, over the bytes behind it that it reaches.
JsonReading recordFromJson(std::string_view text);

}  // namespace quolivar::def
