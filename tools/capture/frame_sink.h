// Where captured frames go: a Y4M stream or numbered PNG files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One frame as OpenGL reads it: RGB rows, bottom row first.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Both end the program with status 1 and one line on stderr when writing fails.
    virtual void write(const Frame& frame) = 0;
    virtual void finish() = 0;
};

std::unique_ptr<FrameSink> makeY4mSink(std::FILE* out, const std::string& name, int fps);
std::unique_ptr<FrameSink> makePngSink(const std::string& folder);

// Y4M's 4:4:4 planes (Y, then Cb, then Cr), top row first, studio range.
std::vector<uint8_t> toYuv444(const Frame& frame);

[[noreturn]] void failWrite(const std::string& target);
