#include "timeline/seek.h"

#include "runtime/main.h"
#include "script/scriptstore.h"
#include "timeline/effect.h"

void rewindShow()
{
    script.scenes.clear();
    script.sceneCursor = script.scenes.begin();
    script.nextLine = 0;
    engine.ended = false;
}

void seekShow(int32_t time)
{
    rewindShow();
    for (int64_t frame = 0;; ++frame) {
        const auto gridTime = static_cast<int32_t>(frame * 1000 / kSeekGridFps);
        if (gridTime >= time)
            break;
        effect.advance(gridTime);
    }
}
