// The browser build has no PNG encoder: dev mode's shots, the one caller
// there, say that writing failed.
#include "platform/pngfile.h"

bool writePng(std::FILE*, int, int, const uint8_t*)
{
    return false;
}
