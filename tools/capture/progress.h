// The progress line on standard error: frames written, the show time they
// cover, speed and an estimate of the time left.
#pragma once

#include <chrono>
#include <optional>

class Progress {
public:
    // The capture runs from frame `first` of the grid to the show time endMs.
    Progress(std::optional<int> endMs, int fps, int first = 0) : endMs_(endMs), fps_(fps), first_(first) {}
    // `frames`: how many frames are written so far.
    void update(int frames);
    void finish(int frames);

private:
    void print(int frames, bool final);

    std::optional<int> endMs_;
    int fps_;
    int first_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastPrint_{};
    int lastLength_ = 0;  // of the line printed last
};
