// A set of positions in a table held elsewhere, found again by what they
// hold: open addressing in one array, so that a report of a finding on each
// of a million lines adds no allocation per finding and stays a few bytes
// each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class PositionSet {
public:
    // The position held already whose entry `same` finds equal to what
    // `position` holds, or else `position`, held from now on. `hash` is the
    // hash of what `position` holds.
    template <class Same>
    uint32_t insert(uint32_t position, uint64_t hash, Same same)
    {
        if ((held_ + 1) * 4 > slots_.size() * 3)
            grow();
        const auto tag = static_cast<uint32_t>(mixed(hash));
        for (std::size_t i = tag & mask(); ; i = (i + 1) & mask()) {
            Slot& slot = slots_[i];
            if (slot.position == kEmpty) {
                slot = {position, tag};
                ++held_;
                return position;
            }
            if (slot.tag == tag && same(slot.position))
                return slot.position;
        }
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t position = kEmpty;
        uint32_t tag = 0;  // the mixed hash, which places the slot again when the set grows
    };

    // Spreads hashes whose low bits say little (std::hash of an integer is
    // the integer) over the bits the mask keeps.
    static uint64_t mixed(uint64_t hash)
    {
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 33;
        return hash;
    }
    std::size_t mask() const { return slots_.size() - 1; }
    void grow();

    std::vector<Slot> slots_;  // a power of two of them, at most three quarters held
    std::size_t held_ = 0;
};
