// A part of a capture: the frames of one stretch of the show and the
// soundtrack of that stretch, in one file that a later join puts together
// with the other parts. The frames are kept as read back (RGB, bottom row
// first, deflated), so that the join can make any output from them.
#pragma once

#include "frames/frame_sink.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Which part of how many, and the stretch of the capture's frame grid it holds.
struct PartHeader {
    int index = 1;  // from 1
    int count = 1;
    int fps = 60;
    int64_t firstFrame = 0;
    // The frame it stops before; none when it goes on to the show's "end".
    std::optional<int64_t> endFrame;
};

// The frames [firstFrame, endFrame) of `parts` equal stretches of the frames
// [first, end): part `index` (from 1) of `count`.
PartHeader stretchOf(int index, int count, int fps, int64_t first, int64_t end);

// Writes a part to `out`: the header and the soundtrack's WAV file first,
// then each frame; finish() closes it with the number of frames and whether
// the show's "end" came. A part cut short has no such close, and the join
// refuses it.
class PartSink : public FrameSink {
public:
    PartSink(std::FILE* out, std::string name, const PartHeader& header, const std::string& wavPath);
    void write(const FrameView& frame) override;
    void finish() override;
    // The show's "end" came before the part's last frame.
    void showEnded() { ended_ = true; }

private:
    std::FILE* out_;
    std::string name_;
    int frames_ = 0;
    bool ended_ = false;
    std::vector<uint8_t> packed_;  // kept: one buffer for every frame
};

// Reads a part back, frame by frame. Every method that meets something that
// is not a complete part ends the program with status 2 and one line naming
// the file.
class PartReader {
public:
    explicit PartReader(const std::string& path);
    const std::string& path() const { return path_; }
    const PartHeader& header() const { return header_; }
    // The soundtrack's WAV file as the part holds it.
    const std::vector<uint8_t>& wav() const { return wav_; }
    // Reads on to the part's close without inflating a frame, then goes back
    // to the first frame: frames() and showEnded() are known from then on.
    void verify();
    // The next frame, or false after the last one.
    bool next(Frame& frame);
    // After verify() or the last frame: how many there are, and whether the show ended.
    int frames() const { return frames_; }
    bool showEnded() const { return ended_; }

private:
    [[noreturn]] void refuse(const std::string& what) const;
    std::string line();
    // The size of the frame record that `record` opens; false for another record.
    bool frameRecord(const std::string& record, Frame& frame, unsigned long long& bytes) const;
    bool closeRecord(const std::string& record, int frames);

    std::string path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in_;
    PartHeader header_;
    std::vector<uint8_t> wav_;
    std::vector<uint8_t> packed_;
    int frames_ = 0;
    int read_ = 0;  // frames handed out by next()
    bool ended_ = false;
    bool done_ = false;
};
