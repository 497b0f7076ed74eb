/*
 * Sets up the show, then repeats draw, clock and input with no exit of its own; quit closes the
 * sound before SDL and ends the process.
 */
#include "runtime/main.h"

#include "runtime/init.h"
#include "runtime/input.h"
#include "runtime/sound.h"
#include "runtime/stopsignal.h"
#include "runtime/timer.h"
#include "timeline/effect.h"

#include <SDL.h>

#include <cstdlib>

CMain engine;

void CMain::quit()
{
    sound.exit();
    SDL_Quit();
    std::exit(0);
}

void playShow()
{
    einit.init();
    catchStopSignals();
    sound.play();
    for (;;) {
        effect.DrawGLScene();
        timer.getTime();
        input.all();
    }
}
