#include "frames/frame_reader.h"

#include "base/report.h"
#include "platform/settings.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

FrameReader::FrameReader(FrameSink& sink) : sink_(sink), buffers_(PixelBuffers::create()) {}

// The player draws into SDL's own framebuffer, so the buffer that reads see
// after the swap is the frame just shown.
void FrameReader::read()
{
    const int width = einit.screen ? einit.screen->w : einit.modeWidth;
    const int height = einit.screen ? einit.screen->h : einit.modeHeight;
    if (!buffers_) {
        // Same size every frame: neither reallocated nor cleared again.
        frame_.width = width;
        frame_.height = height;
        frame_.rgb.resize(static_cast<size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame_.rgb.data());
        sink_.write(frame_.view());
        return;
    }
    buffers_->startRead(next_, width, height);
    reading_[next_] = {width, height, nullptr};
    if (pending_)
        handOver(1 - next_);
    pending_ = true;
    next_ = 1 - next_;
}

void FrameReader::finish()
{
    if (pending_)
        handOver(1 - next_);
    pending_ = false;
}

void FrameReader::handOver(int slot)
{
    FrameView frame = reading_[slot];
    frame.rgb = buffers_->map(slot);
    if (!frame.rgb) {
        reportError("", "OpenGL cannot map the frame it read back");
        std::_Exit(1);
    }
    sink_.write(frame);
    buffers_->unmap(slot);
}
