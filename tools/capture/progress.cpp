#include "progress.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 30;
constexpr auto kPrintInterval = std::chrono::milliseconds(250);  // readable, and cheap

}  // namespace

void Progress::update(int frames, int showMs)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPrint_ < kPrintInterval)
        return;
    lastPrint_ = now;
    print(frames, showMs);
}

void Progress::finish(int frames, int showMs)
{
    print(frames, showMs);
    std::fputc('\n', stderr);
}

void Progress::print(int frames, int showMs)
{
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const double speed = wallSeconds > 0 ? showMs / 1000.0 / wallSeconds : 0;
    std::string bar;
    if (endMs_ && *endMs_ > 0) {
        const int filled = std::clamp(showMs * kBarWidth / *endMs_, 0, kBarWidth);
        bar = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] ";
    }
    std::fprintf(stderr, "\r%sframe %d  show %.3f s  speed %.2fx ", bar.c_str(), frames, showMs / 1000.0, speed);
    std::fflush(stderr);
}
