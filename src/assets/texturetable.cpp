/*
 * Finds a texture's list position by file name and reads one value from the record there: 0 asks
 * for the OpenGL name, 1 width, 2 height.
 */
#include "assets/texturetable.h"

#include "assets/gfx.h"

int getTextureNum(const std::string& name)
{
    return positionOf(gfx.textures, name);
}

// Positions that do not exist answer -1, as -1 itself does.
int getTexture(int index, int what)
{
    const STextures* record = recordAt(gfx.textures, index);
    if (record == nullptr)
        return -1;
    switch (what) {
    case 0:
        return static_cast<int>(record->textureId);
    case 1:
        return record->width;
    case 2:
        return record->height;
    default:
        return -1;
    }
}
