// Where captured frames go: a Y4M stream or numbered PNG files, encoded and
// written on a thread of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One frame as OpenGL reads it: RGB rows, bottom row first, held elsewhere.
struct FrameView {
    int width = 0;
    int height = 0;
    const uint8_t* rgb = nullptr;
};

// A frame that holds its own pixels.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    FrameView view() const { return {width, height, rgb.data()}; }
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Both end the program with status 1 and one line on stderr when writing
    // fails. write() copies the frame; finish() returns once all is written.
    virtual void write(const FrameView& frame) = 0;
    virtual void finish() = 0;
    // The capture stops early: what is written stays only where each frame
    // is whole on its own (a stream, PNG files); the default keeps it all.
    virtual void abandon() { finish(); }
};

std::unique_ptr<FrameSink> makeY4mSink(std::FILE* out, const std::string& name, int fps);
std::unique_ptr<FrameSink> makePngSink(const std::string& folder);
