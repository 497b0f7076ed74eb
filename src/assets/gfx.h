// The asset registry `gfx`: the heads of the texture and model tables, each a
// singly linked list with the newest record in front.
#pragma once

#include "assets/texturetable.h"
#include "assets/modeltable.h"

struct SGfx {
    std::unique_ptr<STextures> textures;
    std::unique_ptr<SObjects> objects;
};

extern SGfx gfx;
