#include "progress.h"

#include "base/report.h"
#include "base/showtime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 30;
constexpr auto kPrintInterval = std::chrono::milliseconds(250);  // readable, and cheap

// A duration in whole seconds, as minutes and seconds once it is long.
std::string clockTime(double seconds)
{
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    if (whole < 60)
        std::snprintf(text, sizeof text, "%ld s", whole);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace

void Progress::update(int frames)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPrint_ < kPrintInterval)
        return;
    lastPrint_ = now;
    print(frames, false);
}

void Progress::finish(int frames)
{
    print(frames, true);
    reportText(MessageLevel::Info, "\n");
}

// The frames written so far cover the show up to the time of the next one.
void Progress::print(int frames, bool final)
{
    const int startMs = gridTime(first_, fps_);
    const int shownMs = gridTime(int64_t{first_} + frames, fps_);
    const int capturedMs = shownMs - startMs;
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const double speed = wallSeconds > 0 ? capturedMs / 1000.0 / wallSeconds : 0;
    std::string bar;
    std::string left;
    if (endMs_ && *endMs_ > startMs) {
        const int64_t stretch = *endMs_ - startMs;
        const int filled = std::clamp(static_cast<int>(int64_t{capturedMs} * kBarWidth / stretch), 0, kBarWidth);
        bar = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] ";
        if (!final && speed > 0)
            left = "  left " + clockTime(std::max(*endMs_ - shownMs, 0) / 1000.0 / speed);
    }
    char line[256];
    const int length = std::snprintf(line, sizeof line, "%sframe %d  show %.3f s  speed %.2fx%s", bar.c_str(), frames,
                                     shownMs / 1000.0, speed, left.c_str());
    // Blanks wipe what a longer line before left on the terminal.
    reportText(MessageLevel::Info, "\r" + std::string(line) + std::string(std::max(lastLength_ - length, 0), ' '));
    lastLength_ = length;
}
