// The eleven sound effects, played over any Speaker.
#pragma once

#include "console/devices.h"

namespace quolivar {

inline constexpr int kFirstEffect = 1;
inline constexpr int kLastEffect = 11;

// Plays effect 1..11 when soundEnabled; anything else plays nothing. The speaker is
// silenced last in every case.
void playEffectOn(Speaker& speaker, bool soundEnabled, int effect);

}  // namespace quolivar
