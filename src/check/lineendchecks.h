// Checks of the script's line ends: the loader splits lines at line feeds
// only, so a carriage return before one changes what a joining mark or an
// "@end" line does.
#pragma once

#include "check/findingreport.h"
#include "check/writtenscript.h"

void checkCarriageReturns(const WrittenScript& written, Report& report);
