// Why a save failed, in words for the user.
#pragma once

#include <string>

namespace quolivar {

// A short German reason (code page 437, at most 34 characters) for an errno value.
std::string saveFailureReason(int error);

}  // namespace quolivar
