/*
 * Turns a snapshot of the session into one line of text, and hands it out only when it differs
 * from the last one. The timed path, update, and the immediate one, writeNow, both go through
 * measure, which keeps the interval and the frame rate, and then write, which compares with the
 * text last shown.
 */
#include "dev/caption.h"

#include "base/showtime.h"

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

// "loop 10.000-12.000 s", "loop 10.000-end" with no end marked, or what
// keeps a backwards section from looping.
std::string loopText(const LoopSection& loop)
{
    if (loop.backwards())
        return "not looping: ] at " + secondsText(*loop.end) + " s is not after [ at " + secondsText(loop.start) + " s";
    return "loop " + secondsText(loop.start) + "-" + (loop.end ? secondsText(*loop.end) + " s" : "end");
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
    if (state.loop.enabled)
        caption += " | " + loopText(state.loop);
    if (state.brokenScriptLine)
        caption += " | script broken" +
                   (*state.brokenScriptLine > 0 ? ": line " + std::to_string(*state.brokenScriptLine) : std::string());
    if (!state.pointed.empty())
        caption += " | " + asciiOnly(state.pointed);
    if (!state.selected.empty())
        caption += " | selected " + asciiOnly(state.selected);
    return caption;
}

std::optional<std::string> CaptionWriter::update(const std::function<CaptionState()>& current, uint32_t ticks)
{
    if (!measure(ticks))
        return std::nullopt;
    return write(current());
}

std::optional<std::string> CaptionWriter::writeNow(const CaptionState& state, uint32_t ticks)
{
    // The answer does not matter here, but a measurement made now restarts the interval that
    // update waits for.
    measure(ticks);
    return write(state);
}

bool CaptionWriter::measure(uint32_t ticks)
{
    // Unsigned subtraction gives the right span even when the tick count has wrapped to 0.
    const uint32_t passed = ticks - lastTicks_;
    if (passed < kCaptionIntervalMs)
        return false;
    // 15 frames in 250 ms give 60.0; the check above keeps the divisor from being 0.
    framesPerSecond_ = frames_ * 1000.0 / passed;
    frames_ = 0;
    lastTicks_ = ticks;
    return true;
}

std::optional<std::string> CaptionWriter::write(CaptionState state)
{
    state.framesPerSecond = framesPerSecond_;
    std::string caption = devCaption(state);
    if (caption == shown_)
        return std::nullopt;
    shown_ = caption;
    return caption;
}
