// Any text as the JSON form of a definitions file: no UB, and what it accepts comes back
// unchanged through export and import; what it refuses (a nesting too) it tells in a short
// line without controls. An input of exactly 885 bytes is also a record: export then import
// gives the same bytes. (Only then, as every real of an export costs a search for its shortest
// text.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "quolivar-def/json_format.h"

namespace {

// A line, a key and a quoted value cut to their limit, and the words.
constexpr std::size_t kLongestError = 400;

bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

void requireRoundTrip(const quolivar::DefinitionsRecord& record) {
    const quolivar::def::JsonReading again =
        quolivar::def::recordFromJson(quolivar::def::recordToJson(record));
    if (!again.record || !(*again.record == record)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quolivar::def::JsonReading reading = quolivar::def::recordFromJson(text);
    if (reading.record) {
        requireRoundTrip(*reading.record);
    } else if (reading.error.empty() || reading.error.size() > kLongestError ||
               std::ranges::any_of(reading.error, isControl)) {
        std::abort();  // a refusal always says why, briefly, and quotes nothing raw
    }
    if (size == quolivar::kRecordSize) {
        quolivar::DefinitionsRecord record;
        std::memcpy(record.bytes.data(), data, quolivar::kRecordSize);
        requireRoundTrip(record);
    }
    return 0;
}
