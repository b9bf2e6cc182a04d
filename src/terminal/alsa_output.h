// Sound through ALSA's default device (which reaches PipeWire and PulseAudio too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace quolivar {

// Where ALSA's default device could lead: a sound card's PCM devices, and the configuration
// that routes the default elsewhere (to PipeWire, PulseAudio, Bluetooth, JACK...).
struct SoundRoutes {
    std::filesystem::path cardDevices;                 // /dev/snd
    std::vector<std::filesystem::path> configuration;  // files and conf.d folders
};

// The routes of this system and user: /dev/snd, $ALSA_CONFIG_PATH, /etc/asound.conf, the
// conf.d folders, ~/.asoundrc and the user's alsa/asoundrc ($XDG_CONFIG_HOME or ~/.config).
SoundRoutes systemSoundRoutes();

// False when there is no card's PCM device and no configuration: then the default device can
// only fail to open, and loading ALSA with its configuration would cost a megabyte and
// milliseconds for nothing.
bool soundRouteMayExist(const SoundRoutes& routes);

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
