// Reads the frames just shown back from OpenGL and hands them to a sink.
// Where the GL has pixel buffer objects, a frame is read while the next one
// is drawn and reaches the sink one read() later.
#pragma once

#include "frames/frame_sink.h"
#include "frames/pixel_buffers.h"

#include <array>
#include <memory>

class FrameReader {
public:
    explicit FrameReader(FrameSink& sink);

    // Starts reading the frame just shown; hands the sink the frame before it,
    // or this one at once when reads cannot wait.
    void read();
    // Hands the sink the frame still being read. Call before the sink's finish().
    void finish();
    // Whether reads go through pixel buffers.
    bool asynchronous() const { return buffers_ != nullptr; }

private:
    void handOver(int slot);

    FrameSink& sink_;
    std::unique_ptr<PixelBuffers> buffers_;
    Frame frame_;                         // without pixel buffers: kept for the whole capture
    std::array<FrameView, 2> reading_{};  // size of the frame in each buffer
    int next_ = 0;                        // the buffer the next read goes to
    bool pending_ = false;                // the other buffer holds a frame not handed over
};
