// The text forms in which the form shows a record's numbers, for the editor and the
// companion tool alike.
#pragma once

#include <cstdint>
#include <string>

#include "numbers/real48.h"

namespace quolivar {

// A real with three decimals in six cells; a longer text is not cut.
std::string realFieldText(Real48 value);
// An integer in four cells; a longer text is not cut.
std::string integerFieldText(std::int32_t value);

}  // namespace quolivar
