// On the desktop the user has the file itself: nothing to hand over.
#include "platform/offerfile.h"

bool offerFile(const std::string&, const std::string&)
{
    return false;
}
