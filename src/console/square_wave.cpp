/*
 * Renders the events in one pass over the samples. Each turn finds the event due at that time,
 * writes a sample from the current phase and fade, then moves both on for the next. The loop runs
 * past the last event until the fade is back at 0.
 */
#include "console/square_wave.h"

#include <algorithm>

namespace quolivar {

namespace {

constexpr double kAmplitude = 0.25 * 32767;  // loud enough, never harsh
constexpr int kFadeMicroseconds = 1000;

std::int64_t samplesIn(std::int64_t microseconds, int sampleRateHz) {
    return (microseconds * sampleRateHz + 500'000) / 1'000'000;
}

}  // namespace

std::vector<std::int16_t> renderSquareWave(const std::vector<ToneEvent>& events, int sampleRateHz) {
    if (events.empty()) {
        return {};
    }
    const ToneEvent& last = events.back();
    std::int64_t endMicroseconds = last.startMicroseconds + last.durationMicroseconds;
    // The rate must be at least 500 Hz, or this rounds to 0 and the division by it below fails.
    int fadeSamples = static_cast<int>(samplesIn(kFadeMicroseconds, sampleRateHz));

    std::vector<std::int16_t> samples;
    samples.reserve(
        static_cast<std::size_t>(samplesIn(endMicroseconds, sampleRateHz) + fadeSamples + 1));
    std::size_t current = 0;
    double phase = 0;        // 0..1 through one period
    int fade = 0;            // 0..fadeSamples: up while sounding, down while silent
    double frequencyHz = 0;  // keeps the last tone while it fades out
    for (std::int64_t n = 0;; ++n) {
        // Computed afresh from n, so rounding errors do not add up.
        std::int64_t microseconds = n * 1'000'000 / sampleRateHz;
        // A loop, because one sample at 48000 Hz spans about 21 microseconds and can pass two
        // sweep steps of 10.
        while (current < events.size() &&
               events[current].startMicroseconds + events[current].durationMicroseconds <=
                   microseconds) {
            ++current;
        }
        double level = phase < 0.5 ? 1.0 : -1.0;
        samples.push_back(static_cast<std::int16_t>(level * kAmplitude * fade / fadeSamples));
        if (current == events.size() && fade == 0) {
            break;  // faded out after the last event
        }
        bool sounding = current < events.size() && events[current].frequencyHz != 0;
        if (sounding) {
            // Left unchanged in silence, so that the fade-out still has a wave to carry.
            frequencyHz = events[current].frequencyHz;
        }
        fade = sounding ? std::min(fadeSamples, fade + 1) : std::max(0, fade - 1);
        phase += frequencyHz / sampleRateHz;
        phase -= static_cast<int>(phase);
    }
    return samples;
}

}  // namespace quolivar
