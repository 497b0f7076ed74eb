// What both platforms' sound does alike: the teardown at the program's end.
#include "platform/sound.h"

#include "platform/settings.h"

void CSound::exit()
{
    if (!einit.soundEnabled)
        return;
    release();
    pausedWanted = false;
    startMs = 0;
}
