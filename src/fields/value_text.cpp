#include "fields/value_text.h"

namespace quolivar {

namespace {

constexpr int kRealWidth = 6;
constexpr int kRealDecimals = 3;
constexpr int kIntegerWidth = 4;

}  // namespace

std::string realFieldText(Real48 value) {
    return formatReal(value, kRealWidth, kRealDecimals);
}

std::string integerFieldText(std::int32_t value) {
    return formatInteger(value, kIntegerWidth);
}

}  // namespace quolivar
