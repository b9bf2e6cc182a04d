/*
 * Settles at construction how a capability's bytes are produced, by a number pattern or a table of
 * strings made in advance, so that length and appendTo only read that choice and agree with each
 * other.
 */
#include "terminal/parameter_string.h"

#include <cassert>

namespace quolivar {

ParameterString::ParameterString(const std::string& format, int firstValues, int secondValues)
    : secondValues_(secondValues) {
    if (format.empty() || !takesOnlyNumbers(format)) {
        return;
    }
    // The lookup needs no tiparm call, while numberPattern makes several probe strings.
    pattern_ = knownNumberPattern(format);
    if (!pattern_) {
        pattern_ = numberPattern(format);
    }
    if (pattern_) {
        return;
    }
    made_.reserve(static_cast<std::size_t>(firstValues * secondValues));
    for (int first = 0; first < firstValues; ++first) {
        for (int second = 0; second < secondValues; ++second) {
            made_.push_back(madeString(format, first, second));
        }
    }
}

const std::string& ParameterString::made(int first, int second) const {
    // With secondValues_ 80, first 2 and second 5 give 165, matching the constructor's push order.
    const auto at = static_cast<std::size_t>(first * secondValues_ + second);
    assert(first >= 0 && second >= 0 && second < secondValues_ && at < made_.size());
    return made_[at];
}

std::size_t ParameterString::length(int first, int second) const {
    if (pattern_) {
        return pattern_->length(first, second);
    }
    // An empty table must be caught here, before made() indexes it.
    return made_.empty() ? 0 : made(first, second).size();
}

void ParameterString::appendTo(std::string& bytes, int first, int second) const {
    if (pattern_) {
        pattern_->appendTo(bytes, first, second);
    } else if (!made_.empty()) {
        bytes += made(first, second);
    }
}

}  // namespace quolivar
