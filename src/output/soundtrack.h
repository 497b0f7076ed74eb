// The show's music, decoded by the music library into a WAV file: the
// samples that vormix-capture puts beside its frames and vormix-export
// compresses for the web.
#pragma once

#include "audio/musicdecode.h"

#include <memory>
#include <string>

// What a show without music gets: CD quality, as most music has.
constexpr int kSilenceRate = 44100;
constexpr int kSilenceChannels = 2;

// The music the player plays for the show in the working directory, opened
// from its start; or, without a decoder, why there is none: data/ holds no
// music, the script switched sound off (`soundEnabled` false), or the music
// cannot be decoded.
struct ShowMusic {
    std::unique_ptr<MusicDecoder> decoder;
    std::string absence;
};
ShowMusic openShowMusic(bool soundEnabled);

// Writes the soundtrack of `videoFrames` frames at `fps` from frame `first`:
// the music that the player would play there, then silence; silence alone
// when `music` is null. So the WAV always lasts exactly as long as the video,
// and a capture from a later frame gets the same samples as the capture from
// 0 has there. Reads `music` from its start.
void writeSoundtrack(const std::string& wavPath, MusicDecoder* music, int first, int videoFrames, int fps);
