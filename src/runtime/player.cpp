#include "runtime/player.h"

#include "runtime/devmode.h"
#include "runtime/input.h"
#include "runtime/main.h"
#include "runtime/sound.h"
#include "runtime/stopsignal.h"
#include "runtime/timer.h"
#include "timeline/effect.h"

void playShow(const StartOptions& options)
{
    einit.init(options);
    catchStopSignals();
    if (options.dev) {
        playDevShow(options.startMs);
        engine.quit();
    }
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
