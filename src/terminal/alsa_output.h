// Sound through ALSA's default device (which reaches PipeWire and PulseAudio too).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quolivar {

class AlsaOutput {
  public:
    // None when there is no device or no ALSA library; ALSA's own messages are kept off
    // the terminal.
    static std::unique_ptr<AlsaOutput> open(int sampleRateHz);
    ~AlsaOutput();
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    // Plays the mono samples and returns once they have been heard.
    void play(const std::vector<std::int16_t>& samples);

  private:
    explicit AlsaOutput(void* pcm) : pcm_(pcm) {}
    void* pcm_;  // snd_pcm_t, kept out of this header
};

}  // namespace quolivar
