#include "runtime/sound.h"

#include "runtime/init.h"
#include "runtime/report.h"

CSound sound;

namespace {

constexpr int kMaxChannels = 1;
constexpr FMOD_INITFLAGS kNoInitFlags = 0;
constexpr FMOD_MODE kStreamMode = FMOD_SOFTWARE | FMOD_CREATESTREAM;  // read while it plays, played once
constexpr int kUnpaused = 0;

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
    const FMOD_RESULT opened = FMOD_System_CreateSound(system, path, kStreamMode, nullptr, &stream);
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
    if (stream == nullptr) {
        if (!unplayable.path.empty())
            reportWarning(unplayable.path, unplayable.why);
        return;
    }
    FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, stream, kUnpaused, &channel);
}

void CSound::exit()
{
    if (!einit.soundEnabled)
        return;
    release();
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
}
