#include "runtime/player.h"

#include "runtime/devmode.h"
#include "runtime/input.h"
#include "runtime/main.h"
#include "runtime/sound.h"
#include "runtime/stopsignal.h"
#include "runtime/timer.h"
#include "timeline/effect.h"
#include "timeline/seek.h"

namespace {

// The show as playing from 0 would have it at `time`; the clock starts after
// the seek, so that its time does not count as show time.
void beginAt(int32_t time)
{
    seekShow(time);
    timer.startAt(time);
    sound.seek(time);
}

}  // namespace

void playShow(const StartOptions& options)
{
    einit.init(options);
    if (stopRequested())
        engine.quit();
    // Dev mode seeks, starts the music and keeps its clock itself.
    if (options.dev) {
        playDevShow(options.startMs);
        engine.quit();
    }
    if (options.startMs > 0)
        beginAt(options.startMs);
    sound.play();
    while (playFrame()) {
    }
    engine.quit();
}

// The frame that meets the end is not shown: the loop leaves before the swap.
bool playFrame()
{
    effect.DrawGLScene(timer.now);
    if (engine.ended)
        return false;
    timer.getTime();
    input.all();
    return !engine.ended;
}
