// The speaker as a square wave whose frequency changes at each soundOn: a list of
// timed events that the sound synthesis renders and the tests inspect.
#pragma once

#include <cstdint>
#include <vector>

namespace quolivar {

// A sweep step has no delay of its own; it lasts this long.
inline constexpr std::int64_t kSweepStepMicroseconds = 10;
// The PC's timer cannot make tones this low: such a soundOn leaves the speaker as it is.
inline constexpr std::uint16_t kHighestIgnoredFrequencyHz = 18;

struct ToneEvent {
    std::uint16_t frequencyHz;  // 0: silent
    std::int64_t startMicroseconds;
    std::int64_t durationMicroseconds;
};

class SpeakerModel {
  public:
    void soundOn(std::uint16_t frequencyHz);
    void soundOff();
    void delayMs(std::uint16_t milliseconds);
    // Time since the first event, with the current step counted at least as a sweep step.
    std::int64_t elapsedMicroseconds() const;
    const std::vector<ToneEvent>& events() const { return events_; }
    void clear();

  private:
    void startEvent(std::uint16_t frequencyHz);

    std::vector<ToneEvent> events_;
};

}  // namespace quolivar
