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
    std::int64_t fadeSamples = samplesIn(kFadeMicroseconds, sampleRateHz);
    std::int64_t total = samplesIn(endMicroseconds, sampleRateHz) + fadeSamples;

    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(total));
    std::size_t current = 0;
    double phase = 0;        // 0..1 through one period
    double amplitude = 0;    // fades towards 1 while sounding, towards 0 while silent
    double frequencyHz = 0;  // keeps the last tone while it fades out
    for (std::int64_t n = 0; n < total; ++n) {
        std::int64_t microseconds = n * 1'000'000 / sampleRateHz;
        while (current < events.size() &&
               events[current].startMicroseconds + events[current].durationMicroseconds <=
                   microseconds) {
            ++current;
        }
        bool sounding = current < events.size() && events[current].frequencyHz != 0;
        if (sounding) {
            frequencyHz = events[current].frequencyHz;
        }
        double step = 1.0 / static_cast<double>(fadeSamples);
        amplitude = sounding ? std::min(1.0, amplitude + step) : std::max(0.0, amplitude - step);
        double level = phase < 0.5 ? 1.0 : -1.0;
        samples.push_back(static_cast<std::int16_t>(level * amplitude * kAmplitude));
        phase += frequencyHz / sampleRateHz;
        phase -= static_cast<int>(phase);
    }
    return samples;
}

}  // namespace quolivar
