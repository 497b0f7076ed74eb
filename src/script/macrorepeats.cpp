#include "script/macrorepeats.h"

#include <algorithm>

bool MacroRepeats::keepsComingBack(std::string_view name, std::size_t at, std::size_t length)
{
    Replacement now{name, at, length - at - name.size(), length, 0};
    now.returns = returnsBefore(now);
    note(now);
    return now.returns >= kRunawayReturns;
}

void MacroRepeats::noteChange(std::size_t at, std::size_t replaced, std::size_t length)
{
    note({std::string_view(), at, length - at - replaced, length, 0});
}

void MacroRepeats::note(const Replacement& replacement)
{
    recent_[count_ % kRecentReplacements] = replacement;
    ++count_;
}

// One more than the name's previous replacement had, when that one stood at
// the same distance from the start with nothing before it changed since, or
// at the same distance from the end with nothing after it changed since.
int MacroRepeats::returnsBefore(const Replacement& now) const
{
    std::size_t firstChanged = now.at;
    std::size_t lastUnchanged = now.tail;
    const std::size_t known = std::min(count_, kRecentReplacements);
    for (std::size_t back = 1; back <= known; ++back) {
        const Replacement& earlier = recent_[(count_ - back) % kRecentReplacements];
        if (earlier.name == now.name) {
            const bool sameStart = earlier.at == now.at && firstChanged >= now.at;
            const bool sameEnd = earlier.tail == now.tail && lastUnchanged >= now.tail;
            return (sameStart || sameEnd) && now.length >= earlier.length ? earlier.returns + 1 : 0;
        }
        firstChanged = std::min(firstChanged, earlier.at);
        lastUnchanged = std::min(lastUnchanged, earlier.tail);
    }
    return 0;
}
