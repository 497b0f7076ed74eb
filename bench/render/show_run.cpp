#include "show_run.h"

#include "runtime/camera.h"
#include "runtime/init.h"
#include "runtime/timer.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void openExampleShow()
{
    if (chdir(VORMIX_EXAMPLE_DIR) != 0) {
        std::perror("render_bench: " VORMIX_EXAMPLE_DIR);
        std::exit(1);
    }
    einit.setDefaults();
    script.init("data/script.txt");
    // A window at the show's own size: no scaling to a full screen in the swap.
    einit.windowed = true;
    einit.soundEnabled = false;
    einit.window();
    einit.opengl();
    camera.init();
    einit.dir();
    timer.now = 0;
}

void playUntil(int32_t moment, int32_t stepMs)
{
    for (; timer.now < moment; timer.now += stepMs)
        effect.DrawGLScene();
    timer.now = moment;
    effect.DrawGLScene();
}
