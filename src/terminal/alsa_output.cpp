#include "terminal/alsa_output.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

namespace quolivar {

namespace {

constexpr unsigned kLatencyMicroseconds = 100'000;

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* pcmOf(void* pcm) {
    return static_cast<snd_pcm_t*>(pcm);
}

// Plug-ins may also write to standard error directly while the device opens; the
// terminal shows the form there, so it is pointed at /dev/null meanwhile.
class QuietStandardError {
  public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};

}  // namespace

std::unique_ptr<AlsaOutput> AlsaOutput::open(int sampleRateHz) {
    snd_lib_error_set_handler(ignoreAlsaMessage);
    QuietStandardError quiet;
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        return nullptr;
    }
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(sampleRateHz), 1, kLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaOutput>(new AlsaOutput(pcm));
}

AlsaOutput::~AlsaOutput() {
    snd_pcm_close(pcmOf(pcm_));
}

void AlsaOutput::play(const std::vector<std::int16_t>& samples) {
    snd_pcm_t* pcm = pcmOf(pcm_);
    snd_pcm_prepare(pcm);
    const std::int16_t* next = samples.data();
    auto left = static_cast<snd_pcm_uframes_t>(samples.size());
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, next, left);
        if (written < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
                return;
            }
            continue;
        }
        next += written;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    snd_pcm_drain(pcm);
}

}  // namespace quolivar
