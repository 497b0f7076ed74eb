/*
 * Builds the dev caption from a state and sets it on the window at most once per interval. The
 * state is asked for only when an update is due, and a caption that has not changed is not set
 * again.
 */
#include "dev/caption.h"

#include "base/showtime.h"

#include <SDL.h>

#include <cstdio>

namespace {

constexpr uint32_t kCaptionIntervalMs = 250;

std::string asciiOnly(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return text;
}

}  // namespace

std::string devCaption(const CaptionState& state)
{
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f fps", state.framesPerSecond);
    std::string caption = asciiOnly(state.show) + " | " + secondsText(state.timeMs) + " s | " + rate;
    if (state.musicRow)
        caption += " | order " + std::to_string(state.musicRow->order) + " row " + std::to_string(state.musicRow->row);
    if (state.paused)
        caption += " | paused";
    if (state.looping)
        caption += " | loop " + secondsText(state.loopStartMs) + "-" + secondsText(state.loopEndMs) + " s";
    if (!state.pointed.empty())
        caption += " | " + asciiOnly(state.pointed);
    return caption;
}

void CaptionWriter::update(const std::function<CaptionState()>& current, uint32_t ticks)
{
    // Unsigned subtraction survives a wrap of the tick count: from 4294967290 to 244 is 250 ms.
    const uint32_t passed = ticks - lastTicks_;
    if (passed < kCaptionIntervalMs)
        return;
    // `passed` is at least 250 here, so never zero; 15 frames in 250 ms give 60.0.
    framesPerSecond_ = frames_ * 1000.0 / passed;
    frames_ = 0;
    lastTicks_ = ticks;
    CaptionState state = current();
    state.framesPerSecond = framesPerSecond_;
    std::string caption = devCaption(state);
    if (caption == shown_)
        return;
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    shown_ = std::move(caption);
}
