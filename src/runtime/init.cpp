#include "runtime/init.h"

#include "runtime/camera.h"
#include "runtime/timer.h"
#include "script/scriptstore.h"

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

// The order matters: the script chooses the mode before the window opens, the
// textures need the GL context, and loading time must not count as show time.
void CInit::init()
{
    setDefaults();
    script.init("data/script.txt");
    window();
    opengl();
    camera.init();
    dir();
    timer.init();
}
