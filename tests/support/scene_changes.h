// Changes to a scene line's start or duration, as the rewrite's tests write them.
#pragma once

#include "script/sceneedit.h"

#include <cstdint>

inline SceneChange start(int line, int32_t ms)
{
    return {line, SceneValue::Start, ms};
}

inline SceneChange duration(int line, int32_t ms)
{
    return {line, SceneValue::Duration, ms};
}
