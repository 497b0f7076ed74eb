#include "app/main.h"

#include "platform/sound.h"

#include <SDL.h>

#include <cstdlib>

CMain engine;

void CMain::endShow()
{
    ended = true;
}

void CMain::quit()
{
    teardown(EXIT_SUCCESS);
}

void CMain::fail()
{
    teardown(EXIT_FAILURE);
}

// The only place the program ends: a full screen mode and a hidden cursor are
// given back by SDL_Quit whatever the way out.
void CMain::teardown(int status)
{
    sound.exit();
    SDL_Quit();
    std::exit(status);
}
