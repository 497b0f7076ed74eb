/*
 * Defines the one script store that the whole program shares.
 */
#include "script/initscript.h"

CScript script;

void CScript::init(const char*)
{
}

void CScript::defineInit()
{
}
