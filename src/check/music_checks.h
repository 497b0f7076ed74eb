// The music files of data/ opened with the music library, as the player's
// start-up opens them. Only the desktop decodes music itself (desktop/).
#pragma once

#include "assets/datafolder.h"
#include "check/findingreport.h"

#include <cstdint>
#include <optional>

// Which music file plays, and whether it and the others can be played.
void checkMusic(const DataFolder& data, Report& report);

// The length in ms of the music the player plays; none without music, or when
// its file cannot be played or does not tell.
std::optional<int32_t> showMusicLength();
