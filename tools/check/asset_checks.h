// Every file of data/ decoded the way the player's start-up decodes it: the
// pictures with its JPEG reader, the models with its 3DS reader and the music
// with the music library. What would stop the player, or leave a picture,
// model or the music out, is an error.
#pragma once

#include "assets/datafolder.h"
#include "check/findingreport.h"

// `soundEnabled`: the script leaves the music on, so the player loads it.
void checkAssets(const DataFolder& data, bool soundEnabled, Report& report);
