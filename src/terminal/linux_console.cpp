/*
 * Queries and drives the Linux console by ioctl on the caller's descriptor, keeping no state; a
 * refused call comes back as false or nullopt.
 */
#include "terminal/linux_console.h"

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

namespace quolivar {

namespace {

// The PC's timer input clock: KIOCSOUND takes the divisor of this.
constexpr int kTimerClockHz = 1193180;

}  // namespace

bool isVirtualConsole(int fd) {
    int mode = 0;
    return ioctl(fd, KDGETMODE, &mode) == 0;
}

bool consoleTone(int fd, int frequencyHz) {
    // 440 Hz gives 1193180 / 440 = 2711; zero or a negative frequency gives 0, which stops the
    // tone.
    unsigned long divisor = frequencyHz > 0 ? kTimerClockHz / frequencyHz : 0;
    return ioctl(fd, KIOCSOUND, divisor) == 0;
}

std::optional<ShiftState> consoleShiftState(int fd) {
    // The kernel reads the subcode from this byte and overwrites it with the modifier bits.
    char request = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd, TIOCLINUX, &request) != 0) {
        return std::nullopt;
    }
    auto held = static_cast<unsigned char>(request);
    constexpr unsigned kShiftKeys = (1u << KG_SHIFT) | (1u << KG_SHIFTL) | (1u << KG_SHIFTR);
    // AltGr has its own bit, KG_ALTGR, and does not count as alt.
    return ShiftState{(held & kShiftKeys) != 0, (held & (1u << KG_ALT)) != 0};
}

}  // namespace quolivar
