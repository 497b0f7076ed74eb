// The asset registry `gfx`: the heads of the texture and model tables, each a
// singly linked list with the newest record in front.
#pragma once

#include "assets/modeltable.h"
#include "assets/texturetable.h"

struct SGfx {
    std::unique_ptr<STextures> textures;
    std::unique_ptr<SObjects> objects;
};

extern SGfx gfx;

// The record at `position` of a table, counted from its front; null for a
// position that does not exist, -1 included.
template <typename Record>
const Record* recordAt(const std::unique_ptr<Record>& front, int position)
{
    if (position < 0)
        return nullptr;
    const Record* record = front.get();
    for (int i = 0; record != nullptr && i < position; ++i)
        record = record->next.get();
    return record;
}

// The position of the record named `name`, or -1.
template <typename Record>
int positionOf(const std::unique_ptr<Record>& front, const std::string& name)
{
    int position = 0;
    for (const Record* record = front.get(); record != nullptr; record = record->next.get(), ++position)
        if (record->name == name)
            return position;
    return -1;
}
