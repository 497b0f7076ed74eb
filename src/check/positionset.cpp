/*
 * Doubles the slot table and places held positions again by their stored tags.
 */
#include "check/positionset.h"

void PositionSet::grow()
{
    std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
    // Swapped first, so mask() below covers the new size.
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (slot.position == kEmpty)
            continue;
        std::size_t i = slot.tag & mask();
        while (slots_[i].position != kEmpty)
            i = (i + 1) & mask();
        slots_[i] = slot;
    }
}
