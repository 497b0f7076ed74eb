// Sound in the browser: the page plays the soundtrack rendered at export,
// so the player only tells it when to start, pause and move. The music file
// of the show is not part of an export, and the library handles stay unset.
#include "platform/sound.h"

#include "platform/settings.h"

#include <algorithm>

#include <emscripten.h>

CSound sound;

namespace {

EM_JS(void, pagePlay, (int showMs, int paused), { Module.vormixPage.playSound(showMs, paused != 0); });
EM_JS(void, pagePause, (int paused), { Module.vormixPage.pauseSound(paused != 0); });
EM_JS(void, pageSeek, (int showMs), { Module.vormixPage.seekSound(showMs); });
EM_JS(int, pageHeardMs, (), { return Module.vormixPage.heardMs(); });
EM_JS(void, pageStop, (), { Module.vormixPage.stopSound(); });

}  // namespace

void CSound::init(const char*) {}

void CSound::play()
{
    if (!einit.soundEnabled)
        return;
    started = true;
    pagePlay(startMs, pausedWanted ? 1 : 0);
}

void CSound::setPaused(bool paused)
{
    if (!einit.soundEnabled)
        return;
    pausedWanted = paused;
    if (started)
        pagePause(paused ? 1 : 0);
}

void CSound::seek(int32_t showMs)
{
    if (!einit.soundEnabled)
        return;
    startMs = std::max(showMs, 0);
    if (started)
        pageSeek(startMs);
}

std::optional<int32_t> CSound::playedMs() const
{
    if (!einit.soundEnabled || !started)
        return std::nullopt;
    const int heard = pageHeardMs();
    if (heard < 0)
        return std::nullopt;
    return heard;
}

// The soundtrack is rendered: no module plays in the page.
std::optional<ModuleRow> CSound::moduleRowAt(int32_t) const
{
    return std::nullopt;
}

void CSound::reopen(const char*) {}

void CSound::close() {}

void CSound::release()
{
    if (started)
        pageStop();
    started = false;
}
