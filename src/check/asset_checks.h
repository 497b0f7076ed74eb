// Every file of data/ decoded the way the player's start-up decodes it: the
// pictures with its JPEG reader, the models with its 3DS reader and the music
// with the music library. What would stop the player, or leave a picture,
// model or the music out, is an error.
#pragma once

#include "assets/datafolder.h"
#include "check/findingreport.h"

#include <cstdint>
#include <optional>

// `soundEnabled`: the script leaves the music on, so the player loads it.
void checkAssets(const DataFolder& data, bool soundEnabled, Report& report);

// The length in ms of the music the player plays; none without music, or when
// its file cannot be played or does not tell.
std::optional<int32_t> showMusicLength();
