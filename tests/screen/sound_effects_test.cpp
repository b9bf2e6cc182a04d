/*
 * Plays each numbered sound effect into a recording speaker and checks the tone events that come
 * out. Time is the model's own, counted in microseconds, so durations are compared exactly. A
 * frequency of 0 marks silence, and an effect closes with one such event, which the tests allow
 * for when they count tones or index from the end.
 */
#include "screen/sound_effects.h"

#include <gtest/gtest.h>

#include <numeric>

#include "test_devices.h"

namespace quolivar {
namespace {

using testing::RecordingSpeaker;

std::vector<ToneEvent> record(int effect, bool soundEnabled = true) {
    RecordingSpeaker speaker;
    playEffectOn(speaker, soundEnabled, effect);
    return speaker.model.events();
}

// Sounding time from the first soundOn to the final soundOff.
std::int64_t soundingMicroseconds(const std::vector<ToneEvent>& events) {
    // The type of the start value is the type of the running sum, so a plain 0 would narrow it to
    // int.
    return std::accumulate(events.begin(), events.end(), std::int64_t{0},
                           [](std::int64_t sum, const ToneEvent& e) {
                               return sum + (e.frequencyHz != 0 ? e.durationMicroseconds : 0);
                           });
}

TEST(SoundEffects, EveryEffectIsUnbrokenAndEndsSilent) {
    for (int effect = 1; effect <= 11; ++effect) {
        auto events = record(effect);
        // At least one tone and the closing silence; the loop below then has a pair to compare.
        ASSERT_GE(events.size(), 2u) << effect;
        EXPECT_EQ(events.back().frequencyHz, 0) << effect;
        for (std::size_t i = 0; i + 1 < events.size(); ++i) {
            EXPECT_NE(events[i].frequencyHz, 0) << "gap in effect " << effect;
            EXPECT_GT(events[i].durationMicroseconds, 0);
            // Each event must start exactly where the one before it ends.
            EXPECT_EQ(events[i].startMicroseconds + events[i].durationMicroseconds,
                      events[i + 1].startMicroseconds);
        }
    }
}

TEST(SoundEffects, SilentCasesOnlySilenceTheSpeaker) {
    // 0 and 12 lie just outside the valid numbers 1 to 11.
    for (int effect : {0, 12, 255}) {
        auto events = record(effect);
        ASSERT_EQ(events.size(), 1u) << effect;
        EXPECT_EQ(events[0].frequencyHz, 0);
    }
    RecordingSpeaker speaker;
    speaker.soundOn(440);  // a tone left sounding stops even when sound is off
    playEffectOn(speaker, false, 1);
    ASSERT_EQ(speaker.model.events().size(), 2u);
    EXPECT_EQ(speaker.model.events().back().frequencyHz, 0);
}

TEST(SoundEffects, ToneEffectsLastTheirTables) {
    auto effect1 = record(1);
    ASSERT_EQ(effect1.size(), 4u);
    EXPECT_EQ(effect1[0].frequencyHz, 600);
    EXPECT_EQ(effect1[1].frequencyHz, 500);
    EXPECT_EQ(effect1[2].frequencyHz, 400);
    EXPECT_EQ(soundingMicroseconds(effect1), 150'000);
    EXPECT_EQ(soundingMicroseconds(record(2)), 120'000);

    auto effect3 = record(3);
    for (std::size_t i = 0; i + 1 < effect3.size(); ++i) {
        EXPECT_EQ(effect3[i].frequencyHz, 800);
    }
    EXPECT_EQ(soundingMicroseconds(effect3), 55'000);
}

TEST(SoundEffects, SweepStepCountsAndDurations) {
    struct Case {
        int effect;
        std::size_t soundOns;
        std::int64_t microseconds;
    };
    // Steps without delay last 10 us each.
    const Case cases[] = {
        {4, 1 + 1911 + 1, 4000 + 1911 * 10 + 3000},
        {5, 3101 + 3301 + 171, (3101 + 3301) * 10 + 171 * 1000},
        {6, 1311 + 20, 1301 * 10 + 10 * (10 + 2000)},
        {7, 1 + 751, 8000 + 721 * 10 + 30 * 1000},
        {8, 1881, 1881 * 2000},
        {9, 4 * 1001, 4 * 1001 * 10},
    };
    for (const Case& c : cases) {
        auto events = record(c.effect);
        // One less for the closing silence.
        EXPECT_EQ(events.size() - 1, c.soundOns) << c.effect;
        EXPECT_EQ(soundingMicroseconds(events), c.microseconds) << c.effect;
    }
    EXPECT_GE(soundingMicroseconds(record(8)), 3'762'000);
}

TEST(SoundEffects, EffectSixEndsWithTenPairs) {
    auto events = record(6);
    events.pop_back();  // the soundOff
    // The last 30 events: per f from 99 to 90, the bare step f, then f and 2f for 1 ms each.
    ASSERT_GE(events.size(), 30u);
    auto tail = events.end() - 30;
    for (int f = 99; f >= 90; --f, tail += 3) {
        EXPECT_EQ(tail[0].frequencyHz, f);
        EXPECT_EQ(tail[0].durationMicroseconds, 10);
        EXPECT_EQ(tail[1].frequencyHz, f);
        EXPECT_EQ(tail[1].durationMicroseconds, 1000);
        EXPECT_EQ(tail[2].frequencyHz, 2 * f);
        EXPECT_EQ(tail[2].durationMicroseconds, 1000);
    }
    EXPECT_EQ(events.front().frequencyHz, 1400);
    // The sweep falls by 1 Hz per step, so 1300 steps after 1400 Hz it is at 100 Hz, right before
    // the 99 where the pairs begin.
    EXPECT_EQ(events[1300].frequencyHz, 100);
}

TEST(SoundEffects, EffectsTenAndElevenMirrorEachOther) {
    auto ten = record(10);
    auto eleven = record(11);
    ASSERT_EQ(ten.size(), eleven.size());
    EXPECT_EQ(soundingMicroseconds(ten), soundingMicroseconds(eleven));
    EXPECT_EQ(ten.front().frequencyHz, 800);
    EXPECT_EQ(ten.front().durationMicroseconds, 4000);
    // Event 0 is the 4 ms tone, so the sweep starts at index 1 and its step 1200 is at 1 + 1200.
    // The 8 ms tone follows at the next index.
    EXPECT_EQ(ten[1 + 1200].frequencyHz, 2000);  // end of the j = 4 sweep
    EXPECT_EQ(ten[1 + 1201].durationMicroseconds, 8000);
    EXPECT_EQ(eleven.front().frequencyHz, 2400);
    EXPECT_EQ(eleven.front().durationMicroseconds, 8000);
    // The last event is the silence, so the last tone is at size - 2.
    EXPECT_EQ(ten[ten.size() - 2].frequencyHz, 6000);
}

TEST(SpeakerModel, LowFrequenciesLeaveTheSpeakerAlone) {
    SpeakerModel model;
    model.soundOn(440);
    model.soundOn(18);
    model.delayMs(5);
    // The 18 Hz call neither opened an event nor ended the 440 Hz tone, which runs through the
    // whole delay. 19 Hz is the lowest value shown here to take effect.
    ASSERT_EQ(model.events().size(), 1u);
    EXPECT_EQ(model.events()[0].durationMicroseconds, 5000);
    model.soundOn(19);
    EXPECT_EQ(model.events().size(), 2u);
}

}  // namespace
}  // namespace quolivar
