/*
 * Plays each effect on a recording speaker and compares the resulting tone events with the
 * effect's table. The helpers form a chain: record() runs one effect and returns its events,
 * sounding() drops those at 0 Hz, and heldTones() keeps the ones that last a millisecond or more,
 * so sweeps and holds can be checked apart. The last two tests drive SpeakerModel directly,
 * because the expected durations rest on its timing rules for steps and delays.
 */
#include "console/sound_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "test_devices.h"

namespace quolivar {
namespace {

using testing::RecordingSpeaker;

constexpr std::int64_t kStep = kSweepStepMicroseconds;  // a sweep step without delay
constexpr std::int64_t kMs = 1000;

std::vector<ToneEvent> record(int effect, bool soundEnabled = true) {
    // A fresh speaker for each call, so the events start at time zero and nothing from an earlier
    // effect is mixed in.
    RecordingSpeaker speaker;
    playEffectOn(speaker, soundEnabled, effect);
    return speaker.model.events();
}

// The sounding events, without the final silence.
std::vector<ToneEvent> sounding(std::vector<ToneEvent> events) {
    // Silence is recorded as an event at 0 Hz, so the frequency alone tells it from a tone.
    std::erase_if(events, [](const ToneEvent& e) { return e.frequencyHz == 0; });
    return events;
}

std::int64_t microseconds(const std::vector<ToneEvent>& events) {
    // The 64-bit start value sets the type of the whole sum; a plain 0 would add up in int.
    return std::accumulate(
        events.begin(), events.end(), std::int64_t{0},
        [](std::int64_t sum, const ToneEvent& e) { return sum + e.durationMicroseconds; });
}

using Held = std::pair<std::uint16_t, std::int64_t>;  // frequency, milliseconds

// The tones held for a delay of their own, in order; sweep steps are left out.
std::vector<Held> heldTones(const std::vector<ToneEvent>& events) {
    std::vector<Held> held;
    for (const ToneEvent& e : sounding(events)) {
        // This separates holds from sweep steps only because a step is shorter than one
        // millisecond. Effect 9, which is all steps, therefore gives an empty list.
        if (e.durationMicroseconds >= kMs) {
            held.emplace_back(e.frequencyHz, e.durationMicroseconds / kMs);
        }
    }
    return held;
}

TEST(SoundEffects, EveryEffectSoundsUnbrokenWithinItsRangeAndEndsSilent) {
    for (int effect = kFirstEffect; effect <= kLastEffect; ++effect) {
        const auto events = record(effect);
        // At least one tone and the closing silence. The assertion also has to come before back()
        // is used.
        ASSERT_GE(events.size(), 2u) << effect;
        EXPECT_EQ(events.back().frequencyHz, 0) << effect;
        // The bound leaves out the last event, which is the silence and would fail the 30 Hz
        // minimum, and it keeps events[i + 1] inside the vector.
        for (std::size_t i = 0; i + 1 < events.size(); ++i) {
            EXPECT_GE(events[i].frequencyHz, 30) << "effect " << effect << ", event " << i;
            EXPECT_LE(events[i].frequencyHz, 6000) << "effect " << effect << ", event " << i;
            EXPECT_GT(events[i].durationMicroseconds, 0);
            // Each event starts exactly where the one before it ends, with neither gap nor
            // overlap.
            EXPECT_EQ(events[i].startMicroseconds + events[i].durationMicroseconds,
                      events[i + 1].startMicroseconds);
        }
    }
}

TEST(SoundEffects, SilentCasesOnlySilenceTheSpeaker) {
    // Effect numbers on either side of the table's 1 to 11; the one event expected is the silence
    // itself.
    for (int effect : {0, 12, 255}) {
        const auto events = record(effect);
        ASSERT_EQ(events.size(), 1u) << effect;
        EXPECT_EQ(events[0].frequencyHz, 0);
    }
    for (int effect = kFirstEffect; effect <= kLastEffect; ++effect) {
        RecordingSpeaker speaker;
        speaker.soundOn(440);  // a tone left sounding stops even when sound is off
        playEffectOn(speaker, false, effect);
        // The 440 Hz tone set above and the silence after it; a third event would mean that the
        // effect had played.
        ASSERT_EQ(speaker.model.events().size(), 2u) << effect;
        EXPECT_EQ(speaker.model.events().back().frequencyHz, 0) << effect;
    }
}

// Each effect as its table describes it: the tones set (a sweep step each), how long it
// sounds, where it starts and ends, and how many of its tones are held for a delay.
TEST(SoundEffects, EachEffectHasItsStepsDurationAndCompass) {
    struct Shape {
        int effect;
        std::size_t soundOns;
        std::int64_t soundingMicroseconds;
        std::uint16_t firstHz, lastHz, lowestHz, highestHz;
        std::size_t heldTones;
    };
    // Effect 4 shows how a row is built: a 4 ms hold, 1911 sweep steps and a 3 ms hold make 1913
    // tones, of which 2 are held. In effect 10 the nine sweeps have 300 * 72 + 9 steps and the
    // holds add 18 tones, which gives 21627; each pair of holds lasts 4 + 8 = 12 ms.
    const Shape shapes[] = {
        {1, 3, 150 * kMs, 600, 400, 400, 600, 3},
        {2, 3, 120 * kMs, 80, 80, 56, 80, 3},
        {3, 3, 55 * kMs, 800, 800, 800, 800, 3},
        {4, 1 + 1911 + 1, 4 * kMs + 1911 * kStep + 3 * kMs, 180, 4000, 180, 4000, 2},
        {5, 3101 + 3301 + 171, (3101 + 3301) * kStep + 171 * kMs, 400, 30, 30, 3500, 171},
        {6, 1311 + 20, 1311 * kStep + 20 * kMs, 1400, 180, 90, 1400, 20},
        {7, 1 + 751, 8 * kMs + 721 * kStep + 30 * kMs, 800, 50, 50, 800, 31},
        {8, 1881, 1881 * 2 * kMs, 240, 4000, 240, 4000, 1881},
        {9, 4 * 1001, 4 * 1001 * kStep, 2000, 3000, 2000, 3000, 0},
        // Nine sweeps of 300j + 1 steps for j = 4..12 (j adds up to 72), each between two holds.
        {10, 300 * 72 + 9 * 3, 300 * 72 * kStep + 9 * (kStep + 12 * kMs), 800, 6000, 800, 6000, 18},
        {11, 300 * 72 + 9 * 3, 300 * 72 * kStep + 9 * (kStep + 12 * kMs), 2400, 2000, 800, 6000,
         18},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.effect);
        const auto tones = sounding(record(shape.effect));
        ASSERT_FALSE(tones.empty());
        EXPECT_EQ(tones.size(), shape.soundOns);
        EXPECT_EQ(microseconds(tones), shape.soundingMicroseconds);
        EXPECT_EQ(tones.front().frequencyHz, shape.firstHz);
        EXPECT_EQ(tones.back().frequencyHz, shape.lastHz);
        // Compared by frequency alone, since the extremes may lie in the middle of an effect:
        // effect 5 starts at 400 Hz but climbs to 3500.
        const auto [lowest, highest] = std::ranges::minmax(
            tones,
            [](const ToneEvent& a, const ToneEvent& b) { return a.frequencyHz < b.frequencyHz; });
        EXPECT_EQ(lowest.frequencyHz, shape.lowestHz);
        EXPECT_EQ(highest.frequencyHz, shape.highestHz);
        EXPECT_EQ(heldTones(tones).size(), shape.heldTones);
    }
}

TEST(SoundEffects, ToneEffectsPlayTheirTable) {
    EXPECT_EQ(heldTones(record(1)), (std::vector<Held>{{600, 50}, {500, 50}, {400, 50}}));
    EXPECT_EQ(heldTones(record(2)), (std::vector<Held>{{80, 40}, {56, 40}, {80, 40}}));
    EXPECT_EQ(heldTones(record(3)), (std::vector<Held>{{800, 45}, {800, 5}, {800, 5}}));
}

TEST(SoundEffects, EffectSixEndsWithTenPairsOfOneMillisecond) {
    std::vector<Held> pairs;
    // Gives 99, 198, 98, 196 and so on down to 90, 180, which agrees with the lowest and last
    // frequencies in the table above.
    for (std::uint16_t f = 99; f >= 90; --f) {
        pairs.insert(pairs.end(), {{f, 1}, {static_cast<std::uint16_t>(2 * f), 1}});
    }
    EXPECT_EQ(heldTones(record(6)), pairs);
}

TEST(SoundEffects, EffectElevenIsEffectTenBackwardsWithTheHoldsSwapped) {
    const std::vector<Held> ten = heldTones(record(10));
    ASSERT_EQ(ten.size(), 18u);
    EXPECT_EQ(ten.front(), Held(800, 4));
    EXPECT_EQ(ten.back(), Held(6000, 8));
    std::vector<Held> mirrored;
    // Walks the holds two at a time from the end. The order of the pairs is reversed, but within a
    // pair the frequencies keep their order and only the durations change places: the last pair,
    // held 4 and 8 ms, comes first with 8 and 4. The even count asserted above lets the unsigned
    // index stop at zero without wrapping.
    for (std::size_t i = ten.size(); i >= 2; i -= 2) {
        mirrored.emplace_back(ten[i - 2].first, ten[i - 1].second);
        mirrored.emplace_back(ten[i - 1].first, ten[i - 2].second);
    }
    EXPECT_EQ(heldTones(record(11)), mirrored);
}

TEST(SpeakerModel, LowFrequenciesLeaveTheSpeakerAlone) {
    SpeakerModel model;
    model.soundOn(440);
    // 18 Hz is the highest frequency that is ignored and 19 the lowest that starts an event, so
    // the delay below still belongs to the 440 Hz tone.
    model.soundOn(18);
    model.delayMs(5);
    ASSERT_EQ(model.events().size(), 1u);
    // The delay replaces the step's own time; it is not added to it.
    EXPECT_EQ(model.events()[0].durationMicroseconds, 5000);
    model.soundOn(19);
    EXPECT_EQ(model.events().size(), 2u);
}

TEST(SpeakerModel, ElapsedTimeCountsTheStepThatIsSounding) {
    SpeakerModel model;
    EXPECT_EQ(model.elapsedMicroseconds(), 0);
    model.soundOn(440);
    EXPECT_EQ(model.elapsedMicroseconds(), kStep);  // a step lasts even before the next one
    model.soundOn(450);
    EXPECT_EQ(model.elapsedMicroseconds(), 2 * kStep);
    model.delayMs(3);
    // The first tone keeps its step, while the 3 ms take the place of the second tone's step.
    EXPECT_EQ(model.elapsedMicroseconds(), kStep + 3 * kMs);
    model.soundOff();
    model.delayMs(2);  // silence takes its time too
    EXPECT_EQ(model.elapsedMicroseconds(), kStep + 5 * kMs);
}

}  // namespace
}  // namespace quolivar
