#include "platform/desktop/sdl_output.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// ALSA writes every failed probe of an absent card on standard error, a dozen
// lines a try; whether a device opened is told by the result instead, so
// standard error goes nowhere while the driver starts and the device opens.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO))
    {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr()
    {
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// Frames per callback: about 43 ms at 48 kHz, so the music starts and stops
// promptly, and ample time to decode the next buffer before it is due.
constexpr Uint16 kDeviceFrames = 2048;

// SDL's 1.2 interface has a single device; this is the output that holds it.
const SdlOutput* deviceHolder = nullptr;

}  // namespace

SdlOutput::~SdlOutput()
{
    close();
    stopDriver();
}

bool SdlOutput::startDriver()
{
    if (!driverStarted_) {
        const QuietStderr quiet;
        driverStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return driverStarted_;
}

void SdlOutput::stopDriver()
{
    close();
    if (driverStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    driverStarted_ = false;
}

// Without an `obtained` SDL_AudioSpec, SDL converts to the device's own format itself,
// so the callback always works in the music's format.
bool SdlOutput::open(MusicFormat format, Fill fill, void* user)
{
    if (!driverStarted_ || open_ || deviceHolder != nullptr)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = kDeviceFrames;
    wanted.callback = fill;
    wanted.userdata = user;
    {
        const QuietStderr quiet;
        if (SDL_OpenAudio(&wanted, nullptr) != 0)
            return false;
    }
    open_ = true;
    format_ = format;
    deviceHolder = this;
    return true;
}

bool SdlOutput::isOpenFor(MusicFormat format) const
{
    return open_ && format_.rate == format.rate && format_.channels == format.channels;
}

void SdlOutput::setPaused(bool paused)
{
    if (open_)
        SDL_PauseAudio(paused ? 1 : 0);
}

// SDL_CloseAudio returns only once the callback has finished for good.
void SdlOutput::close()
{
    if (!open_)
        return;
    SDL_CloseAudio();
    open_ = false;
    deviceHolder = nullptr;
}

bool SdlOutput::anyOpen()
{
    return deviceHolder != nullptr;
}

SdlOutput::Lock::Lock(const SdlOutput& output) : locked_(output.isOpen())
{
    if (locked_)
        SDL_LockAudio();
}

SdlOutput::Lock::~Lock()
{
    if (locked_)
        SDL_UnlockAudio();
}
