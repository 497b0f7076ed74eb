/*
 * Renders a module song on a background thread into blocks of samples while copy hands out the
 * frames that are ready. The thread adds one piece at a time and publishes the total through
 * rendered_. A reader that catches up sleeps on progress_ until more frames arrive or finish
 * reports the end.
 */
#include "audio/module_ahead.h"

#include <algorithm>

namespace {

// 256 KiB each: the memory grows as the song is rendered, not all at once.
constexpr uint64_t kBlockFrames = uint64_t{1} << 16;
// Small enough that a reader waiting at the edge gets its frames soon.
constexpr size_t kPieceFrames = 4096;

}  // namespace

// The limit is rounded down to whole blocks: 100000 frames leave room for one block of 65536.
ModuleAhead::ModuleAhead(ModuleHandle module, uint64_t maxFrames)
    : module_(std::move(module)), blocks_(static_cast<size_t>(maxFrames / kBlockFrames)),
      thread_([this] { render(); })
{
}

ModuleAhead::~ModuleAhead()
{
    // The flag is looked at between pieces, so join waits for the piece in hand.
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
}

bool ModuleAhead::covers(uint64_t frame) const
{
    return frame < rendered_.load(std::memory_order_acquire) || whole();
}

size_t ModuleAhead::copy(uint64_t frame, int16_t* samples, size_t frames)
{
    size_t done = 0;
    while (done < frames) {
        const uint64_t at = frame + done;
        uint64_t ready = rendered_.load(std::memory_order_acquire);
        if (at >= ready) {
            std::unique_lock<std::mutex> lock(mutex_);
            progress_.wait(lock, [&] { return finished_ || rendered_.load(std::memory_order_acquire) > at; });
            ready = rendered_.load(std::memory_order_acquire);
            // Still nothing new after the wait means rendering has finished, so the caller gets
            // fewer frames than it asked for.
            if (at >= ready)
                break;
        }
        const uint64_t offset = at % kBlockFrames;
        // A run stops at the block's end, as blocks are separate allocations: 1000 ready frames
        // from 65000 are copied as 536, then 464.
        const size_t taken = static_cast<size_t>(std::min<uint64_t>({frames - done, ready - at, kBlockFrames - offset}));
        const int16_t* from = blocks_[static_cast<size_t>(at / kBlockFrames)].get() + offset * kModuleChannels;
        std::copy_n(from, taken * kModuleChannels, samples + done * kModuleChannels);
        done += taken;
    }
    return done;
}

void ModuleAhead::render()
{
    while (!stop_.load(std::memory_order_relaxed) && renderPiece()) {
    }
    finish();
}

// False once nothing more is to be rendered: the song's end, or the limit.
bool ModuleAhead::renderPiece()
{
    const uint64_t done = rendered_.load(std::memory_order_relaxed);
    const auto block = static_cast<size_t>(done / kBlockFrames);
    if (block >= blocks_.size())
        return false;
    if (!blocks_[block])
        blocks_[block] = std::make_unique<int16_t[]>(kBlockFrames * kModuleChannels);
    const uint64_t offset = done % kBlockFrames;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(kPieceFrames, kBlockFrames - offset));
    const size_t got = renderModule(module_.get(), blocks_[block].get() + offset * kModuleChannels, wanted);
    {
        // Storing under the mutex keeps a reader from missing the wake-up between its check and
        // its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        rendered_.store(done + got, std::memory_order_release);
        // Only a short piece marks the song whole; stopping at the limit does not.
        if (got < wanted)
            whole_.store(true, std::memory_order_release);
    }
    progress_.notify_all();
    return got == wanted;
}

void ModuleAhead::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    progress_.notify_all();
}
