// The three decoders behind openMusic, one per library.
#pragma once

#include "audio/musicdecode.h"

#include "base/stdiofile.h"

// Each takes the opened file, at its start, and keeps it while it decodes.
OpenedMusic openMp3(File file);
OpenedMusic openOggVorbis(File file);
OpenedMusic openModule(File file);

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
