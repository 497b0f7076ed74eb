// RGB frames to the Y'CbCr planes of a Y4M stream (BT.601, studio range).
#pragma once

#include "frames/frame_sink.h"

#include <cstdint>
#include <vector>

// Y4M's 4:4:4 planes (Y, then Cb, then Cr), top row first, into `planes`,
// which keeps its memory from frame to frame.
void toYuv444(const FrameView& frame, std::vector<uint8_t>& planes);
