// The option reader (CScript::optionParse) and the scene line parser
// (CScript::parse), both members of the store declared in initscript.h.
#pragma once

#include "script/initscript.h"
