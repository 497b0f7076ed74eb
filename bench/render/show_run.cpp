#include "show_run.h"

#include "app/startup.h"
#include "platform/settings.h"
#include "timeline/effect.h"

void openExampleShow()
{
    // A window at the show's own size: no scaling to a full screen in the swap.
    StartOptions start;
    start.showFolder = VORMIX_EXAMPLE_DIR;
    start.forceWindow = true;
    start.mute = true;
    startup::init(start);
}

int32_t playUntil(int32_t moment, int32_t from, int32_t stepMs)
{
    for (int32_t now = from; now < moment; now += stepMs)
        effect.DrawGLScene(now);
    effect.DrawGLScene(moment);
    return moment;
}
