// What the library's three opaque handles stand for.
#pragma once

#include "platform/musiclib.h"
#include "platform/desktop/sdl_output.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct FMOD_SOUND {
    FMOD_SYSTEM* owner = nullptr;
    std::unique_ptr<MusicDecoder> decoder;
    MusicFormat format;
    bool played = false;  // the decoder has been read from, so a new play rewinds it
};

// The frames of one device buffer, counted in the channel's position.
struct HandedBuffer {
    uint64_t start = 0;
    uint64_t frames = 0;  // how far the position moves while it is heard: 0 while paused
};

// The one channel of a system. SDL's audio thread reads it, so the main
// thread changes it only under the output's lock.
struct FMOD_CHANNEL {
    using Clock = std::chrono::steady_clock;

    FMOD_SOUND* sound = nullptr;  // null: silence
    bool paused = false;
    uint64_t next = 0;  // position of the next frame the callback hands over
    // The device plays one buffer while it holds the next: `playing` has been
    // heard since `playingSince`, `queued` was handed over last.
    HandedBuffer playing;
    HandedBuffer queued;
    Clock::time_point playingSince;
    // The samples handed over from `playing.start` up to `next`, and what a
    // pause gave back of them to hand over again before the decoder is read.
    std::vector<int16_t> unheard;
    std::vector<int16_t> replay;
    size_t replayed = 0;  // samples of `replay` handed over so far

    // SDL's callback: the next stretch of the sound, silence after its end or while paused.
    static void fill(void* channel, Uint8* stream, int bytes);

    // The frame heard now, to within a device buffer.
    uint64_t heardFrame() const;
    // The next buffer comes from `frame`; until it is heard the position holds there.
    void moveTo(uint64_t frame);
    // The position starts at `frame`, where the decoder already is.
    void countFrom(uint64_t frame);
    // The position holds at the frame heard now, and what the device was
    // handed beyond it is handed over again when the channel goes on.
    void holdAtHeard();

private:
    size_t takeReplay(int16_t* samples, size_t frames);
    void handOver(const int16_t* samples, uint64_t frames);
};

struct FMOD_SYSTEM {
    bool initialised = false;
    std::vector<std::unique_ptr<FMOD_SOUND>> sounds;
    FMOD_CHANNEL channel;
    SdlOutput output;  // last, so it is closed before the sounds it reads are freed
};
