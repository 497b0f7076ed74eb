// The show's music, decoded by the music library into a WAV file.
#pragma once

#include <string>

// Writes the soundtrack of `videoFrames` frames at `fps` from frame `first`:
// the music that the player would play there, then silence; silence alone,
// with a note on stderr, when the show has no music, the script switched sound
// off or the music cannot be decoded. So the WAV always lasts exactly as long
// as the video, and a capture from a later frame gets the same samples as the
// capture from 0 has there.
void writeSoundtrack(const std::string& wavPath, int first, int videoFrames, int fps);
