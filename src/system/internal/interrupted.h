// A system call that a signal cut short (EINTR) did nothing and is made again: only a real
// failure reaches the caller.
#pragma once

#include <cerrno>

namespace quolivar {

template <typename Call>
auto retryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace quolivar
