/*
 * Defines the shared settings record and puts every field at its default.
 */
#include "platform/settings.h"

CInit einit;

void CInit::setDefaults()
{
    videoFlags = kDefaultVideoFlags;
    screen = nullptr;
    windowed = false;
    soundEnabled = true;
    screenWidth = 640;
    screenHeight = 480;
    modeWidth = 640;
    modeHeight = 480;
}
