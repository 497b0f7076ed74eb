// The show's music, decoded by the music library into a WAV file.
#pragma once

#include <string>

// Writes the stretch of music that plays during the first showMs of the show,
// the music being the file the player would play. Writes nothing, with a note
// on stderr, when the show has no music or the script switched sound off.
void writeSoundtrack(const std::string& wavPath, int showMs);
