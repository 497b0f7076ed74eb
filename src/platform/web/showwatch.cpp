// The files of a show played in the browser never change under it.
#include "platform/showwatch.h"

ShowWatch::ShowWatch() = default;

ShowWatch::~ShowWatch() = default;

bool ShowWatch::changed(uint32_t)
{
    return false;
}

void ShowWatch::forgetChanges() {}
