// The one 885-byte record that holds all definitions, byte for byte as in the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "numbers/real48.h"
#include "text/cp437_text.h"

namespace quolivar {

inline constexpr std::size_t kRecordSize = 885;
inline constexpr std::size_t kTermCapacity = 40;
inline constexpr int kFirstUserFunction = 6;  // f6 ... f10 are the editable functions
inline constexpr int kLastUserFunction = 10;

// Settings of axisSettings, in record order.
enum class AxisSetting { xScale = 1, yScale = 2, xOrigin = 3, yOrigin = 4 };

struct DefinitionsRecord {
    std::array<std::uint8_t, kRecordSize> bytes{};
    friend bool operator==(const DefinitionsRecord&, const DefinitionsRecord&) = default;
};

// Term of user function 6..10; a length byte above 40 is read as 40.
Cp437View term(const DefinitionsRecord& record, int function);
// Writes the length byte and the characters only (at most 40); the bytes behind keep
// what they held.
void setTerm(DefinitionsRecord& record, int function, Cp437View text);

// A term's area of user function 6..10: its length byte, then the room for 40 characters.
std::span<const std::uint8_t> termArea(const DefinitionsRecord& record, int function);
std::span<std::uint8_t> termArea(DefinitionsRecord& record, int function);
// The bytes of the area behind the term's characters: kept, but shown by no field.
std::span<const std::uint8_t> bytesBehindTerm(const DefinitionsRecord& record, int function);

// function 1..10, slot 1..5
Real48 parameterDefault(const DefinitionsRecord& record, int function, int slot);
void setParameterDefault(DefinitionsRecord& record, int function, int slot, Real48 value);
Real48 stepWidth(const DefinitionsRecord& record, int function, int slot);
void setStepWidth(DefinitionsRecord& record, int function, int slot, Real48 value);

// function 1..10
std::uint16_t axisSetting(const DefinitionsRecord& record, int function, AxisSetting setting);
void setAxisSetting(DefinitionsRecord& record, int function, AxisSetting setting,
                    std::uint16_t value);

// The built-in presets of functions 6..10; writes nothing else.
void fillDefaults(DefinitionsRecord& record);

}  // namespace quolivar
