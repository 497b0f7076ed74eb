#include "platform/sound.h"

#include "base/report.h"
#include "platform/settings.h"

#include <algorithm>
#include <limits>

CSound sound;

namespace {

constexpr int kMaxChannels = 1;
constexpr FMOD_INITFLAGS kNoInitFlags = 0;
constexpr FMOD_MODE kStreamMode = FMOD_SOFTWARE | FMOD_CREATESTREAM;  // read while it plays, played once
constexpr int kUnpaused = 0;
constexpr int kPaused = 1;

// Without a sound card the music is silent, and the author must know why.
void reportMissingDevice(FMOD_RESULT played)
{
    if (played == FMOD_ERR_OUTPUT)
        reportWarning("", "no sound device; the show plays without music");
}

}  // namespace

std::string musicCannotBePlayed(FMOD_RESULT result)
{
    return std::string("cannot be played: ") + musicResultText(result) + "; the show goes on without music";
}

// Called for every music file in name order: the last one is what plays, and
// the system and stream of an earlier call are released, not left running.
void CSound::init(const char* path)
{
    if (!einit.soundEnabled)
        return;
    release();
    stream = nullptr;
    FMOD_System_Create(&system);
    FMOD_System_Init(system, kMaxChannels, kNoInitFlags, nullptr);
    const FMOD_MODE mode = renderingAhead ? kStreamMode | FMOD_RENDERAHEAD : kStreamMode;
    const FMOD_RESULT opened = FMOD_System_CreateSound(system, path, mode, nullptr, &stream);
    unplayable = {};
    if (opened == FMOD_ERR_FILE || opened == FMOD_ERR_FORMAT)
        unplayable = {path, musicCannotBePlayed(opened)};
}

// A stream that could not be opened leaves the show silent, and a user must
// know why: said here, once, about the file that would have played.
void CSound::play()
{
    if (!einit.soundEnabled)
        return;
    started = true;
    if (stream == nullptr) {
        if (!unplayable.path.empty())
            reportWarning(unplayable.path, unplayable.why);
        return;
    }
    if (startMs == 0 && !pausedWanted) {
        reportMissingDevice(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, stream, kUnpaused, &channel));
        return;
    }
    // Put in place before the device hears anything of the music's start.
    reportMissingDevice(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, stream, kPaused, &channel));
    if (startMs > 0)
        FMOD_Channel_SetPosition(channel, static_cast<unsigned int>(startMs), FMOD_TIMEUNIT_MS);
    FMOD_Channel_SetPaused(channel, pausedWanted ? kPaused : kUnpaused);
}

void CSound::setPaused(bool paused)
{
    if (!einit.soundEnabled)
        return;
    pausedWanted = paused;
    if (channel != nullptr)
        FMOD_Channel_SetPaused(channel, paused ? kPaused : kUnpaused);
}

void CSound::seek(int32_t showMs)
{
    if (!einit.soundEnabled)
        return;
    startMs = std::max(showMs, 0);
    if (channel != nullptr)
        FMOD_Channel_SetPosition(channel, static_cast<unsigned int>(startMs), FMOD_TIMEUNIT_MS);
}

std::optional<int32_t> CSound::playedMs() const
{
    if (!einit.soundEnabled || channel == nullptr)
        return std::nullopt;
    unsigned int heard = 0;
    if (FMOD_Channel_GetPosition(channel, &heard, FMOD_TIMEUNIT_MS) != FMOD_OK)
        return std::nullopt;
    return static_cast<int32_t>(std::min<unsigned int>(heard, std::numeric_limits<int32_t>::max()));
}

std::optional<ModuleRow> CSound::moduleRowAt(int32_t showMs) const
{
    ModuleRow at;
    if (!einit.soundEnabled || stream == nullptr || showMs < 0 ||
        FMOD_Sound_GetModuleRow(stream, static_cast<unsigned int>(showMs), &at.order, &at.row) != FMOD_OK)
        return std::nullopt;
    return at;
}

// A new system and stream, as at start-up: a stream reads its file as it
// plays, so the old one cannot go on from a file that changed under it.
void CSound::reopen(const char* path)
{
    if (!einit.soundEnabled)
        return;
    startMs = playedMs().value_or(startMs);
    const bool wasStarted = started;
    init(path);
    if (wasStarted)
        play();
}

void CSound::close()
{
    if (!einit.soundEnabled)
        return;
    const bool wasStarted = started;
    release();
    unplayable = {};
    started = wasStarted;
}

void CSound::release()
{
    if (stream != nullptr)
        FMOD_Sound_Release(stream);
    if (system != nullptr) {
        FMOD_System_Close(system);
        FMOD_System_Release(system);
    }
    system = nullptr;
    stream = nullptr;
    channel = nullptr;
    started = false;
}
