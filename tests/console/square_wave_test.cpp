#include "console/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/sound_effects.h"
#include "test_devices.h"

namespace quolivar {
namespace {

using testing::RecordingSpeaker;

std::vector<ToneEvent> effectEvents(int effect) {
    RecordingSpeaker speaker;
    playEffectOn(speaker, true, effect);
    return speaker.model.events();
}

// Sign changes of the wave between two times.
int zeroCrossings(const std::vector<std::int16_t>& samples, double fromMs, double toMs) {
    auto first = static_cast<std::size_t>(fromMs * kSampleRateHz / 1000);
    auto last = static_cast<std::size_t>(toMs * kSampleRateHz / 1000);
    int crossings = 0;
    for (std::size_t n = first + 1; n < last && n < samples.size(); ++n) {
        crossings += (samples[n] > 0) != (samples[n - 1] > 0);
    }
    return crossings;
}

// What the events say: two crossings per period, integrated over the window.
double expectedCrossings(const std::vector<ToneEvent>& events, double fromMs, double toMs) {
    double crossings = 0;
    for (const ToneEvent& e : events) {
        double start = e.startMicroseconds / 1000.0;
        double end = start + e.durationMicroseconds / 1000.0;
        double overlap = std::min(end, toMs) - std::max(start, fromMs);
        if (overlap > 0) {
            crossings += 2 * e.frequencyHz * overlap / 1000;
        }
    }
    return crossings;
}

TEST(SquareWave, EffectsLastTheirEventsAndSoundTheirFrequencies) {
    struct Case {
        int effect;
        std::vector<std::pair<double, double>> windowsMs;
    };
    const Case cases[] = {
        {1, {{5, 45}, {55, 95}, {105, 145}, {0, 151}}},
        {5, {{2, 30}, {35, 62}, {70, 170}, {170, 230}}},
        {10, {{1.5, 3.5}, {20, 60}, {100, 200}, {250, 323}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        const auto events = effectEvents(c.effect);
        const auto samples = renderSquareWave(events);
        // The effect, then the fade-out of one millisecond.
        const double endMs =
            (events.back().startMicroseconds + events.back().durationMicroseconds) / 1000.0;
        EXPECT_NEAR(samples.size() * 1000.0 / kSampleRateHz, endMs + 1.0, 0.05);
        for (auto [from, to] : c.windowsMs) {
            EXPECT_NEAR(zeroCrossings(samples, from, to), expectedCrossings(events, from, to), 2.5)
                << from << " to " << to << " ms";
        }
    }
}

TEST(SquareWave, FadesInAndOutWithoutAClick) {
    const auto samples = renderSquareWave(effectEvents(1));
    ASSERT_GT(samples.size(), 200u);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
    // Over the first millisecond (48 samples) the level only grows; then it stays at full.
    const auto level = [&](std::size_t n) { return std::abs(int{samples[n]}); };
    for (std::size_t n = 1; n <= 48; ++n) {
        EXPECT_GE(level(n), level(n - 1)) << n;
    }
    const int full = level(100);
    EXPECT_GT(full, 4000);
    for (std::size_t n = 48; n + 48 < samples.size(); ++n) {
        EXPECT_EQ(level(n), full) << n;
    }
    for (std::size_t n = samples.size() - 48; n < samples.size(); ++n) {
        EXPECT_LE(level(n), level(n - 1)) << n;
    }
    EXPECT_TRUE(renderSquareWave({}).empty());
}

TEST(SquareWave, PhaseRunsOnAcrossFrequencyChanges) {
    // 1000 Hz for 2.25 ms, then 1001 Hz: a phase reset would stretch the half period there.
    std::vector<ToneEvent> events{{1000, 0, 2250}, {1001, 2250, 10'000}, {0, 12'250, 0}};
    auto samples = renderSquareWave(events);
    std::vector<int> runs;  // samples between sign changes
    int run = 0;
    for (std::size_t n = 60; n < 500; ++n) {  // past the fade-in, before the end
        ++run;
        if ((samples[n] > 0) != (samples[n - 1] > 0)) {
            runs.push_back(run);
            run = 0;
        }
    }
    runs.erase(runs.begin());  // began before the window
    int shortest = *std::min_element(runs.begin(), runs.end());
    int longest = *std::max_element(runs.begin(), runs.end());
    EXPECT_GE(shortest, 23);  // half a period at 48 kHz is 24 samples
    EXPECT_LE(longest, 25);
}

}  // namespace
}  // namespace quolivar
