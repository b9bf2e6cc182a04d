/*
 * Turns an effect number into a run of calls on the speaker, which returns when the last call has.
 * Effects 1 to 3 are read from a table of tones, and the rest are functions built from held tones
 * and undelayed sweeps. None of them silences the speaker: each soundOn takes over from the tone
 * before it, and the soundOff at the end of playEffectOn stops the last one.
 */
#include "console/sound_effects.h"

#include <array>

namespace quolivar {

namespace {

struct Tone {
    std::uint16_t frequencyHz;
    std::uint16_t milliseconds;
};

// Effects 1 to 3: three tones each.
constexpr std::array<std::array<Tone, 3>, 3> kEffectTones{{
    {{{600, 50}, {500, 50}, {400, 50}}},
    {{{80, 40}, {56, 40}, {80, 40}}},
    {{{800, 45}, {800, 5}, {800, 5}}},
}};

// The tone is still sounding on return, so consecutive tones join without a gap.
void tone(Speaker& speaker, int frequencyHz, int milliseconds) {
    speaker.soundOn(static_cast<std::uint16_t>(frequencyHz));
    speaker.delayMs(static_cast<std::uint16_t>(milliseconds));
}

// One soundOn per frequency from `from` to `to`, both included, without delays.
void sweep(Speaker& speaker, int from, int to, int step) {
    // The sign of step picks the end test, so step must not be 0. From 180 to 4000 by 2 makes 1911
    // calls.
    for (int f = from; step > 0 ? f <= to : f >= to; f += step) {
        speaker.soundOn(static_cast<std::uint16_t>(f));
    }
}

void playTones(Speaker& speaker, int effect) {
    for (const Tone& t : kEffectTones[effect - 1]) {
        tone(speaker, t.frequencyHz, t.milliseconds);
    }
}

void effect4(Speaker& speaker) {
    tone(speaker, 180, 4);
    sweep(speaker, 180, 4000, 2);
    tone(speaker, 4000, 3);
}

void effect5(Speaker& speaker) {
    sweep(speaker, 400, 3500, 1);
    sweep(speaker, 3500, 200, -1);
    for (int f = 200; f >= 30; --f) {
        tone(speaker, f, 1);
    }
}

void effect6(Speaker& speaker) {
    for (int f = 1400; f >= 90; --f) {
        speaker.soundOn(static_cast<std::uint16_t>(f));
        // The last ten steps, 99 down to 90, are held and alternate with their octave: 99, 198,
        // 98, 196 and so on, 1 ms each.
        if (f < 100) {
            tone(speaker, f, 1);
            tone(speaker, 2 * f, 1);
        }
    }
}

void effect7(Speaker& speaker) {
    tone(speaker, 800, 8);
    for (int f = 800; f >= 50; --f) {
        speaker.soundOn(static_cast<std::uint16_t>(f));
        if (f < 80) {
            speaker.delayMs(1);
        }
    }
}

void effect8(Speaker& speaker) {
    // Climbs from 240 to 4000 Hz in steps of 2 Hz; 1881 tones of 2 ms last about 3.8 seconds.
    for (int i = 120; i <= 2000; ++i) {
        tone(speaker, 2 * i, 2);
    }
}

void effect9(Speaker& speaker) {
    for (int n = 0; n < 4; ++n) {
        sweep(speaker, 2000, 3000, 1);
    }
}

// The range widens with j: 800 to 2000 Hz for 4, 2400 to 6000 Hz for 12.
void sweepBetweenHolds(Speaker& speaker, int j, int holdBefore, int holdAfter) {
    tone(speaker, 200 * j, holdBefore);
    sweep(speaker, 200 * j, 500 * j, 1);
    tone(speaker, 500 * j, holdAfter);
}

void effect10(Speaker& speaker) {
    for (int j = 4; j <= 12; ++j) {
        sweepBetweenHolds(speaker, j, 4, 8);
    }
}

void effect11(Speaker& speaker) {
    for (int j = 12; j >= 4; --j) {
        sweepBetweenHolds(speaker, j, 8, 4);
    }
}

using EffectPlayer = void (*)(Speaker&);

// Indexed by effect - 4, so the order here is the numbering of effects 4 to 11.
constexpr std::array<EffectPlayer, 8> kSweepEffects{effect4, effect5, effect6,  effect7,
                                                    effect8, effect9, effect10, effect11};

}  // namespace

void playEffectOn(Speaker& speaker, bool soundEnabled, int effect) {
    if (soundEnabled && effect >= kFirstEffect && effect <= kLastEffect) {
        if (effect <= 3) {
            playTones(speaker, effect);
        } else {
            kSweepEffects[effect - 4](speaker);
        }
    }
    speaker.soundOff();
}

}  // namespace quolivar
