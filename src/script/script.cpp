/*
 * Both CScript methods have empty bodies, so calling them changes nothing.
 */
#include "script/script.h"

void CScript::optionParse()
{
}

void CScript::parse()
{
}
