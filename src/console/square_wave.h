// The speaker model's events as sound: a square wave whose phase runs on across frequency
// changes, faded in and out over a millisecond so that starting and stopping do not click.
#pragma once

#include <cstdint>
#include <vector>

#include "console/speaker_model.h"

namespace quolivar {

inline constexpr int kSampleRateHz = 48000;

// Mono 16-bit samples; the fade-out after the last event is included.
std::vector<std::int16_t> renderSquareWave(const std::vector<ToneEvent>& events,
                                           int sampleRateHz = kSampleRateHz);

}  // namespace quolivar
