/*
 * Builds a show script as text from pseudo-random draws. A fixed opening is followed by one scene
 * line per loop turn, while a running time in milliseconds moves forward. One Lcg serves the whole
 * script, so adding or dropping a draw shifts the draws of the lines after it.
 */
#include "timeline_script.h"

#include <cstdint>

namespace {

// A small fixed generator: the text must not depend on the standard library.
class Lcg {
public:
    int below(int bound)
    {
        // The state wraps at 64 bits. The low bits of such a generator repeat quickly, so the
        // shift keeps the top 31. The bound must be positive.
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(bound));
    }

private:
    uint64_t state_ = 0x5eed;
};

std::string seconds(int ms)
{
    // Adding 1000 and dropping the first digit keeps leading zeros: 12045 gives 12 and 1045, so
    // 12.045. The time must not be negative.
    return std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1);
}

std::string sceneLine(Lcg& random, int time, int index)
{
    const std::string start = std::to_string(time) + " track " + std::to_string(1 + random.below(9));
    switch (random.below(8)) {
    case 0:
        // Sync track 3 is never defined.
        return start + " type 1 sync " + std::to_string(random.below(4)) + " duration " +
               std::to_string(2000 + random.below(20000)) + " opacity 1";
    case 1:
        return start + " type 1 duration 0";  // over in the frame that makes it
    case 2:
        return start + " scene 1 duration " + std::to_string(500 + random.below(8000)) + " angle 0 to 90";
    case 3:
        return start + " type 0 duration " + std::to_string(random.below(60000)) + " rotate 0 1 0 angle 0 to 360";
    default:
        return start + " type 1 duration " + std::to_string(1 + random.below(6000)) + " move " +
               std::to_string(index % 640) + " 0 to 100 100";
    }
}

}  // namespace

std::string busyTimelineScript(int sceneLines, int showSeconds)
{
    Lcg random;
    std::string text = "Default !sound !fullscreen\n"
                       "Sync 11 0.25 12 0.25 13 0.125 12 0.375\n"
                       "Sync 13 0.5 99 0.5 11 0.017\n"  // no scene carries track 99
                       "Sync 12 1.0 11 0.033 13 2.0\n"
                       "@sync\n"
                       "0 track 11 type 1 duration 100 insync\n"
                       "0 track 12 type 1 duration 100 insync opacity 0.5\n";
    // Scales the steps: 60 seconds and 600 lines give a bound of 2 * 60000 / 600 + 1 = 201, so a
    // step is 0 to 200 ms.
    const int lastMs = showSeconds * 1000;
    int time = 0;
    for (int i = 0; i < sceneLines; ++i) {
        // Mostly on, now and then off the 60 Hz grid; a few lines share a time.
        if (random.below(3) != 0)
            time += random.below(2 * lastMs / sceneLines + 1);
        // Only lineTime goes back, by up to 2999 ms; the next lines carry on from time.
        const bool early = random.below(200) == 0;
        const int lineTime = early ? time - random.below(3000) : time;
        text += sceneLine(random, lineTime < 0 ? 0 : lineTime, i) + "\n";
        if (random.below(500) == 0)
            text += seconds(lineTime < 0 ? 0 : lineTime) + " track 13 type 1 duration 100 insync\n";
    }
    return text;
}
