/*
 * Encodes captured frames as a Y4M stream or as one PNG file each, off the drawing thread. Both
 * makers wrap a format sink in a BackgroundSink: its write() copies the frame into a waiting
 * place, and the worker swaps it out under the mutex and encodes it unlocked. finish() must follow
 * the last write(), because the destructor lets a waiting frame be written but does not finish the
 * format sink.
 */
#include "frames/frame_sink.h"

#include "base/stdiofile.h"
#include "frames/yuv444.h"
#include "output/write_failure.h"
#include "platform/pngfile.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class Y4mSink : public FrameSink {
public:
    Y4mSink(std::FILE* out, std::string name, int fps) : out_(out), name_(std::move(name)), fps_(fps) {}

    void write(const FrameView& frame) override
    {
        // The size is known only when a frame arrives, so the header waits for the first one;
        // later frames must keep that size.
        if (!headerWritten_) {
            std::fprintf(out_, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C444\n", frame.width, frame.height, fps_);
            headerWritten_ = true;
        }
        toYuv444(frame, planes_);
        std::fputs("FRAME\n", out_);
        if (std::fwrite(planes_.data(), 1, planes_.size(), out_) != planes_.size())
            failWrite(name_);
    }

    void finish() override
    {
        if (std::fflush(out_) != 0)
            failWrite(name_);
    }

private:
    std::FILE* out_;
    std::string name_;
    int fps_;
    bool headerWritten_ = false;
    std::vector<uint8_t> planes_;  // kept: a fresh buffer a frame costs its page faults
};

class PngSink : public FrameSink {
public:
    explicit PngSink(std::string folder) : folder_(std::move(folder)) {}

    void write(const FrameView& frame) override
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06d.png", index_++);
        const std::string path = folder_ + name;
        File file(std::fopen(path.c_str(), "wb"));
        // stdio may hold bytes back, so a full disk can show only at the flush.
        if (!file || !writePng(file.get(), frame.width, frame.height, frame.rgb) || std::fflush(file.get()) != 0)
            failWrite(path);
    }

    void finish() override {}

private:
    std::string folder_;
    int index_ = 0;
};

// Encodes and writes on a thread of its own while the next frame is drawn.
// Holds one frame waiting besides the one being written; write() waits while
// both places are taken, so memory stays at two frames.
class BackgroundSink : public FrameSink {
public:
    explicit BackgroundSink(std::unique_ptr<FrameSink> sink) : sink_(std::move(sink)), worker_([this] { run(); }) {}

    ~BackgroundSink() override
    {
        {
            // Set under the mutex, or the worker could test its condition just before and then
            // sleep through the notification.
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    void write(const FrameView& frame) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !hasWaiting_; });
        waiting_.width = frame.width;
        waiting_.height = frame.height;
        // FrameReader unmaps the pixels once write() returns, hence the copy.
        const size_t bytes = static_cast<size_t>(frame.width) * frame.height * 3;
        waiting_.rgb.assign(frame.rgb, frame.rgb + bytes);  // reuses the buffer
        hasWaiting_ = true;
        changed_.notify_all();
    }

    void finish() override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A frame the worker has taken is no longer waiting but not yet written, so both flags
        // count.
        changed_.wait(lock, [this] { return !hasWaiting_ && !writing_; });
        sink_->finish();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return hasWaiting_ || stopping_; });
            // Stopping with a frame still waiting writes that frame first.
            if (!hasWaiting_)
                return;
            // The swap also gives the waiting place the old buffer to refill. writing_ rises under
            // the same lock that clears hasWaiting_, so finish() cannot see both down while a
            // frame is in hand.
            std::swap(waiting_, beingWritten_);
            hasWaiting_ = false;
            writing_ = true;
            changed_.notify_all();
            lock.unlock();
            sink_->write(beingWritten_.view());
            lock.lock();
            writing_ = false;
            changed_.notify_all();
        }
    }

    std::unique_ptr<FrameSink> sink_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Frame waiting_;
    Frame beingWritten_;  // the worker's own
    bool hasWaiting_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once everything it uses exists
};

}  // namespace

std::unique_ptr<FrameSink> makeY4mSink(std::FILE* out, const std::string& name, int fps)
{
    return std::make_unique<BackgroundSink>(std::make_unique<Y4mSink>(out, name, fps));
}

std::unique_ptr<FrameSink> makePngSink(const std::string& folder)
{
    return std::make_unique<BackgroundSink>(std::make_unique<PngSink>(folder));
}
