// The speaker of a terminal session: the Linux console's speaker, else a square wave
// through ALSA, else silence that takes the effect's time all the same. The device is
// chosen and opened at the first tone and kept open.
#pragma once

#include <ctime>
#include <memory>

#include "console/devices.h"
#include "console/speaker_model.h"
#include "terminal/alsa_output.h"

namespace quolivar {

class TerminalSpeaker : public Speaker {
  public:
    explicit TerminalSpeaker(int terminalFd) : terminalFd_(terminalFd) {}
    ~TerminalSpeaker() override;
    TerminalSpeaker(const TerminalSpeaker&) = delete;
    TerminalSpeaker& operator=(const TerminalSpeaker&) = delete;

    void soundOn(std::uint16_t frequencyHz) override;
    void soundOff() override;
    void delayMs(std::uint16_t milliseconds) override;
    void finishEffect() override;
    bool audible() override;

  private:
    enum class Device { notYetOpened, consoleSpeaker, alsa, none };

    void openDevice();
    void noteEffectStart();
    // Sleeps until the model's clock, counted from the effect's first call.
    void waitForModelTime() const;

    int terminalFd_;
    Device device_ = Device::notYetOpened;
    std::unique_ptr<AlsaOutput> alsa_;
    SpeakerModel model_;      // the effect so far
    timespec effectStart_{};  // CLOCK_MONOTONIC at the effect's first call
};

}  // namespace quolivar
