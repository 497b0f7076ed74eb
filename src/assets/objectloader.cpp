/*
 * Keeps no models: loading adds nothing, a lookup finds nothing and drawing does nothing.
 */
#include "assets/objectloader.h"

#include "assets/gfx.h"

int Load3DS(const char*)
{
    return 0;
}

int getObjectNum(const std::string&)
{
    return -1;
}

long filelength(int)
{
    return 0;
}

void Show3DS(int, int)
{
}
