// A module rendered whole into memory on a thread of its own, from its start
// and exactly as reading it gives, so that a seek back reads memory instead
// of rendering the way from the start again.
#pragma once

#include "audio/openmpt_module.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ModuleAhead {
public:
    // Renders `module`, fresh from its start, up to `maxFrames` frames.
    ModuleAhead(ModuleHandle module, uint64_t maxFrames);
    // Stops the thread and waits for it.
    ~ModuleAhead();
    ModuleAhead(const ModuleAhead&) = delete;
    ModuleAhead& operator=(const ModuleAhead&) = delete;

    // The frame is in memory, or at or past the end of a song rendered whole.
    bool covers(uint64_t frame) const;
    // The song's end has been rendered.
    bool whole() const { return whole_.load(std::memory_order_acquire); }
    // Copies up to `frames` frames from `frame` on, waiting for the thread
    // while it still renders them (it runs far ahead of real time). Fewer
    // only where its rendering stops: the song's end, or the limit.
    size_t copy(uint64_t frame, int16_t* samples, size_t frames);

private:
    void render();
    bool renderPiece();
    void finish();

    ModuleHandle module_;
    std::vector<std::unique_ptr<int16_t[]>> blocks_;  // sized once: the thread fills, readers read
    std::atomic<uint64_t> rendered_{0};  // frames in memory, from the start
    std::atomic<bool> whole_{false};
    std::atomic<bool> stop_{false};
    bool finished_ = false;  // under mutex_: the thread renders no more
    std::mutex mutex_;
    std::condition_variable progress_;
    std::thread thread_;  // last: it starts once the rest is in place
};
