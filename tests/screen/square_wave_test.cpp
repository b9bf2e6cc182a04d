/*
 * Renders tone events to 16-bit samples and checks them by counting sign changes. The effects test
 * writes the samples to a WAV file, reads them back and compares the crossings in chosen time
 * windows with the number the events predict. A second test measures the spacing of the crossings
 * to show that the phase carries over when the frequency changes.
 */
#include "screen/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "screen/sound_effects.h"
#include "test_devices.h"

namespace quolivar {
namespace {

using testing::RecordingSpeaker;

std::vector<ToneEvent> effectEvents(int effect) {
    RecordingSpeaker speaker;
    playEffectOn(speaker, true, effect);
    return speaker.model.events();
}

// Writes the low byte first, as WAV requires, whatever the byte order of the machine; the cast
// keeps the lowest eight bits of each shift.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i));
}
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}

// A mono 16-bit WAV file, so the effects can also be listened to.
void writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::string out = "RIFF";
    auto dataBytes = static_cast<std::uint32_t>(2 * samples.size());
    // The size field leaves out the first 8 bytes of the file: 44 bytes of header less 8 is 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRateHz);
    // Bytes per second: one channel of two bytes per sample, 96000 at 48 kHz.
    put32(out, 2 * kSampleRateHz);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    // The temporary stream closes at the end of this statement, so the file is complete before
    // readWav opens it.
    std::ofstream(path, std::ios::binary) << out;
}

struct WavFile {
    std::uint32_t sampleRate = 0;
    std::vector<std::int16_t> samples;
};

WavFile readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile wav;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // Relies on the fixed 44-byte header of writeWav, with the rate at 24 and the data size at 40.
    // memcpy takes the bytes in machine order, so this matches put32 on little-endian machines.
    std::memcpy(&wav.sampleRate, bytes.data() + 24, 4);
    std::uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(bytes.size(), 44 + dataBytes);
    wav.samples.resize(dataBytes / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, dataBytes);
    return wav;
}

// Sign changes of the wave between two times.
int zeroCrossings(const std::vector<std::int16_t>& samples, double fromMs, double toMs) {
    auto first = static_cast<std::size_t>(fromMs * kSampleRateHz / 1000);
    auto last = static_cast<std::size_t>(toMs * kSampleRateHz / 1000);
    int crossings = 0;
    for (std::size_t n = first + 1; n < last && n < samples.size(); ++n) {
        // Zero counts as not positive, so a run of zero samples adds no crossings.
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
        // The overlap is negative when the tone lies outside the window. A 600 Hz tone that covers
        // 40 ms of it adds 2 * 600 * 40 / 1000 = 48; silence adds 0.
        if (overlap > 0) {
            crossings += 2 * e.frequencyHz * overlap / 1000;
        }
    }
    return crossings;
}

TEST(SquareWave, EffectsRenderedToWavFilesHaveTheirLengthAndFrequencies) {
    struct Case {
        int effect;
        double lengthMs;  // the effect and a 1 ms fade-out
        std::vector<std::pair<double, double>> windowsMs;
    };
    // Effect 1 lasts 150 ms, and the 1.02 ms added are 49 samples at 48 kHz. Effect 5 has 64.02 ms
    // of sweep steps and 171 ms of slower ones. A length of 0 means that it is worked out from the
    // last event.
    const Case cases[] = {
        {1, 151.02, {{5, 45}, {55, 95}, {105, 145}, {0, 151}}},
        {5, 64.02 + 171 + 1.02, {{2, 30}, {35, 62}, {70, 170}, {170, 230}}},
        {10, 0, {{1.5, 3.5}, {20, 60}, {100, 200}, {250, 323}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        auto events = effectEvents(c.effect);
        auto path = ::testing::TempDir() + "/effect" + std::to_string(c.effect) + ".wav";
        writeWav(path, renderSquareWave(events));
        WavFile wav = readWav(path);
        EXPECT_EQ(wav.sampleRate, 48000u);
        double endMs =
            (events.back().startMicroseconds + events.back().durationMicroseconds) / 1000.0;
        double lengthMs = c.lengthMs > 0 ? c.lengthMs : endMs + 1.02;
        EXPECT_NEAR(wav.samples.size() * 1000.0 / kSampleRateHz, lengthMs, 0.05);
        for (auto [from, to] : c.windowsMs) {
            // The slack is needed because a window can cut a half period at either edge and
            // crossings fall on whole samples.
            EXPECT_NEAR(zeroCrossings(wav.samples, from, to), expectedCrossings(events, from, to),
                        2.5)
                << from << " to " << to << " ms";
        }
        // Faded in and out: no step from or to silence.
        EXPECT_EQ(wav.samples.front(), 0);
        EXPECT_EQ(wav.samples.back(), 0);
    }
}

TEST(SquareWave, PhaseRunsOnAcrossFrequencyChanges) {
    // 1000 Hz for 2.25 ms, then 1001 Hz: a phase reset would stretch the half period there.
    std::vector<ToneEvent> events{{1000, 0, 2250}, {1001, 2250, 10'000}, {0, 12'250, 0}};
    // The change comes at sample 108, in the middle of the half period from 96 to 120. A phase
    // reset there would give a run of about 12 + 24 = 36 samples.
    auto samples = renderSquareWave(events);
    std::vector<int> runs;  // samples between sign changes
    int run = 0;
    // 60 samples are 1.25 ms; the tones last 12.25 ms, or 588 samples, so 500 is still inside
    // them.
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
