// The show's music, decoded by the music library into a WAV file.
#pragma once

#include <string>

// Writes the soundtrack of the first `videoFrames` frames at `fps`: the music
// that the player would play, then silence; silence alone, with a note on
// stderr, when the show has no music, the script switched sound off or the
// music cannot be decoded. So the WAV always lasts exactly as long as the video.
void writeSoundtrack(const std::string& wavPath, int videoFrames, int fps);
