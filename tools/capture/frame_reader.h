// Reads the frame just shown back from OpenGL into one buffer kept for the
// whole capture.
#pragma once

#include "frame_sink.h"

class FrameReader {
public:
    // The frame just shown, valid until the next call.
    const Frame& read();

private:
    Frame frame_;
};
