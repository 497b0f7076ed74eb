#include "assets/dir.h"

void CInit::dir()
{
}
