// The three decoders behind openMusic, one per library.
#pragma once

#include "musicdecode.h"

OpenedMusic openMp3(const std::string& path);
OpenedMusic openOggVorbis(const std::string& path);
OpenedMusic openModule(const std::string& path);

// Fills `frames` frames by calling `pull` until it gives 0; returns the frames filled.
template <typename Pull>
size_t fillFrames(int16_t* samples, size_t frames, int channels, Pull pull)
{
    size_t done = 0;
    while (done < frames) {
        const size_t got = pull(samples + done * channels, frames - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}
