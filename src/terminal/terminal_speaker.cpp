/*
 * Feeds each tone and pause call to a model of the effect and brings it to the device that
 * openDevice picks. On the console speaker tones change at once and delayMs sleeps up to the
 * model's time. With ALSA nothing sounds until finishEffect renders the collected events and plays
 * them. finishEffect also empties the model, so that the next call starts a new clock.
 */
#include "terminal/terminal_speaker.h"

#include <cerrno>

#include "console/square_wave.h"
#include "terminal/linux_console.h"
#include "terminal/terminal_signals.h"

namespace quolivar {

namespace {

timespec plusMicroseconds(timespec time, std::int64_t microseconds) {
    // Whole seconds are carried over: 900'000'000 ns plus 250'000 microseconds is 1'150'000'000
    // ns, which adds one second and leaves 150'000'000 ns.
    std::int64_t nanoseconds = time.tv_nsec + microseconds * 1000;
    time.tv_sec += static_cast<time_t>(nanoseconds / 1'000'000'000);
    time.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    return time;
}

}  // namespace

TerminalSpeaker::~TerminalSpeaker() {
    if (device_ == Device::consoleSpeaker) {
        consoleTone(terminalFd_, 0);
        setSpeakerToSilence(-1);
    }
}

void TerminalSpeaker::openDevice() {
    if (device_ != Device::notYetOpened) {
        return;
    }
    // A tone of 0 tries the request without making a sound.
    if (isVirtualConsole(terminalFd_) && consoleTone(terminalFd_, 0)) {
        device_ = Device::consoleSpeaker;
        setSpeakerToSilence(terminalFd_);
    } else if ((alsa_ = AlsaOutput::open(kSampleRateHz))) {
        device_ = Device::alsa;
    } else {
        device_ = Device::none;
    }
}

void TerminalSpeaker::noteEffectStart() {
    // An empty event list marks a new effect, so callers run this before they hand their call to
    // the model.
    if (model_.events().empty()) {
        clock_gettime(CLOCK_MONOTONIC, &effectStart_);
    }
}

void TerminalSpeaker::waitForModelTime() const {
    timespec deadline = plusMicroseconds(effectStart_, model_.elapsedMicroseconds());
    // The deadline is absolute: a sleep cut short by a signal resumes without growing longer, and
    // time spent between calls does not add up.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void TerminalSpeaker::soundOn(std::uint16_t frequencyHz) {
    openDevice();
    noteEffectStart();
    model_.soundOn(frequencyHz);
    if (device_ == Device::consoleSpeaker && frequencyHz > kHighestIgnoredFrequencyHz) {
        consoleTone(terminalFd_, frequencyHz);
    }
}

void TerminalSpeaker::soundOff() {
    noteEffectStart();
    model_.soundOff();
    if (device_ == Device::consoleSpeaker) {
        consoleTone(terminalFd_, 0);
    }
}

void TerminalSpeaker::delayMs(std::uint16_t milliseconds) {
    noteEffectStart();
    model_.delayMs(milliseconds);
    if (device_ != Device::alsa) {
        waitForModelTime();
    }
}

void TerminalSpeaker::finishEffect() {
    if (device_ == Device::alsa) {
        alsa_->play(renderSquareWave(model_.events()));
    } else if (!model_.events().empty()) {
        waitForModelTime();
    }
    model_.clear();
}

bool TerminalSpeaker::audible() {
    openDevice();
    return device_ != Device::none;
}

}  // namespace quolivar
