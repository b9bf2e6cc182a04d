/*
 * Plays 16-bit mono samples on ALSA's default device, with the ALSA library loaded at run time
 * instead of linked. Opening goes from cheap to costly: a look at the file system for a possible
 * route, then the library, then the device, and a failure at any stage gives null. The function
 * table is loaded once and shared by opening, playing and closing. An AlsaOutput is created only
 * after that table has loaded, so its methods use the table without testing it.
 */
#include "terminal/alsa_output.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

namespace quolivar {

namespace {

constexpr unsigned kLatencyMicroseconds = 100'000;
constexpr const char* kAlsaLibrary = "libasound.so.2";

// The library is loaded at the first sound, not at the start: a session that stays silent
// never pays for loading and relocating it.
struct AlsaFunctions {
    // decltype takes just the type from ALSA's header and never evaluates the function, so these
    // members create no link-time need for the library.
    decltype(&snd_lib_error_set_handler) setErrorHandler;
    decltype(&snd_pcm_open) open;
    decltype(&snd_pcm_set_params) setParams;
    decltype(&snd_pcm_close) close;
    decltype(&snd_pcm_prepare) prepare;
    decltype(&snd_pcm_writei) writei;
    decltype(&snd_pcm_recover) recover;
    decltype(&snd_pcm_drain) drain;
};

template <typename Function>
bool bind(void* library, const char* name, Function& function) {
    // The cast takes its type from the member passed in, and nothing checks that it fits the name:
    // a name paired with the wrong member would still compile.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<AlsaFunctions> loadAlsa() {
    void* library = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    AlsaFunctions alsa{};
    // One missing function rejects the whole library, so no caller ever meets a table with a null
    // entry.
    if (!bind(library, "snd_lib_error_set_handler", alsa.setErrorHandler) ||
        !bind(library, "snd_pcm_open", alsa.open) ||
        !bind(library, "snd_pcm_set_params", alsa.setParams) ||
        !bind(library, "snd_pcm_close", alsa.close) ||
        !bind(library, "snd_pcm_prepare", alsa.prepare) ||
        !bind(library, "snd_pcm_writei", alsa.writei) ||
        !bind(library, "snd_pcm_recover", alsa.recover) ||
        !bind(library, "snd_pcm_drain", alsa.drain)) {
        dlclose(library);
        return std::nullopt;
    }
    return alsa;  // stays loaded: an open device keeps using it
}

// None when the library is not installed or lacks a function.
const std::optional<AlsaFunctions>& alsaFunctions() {
    // Initialised on the first call only. A failed load is kept too, so later calls return none
    // without trying again.
    static const std::optional<AlsaFunctions> functions = loadAlsa();
    return functions;
}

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
        // A negative value means that dup failed and there is nothing to restore.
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

// A folder with an entry (other than a hidden one) whose name begins with prefix.
bool holdsEntry(const std::filesystem::path& folder, std::string_view prefix) {
    std::error_code error;
    // A folder that is missing or unreadable sets error instead of throwing, which ends the loop
    // and counts as holding nothing.
    for (std::filesystem::directory_iterator entry(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with('.') && name.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

}  // namespace

SoundRoutes systemSoundRoutes() {
    SoundRoutes routes{"/dev/snd",
                       {"/etc/asound.conf", "/etc/alsa/conf.d", "/usr/share/alsa/alsa.conf.d"}};
    if (const char* path = std::getenv("ALSA_CONFIG_PATH"); path != nullptr && *path != '\0') {
        routes.configuration.emplace_back(path);
    }
    const char* home = std::getenv("HOME");
    const bool hasHome = home != nullptr && *home != '\0';
    if (hasHome) {
        routes.configuration.push_back(std::filesystem::path(home) / ".asoundrc");
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        routes.configuration.push_back(std::filesystem::path(config) / "alsa/asoundrc");
    } else if (hasHome) {
        routes.configuration.push_back(std::filesystem::path(home) / ".config/alsa/asoundrc");
    }
    return routes;
}

bool soundRouteMayExist(const SoundRoutes& routes) {
    if (holdsEntry(routes.cardDevices, "pcmC")) {
        return true;
    }
    for (const std::filesystem::path& path : routes.configuration) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        // A folder counts only if it has a visible entry, since the empty prefix matches every
        // name; a file counts by existing, even when empty.
        if (std::filesystem::is_directory(status) ? holdsEntry(path, "")
                                                  : std::filesystem::exists(status)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<AlsaOutput> AlsaOutput::open(int sampleRateHz) {
    if (!soundRouteMayExist(systemSoundRoutes())) {
        return nullptr;
    }
    const std::optional<AlsaFunctions>& alsa = alsaFunctions();
    if (!alsa) {
        return nullptr;
    }
    alsa->setErrorHandler(ignoreAlsaMessage);
    // Lives until the function returns, so it also covers setting the parameters and closing after
    // a failure.
    QuietStandardError quiet;
    snd_pcm_t* pcm = nullptr;
    if (alsa->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        return nullptr;
    }
    // One channel makes a frame the same as a sample. The 1 after the rate lets ALSA resample when
    // the device lacks that rate.
    if (alsa->setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                        static_cast<unsigned>(sampleRateHz), 1, kLatencyMicroseconds) < 0) {
        // No AlsaOutput owns the device yet, so it must be closed by hand here.
        alsa->close(pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaOutput>(new AlsaOutput(pcm));
}

AlsaOutput::~AlsaOutput() {
    alsaFunctions()->close(pcmOf(pcm_));
}

void AlsaOutput::play(const std::vector<std::int16_t>& samples) {
    const AlsaFunctions& alsa = *alsaFunctions();
    snd_pcm_t* pcm = pcmOf(pcm_);
    // The drain that ends a call leaves the device stopped; without preparing it again, a second
    // call could not write.
    alsa.prepare(pcm);
    const std::int16_t* next = samples.data();
    auto left = static_cast<snd_pcm_uframes_t>(samples.size());
    while (left > 0) {
        snd_pcm_sframes_t written = alsa.writei(pcm, next, left);
        if (written < 0) {
            // Recovery handles an underrun or a suspended device. next and left have not moved, so
            // the loop then offers the same samples again.
            if (alsa.recover(pcm, static_cast<int>(written), 1) < 0) {
                return;
            }
            continue;
        }
        // A write may take fewer frames than offered: with 1000 left and 600 written, the next
        // round offers the remaining 400.
        next += written;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    alsa.drain(pcm);
}

}  // namespace quolivar
