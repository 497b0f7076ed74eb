#include "app/player.h"

#include "app/main.h"
#include "app/startup.h"
#include "base/stopsignal.h"
#include "dev/devmode.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/timer.h"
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
    startup::init(options);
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
    if (effect.DrawGLScene(timer.now) == ShowProgress::Ended) {
        engine.endShow();
        return false;
    }
    timer.getTime();
    if (input.all() == InputVerdict::EndShow)
        engine.endShow();
    return !engine.ended;
}
