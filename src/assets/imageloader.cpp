#include "assets/imageloader.h"

#include "assets/gfx.h"

void loadTexture(const char*)
{
}

int getTextureNum(const std::string&)
{
    return -1;
}

int getTexture(int, int)
{
    return -1;
}
