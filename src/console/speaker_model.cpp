/*
 * Records speaker calls as events laid end to end. No real clock is read: time advances by the
 * delays and by the fixed length of a sweep step.
 */
#include "console/speaker_model.h"

namespace quolivar {

namespace {

std::int64_t endOf(const ToneEvent& event) {
    return event.startMicroseconds + event.durationMicroseconds;
}

}  // namespace

void SpeakerModel::startEvent(std::uint16_t frequencyHz) {
    // A tone that got no delay receives its length now, before its end becomes the next start:
    // three soundOns in a row start at 0, 10 and 20 microseconds.
    if (!events_.empty() && events_.back().durationMicroseconds == 0 &&
        events_.back().frequencyHz != 0) {
        events_.back().durationMicroseconds = kSweepStepMicroseconds;
    }
    std::int64_t start = events_.empty() ? 0 : endOf(events_.back());
    events_.push_back({frequencyHz, start, 0});
}

void SpeakerModel::soundOn(std::uint16_t frequencyHz) {
    if (frequencyHz > kHighestIgnoredFrequencyHz) {
        startEvent(frequencyHz);
    }
}

void SpeakerModel::soundOff() {
    // A repeated soundOff adds no event, so later delays lengthen the same silence.
    if (events_.empty() || events_.back().frequencyHz != 0) {
        startEvent(0);
    }
}

void SpeakerModel::delayMs(std::uint16_t milliseconds) {
    if (events_.empty()) {
        startEvent(0);
    }
    events_.back().durationMicroseconds += std::int64_t{milliseconds} * 1000;
}

std::int64_t SpeakerModel::elapsedMicroseconds() const {
    if (events_.empty()) {
        return 0;
    }
    const ToneEvent& last = events_.back();
    bool pendingStep = last.frequencyHz != 0 && last.durationMicroseconds == 0;
    return endOf(last) + (pendingStep ? kSweepStepMicroseconds : 0);
}

void SpeakerModel::clear() {
    events_.clear();
}

}  // namespace quolivar
