// The progress line on standard error: frames done, show time, speed.
#pragma once

#include <chrono>
#include <optional>

class Progress {
public:
    explicit Progress(std::optional<int> endMs) : endMs_(endMs) {}
    void update(int frames, int showMs);
    void finish(int frames, int showMs);

private:
    void print(int frames, int showMs);

    std::optional<int> endMs_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastPrint_{};
};
